#include <gx/core/xml.h>

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <io/error.h>
#include <io/xml.h>

namespace {

using gx::Color;
using gx::NaN;
using gx::Pen;
using gx::Xml;

// A fresh element to write into, and helpers to look at what was written.
class XmlForm : public ::testing::Test {
 protected:
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("e");
  pugi::xml_node missing;  // an element that does not exist

  std::string attrs() const
  {
    std::string names;
    for (const auto& a : node.attributes())
      names += std::string(names.empty() ? "" : " ") + a.name();
    return names;
  }
  std::string attr(const char* name) const { return node.attribute(name).value(); }
  pugi::xml_node parse(const char* text)
  {
    node.parent().remove_child(node);
    io::Xml::read(doc, std::wstring(text, text + std::char_traits<char>::length(text)));
    return doc.document_element();
  }
};

TEST_F(XmlForm, PointsRectsAndRanges)
{
  Xml::write_rect(node, gx::Rect(1, 2.5, -3, 1e-7));
  EXPECT_EQ(attrs(), "x y w h");
  EXPECT_TRUE(Xml::read_rect(node, gx::Rect::EMPTY) == gx::Rect(1, 2.5, -3, 1e-7));
  EXPECT_EQ(Xml::read_rect(node, gx::Rect::EMPTY).h, 1e-7);  // bit-exact, not only "the same"
  EXPECT_TRUE(Xml::read_point2(node, gx::Point2::EMPTY) == gx::Point2(1, 2.5));
  EXPECT_TRUE(Xml::read_size2(node, gx::Point2::EMPTY) == gx::Point2(-3, 1e-7));
  // Missing elements and attributes give the default's fields.
  EXPECT_TRUE(Xml::read_point2(missing, gx::Point2(7, 8)) == gx::Point2(7, 8));
  EXPECT_TRUE(Xml::read_rect(missing, gx::Rect(1, 2, 3, 4)) == gx::Rect(1, 2, 3, 4));

  pugi::xml_node r = node.append_child("r");
  Xml::write_range(r, gx::Range(NaN, 5));
  EXPECT_FALSE(r.attribute("min"));
  EXPECT_TRUE(Xml::read_range(r, gx::Range(-1, -2)) == gx::Range(-1, 5));
  EXPECT_TRUE(Xml::read_range(missing, gx::Range::EMPTY) == gx::Range::EMPTY);
}

TEST_F(XmlForm, IntRangeTruncatesAndRejectsWhatNoIntegerHolds)
{
  const gx::IntRange def(7, 8);
  struct Case {
    const char* min;
    const char* max;
    gx::IntRange want;
  };
  const Case cases[] = {{"2.7", "-2.7", {2, -2}},
                        {"", "nan", {7, 8}},
                        {"inf", "-inf", {7, 8}},
                        {"3e9", "-3e9", {7, 8}},
                        {"2147483647", "-2147483648", {2147483647, -2147483647 - 1}},
                        {"x", "1", {7, 1}}};
  for (const auto& c : cases) {
    node.remove_attributes();
    node.append_attribute("min") = c.min;
    node.append_attribute("max") = c.max;
    EXPECT_EQ(Xml::read_int_range(node, def), c.want) << c.min << " " << c.max;
  }
  node.remove_attributes();
  Xml::write_int_range(node, gx::IntRange(-4, 9));
  EXPECT_EQ(Xml::read_int_range(node, def), gx::IntRange(-4, 9));
  EXPECT_EQ(Xml::read_int_range(missing, def), def);
}

TEST_F(XmlForm, Colors)
{
  Xml::write_color(node, Color(0x1A, 0x2B, 0x3C), "fill");
  EXPECT_EQ(attr("fill"), "1A2B3C");
  EXPECT_EQ(Xml::read_color(node, Color::RED, "fill"), Color(0x1A, 0x2B, 0x3C));
  EXPECT_EQ(Xml::read_color(node, Color::RED, "other"), Color::RED);
  EXPECT_EQ(Xml::read_color(missing, Color::RED, "fill"), Color::RED);
  node.attribute("fill") = "12345G";
  EXPECT_EQ(Xml::read_color(node, Color::BLUE, "fill"), Color::BLUE);
}

TEST_F(XmlForm, Pens)
{
  Xml::write_pen(node, Pen(Color::RED, 0.3, Pen::Transparent));
  EXPECT_EQ(attrs(), "");
  const Pen none = Xml::read_pen(node, Pen(Color::BLUE, 2, Pen::Dash));
  EXPECT_EQ(none.color, Color::BLACK);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.style.count, 0u);

  Xml::write_pen(node, Pen(Color::RED, 0.3, Pen::Solid));
  EXPECT_EQ(attrs(), "color w");
  EXPECT_TRUE(Xml::read_pen(node, Pen()).equal(Pen(Color::RED, 0.3, Pen::Solid)));

  node.remove_attributes();
  const Pen dash_dot(Color::GREEN, -2, Pen::DashDot);
  Xml::write_pen(node, dash_dot);
  EXPECT_EQ(attrs(), "color w dash0 dash1 dash2 dash3");
  EXPECT_TRUE(Xml::read_pen(node, Pen()).equal(dash_dot));

  // Reading stops at the first missing index.
  node.remove_attribute("dash2");
  const gx::PenStyle gap = Xml::read_pen(node, Pen()).style;
  EXPECT_EQ(gap.count, 2u);
  EXPECT_TRUE(gap.equal(Pen::Dash));

  // No colour: black; a missing element: the default.
  node.remove_attribute("color");
  EXPECT_EQ(Xml::read_pen(node, Pen(Color::BLUE, 1, Pen::Solid)).color, Color::BLACK);
  EXPECT_TRUE(Xml::read_pen(missing, dash_dot).equal(dash_dot));
  // One stored length other than 0 reads as solid; none at all as well.
  EXPECT_TRUE(Xml::read_pen_style(missing).equal(Pen::Solid));
  EXPECT_EQ(Xml::read_pen_style(missing).lengths[0], 0);
}

TEST_F(XmlForm, Brushes)
{
  const gx::Brush def(Color::RED, 0);
  Xml::write_brush(node, gx::Brush(Color::BLUE, 1), "bg");
  EXPECT_EQ(attrs(), "");
  EXPECT_EQ(Xml::read_brush(node, def, "bg"), gx::Brush(Color::BLACK, 1));
  Xml::write_brush(node, gx::Brush(Color::BLUE, 0), "bg");
  EXPECT_EQ(Xml::read_brush(node, def, "bg"), gx::Brush(Color::BLUE, 0));
  EXPECT_EQ(Xml::read_brush(missing, def, "bg"), def);
  // A colour text that does not parse keeps the default's colour, solid.
  node.attribute("bg") = "nope";
  EXPECT_EQ(Xml::read_brush(node, def, "bg"), gx::Brush(Color::RED, 0));
}

TEST_F(XmlForm, Fonts)
{
  gx::Font font;
  Xml::write_font(node, font);
  EXPECT_EQ(attrs(), "size name charset");
  EXPECT_TRUE(Xml::read_font(node, gx::Font()).equal(font));

  node.remove_attributes();
  font.name = L"Liberation Серif";
  font.size = 9.5;
  font.bold = font.italic = font.underline = font.strikeout = true;
  font.color = Color::RED;
  font.angle = -90;
  font.align = gx::Align2(1, 2);
  font.script = 2;
  font.charset = 1;
  Xml::write_font(node, font);
  EXPECT_EQ(attrs(), "size name color b i s u angle align:x align:y");
  gx::Font back = Xml::read_font(node, gx::Font());
  EXPECT_EQ(back.name, font.name);
  EXPECT_EQ(back.script, 0);     // the script is not stored
  EXPECT_EQ(back.charset, 204);  // charset 1 is not written and reads back as 204
  back.script = 2;
  EXPECT_TRUE(back.equal(font));

  // Only "size": every other field from the fixed defaults, not from the default font.
  node.remove_attributes();
  node.append_attribute("size") = "20";
  gx::Font def;
  def.name = L"Courier";
  def.bold = true;
  def.color = Color::BLUE;
  def.charset = 0;
  const gx::Font only_size = Xml::read_font(node, def);
  EXPECT_EQ(only_size.size, 20);
  EXPECT_EQ(only_size.name, L"");
  EXPECT_EQ(only_size.color, Color::BLACK);
  EXPECT_FALSE(only_size.bold);
  EXPECT_EQ(only_size.charset, 204);
  EXPECT_TRUE(Xml::read_font(missing, def).equal(def));
  EXPECT_EQ(Xml::read_font(missing, def).charset, 0);
}

// A size of 65,536 points made a small document take seconds and most of a gigabyte to lay
// out: sizes go no further than the largest the font dialog offers, either way.
TEST_F(XmlForm, FontSizesStayWithinWhatTheDialogOffers)
{
  struct Case {
    const char* size;
    double read;
  };
  // "inf" is no number: the default size.
  const Case cases[] = {{"65536", 999},   {"1e300", 999}, {"inf", 12}, {"999", 999},
                        {"12.5", 12.5},   {"0.5", 0.5},   {"0", 0},    {"-3", -3},
                        {"-70000", -999}, {"-inf", 12}};
  for (const Case& c : cases) {
    node.remove_attributes();
    node.append_attribute("size") = c.size;
    EXPECT_EQ(Xml::read_font(node, gx::Font()).size, c.read) << c.size;
  }
  node.attribute("size") = "";  // the form of an unset number
  EXPECT_TRUE(std::isnan(Xml::read_font(node, gx::Font()).size));
}

TEST_F(XmlForm, FontWholeNumbersFromBadFiles)
{
  const pugi::xml_node f =
      parse("<f size='' angle='12.9' align:x='nan' align:y='1e40' charset='-inf' b='0.5' i='0'/>");
  const gx::Font font = Xml::read_font(f, gx::Font());
  EXPECT_TRUE(std::isnan(font.size));  // a real keeps NaN as unset
  EXPECT_EQ(font.angle, 12);
  EXPECT_EQ(font.align.x.mode, 0);
  EXPECT_EQ(font.align.y.mode, 0);
  EXPECT_EQ(font.charset, 204);
  EXPECT_TRUE(font.bold);
  EXPECT_FALSE(font.italic);
}

TEST_F(XmlForm, Grids)
{
  const gx::Grid grid{{gx::Gridline::HORIZONTAL, 5, Pen(Color::RED, 0.1, Pen::Dot)},
                      {gx::Gridline::VERTICAL, 10, Pen(Color::BLUE, 0.25, Pen::Solid)}};
  Xml::write_grid(node, grid);
  EXPECT_EQ(std::string(node.first_child().attribute("dir").value()), "h");
  EXPECT_EQ(std::string(node.last_child().attribute("dir").value()), "v");
  const gx::Grid back = Xml::read_grid(node);
  EXPECT_TRUE(back.equal(grid, true));

  const pugi::xml_node g = parse(
      "<g><line dir='v' step='2.9'/><other/><line dir='x' step='-1'/><line step='nan'/>"
      "<line dir='h' step='0'/><line dir='H' step='1e12'/></g>");
  const gx::Grid read = Xml::read_grid(g);
  ASSERT_EQ(read.size(), 5u);
  const gx::Gridline::Dir dirs[] = {gx::Gridline::VERTICAL, gx::Gridline::VERTICAL,
                                    gx::Gridline::VERTICAL, gx::Gridline::HORIZONTAL,
                                    gx::Gridline::VERTICAL};
  const unsigned steps[] = {2, 1, 1, 1, 1};
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].dir, dirs[i]) << i;
    EXPECT_EQ(read[i].step, steps[i]) << i;
  }
  EXPECT_EQ(read[0].pen.style.count, 0u);  // no "w": no line
  EXPECT_TRUE(Xml::read_grid(missing).empty());
}

TEST_F(XmlForm, Guides)
{
  const gx::Guides guides{{NaN, 12.5, Pen(Color::GREEN, 0.2, Pen::Dash)},
                          {3, NaN, Pen(Color::RED, -1, Pen::Solid)}};
  Xml::write_guides(node, guides);
  EXPECT_FALSE(node.first_child().attribute("x"));
  const gx::Guides back = Xml::read_guides(node);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(std::isnan(back[0].x));
  EXPECT_EQ(back[0].y, 12.5);
  EXPECT_TRUE(back[0].pen.equal(guides[0].pen));
  EXPECT_EQ(back[1].x, 3);
  EXPECT_TRUE(std::isnan(back[1].y));
  EXPECT_TRUE(Xml::read_guides(missing).empty());
}

TEST_F(XmlForm, Reals)
{
  Xml::write_reals(node, {1, 2.5, -1e-300, 0.1});
  EXPECT_EQ(std::string(node.text().get()), "1:2.5:-1e-300:0.1");
  EXPECT_EQ(Xml::read_reals(node), (std::vector<double>{1, 2.5, -1e-300, 0.1}));

  pugi::xml_node empty = node.parent().append_child("empty");
  Xml::write_reals(empty, {});
  EXPECT_TRUE(Xml::read_reals(empty).empty());
  EXPECT_TRUE(Xml::read_reals(missing).empty());

  const std::vector<double> with_unset = Xml::read_reals(parse("<r>1::3</r>"));
  ASSERT_EQ(with_unset.size(), 3u);
  EXPECT_TRUE(std::isnan(with_unset[1]));
  EXPECT_THROW(Xml::read_reals(parse("<r>1:x:3</r>")), io::Error);
}

TEST_F(XmlForm, MalformedDocumentNamesItsSource)
{
  pugi::xml_document bad;
  const std::string text = "<a><b></a>";
  try {
    io::Xml::read(bad, std::vector<unsigned char>(text.begin(), text.end()), L"blocks/ruler_3.xml");
    FAIL() << "no error";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"blocks/ruler_3.xml"), std::wstring::npos);
  }
}

}  // namespace
