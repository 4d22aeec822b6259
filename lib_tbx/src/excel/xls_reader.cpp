#include "tbx/excel/xls_reader.h"

#include <cmath>

#include <io/encoding.h>
#include <io/error.h>
#include <io/path.h>
#include <io/translator.h>
#include <xls/workbook.h>

namespace tbx::excel {

namespace {

[[noreturn]] void cannot_open(const std::wstring& path)
{
  throw io::Error(io::Translator::tr("Can't open file '%s'"), path);
}

// A number that is infinite or NaN is damage (no spreadsheet writes one): it is named as the
// xlsx reader names a number cell without its number, before its cell is made.
void check_number(const xls::Cell& record, const Coord& coord)
{
  if ((record.value == xls::Value::number || record.value == xls::Value::boolean) &&
      !std::isfinite(record.number))
    throw io::Error(io::Translator::tr("Wrong number in cell %s"), coord.as_string());
}

// Booleans show as 0 and 1 and errors as one translated text, whether a formula gave
// them or the file stores them as constants. The cell is empty when given.
void fill(Cell& cell, const xls::Cell& record)
{
  switch (record.value) {
    case xls::Value::none:
      break;
    case xls::Value::number:
    case xls::Value::boolean:
      cell.set_number(record.number);
      break;
    case xls::Value::text:
      cell.kind = Cell::Text;
      cell.text = io::Encoding::utf8_to_wide(record.text);
      break;
    case xls::Value::error:
      cell.kind = Cell::Text;
      cell.text = io::Translator::tr("#ERROR");
      break;
  }
}

bool is_blank(const xls::Cell& record)
{
  return record.id == xls::BLANK || record.id == xls::MULBLANK;
}

// The place of a record's cell. Sheets of both generations have 256 columns: a record past
// them is damage, refused alike by every way of reading the sheet, formatted empty cells
// included. Rows are taken as the 16-bit field gives them, all of them BIFF8 rows.
Coord place(const xls::Cell& record)
{
  constexpr std::uint32_t Columns = 256;
  const Coord coord(record.column, record.row);
  if (coord.column >= Columns)
    throw io::Error(io::Translator::tr("Wrong cell address '%s'"), coord.as_string());
  return coord;
}

// Ends a sheet's reading at its first cell.
struct FirstCell {};

}  // namespace

XlsReader::XlsReader(const std::wstring& path) : m_path(path)
{
  try {
    m_book = std::make_unique<xls::Workbook>(xls::Workbook::open(io::Path::to_native(path)));
  } catch (const xls::Error&) {
    cannot_open(path);
  }
}

XlsReader::~XlsReader() = default;

void XlsReader::read_sheets(Workbook& workbook)
{
  for (const xls::SheetInfo& info : m_book->sheets())
    workbook.append(io::Encoding::utf8_to_wide(info.name));
}

void XlsReader::read_sheet(Sheet& sheet, std::size_t index)
{
  // Records go straight into the sheet's cells as they are read: a large sheet is never
  // held twice.
  auto on_record = [&sheet](const xls::Cell& record) {
    const Coord coord = place(record);
    const bool in_order = sheet.cells.empty() || sheet.cells.rbegin()->first.less(coord);
    // Formatted empty cells leave no cell, and blank out a cell an earlier record made.
    if (is_blank(record)) {
      if (!in_order) sheet.cells.erase(coord);
      return;
    }
    check_number(record, coord);
    Cell& cell = sheet.cell(coord);
    if (!in_order) cell = Cell();  // the later record for a cell wins whole
    fill(cell, record);
  };
  try {
    m_book->read_sheet(index, on_record);
  } catch (const xls::Error&) {
    sheet.cells.clear();
    sheet.column_count = sheet.row_count = 0;
    cannot_open(m_path);
  }
}

int XlsReader::has_cells(std::size_t index)
{
  try {
    m_book->read_sheet(index, [](const xls::Cell& record) {
      place(record);
      if (!is_blank(record)) throw FirstCell();
    });
  } catch (const FirstCell&) {
    return 1;
  } catch (const xls::Error&) {
    cannot_open(m_path);
  }
  return 0;
}

void XlsReader::read_cells(std::size_t index, const CellSink& on_cell)
{
  // Each record's cell is given as it is read. A record for a place at or before the last one
  // given (files rarely hold them) is given too, so that the later record wins at the sink as
  // it wins in a sheet; a blank one then as an empty cell.
  Cell cell;
  Coord last;
  bool given = false;
  auto on_record = [&](const xls::Cell& record) {
    const Coord coord = place(record);
    const bool in_order = !given || last.less(coord);
    if (in_order && is_blank(record)) return;
    check_number(record, coord);
    cell = Cell();
    if (!is_blank(record)) fill(cell, record);
    on_cell(coord, cell);
    if (in_order) {
      last = coord;
      given = true;
    }
  };
  try {
    m_book->read_sheet(index, on_record);
  } catch (const xls::Error&) {
    cannot_open(m_path);
  }
}

}  // namespace tbx::excel
