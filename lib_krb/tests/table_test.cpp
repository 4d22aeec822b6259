#include "krb/table.h"

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>

#include "krb/sizes.h"
#include "testing/csv_twins.h"
#include "testing/testdata.h"

namespace {

using Texts = std::vector<std::vector<std::wstring>>;

Texts texts(const krb::Table& table)
{
  Texts out;
  for (const auto& row : table.rows) {
    out.emplace_back();
    for (const auto& cell : row) out.back().push_back(cell.text);
  }
  return out;
}

std::string show(const Texts& rows)
{
  std::string out;
  for (const auto& row : rows) {
    out += "{";
    for (const auto& cell : row) out += "<" + io::Encoding::wide_to_utf8(cell) + ">";
    out += "}";
  }
  return out;
}

TEST(Table, KeepsEveryRowAsLongAsTheColumnCount)
{
  tbx::Table<int> t(7);
  t.set_cell(2, 1, 5);
  EXPECT_EQ(t.col_count(), 3u);
  EXPECT_EQ(t.row_count(), 2u);
  EXPECT_EQ(t.rows, (std::vector<std::vector<int>>{{7, 7, 7}, {7, 7, 5}}));
  t.append_row()[0] = 1;
  EXPECT_EQ(t.rows.back(), (std::vector<int>{1, 7, 7}));
  t.set_col_count(1);
  EXPECT_EQ(t.rows, (std::vector<std::vector<int>>{{7}, {7}, {1}}));
  EXPECT_EQ(t.resize(2, 1), 1u);
  EXPECT_EQ(t.rows, (std::vector<std::vector<int>>{{7, 7}}));
  t.set_row_count(2);
  EXPECT_EQ(t.rows, (std::vector<std::vector<int>>{{7, 7}, {7, 7}}));
  EXPECT_THROW(t.cell(2, 0), std::out_of_range);
  EXPECT_THROW(t.cell(0, 2), std::out_of_range);
  tbx::Table<int> copy(t);
  copy.cell(0, 0) = 3;
  EXPECT_EQ(t.cell(0, 0), 7);
  EXPECT_EQ(copy.default_cell(), 7);
}

TEST(Table, WritesOneLinePerRow)
{
  krb::Table t;
  EXPECT_EQ(t.to_str(L"\t"), L"");
  t.set_cell(0, 0, krb::ColorCell(L"a"));
  t.set_cell(1, 0, krb::ColorCell(L"b"));
  t.set_cell(0, 1, krb::ColorCell(L"c"));
  t.set_cell(1, 1, krb::ColorCell(L"d"));
  EXPECT_EQ(t.to_str(L"\t"), L"a\tb\nc\td\n");
  EXPECT_EQ(t.to_str(L", "), L"a, b\nc, d\n");
  // nothing is quoted: a cell holding the separator does not read back the same
  t.set_cell(0, 0, krb::ColorCell(L"x\ty"));
  krb::Table back;
  back.from_str(t.to_str(L"\t"), L'\t', false);
  EXPECT_EQ(back.col_count(), 3u);
}

TEST(Table, ReadsTextWithGivenOrDetectedSeparator)
{
  struct Case {
    std::wstring text;
    Texts rows;
  };
  const Case cases[] = {
      {L"x;y\n1;2", {{L"x", L"y"}, {L"1", L"2"}}},
      {L"x y  z", {{L"x", L"y", L"z"}}},
      {L"a,b\tc;d", {{L"a,b", L"c;d"}}},  // a tab wins
      {L"a;b,c", {{L"a", L"b,c"}}},
      {L"a;b;\n", {{L"a", L"b", L""}}},
      {L"a;b;", {{L"a", L"b"}}},
      {L"a;b;c\nd", {{L"a", L"b", L"c"}, {L"d", L"", L""}}},
      {L"a,\"b,c\"\r\n\"q\"\"q\",2\r\n", {{L"a", L"b,c"}, {L"q\"q", L"2"}}},
      {L"1\r2\r\r3", {{L"1"}, {L"2"}, {L""}, {L"3"}}},
      {L"", {}},
      // separators past the first 1000 characters are not seen: the text splits at spaces
      {std::wstring(999, L'x') + L" y;z", {{std::wstring(999, L'x'), L"y;z"}}},
      {std::wstring(1000, L'x') + L"\ty z", {{std::wstring(1000, L'x') + L"\ty", L"z"}}},
  };
  for (const auto& c : cases) {
    krb::Table t;
    t.from_str(c.text);
    EXPECT_EQ(show(texts(t)), show(c.rows)) << show({{c.text}});
  }
}

TEST(Table, ReadCellsAreBlackOnWhiteAndUnreachedCellsDefault)
{
  krb::Table t(krb::ColorCell(L"-", gx::Color::RED, gx::Color::BLUE));
  t.set_cell(4, 4, krb::ColorCell(L"old"));
  t.from_str(L"a;b;c\nd", L';', false);
  ASSERT_EQ(t.row_count(), 2u);
  ASSERT_EQ(t.col_count(), 3u);
  EXPECT_EQ(t.cell(0, 1), krb::ColorCell(L"d", gx::Color::BLACK, gx::Color::WHITE));
  EXPECT_EQ(t.cell(2, 1), krb::ColorCell(L"-", gx::Color::RED, gx::Color::BLUE));
  t.from_str(L"");
  EXPECT_EQ(t.row_count(), 0u);
  EXPECT_EQ(t.col_count(), 0u);
  EXPECT_EQ(t.default_cell().text, L"-");
}

namespace {

std::string repeated(const std::string& text, int times)
{
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A text of bytes to read as a table, with its separator.
struct TextCase {
  const char* what;
  std::string bytes;
  wchar_t separator;
};

}  // namespace

// Reading a file's bytes gives the cells that splitting its decoded text gives, in each
// encoding the text readers know.
TEST(Table, ReadsBytesAsTheirDecodedText)
{
  const TextCase cases[] = {
      {"ASCII", "DEPTH\tGR\n100.5\t-3e2\n\n100.6\t\r\n", L'\t'},
      {"UTF-8", "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbe\xd0\xba;1\r\"\xd0\x93;\n\"\"x\";2", L';'},
      {"UTF-8 with its mark",
       "\xef\xbb\xbf"
       "a,\xca\xa4\n",
       L','},
      {"code page 1251", "\xcf\xe5\xf1\xee\xea,\"\xe3,\"\"\xeb\"\n", L','},
      {"a mark before bytes that are no UTF-8", "\xef\xbb\xbf\xd0;\xff\xd0\x9f;\xe0\x80", L';'},
      {"spaces merged", "  1   2 \n3", L' '},
      {"a quote never closed", "a;\"b;c\nd", L';'},
      {"a separator that is no ASCII",
       "a\xc2\xa7"
       "b\n",
       L'\u00a7'},
      {"empty", "", L','},
      {"line breaks of two bytes, and a last separator", "a\r\nb\n\r\r\nc,\n\rd,", L','},
      {"quoted line breaks", "\"x\r\ny\",1\n\"\"\"\n\",2\r\n", L','},
      {"characters of four bytes", "\xf0\x9f\x98\x80,\xf0\x90\x8d\x88\n", L','},
      {"UTF-8 cut at the end", "a,\xd0\x9f\n\xd0", L','},
      {"a lead byte before ASCII", "a,\xe0\x80z\n", L','},
      // Checked cell by cell as it is split, the text is still judged whole: a quote that
      // parts a sequence, or a byte no UTF-8 holds far after valid UTF-8 cells.
      {"a quote inside a sequence", "\"\xd0\"\x9f,1\n", L','},
      {"no UTF-8 only at the end", repeated("\xd0\x9f\xd0\xb5,1.5\n", 700) + "\xff\n", L','},
      {"the first bytes of a mark only", "\xef\xbb", L','},
  };
  for (const TextCase& c : cases) {
    // The text as io reads the file back: the rule of every text reader.
    const std::string path = testing::TempDir() + "table-bytes.txt";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::wstring text = io::File::read_string(io::Encoding::utf8_to_wide(path));
    krb::Table decoded;
    decoded.from_str(text, c.separator, c.separator == L' ');
    krb::Table read;
    read.set_cell(3, 3, krb::ColorCell(L"old"));
    read.from_bytes(c.bytes, c.separator, c.separator == L' ');
    EXPECT_EQ(show(texts(read)), show(texts(decoded))) << c.what;
    EXPECT_EQ(read.rows, decoded.rows) << c.what;
    // Read in pieces, cut anywhere: inside a character, a mark, a quote or a CR LF.
    for (std::size_t piece : {1, 2, 3, 5, 4096}) {
      krb::Table pieces;
      pieces.set_cell(3, 3, krb::ColorCell(L"old"));
      pieces.from_file(io::Encoding::utf8_to_wide(path), c.separator, c.separator == L' ', piece);
      EXPECT_EQ(show(texts(pieces)), show(texts(decoded))) << c.what << ", pieces of " << piece;
      EXPECT_EQ(pieces.rows, decoded.rows) << c.what << ", pieces of " << piece;
    }
  }
  krb::Table missing;
  EXPECT_THROW(missing.from_file(L"/nonexistent/table.txt", L',', false), io::Error);
}

TEST(Table, ReadsAFileOnThreadsAsInOnePass)
{
  // Runs begin after a line feed wherever one falls; these texts hold line feeds that begin
  // no record: inside quotes (where the rest of the line looks like a record), or before a CR.
  const TextCase cases[] = {
      {"quotes, line breaks inside them, CR LF, a mark, empty cells and bad numbers",
       "\xef\xbb\xbf"
       "depth,name,note\r\n"
       "1.5,\"\xd0\x91\xd0\xbe\xd1\x80, A-12\",\"one\n3,x,y\n\"\"q\"\"\"\r\n"
       ",,\r\n"
       "2.x5,1e999,--3,\n"
       "\"a\"b,\"\",\"\n\n\"\n"
       "\n"
       "7,8,9",
       L','},
      {"LF CR pairs and a last record without its line end", "a;b\n\rc;\"d\n\re\"\n\rf", L';'},
      {"code page 1251 found after UTF-8 rows",
       repeated("\xd0\x9f;\"1\n2\"\n", 40) + "\xcf\xe5\xf1\xee\xea;3\n", L';'},
      {"a quote never closed", "a,b\n\"c,\nd\ne,f\n", L','},
      {"spaces merged", "  1   2 \n3  \" 4\n5\"\n  6\n", L' '},
  };
  for (const TextCase& c : cases) {
    const std::string path = testing::TempDir() + "table-threads.txt";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::wstring wide_path = io::Encoding::utf8_to_wide(path);
    const bool merge = c.separator == L' ';
    krb::Table one_pass;
    one_pass.from_file(wide_path, c.separator, merge, 4096, 1);
    // Runs of a byte begin after every line feed; longer ones carry records across windows.
    const std::pair<std::size_t, unsigned> runs_and_threads[] = {{1, 2}, {2, 3}, {5, 2}, {16, 3}};
    for (const auto& [piece, threads] : runs_and_threads) {
      krb::Table split;
      split.set_cell(3, 3, krb::ColorCell(L"old"));
      split.from_file(wide_path, c.separator, merge, piece, threads);
      EXPECT_EQ(show(texts(split)), show(texts(one_pass)))
          << c.what << ", runs of " << piece << " on " << threads << " threads";
      EXPECT_EQ(split.rows, one_pass.rows) << c.what << ", runs of " << piece;
      EXPECT_EQ(split.col_count(), one_pass.col_count()) << c.what << ", runs of " << piece;
    }
  }
}

TEST(Table, ParsesOneRowWithTheSimpleSplitter)
{
  struct Case {
    std::wstring range;
    bool merge;
    std::vector<std::wstring> cells;
  };
  const Case cases[] = {
      {L"\"a b\";c", false, {L"a b", L"c"}}, {L"'a;b';c", false, {L"a;b", L"c"}},
      {L"\"a;b\"", false, {L"\"a", L"b\""}}, {L"a;;b", true, {L"a", L"b"}},
      {L"a;;b", false, {L"a", L"", L"b"}},   {L"a;b;", false, {L"a", L"b"}},
      {L"x;\"y\"", false, {L"x", L"y"}},     {L"\"", false, {L"\""}},
  };
  for (const auto& c : cases) {
    krb::Table t;
    t.parse_row(c.range.data(), c.range.data() + c.range.size(), L';', c.merge);
    ASSERT_EQ(t.row_count(), 1u) << show({{c.range}});
    EXPECT_EQ(show(texts(t)), show({c.cells})) << show({{c.range}});
  }
  krb::Table t;
  std::wstring empty;
  t.parse_row(empty.data(), empty.data(), L';', false);
  EXPECT_EQ(t.row_count(), 0u);
}

TEST(Table, ReplacesCellTexts)
{
  krb::Table t;
  t.from_str(L"a;;b\n;a;", L';', false);
  t.cell(0, 0).color = gx::Color::RED;
  t.replace(L"", L"-");
  t.replace(L"a", L"x");
  EXPECT_EQ(t.to_str(L";"), L"x;-;b\n-;x;-\n");
  EXPECT_EQ(t.cell(0, 0), krb::ColorCell(L"x", gx::Color::RED, gx::Color::WHITE));
}

TEST(ColorCell, ReadsItsTextAsNumber)
{
  EXPECT_EQ(krb::ColorCell(L"2.5").to_real(), 2.5);
  EXPECT_EQ(krb::ColorCell(L"x").to_real(7), 7);
  EXPECT_EQ(krb::ColorCell(L"").to_real(7), 7);
  EXPECT_TRUE(std::isnan(krb::ColorCell(L"").to_real(NAN)));
  EXPECT_THROW(krb::ColorCell(L"x").to_real(), io::Error);
  EXPECT_TRUE(krb::ColorCell(L"-1e3").is_real());
  EXPECT_FALSE(krb::ColorCell(L"").is_real());

  // A text table read from a file holds no number where it says "inf", "infinity" or "nan",
  // in any spelling: an import reads such a cell as it reads any other text.
  krb::Table t;
  t.from_str(L"inf;-Infinity;INF;nan;-NaN;1e999;2.5\n", L';', false);
  ASSERT_EQ(t.col_count(), 7u);
  for (unsigned c = 0; c < 6; ++c) {
    EXPECT_FALSE(t.cell(c, 0).is_real()) << c;
    EXPECT_TRUE(std::isnan(t.cell(c, 0).to_real(NAN))) << c;
    EXPECT_THROW(t.cell(c, 0).to_real(), io::Error) << c;
  }
  EXPECT_EQ(t.cell(6, 0).to_real(), 2.5);
}

TEST(Sizes, SumsAndSharesSizes)
{
  krb::Sizes s({10, 20, 30}, 12);
  EXPECT_EQ(s.total_size(-1), 60);
  EXPECT_EQ(s.total_size(0), 10);
  EXPECT_EQ(s.total_size(1), 30);
  EXPECT_EQ(s.total_size(7), 60);
  EXPECT_EQ(s.get_cell_start(2), 30);
  EXPECT_EQ(s.get_cell_end(2), 60);
  EXPECT_EQ(s.get_cell_start(0), 0);
  EXPECT_EQ(s.size(3), 12);
  s.set_total_size(90);
  EXPECT_EQ(s.sizes, (std::vector<double>{30, 30, 30}));
  EXPECT_EQ(s.default_size, 30);
  krb::Sizes none({}, 5);
  none.set_total_size(90);
  EXPECT_TRUE(none.sizes.empty());
  EXPECT_EQ(none.default_size, 5);
  EXPECT_EQ(none.total_size(-1), 0);
}

// The shared CSV samples read as their json twins say (on these ten files the table rules
// and RFC 4180 agree), but for two twins that do not match their csv: newlines_crlf.json
// expects CR LF inside a quoted cell whose file holds LF only, and
// location_coordinates.json holds another phone number than its csv.
TEST(Table, ReadsTheSharedCsvSamplesAsTheirJsonTwins)
{
  auto dir = testing_support::testdata("csv");
  KERRIN_REQUIRE_TESTDATA(dir);
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "csvs")) {
    std::string name = entry.path().stem().string();
    if (name == "newlines_crlf" || name == "location_coordinates") continue;
    auto csv = io::File::read_string(io::Encoding::utf8_to_wide(entry.path().string()),
                                     io::Encoding::utf8);
    Texts twin;
    for (const auto& row : testing_support::csv_twin_rows(dir / "json" / (name + ".json"))) {
      twin.emplace_back();
      for (const auto& cell : row) twin.back().push_back(io::Encoding::utf8_to_wide(cell));
    }
    krb::Table t;
    t.from_str(csv, L',', false);
    EXPECT_EQ(show(texts(t)), show(twin)) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 10);
}

}  // namespace
