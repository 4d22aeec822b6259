// Interval chains in XML: every payload kind and edge form reads back as written, edges are
// found again by value, and damaged elements are passed over or refused as documented.

#include <krb/fmt/xml.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/floating/ranges.h>
#include <io/error.h>
#include <io/xml.h>

#include <krb/block/body_text.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

namespace {

using gx::floating::Edge;
using gx::floating::Iterator;
using gx::floating::Range;
using gx::floating::Ranges;
using krb::fmt::Xml;

// Each wide character is cut down to one char, which is enough for the ASCII used in these tests.
// Other characters could come out changed, and two different texts could then read alike.
std::string narrow(const std::wstring& text)
{
  return std::string(text.begin(), text.end());
}

// The casts are tried in turn and the first match wins, so a type derived from another one tested
// here has to come before it. Null fails every cast and gives an empty string, while a payload of
// some other type gives "other", so the two cannot be confused in a comparison.
std::string describe(const gx::floating::RangeData* data)
{
  std::ostringstream os;
  if (const auto* smart = dynamic_cast<const krb::SmartTextRange*>(data)) {
    os << "smart";
    for (const std::wstring& line : smart->lines()) os << " [" << narrow(line) << "]";
  } else if (const auto* text = dynamic_cast<const krb::TextRange*>(data)) {
    os << "text [" << narrow(text->text().text) << "]";
  } else if (const auto* row = dynamic_cast<const krb::TableRowRange*>(data)) {
    os << "row";
    for (const krb::ColorCell& c : row->cells())
      os << " [" << narrow(c.text) << " " << c.color.value << " " << c.back_color.value << "]";
  } else if (const auto* rock = dynamic_cast<const krb::RockRange*>(data)) {
    os << "rock";
    for (const krb::rock::Layer& l : rock->layers()) {
      os << " [" << narrow(l.name()) << (l.cut() ? " cut" : "");
      for (const gx::Point2& p : l) os << " " << p;
      os << "]";
    }
  } else if (const auto* color = dynamic_cast<const krb::ColorRange*>(data)) {
    os << "color " << color->color().value;
  } else if (const auto* curve = dynamic_cast<const krb::CurveRange*>(data)) {
    // Colour and style come first, then the title in brackets and the offset; a payload with
    // nothing set reads "curve 0/0 [] (0, 0)".
    os << "curve " << curve->brush().color.value << "/" << curve->brush().style << " ["
       << narrow(curve->title().text) << "] " << curve->offset();
  } else if (data) {
    os << "other";
  }
  return os.str();
}

// There is no "other" branch here: a payload that is neither text nor pen gives an empty string,
// just as null does.
std::string describe(const gx::floating::EdgeData* data)
{
  std::ostringstream os;
  if (const auto* text = dynamic_cast<const krb::TextEdge*>(data)) {
    os << "text [" << narrow(text->text().text) << "]";
  } else if (const auto* pen = dynamic_cast<const krb::PenEdge*>(data)) {
    const gx::Pen& p = pen->pen();
    os << "pen " << p.color.value << "/" << p.width << "/" << p.style.count;
  }
  return os.str();
}

// The chain as text: every edge with its delta and payload, every range with its payload.
std::string describe(const Ranges& ranges)
{
  std::ostringstream os;
  // The last edge has no next range, so the walk ends on an edge line. A gap is a range with null
  // data and prints as a bare "  r ", which keeps it visible in the expected texts. The delta is
  // printed apart from the value and only when it is not 0.
  for (Iterator<Edge> e(ranges.first_edge()); e; ++e) {
    os << "e " << e->value();
    if (e->delta() != 0) os << " d " << e->delta();
    if (e->data()) os << " " << describe(e->data());
    os << "\n";
    if (Range* r = e->next_range()) os << "  r " << describe(r->data()) << "\n";
  }
  return os.str();
}

// The chain is read back from the node it was written to, not from parsed text. The text form is
// made only when the caller asks for it, to search it or to show it on failure.
Ranges round_trip(const Ranges& ranges, std::string* xml = nullptr)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("data");
  Xml::write_ranges(node, ranges);
  if (xml) *xml = narrow(io::Xml::to_str(node));
  Ranges back;
  Xml::read_ranges(node, back);
  return back;
}

// The root element is handed over whatever its name, so the cases may use d or data. An error
// thrown while reading leaves here without the partly filled chain.
Ranges read(const std::wstring& text)
{
  pugi::xml_document doc;
  io::Xml::read(doc, std::wstring_view(text), L"test");
  Ranges ranges;
  Xml::read_ranges(doc.document_element(), ranges);
  return ranges;
}

// T needs a default constructor and set_text. The new object is returned as a raw pointer that the
// callers pass straight on to insert or set and do not delete.
template <class T>
T* text_payload(const std::wstring& text)
{
  auto* t = new T();
  t->set_text(text);
  return t;
}

// A chain holding every stored payload kind and every edge form.
Ranges every_payload()
{
  Ranges ranges;
  // Nothing is inserted between 1 and 2, so the chain gets a range without payload there. The
  // braces and the empty middle line must survive as they are.
  ranges.insert({0, 1}, gx::Range::EMPTY, new krb::SmartTextRange({L"{Sand} fine", L"", L"grey"}));
  // The text holds characters that XML has to escape.
  ranges.insert({2, 3}, gx::Range::EMPTY, text_payload<krb::TextRange>(L"Line <b>bold</b> & more"));
  ranges.insert({3, 4}, gx::Range::EMPTY,
                new krb::TableRowRange({krb::ColorCell(), krb::ColorCell(L"x", gx::Color(255, 0, 0),
                                                                         gx::Color(255, 255, 0))}));
  auto* rock = new krb::RockRange();
  krb::rock::Layer sand(L"Sand", true);
  sand.push_back({1, 2});
  sand.push_back({-3, 4.5});
  rock->layers().append(sand);
  rock->layers().append(krb::rock::Layer(L"Clay"));
  ranges.insert({4, 5}, gx::Range::EMPTY, rock);
  ranges.insert({5, 6}, gx::Range::EMPTY, new krb::ColorRange(gx::Color(0, 128, 255)));
  auto* stats = new krb::CurveRange();
  stats->set_brush(gx::Brush(gx::Color(10, 20, 30), 0));
  stats->title().text = L"Mean GR";
  stats->set_offset({2, 3});
  ranges.insert({6, 7}, gx::Range::EMPTY, stats);
  ranges.insert({7, 8}, gx::Range::EMPTY, new krb::CurveRange());

  // Edges come into being with the ranges, so their payloads and deltas can be set only after all
  // the inserts above.
  ranges.find_edge_value(1, 0.001)->set(text_payload<krb::TextEdge>(L"top"));
  ranges.find_edge_value(2, 0.001)->set_delta(0.5, false);
  ranges.find_edge_value(3, 0.001)->set(
      new krb::PenEdge(gx::Pen(gx::Color(0, 0, 255), 0.3, gx::Pen::Dash)));
  ranges.find_edge_value(4, 0.001)->set(
      new krb::PenEdge(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent)));
  Edge* small = ranges.find_edge_value(5, 0.001);
  small->set(text_payload<krb::TextEdge>(L"base"));
  // The round trip expects no d attribute for this edge and still wants equal descriptions, so a
  // delta this small has to count as 0 in the chain itself too.
  small->set_delta(0.0005, false);
  return ranges;
}

}  // namespace

TEST(RangesXml, EveryPayloadAndEdgeFormRoundTrips)
{
  const Ranges ranges = every_payload();
  std::string xml;
  const Ranges back = round_trip(ranges, &xml);
  // Equal descriptions alone would not show needless attributes or elements in the XML, hence the
  // searches in the text below.
  EXPECT_EQ(describe(back), describe(ranges)) << xml;
  // The gap, the moved edge without payload, the transparent pen and the bare curve range
  // store nothing beyond what they must.
  EXPECT_NE(xml.find("<r min=\"1\" max=\"2\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<e v=\"2\" d=\"0.5\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<e v=\"4\" type=\"pen\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<e v=\"5\" type=\"text\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<r min=\"7\" max=\"8\" type=\"curve\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c />"), std::string::npos) << "a default cell has no attributes\n" << xml;
  EXPECT_EQ(xml.find("e v=\"0\""), std::string::npos) << "a plain edge is not stored\n" << xml;
}

TEST(RangesXml, EmptyChainAndLoneEdge)
{
  std::string xml;
  EXPECT_EQ(describe(round_trip(Ranges(), &xml)), "");
  EXPECT_EQ(xml.find("<r"), std::string::npos);

  // A plain edge inside a chain can be left out because the ranges beside it bring it back. A lone
  // edge has no range, so it must be stored even with no payload, or the chain would come back
  // empty.
  for (gx::floating::EdgeData* data :
       {static_cast<gx::floating::EdgeData*>(nullptr),
        static_cast<gx::floating::EdgeData*>(text_payload<krb::TextEdge>(L"only"))}) {
    Ranges lone;
    lone.insert(5, data);
    EXPECT_EQ(describe(round_trip(lone, &xml)), describe(lone)) << xml;
  }
}

TEST(RangesXml, CloseEdgesKeepTheirOwnPayloads)
{
  // Edges at 10.000 and 10.005 lie within the search tolerance of each other.
  Ranges ranges;
  ranges.insert({9, 10}, gx::Range::EMPTY, nullptr);
  ranges.insert({10, 10.005}, gx::Range::EMPTY, nullptr);
  ranges.insert({10.005, 11}, gx::Range::EMPTY, nullptr);
  ranges.find_edge_value(10, 0.001)->set(text_payload<krb::TextEdge>(L"A"));
  // Both tolerances used for these lookups are smaller than the 0.005 between the two edges, so
  // each lookup can reach only one of them.
  ranges.find_edge_value(10.005, 0.0001)->set(text_payload<krb::TextEdge>(L"B"));
  ranges.find_edge_value(10.005, 0.0001)->set_delta(0.3, false);
  EXPECT_EQ(describe(round_trip(ranges)), describe(ranges));

  // Elements whose values are near but not exact take the nearest edge not yet taken.
  struct Case {
    const wchar_t* edges;
    const char* expected;
  };
  // In the second case 10.004 is 0.001 from 10.005 and 0.004 from 10, so B goes to the upper edge
  // although it comes first. In the third, A takes 10, and B with the same value has to go on to
  // 10.005, 0.004 away. In the last, 10.02 is 0.015 from the nearest edge, which is too far, and
  // an element without v matches nothing.
  const Case cases[] = {
      {L"<e v='10.005' type='text'><t>B</t></e><e v='10' type='text'><t>A</t></e>",
       "e 10 text [A] e 10.005 text [B]"},
      {L"<e v='10.004' type='text'><t>B</t></e><e v='10.001' type='text'><t>A</t></e>",
       "e 10 text [A] e 10.005 text [B]"},
      {L"<e v='10.001' type='text'><t>A</t></e><e v='10.001' type='text'><t>B</t></e>",
       "e 10 text [A] e 10.005 text [B]"},
      {L"<e v='10.002' type='text'><t>A</t></e>", "e 10 text [A] e 10.005"},
      {L"<e v='10.02' type='text'><t>A</t></e><e type='text'><t>B</t></e>", "e 10 e 10.005"},
  };
  for (const Case& c : cases) {
    const Ranges back = read(
        L"<data><r min='9' max='10'/><r min='10' max='10.005'/>"
        L"<r min='10.005' max='11'/>" +
        std::wstring(c.edges) + L"</data>");
    std::string edges;
    // Starts at edge 10 and stops before 11, so only the two close edges are compared.
    for (Iterator<Edge> e(back.find_edge_value(10, 0.001)); e && e->value() < 11; ++e)
      edges += (edges.empty() ? "" : " ") + std::string("e ") +
               (e->value() == 10 ? "10" : "10.005") + (e->data() ? " " + describe(e->data()) : "");
    EXPECT_EQ(edges, c.expected) << narrow(c.edges);
  }
}

TEST(RangesXml, LenientReading)
{
  struct Case {
    const wchar_t* xml;
    const char* expected;
  };
  // A colour that is missing or unreadable gives 16777215 for a colour range but 0 for a curve
  // range, and "stats" is read as a curve payload. A coordinate left out of a position is 0, and
  // layer names merge regardless of case, keeping the first spelling. In the edge case, the second
  // element with v 1 still reaches edge 1 and adds its delta to the pen already there.
  const Case cases[] = {
      // Out of order, each wholly above or below what is there; the gap is made again.
      {L"<d><r min='5' max='6' type='color'/><r min='1' max='2' type='color' color='zz'/></d>",
       "e 1\n  r color 16777215\ne 2\n  r \ne 5\n  r color 16777215\ne 6\n"},
      // Invalid ranges are passed over with their payloads; other elements are ignored.
      {L"<d><r min='1' type='text'/><r min='3' max='2'/><x min='0' max='1'/>"
       L"<r min='0' max='1' type='stats' color='bad'/></d>",
       "e 0\n  r curve 0/0 [] (0, 0)\ne 1\n"},
      // Every child of a layer is a position; layers of one name merge.
      {L"<d><r min='0' max='1' type='rock'><l name='Sand' cut='x'><q x='1'/><p y='2'/></l>"
       L"<l name='SAND'><p x='3' y='3'/></l></r></d>",
       "e 0\n  r rock [Sand cut (1, 0) (0, 2) (3, 3)]\ne 1\n"},
      // An edge that matches nothing, or has no value, changes nothing; a pen without w is
      // transparent; an unknown type keeps the edge's payload.
      {L"<d><r min='0' max='1'/><e v='0.5' type='text'/><e type='text'/>"
       L"<e v='1' type='pen'><pen color='FF0000'/></e><e v='1' d='2' type='mystery'/></d>",
       "e 0\n  r \ne 1 d 2 pen 0/0/0\n"},
      {L"<d/>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(read(c.xml)), c.expected) << narrow(c.xml);
}

TEST(RangesXml, RangeInsideTheChainIsRefused)
{
  // The document is read here and not through the helper, because the chain has to be looked at
  // after the exception.
  pugi::xml_document doc;
  io::Xml::read(doc,
                std::wstring_view(L"<d><r min='0' max='3' type='color'/><r min='1' max='2'/>"
                                  L"<r min='5' max='6'/></d>"),
                L"test");
  Ranges ranges;
  try {
    Xml::read_ranges(doc.document_element(), ranges);
    FAIL() << "no error";
  } catch (const io::FmtError& e) {
    EXPECT_EQ(e.message(), L"Can't insert range (1.0 - 2.0) in a middle");
  }
  // Elements are taken in document order and nothing is rolled back: 0 to 3 was inserted before
  // the error and stays, while 5 to 6 was not reached.
  EXPECT_EQ(describe(ranges), "e 0\n  r color 16777215\ne 3\n");
}

TEST(RangesXml, TrackFlagAndWithoutData)
{
  krb::BodyText track;
  track.ranges().insert({0, 1}, gx::Range::EMPTY, text_payload<krb::TextRange>(L"kept"));
  track.set_show_edges(false);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("b");
  // The flag goes on the given node itself, the chain into a child with the given name.
  Xml::write_body_ranges(node, track, "data");
  EXPECT_STREQ(node.attribute("show_edges").value(), "false");
  ASSERT_TRUE(node.child("data"));

  krb::BodyText with;
  Xml::read_body_ranges(node, with, true, "data");
  EXPECT_FALSE(with.show_edges());
  EXPECT_EQ(describe(with.ranges()), describe(track.ranges()));

  krb::BodyText without;
  // Set to false first, so that the true expected below must come from reading a node without the
  // attribute.
  without.set_show_edges(false);
  node.remove_attribute("show_edges");
  // The data child is still in the node, so the empty chain is due to the false argument alone.
  Xml::read_body_ranges(node, without, false, "data");
  EXPECT_TRUE(without.show_edges());
  EXPECT_EQ(without.ranges().first_edge(), nullptr);
}
