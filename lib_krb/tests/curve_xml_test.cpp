// Curve elements: the three kinds with their look read back as written, the sizing of
// constant-step data, and elements that are damaged or describe no curve.

#include <krb/fmt/xml.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <io/error.h>
#include <io/str.h>
#include <io/xml.h>

#include "curve_samples.h"

namespace {

using krb::curve::ClassicRuller;
using krb::curve::Curve;
using krb::curve::DDiagramm;
using krb::curve::Histogramm;
using krb::curve::NoZeroRuller;
using krb::curve::SDiagramm;
using krb::fmt::Xml;

class CurveXml : public samples::CurveTest {};

// Writes the curve into a node in memory and reads it back from that same node, so the document's
// text form plays no part here; read() below goes through the parser. The document is gone on
// return, so the curve that comes back must stand without its nodes.
std::unique_ptr<Curve> round_trip(const Curve& curve)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("curve");
  Xml::write_curve(node, curve);
  return Xml::read_curve(node);
}

// Parses the text and hands its root element to read_curve. An io::Error from either step passes
// through to the caller, which the tests of refused elements rely on.
std::unique_ptr<Curve> read(const std::wstring& text)
{
  pugi::xml_document doc;
  io::Xml::read(doc, std::wstring_view(text), L"test");
  return Xml::read_curve(doc.document_element());
}

std::string pen_text(const gx::Pen& p)
{
  // The count goes in front and only that many lengths follow, so entries of the array beyond the
  // count never make two equal pens look different. A transparent pen has count 0 and ends after
  // it.
  std::ostringstream os;
  os << p.color.value << "/" << p.width << "/" << p.style.count;
  for (std::uint32_t i = 0; i < p.style.count; ++i) os << "," << p.style.lengths[i];
  return os.str();
}

// The ruler's stored fields, as text; empty without a ruler.
std::string ruller_text(const Curve& c)
{
  // Only y is taken from a classic ruler's position, as its x is not stored. Without a ruler both
  // casts of the null pointer give null and no branch writes, which leaves the text empty.
  std::ostringstream os;
  if (const auto* r = dynamic_cast<const ClassicRuller*>(c.ruller()))
    os << "classic " << r->position().y << " " << r->precision() << " " << r->marks().min << ".."
       << r->marks().max;
  else if (const auto* n = dynamic_cast<const NoZeroRuller*>(c.ruller()))
    os << "nozero " << n->position();
  else if (c.ruller())
    os << "other ruler";
  return os.str();
}

// Everything the format stores of a curve's look, as text.
std::string look(const Curve& c)
{
  // Both sides of a comparison go through the stream's default six significant digits, so a
  // smaller difference does not show here; curve values are compared exactly by same_values
  // instead. Name and unit are narrowed character by character, which suits the plain ASCII texts
  // used in these tests.
  std::ostringstream os;
  os << "name " << std::string(c.name().begin(), c.name().end()) << " unit "
     << std::string(c.unit().begin(), c.unit().end()) << " pos " << c.position() << " scale "
     << c.value_scaler().scale() << " log " << c.value_scaler().log_base() << " pen "
     << pen_text(c.pen()) << " fill " << c.fill_value();
  // Brushes and fill pen count only with a fill value: a curve without one is written without a
  // fill element, so there is nothing to read them back from.
  if (!std::isnan(c.fill_value()))
    os << " lo " << c.lo_brush().color.value << "/" << c.lo_brush().style << " hi "
       << c.hi_brush().color.value << "/" << c.hi_brush().style << " fillpen "
       << pen_text(c.fill_pen());
  os << " label " << c.label().position() << " " << c.label().visible() << " ruller "
     << ruller_text(c);
  return os.str();
}

std::vector<double> values(const Curve& c)
{
  // The cast to a reference throws std::bad_cast for another kind of curve, so a wrong kind fails
  // the test instead of giving an empty list.
  const auto& s = dynamic_cast<const SDiagramm&>(c);
  return std::vector<double>(s.data().begin(), s.data().end());
}

// NaN compares equal to NaN.
bool same_values(const std::vector<double>& a, const std::vector<double>& b)
{
  // Must come first: the loop indexes b by the size of a. The values are then compared without a
  // tolerance, so the stored text has to bring back the very same double.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

}  // namespace

TEST_F(CurveXml, ThreeKindsRoundTripWithTheirLook)
{
  SDiagramm s(L"GR", 0.25);
  // The depth follows from the number of values already there: 100.5, 100.75 and so on to 101.5,
  // one step of 0.25 each. The NaN in second place has to keep its position, and 1e-7 and
  // 12345678.9 need more than a fixed number of decimals.
  for (const double v : {0.1, gx::NaN, -3.25, 1e-7, 12345678.9})
    s.edit_data().add(100.5 + static_cast<double>(s.data().size()) * 0.25, v);
  s.set_unit(L"API <units>");
  s.set_position(12.5);
  s.value_scaler().set_scale(2.5f);
  s.value_scaler().set_log_base(10);
  s.set_pen(gx::Pen(gx::Color(1, 2, 3), 0.4, gx::Pen::Dash));
  s.set_fill_value(50);
  s.set_lo_brush(gx::Brush(gx::Color(200, 0, 0), 0));
  s.set_hi_brush(gx::Brush(gx::Color::BLACK, 1));
  s.set_fill_pen(gx::Pen(gx::Color(0, 90, 0), 0.1, gx::Pen::Solid));
  s.label().set_position({3, -4});
  s.label().set_visible(false);
  auto classic = std::make_unique<ClassicRuller>();
  classic->set_position({0, 6});
  classic->set_precision(3);
  // Precision 3 and marks -1..5 differ from what a classic ruler gets by default, 2 and 0..3, so a
  // field lost on the way shows up in the comparison.
  classic->set_marks({-1, 5});
  s.set_ruller(std::move(classic));

  DDiagramm d(L"DT");
  d.edit_data().insert(10, 1.5);
  d.edit_data().insert(10.1, -2);
  d.set_ruller(std::make_unique<NoZeroRuller>());
  d.ruller()->set_position({7, 8});
  d.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));

  Histogramm h(L"POR");
  h.edit_data().add({{1, 2}, 0.3});
  h.edit_data().add({{2, 4}, NAN});
  h.edit_data().add({{5, 6}, 0.1});
  // A curve without a ruler must come back without one, not with a default ruler; ruller_text() is
  // empty only then.
  h.set_ruller(nullptr);

  // Look and dynamic type are compared the same way for each kind. The data is compared after the
  // loop, since each kind holds its values in a form of its own.
  for (const Curve* c : std::initializer_list<const Curve*>{&s, &d, &h}) {
    std::unique_ptr<Curve> back = round_trip(*c);
    ASSERT_NE(back, nullptr) << look(*c);
    EXPECT_EQ(look(*back), look(*c));
    EXPECT_EQ(typeid(*back), typeid(*c));
  }
  const std::unique_ptr<Curve> sb = round_trip(s);
  EXPECT_EQ(sb->depth_range(), s.depth_range());
  EXPECT_TRUE(same_values(values(*sb), values(s)));
  const std::unique_ptr<Curve> db = round_trip(d);
  EXPECT_EQ(static_cast<DDiagramm&>(*db).data().points(), d.data().points());
  const std::unique_ptr<Curve> hb = round_trip(h);
  // The interval without a value is not kept.
  ASSERT_EQ(static_cast<Histogramm&>(*hb).data().size(), 2u);
  // The range runs from the first interval's start to the last one's end, so it is still 1 to 6
  // with nothing between 2 and 5.
  EXPECT_EQ(static_cast<Histogramm&>(*hb).data().depth_range(), gx::Range(1, 6));
}

TEST_F(CurveXml, ConstantStepSizing)
{
  struct Case {
    const wchar_t* data;
    double start;
    std::vector<double> values;
  };
  // The size is the number of steps from min to max, plus one: 100 to 103 by 1 gives 4 values. An
  // uneven span is rounded, so 2.6 steps count as 3 and also give 4. An empty or unreadable piece
  // is a NaN in its place. A missing array counts as one empty piece, hence the single NaN, while
  // without min and max the curve is empty and its start is NaN.
  const Case cases[] = {
      {L"<data type='dgm' min='100' max='103' step='1'><array>1:2::4</array></data>",
       100,
       {1, 2, NAN, 4}},
      {L"<data type='dgm' min='100' max='102.6' step='1'><array>1:2:3:4</array></data>",
       100,
       {1, 2, 3, 4}},
      {L"<data type='dgm' min='0' max='1' step='1'><array>1:x</array></data>", 0, {1, NAN}},
      // Pieces beyond the size are ignored; the size never exceeds the pieces present.
      {L"<data type='dgm' min='0' max='1' step='1'><array>1:2:3:4</array></data>", 0, {1, 2}},
      {L"<data type='dgm' min='0' max='1e12' step='1'><array>5:6</array></data>", 0, {5, 6}},
      {L"<data type='dgm' min='0' max='3' step='1'/>", 0, {NAN}},
      {L"<data type='dgm' step='0.5'><array></array></data>", NAN, {}},
      {L"<data type='dgm' min='' max='' step='0.5'><array/></data>", NAN, {}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Curve> curve =
        read(L"<curve name='GR'>" + std::wstring(c.data) + L"</curve>");
    const auto* s = dynamic_cast<const SDiagramm*>(curve.get());
    ASSERT_NE(s, nullptr) << c.data;
    EXPECT_TRUE(same_values(values(*s), c.values)) << c.data;
    EXPECT_TRUE(s->data().start() == c.start ||
                (std::isnan(c.start) && std::isnan(s->data().start())))
        << c.data;
  }
}

TEST_F(CurveXml, ArrayTextKeepsMissingValuesInPlace)
{
  SDiagramm s(L"GR", 1);
  // With a step of 1 this makes four values, at 10, 11, 12 and 13, which are NaN until set. The
  // first and last stay so, and the text therefore begins and ends with a colon: three separators
  // for four values.
  s.edit_data().resize({10, 13});
  s.edit_data()[1] = 1.5;
  s.edit_data()[2] = -0.25;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("curve");
  Xml::write_curve(node, s);
  EXPECT_STREQ(node.child("data").child("array").text().get(), ":1.5:-0.25:");
  // The maximum is the depth of the last value, 10 + 3 * 1, not one step beyond it.
  EXPECT_STREQ(node.child("data").attribute("max").value(), "13");
  EXPECT_TRUE(same_values(values(*Xml::read_curve(node)), {NAN, 1.5, -0.25, NAN}));
}

// A long curve's text is written in pieces on several threads: it is still each value's text
// in order, the missing ones empty, also where one piece meets the next.
TEST_F(CurveXml, LongArrayTextIsEveryValueInOrder)
{
  SDiagramm s(L"GR", 0.25);
  const std::size_t count = 600003;
  // The last depth is 600002 * 0.25 = 150000.5, which a double holds exactly, so the range gives
  // exactly count values.
  s.edit_data().resize({0, double(count - 1) * 0.25});
  std::string want;
  for (std::size_t i = 0; i < count; ++i) {
    // Values are missing on both sides of every multiple of 65536. Indexes 65535 and 65536 are
    // both empty, for example, so three colons stand in a row between their neighbours; a
    // separator lost or doubled there changes the text.
    const bool missing = i % 65536 == 0 || i % 65536 == 65535 || i % 262144 == 262143;
    const double v = missing ? NAN : std::sin(double(i) * 0.001) * 1e3 / 3;
    s.edit_data()[i] = v;
    // The separator belongs to every index but the first, whether or not the value is missing,
    // which makes count - 1 colons in all.
    if (i) want += ':';
    if (!missing) want += io::Str::number_text(v);
  }
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("curve");
  Xml::write_curve(node, s);
  const std::string text = node.child("data").child("array").text().get();
  // The lengths must agree before the texts are compared, because std::mismatch below reads want
  // for as long as text goes on. On failure the position is printed instead of two texts of
  // several megabytes.
  ASSERT_EQ(text.size(), want.size());
  EXPECT_TRUE(text == want) << "first difference at "
                            << std::distance(
                                   text.begin(),
                                   std::mismatch(text.begin(), text.end(), want.begin()).first);
  EXPECT_TRUE(same_values(values(*Xml::read_curve(node)), values(s)));
}

TEST_F(CurveXml, EmptyConstantStepCurveReadsBack)
{
  // Start depth and values are absent here, yet the step has to survive, as no value could be
  // placed later without it.
  SDiagramm empty(L"GR", 0.5);
  empty.set_unit(L"API");
  const std::unique_ptr<Curve> back = round_trip(empty);
  const auto* s = dynamic_cast<const SDiagramm*>(back.get());
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->data().empty());
  EXPECT_EQ(s->data().step(), 0.5);
  EXPECT_EQ(look(*s), look(empty));
}

// What a curve's values need and has no default: reading on would lose the values without a
// word (a step of 0 gave an empty depth/value curve, an unknown kind no curve at all).
TEST_F(CurveXml, ValuesWithoutWhatTheyNeedAreRefused)
{
  struct Case {
    const wchar_t* curve;
    const wchar_t* error;
  };
  // Each row is only the opening tag; the loop adds the array and the closing tags. In the 1e308
  // row the step is finite, but a second value would lie at 2e308, beyond the largest double of
  // about 1.8e308. The 'DGM' row also lacks min and max, and its error shows that the type is
  // checked before them.
  const Case cases[] = {
      {L"<data type='dgm' min='0' max='2'>", L"Missing 'step' in 'curve/data'"},
      {L"<data type='dgm' min='0' max='2' step='0'>", L"Wrong 'step' in 'curve/data': '0'"},
      {L"<data type='dgm' min='0' max='2' step='-1'>", L"Wrong 'step' in 'curve/data': '-1'"},
      {L"<data type='dgm' min='0' max='2' step='abc'>", L"Wrong 'step' in 'curve/data': 'abc'"},
      {L"<data type='dgm' min='0' max='2' step='inf'>", L"Wrong 'step' in 'curve/data': 'inf'"},
      {L"<data type='dgm' min='0' max='2' step=''>", L"Wrong 'step' in 'curve/data': ''"},
      {L"<data type='dgm' max='2' step='1'>", L"Missing 'min' in 'curve/data'"},
      {L"<data type='dgm' min='x' max='2' step='1'>", L"Wrong 'min' in 'curve/data': 'x'"},
      {L"<data type='dgm' min='inf' max='inf' step='1'>", L"Wrong 'min' in 'curve/data': 'inf'"},
      {L"<data type='dgm' min='1e308' max='1.7e308' step='1e308'>",
       L"Wrong 'step' in 'curve/data': '1e308'"},
      {L"<data type='dgm' min='0' step='1'>", L"Missing 'max' in 'curve/data'"},
      {L"<data type='dgm' min='5' max='4' step='1'>", L"Wrong 'max' in 'curve/data': '4'"},
      {L"<data type='DGM' step='1'>", L"Wrong 'type' in 'curve/data': 'DGM'"},
      {L"<data step='1'>", L"Missing 'type' in 'curve/data'"},
  };
  for (const Case& c : cases) {
    // Stays as it is when nothing is thrown, so an element that is wrongly accepted fails the
    // comparison below with a readable text.
    std::wstring error = L"(read)";
    try {
      read(L"<curve name='GR'>" + std::wstring(c.curve) + L"<array>1:2:3</array></data></curve>");
    } catch (const io::Error& e) {
      error = e.message();
    }
    EXPECT_EQ(error, c.error) << c.curve;
  }
  // Without a data element.
  EXPECT_THROW(read(L"<curve name='A'/>"), io::Error);
}

// An offset or a scale that places no value keeps the constructed curve's, as a missing one
// does.
TEST_F(CurveXml, UnusableOffsetAndScaleKeepTheDefaults)
{
  // Carries the same name as the curves read below, because options are kept per curve name and
  // may affect the defaults.
  const DDiagramm made(L"GR");
  for (const wchar_t* values : {L"pos='abc' scale='abc'", L"pos='' scale=''",
                                L"pos='inf' scale='0'", L"pos='-inf' scale='-inf'"}) {
    const std::unique_ptr<Curve> curve =
        read(L"<curve name='GR' " + std::wstring(values) + L"><data type='ddgm'/></curve>");
    EXPECT_EQ(curve->position(), made.position()) << values;
    EXPECT_EQ(curve->value_scaler().scale(), made.value_scaler().scale()) << values;
  }
  // A negative offset or scale is usable and kept: what is refused above is text that is no
  // number, an infinite value and a scale of 0.
  const std::unique_ptr<Curve> curve =
      read(L"<curve name='GR' pos='-3' scale='-250'><data type='ddgm'/></curve>");
  EXPECT_EQ(curve->position(), -3);
  EXPECT_EQ(curve->value_scaler().scale(), -250);
}

TEST_F(CurveXml, PointsAndIntervalsThatAreNotKept)
{
  const std::unique_ptr<Curve> d = read(
      L"<curve><data type='ddgm'><p d='1' v='5'/><p d='1' v='6'/><p d='2' v=''/><p v='3'/>"
      L"<q d='3' v='3'/><p d='0.5' v='-1'/></data></curve>");
  ASSERT_NE(d, nullptr);
  // The first point at depth 1 wins over the second. Points without a value or a depth are
  // dropped, as is the unknown element q, and the map puts 0.5 first although it was read last.
  EXPECT_EQ(static_cast<DDiagramm&>(*d).data().points(),
            (gx::DDiagrammData::Map{{0.5, -1}, {1, 5}}));

  const std::unique_ptr<Curve> h = read(
      L"<curve><data type='hst'><r min='0' max='2' v='1'/><r min='5' max='4' v='1'/>"
      L"<r min='1' max='3' v='2'/><r min='2' max='3' v=''/><r min='2' max='3' v='4'/>"
      L"</data></curve>");
  ASSERT_NE(h, nullptr);
  const gx::HistogrammData& data = static_cast<Histogramm&>(*h).data();
  // The interval 5..4 is reversed, 1..3 overlaps 0..2, and the first 2..3 has no value. The second
  // 2..3 is kept: touching 0..2 at its end is no overlap, and the dropped intervals do not block
  // it.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data.begin()->range, gx::Range(0, 2));
  EXPECT_EQ(std::next(data.begin())->value, 4);
}

TEST_F(CurveXml, RulersAndDefaults)
{
  struct Case {
    const wchar_t* ruller;
    const char* expected;  // ruller_text()
  };
  // Unusable fields fall back one by one: in the first row y is kept, while precision 7 becomes 2
  // and the empty marks range 3..3 becomes 0..3. Fractional marks are cut toward zero, so -2.7
  // gives -2 and not -3. An unknown ruler type leaves the curve without a ruler but does not
  // refuse it.
  const Case cases[] = {
      {L"<ruller type='classic' x='9' y='2' precision='7'><marks min='3' max='3'/></ruller>",
       "classic 2 2 0..3"},
      {L"<ruller type='classic' precision='-1'><marks min='-2.7' max='4.9'/></ruller>",
       "classic 0 2 -2..4"},
      {L"<ruller type='classic' precision='6'/>", "classic 0 6 0..3"},
      {L"<ruller type='nozero' x='9' y='2'/>", "nozero (9, 2)"},
      {L"<ruller type='other'/>", ""},
      {L"", ""},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Curve> curve =
        read(L"<curve name='GR'>" + std::wstring(c.ruller) + L"<data type='ddgm'/></curve>");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(ruller_text(*curve), c.expected) << c.ruller;
  }
}

TEST_F(CurveXml, LogBaseFillAndLabelDefaults)
{
  // With this option set, a missing logbase attribute could be taken for 10. The linear curve is
  // written without the attribute and must still read back as 0.
  krb::options().curves[L"GR"].logbase = 10;
  DDiagramm linear(L"GR");
  linear.value_scaler().set_log_base(0);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("curve");
  Xml::write_curve(node, linear);
  EXPECT_FALSE(node.attribute("logbase"));
  EXPECT_FALSE(node.child("fill"));
  EXPECT_EQ(Xml::read_curve(node)->value_scaler().log_base(), 0);

  // A fill element that gives only a value and one colour: the missing parts get defaults of the
  // format, such as style 0 for lo and 1 for hi. The label likewise has no y, which reads as 0,
  // and is visible.
  const std::unique_ptr<Curve> filled = read(
      L"<curve name='X'><fill value='3' lo='FF0000'/><label x='1'/><data type='ddgm'/></curve>");
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->fill_value(), 3);
  EXPECT_EQ(filled->lo_brush(), gx::Brush(gx::Color(255, 0, 0), 0));
  EXPECT_EQ(filled->hi_brush().style, 1);
  EXPECT_EQ(filled->fill_pen().style.count, 0u) << "a fill element without w: transparent pen";
  EXPECT_EQ(filled->label().position(), gx::Point2(1, 0));
  EXPECT_TRUE(filled->label().visible());

  // Without a fill element the constructed curve's own brushes and pens stay, unlike the
  // transparent fill pen above. They are compared with a fresh curve of the same name, so the test
  // does not depend on what those defaults are.
  DDiagramm fresh(L"Y");
  const std::unique_ptr<Curve> plain = read(L"<curve name='Y'><data type='ddgm'/></curve>");
  EXPECT_TRUE(std::isnan(plain->fill_value()));
  EXPECT_EQ(plain->lo_brush(), fresh.lo_brush());
  EXPECT_EQ(pen_text(plain->fill_pen()), pen_text(fresh.fill_pen()));
  EXPECT_EQ(pen_text(plain->pen()), pen_text(fresh.pen()));
}
