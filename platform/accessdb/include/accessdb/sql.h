#pragma once
// The statements the access layer runs: exactly what the tbx select builder emits,
//   SELECT (* | [c] {, [c]}) FROM [t] [WHERE [c] = ("text" | number)] [GROUP BY [c]]
// Keywords ignore case; names are bracketed with "]]" standing for "]", texts are quoted
// with "" standing for ". Anything else is refused, so no text can change a statement.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

// A statement the parser refused; the message says where and why.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Condition {
  std::string column;
  bool is_text = false;  // a quoted text, else a number
  std::string text;      // the text without quotes, or the number as written
  double number = 0;
};

struct Statement {
  std::vector<std::string> columns;  // empty: "*"
  std::string table;
  std::optional<Condition> where;
  std::optional<std::string> group_by;
};

// Parses one statement (UTF-8); throws SqlError.
Statement parse_select(std::string_view sql);

}  // namespace accessdb
