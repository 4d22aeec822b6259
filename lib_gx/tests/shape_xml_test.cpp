#include <gx/core/xml.h>
#include <gx/shape2/shape.h>

#include "shape_samples.h"

#include <io/error.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace gx::shape2;

using namespace shape_samples;

std::string xml_of(const pugi::xml_node& node)
{
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Reads the picture back from the XML text of one element.
Group read(const std::string& xml)
{
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str()));
  return gx::Xml::read_image(doc.first_child());
}

template <class T>
const T& member(const Group& g, std::size_t i)
{
  auto it = g.begin() + static_cast<std::ptrdiff_t>(i);
  const T* shape = dynamic_cast<const T*>(it->get());
  EXPECT_NE(shape, nullptr) << "member " << i << " is of another kind";
  return *shape;
}

TEST(ShapeXml, GroupRoundTripKeepsOrderAndNesting)
{
  Group picture;
  picture.push_back(
      std::make_unique<Polyline>(gx::Points2{{0, 0}, {10, 5}, {20, 0}}, true, true, dashed, green));
  gx::Font font;
  font.bold = true;
  font.angle = 90;
  picture.push_back(std::make_unique<Text>(gx::Point2{5, 6}, L"Пласт 1", font));
  picture.push_back(std::make_unique<Arrow>(gx::Point2{1, 2}, gx::Point2{3, 4}, red,
                                            gx::ArrowEnd{2.5, 0.75, true}));
  auto nested = std::make_unique<Group>();
  nested->push_back(std::make_unique<Ellipse>(gx::Rect{1, 1, 4, 2}, red, no_brush));
  auto deeper = std::make_unique<Group>();
  deeper->push_back(std::make_unique<Rect>(gx::Rect{-1, -2, 3, 4}, red, green));
  nested->push_back(std::move(deeper));
  picture.push_back(std::move(nested));

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("picture");
  gx::Xml::write_image(node, picture);
  EXPECT_STREQ(node.first_attribute().name(), "type");

  const Group back = read(xml_of(node));
  ASSERT_EQ(back.size(), 4u);
  const auto& poly = member<Polyline>(back, 0);
  EXPECT_EQ(poly.points(), (gx::Points2{{0, 0}, {10, 5}, {20, 0}}));
  EXPECT_TRUE(poly.closed);
  EXPECT_TRUE(poly.curved);
  EXPECT_EQ(poly.pen, dashed);
  EXPECT_EQ(poly.brush, green);

  const auto& text = member<Text>(back, 1);
  EXPECT_EQ(text.text, L"Пласт 1");
  EXPECT_EQ(text.position, (gx::Point2{5, 6}));
  EXPECT_EQ(text.font, font);
  EXPECT_EQ(text.bounds(), member<Text>(picture, 1).bounds());

  const auto& arrow = member<Arrow>(back, 2);
  EXPECT_EQ(arrow.start, (gx::Point2{1, 2}));
  EXPECT_EQ(arrow.stop, (gx::Point2{3, 4}));
  EXPECT_EQ(arrow.pen, red);
  EXPECT_EQ(arrow.head.length, 2.5);
  EXPECT_EQ(arrow.head.width, 0.75);
  EXPECT_TRUE(arrow.head.closed);

  const auto& inner = member<Group>(back, 3);
  EXPECT_EQ(inner.parent(), &back);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(member<Ellipse>(inner, 0).bounds(), (gx::Rect{1, 1, 4, 2}));
  EXPECT_EQ(member<Ellipse>(inner, 0).brush, no_brush);
  const auto& innermost = member<Group>(inner, 1);
  ASSERT_EQ(innermost.size(), 1u);
  EXPECT_EQ(member<Rect>(innermost, 0).bounds(), (gx::Rect{-1, -2, 3, 4}));
  EXPECT_EQ(back.bounds(), picture.bounds());

  // Writing what was read gives the same XML.
  pugi::xml_document again;
  gx::Xml::write_image(again.append_child("picture"), back);
  EXPECT_EQ(xml_of(again.first_child()), xml_of(node));
}

TEST(ShapeXml, ElementForms)
{
  struct Case {
    const char* what;
    std::unique_ptr<Shape> shape;
    const char* xml;
  };
  Case cases[] = {
      {"transparent pen and empty brush write no children",
       std::make_unique<Rect>(gx::Rect{1, 2, 3, 4},
                              gx::Pen{gx::Color(0), 0.5, gx::Pen::Transparent}, no_brush),
       R"(<n type="rect"><p x="1" y="2" w="3" h="4"/></n>)"},
      {"open polyline", std::make_unique<Polyline>(gx::Point2{0, 0}, gx::Point2{1, 2}, red),
       R"(<n type="polyline"><pen color="FF0000" w="0.5"/><p x="0" y="0"/><p x="1" y="2"/></n>)"},
      {"arrow without brush",
       std::make_unique<Arrow>(gx::Point2{0, 0}, gx::Point2{1, 0}, red, gx::ArrowEnd{}),
       R"(<n type="arrow"><pen color="FF0000" w="0.5"/><start x="0" y="0"/><stop x="1" y="0"/>)"
       R"(<end length="3" width="1"/></n>)"},
      {"empty group", std::make_unique<Group>(), R"(<n type="group"/>)"},
  };
  for (auto& c : cases) {
    pugi::xml_document doc;
    gx::Xml::write_image(doc.append_child("n"), *c.shape);
    EXPECT_EQ(xml_of(doc.first_child()), c.xml) << c.what;
  }
}

TEST(ShapeXml, ReadingDefaultsAndSkips)
{
  // A single shape reads back as a group holding it.
  const Group single = read(R"(<n type="rect"><p x="1" y="2" w="3" h="4"/></n>)");
  ASSERT_EQ(single.size(), 1u);
  const auto& r = member<Rect>(single, 0);
  EXPECT_EQ(r.bounds(), (gx::Rect{1, 2, 3, 4}));
  EXPECT_EQ(r.pen.style.count, 0u) << "no pen child: no line";
  EXPECT_EQ(r.brush, no_brush);
  EXPECT_EQ(r.parent(), &single);

  const Group poly =
      read(R"(<n type="polyline" closed="1"><p x="1" y="1"/><p x="2"/><p x="3" y="3"/></n>)");
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(member<Polyline>(poly, 0).points(), (gx::Points2{{1, 1}, {3, 3}}))
      << "a point without y is dropped";
  EXPECT_TRUE(member<Polyline>(poly, 0).closed) << "two points read back closed";

  const Group arrow = read(R"(<n type="arrow"><stop x="5" y="0"/></n>)");
  const auto& a = member<Arrow>(arrow, 0);
  EXPECT_EQ(a.head.length, 3);
  EXPECT_EQ(a.head.width, 1);
  EXPECT_FALSE(a.head.closed);
  EXPECT_EQ(a.start, (gx::Point2{0, 0}));
  EXPECT_EQ(a.stop, (gx::Point2{5, 0}));

  const Group text = read(R"(<n type="text" text="a"><p x="1" y="2"/></n>)");
  EXPECT_EQ(member<Text>(text, 0).font, gx::Font()) << "no font child: the default font";
  const Group unnamed = read(R"(<n type="text" text="a"><font size="10"/></n>)");
  EXPECT_EQ(member<Text>(unnamed, 0).font.name, L"");
  EXPECT_EQ(member<Text>(unnamed, 0).font.size, 10);

  const Group skipped =
      read(R"(<n type="group"><s type="rect"/><s/><s type="circle"/><x type="rect"/>)"
           R"(<s type="ellipse"/></n>)");
  ASSERT_EQ(skipped.size(), 2u);
  member<Rect>(skipped, 0);
  member<Ellipse>(skipped, 1);

  EXPECT_TRUE(read(R"(<n type="circle"/>)").empty());
  EXPECT_TRUE(gx::Xml::read_image(pugi::xml_node()).empty());
}

// Builds the text of groups nested `levels` deep around one rectangle.
std::string nested_groups(int levels)
{
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += i == 0 ? R"(<n type="group">)" : R"(<s type="group">)";
    close = (i == 0 ? "</n>" : "</s>") + close;
  }
  return open + R"(<s type="rect"><p x="1" y="1" w="1" h="1"/></s>)" + close;
}

TEST(ShapeXml, DepthLimit)
{
  Group deep = read(nested_groups(256));
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep.bounds(), (gx::Rect{1, 1, 1, 1}));

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(nested_groups(257).c_str()));
  Group target;
  target.push_back(std::make_unique<Rect>(gx::Rect{0, 0, 1, 1}, red, green));
  try {
    gx::Xml::read_image(doc.first_child(), target);
    FAIL() << "no error for 257 levels";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"256"), std::wstring::npos) << e.what();
  }
  EXPECT_TRUE(target.empty()) << "the group is left empty, never half-filled";
  EXPECT_EQ(target.bounds(), gx::Rect::EMPTY);
}

}  // namespace
