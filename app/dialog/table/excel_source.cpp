#include "dialog/table/excel_source.h"

#include <algorithm>
#include <cstdint>

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <tbx/excel/workbook.h>

#include "dialog/table/utils.h"
#include "error.h"

namespace dialog::table {

ExcelFileTemplate::ExcelFileTemplate(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxEmptyString)
{
  SetMinSize(wxSize(300, 300));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_sheet_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  sizer->Add(m_sheet_list, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
  Layout();
  sizer->Fit(this);
  m_sheet_list->Bind(wxEVT_LISTBOX, &ExcelFileTemplate::sheet_chosen, this);
}

ExcelFileTemplate::~ExcelFileTemplate()
{
  m_sheet_list->Unbind(wxEVT_LISTBOX, &ExcelFileTemplate::sheet_chosen, this);
}

ImportExcelPanel::ImportExcelPanel(wxWindow* parent, const wxWindowID id, const std::wstring& path)
    : ExcelFileTemplate(parent, id),
      m_workbook(std::make_unique<tbx::excel::Workbook>(path, false)),
      m_table(empty_source_table())
{
  // Each sheet is read only as far as its first cell here; the shown one is read whole when
  // chosen.
  const std::vector<std::wstring> names = m_workbook->names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (m_workbook->has_cells(i)) m_sheet_list->Append(names[i]);
}

ImportExcelPanel::~ImportExcelPanel() = default;

void ImportExcelPanel::load_sheet()
{
  const int selection = m_sheet_list->GetSelection();
  if (selection == wxNOT_FOUND) return;
  const std::wstring name = m_sheet_list->GetString(unsigned(selection)).ToStdWstring();
  const std::int32_t index = m_workbook->find(name);
  if (index < 0) throw Error(wxString::Format(_("Sheet '%s' not found"), wxString(name)));
  // The cells go straight from the file into the table, each text moved, rather than into
  // the workbook's sheet first and copied from there. The table grows with the cells read;
  // a cell beyond the budget stops the reading before the table takes it.
  krb::Table table = empty_source_table();
  std::uint32_t columns = 0, rows = 0;
  m_workbook->read_cells(
      std::size_t(index), [&](const tbx::excel::Coord& at, tbx::excel::Cell& cell) {
        columns = std::max(columns, at.column + 1);
        rows = std::max(rows, at.row + 1);
        if (std::uint64_t(columns) * rows > MaxSheetCells)
          throw Error(wxString::Format(
              _("The sheet '%s' spans %u columns by %u rows, more cells than an import can take"),
              wxString(name), unsigned(columns), unsigned(rows)));
        table.set_cell(
            at.column, at.row,
            krb::ColorCell(std::move(cell.text), gx::Color(cell.colour.value), gx::Color::WHITE));
      });
  m_table = std::move(table);
}

void ImportExcelPanel::select_item(const std::wstring& name)
{
  const int row = m_sheet_list->FindString(name, false);
  if (row == wxNOT_FOUND) return;
  m_sheet_list->SetSelection(row);
  load_sheet();
}

void ImportExcelPanel::find_data(const std::vector<std::wstring>& names)
{
  const std::size_t count = m_workbook->names().size();
  for (std::size_t i = 0; i < count; ++i) {
    const tbx::excel::Sheet& sheet = m_workbook->sheet(i);
    for (const auto& name : names)
      if (sheet.find(name)) {
        select_item(sheet.name);
        return;
      }
  }
}

void ImportExcelPanel::on_sheet(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] { load_sheet(); });
}

}  // namespace dialog::table
