/*
 * Holds a workbook as named sheets of sparse cells, and fills them through a reader picked by the
 * file's extension. Opening lists the sheets; the cells come at once when load_all is set,
 * otherwise when a sheet is first asked for through the non-const access. Zero column and row
 * counts mark a sheet as not yet read, and the loading, streaming and emptiness checks all rest on
 * that mark. Cells can also be streamed to a sink without being kept in the workbook.
 */
#include "tbx/excel/workbook.h"

#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <io/error.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

#include "tbx/excel/xls_reader.h"
#include "tbx/excel/xlsx_reader.h"

namespace tbx::excel {

const Cell Cell::Default;

// The text is made with the format held at this moment; a format given later through set_format
// makes it anew from the stored number.
void Cell::set_number(double value, bool date1904)
{
  number = value;
  // Most cells of a large sheet are numbers in the general format: their text goes in narrow,
  // with no wide copy made on the way.
  if (format.code.empty() && std::isfinite(value))
    text.assign_latin1(io::Str::number_text(value));
  else
    text = format.apply(value, date1904);
  kind = Number;
}

void Cell::set_format(const Format& value, bool date1904)
{
  format = value;
  // Text and error cells keep their text, since only a number can be shown again in another
  // format.
  if (kind == Number) text = format.apply(number, date1904);
}

const Cell& Sheet::cell(const Coord& coord) const
{
  auto found = cells.find(coord);
  // A missing cell gives the one shared empty cell, so reading never adds to the map or the
  // counts.
  return found == cells.end() ? Cell::Default : found->second;
}

Cell& Sheet::cell(const Coord& coord)
{
  // Beyond these limits no file format holds the cell, and the counts would wrap.
  if (coord.column >= Coord::MaxColumns || coord.row >= Coord::MaxRows)
    throw io::Error(io::Translator::tr("Wrong cell address '%s'"), coord.as_string());
  // Counts are one past the highest place used: column 4, row 9 in an empty sheet gives 5 columns
  // and 10 rows.
  if (coord.column >= column_count) column_count = coord.column + 1;
  if (coord.row >= row_count) row_count = coord.row + 1;
  // Readers add cells in order: a cell past the last one goes to the end at once.
  // The cell is made in its node: no empty cell is made first and moved in.
  if (cells.empty() || cells.rbegin()->first.less(coord))
    return cells
        .emplace_hint(cells.end(), std::piecewise_construct, std::forward_as_tuple(coord),
                      std::forward_as_tuple())
        ->second;
  return cells[coord];
}

const Coord* Sheet::find(const std::wstring& text) const
{
  for (auto& [coord, cell] : cells)
    if (cell.text == text) return &coord;
  return nullptr;
}

Reader::~Reader() = default;

int Reader::has_cells(std::size_t /*index*/)
{
  // Negative means there is no quick answer; Workbook::has_cells then loads the sheet to find out.
  return -1;
}

void Reader::read_cells(std::size_t index, const CellSink& on_cell)
{
  Sheet scratch;
  read_sheet(scratch, index);
  for (auto& [coord, cell] : scratch.cells) on_cell(coord, cell);
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

Workbook::Workbook(const std::wstring& path, bool load_all)
{
  std::wstring ext = io::Path::get_ext(path);
  if (io::Path::equal(ext, L".xls"))
    m_reader = std::make_unique<XlsReader>(path);
  else if (io::Path::equal(ext, L".xlsx"))
    m_reader = std::make_unique<XlsxReader>(path);
  else
    throw io::FormatNotSupported(path);
  // Must come before any read_sheet: it appends the sheets, and the xlsx reader also gathers here
  // the part names, shared strings and styles its cells need.
  m_reader->read_sheets(*this);
  if (load_all)
    for (std::size_t i = 0; i < m_sheets.size(); ++i) m_reader->read_sheet(m_sheets[i], i);
}

bool Workbook::can_open(const std::wstring& path)
{
  std::wstring ext = io::Path::get_ext(path);
  return io::Path::equal(ext, L".xls") || io::Path::equal(ext, L".xlsx");
}

Sheet& Workbook::sheet(std::size_t index)
{
  Sheet& found = m_sheets.at(index);
  // A sheet that proves empty keeps zero counts, so it is read again at the next call.
  if (found.column_count == 0 && found.row_count == 0 && m_reader)
    m_reader->read_sheet(found, index);
  return found;
}

const Sheet& Workbook::sheet(std::size_t index) const
{
  return m_sheets.at(index);
}

void Workbook::read_cells(std::size_t index, const CellSink& on_cell)
{
  const Sheet& found = m_sheets.at(index);
  if (found.column_count > 0 || found.row_count > 0) {
    for (const auto& [coord, cell] : found.cells) {
      // The sink gets a copy, so whatever it does to the cell leaves the stored sheet unchanged.
      Cell copy = cell;
      on_cell(coord, copy);
    }
    return;
  }
  if (m_reader) m_reader->read_cells(index, on_cell);
}

bool Workbook::has_cells(std::size_t index)
{
  const Sheet& found = m_sheets.at(index);
  if (found.column_count > 0 || found.row_count > 0) return true;
  if (!m_reader) return false;
  // 1 and 0 settle the question without keeping any cell.
  const int quick = m_reader->has_cells(index);
  if (quick >= 0) return quick > 0;
  const Sheet& read = sheet(index);
  return read.column_count > 0 || read.row_count > 0;
}

std::int32_t Workbook::find(const std::wstring& name) const
{
  for (std::size_t i = 0; i < m_sheets.size(); ++i)
    if (io::Str::equal_nocase(m_sheets[i].name, name)) return static_cast<std::int32_t>(i);
  return -1;
}

Sheet& Workbook::sheet(const std::wstring& name)
{
  std::int32_t index = find(name);
  if (index < 0) throw io::Error(io::Translator::tr("Sheet '%s' not found"), name);
  return sheet(static_cast<std::size_t>(index));
}

std::vector<std::wstring> Workbook::names() const
{
  std::vector<std::wstring> names;
  names.reserve(m_sheets.size());
  for (auto& sheet : m_sheets) names.push_back(sheet.name);
  return names;
}

Sheet& Workbook::append(const std::wstring& name)
{
  // The search ignores case, so "Data" is refused when "data" exists.
  if (find(name) >= 0) throw io::Error(io::Translator::tr("Sheet '%s' already exists"), name);
  m_sheets.emplace_back(name);
  return m_sheets.back();
}

}  // namespace tbx::excel
