// Curves on call logs: fills and lines culled by their end points, labels, both ruler kinds,
// depth marks, statistics intervals and the order a curves track draws them in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gx/gui/graphics_dc.h>
#include <gx/gui/recording_graphics.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/ruller.h>
#include <krb/depth_mark.h>
#include <krb/gui/render.h>
#include <krb/range/curve_range.h>

#include "block_samples.h"
#include "curve_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

// A polyline at x 0, 1, 2 ... through the given depths in page mm.
gx::Points2 at_ys(std::initializer_list<double> ys)
{
  gx::Points2 p;
  for (const double y : ys) p.push_back({static_cast<double>(p.size()), y});
  return p;
}

std::string call(const char* name, const gx::Points2& points)
{
  return std::string(name) + "(" + RecordingGraphics::str(points) + ", 0)";
}

// Calls naming the text, among those of a laid-out text.
std::size_t texts(const RecordingGraphics& g, const std::string& quoted)
{
  std::size_t n = 0;
  for (const std::string& c : g.calls()) n += c.rfind("draw_text(" + quoted, 0) == 0;
  return n;
}

const gx::Pen RedPen(gx::Color::RED, 0.5, gx::Pen::Solid);
const gx::Pen NoPen(gx::Color(0), 0, gx::Pen::Transparent);
const gx::Brush GreenBrush(gx::Color::GREEN, 0);
const gx::Brush Hollow(gx::Color(0), 1);

}  // namespace

class RenderCurves : public samples::CurveTest {};

TEST_F(RenderCurves, LinesStopAtTheFirstOneBelowTheAreaWhileFillsGoOn)
{
  struct Case {
    const char* what;
    std::vector<gx::Points2> shapes;
    std::vector<std::size_t> lines;  // indices drawn by curve_line
    std::vector<std::size_t> fills;  // and by curve_fill
  };
  // The visible area spans page y 10 to 30.
  const Case cases[] = {
      {"last point on the top edge", {at_ys({0, 10})}, {0}, {0}},
      {"last point above the top", {at_ys({0, 9.9})}, {}, {}},
      {"first point on the bottom edge", {at_ys({30, 40})}, {0}, {0}},
      {"only the ends are tested", {at_ys({0, 500, -20, 15})}, {0}, {0}},
      {"a later visible one after one below", {at_ys({31, 40}), at_ys({15, 20})}, {}, {1}},
      {"empty ones are passed over", {{}, at_ys({12, 14})}, {1}, {1}},
      {"above, inside, below, inside",
       {at_ys({0, 5}), at_ys({5, 25}), at_ys({35, 40}), at_ys({25, 28})},
       {1},
       {1, 3}},
  };
  for (const Case& c : cases) {
    RecordingGraphics g({0, 10, 100, 20});
    krb::gui::Render render(g);
    render.curve_line(c.shapes, RedPen);
    Calls expected{"set_pen(" + RecordingGraphics::str(RedPen) + ")"};
    for (const std::size_t i : c.lines) expected.push_back(call("draw_polyline", c.shapes[i]));
    EXPECT_EQ(g.drawing(), expected) << c.what;

    g.clear();
    render.curve_fill(c.shapes, GreenBrush, NoPen);
    expected = {"set_pen(" + RecordingGraphics::str(NoPen) + ")", "set_brush(00FF00, 0)"};
    for (const std::size_t i : c.fills) expected.push_back(call("draw_polygon", c.shapes[i]));
    EXPECT_EQ(g.drawing(), expected) << c.what;
  }
}

TEST_F(RenderCurves, NothingToDrawWithNeitherPenNorBrush)
{
  const std::vector<gx::Points2> shapes{at_ys({1, 2})};
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.curve_fill(shapes, Hollow, NoPen);
  render.curve_line(shapes, NoPen);
  EXPECT_TRUE(g.drawing().empty());

  render.curve_fill(shapes, Hollow, RedPen);
  EXPECT_EQ(g.drawing(), (Calls{"set_pen(" + RecordingGraphics::str(RedPen) + ")",
                                "set_brush(000000, 1)", call("draw_polygon", shapes[0])}))
      << "a hollow brush with a pen draws the outlines";
}

TEST_F(RenderCurves, LabelsDrawnOnlyWhenVisibleAndPlaced)
{
  krb::BodyCurves track;
  auto& c = samples::add_values(track, {1, 2, 3});
  samples::lay_out(track, {0, 0, 100, 100});
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.curve_label(c.label());
  EXPECT_EQ(texts(g, "\"GR\""), 1u);

  g.clear();
  c.label().set_visible(false);
  render.curve_label(c.label());
  EXPECT_TRUE(g.drawing().empty());

  c.label().set_visible(true);
  c.label().set_position({gx::NaN, 0});
  track.update();
  ASSERT_TRUE(std::isnan(c.label().abs_position().x));
  render.curve_label(c.label());
  EXPECT_TRUE(g.drawing().empty()) << "a label without a position is skipped";
}

TEST_F(RenderCurves, ClassicRullerOfHugeMarkRangeDrawsOnlyTheTicksInItsTrack)
{
  krb::BodyCurves track;
  auto& c = samples::add_values(track, {12, 58});
  c.value_scaler().set_scale(10);
  samples::lay_out(track, {0, 0, 100, 100});
  auto& r = dynamic_cast<krb::curve::ClassicRuller&>(*c.ruller());
  r.set_marks({std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()});
  track.update();
  RecordingGraphics g;
  krb::gui::Render(g).curve_ruller(c, track.bounds());
  std::size_t ticks = 0;
  for (const std::string& call : g.drawing()) ticks += call.rfind("draw_text(\"", 0) == 0;
  EXPECT_EQ(ticks, 6u) << "the numbers 0, 20 ... 100";
}

TEST_F(RenderCurves, ClassicRullerTicksStayWithinTheTrack)
{
  // Value v lies v mm right of the track's left edge; the ruler step is 20 mm.
  krb::BodyCurves track;
  auto& c = samples::add_values(track, {12, 58});
  c.value_scaler().set_scale(10);
  c.set_unit(L"API");
  samples::lay_out(track, {0, 0, 100, 100});
  const auto& r = dynamic_cast<const krb::curve::ClassicRuller&>(*c.ruller());
  ASSERT_EQ(r.marks(), gx::IntRange(0, 3));
  ASSERT_EQ(r.label().font.align.y.mode, 2) << "the track's ruler font is aligned to the bottom";
  const gx::Rect& b = r.bounds();
  gx::Font numbers = r.label().font;
  numbers.align.x = gx::Align1(1);
  // Ticks of 1.5 mm, half a mm clear of the numbers' row under them.
  const double h = numbers.measure(L"0").y;
  ASSERT_DOUBLE_EQ(b.h, 1.5 + 0.5 + h);
  const std::string base_y = RecordingGraphics::str(b.y);
  const std::string tick_end = RecordingGraphics::str(b.y + 1.5);
  const std::string text_y = RecordingGraphics::str(b.y + b.h);

  struct Case {
    const char* what;
    gx::Rect rect;     // the track's rectangle as given to the ruler
    std::string base;  // the base line's x ends
    std::vector<int> ticks;
  };
  const double right = b.x + b.w;
  const double unit_w = r.label().size.x;
  const Case cases[] = {
      {"all four marks", {0, 0, 100, 100}, "0, " + base_y + ", 60", {0, 20, 40, 60}},
      {"0.05 mm outside is drawn on the edge, 0.2 mm is not",
       {0.05, 0, 59.75, 100},
       "0.05, " + base_y + ", 59.8",
       {0, 20, 40}},
      // One mark in the track tells no scale: the half steps on either side come in.
      {"the base line is held inside the track",
       {30, 0, 20, 100},
       "30, " + base_y + ", 50",
       {30, 40, 50}},
      {"the unit without room after the last value is still drawn",
       {0, 0, right - unit_w, 100},
       "0, " + base_y + ", 60",
       {0, 20, 40, 60}},
  };
  for (const Case& k : cases) {
    // The ruler is laid out in the track it is drawn in, the value origin kept at x 0.
    c.set_position(-k.rect.x);
    samples::lay_out(track, k.rect);
    RecordingGraphics g;
    krb::gui::Render render(g);
    render.curve_ruller(c, k.rect);
    const Calls drawn = g.drawing();
    ASSERT_GE(drawn.size(), 3u) << k.what;
    EXPECT_EQ(drawn[2], "draw_line(" + k.base + ", " + base_y + ")") << k.what;
    Calls ticks;
    for (std::size_t i = 3; i < drawn.size(); ++i)
      if (drawn[i].rfind("draw_line(", 0) == 0 || drawn[i].rfind("draw_text(\"", 0) == 0)
        ticks.push_back(drawn[i]);
    Calls expected;
    for (const int x : k.ticks) {
      const std::string sx = RecordingGraphics::str(std::max(double(x), k.rect.x));
      expected.push_back("draw_line(" + sx + ", " + base_y + ", " + sx + ", " + tick_end + ")");
      // A number at the track's edge is moved inward so that it is not cut.
      const double w = numbers.measure(std::to_wstring(x)).x;
      const double inset = krb::curve::TextInsetMm;
      const double at = std::max(std::min(double(x), k.rect.x + k.rect.w - inset - w / 2),
                                 k.rect.x + inset + w / 2);
      expected.push_back("draw_text(\"" + std::to_string(x) + "\", (" + RecordingGraphics::str(at) +
                         ", " + text_y + "))");
    }
    // The unit, wherever it stands, comes last.
    expected.push_back("draw_text(\"API\", (");
    ASSERT_GE(ticks.size(), expected.size()) << k.what;
    ticks.back() = ticks.back().substr(0, expected.back().size());
    EXPECT_EQ(ticks, expected) << k.what;
    EXPECT_EQ(texts(g, "\"API\""), 1u) << k.what;
  }
}

TEST_F(RenderCurves, ClassicRullerNumbersCentredAboveTheirTicks)
{
  krb::BodyCurves track;
  auto& c = samples::add_values(track, {12, 58});
  samples::lay_out(track, {0, 0, 100, 100});
  track.ruller_style().font.align = gx::Align2(0, 0);
  track.update();
  const auto& r = dynamic_cast<const krb::curve::ClassicRuller&>(*c.ruller());
  RecordingGraphics g;
  krb::gui::Render(g).curve_ruller(c, track.bounds());
  gx::Font font = r.label().font;
  font.align.x = gx::Align1(1);
  EXPECT_EQ(g.drawing().at(0), "set_font(" + RecordingGraphics::str(font) + ")");
  const double h = font.measure(L"0").y;
  const gx::Rect& b = r.bounds();
  EXPECT_EQ(g.drawing().at(2), "draw_line(0, " + RecordingGraphics::str(b.y + b.h) + ", " +
                                   RecordingGraphics::str(r.step() * 3) + ", " +
                                   RecordingGraphics::str(b.y + b.h) + ")")
      << "base line at the bottom";
  EXPECT_EQ(g.drawing().at(3), "draw_line(0, " + RecordingGraphics::str(b.y + b.h) + ", 0, " +
                                   RecordingGraphics::str(b.y + h + 0.5) + ")")
      << "ticks stop half a mm below the numbers at the top";
}

TEST_F(RenderCurves, NoZeroRullerArrowsAndTexts)
{
  krb::BodyCurves track;
  auto& c = samples::add_values(track, {12, 58});
  c.value_scaler().set_scale(5);
  c.set_position(30);
  c.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  c.ruller()->set_position({4, 2});
  samples::lay_out(track, {0, 0, 100, 100});
  const auto& r = dynamic_cast<const krb::curve::NoZeroRuller&>(*c.ruller());
  RecordingGraphics g;
  krb::gui::Render(g).curve_ruller(c, {500, 500, 1, 1});
  const Calls drawn = g.drawing();
  ASSERT_GE(drawn.size(), 6u);
  // Origin (34, 2), one step of 20 mm each way, heads 5 mm long and 4 mm wide.
  EXPECT_EQ(Calls(drawn.begin(), drawn.begin() + 6),
            (Calls{"set_pen(" + RecordingGraphics::str(c.pen()) + ")", "draw_line(14, 2, 54, 2)",
                   "draw_line(14, 2, 19, 0)", "draw_line(14, 2, 19, 4)", "draw_line(54, 2, 49, 0)",
                   "draw_line(54, 2, 49, 4)"}));
  EXPECT_EQ(texts(g, RecordingGraphics::str(r.label().text)), 1u);
  EXPECT_EQ(texts(g, RecordingGraphics::str(r.right_label().text)), 1u);
}

TEST_F(RenderCurves, DepthMarks)
{
  krb::BodyCurves track;
  samples::lay_out(track, {10, 0, 100, 100});
  struct Case {
    const char* what;
    gx::Pen pen;
    gx::Range extent;
    Calls lines;
  };
  const Case cases[] = {
      {"a transparent pen draws only the label", NoPen, {3, 20}, {}},
      {"a visible pen: the line and a leader of zero length",
       RedPen,
       {3, 20},
       {"set_pen(" + RecordingGraphics::str(RedPen) + ")", "draw_line(13, 40, 30, 40)",
        "draw_line(30, 40, 30, 40)"}},
  };
  for (const Case& c : cases) {
    krb::DepthMark mark(40, L"Top");
    mark.set_pen(c.pen);
    mark.set_extent(c.extent);
    mark.update(track);
    RecordingGraphics g;
    krb::gui::Render(g).depth_mark(track, mark);
    const Calls drawn = g.drawing();
    EXPECT_EQ(Calls(drawn.begin(), drawn.begin() + c.lines.size()), c.lines) << c.what;
    const gx::Point2 at = c.lines.empty() ? gx::Point2(13, 40) : gx::Point2(30, 40);
    EXPECT_EQ(mark.abs_text_pos(), at) << c.what;
    EXPECT_GE(texts(g, "\"Top"), 1u) << c.what;
  }

  krb::DepthMark unread(gx::NaN, L"Top");
  unread.update(track);
  RecordingGraphics g;
  krb::gui::Render(g).depth_mark(track, unread);
  EXPECT_TRUE(g.drawing().empty()) << "a mark without a depth is skipped";
}

TEST_F(RenderCurves, StatisticsIntervalFilledNinetyPercentTowardsWhite)
{
  krb::BodyCurves track;
  auto* red = new krb::CurveRange;
  red->set_brush(gx::Brush(gx::Color(255, 0, 0), 0));
  track.ranges().insert({20, 30}, gx::Range::EMPTY, red);
  auto* hollow = new krb::CurveRange;
  hollow->title().text = L"Mean";
  hollow->title().update();
  hollow->set_offset({2, 3});
  track.ranges().insert({40, 50}, gx::Range::EMPTY, hollow);
  samples::lay_out(track, {10, 0, 100, 100});

  RecordingGraphics g;
  krb::gui::Render render(g);
  render.stats_range(track, *red);
  EXPECT_EQ(g.drawing(),
            (Calls{"set_brush(FFE5E5, 0)", "set_pen(" + RecordingGraphics::str(NoPen) + ")",
                   "draw_rect(10, 20, 100, 10)"}));

  g.clear();
  render.stats_range(track, *hollow);
  EXPECT_EQ(g.count("draw_rect"), 0u) << "a hollow brush leaves only the title";
  EXPECT_EQ(texts(g, "\"Mean\", (12, 43)"), 1u);
}

TEST_F(RenderCurves, TrackDrawsClippedFillsThenClippedLinesLabelsRullersThenMarks)
{
  krb::BodyCurves track;
  auto& a = samples::add_values(track, {10, 30, 20}, 0, L"GR");
  a.set_fill_value(20);
  a.set_ruller(nullptr);
  auto& b = samples::add_values(track, {40, 50, 60}, 0, L"SP");
  b.set_ruller(nullptr);
  track.marks().emplace_back(1.5, L"Mark");
  samples::lay_out(track, {0, 0, 100, 100});
  ASSERT_FALSE(a.view().lo_fills.empty());
  ASSERT_FALSE(a.view().hi_fills.empty());

  RecordingGraphics g;
  krb::gui::Render(g).curves(track);
  // Each drawing call by what it draws, repeats folded.
  const auto in = [](const std::vector<gx::Points2>& list, const char* name, const std::string& c) {
    for (const gx::Points2& p : list)
      if (c == call(name, p)) return true;
    return false;
  };
  Calls order;
  for (const std::string& c : g.drawing()) {
    std::string what;
    if (in(a.view().lo_fills, "draw_polygon", c)) what = "GR lo fill";
    if (in(a.view().hi_fills, "draw_polygon", c)) what = "GR hi fill";
    if (in(a.view().fill_lines, "draw_polyline", c)) what = "GR fill line";
    if (in(samples::lists(a.view().lines), "draw_polyline", c)) what = "GR line";
    if (in(samples::lists(b.view().lines), "draw_polyline", c)) what = "SP line";
    if (c == "clip(" + RecordingGraphics::str(gx::Points2(track.bounds())) + ")") what = "clip";
    if (c == "clip([])") what = "unclip";
    for (const char* text : {"GR", "SP", "Mark"})
      if (c.rfind("draw_text(\"" + std::string(text), 0) == 0) what = std::string(text) + " text";
    if (!what.empty() && (order.empty() || order.back() != what)) order.push_back(what);
  }
  // Lines and fills stay inside the track; labels, rulers and marks keep their places.
  EXPECT_EQ(order,
            (Calls{"clip", "GR lo fill", "GR hi fill", "GR fill line", "unclip", "clip", "GR line",
                   "unclip", "GR text", "clip", "SP line", "unclip", "SP text", "Mark text"}));
}

TEST_F(RenderCurves, TrackVisitDrawsGridCurvesAndBorder)
{
  krb::BodyCurves track;
  samples::add_values(track, {10, 30, 20});
  samples::lay_out(track, {0, 0, 100, 100});
  RecordingGraphics outside({200, 0, 10, 10});
  krb::gui::Render(outside).block(track);
  EXPECT_TRUE(outside.drawing().empty());
  RecordingGraphics g;
  krb::gui::Render(g).block(track);
  EXPECT_EQ(g.count("draw_polyline"), 1u);
}

namespace {

// Logs like RecordingGraphics and keeps the box of every text and line drawn, as the font
// set last places the text.
class DrawnBoxes : public RecordingGraphics {
 public:
  struct Text {
    std::wstring text;
    gx::Rect box;
  };
  std::vector<Text> texts;
  std::vector<gx::Rect> lines;

  void draw_text(const std::wstring& text, const gx::Point2& anchor) override
  {
    RecordingGraphics::draw_text(text, anchor);
    texts.push_back({text, font().align.to_pos(anchor, font().measure(text))});
  }
  void draw_line(double x1, double y1, double x2, double y2) override
  {
    RecordingGraphics::draw_line(x1, y1, x2, y2);
    lines.push_back(gx::Rect::from_points({x1, y1}, {x2, y2}));
  }
};

bool overlap(const gx::Rect& a, const gx::Rect& b)
{
  constexpr double E = 1e-9;
  return a.x + E < b.x + b.w && b.x + E < a.x + a.w && a.y + E < b.y + b.h && b.y + E < a.y + a.h;
}

bool holds(const gx::Rect& outer, const gx::Rect& inner)
{
  constexpr double E = 1e-9;
  return inner.x >= outer.x - E && inner.y >= outer.y - E &&
         inner.x + inner.w <= outer.x + outer.w + E && inner.y + inner.h <= outer.y + outer.h + E;
}

std::string describe(const DrawnBoxes& g)
{
  std::string s;
  for (const DrawnBoxes::Text& t : g.texts)
    s += RecordingGraphics::str(t.text) + " at " + RecordingGraphics::str(t.box) + "; ";
  return s;
}

}  // namespace

// Rulers of the units a log carries, over values that span their track or start at its left
// edge, on linear and logarithmic scales, in tracks 20 to 60 mm wide: no two texts drawn
// overlap, the unit is drawn once and a space clear of the value beside it, and the ruler's
// bounds hold everything drawn.
TEST_F(RenderCurves, RullerNumbersAndUnitNeverOverprint)
{
  struct Values {
    const wchar_t* unit;
    double lo, hi;
  };
  const Values units[] = {
      {L"G/CM3", 1.95, 2.95}, {L"ohm.m", 0.2, 2000}, {L"us/m", 140, 500},
      {L"v/v", 0.05, 0.45},   {L"b/e", 1.8, 5.0},
  };
  for (const bool no_zero : {false, true})
    for (const bool log : {false, true})
      for (const Values& v : units)
        for (const double width : {20.0, 25.0, 30.0, 40.0, 50.0, 60.0})
          for (const bool fitted : {true, false})
            for (const double points : {8.0, 12.0}) {
              krb::BodyCurves track;
              track.ruller_style().font.size = points;
              auto& c = samples::add_values(track, {v.lo, (v.lo + v.hi) / 2, v.hi}, 0, L"X");
              c.set_unit(v.unit);
              c.label().set_visible(false);
              if (log) {
                c.value_scaler().set_log_base(10);
                const double decades = std::log10(v.hi / v.lo);
                // Fitted: the values' decades across the track; else 20 mm a decade.
                const float scale = fitted ? float(width / 10 / decades) : 2.0f;
                c.value_scaler().set_scale(scale);
                c.set_position(fitted ? -10 * scale * std::log10(v.lo) : 0);
              } else {
                // Fitted: the values across the track; else from 0 at the left edge.
                const float scale = float((fitted ? v.hi - v.lo : v.hi) * 10 / width);
                c.value_scaler().set_scale(scale);
                c.set_position(fitted ? -v.lo * 10 / scale : 0);
              }
              if (no_zero) c.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
              c.ruller()->set_position({0, 10});
              const gx::Rect frame{10, 0, width, 100};
              samples::lay_out(track, frame);

              DrawnBoxes g;
              krb::gui::Render(g).curve_ruller(c, frame);
              const std::string what =
                  std::string(no_zero ? "no-zero" : "classic") + (log ? " log " : " linear ") +
                  RecordingGraphics::str(v.unit) + " in " + RecordingGraphics::str(width) + " mm" +
                  (fitted ? " fitted " : " from the edge ") + RecordingGraphics::str(points) +
                  " pt: " + describe(g);
              ASSERT_GE(g.texts.size(), 2u) << what;
              const std::wstring unit = v.unit;
              std::size_t units_drawn = 0;
              for (std::size_t i = 0; i < g.texts.size(); ++i) {
                const DrawnBoxes::Text& a = g.texts[i];
                EXPECT_TRUE(holds(c.ruller()->bounds(), a.box)) << what;
                const bool with_unit = a.text.find(unit) != std::wstring::npos;
                units_drawn += with_unit;
                for (std::size_t j = i + 1; j < g.texts.size(); ++j) {
                  const DrawnBoxes::Text& b = g.texts[j];
                  EXPECT_FALSE(overlap(a.box, b.box)) << what;
                  // A unit beside a value in its row stands a space clear of it.
                  if (a.text != unit && b.text != unit) continue;
                  constexpr double E = 1e-9;  // rows that touch are two rows
                  if (a.box.y + a.box.h <= b.box.y + E || b.box.y + b.box.h <= a.box.y + E)
                    continue;
                  const double space = track.ruller_style().font.measure(L" ").x;
                  const double gap =
                      std::max(b.box.x - (a.box.x + a.box.w), a.box.x - (b.box.x + b.box.w));
                  EXPECT_GE(gap, space - 1e-9) << what;
                }
              }
              // The no-zero ruler's value texts carry the unit each, or it stands alone.
              EXPECT_GE(units_drawn, 1u) << what;
              for (const gx::Rect& line : g.lines)
                EXPECT_TRUE(holds(c.ruller()->bounds(), line))
                    << RecordingGraphics::str(line) << " in "
                    << RecordingGraphics::str(c.ruller()->bounds()) << what;
            }
}

namespace {

// The number at the start of a ruler's text; NaN when it starts with none.
double number_in(const std::wstring& text)
{
  try {
    return std::stod(text);
  } catch (const std::exception&) {
    return gx::NaN;
  }
}

// Whether the printed number is value as far as its decimals show it, or to three
// significant digits (a logarithmic ruler's large values).
bool reads_as(const std::wstring& text, double value)
{
  if (std::abs(number_in(text) - value) <= 5e-3 * std::abs(value)) return true;
  const std::size_t point = text.find(L'.');
  std::size_t decimals = 0;
  if (point != std::wstring::npos)
    while (point + 1 + decimals < text.size() && std::iswdigit(text[point + 1 + decimals]))
      ++decimals;
  const double slack = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
  return std::abs(number_in(text) - value) <= slack + 1e-9 * std::abs(value);
}

}  // namespace

// Both ruler kinds over linear and logarithmic scales in tracks 20 to 100 mm wide, their
// value origin at the left edge, inside, past the right edge and far left of the track (as
// presets made for a wide track put it in a narrow one): everything drawn lies in the track,
// ticks keep clear of the numbers, and every number is the value the curve has there.
TEST_F(RenderCurves, RullersStayInsideTheirTrackAndPrintTheValuesDrawnThere)
{
  struct Place {
    const char* what;
    // The value origin from the track's left edge in track widths, and the scale (value
    // units per 10 mm), for a linear and for a logarithmic scale (tens of mm a decade).
    double position, log_position;
    float scale, log_scale;
  };
  const Place places[] = {
      {"origin at the left edge", 0, 0, 2, 2},
      {"origin inside", 0.45, 0.45, 0.5f, 1},
      {"origin past the right edge", 4, 2, 10, 2},
      {"origin far left", -10, -2, 0.1f, 2},
  };
  for (const bool no_zero : {false, true})
    for (const bool log : {false, true})
      for (const double width : {20.0, 30.0, 50.0, 100.0})
        for (const Place& p : places) {
          krb::BodyCurves track;
          track.ruller_style().font.size = 10;
          auto& c = samples::add_values(track, {0.5, 3, 7, 40}, 0, L"X");
          c.set_unit(L"G/C3");
          c.label().set_visible(false);
          c.value_scaler().set_log_base(log ? 10 : 0);
          c.value_scaler().set_scale(log ? p.log_scale : p.scale);
          c.set_position((log ? p.log_position : p.position) * width);
          if (no_zero) c.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
          c.ruller()->set_position({0, 20});
          const gx::Rect frame{10, 0, width, 100};
          samples::lay_out(track, frame);

          DrawnBoxes g;
          krb::gui::Render(g).curve_ruller(c, frame);
          const std::string what = std::string(no_zero ? "no-zero" : "classic") +
                                   (log ? " log " : " linear ") + RecordingGraphics::str(width) +
                                   " mm, " + p.what + ": " + describe(g);
          ASSERT_GE(g.texts.size(), 2u) << what;
          const auto inside = [&](const gx::Rect& box) {
            return box.x >= frame.x - 1e-9 && box.x + box.w <= frame.x + frame.w + 1e-9;
          };
          for (const DrawnBoxes::Text& t : g.texts) EXPECT_TRUE(inside(t.box)) << what;
          for (const gx::Rect& line : g.lines) EXPECT_TRUE(inside(line)) << what;
          const krb::ValueScaler& values = c.value_scaler();
          if (const auto* r = dynamic_cast<const krb::curve::ClassicRuller*>(c.ruller())) {
            std::size_t numbers = 0;
            for (const auto& mark : r->drawn_marks()) {
              if (mark.text.empty()) continue;
              ++numbers;
              EXPECT_TRUE(reads_as(mark.text, values.from_mm(mark.x - r->shift())))
                  << RecordingGraphics::str(mark.text) << " at " << mark.x << ": " << what;
            }
            EXPECT_GE(numbers, 2u) << what;
            // No tick touches a number: a gap lies between the ticks' ends and the numbers.
            for (const gx::Rect& line : g.lines) {
              if (line.w > 0) continue;
              for (const DrawnBoxes::Text& t : g.texts)
                if (line.x >= t.box.x && line.x <= t.box.x + t.box.w)
                  EXPECT_TRUE(line.y + line.h + 0.4 <= t.box.y || t.box.y + t.box.h + 0.4 <= line.y)
                      << what;
            }
          } else {
            const auto& z = dynamic_cast<const krb::curve::NoZeroRuller&>(*c.ruller());
            const double l = z.reach();
            const double low = log ? values.from_mm(z.bar_x() - l) : -l * p.scale / 10;
            const double high = log ? values.from_mm(z.bar_x() + l) : l * p.scale / 10;
            EXPECT_TRUE(reads_as(z.label().text, low))
                << RecordingGraphics::str(z.label().text) << " for " << low << ": " << what;
            EXPECT_TRUE(reads_as(z.right_label().text, high))
                << RecordingGraphics::str(z.right_label().text) << " for " << high << ": " << what;
          }
        }
}

// Long curves drawn ahead on layers, on every core, give the frame drawn in one pass: where
// their strokes meet, the blending may round apart by one level, nowhere more. What is laid
// over is what was drawn ahead.
TEST_F(RenderCurves, LinesDrawnAheadGiveTheFrameOfOnePass)
{
  krb::Document doc;
  auto& body = samples::add<krb::Body>(doc);
  body.set_scale(200);
  std::uint32_t seed = 7;
  const gx::Pen pens[] = {{gx::Color::RED, -1, gx::Pen::Solid},
                          {gx::Color::BLUE, -2, gx::Pen::Dash},
                          {gx::Color(0x208040), 0.3, gx::Pen::Solid}};
  for (int t = 0; t < 3; ++t) {
    auto& track = samples::add<krb::BodyCurves>(body);
    for (int k = 0; k < 2; ++k) {
      // Noise past both sides of the scale, so the line wraps into many short ones.
      auto& c =
          samples::add_curve<krb::curve::SDiagramm>(track, L"C" + std::to_wstring(2 * t + k), 0.01);
      gx::SDiagrammData& data = c.edit_data();
      data.resize({0, 199.99});
      for (std::size_t i = 0; i < data.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        data[i] = 50 + 90 * ((seed >> 8) / double(1 << 24) - 0.5) + 20 * k;
      }
      c.set_pen(pens[(t + k) % 3]);
      c.set_ruller(nullptr);  // a ruler is drawn in the pen too
    }
  }
  doc.update();
  gx::gui::Transform transform(gx::Point2{600, 400});
  transform.ppm = gx::gui::get_screen_ppm();
  const auto frame = [&](const bool ahead, const gx::Pen* then) {
    gx::gui::GraphicsBitmap bitmap(transform, 600, 400);
    krb::gui::Render render(bitmap);
    if (ahead) render.draw_curve_lines_ahead(doc);
    const std::vector<gx::Pen> before = [&] {
      std::vector<gx::Pen> p;
      for (const krb::Block& track : body)
        for (const krb::curve::Curve& c : static_cast<const krb::BodyCurves&>(track).curves())
          p.push_back(c.pen());
      return p;
    }();
    std::size_t i = 0;
    if (then)
      for (krb::Block& track : body)
        for (krb::curve::Curve& c : static_cast<krb::BodyCurves&>(track).curves()) c.set_pen(*then);
    render.block(doc);
    for (krb::Block& track : body)
      for (krb::curve::Curve& c : static_cast<krb::BodyCurves&>(track).curves())
        c.set_pen(before[i++]);
    return bitmap.get_bitmap();
  };
  const gx::Pen none(gx::Color(0), 0, gx::Pen::Transparent);
  const gx::Bitmap bare = frame(false, &none);
  const gx::Bitmap one_pass = frame(false, nullptr);
  const gx::Bitmap drawn_ahead = frame(true, nullptr);
  int most = 0;
  std::size_t lined = 0, apart = 0;
  for (unsigned y = 0; y < one_pass.height; ++y)
    for (unsigned x = 0; x < one_pass.width; ++x) {
      const gx::Bitmap::Pixel a = one_pass.get_pixel(x, y), b = drawn_ahead.get_pixel(x, y);
      most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      lined += a.value() != bare.get_pixel(x, y).value();
      apart += a.value() != b.value();
    }
  EXPECT_LE(most, 1);
  EXPECT_GT(lined, 20000u);
  EXPECT_LT(apart, lined / 100);
  // Pens changed after the lines were drawn ahead do not reach the lines of the frame.
  EXPECT_TRUE(frame(true, &none).pixels == drawn_ahead.pixels);
}
