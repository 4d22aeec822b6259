#pragma once
// One open document in the notebook: the live document with its undo history and the editor
// that shows it. The history's maximum is the options' undo maximum when the page is made.

#include <memory>

#include <wx/panel.h>

#include <krb/detail/undo.h>
#include <krb/document/document.h>

#include "pane/center/page.h"

namespace editor::block {
class DocumentEditor;
}

namespace pane::center {

class DocumentPage : public wxPanel, public Page {
 public:
  using History = krb::detail::Undo<krb::Document>;

  // Takes the document.
  DocumentPage(wxWindow* parent, std::unique_ptr<krb::Document> document);

  krb::Document& document() { return *m_document; }
  const krb::Document& document() const { return *m_document; }
  // Shows another document in place of the live one (undo and redo). The replaced one is
  // released only after the handlers, tool bars and panes that pointed into it were rebound.
  void set_document(std::unique_ptr<krb::Document> document);

  editor::block::DocumentEditor& editor() const { return *m_editor; }

  History& history() { return m_history; }
  const History& history() const { return m_history; }

  // Marks a document that has no file yet as modified, with its tab, so that closing it asks.
  void mark_unsaved();

  // The status bar's message about this document, shown while the page is (action::show_status).
  const wxString& status() const { return m_status; }
  void set_status(const wxString& text) { m_status = text; }

  // The document's path (its block name).
  const std::wstring& path() const { return m_document->name(); }
  // The tab's text: the document's file name, and " *" while it is modified.
  wxString title() const override;
  // Whether the page may close: without changes at once; otherwise the user is asked
  // ("Closing file") and Yes saves. False on Cancel, a cancelled save dialog or a failed save
  // (reported): the page and its changes stay.
  bool can_close();

 private:
  std::unique_ptr<krb::Document> m_document;
  History m_history;
  editor::block::DocumentEditor* m_editor;  // a child window
  wxString m_status;
};

}  // namespace pane::center
