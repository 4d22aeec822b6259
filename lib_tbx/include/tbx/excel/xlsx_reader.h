#pragma once
// Office Open XML workbooks (.xlsx): cell values with the number formats of their styles
// and their font colours, theme colours and tints resolved. Elements are known by namespace
// and local name, so prefixed and Strict-schema parts read like plain ones.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <io/zip_archive.h>

#include "tbx/excel/workbook.h"

namespace tbx::excel {

class XlsxReader : public Reader {
 public:
  // Opens the zip package and checks its directory; its errors propagate. Every part but
  // the sheets' is checked whole by read_sheets; a sheet's part is inflated only as it is
  // read, so its damage shows then.
  explicit XlsxReader(const std::wstring& path);
  ~XlsxReader() override;

  // Reads the workbook part (required: "Can't find stream %s"), then the shared
  // strings, the theme and the styles when present. Parts are found through the package's
  // and the workbook's relationships, else at their usual names, their names compared
  // without regard to case. "Damaged part '%s' in '%s'" for a workbook, worksheet, shared
  // strings, styles or relationships part whose root element is not of its kind, and for
  // sheets that share an id, a relationship or a part.
  void read_sheets(Workbook& workbook) override;
  // A cell without an address takes the column after the previous cell of its row, a row
  // without one the row after the previous row. Raises "Cannot find sheet %d in XLSX" when
  // the sheet's part is missing and "Wrong cell address '%s'" for a cell outside the sheet;
  // cells read before stay.
  void read_sheet(Sheet& sheet, std::size_t index) override;
  // Reads the sheet's part up to its first cell with a value.
  int has_cells(std::size_t index) override;
  // As read_sheet, each cell handed on as read; a cell given twice is given twice.
  void read_cells(std::size_t index, const CellSink& on_cell) override;

 private:
  struct Style {
    std::int32_t format_id = -1;  // -1: none
    std::int32_t font = -1;       // -1: none
  };

  // Fills the cell that cell_at gives for each cell with a value of the sheet at index.
  void visit_cells(std::size_t index, const std::function<Cell&(const Coord&)>& cell_at) const;
  // The sheet's part opened for reading; "Cannot find sheet %d in XLSX" when the package
  // lacks it.
  std::pair<std::wstring, std::unique_ptr<io::ZipArchive::Entry>> sheet_part(
      std::size_t index) const;
  // Each reads the part of that name; nothing when the name is empty.
  void read_shared_strings(const std::wstring& name);
  void read_theme(const std::wstring& name);
  void read_styles(const std::wstring& name);
  Color theme_colour(std::int32_t index, double tint) const;

  io::ZipArchive m_archive;
  std::vector<std::wstring> m_shared_strings;
  Formats m_formats;
  std::vector<Color> m_font_colours;
  std::vector<Color> m_theme_colours;
  std::vector<Style> m_cell_styles;
  // Dates count from 1904-01-01 (workbookPr date1904).
  bool m_date1904 = false;
  // The part of each sheet as the workbook's relationships name it, or by its position
  // ("xl/worksheets/sheet<n>.xml") where they do not.
  std::vector<std::wstring> m_sheet_parts;
};

}  // namespace tbx::excel
