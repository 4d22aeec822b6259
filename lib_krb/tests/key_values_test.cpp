#include "krb/key_values.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <io/error.h>

namespace {

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

krb::KeyValues make(const Pairs& pairs)
{
  krb::KeyValues kv;
  for (const auto& [key, value] : pairs) kv.set_value(key, value);
  return kv;
}

krb::Table row_table(const std::vector<std::wstring>& row)
{
  krb::Table t;
  for (unsigned c = 0; c < row.size(); ++c) t.set_cell(c, 0, krb::ColorCell(row[c]));
  return t;
}

TEST(KeyValues, KeysIgnoreCaseAndKeepTheirFirstSpelling)
{
  krb::KeyValues kv;
  kv.set_value(L"Well", L"A-1");
  kv.set_value(L"WELL", L"B-2");
  EXPECT_EQ(kv.pairs(), (Pairs{{L"Well", L"B-2"}}));
  kv.set_value(L"Скважина", L"1");
  EXPECT_EQ(kv.get_index(L"СКВАЖИНА"), 1u);
  EXPECT_EQ(kv.get_index(L"field"), krb::KeyValues::npos);
  EXPECT_EQ(kv.keys(), (std::vector<std::wstring>{L"Well", L"Скважина"}));

  // reading an absent key appends it, even through a const list
  const krb::KeyValues& view = kv;
  EXPECT_EQ(view.get_value(L"Field"), L"");
  EXPECT_EQ(view.pairs().size(), 3u);
  EXPECT_EQ(view.get_value(L"FIELD"), L"");
  EXPECT_EQ(view.pairs().size(), 3u);
  EXPECT_EQ(view.replace(L"Area", L"fallback"), L"fallback");
  EXPECT_EQ(view.replace(L"area", L"fallback"), L"");  // present now, though empty
}

TEST(KeyValues, AppliesDelimitedKeys)
{
  struct Case {
    const wchar_t* text;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"Well %WELL%, 100%%", L"Well A&lt;1&gt;, 100%"},
      {L"%%", L"%"},
      {L"50%", L"50"},
      {L"50%open key", L"50"},
      {L"%a%%b%", L"xy"},
      {L"%A%", L"x"},
      {L"% a %", L"_____"},  // keys are used as written
      {L"%missing%!", L"_____!"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    krb::KeyValues kv = make({{L"well", L"A<1>"}, {L"a", L"x"}, {L"b", L"y"}});
    EXPECT_EQ(kv.apply(c.text, L"_____", L'%'), c.result) << c.text;
  }
  krb::KeyValues kv = make({{L"a", L"1"}});
  kv.apply(L"%missing% and %other%", L"_", L'%');
  EXPECT_EQ(kv.keys(), (std::vector<std::wstring>{L"a", L"missing", L"other"}));
  EXPECT_EQ(kv.apply(L"%x%", L"<none>", L'%'), L"&lt;none&gt;");
  // a text without delimiters leaves the list alone
  krb::KeyValues plain = make({{L"a", L"1"}});
  EXPECT_EQ(plain.apply(L"no keys here", L"_", L'%'), L"no keys here");
  EXPECT_EQ(plain.pairs().size(), 1u);
}

TEST(KeyValues, MergesOtherLists)
{
  krb::KeyValues kv = make({{L"a", L"1"}, {L"b", L"2"}});
  kv.append(make({{L"", L"x"}, {L"c", L""}, {L"B", L"3"}, {L"d", L"4"}}));
  EXPECT_EQ(kv.pairs(), (Pairs{{L"a", L"1"}, {L"b", L"3"}, {L"d", L"4"}}));
  kv.set_values(make({{L"A", L""}, {L"e", L"5"}}));
  EXPECT_EQ(kv.pairs(), (Pairs{{L"a", L""}, {L"b", L"3"}, {L"d", L"4"}}));
  kv.remove_emptys();
  EXPECT_EQ(kv.pairs(), (Pairs{{L"b", L"3"}, {L"d", L"4"}}));
}

TEST(KeyValues, TakesValuesFromTables)
{
  krb::KeyValues kv = make({{L"Well", L""}, {L"Field", L""}});
  EXPECT_TRUE(kv.set_values(row_table({L"Well", L"A-1", L"Field", L"North"})));
  EXPECT_EQ(kv.pairs(), (Pairs{{L"Well", L"A-1"}, {L"Field", L"North"}}));

  EXPECT_FALSE(kv.set_values(row_table({L"x", L"WELL"})));  // x ignored, Well gets ""
  EXPECT_EQ(kv.get_value(L"Well"), L"");

  EXPECT_TRUE(kv.set_values(row_table({L"", L"Field", L"", L"South", L"unknown", L"1"})));
  EXPECT_EQ(kv.get_value(L"Field"), L"South");
  EXPECT_EQ(kv.pairs().size(), 2u);

  EXPECT_FALSE(kv.set_values(krb::Table()));
  krb::Table no_rows;
  no_rows.set_col_count(2);
  EXPECT_FALSE(kv.set_values(no_rows));
  try {
    kv.set_values(row_table({L"Well"}));
    FAIL();
  } catch (const io::ExpectedColumns& e) {
    EXPECT_EQ(e.count(), 2u);
  }
  EXPECT_EQ(kv.get_value(L"Field"), L"South");
}

TEST(KeyValues, GivesATwoColumnTable)
{
  krb::Table empty = krb::KeyValues().get_table();
  EXPECT_EQ(empty.col_count(), 2u);
  EXPECT_EQ(empty.row_count(), 0u);
  EXPECT_EQ(empty.default_cell(), krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));

  krb::Table t = make({{L"Well", L"A-1"}, {L"Field", L""}}).get_table();
  EXPECT_EQ(t.to_str(L"\t"), L"Well\tA-1\nField\t\n");
  EXPECT_EQ(t.cell(1, 0), krb::ColorCell(L"A-1", gx::Color::BLACK, gx::Color::WHITE));

  krb::KeyValues back = make({{L"well", L""}, {L"field", L"x"}});
  EXPECT_TRUE(back.set_values(t));
  EXPECT_EQ(back.pairs(), (Pairs{{L"well", L"A-1"}, {L"field", L""}}));
}

}  // namespace
