// The XML forms of document values, table sizes and depth marks, and the rule for whole
// numbers that every reader of the document's XML follows.

#include <krb/fmt/xml.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <io/xml.h>

#include <krb/depth_mark.h>
#include <krb/key_values.h>
#include <krb/sizes.h>

namespace {

using krb::fmt::Xml;

// The root element of the text.
pugi::xml_node parse(pugi::xml_document& doc, const std::wstring& text)
{
  // The node returned below is only a handle into doc, so the caller has to keep doc alive for as
  // long as it uses the node.
  io::Xml::read(doc, std::wstring_view(text), L"test");
  return doc.document_element();
}

// Collects the names in document order, so one comparison checks which attributes were written,
// which were left out and in what order they stand.
std::vector<std::string> attribute_names(const pugi::xml_node& node)
{
  std::vector<std::string> names;
  for (const pugi::xml_attribute& a : node.attributes()) names.push_back(a.name());
  return names;
}

}  // namespace

// Both readers drop the fraction toward zero and return the caller's default for a missing, empty,
// non-numeric, infinite or out-of-range value; nothing is clamped to the nearest limit.
TEST(WholeNumberXml, CutTowardZeroOrDefault)
{
  struct Case {
    const wchar_t* xml;
    std::int64_t int64;
    std::int32_t int32;
  };
  // The range is judged per target type: 3e9 fits 64 bits but exceeds 2147483647, so only the
  // 32-bit reader falls back to -1. 1e19 and -9.3e18 lie outside even the 64-bit range, while
  // -2147483648 is the lowest 32-bit value and is still taken. It is spelled -2147483647 - 1
  // because 2147483648 alone does not fit an int.
  const Case cases[] = {
      {L"<n v='7.9'/>", 7, 7},
      {L"<n v='-7.9'/>", -7, -7},
      {L"<n/>", -1, -1},
      {L"<n v=''/>", -1, -1},
      {L"<n v='abc'/>", -1, -1},
      {L"<n v='inf'/>", -1, -1},
      {L"<n v='1e19'/>", -1, -1},
      {L"<n v='-9.3e18'/>", -1, -1},
      {L"<n v='3e9'/>", 3000000000LL, -1},
      {L"<n v='-2147483648'/>", -2147483648LL, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    const pugi::xml_node node = parse(doc, c.xml);
    // No row holds a genuine -1, so -1 in a result can only be the default.
    EXPECT_EQ(Xml::read_int64(node, "v", -1), c.int64) << c.xml;
    EXPECT_EQ(Xml::read_int(node, "v", -1), c.int32) << c.xml;
  }
}

TEST(TextFlagXml, TrueFalseAndMissing)
{
  struct Case {
    const wchar_t* xml;
    bool value;
  };
  // A missing flag counts as true but an empty one as false, so leaving the attribute out and
  // writing it blank mean opposite things. The digits 1 and 0 and the word Yes are understood as
  // well.
  const Case cases[] = {
      {L"<n/>", true},         {L"<n f='true'/>", true}, {L"<n f='false'/>", false},
      {L"<n f='1'/>", true},   {L"<n f='0'/>", false},   {L"<n f=''/>", false},
      {L"<n f='Yes'/>", true},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    EXPECT_EQ(Xml::read_bool(parse(doc, c.xml), "f"), c.value) << c.xml;
  }
  // Writing uses only the words true and false, although reading accepts more forms.
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("n");
  Xml::write_bool(node, "a", true);
  Xml::write_bool(node, "b", false);
  EXPECT_STREQ(node.attribute("a").value(), "true");
  EXPECT_STREQ(node.attribute("b").value(), "false");
}

TEST(SizesXml, WritesOnlySizesApartFromTheDefault)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("cols");
  // The count goes to c, the default to s, and each size that differs goes to s plus its
  // zero-based index. 12.0004 is close enough to the default 12 to count as equal, so there is no
  // s2.
  Xml::write_sizes(node, krb::Sizes({12, 15, 12.0004}, 12));
  EXPECT_EQ(attribute_names(node), (std::vector<std::string>{"c", "s", "s1"}));
  EXPECT_STREQ(node.attribute("c").value(), "3");
  EXPECT_STREQ(node.attribute("s").value(), "12");
  EXPECT_STREQ(node.attribute("s1").value(), "15");

  // The omitted sizes are filled in from s, so the third one returns as exactly 12 and its small
  // difference is lost.
  const krb::Sizes back = Xml::read_sizes(node);
  EXPECT_EQ(back.sizes, (std::vector<double>{12, 15, 12}));
  EXPECT_EQ(back.default_size, 12);
}

TEST(SizesXml, NotANumberSizesAndDefaults)
{
  // A NaN size is written against a numeric default (and reads back as the default, since
  // only numbers are taken); both NaN count as equal.
  struct Case {
    std::vector<double> sizes;
    double def;
    std::vector<std::string> names;
    double first;
  };
  // In the first row the 4 equals the default and is left out, while the NaN is written as s0 and
  // then read back as 4. In the second row the NaN matches the NaN default and is left out, so
  // only the 4 is written, as s1.
  const Case cases[] = {
      {{NAN, 4}, 4, {"c", "s", "s0"}, 4},
      {{NAN, 4}, NAN, {"c", "s", "s1"}, NAN},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("cols");
    Xml::write_sizes(node, krb::Sizes(c.sizes, c.def));
    EXPECT_EQ(attribute_names(node), c.names);
    const krb::Sizes back = Xml::read_sizes(node);
    ASSERT_EQ(back.sizes.size(), 2u);
    // A plain == is false for two NaN, so the comparison goes through gx::same.
    EXPECT_TRUE(gx::same(back.sizes[0], c.first)) << back.sizes[0];
    EXPECT_EQ(back.sizes[1], 4);
  }
}

TEST(SizesXml, ReadsDamagedCountsWithinBounds)
{
  struct Case {
    const wchar_t* xml;
    std::size_t count;
    double def;
    std::vector<double> first;  // the leading entries to compare
  };
  // Without a usable s the default is 10. A count of 2.9 is cut to 2, and a negative, NaN or
  // missing count gives no sizes. 1e9 is capped at 65536, yet 1e300 gives none. Entries past the
  // count are ignored, s01 is not taken for s1, and of two s1 attributes the first wins, which
  // gives 10, 4, 10.
  const Case cases[] = {
      {L"<s c='2' s='7' s5='1'/>", 2, 7, {7, 7}},
      {L"<s c='2'/>", 2, 10, {10, 10}},
      {L"<s c='2.9' s0='3' s1=''/>", 2, 10, {3, 10}},
      {L"<s c='3' s01='5' s2='x' s1='4' s1='6'/>", 3, 10, {10, 4, 10}},
      {L"<s c='-1' s0='3'/>", 0, 10, {}},
      {L"<s c='nan'/>", 0, 10, {}},
      {L"<s c='1e9' s65535='2' s65536='9'/>", 65536, 10, {10}},
      {L"<s c='1e300'/>", 0, 10, {}},
      {L"<s/>", 0, 10, {}},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    const krb::Sizes sizes = Xml::read_sizes(parse(doc, c.xml));
    // Stops the test on a wrong count, since the loop below indexes the sizes without a check.
    ASSERT_EQ(sizes.sizes.size(), c.count) << c.xml;
    EXPECT_EQ(sizes.default_size, c.def) << c.xml;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(sizes.sizes[i], c.first[i]) << c.xml;
  }
  // 65535 is the last index under the cap and is still read, while s65536 in the table above falls
  // outside it.
  pugi::xml_document doc;
  const krb::Sizes capped = Xml::read_sizes(parse(doc, L"<s c='1e9' s65535='2'/>"));
  EXPECT_EQ(capped.sizes.back(), 2);
  EXPECT_EQ(Xml::read_sizes(pugi::xml_node()).sizes.size(), 0u);
}

TEST(ValuesXml, RoundTripAndKeysWithoutCase)
{
  krb::KeyValues values;
  // The angle brackets must be escaped on writing, and the empty value below must survive as a
  // pair of its own.
  values.set_value(L"WELL", L"Kerrin-1 <east>");
  values.set_value(L"Field", L"");
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("data");
  Xml::write_values(node, values);
  EXPECT_EQ(Xml::read_values(node).pairs(), values.pairs());

  pugi::xml_document doc2;
  // Well and WELL are the same key: the pair keeps the first spelling and takes the last value.
  // The x element adds no pair.
  const krb::KeyValues merged =
      Xml::read_values(parse(doc2, L"<d><r k='Well' v='1'/><x k='a'/><r k='WELL' v='2'/></d>"));
  ASSERT_EQ(merged.pairs().size(), 1u);
  EXPECT_EQ(merged.pairs()[0].first, L"Well");
  EXPECT_EQ(merged.pairs()[0].second, L"2");
  EXPECT_TRUE(Xml::read_values(pugi::xml_node()).pairs().empty());
}

TEST(DepthMarkXml, RoundTrip)
{
  krb::DepthMark mark(1250.25, L"Top & base");
  mark.set_extent({2.5, 17});
  mark.set_text_offset({1.5, -2});
  // Pen and font get the same colour because reading gives both the font's colour; with two
  // different colours the marks would not compare equal below.
  mark.set_pen(gx::Pen(gx::Color(0, 128, 0), 0.3, gx::Pen::Dash));
  gx::Font font;
  font.size = 9;
  font.bold = true;
  font.color = gx::Color(0, 128, 0);
  mark.set_font(font);
  mark.set_show_depth(false);

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("mark");
  Xml::write_depth_mark(node, mark);
  EXPECT_STREQ(node.attribute("show_depth").value(), "false");
  const krb::DepthMark back = Xml::read_depth_mark(node);
  EXPECT_TRUE(back.equal(mark));
  // A missing show_depth reads as true, so false can only come from the written attribute.
  EXPECT_FALSE(back.show_depth());
}

TEST(DepthMarkXml, DefaultsAndSharedColour)
{
  pugi::xml_document doc;
  // The pen asks for red and the font for blue, and both come back blue, while the pen keeps its
  // own width of 1. The missing extent reads as NaN at both ends.
  const krb::DepthMark mark = Xml::read_depth_mark(parse(
      doc, L"<mark depth='5'><pen color='FF0000' w='1'/><font size='10' color='0000FF'/></mark>"));
  EXPECT_EQ(mark.depth(), 5);
  EXPECT_TRUE(std::isnan(mark.extent().min));
  EXPECT_TRUE(std::isnan(mark.extent().max));
  EXPECT_TRUE(mark.show_depth());
  EXPECT_EQ(mark.pen().color, gx::Color(0, 0, 255));
  EXPECT_EQ(mark.font().color, gx::Color(0, 0, 255));
  EXPECT_EQ(mark.pen().width, 1);
  EXPECT_EQ(mark.text(), L"");

  // A null node is accepted and gives a mark whose depth is NaN, not zero.
  const krb::DepthMark empty = Xml::read_depth_mark(pugi::xml_node());
  EXPECT_TRUE(std::isnan(empty.depth()));
  EXPECT_TRUE(empty.show_depth());
}
