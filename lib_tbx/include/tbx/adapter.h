#pragma once
// A read-only view of a rectangular table of texts, and helpers that check its size and
// read numbers and rows from it.

#include <memory>
#include <string>
#include <vector>

#include "tbx/excel/workbook.h"

namespace tbx {

class IAdapter {
 public:
  virtual ~IAdapter();
  virtual unsigned cols() const = 0;
  virtual unsigned rows() const = 0;
  // The cell's text, valid until the next call or a change of the table; counted from 0.
  virtual const wchar_t* cell(unsigned column, unsigned row) const = 0;
};

// One sheet of an Excel workbook; absent cells read as the empty text.
class ExcelAdapter : public IAdapter {
 public:
  // Opens the workbook and reads only the sheet at index; errors of both propagate.
  ExcelAdapter(const std::wstring& path, unsigned sheet);
  // The sheet pointer points into the workbook held here.
  ExcelAdapter(const ExcelAdapter&) = delete;
  ExcelAdapter& operator=(const ExcelAdapter&) = delete;

  unsigned cols() const override;
  unsigned rows() const override;
  const wchar_t* cell(unsigned column, unsigned row) const override;

 private:
  excel::Workbook m_workbook;
  excel::Sheet* m_sheet;
  mutable std::wstring m_text;  // the last cell read
};

class Adapter {
 public:
  explicit Adapter(const IAdapter* adapter) : m_adapter(adapter) {}

  static std::unique_ptr<ExcelAdapter> open_excel(const std::wstring& path, unsigned sheet);

  // Raises io::ExpectedColumns, then io::ExpectedRows, when the table is smaller.
  void expected(unsigned columns, unsigned rows) const;
  // The cell's text as a number; NaN when it is none.
  double get_double(unsigned column, unsigned row) const;
  // The texts of one row, one per column.
  std::vector<std::wstring> row(unsigned index) const;

 private:
  const IAdapter* m_adapter;
};

}  // namespace tbx
