#pragma once
// Office Open XML workbooks (.xlsx): cell values with the number formats of their styles
// and their font colours, theme colours and tints resolved.

#include <cstdint>
#include <string>
#include <vector>

#include <io/storage.h>

#include "tbx/excel/workbook.h"

namespace tbx::excel {

class XlsxReader : public Reader {
 public:
  // Loads the zip package; its errors propagate.
  explicit XlsxReader(const std::wstring& path);
  ~XlsxReader() override;

  // Reads the workbook part (required: "Can't find stream %s"), then the shared
  // strings, the theme and the styles when present.
  void read_sheets(Workbook& workbook) override;
  // Raises "Cannot find sheet %d in XLSX" when the sheet's part is missing and
  // "Wrong cell address '%s'" for a cell outside the sheet; cells read before stay.
  void read_sheet(Sheet& sheet, std::size_t index) override;

 private:
  struct Style {
    std::int32_t format_id = -1;  // -1: none
    std::int32_t font = -1;       // -1: none
  };

  void read_workbook();
  void read_shared_strings();
  void read_theme();
  void read_styles();
  Color theme_colour(std::int32_t index, double tint) const;

  io::Storage storage_;
  std::vector<std::wstring> shared_strings_;
  Formats formats_;
  std::vector<Color> font_colours_;
  std::vector<Color> theme_colours_;
  std::vector<Style> cell_styles_;
  // Dates count from 1904-01-01 (workbookPr date1904).
  bool date1904_ = false;
  // The part of each sheet as the workbook's relationships name it; empty where they
  // do not, and the sheet's part is then found by its position.
  std::vector<std::wstring> sheet_parts_;
};

}  // namespace tbx::excel
