#pragma once
// LAS well-log files (Log ASCII Standard, unwrapped): the parameter sections as lists of
// parameter lines and the data section as a table of numbers, one column per curve. A File
// that exists is fully read and validated; nothing writes LAS files.
//
// Texts: a UTF-8 or UTF-16 byte-order mark, UTF-16 without a mark, and bytes that are valid
// UTF-8 holding a non-ASCII byte override the code page the caller chose. LF, CRLF and CR
// all end a line; empty lines are dropped, so the rows that errors name count the non-empty
// lines from 1.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gx/data/diagramm_data.h>
#include <io/encoding.h>
#include <io/error.h>

namespace krb::curve {
class Curve;
}

namespace krb::fmt::las {

class LineReader;

// One parameter line: mnemonic, unit, value and description, each trimmed of spaces.
struct Param {
  std::wstring name;
  std::wstring unit;
  std::wstring value;
  std::wstring description;

  // The value as a number; NaN when it is none (never throws).
  double as_double() const;
  // The value becomes the shortest text that reads back as x.
  void set_value(double x);
};

// The parameter lines of one section in file order; names need not be unique.
class Section : public std::vector<Param> {
 public:
  // The first parameter named exactly name (case-sensitive); null when there is none.
  const Param* find(std::wstring_view name) const;
  Param* find(std::wstring_view name);
  // As find; io::Error "Parameter %s not found in las" when there is none.
  const Param& get(std::wstring_view name) const;
  Param& get(std::wstring_view name);
};

// A line that cannot be read: "Las read error '<message>' in row <row + 1>".
class ReadError : public io::Error {
 public:
  // row: the 0-based index of the line among the file's non-empty lines.
  ReadError(unsigned row, const std::wstring& message);

  unsigned row() const { return m_row; }
  const std::wstring& reason() const { return m_reason; }

 private:
  unsigned m_row;
  std::wstring m_reason;
};

// A piece of a data line that does not read as a number (read as a missing value).
struct UnreadPiece {
  unsigned row;       // the 0-based index of its line among the non-empty lines, as ReadError
  std::size_t index;  // the data row it stands in
  unsigned column;    // 0 the depth
  std::wstring text;
};

// What the data section holds that the curves do not take: values and depths that do not
// read as numbers (read as missing; a row without its depth is left out), and rows left out
// for a depth an earlier row has (a depth/value curve keeps the earlier row's values). Counted
// in full, the first MaxNamed of each kind kept in file order.
struct Unread {
  static constexpr std::size_t MaxNamed = 5;

  std::size_t values = 0;  // of the curves (the depth column excepted)
  std::vector<UnreadPiece> first_values;
  std::size_t depths = 0;
  std::vector<UnreadPiece> first_depths;
  std::size_t repeated = 0;
  std::vector<std::size_t> first_repeated;  // data rows

  bool empty() const { return values == 0 && depths == 0 && repeated == 0; }
  void add(UnreadPiece piece);
};

// The numbers of a data section column by column, each column's values in one block as the
// curves take them: column 0 the depths, then one column per curve, all as long as the rows.
// NaN marks a missing value.
struct DataColumns {
  std::vector<std::vector<double>> columns;
  // The pieces that did not read; the repeated depths are File's to find.
  Unread unread;

  unsigned col_count() const { return static_cast<unsigned>(columns.size()); }
  unsigned row_count() const
  {
    return columns.empty() ? 0 : static_cast<unsigned>(columns[0].size());
  }
  // std::out_of_range outside the data.
  double at(unsigned column, unsigned row) const { return columns.at(column).at(row); }
};

// The length unit of the depth column, told from the unit of its ~C entry, case ignored.
enum class DepthUnit {
  Metres,  // M, METER, METERS, METRE, METRES, their Russian forms, or no unit
  Feet,    // F, FT, FEET
  Other,
};

// Metres in a foot (the international foot).
constexpr double MetresPerFoot = 0.3048;

class File {
 public:
  // A long data section is read on every core, each taking stretches of about this many bytes.
  static constexpr std::uint64_t ReadStretch = std::uint64_t(1) << 20;

  // Reads the whole file (texts without a mark of their own in encoding), then validates
  // it. Throws ReadError or io::Error; there is no partly read File. Refused with "LAS file
  // is corrupted": fewer than two rows with a finite depth, or no curve beyond the depth. A
  // data section of two stretches or more is read on every core.
  File(const std::wstring& path, const io::Encoding& encoding, std::uint64_t stretch = ReadStretch);
  // The same over the bytes of a file.
  static File from_bytes(std::string bytes, const io::Encoding& encoding);

  // WRAP must not be "YES"; STRT, STOP and STEP must be present. A negative STEP is made
  // positive and STRT above STOP are exchanged, in well. Called by the constructor.
  void validate();

  // The unit of the depth column (entry 0 of curves).
  DepthUnit depth_unit() const;
  // Depths in feet become depths in metres: the depth column and the well's STRT, STOP and
  // STEP are multiplied by MetresPerFoot and the units of the depth entry and of those three
  // become "M", so that the curves made afterwards stand at depths in metres. False, and
  // nothing changes, when the depths are not in feet.
  bool depths_to_metres();

  // The step of the depth column when its depths advance by one step throughout (each
  // within 0.001 of the first): the well's STEP when first + (rows with a depth - 1) x STEP
  // lies within 0.001 (and half a STEP) of the last depth, else (last - first) / (rows with a
  // depth - 1); positive either way. NaN
  // otherwise: when a step differs, when the first or the second row has no finite depth, or
  // when that step is below 0.001 (equal depths). Rows without a finite depth are passed
  // over, so a missing depth in the middle leaves a gap that fails the test.
  double depth_step() const;

  // Adds the (depth, value) samples of a data column to series in row order, rows without a
  // finite depth left out, then trims missing values at both ends: a constant-step series
  // (of the step depth_step() gives) or a depth/value series, where a depth that comes again
  // keeps its first value. io::Error "LAS file is corrupted" when the column lies beyond the
  // data or the curves section.
  void fill(unsigned column, gx::SDiagrammData& series) const;
  void fill(unsigned column, gx::DDiagrammData& series) const;

  // A new curve of data column `column` (1 and up; 0 is the depth), owned by the caller: a
  // constant-step curve when depth_step() finds one step (looked for once, as the file is
  // read), a depth/value curve otherwise. It
  // is named after its ~C entry, takes the saved look for that name, and the entry's unit
  // when there is one. io::Error "LAS file is corrupted" as fill() gives it.
  std::unique_ptr<curve::Curve> create(unsigned column) const;
  // The same curve as create, for a caller done with the column: when the depths rise one
  // step a row from the first, with no row left out, the column's values become the curve's
  // samples without a copy. The column is empty afterwards (the depth column excepted), and
  // another create or take of it raises std::logic_error.
  std::unique_ptr<curve::Curve> take(unsigned column);

  Section version;  // ~V
  Section well;     // ~W
  Section curves;   // ~C: one entry per data column, entry 0 the depth column
  Section params;   // ~P
  Section other;    // ~O: free-text lines are kept as values without a name
  // ~A: a value per data line in each column, as many columns as curves had when it was
  // read; NaN marks a missing value (the NULL value, within 0.001, or a text that is no
  // number, told in data.unread with the rows left out for a depth that comes again).
  DataColumns data;

 private:
  File() = default;
  void read(LineReader& reader);
  void check_data() const;
  void check_column(unsigned column) const;
  template <class Add>
  void for_each_sample(unsigned column, Add add) const;

  // Gives the curve of a column its entry's unit.
  std::unique_ptr<curve::Curve> named(unsigned column, std::unique_ptr<curve::Curve> curve) const;
  // Whether row r lies at sample r of a series of the depth step starting at the first depth.
  bool rows_are_samples() const;
  // Tells data.unread of the rows whose depth an earlier row has: none where the depths keep
  // one step.
  void find_repeated_depths();

  double m_depth_step = 0;  // depth_step() of the data as read
  bool m_rows_are_samples = false;
};

}  // namespace krb::fmt::las
