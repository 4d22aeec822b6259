#include <krb/block/header.h>

#include <gx/gui/formated_text.h>

#include <gtest/gtest.h>

#include "block_samples.h"

using samples::add;

TEST(Header, EnclosesItsBlocksAndPullsThemRightAndDown)
{
  krb::Header empty;
  empty.set_bounds({5, 7, 0, 0});
  empty.update();
  EXPECT_EQ(empty.bounds(), gx::Rect(5, 7, 20, 20));

  krb::Header header;
  header.set_bounds({10, 10, 0, 0});
  auto& left = add<krb::HeaderGroup>(header, L"", krb::HeaderGroup::Free);
  left.set_bounds({5, 12, 4, 4});
  auto& inner = add<krb::HeaderBitmap>(left);
  inner.set_bounds({6, 13, 1, 1});
  auto& above = add<krb::HeaderBitmap>(header);
  above.set_bounds({12, 2, 3, 3});
  auto& right = add<krb::HeaderBitmap>(header);
  right.set_bounds({40, 15, 3, 3});
  header.update();
  EXPECT_EQ(left.bounds(), gx::Rect(10, 12, 4, 4));
  EXPECT_EQ(inner.bounds(), gx::Rect(11, 13, 1, 1)) << "moved with its block";
  EXPECT_EQ(above.bounds(), gx::Rect(12, 10, 3, 3));
  EXPECT_EQ(right.bounds(), gx::Rect(40, 15, 3, 3));
  EXPECT_EQ(header.bounds(), gx::Rect(10, 10, 33, 20));
}

TEST(HeaderText, FieldsShowTheDocumentsValues)
{
  krb::Document doc;
  doc.values().set_value(L"WELL", L"12 <a>");
  auto& text = add<krb::HeaderText>(add<krb::Header>(doc));
  struct Case {
    const wchar_t* text;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"Well %well%", L"Well 12 &lt;a&gt;"},
      {L"100%% sure", L"100% sure"},
      {L"Well %AREA%", L"Well _____"},
  };
  for (const Case& c : cases) {
    text.set_text(c.text);
    doc.update();
    EXPECT_EQ(text.formated().text, c.shown) << c.text;
  }
  EXPECT_EQ(doc.values().get_index(L"AREA"), 1u) << "a missing value is added empty";
  text.set_text(L"Well");
  doc.update();
  EXPECT_EQ(doc.values().get_index(L"AREA"), krb::KeyValues::npos)
      << "and dropped by the next layout";

  krb::HeaderText outside;
  outside.set_text(L"Well %WELL%");
  outside.update();
  EXPECT_EQ(outside.formated().text, L"Well %WELL%");
  EXPECT_EQ(outside.text(), L"Well %WELL%");
}

TEST(HeaderText, LaidOutAgainOnlyWhenTheShownTextChanges)
{
  krb::Document doc;
  doc.values().set_value(L"WELL", L"12");
  auto& text = add<krb::HeaderText>(add<krb::Header>(doc));
  text.set_text(L"Well %WELL%");
  gx::gui::FormatedText::reset_layout_count();
  doc.update();
  doc.update();
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 1u);
  doc.values().set_value(L"WELL", L"13");
  doc.update();
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 2u);
  EXPECT_EQ(text.formated().size.x, gx::Font().measure(L"Well 13").x);

  gx::Font bold;
  bold.bold = true;
  text.set_font(bold);
  text.set_font(bold);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 3u) << "a new font lays out once";
}

TEST(HeaderTable, SizesItselfFromItsColumnsAndRows)
{
  krb::HeaderTable table;
  table.set_bounds({3, 4, 0, 0});
  table.table().resize(3, 2);
  table.update();
  EXPECT_EQ(table.bounds(), gx::Rect(3, 4, 36, 10));
  EXPECT_EQ(table.widths().sizes, (std::vector<double>{12, 12, 12}));

  table.widths().sizes = {20, 30, 40};
  table.table().set_col_count(2);
  table.update();
  EXPECT_EQ(table.widths().sizes, (std::vector<double>{20, 30}));
  EXPECT_EQ(table.bounds(), gx::Rect(3, 4, 50, 10));

  const krb::HeaderTable fresh;
  EXPECT_EQ(fresh.heights().default_size, 5);
  EXPECT_EQ(fresh.table().default_cell(), krb::ColorCell());
  EXPECT_TRUE(fresh.font().equal(gx::Font()));
}

TEST(HeaderBitmap, ANewOneHolds48By48ZeroPixels)
{
  const krb::HeaderBitmap b;
  EXPECT_EQ(b.bitmap().width, 48u);
  EXPECT_EQ(b.bitmap().height, 48u);
  ASSERT_EQ(b.bitmap().pixels.size(), 48u * 48u);
  for (const auto& p : b.bitmap().pixels) ASSERT_EQ(p.value(), 0u);
}

TEST(HeaderGlyph, BindsByNameAndSizesFromIt)
{
  krb::Document doc;
  samples::fill_rock(doc.rock());
  auto& header = add<krb::Header>(doc);
  auto& known = add<krb::HeaderGlyph>(header, L"sAND", gx::Point2(15, 10));
  auto& unknown = add<krb::HeaderGlyph>(header, L"Gravel", gx::Point2(15, 10));
  unknown.set_bounds({30, 0, 0, 0});
  doc.update();
  EXPECT_EQ(known.glyph(), doc.rock().find_glyph(L"Sand"));
  ASSERT_NE(known.glyph(), nullptr);
  EXPECT_EQ(unknown.glyph(), nullptr);

  const double text_w = known.font().measure(L"Gravel").x;
  EXPECT_EQ(unknown.bounds(), gx::Rect(30, 0, 15 + 2 + text_w, 10));
  EXPECT_EQ(unknown.icon_bounds(), gx::Rect(30, 0, 15, 10));
  EXPECT_EQ(unknown.text_bounds(), gx::Rect(47, 0, text_w, 10));
  EXPECT_EQ(known.font().align, gx::Align2(0, 1));

  krb::HeaderGlyph outside(L"Sand", {15, 10});
  outside.update();
  EXPECT_EQ(outside.glyph(), nullptr);
}
