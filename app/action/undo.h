#pragma once
// The news of a change for the main frame. A command closes its change bracket by queuing
// EVT_DOCUMENT_CHANGED (the frame lays the document out and refreshes tools, panes and the tab
// title); saving, closing a docked pane and a change of the selected tab queue
// EVT_REFRESH_FRAME (the same refresh without layout). Both are queued on main_form, never
// sent, so the frame handles them after the command has returned; nothing is queued while
// main_form is null.

#include <cstdint>
#include <functional>
#include <string>

#include <wx/event.h>
#include <wx/string.h>

namespace krb {
class Document;
}
class wxWindow;

namespace krb::curve {
class Curve;
}

wxDECLARE_EVENT(EVT_REFRESH_FRAME, wxCommandEvent);
wxDECLARE_EVENT(EVT_DOCUMENT_CHANGED, wxCommandEvent);

namespace action {

// Queues one EVT_DOCUMENT_CHANGED; never throws (it runs from scope guards while an error
// passes through).
void post_document_changed() noexcept;
// Queues one EVT_REFRESH_FRAME.
void post_refresh_frame() noexcept;
// Refreshes the frame at once. A closed page's document is gone when its page is: the panes
// must let go of it before the next paint, which may come before a queued refresh.
void refresh_frame_now();
// Closes a change bracket.
inline void notify_changed() noexcept
{
  post_document_changed();
}

}  // namespace action

namespace action {

// Opens a change bracket: records a copy of the current document, before the change named
// description (translated by the caller), in the current page's history. Nothing without a
// current page. When the copy throws, nothing is recorded and the caller must not change the
// document.
void push_undo(const std::wstring& description);
// push_undo on the page showing document, whichever page is current; nothing without one.
void push_undo(const krb::Document& document, const std::wstring& description);
// Marks the current page modified without an undo step, for a change the history does not
// hold, and refreshes the tab title. Nothing without a current page.
void mark_modified();
// push_undo for a change that also writes the preset of the curve's name (presets are
// settings, outside the document): the step keeps that preset as it is now, so that undo puts
// it back and redo re-applies the one it had before the undo.
void push_undo_with_preset(const std::wstring& description, const krb::curve::Curve& curve);

// One change bracket as a scope: the constructor records the step named description
// (translated by the caller) as push_undo does, and the end of the scope closes the bracket,
// also by an exception, so that a change that fails midway is still laid out and shown. When
// recording throws, the exception leaves the constructor: nothing is recorded, nothing is queued
// and the change does not go on.
//   const action::Change change(_("importing"));
class Change {
 public:
  explicit Change(const wxString& description) { push_undo(description.ToStdWstring()); }
  // The step goes to the page of document, whichever page is current: what a dialog answers
  // changes the document the dialog was opened for.
  Change(const krb::Document& document, const wxString& description)
  {
    push_undo(document, description.ToStdWstring());
  }
  // The step also keeps the preset of the curve's name, as push_undo_with_preset does.
  Change(const wxString& description, const krb::curve::Curve& curve)
  {
    push_undo_with_preset(description.ToStdWstring(), curve);
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  ~Change() { notify_changed(); }
};

// Typing into one field that applies its text as it is typed (the Structure pane's fields, the
// curve tool bar's scale box): one change bracket from the first keystroke that changes the
// document until Enter is pressed in the field or the focus leaves it, so that one undo returns
// the value from before the typing. A text the field refuses puts that value back, inside the
// same step, so that the document never holds what was only a step on the way to a refused
// text. Any other step, undo, redo or save in between ends the typing: the next change is a
// step of its own.
//   action::Typing m_typing{*field};
//   m_typing.change(_("changing size"), [&] { set(typed); }, [&, was = now()] { set(was); });
class Typing {
 public:
  // Watches field (which must outlive this) for Enter and the focus leaving it.
  explicit Typing(wxWindow& field);
  ~Typing();
  Typing(const Typing&) = delete;
  Typing& operator=(const Typing&) = delete;

  // Runs apply inside the typing's step, recording the step named description (translated by
  // the caller) on the first change. restore puts back, as it is at that first change, what
  // apply alters; it is kept only then, and runs only while the step is the newest change.
  void change(const wxString& description, const std::function<void()>& apply,
              std::function<void()> restore);
  // The field refuses its text: what the typing changed goes back, inside its step.
  void refuse();
  // Whether the typing's step is the newest change: a refresh leaves the field's text alone
  // meanwhile.
  bool active() const;
  // Ends the typing; the next change is a step of its own.
  void end();

 private:
  void on_key(wxKeyEvent& event);
  void on_focus_lost(wxFocusEvent& event);

  wxWindow& m_field;
  std::uint64_t m_stamp = 0;  // the history's stamp after the typing's last change
  std::function<void()> m_restore;
  bool m_changed = false;  // the document differs from what restore puts back
};

// Undo and Redo of the current page: install a copy of the stored state. Nothing without a
// current page or while the matching count is 0.
void undo();
void redo();
unsigned undo_count();
unsigned redo_count();
// The names of the next steps; empty at the ends of the history and without a page.
std::wstring undo_name();
std::wstring redo_name();

// Drops the active handler of the current page's canvas before a command deletes what it may
// point to. Nothing without a page.
void reset_handler();

}  // namespace action
