// Edges, range outlines, range payloads and rock levels of interval tracks on call logs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <gx/gui/graphics_dc.h>
#include <gx/gui/recording_graphics.h>

#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_text.h>
#include <krb/gui/render.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

std::string polyline(const gx::Points2& points)
{
  return "draw_polyline(" + RecordingGraphics::str(points) + ", 0)";
}

std::string pen_call(const gx::Pen& pen)
{
  return "set_pen(" + RecordingGraphics::str(pen) + ")";
}

// Set before fills that must have no outline.
const std::string NoPen = pen_call(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent));

// The calls that follow the first one matching `prefix`; all of them when none does.
Calls from(const Calls& calls, const std::string& prefix)
{
  // Searching backwards from position 0 can match only at the start of the string, so this is a
  // starts-with test.
  for (auto it = calls.begin(); it != calls.end(); ++it)
    if (it->rfind(prefix, 0) == 0) return Calls(it, calls.end());
  // A result that is not empty does not prove a match, so callers have to compare its contents as
  // well.
  return calls;
}

// A 40 mm colour track over depths 0 to 200 with edge width 2, page y equal to the depth.
struct Track : krb::BodyColors {
  Track() { samples::lay_out(*this, {0, 200}, 40); }
  // A range with its true and shown depths and a payload (may be null).
  gx::floating::Range& add(const gx::Range& depths, const gx::Range& shown,
                           gx::floating::RangeData* data)
  {
    // The reference points into the track's own ranges. Tests pass payloads made with new, do not
    // delete them, and may read them again after drawing.
    return *ranges().insert(depths, shown, data);
  }
};

TEST(RenderRanges, EdgeOutlinesStayInsideTheTrack)
{
  struct Case {
    const char* name;
    double value;
    double shown;
    Calls expected;
  };
  // A displaced edge runs from its true depth at the sides to its shown depth over slopes 2 mm
  // wide, and is cut at the track's top and bottom. From -2 to 2 it crosses depth 0 halfway, at x
  // = 1. From 300 to -100 it falls 400 over 2 mm, so it meets 200 at x = 0.5 and 0 at x = 1.5. The
  // NaN case can be compared because the log holds text, where nan equals nan.
  const Case cases[] = {
      {"flat", 100, 100, {polyline({{0, 100}, {40, 100}})}},
      {"displaced", 100, 105, {polyline({{0, 100}, {2, 105}, {38, 105}, {40, 100}})}},
      {"both above the top", -10, -5, {}},
      {"both below the bottom", 210, 205, {}},
      {"side above, shown inside", -2, 2, {polyline({{1, 0}, {2, 2}, {38, 2}, {39, 0}})}},
      {"shown below the bottom", 198, 202, {polyline({{0, 198}, {1, 200}, {39, 200}, {40, 198}})}},
      {"side below, shown above the top",
       300,
       -100,
       {polyline({{0.5, 200}, {1.5, 0}, {38.5, 0}, {39.5, 200}})}},
      {"unset depths are flat", gx::NaN, gx::NaN, {polyline({{0, gx::NaN}, {40, gx::NaN}})}},
  };
  Track track;
  for (const Case& c : cases) {
    RecordingGraphics g;
    // The edge is given by its two depths alone; the track, which holds no ranges here, supplies
    // size and slope width. No pen call is expected, so choosing the pen is left to the caller.
    krb::gui::Render(g).edge(track, c.value, c.shown);
    EXPECT_EQ(g.drawing(), c.expected) << c.name;
  }
}

TEST(RenderRanges, RangeOutlinesTakeTheSlopesOfDisplacedEdges)
{
  Track track;
  RecordingGraphics g;
  krb::gui::Render render(g);
  // An empty shown range means that the range is shown where it lies, so both edges are flat and
  // give two points each.
  const gx::floating::Range& flat = track.add({10, 20}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(render.get_range_polygon(track, flat),
            (gx::Points2{{0, 10}, {40, 10}, {40, 20}, {0, 20}}));
  // Both edges are displaced and give four points each: the top one from left to right, the bottom
  // one back from right to left, which closes the outline without crossing itself.
  const gx::floating::Range& moved = track.add({50, 60}, {52, 57}, nullptr);
  EXPECT_EQ(
      render.get_range_polygon(track, moved),
      (gx::Points2{{0, 50}, {2, 52}, {38, 52}, {40, 50}, {40, 60}, {38, 57}, {2, 57}, {0, 60}}));
  // Not tested against the track: a range above it lies flat on its top.
  const gx::floating::Range& above = track.add({-30, -20}, gx::Range::EMPTY, nullptr);
  // Both depths are held at the track's top, so the polygon has no height but keeps its four
  // points.
  EXPECT_EQ(render.get_range_polygon(track, above),
            (gx::Points2{{0, 0}, {40, 0}, {40, 0}, {0, 0}}));
}

TEST(RenderRanges, PayloadsDrawByKind)
{
  Track track;
  auto* stats_plain = new krb::CurveRange;
  stats_plain->title().text = L"T";
  stats_plain->title().update();
  stats_plain->set_offset({3, 1});
  auto* stats_red = new krb::CurveRange;
  stats_red->set_brush(gx::Brush(gx::Color::RED, 0));
  track.add({0, 10}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::BLUE));
  // Dots stand at whole millimetres from the top of their range, the top itself left out: 11, 12
  // and 13 here. In the next range, 1 mm high, the first would land on the bottom edge at 14.5, so
  // none is drawn.
  track.add({10, 13.5}, gx::Range::EMPTY, new krb::DotsRange);
  track.add({13.5, 14.5}, gx::Range::EMPTY, new krb::DotsRange);
  track.add({14.5, 20}, gx::Range::EMPTY, stats_plain);
  track.add({20, 30}, gx::Range::EMPTY, stats_red);
  // Nothing is drawn for this payload, which is why the log has to end with the red range before
  // it.
  track.add({30, 40}, gx::Range::EMPTY, new samples::RangeData);
  RecordingGraphics g;
  krb::gui::Render(g).ranges(track);
  const Calls calls = g.drawing();
  const auto dot = [](double y) {
    return "draw_ellipse(" + RecordingGraphics::str(gx::Rect{20 - 0.15, y - 0.15, 0.3, 0.3}) + ")";
  };
  // Nine calls cover the colour range, the three dots and the start of the title. The title's font
  // following straight after dot(13) shows that the short dots range left no calls at all.
  const Calls head(calls.begin(), calls.begin() + 9);
  EXPECT_EQ(head, (Calls{"set_brush(0000FF, 0)", NoPen, "draw_rect(0, 0, 40, 10)",
                         pen_call(gx::Pen(gx::Color::BLACK, 0.1, gx::Pen::Solid)),
                         "set_brush(000000, 0)", dot(11), dot(12), dot(13),
                         "set_font(" + RecordingGraphics::str(stats_plain->title().font) + ")"}));
  // The hollow statistics range draws only its title; the red one a pale fill, truncated.
  EXPECT_EQ(from(calls, "draw_text").front(), "draw_text(\"T\", (3, 15.5))");
  // The fill keeps a tenth of the brush colour on white: 255 x 0.9 = 229.5 is cut to 229, which is
  // E5.
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
            (Calls{"set_brush(FFE5E5, 0)", NoPen, "draw_rect(0, 20, 40, 10)"}));
}

TEST(RenderRanges, DotsStartInsideTheViewAndNeverRunPastTheCap)
{
  Track track;
  track.add({-5000, 5000}, gx::Range::EMPTY, new krb::DotsRange);
  // The view spans 100 to 110, so of some ten thousand dots eleven remain, those on both view
  // edges included. Counting from -5000 they keep their whole-millimetre places.
  RecordingGraphics g({0, 100, 40, 10});
  krb::gui::Render(g).ranges(track);
  const Calls drawn = from(g.drawing(), "draw_ellipse");
  Calls expected;
  for (int y = 100; y <= 110; ++y)
    expected.push_back("draw_ellipse(" +
                       RecordingGraphics::str(gx::Rect{19.85, y - 0.15, 0.3, 0.3}) + ")");
  EXPECT_EQ(drawn, expected);

  Track deep;
  deep.add({-5e5, 5e5}, gx::Range::EMPTY, new krb::DotsRange);
  // This view holds the whole range, about a million dots. Beyond the cap the range is left out
  // altogether, with not even a pen or brush call.
  RecordingGraphics wide({0, -1e6, 40, 2e6});
  krb::gui::Render(wide).ranges(deep);
  EXPECT_TRUE(wide.drawing().empty()) << "more dots than the cap in view";
}

TEST(RenderRanges, WalksSkipWhatIsAboveAndStopBelowTheVisibleDepths)
{
  Track track;
  for (int top = 0; top < 60; top += 10)
    track.add({double(top), top + 10.0}, gx::Range::EMPTY, new krb::ColorRange);
  // The range at 50 is shown far up, inside the view, but the walk has stopped at 40.
  track.ranges().find_edge_value(50, 0.001)->set_delta(-45, false);
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.set_visible_range({15, 35});
  render.ranges(track);
  // The range from 0 to 10 ends above 15 and is skipped; those starting at 10, 20 and 30 are
  // drawn. Moving the edge at 50 by -45 shows it at 5, so the last range would cross the view, but
  // the walk goes by true depths and never gets there.
  EXPECT_EQ(g.count("draw_rect"), 3u);
  EXPECT_EQ(from(g.drawing(), "draw_rect").front(), "draw_rect(0, 10, 40, 10)");

  // Unset depths skip nothing.
  g.clear();
  // A new Render has no visible range set, so all six ranges are walked, the moved one included.
  krb::gui::Render(g).ranges(track);
  EXPECT_EQ(g.count("draw_rect"), 6u);
}

TEST(RenderRanges, EdgesDrawByPayloadAndTheTracksFlag)
{
  krb::BodyText track;
  samples::lay_out(track, {0, 200}, 40);
  const gx::Pen red(gx::Color::RED, 0.5, gx::Pen::Solid);
  auto* text = new krb::TextEdge;
  text->text().font.align = gx::Align2(0, 1);
  text->set_text(L"Top");
  // One edge of each sort: no payload, a pen of its own, and a text.
  track.ranges().insert(10, nullptr);
  track.ranges().insert(20, new krb::PenEdge(red));
  track.ranges().insert(30, text);
  // The box takes its size from the measured text, left aligned at x = 0 and centred on depth 30.
  const gx::Rect box(0, 30 - text->text().size.y / 2, text->text().size.x, text->text().size.y);
  const std::string blank = "draw_rect(" + RecordingGraphics::str(box) + ")";
  const std::string white = pen_call(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Solid));
  const gx::Pen black(gx::Color::BLACK, 0.4, gx::Pen::Solid);

  RecordingGraphics g;
  krb::gui::Render render(g);
  render.edges(track);
  Calls calls = g.drawing();
  // The slice needs at least ten calls. The tenth is taken from the log itself, so what it says is
  // left open here.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 10),
            (Calls{pen_call(krb::Document::default_pen), polyline({{0, 10}, {40, 10}}),
                   pen_call(red), polyline({{0, 20}, {40, 20}}),
                   // The text edge's line takes the pen left set, then stands on white.
                   polyline({{0, 30}, {40, 30}}), white, "set_brush(FFFFFF, 0)", blank,
                   pen_call(black), calls[9]}));
  // The black pen of the text edge stays set after the call, so whoever draws next has to set a
  // pen first.
  EXPECT_EQ(g.pen(), black);

  // The flag takes away the line of the plain edge and the one through the text. The pen edge
  // keeps its line, and the text still gets its white ground.
  track.set_show_edges(false);
  g.clear();
  render.edges(track);
  calls = g.drawing();
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 6),
            (Calls{pen_call(red), polyline({{0, 20}, {40, 20}}), white, "set_brush(FFFFFF, 0)",
                   blank, pen_call(black)}));
}

TEST(RenderRanges, TextsKeepClearOfTheSlopes)
{
  krb::BodyText track;
  samples::lay_out(track, {0, 200}, 40);
  auto* payload = new krb::TextRange;
  payload->text().font.align = gx::Align2(0, 0);
  payload->set_text(L"Sand");
  track.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
  RecordingGraphics g;
  krb::gui::Render(g).ranges(track);
  // The range is not displaced, yet the text starts at x = 2, the width of the slopes. The
  // compared prefix stops after "10", so digits following it in y do not matter.
  EXPECT_EQ(from(g.drawing(), "draw_text").front().rfind("draw_text(\"Sand\", (2, 10", 0), 0u)
      << g.text();
}

TEST(RenderRanges, RockLevelsPaintTheirGlyphInsideTheRangeOutline)
{
  krb::BodyRock track;
  samples::lay_out(track, {0, 200}, 40);
  krb::rock::FillGlyph glyph(L"Sand");
  // The level refers to a glyph and to ranges that live outside it, so both are declared in this
  // scope and outlast the drawing.
  krb::RockLevel level(&glyph);
  gx::floating::Ranges source;
  source.insert({10, 20}, {12, 20}, nullptr);
  source.insert({150, 160}, gx::Range::EMPTY, nullptr);
  // The level takes the two ranges inserted above, found by their upper depths; other ranges the
  // walk may yield are passed over.
  for (gx::floating::Iterator<gx::floating::Range> it(source.first_range()); it; ++it)
    if (it->min() == 10 || it->min() == 150) level.insert(*it, {});
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.set_visible_range({0, 100});
  render.rock_level(track, level);
  // The top edge is shown at 12 and slopes, giving four points; the flat bottom adds two. The
  // outline is searched for in the whole log, so the calls the glyph makes around it do not
  // matter.
  const std::string outline =
      RecordingGraphics::str(gx::Points2{{0, 10}, {2, 12}, {38, 12}, {40, 10}, {40, 20}, {0, 20}});
  EXPECT_NE(g.text().find(outline), std::string::npos) << g.text();
  EXPECT_EQ(g.text().find("150"), std::string::npos) << "the level below the view is drawn";
}

}  // namespace

namespace {

TEST(RenderRanges, HugeDepthsDrawWithinTheLimits)
{
  // What a damaged file may leave: ranges far beyond the view and a dots range taller than
  // any view, on a real surface.
  Track track;
  // The four ranges join end to end from -1e300 to 1e300, so the walk meets huge depths both above
  // and below the view.
  track.add({-1e300, -1e12}, gx::Range::EMPTY, new krb::DotsRange);
  track.add({-1e12, 0}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::RED));
  track.add({0, 1e15}, gx::Range::EMPTY, new krb::DotsRange);
  track.add({1e15, 1e300}, gx::Range::EMPTY, new krb::TableRowRange);
  gx::gui::Transform t(gx::Point2{200, 200});
  t.ppm = gx::gui::get_screen_ppm();
  gx::gui::GraphicsBitmap bitmap(t, 200, 200);
  krb::gui::Render render(bitmap);
  // There is nothing to compare on the bitmap: this part passes by coming back at all. The
  // recorder below then checks what is drawn.
  render.ranges(track);
  render.edges(track);
  RecordingGraphics g;
  krb::gui::Render(g).ranges(track);
  // Of the tall dots range only the dots in view, 1 to 1000 mm, are drawn.
  const Calls dots = from(g.drawing(), "draw_ellipse");
  const auto dot = [](double y) {
    return "draw_ellipse(" + RecordingGraphics::str(gx::Rect{20 - 0.15, y - 0.15, 0.3, 0.3}) + ")";
  };
  ASSERT_FALSE(dots.empty());
  // The range starts at 0, and its own top gets no dot, so the first is at 1. The last one lies on
  // the lower edge of the recorder's default view.
  EXPECT_EQ(dots.front(), dot(1));
  EXPECT_EQ(dots.back(), dot(1000));
}

}  // namespace

namespace {

// What each interval track's visit draws, in order, for one range and one edge.
TEST(RenderRanges, TrackVisitsDrawContentsThenTheirBorder)
{
  krb::Document doc;
  auto& body = samples::add<krb::Body>(doc);
  // These tracks belong to a document, so plain edges and borders take its pen.
  const gx::Pen pen = doc.pen();
  const std::string hollow = "set_brush(000000, 1)";
  const gx::Rect r{0, 0, 40, 200};
  const std::string border = "draw_rect(" + RecordingGraphics::str(r) + ")";
  const std::string line50 = polyline({{0, 50}, {40, 50}});
  const std::string line60 = polyline({{0, 60}, {40, 60}});

  auto& colours = samples::add<krb::BodyColors>(body);
  colours.ranges().insert({50, 60}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::RED));
  auto& rock = samples::add<krb::BodyRock>(body);
  rock.ranges().insert({50, 60}, gx::Range::EMPTY, new samples::RangeData);
  auto& text = samples::add<krb::BodyText>(body);
  text.ranges().insert({50, 60}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::BLUE));
  const gx::Pen black(gx::Color::BLACK, 0.4, gx::Pen::Solid);
  // The clip is the track's rectangle turned into a polygon; an empty polygon, "clip([])", ends
  // it.
  const std::string clip = "clip(" + RecordingGraphics::str(gx::Points2(r)) + ")";

  struct Case {
    const char* name;
    krb::BodyRanges* track;
    Calls expected;
  };
  // The one inserted range brings two edges, at 50 and 60, and each sets the pen anew. The colour
  // track draws no edge lines. The rock track draws them although its payload leaves no calls. In
  // the text track the clip ends after the border, so the border is cut by it too.
  const Case cases[] = {
      {"colour track: default pen, ranges, border",
       &colours,
       {pen_call(black), "set_brush(FF0000, 0)", NoPen, "draw_rect(0, 50, 40, 10)", pen_call(pen),
        hollow, border}},
      {"rock track: levels (none without glyphs), edges, border",
       &rock,
       {pen_call(pen), line50, pen_call(pen), line60, pen_call(pen), hollow, border}},
      {"text track: clip, ranges, edges, border inside the clip",
       &text,
       {pen_call(pen), "set_font(" + RecordingGraphics::str(text.font()) + ")", clip,
        "set_brush(0000FF, 0)", NoPen, "draw_rect(0, 50, 40, 10)", pen_call(pen), line50,
        pen_call(pen), line60, pen_call(pen), hollow, border, "clip([])"}},
  };
  for (const Case& c : cases) {
    // Laying out each track anew gives all three the same rectangle, 40 by 200 at the origin,
    // whatever place they have in the body, so they can share the expected border and lines.
    samples::lay_out(*c.track, {0, 200}, 40);
    c.track->set_border(true);
    RecordingGraphics g;
    krb::gui::Render(g).block(*c.track);
    EXPECT_EQ(g.drawing(), c.expected) << c.name;
  }
}

}  // namespace
