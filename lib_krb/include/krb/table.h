#pragma once
// The one table type of documents: header tables, table tracks, exported and pasted text
// tables and the document values as a table. Each cell is a text with two colours. The
// text form is one line per row, cells separated; it travels on the clipboard tab-separated.

#include <string>
#include <string_view>

#include <gx/core/style.h>
#include <tbx/cell_text.h>
#include <tbx/table.h>

namespace krb {

struct ColorCell {
  tbx::CellText text;
  gx::Color color = gx::Color::BLACK;       // of the text
  gx::Color back_color = gx::Color::WHITE;  // behind the text

  ColorCell() = default;
  explicit ColorCell(tbx::CellText text, gx::Color color = gx::Color::BLACK,
                     gx::Color back_color = gx::Color::WHITE)
      : text(std::move(text)), color(color), back_color(back_color)
  {
  }

  // The text as a number; fallback when it is no number or empty.
  double to_real(double fallback) const;
  // The text as a number; io::Error when it is no number (the empty text is NaN).
  double to_real() const;
  bool is_real() const;
};

bool operator==(const ColorCell& a, const ColorCell& b);
inline bool operator!=(const ColorCell& a, const ColorCell& b)
{
  return !(a == b);
}

class Table : public tbx::Table<ColorCell> {
 public:
  using tbx::Table<ColorCell>::Table;

  // Each row's cells joined by separator, each row ended by "\n". Nothing is quoted and
  // no colour is written, so a cell holding the separator or a line break does not read
  // back the same.
  std::wstring to_str(const std::wstring& separator) const;

  // Replaces the contents by the text read through the CSV reader. Cells read are black
  // on white; cells a short line did not reach are copies of the default cell.
  void from_str(const std::wstring& text, wchar_t separator, bool merge);
  // As above over a text file's bytes, decoded by the rule of every text reader (a UTF-8
  // byte-order mark, else UTF-8 when the bytes are valid UTF-8, else code page 1251) one cell
  // at a time, so no decoded copy of the whole text is held beside the table. Same cells.
  void from_bytes(std::string_view bytes, wchar_t separator, bool merge);
  // As from_bytes over the text file at path, read in pieces of piece bytes so that neither
  // the file nor its decoded text is held beside the table; the same cells. A file of more
  // than two pieces is split on threads threads (0: one a core for a file of a megabyte or
  // more, else one), a run of about a piece each, a few runs a thread at a time. Raises io::Error
  // when the file cannot be read.
  void from_file(const std::wstring& path, wchar_t separator, bool merge,
                 std::size_t piece = std::size_t(1) << 17, unsigned threads = 0);
  // As above with the separator found in the first 1000 characters: tab, else ";", else
  // ",", else a space (runs of spaces then count as one separator).
  void from_str(const std::wstring& text);

  // Appends one row split from [first, last) by a simple splitter: a cell opened by a
  // double quote or an apostrophe runs to the same quote followed by the separator, and
  // loses both quotes. With merge, empty cells take no column.
  void parse_row(const wchar_t* first, const wchar_t* last, wchar_t separator, bool merge);

  // Gives every cell whose text equals old_text the text new_text; colours stay.
  void replace(const std::wstring& old_text, const std::wstring& new_text);
};

}  // namespace krb
