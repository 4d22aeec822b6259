#include "tool/mode/document_toolbar.h"

namespace tool::mode {

DocumentToolbar::DocumentToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

void DocumentToolbar::set_editor(editor::block::DocumentEditor* editor)
{
  m_editor = editor;
  UpdateWindowUI(wxUPDATE_UI_NONE);
}

}  // namespace tool::mode
