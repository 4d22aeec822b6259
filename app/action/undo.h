#pragma once
// The news of a change for the main frame. A command closes its change bracket by queuing
// EVT_DOCUMENT_CHANGED (the frame lays the document out and refreshes tools, panes and the tab
// title); saving, closing a docked pane and a change of the selected tab queue
// EVT_REFRESH_FRAME (the same refresh without layout). Both are queued on main_form, never
// sent, so the frame handles them after the command has returned; nothing is queued while
// main_form is null.

#include <string>

#include <wx/event.h>
#include <wx/string.h>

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
  // The step also keeps the preset of the curve's name, as push_undo_with_preset does.
  Change(const wxString& description, const krb::curve::Curve& curve)
  {
    push_undo_with_preset(description.ToStdWstring(), curve);
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  ~Change() { notify_changed(); }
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
