/*
 * Checks CsvReader and CsvWriter against tables of cases and then against each other. In the case
 * tests a text goes through read_all into a grid, and show turns both that grid and the expected
 * rows into printable strings for the comparison. Other tests call the reader's steps singly to
 * pin down where it stops. The last one writes random tables with the writer and expects the
 * reader to give them back.
 */
#include "tbx/csv.h"

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/testdata.h"

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

// The loop every table reader runs over a CsvReader.
Rows read_all(const std::wstring& text, wchar_t sep = L',', bool merge = false)
{
  Rows rows;
  tbx::CsvReader reader(text, sep, merge);
  std::size_t r = 0, c = 0;
  // The end is tested before a cell is read, so a separator or line break at the very end adds
  // nothing: "a,b," and "a,b\n" both give one row of two cells.
  while (!reader.at_end()) {
    std::wstring cell = reader.read_cell();
    // The grid grows just far enough for the cell at hand, so rows may differ in length.
    if (rows.size() <= r) rows.resize(r + 1);
    if (rows[r].size() <= c) rows[r].resize(c + 1);
    rows[r][c] = cell;
    // read_cell leaves the reader on the separator or line break that ended the cell; skipping it
    // here is what moves the loop forward.
    if (reader.is_sep()) {
      reader.skip_sep();
      ++c;
    } else if (reader.is_crlf()) {
      reader.skip_crlf();
      ++r;
      c = 0;
    }
  }
  return rows;
}

// Line breaks are spelled out, and other characters are cut to their low byte. Two characters that
// share a low byte would look alike, so texts compared through it should avoid such pairs; those
// in the round-trip alphabet have distinct ones.
std::string show(const Rows& rows)
{
  std::ostringstream out;
  for (const auto& row : rows) {
    out << "{";
    for (const auto& cell : row) {
      out << "<";
      for (wchar_t ch : cell)
        out << (ch == L'\n'   ? std::string("\\n")
                : ch == L'\r' ? std::string("\\r")
                              : std::string(1, char(ch)));
      out << ">";
    }
    out << "}";
  }
  return out.str();
}

struct ReadCase {
  const wchar_t* text;
  wchar_t sep;
  bool merge;
  Rows rows;
};

// Taking the array by reference lets the compiler deduce the number of cases. The input is wrapped
// as one row of one cell so that show can print it beside a failure.
template <std::size_t N>
void expect_rows(const ReadCase (&cases)[N])
{
  for (const auto& c : cases)
    EXPECT_EQ(show(read_all(c.text, c.sep, c.merge)), show(c.rows)) << show({{c.text}});
}

TEST(CsvReader, ReadsCellsAndRows)
{
  // A pair of unlike break characters, \r\n or \n\r, is one line end, while \r\r and \n\n are two
  // with a row of one empty cell between them. A quote has its special meaning just at the start
  // of a cell, so x"y and a quote after a space are kept as written.
  const ReadCase cases[] = {
      {L"", L',', false, {}},
      {L"a,b", L',', false, {{L"a", L"b"}}},
      {L"a,,b", L',', false, {{L"a", L"", L"b"}}},
      {L"a,,b", L',', true, {{L"a", L"b"}}},
      {L"1   2", L' ', true, {{L"1", L"2"}}},
      // merging joins the run after a cell; the empty cell before a leading run stays
      {L"  1", L' ', true, {{L"", L"1"}}},
      {L"a\r\nb", L',', false, {{L"a"}, {L"b"}}},
      {L"a\n\rb", L',', false, {{L"a"}, {L"b"}}},
      {L"a\rb", L',', false, {{L"a"}, {L"b"}}},
      {L"a\nb", L',', false, {{L"a"}, {L"b"}}},
      {L"a\r\rb", L',', false, {{L"a"}, {L""}, {L"b"}}},
      {L"a\n\nb", L',', false, {{L"a"}, {L""}, {L"b"}}},
      {L"a,b\n", L',', false, {{L"a", L"b"}}},
      {L"a,b,", L',', false, {{L"a", L"b"}}},
      {L"\"a,b\",c", L',', false, {{L"a,b", L"c"}}},
      {L"\"a\nb\"", L',', false, {{L"a\nb"}}},
      {L"\"a\"\"b\"", L',', false, {{L"a\"b"}}},
      {L"\"\"", L',', false, {{L""}}},
      {L"\"", L',', false, {{L""}}},
      {L"\"abc\"", L',', false, {{L"abc"}}},
      {L"x\"y", L',', false, {{L"x\"y"}}},
      {L" \"a\",b", L',', false, {{L" \"a\"", L"b"}}},
      {L"a;b\n1", L';', false, {{L"a", L"b"}, {L"1"}}},
  };
  expect_rows(cases);
}

// Text after a closing quote joins the cell unquoted up to the next separator or line end,
// as spreadsheet programs and Python's csv module read it; it used to reopen the quotes and
// swallow every following row. A quote never closed still takes the rest of the text.
TEST(CsvReader, TextAfterAClosingQuote)
{
  // In "a"""b the first quote opens, the doubled one stands for a quote character, the next one
  // closes and b joins on, which gives a"b. Once closed, further quotes are plain characters, as
  // in ab"c".
  const ReadCase cases[] = {
      {L"\"a\"b,c", L',', false, {{L"ab", L"c"}}},
      {L"\"a\"b,c\n1,2\n3,4", L',', false, {{L"ab", L"c"}, {L"1", L"2"}, {L"3", L"4"}}},
      {L"\"a\" ,b", L',', false, {{L"a ", L"b"}}},
      {L"\"a\"b\"c\",d", L',', false, {{L"ab\"c\"", L"d"}}},
      {L"\"a\"\"b\"x,y", L',', false, {{L"a\"bx", L"y"}}},
      {L"\"a\"\"\"b,c", L',', false, {{L"a\"b", L"c"}}},
      {L"x,\"a\"b\r\n\"c\"d", L',', false, {{L"x", L"ab"}, {L"cd"}}},
      {L"\"a\nb\"c,d\ne", L',', false, {{L"a\nbc", L"d"}, {L"e"}}},
      {L"\"a\"b", L',', false, {{L"ab"}}},
      {L"\"a\"b;c,d", L';', false, {{L"ab", L"c,d"}}},
      {L"\"a\"x  \"b\"y", L' ', true, {{L"ax", L"by"}}},
      {L"\"abc,d\ne", L',', false, {{L"abc,d\ne"}}},
  };
  expect_rows(cases);
}

TEST(CsvReader, StopsWhereTheCellEnds)
{
  std::wstring text = L"\"abc\"";
  tbx::CsvReader reader(text, L',', false);
  EXPECT_EQ(reader.read_cell(), L"abc");
  EXPECT_TRUE(reader.at_end());
  // Reading at the end is harmless and gives an empty cell.
  EXPECT_EQ(reader.read_cell(), L"");

  std::wstring two = L"ab,\"c\"\r\n";
  tbx::CsvReader r2(two, L',', false);
  EXPECT_EQ(r2.read_cell(), L"ab");
  EXPECT_TRUE(r2.is_sep() && r2.is_sep_or_crlf() && !r2.is_crlf());
  r2.skip_crlf();  // not on a line break: nothing moves
  EXPECT_TRUE(r2.is_sep());
  r2.skip_sep();
  EXPECT_EQ(r2.read_cell(), L"c");
  EXPECT_TRUE(r2.is_crlf());
  r2.skip_sep();  // not on a separator: nothing moves
  // One call takes both characters of \r\n, which brings the reader to the end.
  r2.skip_crlf();
  EXPECT_TRUE(r2.at_end());
}

TEST(CsvReader, DetectsSeparatorInFirstLineOutsideQuotes)
{
  struct Case {
    const wchar_t* text;
    bool found;
  };
  // A line break inside quotes does not end the first line, so the separator after "x\ny" is
  // found, while a bare \r does end it and hides the one behind.
  const Case cases[] = {{L"a;b", true},   {L"\"a;b\"", false},   {L"ab\na;b", false},
                        {L"", false},     {L"\"x\ny\";z", true}, {L"\"a;b\";c", true},
                        {L"ab\r;", false}};
  for (const auto& c : cases)
    EXPECT_EQ(tbx::CsvReader::has_separator(c.text, L';'), c.found) << show({{c.text}});
}

TEST(CsvWriter, QuotesOnlyWhatWouldBreakTheLine)
{
  tbx::CsvWriter writer(L',');
  struct Case {
    const wchar_t* text;
    const wchar_t* cell;
  };
  // With a comma as separator, a semicolon needs no quotes.
  const Case cases[] = {{L"abc", L"abc"},       {L"a,b", L"\"a,b\""},   {L"a\"b", L"\"a\"\"b\""},
                        {L"a\nb", L"\"a\nb\""}, {L"a\rb", L"\"a\rb\""}, {L"", L""},
                        {L"a;b", L"a;b"}};
  for (const auto& c : cases) EXPECT_EQ(writer.cell(c.text), c.cell);
  // An empty text needs no quotes, yet cell_escaped adds them regardless.
  EXPECT_FALSE(writer.is_escaped(L""));
  EXPECT_EQ(writer.cell_escaped(L""), L"\"\"");
}

// Random rectangular tables written cell by cell read back unchanged.
TEST(CsvWriter, RoundTripsThroughTheReader)
{
  // The fixed seed gives the same tables in each run, so a reported round can be repeated.
  std::mt19937 random(8);
  // Holds the three separators used below, the quote, both break characters and two characters
  // beyond Latin-1.
  const std::wstring alphabet = L"ab ,;\"\r\n\tя\x2028";
  for (int round = 0; round < 300; ++round) {
    wchar_t sep = round % 3 == 0 ? L',' : round % 3 == 1 ? L';' : L'\t';
    tbx::CsvWriter writer(sep);
    std::size_t rows = 1 + random() % 5, cols = 1 + random() % 5;
    Rows table(rows, std::vector<std::wstring>(cols));
    std::wstring text;
    const char* ends[] = {"\n", "\r\n", "\r"};
    // Picked by the same remainder as the separator, so the pairs are comma with \n, semicolon
    // with \r\n and tab with \r.
    const char* end = ends[round % 3];
    for (auto& row : table) {
      for (std::size_t c = 0; c < cols; ++c) {
        // Lengths run from 0 to 5, so empty cells turn up as well.
        std::size_t length = random() % 6;
        for (std::size_t i = 0; i < length; ++i) row[c] += alphabet[random() % alphabet.size()];
        if (c) text += sep;
        text += writer.cell(row[c]);
      }
      // The last row needs its line end too: without it an empty last cell would follow a
      // separator at the end of the text and be lost.
      text += std::wstring(end, end + std::strlen(end));
    }
    // A row whose only cell is empty is written as an empty line, which reads as one
    // empty cell: the same table.
    EXPECT_EQ(show(read_all(text, sep)), show(table)) << "round " << round;
  }
}

}  // namespace
