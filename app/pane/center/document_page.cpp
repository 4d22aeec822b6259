#include "pane/center/document_page.h"

#include <io/file.h>
#include <io/path.h>
#include <krb/options/options.h>
#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include "editor/block/document_editor.h"

#include "action/document.h"
#include "dialog/file_chooser.h"
#include "entry_point.h"

namespace pane::center {

DocumentPage::DocumentPage(wxWindow* parent, std::unique_ptr<krb::Document> document)
    : wxPanel(parent, wxID_ANY),
      m_document(std::move(document)),
      m_history(krb::options().gui.undo_max),
      m_editor(new editor::block::DocumentEditor(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                 wxTAB_TRAVERSAL))
{
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_editor, 1, wxEXPAND);
  SetSizer(sizer);
  m_editor->set_document(m_document.get());
}

void DocumentPage::set_document(std::unique_ptr<krb::Document> document)
{
  if (!document || document.get() == m_document.get()) return;
  std::shared_ptr<const krb::Document> old(std::move(m_document));
  m_document = std::move(document);
  m_editor->set_document(m_document.get());
  m_editor->canvas->release_later(std::move(old));
}

wxString DocumentPage::title() const
{
  wxString text(io::Path::get_name(m_document->name()));
  if (m_history.modified()) text += wxS(" *");
  return text;
}

void DocumentPage::mark_unsaved()
{
  m_history.mark_modified();
  auto* notebook = dynamic_cast<wxBookCtrlBase*>(GetParent());
  if (const int index = notebook ? notebook->FindPage(this) : wxNOT_FOUND; index != wxNOT_FOUND)
    notebook->SetPageText(std::size_t(index), title());
}

bool DocumentPage::can_close()
{
  if (!m_history.modified()) return true;
  // A document read from or saved to a file is named by its path; one never saved (a split
  // page, a document created from another) has only its name, as its tab shows it.
  const bool has_file = !io::Path::get_dir(path()).empty() && io::File::exists(path());
  const wxString name = has_file ? wxString(path()) : wxString(io::Path::get_name(path()));
  switch (dialog::ask_save_changes(name)) {
    case wxYES: {
      // A failed save is reported here, so the program goes on with the page still open.
      bool saved = false;
      guarded([&] { saved = action::save_document(*m_document); });
      return saved;
    }
    case wxNO:
      return true;
    default:
      return false;
  }
}

}  // namespace pane::center
