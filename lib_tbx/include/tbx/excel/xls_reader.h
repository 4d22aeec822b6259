#pragma once
// Workbooks of the older format (.xls). Numbers show in the general form, colours are
// black and formulas are not kept: only values reach the cells.

#include <memory>
#include <string>

#include "tbx/excel/workbook.h"

namespace xls {
class Workbook;
}

namespace tbx::excel {

class XlsReader : public Reader {
 public:
  // Raises "Can't open file '%s'" for a file that is missing, no workbook, encrypted or
  // damaged.
  explicit XlsReader(const std::wstring& path);
  ~XlsReader() override;

  void read_sheets(Workbook& workbook) override;
  // Raises "Can't open file '%s'" when the sheet's records are damaged; the cells read
  // before stay.
  void read_sheet(Sheet& sheet, std::size_t index) override;
  // Reads the sheet's records only up to its first cell that is not blank.
  int has_cells(std::size_t index) override;
  // The cells as their records are read, none kept; raises as read_sheet, the cells given
  // before the damage staying given.
  void read_cells(std::size_t index, const CellSink& on_cell) override;

 private:
  std::unique_ptr<xls::Workbook> m_book;
  std::wstring m_path;
};

}  // namespace tbx::excel
