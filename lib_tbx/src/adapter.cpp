/*
 * Presents one worksheet as a grid of texts, from which the Adapter methods check the size, take
 * numbers and copy out whole rows.
 */
#include "tbx/adapter.h"

#include <cmath>

#include <io/error.h>
#include <io/str.h>

namespace tbx {

IAdapter::~IAdapter() = default;

// The workbook has to be built before m_sheet, which points into it. With load_all false, asking
// for the sheet is what reads its cells.
ExcelAdapter::ExcelAdapter(const std::wstring& path, unsigned sheet)
    : m_workbook(path, false), m_sheet(&m_workbook.sheet(sheet))
{
}

unsigned ExcelAdapter::cols() const
{
  return m_sheet->column_count;
}

unsigned ExcelAdapter::rows() const
{
  return m_sheet->row_count;
}

const wchar_t* ExcelAdapter::cell(unsigned column, unsigned row) const
{
  // One buffer serves every call, so the returned pointer holds only until the next cell(); row()
  // copies each text at once.
  m_text.clear();
  m_sheet->cell(excel::Coord(column, row)).text.append_to(m_text);
  return m_text.c_str();
}

std::unique_ptr<ExcelAdapter> Adapter::open_excel(const std::wstring& path, unsigned sheet)
{
  return std::make_unique<ExcelAdapter>(path, sheet);
}

void Adapter::expected(unsigned columns, unsigned rows) const
{
  if (columns > m_adapter->cols()) throw io::ExpectedColumns(columns);
  if (rows > m_adapter->rows()) throw io::ExpectedRows(rows);
}

double Adapter::get_double(unsigned column, unsigned row) const
{
  return io::Str::to_double(m_adapter->cell(column, row), std::nan(""));
}

std::vector<std::wstring> Adapter::row(unsigned index) const
{
  std::vector<std::wstring> texts;
  texts.reserve(m_adapter->cols());
  for (unsigned column = 0; column < m_adapter->cols(); ++column)
    texts.emplace_back(m_adapter->cell(column, index));
  return texts;
}

}  // namespace tbx
