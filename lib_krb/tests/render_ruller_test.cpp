// Ruler ticks, numbers and chess cells on call logs.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <gx/gui/recording_graphics.h>

#include <krb/block/body_ruller.h>
#include <krb/gui/render.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

// A 20 mm track, page y equal to the depth.
void lay_out(krb::BodyRuller& track, const gx::Range& depths)
{
  // The fixed width of 20 puts the track's left side at x 0, which is where the ticks in the
  // expected calls start.
  samples::lay_out(track, depths, 20);
}

TEST(RenderRuller, TicksFromTheFirstStepInsideTheDepths)
{
  krb::BodyRuller track;
  lay_out(track, {1000, 1050});
  RecordingGraphics g;
  krb::gui::Render render(g);
  // The range passed here bounds the ticks, not the track's own 1000 to 1050: the first multiple
  // of 10 from 1003 on is 1010 and the last one up to 1047 is 1040. With the flag false no numbers
  // are drawn.
  render.marks(track, krb::BodyRullerMark{10, 2, false}, {1003, 1047});
  EXPECT_EQ(g.drawing(), (Calls{"draw_line(0, 1010, 2, 1010)", "draw_line(0, 1020, 2, 1020)",
                                "draw_line(0, 1030, 2, 1030)", "draw_line(0, 1040, 2, 1040)"}));
}

TEST(RenderRuller, NumbersSitBesideTheirTicksAndStayInsideTheTrack)
{
  krb::BodyRuller track;
  lay_out(track, {1000, 1050});
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.marks(track, krb::BodyRullerMark{50, 3, true}, {1000, 1050});
  // Half the text height on the page: points times 25.4 / 72 gives millimetres. The number at 1000
  // moves down by this half and the one at 1050 moves up by it, so neither crosses the end of the
  // track.
  const double half = track.marks().font().size * 25.4 / 72 / 2;
  EXPECT_EQ(g.drawing(),
            (Calls{"draw_line(0, 1000, 3, 1000)",
                   "draw_text(\"1000\", (4, " + RecordingGraphics::str(1000 + half) + "))",
                   "draw_line(0, 1050, 3, 1050)",
                   "draw_text(\"1050\", (4, " + RecordingGraphics::str(1050 - half) + "))"}));
}

TEST(RenderRuller, BadStepsAndUnsetDepthsDrawNoTicks)
{
  krb::BodyRuller track;
  lay_out(track, {0, 50});
  // NaN fails every ordered comparison, so a plain test for a step at or below zero would let it
  // through. The step 1e-6 is positive and finite, yet over 50 units it would mean 50 million
  // ticks.
  const double steps[] = {0, -5, gx::NaN, std::numeric_limits<double>::infinity(), 1e-6};
  for (const double step : steps) {
    RecordingGraphics g;
    krb::gui::Render render(g);
    render.marks(track, krb::BodyRullerMark{step, 2, true}, {0, 50});
    EXPECT_TRUE(g.drawing().empty()) << step;
  }
  RecordingGraphics g;
  krb::gui::Render render(g);
  // The step of 10 is good here. What stops the ticks is the range, since no visible depths were
  // set on this Render.
  render.marks(track, krb::BodyRullerMark{10, 2, true}, render.visible_range());
  EXPECT_TRUE(g.drawing().empty());
}

TEST(RenderRuller, ChessBlackensEveryOtherWholeCell)
{
  krb::BodyRuller track;
  lay_out(track, {2, 23});
  // Between depths 2 and 23 a step of 5 leaves the whole cells 5 to 10, 10 to 15 and 15 to 20, and
  // the first and third are filled. The side lines at x 4 and 4 + 3 = 7 still run the full depth,
  // past the cut cells at both ends.
  krb::BodyRuller::Chess chess;
  chess.x = 4;
  chess.w = 3;
  chess.step = 5;
  track.set_chess(chess);
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.ruller_chess(track);
  EXPECT_EQ(g.drawing(),
            (Calls{"draw_line(4, 2, 4, 23)", "draw_line(7, 2, 7, 23)", "set_brush(000000, 0)",
                   "draw_rect(4, 5, 3, 5)", "draw_rect(4, 15, 3, 5)"}));

  for (const double step : {0.0, -5.0, gx::NaN, 1e-6}) {
    chess.step = step;
    track.set_chess(chess);
    // Without this the two rectangles of the good step above would still be counted.
    g.clear();
    render.ruller_chess(track);
    EXPECT_EQ(g.count("draw_rect"), 0u) << step;
  }
}

TEST(RenderRuller, TrackDrawnWithoutItsBodyShowsNoTicks)
{
  krb::BodyRuller track;
  lay_out(track, {0, 50});
  // Makes sure the track has marks to draw; without rows the missing ticks below would prove
  // nothing.
  ASSERT_FALSE(track.marks().rows.empty());
  RecordingGraphics g;
  krb::gui::Render(g).block(track);
  EXPECT_EQ(g.count("draw_line"), 0u);
  EXPECT_EQ(g.count("set_pen"), 2u);  // the default pen, then the frame's
}

}  // namespace
