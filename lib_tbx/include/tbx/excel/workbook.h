#pragma once
// The in-memory form of a spreadsheet: named sheets of sparse cells, opened from .xls or
// .xlsx (sheets read on first use unless all are asked for at once) or built in code and
// saved as .xlsx. Failures raise io::Error (see each operation).

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tbx/block_allocator.h"
#include "tbx/cell_text.h"

namespace tbx::excel {

// Red in the low byte, then green and blue; the top byte is zero. Black is 0.
struct Color {
  std::uint32_t value = 0;

  Color() = default;
  explicit Color(std::uint32_t rgb) : value(rgb) {}
  Color(std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : value(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16)
  {
  }
  std::uint8_t red() const { return value & 0xFF; }
  std::uint8_t green() const { return (value >> 8) & 0xFF; }
  std::uint8_t blue() const { return (value >> 16) & 0xFF; }
  bool operator==(const Color& other) const { return value == other.value; }
  bool operator!=(const Color& other) const { return value != other.value; }
};

// A cell position counted from zero: A1 is column 0, row 0.
struct Coord {
  std::uint32_t column = 0;
  std::uint32_t row = 0;

  // The size of a sheet in both file formats of today.
  static constexpr std::uint32_t MaxColumns = 16384;
  static constexpr std::uint32_t MaxRows = 1048576;

  Coord() = default;
  Coord(std::uint32_t column, std::uint32_t row) : column(column), row(row) {}
  // Parses a cell name such as B12; raises "Wrong cell address '%s'" without a digit and
  // "Wrong address" for column letters other than A to Z.
  explicit Coord(const std::wstring& text);

  // Column index of column letters (A = 0, AA = 26); the empty text gives all bits set.
  static std::uint32_t a2i(const std::wstring& letters);
  // Column letters of an index; an index with the top bit set gives the empty text.
  static std::wstring i2a(std::uint32_t index);

  std::wstring as_string() const;
  // Row first, then column.
  bool less(const Coord& other) const
  {
    return row < other.row || (row == other.row && column < other.column);
  }
  bool operator==(const Coord& other) const { return column == other.column && row == other.row; }
};

struct CoordLess {
  bool operator()(const Coord& a, const Coord& b) const { return a.less(b); }
};

// A number format code as the spreadsheet stores it; empty is the general format.
struct Format {
  std::wstring code;
  // Every date or time code shows its date as the code lays it out (xlsx workbooks, whose
  // numbers and dates show as the file formats them), not only the codes the system knows:
  // the section a number falls in (by the sections' conditions, [<1] or [>=100], as
  // spreadsheets choose it) shows a date when it holds d, m, y, h, s or AM/PM outside
  // quotes, brackets and escapes, or an elapsed [h], [m] or [s]. Month and day names are
  // English.
  bool any_date_code = false;

  Format() = default;
  explicit Format(std::wstring code, bool any_date_code = false)
      : code(std::move(code)), any_date_code(any_date_code)
  {
  }

  // The display text of a number. Codes the system knows give fixed decimals or a date;
  // with any_date_code every date code gives a date; any other code gives the general form,
  // as does a date code on a number that is no date. date1904: the workbook counts days from
  // 1904-01-01. In the 1900 count the days before 1900-03-01 are one day later than their
  // serial says, as spreadsheets count a 29 February 1900.
  std::wstring apply(double value, bool date1904 = false) const;
  // The display text of a date cell's own day: serial (of the workbook's date system)
  // chooses the section, days (the calendar's own count from 1899-12-30, the fraction the
  // time of day, earlier days negative) is the moment shown. No serial shows 1899-12-31 or a
  // day before it. Empty when the code shows no date there.
  std::wstring apply_day(double serial, double days) const;
  // Whether the code is one of the date codes the system knows, or with any_date_code a
  // code one of whose sections for numbers shows a date or a time.
  bool is_date() const;
  bool operator==(const Format& other) const { return code == other.code; }
};

// Number formats by id; a new table holds the built-ins 1 "0", 2 "0.00" and 14 "d/m/yyyy;@".
struct Formats : std::map<std::int32_t, Format> {
  Formats();
};

struct Cell {
  enum Kind : std::int32_t { Empty = 0, Text = 1, Number = 2, Error = 3 };

  std::int32_t kind = Empty;
  Color colour;      // beside kind: a sheet holds a million cells, and no padding is kept
  CellText text;     // string of a text or error cell, formatted number of a number cell
  CellText formula;  // xlsx only
  double number = std::numeric_limits<double>::quiet_NaN();
  Format format;

  // Provided, so that a cell made in a sheet's node is not zeroed whole before its members
  // are set.
  Cell() {}

  // The shared empty cell that lookups of absent cells return.
  static const Cell Default;

  void set_number(double value, bool date1904 = false);
  // Stores the format; a number cell's text is made again from it.
  void set_format(const Format& format, bool date1904 = false);
};

struct Sheet {
  std::wstring name;
  // The cells' nodes are cut from blocks the sheet owns: a large sheet is made and freed
  // without a heap block per cell.
  std::map<Coord, Cell, CoordLess, BlockAllocator<std::pair<const Coord, Cell>>> cells;
  // One more than the highest column and row ever addressed through the writing cell().
  std::uint32_t column_count = 0;
  std::uint32_t row_count = 0;

  Sheet() = default;
  explicit Sheet(std::wstring name) : name(std::move(name)) {}

  // The stored cell, or Cell::Default.
  const Cell& cell(const Coord& coord) const;
  // The stored cell, made empty when absent; the counts grow to cover coord. A coord
  // outside Coord::MaxColumns x Coord::MaxRows raises "Wrong cell address '%s'".
  Cell& cell(const Coord& coord);
  // The first cell (row by row) whose text equals text; null when none does.
  const Coord* find(const std::wstring& text) const;
};

class Workbook;

// Takes one cell read from a file, at its place; it may take the cell's texts.
using CellSink = std::function<void(const Coord& coord, Cell& cell)>;

// Where a workbook's contents come from.
class Reader {
 public:
  virtual ~Reader();
  // Appends every sheet of the file, in file order, named and without cells.
  virtual void read_sheets(Workbook& workbook) = 0;
  // Fills the cells of the sheet at index.
  virtual void read_sheet(Sheet& sheet, std::size_t index) = 0;
  // Whether the sheet at index holds a cell, read only as far as its first cell; -1 when
  // the reader can only tell by reading the sheet whole. Raises what read_sheet raises for
  // the part it reads.
  virtual int has_cells(std::size_t index);
  // Gives each cell of the sheet at index to on_cell in file order without storing it;
  // unless a reader does better, the sheet is read into a scratch sheet first.
  virtual void read_cells(std::size_t index, const CellSink& on_cell);
};

class Workbook {
 public:
  Workbook();
  // Opens .xls or .xlsx by the extension (else io::FormatNotSupported); with load_all
  // every sheet is read now, otherwise each at its first access.
  Workbook(const std::wstring& path, bool load_all);
  ~Workbook();
  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;

  static bool can_open(const std::wstring& path);

  // Reads the sheet first when it has no cells yet and the workbook has a reader.
  // Raises std::out_of_range past the end.
  Sheet& sheet(std::size_t index);
  const Sheet& sheet(std::size_t index) const;
  // Whether the sheet at index holds a cell. A sheet not read yet is read only as far as its
  // first cell where the reader can (xlsx), so listing the sheets with cells costs little;
  // damage further on shows when the sheet is read. Raises std::out_of_range past the end.
  bool has_cells(std::size_t index);
  // Gives each cell of the sheet at index to on_cell, row by row as the file holds them,
  // without keeping the cells in the workbook: a large sheet read only to be copied costs
  // no second copy. A sheet read before gives copies of its cells. Raises what reading the
  // sheet raises (std::out_of_range past the end); the cells given before stay given.
  void read_cells(std::size_t index, const CellSink& on_cell);
  // Index of the first sheet of that name (without regard to case), or -1.
  std::int32_t find(const std::wstring& name) const;
  // Raises "Sheet '%s' not found".
  Sheet& sheet(const std::wstring& name);
  std::vector<std::wstring> names() const;
  // Raises "Sheet '%s' already exists"; the sheet stays valid until the next append.
  Sheet& append(const std::wstring& name);

  // Writes the cell values as an .xlsx package.
  void save(const std::wstring& path) const;

 private:
  std::vector<Sheet> m_sheets;
  std::unique_ptr<Reader> m_reader;
};

}  // namespace tbx::excel
