/*
 * Checks the SQL that tbx::Select builds in two ways: against literal statements, and by passing
 * it to accessdb::parse_select and comparing the parsed names, texts and numbers with those put
 * in. The builders get a null database, since sql() only yields text; run() is the call that needs
 * one.
 */
#include "tbx/select.h"

#include <string>
#include <vector>

#include <accessdb/sql.h>
#include <gtest/gtest.h>
#include <io/encoding.h>
#include <tbx/database.h>

namespace {

using W = std::vector<std::wstring>;

TEST(Select, BuildsTheStatementText)
{
  struct Case {
    std::wstring built;
    const wchar_t* sql;
  };
  // These texts fix the exact spacing and number format: 1.0 is written as 1. Clauses not asked
  // for are left out, so some results, such as a bare SELECT *, lie outside the grammar in
  // accessdb/sql.h. In names only the closing bracket is doubled: [t] becomes [[t]]].
  const Case cases[] = {
      {tbx::Select({}, nullptr).sql(), L"SELECT *"},
      {tbx::Select({}, nullptr).from(L"t").sql(), L"SELECT * FROM [t]"},
      {tbx::Select({L"a", L"b"}, nullptr).sql(), L"SELECT [a] , [b]"},
      {tbx::Select({L"c"}, nullptr).from(L"t").group_by(L"c").sql(),
       L"SELECT [c] FROM [t] GROUP BY [c]"},
      {tbx::Select({L"c"}, nullptr).from(L"t").where(L"c", L"x").sql(),
       L"SELECT [c] FROM [t] WHERE [c] = \"x\""},
      {tbx::Select({}, nullptr).where(L"depth", 12.5).sql(), L"SELECT * WHERE [depth] = 12.5"},
      {tbx::Select({}, nullptr).where(L"d", 0.1).sql(), L"SELECT * WHERE [d] = 0.1"},
      {tbx::Select({}, nullptr).where(L"a", 1.0).where(L"b", L"y").sql(),
       L"SELECT * WHERE [a] = 1 WHERE [b] = \"y\""},
      // names and texts are escaped by doubling
      {tbx::Select({L"a]b"}, nullptr).from(L"[t]").where(L"c", L"say \"hi\"").sql(),
       L"SELECT [a]]b] FROM [[t]]] WHERE [c] = \"say \"\"hi\"\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.sql);
  EXPECT_EQ(tbx::Select({}, nullptr).ids({}), L"");
}

// Whatever a name or a text holds, the statement reads back as the same names and text.
TEST(Select, NamesAndTextsSurviveTheRoundTripThroughTheParser)
{
  // Several entries would end a name or text early if left undoubled: as a name, ] OR [x must
  // become []] OR [x]. The 11 entries are paired as name and text, giving 121 statements.
  const std::wstring odd[] = {L"plain",       L"a]b",       L"]]",        L"[x]",
                              L"q\"uote",     L"\"\"",      L"] OR [x",   L"\" OR \"1\" = \"1",
                              L"Имя ]] поля", L"tab\there", L"semi;colon"};
  for (const auto& name : odd) {
    for (const auto& text : odd) {
      // The statement is parsed but not run; MdbFile::scan would refuse it, because the column
      // other is not the grouped one.
      tbx::Select s({name, L"other"}, nullptr);
      s.from(name).where(name, text).group_by(name);
      auto parsed = accessdb::parse_select(io::Encoding::wide_to_utf8(s.sql()));
      auto u8 = [](const std::wstring& w) { return io::Encoding::wide_to_utf8(w); };
      ASSERT_EQ(parsed.columns.size(), 2u) << u8(s.sql());
      EXPECT_EQ(parsed.columns[0], u8(name));
      EXPECT_EQ(parsed.columns[1], "other");
      EXPECT_EQ(parsed.table, u8(name));
      // Stops the test before the optional condition is dereferenced below.
      ASSERT_TRUE(parsed.where && parsed.where->is_text);
      EXPECT_EQ(parsed.where->column, u8(name));
      EXPECT_EQ(parsed.where->text, u8(text));
      EXPECT_EQ(parsed.group_by.value_or(""), u8(name));
    }
  }
  // The text must restore each double exactly. 0.1 + 0.2 is 0.30000000000000004, so rounding it to
  // 0.3 would fail. -0.0 equals 0.0, so its sign is not checked.
  for (double number : {0.0, -1.5, 12.5, 1e-300, 1.7976931348623157e308, 0.1 + 0.2, -0.0}) {
    tbx::Select s({}, nullptr);
    s.from(L"t").where(L"c", number);
    auto parsed = accessdb::parse_select(io::Encoding::wide_to_utf8(s.sql()));
    ASSERT_TRUE(parsed.where && !parsed.where->is_text);
    EXPECT_EQ(parsed.where->number, number);
  }
}

TEST(Select, RunWithoutDatabaseThrows)
{
  EXPECT_THROW(tbx::Select({}, nullptr).from(L"t").run(), std::logic_error);
}

}  // namespace
