#include "pane/print_pane.h"

namespace pane {

PrintPane::PrintPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const long style)
    : wxPanel(parent, id, pos, size, style)
{
}

void PrintPane::set_page(center::DocumentPage* page)
{
  m_page = page;
}

}  // namespace pane
