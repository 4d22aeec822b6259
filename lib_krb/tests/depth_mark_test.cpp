// Depth marks: the label and page position an update gives, the pen and font that share one
// colour, equality and the text position.

#include <krb/depth_mark.h>

#include <gtest/gtest.h>

#include <io/str.h>
#include <io/translator.h>

#include "curve_samples.h"

namespace {

// A track whose left edge is at x 30 and whose depth axis puts depth 1250 at y 80.
krb::BodyCurves& placed(krb::BodyCurves& track)
{
  // At scale 1000 one unit of depth takes one millimetre, so the range fills the track's height of
  // 130 exactly and depth 1250 lies 1250 - 1170 = 80 mm below its top.
  krb::DepthScaler s;
  s.set_scale(1000);
  s.set_range({1170, 1300});
  track.set_depth(s);
  track.set_bounds({30, 0, 40, 130});
  return track;
}

}  // namespace

TEST(DepthMark, NewMark)
{
  krb::DepthMark mark(1250, L"Top");
  EXPECT_EQ(mark.extent(), gx::Range(0, 20));
  EXPECT_EQ(mark.text_offset(), gx::Point2(0, 0));
  EXPECT_EQ(mark.pen().color, gx::Color(0, 0, 255));
  EXPECT_EQ(mark.pen().width, 0.5);
  EXPECT_TRUE(mark.pen().style.equal(gx::Pen::Solid));
  EXPECT_EQ(mark.font().name, L"Arial");
  EXPECT_EQ(mark.font().size, 12);
  // The label font starts in the pen's colour; set_pen and set_font each keep the two equal
  // afterwards.
  EXPECT_EQ(mark.font().color, mark.pen().color);
  EXPECT_EQ(mark.font().align, gx::Align2(0, 1));
  EXPECT_EQ(mark.font().charset, 204);
  EXPECT_EQ(mark.label().width, -1);
  EXPECT_TRUE(mark.show_depth());
}

TEST(DepthMark, UpdateGivesLabelAndPosition)
{
  struct Case {
    const char* what;
    std::wstring text;
    bool show_depth;
    gx::PenStyle style;
    gx::Color color;
    std::wstring label;
    gx::Point2 text_pos;
  };
  const std::wstring depth = L" " + io::Str::from_double(1250, 2, false) + io::Translator::tr("m ");
  const Case cases[] = {
      {"the depth follows the text",
       L"Top",
       true,
       gx::Pen::Solid,
       gx::Color(0, 0, 255),
       L"Top" + depth,
       {50, 80}},
      {"the bare text", L"Top", false, gx::Pen::Solid, gx::Color(0, 0, 255), L"Top", {50, 80}},
      {"an empty text", L"", false, gx::Pen::Solid, gx::Color(0, 0, 255), L"", {50, 80}},
      {"a pen that draws nothing puts the label at the line's left end",
       L"Top",
       true,
       gx::Pen::Transparent,
       gx::Color(0, 0, 255),
       L"Top" + depth,
       {30, 80}},
      {"a green pen turns the label green",
       L"Top",
       true,
       gx::Pen::Dash,
       gx::Color::GREEN,
       L"Top" + depth,
       {50, 80}},
  };
  // The cases build their labels with the same helpers, so this literal check comes first: 1250
  // must print without a fraction even though two decimals are passed, and a mismatch ends the
  // test before the table runs.
  ASSERT_EQ(depth, L" 1250m ");
  for (const Case& c : cases) {
    krb::BodyCurves track;
    krb::DepthMark mark(1250, c.text);
    mark.set_show_depth(c.show_depth);
    // set_pen also recolours the label font. The green case relies on that, as nothing here sets
    // the font itself.
    mark.set_pen(gx::Pen(c.color, 0.5, c.style));
    mark.update(placed(track));
    EXPECT_EQ(mark.label().text, c.label) << c.what;
    EXPECT_EQ(mark.x(), 30) << c.what;
    EXPECT_EQ(mark.y(), 80) << c.what;
    // The label begins at the line's right end, x = 30 + 20 = 50 with the default extent 0 to 20
    // and a zero offset. With the transparent pen the extent is left out and x stays 30.
    EXPECT_EQ(mark.abs_text_pos(), c.text_pos) << c.what;
    EXPECT_EQ(mark.font().color, c.color) << c.what;
    EXPECT_EQ(mark.abs_text_rect(),
              mark.font().align.to_pos(mark.abs_text_pos(), mark.label().size))
        << c.what;
  }
}

TEST(DepthMark, LaysTheLabelOutOnlyWhenItChanges)
{
  krb::BodyCurves track;
  placed(track);
  krb::DepthMark mark(1250, L"Top");
  mark.update(track);
  // The counter is static, so it is cleared after the first update, whose own layout would
  // otherwise be counted.
  gx::gui::FormatedText::reset_layout_count();
  mark.update(track);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u);
  mark.set_text(L"Base");
  mark.update(track);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 1u);

  // A font equal to the label's only recolours the pen.
  gx::Font font = mark.font();
  gx::gui::FormatedText::reset_layout_count();
  mark.set_font(font);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u);
  // A new colour alone makes the font differ, so set_font lays the label out at once, without an
  // update, and passes the colour on to the pen.
  font.color = gx::Color::RED;
  mark.set_font(font);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 1u);
  EXPECT_EQ(mark.pen().color, gx::Color::RED);
  EXPECT_EQ(mark.font().color, gx::Color::RED);
}

TEST(DepthMark, Equal)
{
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; their auto&
    // parameter becomes krb::DepthMark& on conversion.
    void (*change)(krb::DepthMark&);
    bool equal;
  };
  const Case cases[] = {
      {"the show-depth flag does not count", [](auto& m) { m.set_show_depth(false); }, true},
      {"depths 0.0005 apart", [](auto& m) { m.set_depth(1250.0005); }, true},
      {"depths 0.002 apart", [](auto& m) { m.set_depth(1250.002); }, false},
      {"another extent",
       [](auto& m) {
         m.set_extent({0, 21});
       },
       false},
      {"another offset",
       [](auto& m) {
         m.set_text_offset({0, 1});
       },
       false},
      {"a text of other case", [](auto& m) { m.set_text(L"top"); }, false},
      {"another pen width",
       [](auto& m) { m.set_pen(gx::Pen(gx::Color(0, 0, 255), 1, gx::Pen::Solid)); }, false},
      {"another pen style",
       [](auto& m) { m.set_pen(gx::Pen(gx::Color(0, 0, 255), 0.5, gx::Pen::Dot)); }, false},
      {"another font size",
       [](auto& m) {
         gx::Font f = m.font();
         f.size = 10;
         m.set_font(f);
       },
       false},
  };
  for (const Case& c : cases) {
    // Both marks are rebuilt for each case, so the one change is their only difference. The depth
    // cases bracket the tolerance: 0.0005 still counts as equal, 0.002 does not.
    const krb::DepthMark a(1250, L"Top");
    krb::DepthMark b = a;
    c.change(b);
    EXPECT_EQ(a.equal(b), c.equal) << c.what;
    EXPECT_EQ(b.equal(a), c.equal) << c.what;
  }
}
