/*
 * Records document states for undo and redo, and tells the main frame about changes. A push stores
 * a copy of the whole document in the history of the page that shows it, so it has to come before
 * the edit. Undo and redo put copies of stored states back into the current page and queue a
 * refresh. Typing joins successive edits of one field into a single step, using the history's
 * stamp to notice when something else has intervened. Without a page or main form these functions
 * do nothing or return empty values.
 */
#include "action/undo.h"

#include <new>

#include <wx/frame.h>

#include "main_form.h"

wxDEFINE_EVENT(EVT_REFRESH_FRAME, wxCommandEvent);
wxDEFINE_EVENT(EVT_DOCUMENT_CHANGED, wxCommandEvent);

namespace action {
namespace {

// Queues the event instead of handling it, so handlers run later from the event loop and not
// inside a closing scope. wxQueueEvent takes ownership, so nothing is deleted here.
void post(const wxEventType type) noexcept
{
  if (!main_form) return;
  // Only the event's allocation can fail; a lost refresh is better than an exception
  // escaping a scope guard.
  if (auto* event = new (std::nothrow) wxCommandEvent(type, 0)) wxQueueEvent(main_form, event);
}

}  // namespace

void post_document_changed() noexcept
{
  post(EVT_DOCUMENT_CHANGED);
}

void post_refresh_frame() noexcept
{
  post(EVT_REFRESH_FRAME);
}

void refresh_frame_now()
{
  if (!main_form) return;
  wxCommandEvent event(EVT_REFRESH_FRAME, 0);
  // Handled on the spot, unlike the queued variant: the handlers have finished when this returns,
  // which is why the event can live on the stack.
  main_form->GetEventHandler()->ProcessEvent(event);
}

}  // namespace action

#include <memory>
#include <optional>

#include <wx/window.h>

#include <krb/curve/curve.h>
#include <krb/options/options.h>

#include "action/current.h"
#include "editor/block/document_editor.h"
#include "pane/center/document_page.h"

namespace action {
namespace {

std::unique_ptr<krb::Document> copy_of(const krb::Document& document)
{
  // The cast relies on clone() of a Document being a Document again; the unique_ptr takes over the
  // new object.
  return std::unique_ptr<krb::Document>(static_cast<krb::Document*>(document.clone()));
}

}  // namespace

void push_undo(const std::wstring& description)
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  page->history().push(copy_of(page->document()), description);
}

void push_undo(const krb::Document& document, const std::wstring& description)
{
  // The step goes to the page showing document, which need not be the current one.
  pane::center::DocumentPage* page = page_of(document);
  if (!page) return;
  page->history().push(copy_of(page->document()), description);
}

void mark_modified()
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  // Marks the page as changed without storing a state, so there is no step for undo to take back.
  page->history().mark_modified();
  post_refresh_frame();
}

void push_undo_with_preset(const std::wstring& description, const krb::curve::Curve& curve)
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  auto& presets = krb::options().curves;
  const auto found = presets.find(curve.name());
  std::optional<krb::CurveOptions> before;
  // Copied by value, since the live preset may be altered or removed after this point.
  if (found != presets.end()) before = found->second;
  page->history().push(copy_of(page->document()), description);
  // Swaps the held preset with the live one; an absent preset is held as none and restored
  // by removing the name.
  page->history().attach([name = curve.name(), held = std::move(before)]() mutable {
    auto& live = krb::options().curves;
    const auto at = live.find(name);
    // The live preset is moved out before the branches below overwrite or erase it.
    std::optional<krb::CurveOptions> current;
    if (at != live.end()) current = std::move(at->second);
    if (held && at != live.end())
      at->second = std::move(*held);
    else if (held)
      live.emplace(name, std::move(*held));
    else if (at != live.end())
      live.erase(at);
    // Keeping the other value makes the next call reverse this one. If no preset existed at the
    // push and one was saved since, the first call erases and holds it, and the second puts it
    // back and holds none.
    held = std::move(current);
  });
}

namespace {

// The current page's history stamp; 0 (no history's) without a page.
std::uint64_t current_stamp()
{
  const pane::center::DocumentPage* page = current_page();
  return page ? page->history().stamp() : 0;
}

// The close of a bracket whose step is already recorded.
struct Closing {
  Closing() = default;
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;
  // In a destructor so that the change is announced even when the edit throws.
  ~Closing() { notify_changed(); }
};

}  // namespace

// The field is held by reference and unbound in the destructor, so it must outlive this object.
Typing::Typing(wxWindow& field) : m_field(field)
{
  m_field.Bind(wxEVT_KEY_DOWN, &Typing::on_key, this);
  m_field.Bind(wxEVT_KILL_FOCUS, &Typing::on_focus_lost, this);
}

Typing::~Typing()
{
  m_field.Unbind(wxEVT_KEY_DOWN, &Typing::on_key, this);
  m_field.Unbind(wxEVT_KILL_FOCUS, &Typing::on_focus_lost, this);
}

void Typing::change(const wxString& description, const std::function<void()>& apply,
                    std::function<void()> restore)
{
  // A running series adds to the step already recorded and ignores the new restore: typing 1, 12,
  // 125 gives one step, and the kept restore leads back to the value before the 1.
  if (active()) {
    const Closing closing;
    m_changed = true;
    apply();
    return;
  }
  end();
  const Change step(description);
  // Read after the step is opened, so that later edits are compared with the history that includes
  // it.
  m_stamp = current_stamp();
  m_restore = std::move(restore);
  // Set before apply(), so refuse() can still restore when apply() throws part way.
  m_changed = true;
  apply();
}

void Typing::refuse()
{
  if (!active() || !m_changed) return;
  const Closing closing;
  // Cleared first, so a second refusal does nothing. The series itself stays active, and the next
  // edit joins the same step.
  m_changed = false;
  m_restore();
}

bool Typing::active() const
{
  // Zero stands for no series. A stamp that differs, after another step or a switch of page, ends
  // the series without any notice to this object.
  return m_stamp != 0 && m_stamp == current_stamp();
}

void Typing::end()
{
  m_stamp = 0;
  m_restore = nullptr;
  m_changed = false;
}

void Typing::on_key(wxKeyEvent& event)
{
  // Enter closes the series, so typing after it starts a new step; Skip() lets the key reach the
  // field's other handlers.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) end();
  event.Skip();
}

void Typing::on_focus_lost(wxFocusEvent& event)
{
  end();
  event.Skip();
}

// Undo and redo can take the document back to its saved state, or away from it: the tab's
// mark follows.
void undo()
{
  pane::center::DocumentPage* page = current_page();
  if (!page || page->history().undo_count() == 0) return;
  // The present state is handed over so that redo can come back to it; the count check above
  // avoids copying the document for nothing.
  if (const krb::Document* state = page->history().undo(copy_of(page->document()))) {
    // The page gets its own copy, because later edits would otherwise alter the state the history
    // keeps.
    page->set_document(copy_of(*state));
    post_refresh_frame();
  }
}

void redo()
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  if (const krb::Document* state = page->history().redo()) {
    page->set_document(copy_of(*state));
    post_refresh_frame();
  }
}

unsigned undo_count()
{
  const pane::center::DocumentPage* page = current_page();
  return page ? page->history().undo_count() : 0;
}

unsigned redo_count()
{
  const pane::center::DocumentPage* page = current_page();
  return page ? page->history().redo_count() : 0;
}

std::wstring undo_name()
{
  const pane::center::DocumentPage* page = current_page();
  return page ? page->history().undo_name() : std::wstring();
}

std::wstring redo_name()
{
  const pane::center::DocumentPage* page = current_page();
  return page ? page->history().redo_name() : std::wstring();
}

void reset_handler()
{
  // Dropped, not deleted: the command asking may run inside that handler's own menu.
  if (pane::center::DocumentPage* page = current_page()) page->editor().canvas->drop_handler();
}

}  // namespace action
