#include "pane/doc_pane.h"

namespace pane {

DocPane::DocPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                 const long style)
    : wxPanel(parent, id, pos, size, style)
{
}

void DocPane::set_document(krb::Document* document)
{
  m_document = document;
}

}  // namespace pane
