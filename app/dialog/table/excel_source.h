#pragma once
// The source panel for xls and xlsx workbooks: the sheets that hold cells, listed in workbook
// order; the selected sheet becomes the source table (texts and font colours, white
// backgrounds).

#include <cstdint>
#include <memory>
#include <string>

#include <wx/panel.h>

#include <krb/table.h>

#include "dialog/table/import_panel.h"

class wxListBox;

namespace tbx::excel {
class Workbook;
}

namespace dialog::table {

// The most cells (columns × rows) of one sheet that a preview takes: a stray cell far away
// must not make a table of billions of cells.
constexpr std::uint64_t MaxSheetCells = 5'000'000;

class ExcelFileTemplate : public wxPanel {
 public:
  ExcelFileTemplate(wxWindow* parent, wxWindowID id);
  ~ExcelFileTemplate() override;

 protected:
  virtual void on_sheet(wxCommandEvent& event) = 0;

  wxListBox* m_sheet_list;

 private:
  void sheet_chosen(wxCommandEvent& event) { on_sheet(event); }
};

class ImportExcelPanel : public ExcelFileTemplate, public ImportFilePanel {
 public:
  // Opens the workbook and lists the sheets with cells; the reader's error when the file
  // cannot be read.
  ImportExcelPanel(wxWindow* parent, wxWindowID id, const std::wstring& path);
  ~ImportExcelPanel() override;

  const krb::Table& table() const override { return m_table; }
  void find_data(const std::vector<std::wstring>& names) override;
  void select_item(const std::wstring& name) override;

  // Refills the table from the selected sheet; nothing without a selection. Error,
  // table unchanged, for a sheet larger than MaxSheetCells.
  void load_sheet();

 protected:
  void on_sheet(wxCommandEvent& event) override;

 private:
  std::unique_ptr<tbx::excel::Workbook> m_workbook;
  krb::Table m_table;
};

}  // namespace dialog::table
