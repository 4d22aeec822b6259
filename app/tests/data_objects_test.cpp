/*
 * Checks what data objects of the toolkit's clipboard and drag kind make of their payload. A guide
 * object turns its text into a gx::Guide, string objects turn text into little-endian UTF-16 bytes
 * and back, and a shape object writes a shape as XML text and parses it again. The helpers build
 * one payload or sample for the cases, and shapes are compared through the XML they write.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <gx/core/xml.h>
#include <gx/shape2/shape.h>
#include <io/error.h>
#include <io/xml.h>

#include "data/data_objects.h"

namespace {

TEST(GuideObjectTest, GuideFollowsThePayload)
{
  struct Case {
    const wchar_t* payload;
    bool has_x, has_y;
  };
  // NaN marks the axis a guide does not fix: at (12.5, 40), H gives x NaN and y 40, V gives x 12.5
  // and y NaN, and C keeps both.
  const Case cases[] = {
      {L"H", false, true}, {L"V", true, false}, {L"C", true, true}, {L"", true, true}};
  for (const Case& c : cases) {
    data::GuideObject object;
    object.text = c.payload;
    const gx::Guide guide = object.guide(gx::Point2{12.5, 40.0});
    if (c.has_x)
      EXPECT_EQ(guide.x, 12.5) << c.payload;
    else
      EXPECT_TRUE(std::isnan(guide.x)) << c.payload;
    if (c.has_y)
      EXPECT_EQ(guide.y, 40.0) << c.payload;
    else
      EXPECT_TRUE(std::isnan(guide.y)) << c.payload;
    EXPECT_EQ(guide.pen.color, gx::Color::RED);
    EXPECT_EQ(guide.pen.width, -1.0);
    EXPECT_EQ(guide.pen.style, gx::Pen::Solid);
  }
}

// The payload's byte form, as the toolkit hands it over.
std::wstring set_bytes(const std::string& bytes)
{
  data::GlyphObject object;
  // Earlier text shows that SetData replaces the payload, even when the bytes hold no whole
  // character.
  object.text = L"old";
  EXPECT_TRUE(object.SetData(bytes.size(), bytes.data()));
  return object.text;
}

TEST(StringDataObjectTest, PayloadFromBytes)
{
  // The length is passed because the bytes hold NULs, at which a plain C string would end.
  EXPECT_EQ(set_bytes(std::string("a\0b\0c", 5)), L"ab");  // the odd byte is ignored
  EXPECT_EQ(set_bytes(std::string("a", 1)), L"");
  // Low byte first, the units are 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  EXPECT_EQ(set_bytes(std::string("\x3d\xd8\x00\xde", 4)), L"\U0001F600");
  // The literal is split after \xd8 because a hex escape runs on over hex digits and would take in
  // the a.
  EXPECT_EQ(set_bytes(std::string("\x3d\xd8"
                                  "a\0",
                                  4)),
            L"\uFFFDa");                                        // a lone high surrogate
  EXPECT_EQ(set_bytes(std::string("\x00\xde", 2)), L"\uFFFD");  // a lone low surrogate
}

TEST(StringDataObjectTest, PayloadToBytes)
{
  data::RockGroupObject object;
  object.text = L"a\U0001F600";
  // One unit for the a and two for the surrogate pair, at 2 bytes each. GetDataHere is given no
  // length, so the size must hold before the 6-byte buffer is filled.
  ASSERT_EQ(object.GetDataSize(), 6u);
  std::string bytes(6, '\0');
  ASSERT_TRUE(object.GetDataHere(bytes.data()));
  EXPECT_EQ(bytes, std::string("a\0\x3d\xd8\x00\xde", 6));
  EXPECT_EQ(object.GetFormat().GetId(), wxS("kerrin2_rockgroup"));
}

// The XML text a shape writes, to compare shapes.
std::wstring xml_of(const gx::shape2::Shape& shape)
{
  pugi::xml_document doc;
  gx::Xml::write_image(doc.append_child("shape"), shape);
  return io::Xml::to_str(doc);
}

gx::shape2::Group sample()
{
  using namespace gx::shape2;
  Group group;
  group.push_back(std::make_unique<Polyline>(gx::Points2{{0, 0}, {10, 5}, {20, 0}}, false, false,
                                             gx::Pen(gx::Color::BLUE, 0.5, gx::Pen::Dash),
                                             gx::Brush(gx::Color::WHITE, 1)));
  group.push_back(std::make_unique<Text>(gx::Point2{3, 4}, L"Песчаник", gx::Font()));
  auto inner = std::make_unique<Group>();
  inner->push_back(
      std::make_unique<Rect>(gx::Rect{1, 2, 3, 4}, gx::Pen(), gx::Brush(gx::Color::RED)));
  // The nested group counts as one child, so the sample has size 3 although it holds four drawn
  // shapes.
  group.push_back(std::move(inner));
  return group;
}

TEST(ShapeObjectTest, ShapeReadsBackEqual)
{
  const gx::shape2::Group group = sample();
  data::ShapeObject object;
  object.set_shape(group);
  EXPECT_TRUE(object.GetText().StartsWith(wxS("<shape")));
  const gx::shape2::Group back = object.shape();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(xml_of(back), xml_of(group));
}

TEST(ShapeObjectTest, AnyRootElementReads)
{
  data::ShapeObject object;
  object.set_shape(sample());
  wxString text = object.GetText();
  // Both tags are renamed, so the text stays well formed.
  text.Replace(wxS("<shape"), wxS("<picture"));
  text.Replace(wxS("</shape>"), wxS("</picture>"));
  object.SetText(text);
  EXPECT_EQ(object.shape().size(), 3u);
}

TEST(ShapeObjectTest, BadTextThrowsIoError)
{
  // Balanced tags, 400 levels below the root: only the depth can make this text fail.
  std::wstring deep = L"<shape type=\"group\">";
  for (int i = 0; i < 400; ++i) deep += L"<s type=\"group\">";
  for (int i = 0; i < 400; ++i) deep += L"</s>";
  deep += L"</shape>";
  for (const std::wstring& text :
       {std::wstring(L"not xml <"), std::wstring(L"<shape><a></shape>"), deep}) {
    data::ShapeObject object;
    object.SetText(text);
    // SetText takes the bad text, and the error comes when the shape is read. The message is cut
    // to 40 characters because the deep text runs to thousands.
    EXPECT_THROW(object.shape(), io::Error) << text.substr(0, 40);
  }
}

}  // namespace
