#pragma once
// Reads the two large parts of an xlsx package, the worksheets and the shared strings,
// in one pass over their bytes without building a document: a sheet of a million cells
// would otherwise take its size several times over in nodes. What it takes from the XML
// follows the document reading of the other parts (first child of a name, the text of an
// element being its first text, a blanks-only text kept when it is the only content).
// Malformed XML raises io::Error.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <io/error.h>

namespace tbx::excel::detail {

// One row element of a worksheet's sheetData.
struct RawRow {
  std::string reference;  // attribute "r", the row number
  bool has_reference = false;
};

// One cell element of a worksheet's sheetData, its texts in UTF-8 with entities resolved.
struct RawCell {
  std::string reference;  // attribute "r"
  bool has_reference = false;
  std::string type;   // attribute "t"
  std::string style;  // attribute "s"
  bool has_style = false;
  std::string value;        // text of the first "v" child
  std::string formula;      // text of the first "f" child
  bool has_inline = false;  // an "is" child, read only for type "inlineStr"
  std::string inline_text;  // its string: its "t", or the "t" of each rich-text run
};

// Raised for a part whose root element is not the one its kind has: its namespace damaged,
// or a part of another kind. The message names the part; the xlsx reader adds the package.
class WrongRoot : public io::Error {
 public:
  explicit WrongRoot(const std::wstring& part);
  const std::wstring& part() const { return m_part; }

 private:
  std::wstring m_part;
};

// Gives the next bytes of a part read in pieces: up to size of them into buffer, and 0 only
// once the part has ended.
using PieceSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Calls on_row for each row element (each child of the root's first "sheetData") and
// on_cell for each cell element (each child of a row), in document order. source names the
// part in error messages. A root other than a worksheet, chart sheet, dialog sheet or macro
// sheet raises WrongRoot.
void read_worksheet(std::string_view xml, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell);
// The same, the part read in pieces as pieces gives them: a worksheet is never held whole.
// Errors and their offsets are those of the whole part.
void read_worksheet(const PieceSource& pieces, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell);

// Gives the string of each of the root's "si" children, in order, as each ends. A root
// other than "sst" raises WrongRoot.
void read_shared_strings(std::string_view xml, const std::wstring& source,
                         const std::function<void(const std::string&)>& on_string);
// The same strings gathered.
std::vector<std::string> read_shared_strings(std::string_view xml, const std::wstring& source);

}  // namespace tbx::excel::detail
