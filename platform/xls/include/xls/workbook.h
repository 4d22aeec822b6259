#pragma once
// Cell records of an Excel workbook of the BIFF5/BIFF8 generation (.xls).
//
// The workbook stream is read from the compound file once and kept in memory; the
// globals (sheet list, shared strings, code page, date system) are parsed on opening and
// each sheet when asked for. Every length and index is checked against its record and
// the stream: damaged input raises xls::Error, never reads outside the stream.
// Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace xls {

class Error : public std::runtime_error {
 public:
  enum class Reason {
    open,       // the file cannot be read or is no compound file
    not_excel,  // no workbook stream, or one of an unsupported generation
    encrypted,  // the workbook is protected by a password (FILEPASS)
    damaged,    // a record or an index points outside its record or the stream
  };
  Error(Reason reason, const std::string& what) : std::runtime_error(what), m_reason(reason) {}
  Reason reason() const { return m_reason; }

 private:
  Reason m_reason;
};

// Record ids as the file stores them.
enum RecordId : std::uint16_t {
  FORMULA = 0x0006,
  EOF_RECORD = 0x000A,  // EOF (the name is taken by <cstdio>)
  DATEMODE = 0x0022,
  FILEPASS = 0x002F,
  CONTINUE = 0x003C,
  CODEPAGE = 0x0042,
  BOUNDSHEET = 0x0085,
  MULRK = 0x00BD,
  MULBLANK = 0x00BE,
  RSTRING = 0x00D6,
  SST = 0x00FC,
  LABELSST = 0x00FD,
  DIMENSIONS = 0x0200,
  BLANK = 0x0201,
  NUMBER = 0x0203,
  LABEL = 0x0204,
  BOOLERR = 0x0205,
  STRING = 0x0207,
  RK = 0x027E,
  FORMULA_OLD = 0x0406,
  BOF = 0x0809,
};

// What a cell holds. Formula cells keep their cached result.
enum class Value : std::uint8_t {
  none,     // nothing (blank cells; a string formula whose STRING record is missing)
  number,   // `number` holds it
  text,     // `text` holds it (possibly empty)
  boolean,  // `number` is 0 or 1
  error,    // `number` is the error code (0x07 #DIV/0!, 0x2A #N/A ...)
};

struct Cell {
  std::uint16_t id = 0;  // record that made the cell (MULRK, MULBLANK kept as such)
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  std::uint16_t xf = 0;  // index of the cell's format record
  Value value = Value::none;
  double number = 0;
  std::string text;
};

// Cell range a sheet declares; last_row and last_column are one past the end.
struct Dimensions {
  std::uint32_t first_row = 0, last_row = 0;
  std::uint16_t first_column = 0, last_column = 0;
};

struct Sheet {
  // One cell per coordinate, ordered by row, then column; when the file has two
  // records for one cell, the later one wins.
  std::vector<Cell> cells;
  Dimensions dimensions;
};

struct SheetInfo {
  std::string name;
  std::uint32_t offset = 0;     // of the sheet's BOF in the workbook stream
  std::uint8_t visibility = 0;  // 0 visible, 1 hidden, 2 very hidden
  std::uint8_t type = 0;        // 0 worksheet, 1 macro sheet, 2 chart, 6 module
};

class Workbook {
 public:
  // Opens a compound file from disk or from its bytes.
  static Workbook open(const std::string& path);
  static Workbook open_memory(const std::uint8_t* data, std::size_t size);
  // Parses a bare workbook stream (no compound file around it).
  static Workbook from_stream(std::vector<std::uint8_t> stream);

  const std::vector<SheetInfo>& sheets() const { return m_sheets; }
  // 8 for BIFF8 (Excel 97 and later), 5 for BIFF5/BIFF7 (Excel 5 and 95).
  int biff() const { return m_biff; }
  // True when dates count from 1904-01-01 (DATEMODE 1).
  bool date1904() const { return m_date1904; }
  // CODEPAGE of the file, 1252 when it declares none.
  std::uint16_t codepage() const { return m_codepage; }
  const std::vector<std::string>& shared_strings() const { return m_sst; }

  // Reads the cells of sheet `index` (throws std::out_of_range past the end).
  Sheet read_sheet(std::size_t index) const;
  // Gives each cell record of sheet `index` to on_cell in file order, as read, without
  // keeping it: two records for one cell come twice, and out of order when the file has
  // them so. A formula waiting for its string result comes once the result is read. The
  // cell given is reused for the next one. Returns the sheet's dimensions; raises as
  // read_sheet, with the cells before the damage given.
  Dimensions read_sheet(std::size_t index, const std::function<void(const Cell&)>& on_cell) const;

 private:
  Workbook() = default;
  void parse_globals();

  std::vector<std::uint8_t> m_stream;
  std::vector<SheetInfo> m_sheets;
  std::vector<std::string> m_sst;
  int m_biff = 8;
  bool m_date1904 = false;
  std::uint16_t m_codepage = 1252;
};

}  // namespace xls
