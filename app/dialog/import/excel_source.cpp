/*
 * Lists the sheets of an Excel workbook that have any extent and turns the chosen one into the
 * table an import reads. The constructor opens the workbook and fills the list but loads no sheet,
 * so m_table stays the empty source table until one is selected. A sheet event and find_data both
 * end in load_sheet, which takes the list's current selection, so that must be set first.
 */
#include "dialog/import/excel_source.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <tbx/excel/workbook.h>

#include "dialog/import/utils.h"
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
  // The list box is a child window that the base class destroys later, so the pointer is still
  // valid here.
  m_sheet_list->Unbind(wxEVT_LISTBOX, &ExcelFileTemplate::sheet_chosen, this);
}

ImportExcelPanel::ImportExcelPanel(wxWindow* parent, const wxWindowID id, const std::wstring& path)
    : ExcelFileTemplate(parent, id),
      m_workbook(std::make_unique<tbx::excel::Workbook>(path, false)),
      m_table(empty_source_table())
{
  const std::size_t count = m_workbook->names().size();
  for (std::size_t i = 0; i < count; ++i) {
    const tbx::excel::Sheet& sheet = m_workbook->sheet(i);
    // Only a sheet with neither columns nor rows is left out. List positions can therefore differ
    // from workbook positions, which is why load_sheet looks the sheet up by name.
    if (sheet.column_count > 0 || sheet.row_count > 0) m_sheet_list->Append(sheet.name);
  }
}

ImportExcelPanel::~ImportExcelPanel() = default;

void ImportExcelPanel::load_sheet()
{
  const int selection = m_sheet_list->GetSelection();
  if (selection == wxNOT_FOUND) return;
  const tbx::excel::Sheet& sheet =
      m_workbook->sheet(m_sheet_list->GetString(unsigned(selection)).ToStdWstring());
  const std::uint32_t columns = sheet.column_count;
  const std::uint32_t rows = sheet.row_count;
  // Widened to 64 bits before multiplying: 65536 columns by 65536 rows would wrap to 0 in 32 bits
  // and pass the test.
  if (std::uint64_t(columns) * rows > MaxSheetCells)
    throw Error(wxString::Format(
        _("The sheet '%s' spans %u columns by %u rows, more cells than an import can take"),
        wxString(sheet.name), unsigned(columns), unsigned(rows)));
  // Built aside and moved into m_table last, so an exception on the way leaves the previous table
  // in place.
  krb::Table table = empty_source_table();
  table.resize(columns, rows);
  // Stored cells only: every other cell is the empty black default already.
  for (const auto& [coord, cell] : sheet.cells)
    if (coord.column < columns && coord.row < rows)
      table.cell(coord.column, coord.row) =
          krb::ColorCell(cell.text, gx::Color(cell.colour.value), gx::Color::WHITE);
  m_table = std::move(table);
}

void ImportExcelPanel::select_item(const std::wstring& name)
{
  const int row = m_sheet_list->FindString(name, false);
  if (row == wxNOT_FOUND) return;
  // SetSelection sends no wxEVT_LISTBOX, so the sheet has to be loaded explicitly.
  m_sheet_list->SetSelection(row);
  load_sheet();
}

void ImportExcelPanel::find_data(const std::vector<std::wstring>& names)
{
  const std::size_t count = m_workbook->names().size();
  for (std::size_t i = 0; i < count; ++i) {
    // Sheets are the outer loop: the first sheet in workbook order holding any of the names wins,
    // whichever name it is. Without a match the selection and the table stay as they are.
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
