// The XML of header blocks: texts, tables with their cells, pictures, glyph blocks, legends
// and groups.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/fmt/png.h>
#include <io/error.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/fmt/xml.h>

#include "block_samples.h"
#include "krx_samples.h"

namespace {

using krb::fmt::Xml;

// Sends a block through the XML and compares it with the one written. The name is checked against
// a literal and the rest against the source block.
TEST(HeaderXml, TextKeepsItsTextAndFont)
{
  // The constructor argument is the block's name, which is kept apart from its text: set_text
  // below must not change it.
  krb::HeaderText text(L"Title");
  // Angle brackets need escaping in XML, and the newline with two spaces after it would be lost if
  // white space were trimmed or collapsed on the way.
  text.set_text(L"<b>Well</b> %WELL%\n  two");
  text.set_font(samples::font(L"Courier", 20));
  auto back = samples::xml_round_trip<krb::HeaderText>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text(), text.text());
  EXPECT_EQ(back->font(), text.font());
  EXPECT_EQ(back->name(), L"Title");
}

// A cell goes to the column of its position among the row's elements, whatever their names.
TEST(HeaderXml, TableCellsFollowTheirPositions)
{
  // The rows are placed inside the data element; cells is the grid expected from them, one inner
  // list per row.
  struct Case {
    std::string rows;
    std::vector<std::vector<std::wstring>> cells;
  };
  // In the first case the second row has three cells, so the first is padded with an empty one. In
  // the second, the x element gives no text but still uses up column 1, so "c" lands in column 2.
  // An empty row beside a row with one bare cell becomes one empty cell, and an element other than
  // r makes no row.
  const Case cases[] = {
      {R"(<r><c t="a"/><c t="b"/></r><r><c t="c"/><c t="d"/><c t="e"/></r>)",
       {{L"a", L"b", L""}, {L"c", L"d", L"e"}}},
      {R"(<r><c t="a"/><x t="skip"/><c t="c"/></r>)", {{L"a", L"", L"c"}}},
      {R"(<r/><r><c/></r>)", {{L""}, {L""}}},
      {R"(<other/>)", {}},
  };
  for (const Case& c : cases) {
    auto table = samples::read_xml_as<krb::HeaderTable>(R"(<b type="head_table"><data>)" + c.rows +
                                                        "</data></b>");
    ASSERT_TRUE(table);
    std::vector<std::vector<std::wstring>> cells;
    // Only the texts are copied out for the comparison; colours play no part here.
    for (const auto& row : table->table().rows) {
      cells.emplace_back();
      for (const krb::ColorCell& cell : row) cells.back().push_back(cell.text);
    }
    EXPECT_EQ(cells, c.cells) << c.rows;
  }
}

// The same table is read back twice: whole, and as a template, where the cells and the size lists
// go but the font and the default width stay.
TEST(HeaderXml, TableKeepsCellsSizesAndFontAndTemplatesLeaveOutTheCells)
{
  krb::HeaderTable table;
  // Setting only (0, 0) and (1, 1) makes a 2 x 2 table whose other two cells are default ones; the
  // one in the first row is examined below.
  table.table().set_cell(0, 0, krb::ColorCell(L"Well", gx::Color::RED, gx::Color::BLUE));
  table.table().set_cell(1, 1, krb::ColorCell(L"7"));
  table.widths() = krb::Sizes({30, 12}, 12);
  table.heights() = krb::Sizes({5, 9}, 5);
  table.set_font(samples::font(L"Times", 9));
  table.update();

  // Written directly into a document, since a round trip would not show which attributes the
  // elements carry.
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  Xml::write(node, table);
  // A default cell is an element without attributes.
  const pugi::xml_node blank = node.child("data").child("r").child("c").next_sibling("c");
  EXPECT_FALSE(blank.first_attribute());

  for (bool with_data : {true, false}) {
    auto back = samples::xml_round_trip<krb::HeaderTable>(table, with_data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->font(), table.font());
    // The lists follow the columns and rows read; their defaults are kept either way.
    EXPECT_EQ(back->widths().sizes, with_data ? table.widths().sizes : std::vector<double>{});
    EXPECT_EQ(back->heights().sizes, with_data ? table.heights().sizes : std::vector<double>{});
    EXPECT_EQ(back->widths().default_size, 12);
    if (with_data) {
      // Asserted rather than expected, because the cell lookups below need both rows to exist.
      ASSERT_EQ(back->table().row_count(), 2u);
      EXPECT_EQ(back->table().cell(0, 0), table.table().cell(0, 0));
      EXPECT_EQ(back->table().cell(1, 1).text, L"7");
    } else {
      EXPECT_EQ(back->table().row_count(), 0u);
      EXPECT_EQ(back->table().col_count(), 0u);
    }
  }

  // A table without cells writes no data element at all, not an empty one.
  krb::HeaderTable empty;
  pugi::xml_document empty_xml;
  pugi::xml_node empty_node = empty_xml.append_child("b");
  Xml::write(empty_node, empty);
  EXPECT_FALSE(empty_node.child("data"));
}

// Tables past the bounds fail rather than take the memory; up to them they read.
TEST(HeaderXml, TableFromAFileHasBoundedSize)
{
  // The filler elements take up MaxHeaderColumns - 1 positions without being cells. The string is
  // left open so that the widest table and the one that is too wide can both be finished from it.
  std::string wide = R"(<b type="head_table"><data><r>)";
  for (int i = 0; i < Xml::MaxHeaderColumns - 1; ++i) wide += "<x/>";
  // The closing cell takes the last position allowed, so this row is exactly at the bound.
  auto widest = samples::read_xml_as<krb::HeaderTable>(wide + "<c/></r></data></b>");
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->table().col_count(), unsigned(Xml::MaxHeaderColumns));

  // One more filler moves the cell a single column past the bound.
  const std::string too_wide = wide + "<x/><c/></r></data></b>";
  // 1000 columns in 1001 rows.
  std::string too_many = R"(<b type="head_table"><data><r>)";
  // 999 fillers and a cell make the first row 1000 wide, and the 1000 empty rows after it would be
  // padded to that width. About 8 KB of text thus asks for 1,001,000 cells.
  for (int i = 0; i < 999; ++i) too_many += "<x/>";
  too_many += "<c/></r>";
  for (int i = 0; i < 1000; ++i) too_many += "<r/>";
  too_many += "</data></b>";
  for (const std::string& text : {too_wide, too_many}) {
    pugi::xml_document xml;
    // Parsing stays outside the try block, so an error in the XML itself cannot pass for the size
    // error expected below.
    io::Xml::read(xml, std::vector<unsigned char>(text.begin(), text.end()));
    try {
      Xml::read(xml.document_element(), true);
      ADD_FAILURE() << "read " << text.size() << " bytes";
    } catch (const io::Error& e) {
      // The message is compared because another io::Error would end up in this handler too.
      EXPECT_EQ(e.message(), L"Header table is too large");
    }
  }
}

// The stored bytes are checked first, for the pixel format, and then the picture read back, for
// its pixels.
TEST(HeaderXml, PictureIsAnRgbPng)
{
  krb::HeaderBitmap bitmap(L"Logo");
  // The picture is not square and only its far corner differs, so swapped axes would show up in
  // the pixel checks.
  gx::Bitmap pixels(3, 2, gx::Bitmap::Pixel(10, 200, 30));
  pixels.set_pixel(2, 1, 255, 0, 0);
  bitmap.set_bitmap(pixels);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  Xml::write(node, bitmap);
  const std::vector<unsigned char> png = io::Str::from_base64(io::Xml::read_text(node, "png"));
  // In a PNG, 8 bytes of signature, 8 of chunk length and type and 8 of width and height come
  // before the two format bytes, which puts those at 24 and 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 8);  // bits per sample
  EXPECT_EQ(png[25], 2);  // red, green, blue, no alpha

  auto back = samples::xml_round_trip<krb::HeaderBitmap>(bitmap);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bitmap().width, 3u);
  EXPECT_EQ(back->bitmap().get_pixel(2, 1).value(), 0xFF0000u);
  EXPECT_EQ(back->bitmap().get_pixel(0, 0).value(), gx::Bitmap::Pixel(10, 200, 30).value());

  // Without a png element the block still reads, with a picture 48 pixels wide.
  auto bare = samples::read_xml_as<krb::HeaderBitmap>(R"(<b type="head_bitmap"/>)");
  EXPECT_EQ(bare->bitmap().width, 48u);
  pugi::xml_document bad;
  // A png element that is present but does not hold a readable picture is an error; it does not
  // fall back as a missing one does.
  io::Xml::read(bad, std::wstring(LR"(<b type="head_bitmap"><png>bm90IGEgcG5n</png></b>)"));
  EXPECT_THROW(Xml::read(bad.document_element(), true), io::Error);
}

// The icon size the user chose survives a save; files without it read as 15 x 10.
TEST(HeaderXml, GlyphKeepsItsIconSizeAndFont)
{
  // The height has a fraction, so a size stored as whole numbers would fail.
  krb::HeaderGlyph glyph(L"Sand", {22, 7.5});
  glyph.set_font(samples::font(L"Arial", 14));
  auto back = samples::xml_round_trip<krb::HeaderGlyph>(glyph);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), L"Sand");
  EXPECT_EQ(back->icon_size(), gx::Point2(22, 7.5));
  EXPECT_EQ(back->font(), glyph.font());
  EXPECT_EQ(back->glyph(), nullptr);  // no catalogue outside a document

  struct Case {
    std::string attributes;
    gx::Point2 size;
  };
  // Width and height fall back separately: a width of 30 alone gives 30 x 10. A negative number
  // and a text that is no number are both replaced by the default.
  const Case cases[] = {
      {"", {15, 10}}, {R"(icon_w="30")", {30, 10}}, {R"(icon_w="-1" icon_h="x")", {15, 10}}};
  for (const Case& c : cases) {
    auto read = samples::read_xml_as<krb::HeaderGlyph>(R"(<b type="head_glyph" name="Clay" )" +
                                                       c.attributes + "/>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->icon_size(), c.size) << c.attributes;
  }
}

// The legend's three fonts differ in name and size, so one stored in another's place would be
// noticed.
TEST(HeaderXml, LegendAndGroupKeepTheirLook)
{
  krb::HeaderLegend legend;
  // Set to false because a legend without the attribute reads as true, which is checked at the end
  // of the legend's part.
  legend.set_border_icon(false);
  legend.set_icon_size({20, 12});
  legend.set_font(samples::font(L"A", 11));
  legend.set_group_font(samples::font(L"B", 12));
  legend.set_glyph_font(samples::font(L"C", 13));
  auto back = samples::xml_round_trip<krb::HeaderLegend>(legend);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->border_icon());
  EXPECT_EQ(back->icon_size(), gx::Point2(20, 12));
  EXPECT_EQ(back->font(), legend.font());
  EXPECT_EQ(back->group_font(), legend.group_font());
  EXPECT_EQ(back->glyph_font(), legend.glyph_font());
  EXPECT_TRUE(samples::read_xml_as<krb::HeaderLegend>(R"(<b type="head_legend"/>)")->border_icon());

  // The mode and the gap are set to values other than the Free and 1.0 expected back, which shows
  // that the round trip drops them.
  krb::HeaderGroup group(L"Data", krb::HeaderGroup::Vertical);
  group.set_gap(3);
  group.set_font(samples::font(L"D", 9));
  auto group_back = samples::xml_round_trip<krb::HeaderGroup>(group);
  ASSERT_TRUE(group_back);
  EXPECT_EQ(group_back->name(), L"Data");
  EXPECT_EQ(group_back->font(), group.font());
  EXPECT_EQ(group_back->mode(), krb::HeaderGroup::Free);  // not stored
  EXPECT_EQ(group_back->gap(), 1.0);
}

}  // namespace
