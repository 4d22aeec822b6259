#pragma once
// The cursor over a LAS file's lines. The file stays as bytes (UTF-8 or a single-byte code
// page; UTF-16 is turned into UTF-8 first): only header lines are decoded to text, and data
// lines are read as numbers straight from the bytes. A file is read in pieces through a small
// window, never held whole: on large logs touching that much fresh memory cost more than the
// reading itself. A long file is judged and its data read on every core, each core through a
// window of its own over its stretches of the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <io/encoding.h>
#include <io/file_reader.h>

#include <krb/fmt/las/file.h>

namespace krb::fmt::las {

class ReadUtils {
 public:
  // Parses one parameter line, already trimmed of spaces with its tabs as two spaces, as the
  // LAS standard lays it out: the mnemonic ends at the first dot, the unit at the first
  // space after it and the value at the last colon. A mnemonic padded with spaces before its
  // dot keeps its unit. ReadError "Can't read section" at row when there is no dot, no space
  // after the unit or no colon after it.
  static Param read_param(std::wstring_view line, unsigned row);
};

class LineReader {
 public:
  // Takes the file's bytes; texts without a mark of their own are read in encoding. Moves to
  // the first section line.
  LineReader(std::string bytes, const io::Encoding& encoding);
  // The same over the file at path, read in pieces; io::Error when it cannot be read. A data
  // section of two stretches or more is read on every core, each taking stretches of about
  // that many bytes.
  LineReader(const std::wstring& path, const io::Encoding& encoding, std::uint64_t stretch);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Past the last line.
  bool at_end() const { return m_begin == npos; }
  // The 0-based index of the current line among the non-empty lines.
  unsigned index() const { return m_index; }
  // The current line as text, tabs as two spaces.
  std::wstring current() const;
  // A line of at least two characters whose first is '~'.
  bool is_section() const;
  // The letter after '~' of a section line; 0 on any other line.
  wchar_t section_letter() const;
  // An empty line or a comment (first character ';' or '#').
  bool is_skipped() const;
  // Moves to the next line that is not skipped; false past the last line.
  bool next();
  // Moves to the next section line or past the end.
  void skip_section();

  Param read_current_param() const;
  // The parameter lines up to the next section line or the end. With free_text, a line that
  // is no parameter line is kept as a value without a name.
  Section read_section(bool free_text);
  // The data lines up to the next section line or the end, as many columns as curves has;
  // values within 0.001 of well's NULL become NaN.
  DataColumns read_data(const Section& well, const Section& curves);

 private:
  static constexpr std::size_t npos = std::string::npos;

  void start(const io::Encoding& encoding);
  std::string_view line() const;
  std::wstring decode(std::string_view bytes) const;
  // Moves to the next non-empty line after the current one, or past the end.
  void advance();
  // Reads more of the file into the window, dropping the bytes before keep_from; false at
  // the end of the file. Positions in the window move with the kept bytes.
  bool refill(std::size_t& keep_from);
  // The bytes from the current line's start to the end of the text.
  std::uint64_t bytes_left() const;
  // The numbers of the current line appended to the columns, one each, as far as they go,
  // values within 0.001 of null as NaN and pieces that are no numbers as NaN told in
  // data.unread; the count of pieces.
  std::size_t read_numbers(DataColumns& data, double null) const;
  // The value of a piece of a data line that is no plain number, by the text routine: NaN,
  // told in unread at its line, row and column, when it is no number.
  double read_piece(std::string_view bytes, unsigned line, std::size_t row, std::size_t column,
                    Unread& unread) const;
  // read_data from the current line, the first data line, to the end of the section on every
  // core, the reader left as read_data leaves it; false, with nothing read, when the section
  // is too short for it.
  bool read_data_on_every_core(DataColumns& data, double null);

  // m_bytes is the part of the text at hand: all of m_text, or the window over the file.
  std::string m_text;
  std::unique_ptr<io::FileReader> m_file;  // null once the whole text is at hand
  std::unique_ptr<char[]> m_window;
  std::size_t m_window_size = 0;
  std::uint64_t m_window_offset = 0;  // of the window's first byte in the file
  std::string_view m_bytes;
  const io::Encoding* m_encoding = nullptr;
  std::size_t m_begin = 0;  // current line: [m_begin, m_end); npos past the end
  std::size_t m_end = 0;
  std::size_t m_next_lf = 0;  // the first LF after the current line's start, once looked for
  std::uint64_t m_stretch = File::ReadStretch;
  unsigned m_index = 0;
};

}  // namespace krb::fmt::las
