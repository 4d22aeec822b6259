// Glyph elements and the glyph text: the four kinds read back as written, the layout and
// legend defaults, and texts that name no glyph kind.

#include <krb/fmt/serialize.h>
#include <krb/fmt/xml.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <io/error.h>
#include <io/xml.h>

#include <krb/rock/glyph.h>

#include "glyph_samples.h"

namespace {

using krb::fmt::Serialize;
using krb::fmt::Unserialize;
using krb::fmt::Xml;
using Style = krb::rock::ImageGlyph::Style;

template <class Kind>
std::unique_ptr<Kind> round_trip(const krb::rock::Glyph& glyph)
{
  std::unique_ptr<krb::rock::Glyph> back = Unserialize::glyph(Serialize::glyph(glyph));
  auto* kind = dynamic_cast<Kind*>(back.get());
  EXPECT_NE(kind, nullptr) << "the kind changed";
  if (!kind) return nullptr;
  back.release();
  EXPECT_EQ(kind->name(), glyph.name());
  EXPECT_EQ(kind->code(), glyph.code());
  EXPECT_EQ(kind->legend(), glyph.legend());
  return std::unique_ptr<Kind>(kind);
}

}  // namespace

TEST(GlyphXml, FourKindsRoundTripThroughTheGlyphText)
{
  krb::rock::FillGlyph fill(L"Sand <fine> & \"wet\"");
  fill.set_color(gx::Color(0x12, 0xAB, 0xEF));
  fill.set_code(L"SD");
  fill.set_legend(false);
  if (auto back = round_trip<krb::rock::FillGlyph>(fill)) {
    EXPECT_EQ(back->color(), fill.color());
  }

  krb::rock::HatchGlyph hatch(L"Shale");
  hatch.set_pen(gx::Pen(gx::Color(0, 0, 255), 0.25, gx::Pen::DashDot));
  hatch.set_d(2.5);
  hatch.set_a1(45);
  hatch.set_a2(-30);
  if (auto back = round_trip<krb::rock::HatchGlyph>(hatch)) {
    EXPECT_EQ(back->pen().color, hatch.pen().color);
    EXPECT_EQ(back->pen().width, hatch.pen().width);
    EXPECT_TRUE(back->pen().style.equal(gx::Pen::DashDot));
    EXPECT_EQ(back->d(), 2.5);
    EXPECT_EQ(back->a1(), 45);
    EXPECT_EQ(back->a2(), -30);
  }

  const std::vector<unsigned char> bytes = samples::emf_fixture();
  ASSERT_FALSE(bytes.empty());
  krb::rock::EmfGlyph emf(L"Fossil", bytes.data(), bytes.size());
  emf.set_style(Style::chess1_ymirror);
  emf.set_count(3);
  if (auto back = round_trip<krb::rock::EmfGlyph>(emf)) {
    EXPECT_EQ(back->bytes(), bytes);
    EXPECT_EQ(back->style(), Style::chess1_ymirror);
    EXPECT_EQ(back->count(), 3);
  }

  krb::rock::ShapeGlyph shape(L"Pebble");
  shape.set_image(samples::rect_picture({1, 2, 6, 4}));
  shape.set_style(Style::grid);
  shape.set_count(4);
  if (auto back = round_trip<krb::rock::ShapeGlyph>(shape)) {
    EXPECT_EQ(back->image().size(), 1u);
    EXPECT_EQ(back->bounds(), shape.bounds());
    EXPECT_EQ(back->style(), Style::grid);
    EXPECT_EQ(back->count(), 4);
  }
}

TEST(GlyphXml, MovableWritesNoLayoutAndReadsBackMovable)
{
  krb::rock::ShapeGlyph shape(L"Pebble");
  shape.set_image(samples::rect_picture({0, 0, 2, 2}));
  shape.set_style(Style::movable);
  shape.set_count(3);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("g");
  Xml::write_glyph(node, shape);
  EXPECT_FALSE(node.child("layout"));
  std::unique_ptr<krb::rock::Glyph> back = Xml::read_glyph(node);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<krb::rock::ImageGlyph&>(*back).style(), Style::movable);
}

TEST(GlyphXml, LayoutNamesAndCounts)
{
  struct Case {
    const wchar_t* layout;  // the layout element, or empty for none
    Style style;
    int count;
  };
  const Case cases[] = {
      {L"", Style::movable, 2},
      {L"<layout s='movable' c='3'/>", Style::movable, 3},
      {L"<layout s='random' c='7'/>", Style::random, 4},
      {L"<layout s='chess0' c='0'/>", Style::chess0, 1},
      {L"<layout s='chess2' c='-3'/>", Style::chess2, 1},
      {L"<layout s='chess2_ymirror' c='2.9'/>", Style::chess2_ymirror, 2},
      {L"<layout s='grid'/>", Style::grid, 2},
      {L"<layout s='Grid' c='3'/>", Style::movable, 3},
      {L"<layout s='chess1' c='nan'/>", Style::chess1, 2},
      {L"<layout s='chess1' c='1e300'/>", Style::chess1, 2},
  };
  for (const Case& c : cases) {
    const std::wstring text =
        L"<glyph name='P' type='shape'>" + std::wstring(c.layout) + L"</glyph>";
    std::unique_ptr<krb::rock::Glyph> glyph = Unserialize::glyph(text);
    auto* image = dynamic_cast<krb::rock::ImageGlyph*>(glyph.get());
    ASSERT_NE(image, nullptr) << text;
    EXPECT_EQ(image->style(), c.style) << text;
    EXPECT_EQ(image->count(), c.count) << text;
  }
}

TEST(GlyphXml, LegendFlagAndFillDefaults)
{
  struct Case {
    const wchar_t* text;
    bool legend;
  };
  const Case cases[] = {
      {L"<g name='A' type='fill'/>", true},
      {L"<g name='A' type='fill' legend='0'/>", false},
      {L"<g name='A' type='fill' legend='0.0'/>", false},
      {L"<g name='A' type='fill' legend='2'/>", true},
      {L"<g name='A' type='fill' legend='no'/>", true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<krb::rock::Glyph> glyph = Unserialize::glyph(c.text);
    ASSERT_NE(glyph, nullptr) << c.text;
    EXPECT_EQ(glyph->legend(), c.legend) << c.text;
    EXPECT_EQ(glyph->code(), L"");
    EXPECT_EQ(static_cast<krb::rock::FillGlyph&>(*glyph).color(), gx::Color(0u)) << c.text;
  }
}

TEST(GlyphXml, TextsThatNameNoKind)
{
  const wchar_t* const texts[] = {
      L"<glyph name='Odd' type='Fill'/>",
      L"<glyph name='Odd' type=''/>",
      L"<glyph name='Odd'/>",
  };
  for (const wchar_t* text : texts) {
    EXPECT_EQ(Unserialize::glyph(text), nullptr) << text;
    EXPECT_EQ(Unserialize::glyph_name(text), L"Odd") << text;
  }
  EXPECT_EQ(Unserialize::glyph_name(L"<glyph type='fill'/>"), L"");
  EXPECT_THROW(Unserialize::glyph(L"<glyph name='A' type='fill'"), io::Error);
  EXPECT_THROW(Unserialize::glyph_name(L"not XML"), io::Error);
  EXPECT_THROW(Unserialize::glyph(L"<g name='A' type='emf'><data>@@</data></g>"), io::Error);
}
