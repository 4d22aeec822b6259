#include "tbx/cell_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Texts at and beside each limit of the forms a text is kept in.
const std::vector<std::wstring> Texts = {
    L"",
    L"-4999.1234",
    std::wstring(14, L'x'),                  // the most narrow characters kept inside
    std::wstring(15, L'x'),                  // one more: on the heap
    L"-1.2345678901234567e-100",             // a number's characters, four bits each
    L"1482,5E+3",                            // all sixteen of them: digits . - + e E ,
    std::wstring(28, L'7'),                  // the most number characters kept inside
    std::wstring(29, L'7'),                  // one more
    L"12345678901234x",                      // a number's length, not all its characters
    L"caf\u00e9 \u00ff",                     // Latin-1 beyond ASCII
    L"\u0433\u043b\u0438\u043d\u0430",       // "glina" in Cyrillic
    std::wstring(7, L'\u0416'),              // the most 16-bit characters kept inside
    std::wstring(8, L'\u0416'),              // one more
    L"a\U0001F600b",                         // beyond 16 bits: on the heap
    std::wstring(1, L'\0') + L"after a NUL"  // a NUL is a character like another
};

TEST(CellText, KeepsEveryTextWhole)
{
  for (const std::wstring& text : Texts) {
    SCOPED_TRACE(testing::Message() << "size " << text.size());
    const tbx::CellText kept(text);
    EXPECT_EQ(kept.str(), text);
    EXPECT_EQ(kept.view([](std::wstring_view v) { return std::wstring(v); }), text);
    EXPECT_EQ(kept.size(), text.size());
    EXPECT_EQ(kept.empty(), text.empty());
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(kept[i], text[i]);
    std::wstring joined = L"<";
    kept.append_to(joined);
    EXPECT_EQ(joined, L"<" + text);

    // Equal to itself in every form, and to no other text of the table.
    EXPECT_TRUE(kept == text);
    EXPECT_TRUE(text == kept);
    EXPECT_TRUE(kept == std::wstring_view(text));
    EXPECT_TRUE(kept == tbx::CellText(text));
    for (const std::wstring& other : Texts) {
      if (other == text) continue;
      EXPECT_TRUE(kept != other);
      EXPECT_TRUE(kept != tbx::CellText(other));
    }
  }
  EXPECT_TRUE(tbx::CellText(L"12.5") == L"12.5");
  EXPECT_TRUE(tbx::CellText(L"12.5") != L"12.50");
}

TEST(CellText, CopiesAreTheirOwnAndMovesEmptyTheSource)
{
  for (const std::wstring& text : Texts) {
    tbx::CellText first(text);
    tbx::CellText copy(first);
    first = L"changed";
    EXPECT_EQ(copy.str(), text);

    tbx::CellText moved(std::move(copy));
    EXPECT_EQ(moved.str(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved from is empty

    tbx::CellText assigned(L"a text long enough to live on the heap");
    assigned = moved;
    EXPECT_EQ(assigned.str(), text);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.str(), text);
    const tbx::CellText& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.str(), text);
  }
}

TEST(CellText, Latin1BytesAreCharactersBelowU0100)
{
  tbx::CellText text(L"a text long enough to live on the heap");
  text.assign_latin1("1.25");
  EXPECT_EQ(text.str(), L"1.25");
  text.assign_latin1("caf\xe9");
  EXPECT_EQ(text.str(), L"caf\u00e9");
  text.assign_latin1("-0.30000000000000004");
  EXPECT_EQ(text.str(), L"-0.30000000000000004");
  text.assign_latin1(std::string(40, 'x') + "\xe9");
  EXPECT_EQ(text.str(), std::wstring(40, L'x') + L"\u00e9");
  text.assign_latin1("");
  EXPECT_TRUE(text.empty());
}

}  // namespace
