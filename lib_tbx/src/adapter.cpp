#include "tbx/adapter.h"

#include <cmath>

#include <io/error.h>
#include <io/str.h>

namespace tbx {

IAdapter::~IAdapter() = default;

ExcelAdapter::ExcelAdapter(const std::wstring& path, unsigned sheet)
    : workbook_(path, false), sheet_(&workbook_.sheet(sheet))
{
}

unsigned ExcelAdapter::cols() const
{
  return sheet_->column_count;
}

unsigned ExcelAdapter::rows() const
{
  return sheet_->row_count;
}

const wchar_t* ExcelAdapter::cell(unsigned column, unsigned row) const
{
  return sheet_->cell(excel::Coord(column, row)).text.c_str();
}

std::unique_ptr<ExcelAdapter> Adapter::open_excel(const std::wstring& path, unsigned sheet)
{
  return std::make_unique<ExcelAdapter>(path, sheet);
}

void Adapter::expected(unsigned columns, unsigned rows) const
{
  if (columns > adapter_->cols()) throw io::ExpectedColumns(columns);
  if (rows > adapter_->rows()) throw io::ExpectedRows(rows);
}

double Adapter::get_double(unsigned column, unsigned row) const
{
  return io::Str::to_double(adapter_->cell(column, row), std::nan(""));
}

std::vector<std::wstring> Adapter::row(unsigned index) const
{
  std::vector<std::wstring> texts;
  texts.reserve(adapter_->cols());
  for (unsigned column = 0; column < adapter_->cols(); ++column)
    texts.emplace_back(adapter_->cell(column, index));
  return texts;
}

}  // namespace tbx
