/*
 * Builds two small modal pickers, one with a list box and one with radio buttons. For the list,
 * the select template in the header adds the rows through append, shows the dialog and reads the
 * choice back through selected. The radio picker gets its texts at construction and does both
 * steps in its own select.
 */
#include "dialog/select_item_dlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "dialog/form.h"

namespace dialog {

SelectItemDlgTemplate::SelectItemDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  main->Add(m_list, 1, wxALL | wxEXPAND, Border);
  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *main).parts();
  set_form_sizer(*this, main, FormSize::Keep);
}

wxClientData* SelectItemDlg::selected() const
{
  const int row = m_list->GetSelection();
  return row == wxNOT_FOUND ? nullptr : m_list->GetClientObject(static_cast<unsigned>(row));
}

// The list box takes ownership of data and deletes it with its row, so a pointer got from selected
// is good only while the dialog lives.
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
  add_ok_cancel(this, *main);
  set_form_sizer(*this, main);
}

int SelectRadioItem::select()
{
  if (ui_service().show_modal(*this) != wxID_OK) return -1;
  return m_radio->GetSelection();
}

}  // namespace dialog
