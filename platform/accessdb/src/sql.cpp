/*
 * Turns one SELECT text into a Statement in a single pass from left to right. parse_select() runs
 * a Parser whose methods share one read position: statement() takes the clauses in a fixed order,
 * and the smaller readers consume a keyword, name, text or number and move the position on. Input
 * that does not fit throws SqlError, so a caller gets a whole statement or none.
 */
#include "accessdb/sql.h"

#include <charconv>
#include <cstddef>

#include <io/str.h>

namespace accessdb {
namespace {

char ascii_upper(char c)
{
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

class Parser {
 public:
  explicit Parser(std::string_view sql) : m_sql(sql) {}

  Statement statement()
  {
    Statement s;
    keyword("SELECT");
    if (take('*')) {
      // every column
    } else {
      s.columns.push_back(name());
      while (take(',')) s.columns.push_back(name());
    }
    keyword("FROM");
    s.table = name();
    if (try_keyword("WHERE")) {
      Condition c;
      c.column = name();
      expect('=');
      skip_spaces();
      if (at('"')) {
        c.is_text = true;
        c.text = quoted();
      } else {
        c.text = number_token();
        c.number = to_number(c.text);
      }
      s.where = std::move(c);
    }
    if (try_keyword("GROUP")) {
      keyword("BY");
      s.group_by = name();
    }
    take(';');
    skip_spaces();
    // Leftovers are refused here, so "; DROP TABLE [t]" or a second condition after WHERE is an
    // error and not silently dropped.
    if (m_pos != m_sql.size()) fail("unexpected text");
    return s;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const
  {
    throw SqlError("Syntax error at position " + std::to_string(m_pos + 1) + ": " + what);
  }

  void skip_spaces()
  {
    while (m_pos < m_sql.size() && io::Str::is_space(m_sql[m_pos])) ++m_pos;
  }

  bool at(char c) const { return m_pos < m_sql.size() && m_sql[m_pos] == c; }

  bool take(char c)
  {
    skip_spaces();
    if (!at(c)) return false;
    ++m_pos;
    return true;
  }

  void expect(char c)
  {
    if (!take(c)) fail(std::string("expected '") + c + "'");
  }

  // Ignores the letter case of the input, but word itself must be in upper case. A failed match
  // consumes leading spaces only, so the next clause can still be tried.
  bool try_keyword(std::string_view word)
  {
    skip_spaces();
    // m_pos never passes the end, so this unsigned subtraction cannot wrap.
    if (m_sql.size() - m_pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (ascii_upper(m_sql[m_pos + i]) != word[i]) return false;
    // A keyword ends where a name, a text or a space begins.
    std::size_t end = m_pos + word.size();
    if (end < m_sql.size() && !io::Str::is_space(m_sql[end]) && m_sql[end] != '[' &&
        m_sql[end] != '*' && m_sql[end] != '"')
      return false;
    m_pos = end;
    return true;
  }

  void keyword(std::string_view word)
  {
    if (!try_keyword(word)) fail("expected " + std::string(word));
  }

  // A bracketed name; "]]" inside stands for one "]".
  std::string name()
  {
    skip_spaces();
    if (!at('[')) fail("expected a name in brackets");
    ++m_pos;
    std::string out;
    for (;;) {
      if (m_pos >= m_sql.size()) fail("unclosed name");
      char c = m_sql[m_pos++];
      if (c == ']') {
        // Pairs are taken first: in "[x]]]]]" two pairs give "x]]" and the fifth bracket closes
        // the name.
        if (at(']')) {
          ++m_pos;
          out += ']';
          continue;
        }
        break;
      }
      out += c;
    }
    if (out.empty()) fail("empty name");
    return out;
  }

  // A quoted text; "" inside stands for one double quote.
  std::string quoted()
  {
    ++m_pos;  // the opening quote
    std::string out;
    for (;;) {
      if (m_pos >= m_sql.size()) fail("unclosed text");
      char c = m_sql[m_pos++];
      if (c == '"') {
        if (at('"')) {
          ++m_pos;
          out += '"';
          continue;
        }
        break;
      }
      out += c;
    }
    return out;
  }

  // Stops only at a space, ';' or the end, so "5x" reaches to_number() whole and is refused there.
  std::string number_token()
  {
    std::size_t start = m_pos;
    while (m_pos < m_sql.size() && !io::Str::is_space(m_sql[m_pos]) && m_sql[m_pos] != ';') ++m_pos;
    if (m_pos == start) fail("expected a text or a number");
    return std::string(m_sql.substr(start, m_pos - start));
  }

  double to_number(const std::string& token)
  {
    const char* first = token.data();
    const char* last = first + token.size();
    // std::from_chars accepts no leading '+', so one is skipped; "+-5" keeps its plus and fails.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) fail("bad number '" + token + "'");
    return value;
  }

  // Only a view: the caller's text must outlive the parser, while the Statement gets its own
  // strings.
  std::string_view m_sql;
  std::size_t m_pos = 0;
};

}  // namespace

Statement parse_select(std::string_view sql)
{
  return Parser(sql).statement();
}

}  // namespace accessdb
