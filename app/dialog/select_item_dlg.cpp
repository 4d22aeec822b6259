#include "dialog/select_item_dlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "dialog/ok_cancel.h"

namespace dialog {

namespace {
constexpr int Border = 5;
}

SelectItemDlgTemplate::SelectItemDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  main->Add(m_list, 1, wxALL | wxEXPAND, Border);
  const OkCancel buttons = make_ok_cancel(this);
  m_buttons = buttons.sizer;
  m_ok = buttons.ok;
  m_cancel = buttons.cancel;
  main->Add(m_buttons, 0, wxALL | wxEXPAND, Border);
  // Not fitted: the dialog keeps the size it was made with.
  SetSizer(main);
  Layout();
  Centre(wxBOTH);
}

wxClientData* SelectItemDlg::selected() const
{
  const int row = m_list->GetSelection();
  return row == wxNOT_FOUND ? nullptr : m_list->GetClientObject(static_cast<unsigned>(row));
}

void SelectItemDlg::append(const std::wstring& name, wxClientData* data)
{
  m_list->Append(wxString(name), data);
}

unsigned SelectItemDlg::row_count() const
{
  return m_list->GetCount();
}

SelectRadioItem::SelectRadioItem(const wxString& title, const wxString choices[], const int count)
    : wxDialog(nullptr, wxID_ANY, title)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_radio = new wxRadioBox(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, count, choices,
                           1, wxRA_SPECIFY_COLS);
  main->Add(m_radio, 1, wxALL | wxEXPAND, Border);
  main->Add(make_ok_cancel(this).sizer, 0, wxALL | wxEXPAND, Border);
  SetSizer(main);
  Layout();
  Fit();
  Centre(wxBOTH);
}

int SelectRadioItem::select()
{
  if (ui_service().show_modal(*this) != wxID_OK) return -1;
  return m_radio->GetSelection();
}

}  // namespace dialog
