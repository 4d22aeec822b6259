/*
 * Checks the rock glyphs: plain fill, hatch lines, vector pictures and enhanced metafiles. Drawing
 * goes to a RecordingGraphics, which logs each call as text, and the tests count those calls or
 * parse them back into numbers. The hatch tests compare exact lines in drawing order, and the
 * picture tests follow the scaling and mirroring around a point. The metafile tests cover the
 * bytes themselves: what is kept when they are damaged, what is saved, and when copies share them.
 */
#include <krb/rock/glyph.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gx/gui/recording_graphics.h>
#include <io/error.h>
#include <io/file.h>

#include <gtest/gtest.h>

#include <testing/testdata.h>

#include "glyph_samples.h"

namespace {

using krb::rock::EmfGlyph;
using krb::rock::FillGlyph;
using krb::rock::HatchGlyph;
using krb::rock::ImageGlyph;
using krb::rock::ShapeGlyph;
using Style = ImageGlyph::Style;
using gx::gui::RecordingGraphics;

using Line = std::array<double, 4>;

// The draw_line calls of the log, as numbers.
std::vector<Line> lines(const RecordingGraphics& g)
{
  std::vector<Line> out;
  for (const std::string& call : g.calls()) {
    Line l{};
    // sscanf returns 4 only when the name and all four numbers match, so every other logged call
    // is skipped.
    if (std::sscanf(call.c_str(), "draw_line(%lf, %lf, %lf, %lf)", &l[0], &l[1], &l[2], &l[3]) == 4)
      out.push_back(l);
  }
  return out;
}

void expect_lines(const RecordingGraphics& g, const std::vector<Line>& expected, const char* what)
{
  const std::vector<Line> drawn = lines(g);
  // A different count ends the helper here, before the loop could index past the end of the
  // expected lines. The order counts too, as lines are compared by index.
  ASSERT_EQ(drawn.size(), expected.size()) << what << "\n" << g.text();
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(drawn[i][k], expected[i][k], 1e-9) << what << " " << i;
}

TEST(Glyph, LevelAndTileSizeOfEveryKindAndStyle)
{
  const FillGlyph fill(L"f");
  const HatchGlyph hatch(L"h");
  EXPECT_EQ(fill.level(), 0);
  EXPECT_EQ(fill.tile_size(), gx::Point2(1, 1));
  EXPECT_EQ(hatch.level(), 1);
  EXPECT_EQ(hatch.tile_size(), gx::Point2(2, 2));

  struct Case {
    Style style;
    int level;
    gx::Point2 tile;
  };
  // The last two values lie outside the enumeration and must behave as movable. Movable and random
  // tiles take the picture's own size, 6 x 4 for the shape; the grid and chess styles have a fixed
  // tile of 2 x 2.
  const Case cases[] = {
      {Style::movable, 4, {6, 4}},         {Style::grid, 2, {2, 2}},
      {Style::random, 4, {6, 4}},          {Style::chess0, 3, {2, 2}},
      {Style::chess1, 3, {2, 2}},          {Style::chess2, 3, {2, 2}},
      {Style::chess0_ymirror, 3, {2, 2}},  {Style::chess1_ymirror, 3, {2, 2}},
      {Style::chess2_ymirror, 3, {2, 2}},  {static_cast<Style>(9), 4, {6, 4}},
      {static_cast<Style>(-1), 4, {6, 4}},
  };
  ShapeGlyph shape(L"s");
  shape.set_image(samples::rect_picture({-1, 2, 6, 4}));
  EmfGlyph emf(L"e", nullptr, 0);
  const auto bytes = samples::emf_fixture();
  emf.set_metafile(bytes.data(), bytes.size());
  for (const auto& c : cases) {
    shape.set_style(c.style);
    emf.set_style(c.style);
    EXPECT_EQ(shape.level(), c.level) << int(c.style);
    EXPECT_EQ(shape.tile_size(), c.tile) << int(c.style);
    EXPECT_EQ(emf.level(), c.level) << int(c.style);
    // The expected tile width 6 marks the styles whose tile follows the picture. For those the
    // metafile glyph gives its own 20 x 10 in place of the shape's size.
    const bool free = c.tile.x == 6;
    EXPECT_EQ(emf.tile_size(), free ? gx::Point2(20, 10) : c.tile) << int(c.style);
  }
  // The last case set the value -1, and the getter returns movable, so the unknown value itself is
  // not kept.
  EXPECT_EQ(shape.style(), Style::movable) << "an unknown style is movable";
}

TEST(Glyph, NewGlyphs)
{
  EXPECT_EQ(FillGlyph(L"f").color(), gx::Color(255, 0, 0));
  const HatchGlyph hatch(L"h");
  EXPECT_EQ(RecordingGraphics::str(hatch.pen()),
            RecordingGraphics::str(gx::Pen(gx::Color(255, 0, 0), 0.3, gx::Pen::Solid)));
  EXPECT_EQ(hatch.d(), 5.0);
  EXPECT_EQ(hatch.a1(), 0);
  EXPECT_EQ(hatch.a2(), 0);
  const ShapeGlyph shape(L"s");
  EXPECT_EQ(shape.style(), Style::random);
  EXPECT_EQ(shape.count(), 2);
  EXPECT_EQ(shape.bounds(), gx::Rect(0, 0, 0, 0));
  EXPECT_TRUE(shape.image().empty());
  EXPECT_TRUE(shape.legend());
  EXPECT_EQ(shape.code(), L"");
}

TEST(HatchGlyph, DrawsTheExactLinesOfEachDirection)
{
  // For the default spacing of 5 the parallels of a diagonal are shifted by 5 * sqrt(2) = 7.07
  // along an axis, which is 2 * h. The first one therefore runs from (0, 7.07) to (2.93, 10).
  const double h = std::sqrt(0.5) * 5;  // half the diagonal's neighbour offset along an axis
  struct Case {
    int angle;
    std::vector<Line> expected;
  };
  // The line through the centre comes first, then its neighbours on either side. Lines that fall
  // exactly on the edge of the area, such as y = 0 and y = 10, are drawn too.
  const Case cases[] = {
      {0, {{0, 5, 10, 5}, {0, 10, 10, 10}, {0, 0, 10, 0}}},
      {90, {{5, 0, 5, 10}, {0, 0, 0, 10}, {10, 0, 10, 10}}},
      // The diagonal through the centre, then its parallels 5 mm away on either side.
      {45, {{0, 0, 10, 10}, {0, 2 * h, 10 - 2 * h, 10}, {10, 10 - 2 * h, 2 * h, 0}}},
  };
  for (const auto& c : cases) {
    RecordingGraphics g;
    HatchGlyph(L"h").draw_hatch(g, {0, 0, 10, 10}, c.angle);
    expect_lines(g, c.expected, std::to_string(c.angle).c_str());
  }
}

TEST(HatchGlyph, DrawSetsThePenAndDrawsEachDirectionOnce)
{
  HatchGlyph hatch(L"h");
  RecordingGraphics once;
  hatch.draw(once, {0, 0, 10, 10});
  // The pen has to be set before any line, or the lines would take whatever pen was in use.
  EXPECT_EQ(once.calls().front(), "set_pen(" + RecordingGraphics::str(hatch.pen()) + ")");
  EXPECT_EQ(once.count("draw_line"), 3u) << "a1 = a2 draws each line once";

  // With two different angles both directions are drawn in full, a1 first and then a2, which gives
  // 3 + 3 lines.
  hatch.set_a2(90);
  RecordingGraphics grid;
  hatch.draw(grid, {0, 0, 10, 10});
  expect_lines(grid,
               {{0, 5, 10, 5},
                {0, 10, 10, 10},
                {0, 0, 10, 0},  // along x
                {5, 0, 5, 10},
                {0, 0, 0, 10},
                {10, 0, 10, 10}},  // along y: a square grid
               "grid");
}

TEST(HatchGlyph, DrawsOnlyTheVisibleLinesAndNothingWhenTooManyOrTooDense)
{
  HatchGlyph hatch(L"h");
  // This is the smallest spacing the test draws with; 0.049 further down gives nothing.
  hatch.set_d(0.05);
  // A huge area seen through a 10 x 10 mm window: the lines across the window only, each
  // drawn across the whole area, found without a walk over the others.
  RecordingGraphics window({0, 0, 10, 10});
  hatch.draw_hatch(window, {-5e11, -5e11, 1e12, 1e12}, 0);
  const auto drawn = lines(window);
  // The area is centred on 0, so one line lies at y = 0 and the window holds 10 / 0.05 + 1 = 201
  // lines, both of its edges included.
  ASSERT_EQ(drawn.size(), 201u);
  for (const Line& l : drawn) {
    EXPECT_TRUE(l[1] >= -1e-6 && l[1] <= 10 + 1e-6) << l[1];
    EXPECT_EQ(l[0], -5e11);
    EXPECT_EQ(l[2], 5e11);
  }

  // More than 100,000 lines in view: nothing of that direction.
  RecordingGraphics wide({0, 0, 6000, 6000});
  // Across the lines the square measures 6000 * (sin 30 + cos 30), about 8196 mm, which at a
  // spacing of 0.05 makes some 164,000 lines.
  hatch.draw_hatch(wide, {0, 0, 6000, 6000}, 30);
  EXPECT_EQ(wide.count("draw_line"), 0u);

  // Zero, negative, NaN and infinite spacings must draw nothing and must also return, since a loop
  // stepping by such a value might not end.
  for (double d : {0.0, -5.0, 0.049, double(NAN), double(INFINITY)}) {
    RecordingGraphics g;
    hatch.set_d(d);
    hatch.draw(g, {0, 0, 10, 10});
    EXPECT_EQ(g.count("draw_line"), 0u) << d;
  }
  // A usable spacing is set again so that the two calls below draw nothing because of their areas
  // and not because of the infinite spacing left by the loop.
  hatch.set_d(5);
  RecordingGraphics none;
  hatch.draw_hatch(none, {NAN, 0, 10, 10}, 0);
  hatch.draw_hatch(none, {2000, 2000, 10, 10}, 0);  // outside the visible part
  EXPECT_EQ(none.count("draw_line"), 0u);
}

TEST(ShapeGlyph, BoundsFollowThePictureWhichIsDrawnCentredOnThePoint)
{
  ShapeGlyph glyph(L"s");
  const gx::shape2::Group picture = samples::rect_picture({2, 3, 6, 4});
  glyph.set_image(picture);
  EXPECT_EQ(glyph.bounds(), picture.bounds());
  EXPECT_EQ(glyph.bounds(), gx::Rect(2, 3, 6, 4));

  RecordingGraphics g;
  glyph.draw_image(g, {10, 20}, {1, 1});
  glyph.draw_image(g, {10, 20}, {2, -1});
  EXPECT_EQ(g.count("draw_rect"), 2u);
  // The 6 x 4 picture is centred on (10, 20), so its corner lies at 10 - 3 and 20 - 2, wherever
  // the picture's own origin is. With factors 2 and -1 the width doubles, the corner moves to 10 -
  // 6 and 20 + 2, and the negative height mirrors it.
  EXPECT_NE(g.text().find("draw_rect(7, 18, 6, 4)"), std::string::npos) << g.text();
  EXPECT_NE(g.text().find("draw_rect(4, 22, 12, -4)"), std::string::npos) << g.text();

  // A clone is in no group and keeps its own picture.
  std::unique_ptr<krb::rock::Glyph> copy(glyph.clone());
  static_cast<ShapeGlyph&>(*copy).set_image(samples::rect_picture({0, 0, 1, 1}));
  EXPECT_EQ(glyph.bounds(), gx::Rect(2, 3, 6, 4));
  EXPECT_EQ(glyph.image().size(), 1u);
}

TEST(EmfGlyph, FromTheFixture)
{
  const std::wstring path = samples::emf_fixture_path();
  std::unique_ptr<EmfGlyph> glyph = EmfGlyph::open(path);
  EXPECT_EQ(glyph->name(), L"picture");
  EXPECT_EQ(glyph->bounds(), gx::Rect(0, 0, 20, 10)) << "the frame in 0.01 mm";
  EXPECT_TRUE(glyph->playable());

  const auto bytes = samples::emf_fixture();
  // A null buffer asks for the size needed. A buffer even one byte too small gets 0 and no partial
  // picture.
  EXPECT_EQ(glyph->get_metafile(nullptr, 0), bytes.size());
  std::vector<unsigned char> out(bytes.size());
  EXPECT_EQ(glyph->get_metafile(out.data(), out.size() - 1), 0u);
  EXPECT_EQ(glyph->get_metafile(out.data(), out.size()), bytes.size());
  EXPECT_EQ(out, bytes);

  const std::wstring saved = (testing_support::scratch_dir("emf") / "saved.emf").wstring();
  glyph->save(saved);
  EXPECT_EQ(io::File::read(saved), bytes);

  RecordingGraphics g;
  glyph->draw_image(g, {50, 50}, {1, 1});
  glyph->draw_image(g, {50, 50}, {2, -1});
  // The frame of 2000 x 1000 hundredths of a millimetre is 20 x 10 mm, centred on (50, 50). The
  // second call doubles the width and mirrors the height, so it starts at x = 50 - 20 and y = 50 +
  // 5.
  EXPECT_EQ(g.drawing(), (std::vector<std::string>{
                             "draw_metafile(emf 2000x1000, 40, 45, 20, 10)",
                             "draw_metafile(emf 2000x1000, 30, 55, 40, -10)",
                         }));
}

TEST(EmfGlyph, WithoutAPicture)
{
  const std::wstring dir = testing_support::scratch_dir("emf").wstring();
  EmfGlyph glyph(L"e", nullptr, 0);
  EXPECT_FALSE(glyph.playable());
  EXPECT_TRUE(glyph.bytes().empty());
  EXPECT_EQ(glyph.bounds(), gx::Rect(0, 0, 0, 0));
  EXPECT_EQ(glyph.get_metafile(nullptr, 0), 0u);
  RecordingGraphics g;
  glyph.draw_image(g, {5, 5}, {1, 1});
  EXPECT_TRUE(g.drawing().empty());
  // Saving without a picture still creates the file, with no bytes in it. The load and open checks
  // below read this file.
  glyph.save(dir + L"/none.emf");
  EXPECT_TRUE(io::File::exists(dir + L"/none.emf"));
  EXPECT_EQ(io::File::size(dir + L"/none.emf"), 0u);

  // Loading an empty file removes the picture; opening one gives a glyph without a picture.
  std::unique_ptr<EmfGlyph> full = EmfGlyph::open(samples::emf_fixture_path());
  full->load(dir + L"/none.emf");
  EXPECT_FALSE(full->playable());
  EXPECT_TRUE(full->bytes().empty());
  EXPECT_EQ(full->bounds(), gx::Rect(0, 0, 0, 0));
  EXPECT_TRUE(EmfGlyph::open(dir + L"/none.emf")->bytes().empty());

  // A file that cannot be read changes nothing.
  std::unique_ptr<EmfGlyph> kept = EmfGlyph::open(samples::emf_fixture_path());
  // The read has to fail before the glyph is touched, so the old picture is still there after the
  // exception.
  EXPECT_THROW(kept->load(dir + L"/missing.emf"), io::Error);
  EXPECT_EQ(kept->bounds(), gx::Rect(0, 0, 20, 10));
}

TEST(EmfGlyph, DamagedBytesAreKeptWhenTheHeaderReads)
{
  const auto good = samples::emf_fixture();
  const std::size_t first_record = 0x98;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool header_reads;
  };
  auto flipped = good;
  // A metafile record holds its type in the first four bytes and its size in the next four. A size
  // of 6 is less than those eight bytes, so the records can no longer be walked.
  samples::put32(flipped, first_record + 4, 6);
  auto no_end = std::vector<unsigned char>(good.begin(), good.end() - 20);
  // The header holds the total byte count at byte 48. It is set to the shortened length so that
  // the missing end record is the one fault in this case.
  samples::put32(no_end, 48, static_cast<std::uint32_t>(no_end.size()));
  auto cut = std::vector<unsigned char>(good.begin(), good.begin() + first_record);
  samples::put32(cut, 48, first_record);
  auto past = good;
  // Here the header claims four bytes more than the buffer holds, so the header itself is refused
  // and nothing is kept.
  samples::put32(past, 48, static_cast<std::uint32_t>(good.size() + 4));
  const Case cases[] = {
      {"a record size flipped", flipped, true},
      {"the end record missing", no_end, true},
      {"cut after a record, byte count set to the cut", cut, true},
      {"cut inside the header", std::vector<unsigned char>(good.begin(), good.begin() + 60), false},
      {"byte count past the buffer", past, false},
      {"no metafile at all", std::vector<unsigned char>(300, 7), false},
  };
  const std::wstring dir = testing_support::scratch_dir("damaged").wstring();
  for (const auto& c : cases) {
    EmfGlyph glyph(L"e", c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(glyph.playable()) << c.what;
    // A readable header is enough to keep the bytes unchanged, along with the frame size, although
    // the picture cannot be played. Otherwise the glyph ends up with no bytes and zero bounds.
    EXPECT_EQ(glyph.bytes(), c.header_reads ? c.bytes : std::vector<unsigned char>()) << c.what;
    EXPECT_EQ(glyph.bounds(), c.header_reads ? gx::Rect(0, 0, 20, 10) : gx::Rect(0, 0, 0, 0))
        << c.what;
    glyph.save(dir + L"/out.emf");
    EXPECT_EQ(io::File::read(dir + L"/out.emf"), glyph.bytes()) << c.what;
    RecordingGraphics g;
    // All three ways of drawing must leave out a picture that cannot be played, even when its
    // bytes are kept.
    glyph.draw_image(g, {5, 5}, {1, 1});
    glyph.render(g, {0, 0, 100, 100});
    glyph.render_stretch(g, {0, 0, 100, 100});
    EXPECT_EQ(g.count("draw_metafile"), 0u) << c.what;
  }
}

TEST(EmfGlyph, CopiesShareTheBytesUntilEitherSideChangesThem)
{
  const auto good = samples::emf_fixture();
  auto damaged = good;
  samples::put32(damaged, 0x98 + 4, 6);
  // as_const gives both pointers the same type, which the braced list needs to deduce its element
  // type. Damaged bytes have to be shared in the same way as good ones.
  for (const std::vector<unsigned char>* bytes : {&good, &std::as_const(damaged)}) {
    EmfGlyph source(L"e", bytes->data(), bytes->size());
    std::unique_ptr<krb::rock::Glyph> clone(source.clone());
    auto& copy = static_cast<EmfGlyph&>(*clone);
    EXPECT_EQ(copy.bytes().data(), source.bytes().data()) << "shared, not copied";
    EmfGlyph assigned(L"a", nullptr, 0);
    assigned = source;
    EXPECT_EQ(assigned.bytes().data(), source.bytes().data());

    // Clearing the copy must detach it from the shared bytes and not empty them, since the source
    // and the assigned glyph still use them.
    copy.set_metafile(nullptr, 0);
    EXPECT_EQ(source.bytes(), *bytes) << "the source keeps its picture";
    EXPECT_EQ(source.bounds(), gx::Rect(0, 0, 20, 10));
    // The input points into the glyph's own storage, so set_metafile must not let go of the old
    // bytes before it has taken the new ones.
    source.set_metafile(source.bytes().data(), source.bytes().size());
    EXPECT_EQ(source.bytes(), *bytes) << "its own bytes set again";
    EXPECT_EQ(assigned.bytes(), *bytes);
  }
}

}  // namespace
