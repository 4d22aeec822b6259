#include "pane/center/document_page.h"

#include <io/path.h>
#include <krb/options/options.h>

#include "action/document.h"
#include "dialog/file_chooser.h"
#include "entry_point.h"

namespace pane::center {

DocumentPage::DocumentPage(wxWindow* parent, std::unique_ptr<krb::Document> document)
    : wxPanel(parent, wxID_ANY),
      m_document(std::move(document)),
      m_history(krb::options().gui.undo_max)
{
}

void DocumentPage::set_document(std::unique_ptr<krb::Document> document)
{
  if (document.get() == m_document.get()) return;
  m_document = std::move(document);
  Refresh();
}

wxString DocumentPage::title() const
{
  wxString text(io::Path::get_name(m_document->name()));
  if (m_history.modified()) text += wxS(" *");
  return text;
}

bool DocumentPage::can_close()
{
  if (!m_history.modified()) return true;
  switch (dialog::ask_save_changes(wxString(path()))) {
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
