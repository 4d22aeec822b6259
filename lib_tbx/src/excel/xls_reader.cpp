#include "tbx/excel/xls_reader.h"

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

// Booleans show as 0 and 1 and errors as one translated text, whether a formula gave
// them or the file stores them as constants.
Cell to_cell(const xls::Cell& record)
{
  Cell cell;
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
  return cell;
}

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
  xls::Sheet records;
  try {
    records = m_book->read_sheet(index);
  } catch (const xls::Error&) {
    cannot_open(m_path);
  }
  for (const xls::Cell& record : records.cells) {
    // Formatted empty cells leave no cell.
    if (record.id == xls::BLANK || record.id == xls::MULBLANK) continue;
    sheet.cell(Coord(record.column, record.row)) = to_cell(record);
  }
}

}  // namespace tbx::excel
