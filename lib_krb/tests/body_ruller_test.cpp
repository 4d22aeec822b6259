// The ruler track: its tick rows, the labels' font and the chess column kept in the track.

#include <cmath>

#include <gtest/gtest.h>

#include <krb/block/body_ruller.h>

// Checks the defaults of a new ruler track and two rules that change what a caller sets. Labels
// keep their last accepted horizontal alignment when a centred one is given, and a chess column is
// brought inside the track's width. The column is read after set_chess and update have both run.
TEST(BodyRuller, NewRulerHasThreeTickRowsAndA10PointFont)
{
  krb::BodyRuller ruller;
  ASSERT_EQ(ruller.marks().rows.size(), 3u);
  const double steps[] = {1, 5, 10};
  const double sizes[] = {2, 3, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ruller.marks().rows[i].step, steps[i]);
    EXPECT_EQ(ruller.marks().rows[i].size, sizes[i]);
    EXPECT_EQ(ruller.marks().rows[i].t, i == 2);
  }
  EXPECT_EQ(ruller.marks().font().size, 10);
  EXPECT_EQ(ruller.marks().font().align, gx::Align2(0, 1));
  EXPECT_EQ(ruller.size(), 20);
  // A NaN step means that a new ruler has no chess column.
  EXPECT_TRUE(std::isnan(ruller.chess().step));
}

TEST(BodyRuller, SetFontKeepsACentredHorizontalAlignmentOut)
{
  struct Case {
    int x, y, expected_x;
  };
  // In order: each keeps what the one before left.
  const Case cases[] = {{1, 0, 0}, {2, 2, 2}, {1, 0, 2}, {0, 0, 0}, {3, 2, 0}};
  // One object serves the whole loop, because a refused alignment falls back on the one before it:
  // the third case expects 2, left there by the second.
  krb::BodyRullerMarks marks;
  for (const Case& c : cases) {
    gx::Font font;
    font.size = 14;
    font.align = gx::Align2(c.x, c.y);
    marks.set_font(font);
    EXPECT_EQ(marks.font().size, 14);
    EXPECT_EQ(marks.font().align, gx::Align2(c.expected_x, 1)) << c.x << "/" << c.y;
  }
}

TEST(BodyRuller, ChessColumnStaysInTheTrack)
{
  struct Case {
    krb::BodyRuller::Chess chess;
    krb::BodyRuller::Chess expected;
  };
  const double nan = gx::NaN;
  const Case cases[] = {
      {{19, 3, 1}, {17, 3, 1}},
      {{5, 25, 1}, {0, 20, 1}},
      {{nan, nan, 2}, {0, 20, 2}},
      {{-4, 3, 2}, {0, 3, 2}},
      // Without a valid step there is no column and nothing moves.
      {{19, 3, nan}, {19, 3, nan}},
      {{19, 3, 0}, {19, 3, 0}},
      {{19, 3, -1}, {19, 3, -1}},
      {{19, 3, HUGE_VAL}, {19, 3, HUGE_VAL}},
  };
  for (const Case& c : cases) {
    // The new track is 20 wide. A column of 3 at 19 therefore moves back to 17, and one of 25 is
    // cut to 20 and starts at 0.
    krb::BodyRuller ruller;
    ruller.set_chess(c.chess);
    ruller.update();
    EXPECT_EQ(ruller.chess().x, c.expected.x) << c.chess.x << " " << c.chess.w;
    EXPECT_EQ(ruller.chess().w, c.expected.w) << c.chess.x << " " << c.chess.w;
    EXPECT_EQ(ruller.chess().shown(), std::isfinite(c.chess.step) && c.chess.step > 0);
  }
}
