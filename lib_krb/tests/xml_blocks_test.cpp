// The XML of blocks: dispatch by type, the document, header, body and version elements, the
// tracks and the header blocks, each read from elements written as files hold them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/core/xml.h>
#include <io/error.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/fmt/xml.h>
#include <krb/fmt/xml_writer.h>
#include <krb/version/version.h>

#include "block_samples.h"
#include "krx_samples.h"

namespace {

using krb::fmt::Xml;

// The root element of XML text; the document lives as long as the holder.
struct Element {
  pugi::xml_document xml;
  explicit Element(const std::string& text)
  {
    // The text is handed over as raw bytes, so the reader decodes it as it would the content of a
    // file.
    io::Xml::read(xml, std::vector<unsigned char>(text.begin(), text.end()));
  }
  pugi::xml_node node() const { return xml.document_element(); }
};

TEST(BlockXml, ReadsEveryKindByItsTypeAndUnknownTracksAsEmpty)
{
  auto doc = samples::every_kind();
  // Gathers the document, its sections and their direct children. The legend nested in the group
  // is not tested by itself; it is written and read only as part of its group.
  std::vector<const krb::Block*> blocks{doc.get()};
  for (const krb::Block& section : *doc) {
    blocks.push_back(&section);
    for (const krb::Block& child : section) blocks.push_back(&child);
  }
  for (const krb::Block* block : blocks) {
    if (dynamic_cast<const krb::BodyRanges*>(block)) continue;  // with the ranges' tests
    pugi::xml_document xml;
    pugi::xml_node node = xml.append_child("b");
    Xml::write(node, *block);
    std::unique_ptr<krb::Block> back = Xml::read(node, true);
    // A null result must stop the test here, because typeid on a dereferenced null pointer throws.
    ASSERT_TRUE(back) << node.attribute("type").value();
    // Compares the exact dynamic types, so a block read back as a base or derived kind fails.
    EXPECT_EQ(typeid(*back), typeid(*block));
    EXPECT_EQ(node.first_attribute().name(), std::string("type"));
  }

  // An unknown type that starts with body_ becomes an empty block and keeps its size, name, border
  // and bounds; the unknown child element does not prevent the reading.
  auto future = samples::read_xml_as<krb::EmptyBlock>(
      R"(<b type="body_future" size="33" name="F" border="1"><bounds x="1" y="2" w="3" h="4"/><x/></b>)");
  ASSERT_TRUE(future);
  EXPECT_EQ(future->size(), 33);
  EXPECT_EQ(future->name(), L"F");
  EXPECT_TRUE(future->border());
  EXPECT_EQ(future->bounds(), gx::Rect(1, 2, 3, 4));
  // Outside the body_ prefix an unknown type gives null, and so do a missing type and one in the
  // wrong case.
  for (const char* text : {R"(<b type="head_future"/>)", "<b/>", R"(<b type="Body"/>)"}) {
    Element e(text);
    EXPECT_FALSE(Xml::read(e.node(), true)) << text;
  }
}

TEST(BlockXml, CommonContentDefaultsToNoNameNoBorderAndTheBlocksBounds)
{
  auto text = samples::read_xml_as<krb::HeaderText>(R"(<b type="head_text"/>)");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name(), L"");
  EXPECT_FALSE(text->border());
  // Without a bounds element the block keeps those it was constructed with, not an empty
  // rectangle.
  EXPECT_EQ(text->bounds(), krb::HeaderText().bounds());

  krb::HeaderText named(L"Title");
  named.set_border(false);
  samples::place(named, {5, 6, 70, 8});
  pugi::xml_document xml;
  Xml::write_block(xml.append_child("b"), named);
  const pugi::xml_node node = xml.document_element();
  // The fallback of -1 tells a written 0 from a missing attribute: a block states its absent
  // border outright.
  EXPECT_EQ(io::Xml::read_attr(node, "border", -1.0), 0);
  krb::HeaderText back;
  Xml::read_block(node, back);
  EXPECT_EQ(back.name(), L"Title");
  EXPECT_FALSE(back.border());
  EXPECT_EQ(back.bounds(), gx::Rect(5, 6, 70, 8));
}

TEST(BlockXml, DocumentElementKeepsValuesAndGuidesOnlyWithData)
{
  krb::Document plain;
  plain.set_border(false);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  Xml::write_document(node, plain);
  // Unlike other blocks, a document without a border leaves the attribute out instead of writing
  // 0.
  EXPECT_FALSE(node.attribute("border"));
  EXPECT_FALSE(node.attribute("name"));
  EXPECT_FALSE(node.child("data"));
  EXPECT_FALSE(node.child("view"));

  krb::Document full;
  full.set_name(L"/tmp/sheet.krx");
  full.set_pen({gx::Color::RED, 1.5, gx::Pen::Dash});
  full.values().set_value(L"WELL", L"7");
  full.guides().push_back(gx::Guide(10, gx::NaN, gx::Pen()));
  pugi::xml_document full_xml;
  pugi::xml_node full_node = full_xml.append_child("b");
  Xml::write_document(full_node, full);
  EXPECT_EQ(io::Xml::read_attr(full_node, "border", 0.0), 1);
  // Both passes read the same element. With data the first value is the stored WELL and the guide
  // arrives; without it the value already in the target stays and no guide is added. Border and
  // pen are read either way, and the path set as the name never comes back.
  for (bool with_data : {true, false}) {
    krb::Document back;
    back.values().set_value(L"KEPT", L"1");
    Xml::read_document(full_node, back, with_data);
    EXPECT_EQ(back.name(), L"");
    EXPECT_TRUE(back.border());
    EXPECT_EQ(back.pen(), full.pen());
    EXPECT_EQ(back.values().pairs().front().first, with_data ? L"WELL" : L"KEPT");
    EXPECT_EQ(back.guides().size(), with_data ? 1u : 0u);
  }
}

// Values the depth axis cannot take keep those of a new body (scale 200, linear).
TEST(BlockXml, BodyKeepsItsDepthAxisValid)
{
  struct Case {
    std::string depth;
    double scale;
    double base;  // NaN: linear
  };
  // The lowest scale shown as accepted is 1, so 0.5 falls back to 200, as do empty, non-numeric
  // and infinite ones. A log base of 1, below 1, empty or infinite leaves the axis linear, which
  // is stored as NaN.
  const Case cases[] = {
      {R"(scale="500" logbase="10")", 500, 10},
      {R"(scale="1")", 1, gx::NaN},
      {R"(scale="0.5" logbase="1")", 200, gx::NaN},
      {R"(scale="" logbase="0.5")", 200, gx::NaN},
      {R"(scale="deep" logbase="")", 200, gx::NaN},
      {R"(scale="inf" logbase="inf")", 200, gx::NaN},
      {"", 200, gx::NaN},
  };
  for (const Case& c : cases) {
    auto body = samples::read_xml_as<krb::Body>(R"(<b type="body"><depth min="100" max="200" )" +
                                                c.depth + "/></b>");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->scaler().scale(), c.scale) << c.depth;
    // Linear is NaN on both sides, which EXPECT_EQ would report as different.
    EXPECT_TRUE(gx::same(body->scaler().log_base(), c.base)) << c.depth;
    EXPECT_EQ(body->depth(), gx::Range(100, 200));
  }
  // Read without data, the body keeps its scale but drops the stored 100 to 200 range, so the
  // depth is empty.
  auto template_body = samples::read_xml_as<krb::Body>(
      R"(<b type="body"><depth min="100" max="200" scale="300"/></b>)", false);
  ASSERT_TRUE(template_body);
  EXPECT_EQ(template_body->depth(), gx::Range::EMPTY);
  EXPECT_EQ(template_body->scaler().scale(), 300);

  krb::Body log;
  log.set_scale(1000);
  log.set_log_base(10);
  // A range open at one end must survive: the NaN minimum comes back as NaN and the 50 is kept.
  log.set_depth({gx::NaN, 50});
  auto back = samples::xml_round_trip<krb::Body>(log);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->scaler().scale(), 1000);
  EXPECT_EQ(back->scaler().log_base(), 10);
  EXPECT_EQ(back->depth(), gx::Range(gx::NaN, 50));
}

TEST(BlockXml, VersionKeepsTheLowEightBits)
{
  struct Case {
    std::string text;
    std::wstring version;
  };
  // 300 is 256 + 44, so it becomes 44, and -1 has all of its low eight bits set, giving 255. 1e30
  // and nan are not usable whole numbers and give 0, as missing attributes do.
  const Case cases[] = {
      {R"(<v programm="2" major="300" minor="255" date="07.04.2026"/>)", L"2.44.255 (07.04.2026)"},
      {R"(<v programm="-1" major="1e30" minor="nan"/>)", L"255.0.0"},
      {"<v/>", L"0.0.0"},
  };
  for (const Case& c : cases) {
    Element e(c.text);
    EXPECT_EQ(Xml::read_version(e.node()).as_string(), c.version) << c.text;
  }
  // A null node gives the running version, whereas an element without attributes gives 0.0.0.
  EXPECT_EQ(Xml::read_version(pugi::xml_node()).as_string(), krb::Version().as_string());
}

TEST(BlockXml, HeaderKeepsItsMinimumSize)
{
  krb::Header header;
  // The two sides differ, so swapping them in writing or reading would show.
  header.set_min_size({120, 35});
  auto back = samples::xml_round_trip<krb::Header>(header);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->min_size(), gx::Point2(120, 35));
}

}  // namespace
