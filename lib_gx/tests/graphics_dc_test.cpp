/*
 * Draws on small cairo images through GraphicsDC and GraphicsBitmap and compares what comes out
 * with known pixels, pens and font sizes. Canvas prepares a white picture without anti-aliasing,
 * so that exact colours can be compared and lit pixels listed; Screen is the same at 96 dpi. The
 * later tests compare whole pictures instead: a long path with the same path stroked by cairo
 * alone, and a drawing laid over through a layer with the same drawing made directly. Pen, brush,
 * font and clip are state of the surface and must be set before the drawing they are meant for.
 */
#include <gx/gui/graphics_dc.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using gx::gui::GraphicsBitmap;
using gx::gui::GraphicsDC;
using gx::gui::Transform;

// One device pixel per millimetre, so page and device coordinates agree; 96 dpi fonts.
Transform pixel_transform(unsigned w, unsigned h)
{
  // The scale comes from the defaults of ppm and zoom, both 1; tests that need another resolution
  // set ppm themselves.
  Transform t(gx::Point2(w, h));
  return t;
}

// The constructor leaves its white brush and transparent pen selected, so a test sets its own
// before drawing; white on white would not be found by the helpers below.
struct Canvas {
  GraphicsBitmap g;
  Canvas(unsigned w, unsigned h, const Transform& t) : g(t, w, h)
  {
    // With smoothing on, edge pixels would take mixed colours and the exact comparisons would
    // fail.
    g.set_antialias(false);
    // No frame is wanted here: the fill alone covers columns 0 to w - 1 and rows 0 to h - 1, which
    // turns the whole black image white.
    g.set_pen(gx::Pen(gx::Color::WHITE, -1, gx::Pen::Transparent));
    g.set_brush(gx::Brush(gx::Color::WHITE, 0));
    g.draw_rect({0, 0, double(w), double(h)});
  }
  Canvas(unsigned w, unsigned h) : Canvas(w, h, pixel_transform(w, h)) {}

  // Asks for the bitmap at each call, which suits a few probes; the scans below ask once and loop
  // over the result. The value reads 0xRRGGBB.
  std::uint32_t at(unsigned x, unsigned y) const { return g.get_bitmap().get_pixel(x, y).value(); }
  bool lit(const gx::Bitmap& b, unsigned x, unsigned y) const
  {
    return b.get_pixel(x, y).value() != 0xFFFFFF;
  }
  // Rows (or columns) that hold any non-white pixel.
  std::vector<unsigned> lit_rows() const
  {
    const auto b = g.get_bitmap();
    std::vector<unsigned> rows;
    for (unsigned y = 0; y < b.height; ++y)
      for (unsigned x = 0; x < b.width; ++x)
        if (lit(b, x, y)) {
          rows.push_back(y);
          // One lit pixel settles the row. Without leaving the inner loop, a row would be listed
          // once for each of its lit pixels.
          break;
        }
    return rows;
  }
  // The columns come in rising order without repeats; the dash-dot test relies on that to tell
  // runs from gaps.
  std::vector<unsigned> lit_in_row(unsigned y) const
  {
    const auto b = g.get_bitmap();
    std::vector<unsigned> xs;
    for (unsigned x = 0; x < b.width; ++x)
      if (lit(b, x, y)) xs.push_back(x);
    return xs;
  }
  // Measures between pixel positions, so w and h are one less than the number of columns and rows:
  // lit columns 2 to 5 give x = 2 and w = 3. The box stays EMPTY if nothing is lit.
  gx::Rect lit_box() const
  {
    const auto b = g.get_bitmap();
    gx::Rect box = gx::Rect::EMPTY;
    for (unsigned y = 0; y < b.height; ++y)
      for (unsigned x = 0; x < b.width; ++x)
        if (lit(b, x, y)) box.expand(gx::Point2(x, y));
    return box;
  }
};

// Checks wpen by itself, without drawing. Positive widths are millimetres and grow with zoom and
// ppm, negative ones are pixels and ignore both, and the result is at least one pixel.
TEST(GraphicsDC, PenWidthsAndDashesInPixels)
{
  Transform t(gx::Point2{100, 100});
  t.ppm = {96 / 25.4, 96 / 25.4};
  t.zoom = 2;
  GraphicsBitmap g(t, 10, 10);
  struct Case {
    gx::Pen pen;
    int width_px;
    std::vector<double> dashes;
  };
  // One millimetre is 2 * 96 / 25.4 = 7.56 px here. Lengths are cut, not rounded: the dash of 3 mm
  // is 22.68 and becomes 22, the gap of 2 mm is 15.12 and becomes 15. A width of 0.01 mm is 0.08
  // px, cut to 0 and then raised to 1.
  const Case cases[] = {
      {gx::Pen(gx::Color::BLACK, 0.5, gx::Pen::Solid), 3, {}},  // 0.5 * 2 * 3.78 = 3.78
      {gx::Pen(gx::Color::BLACK, -2, gx::Pen::Solid), 2, {}},
      {gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid), 1, {}},
      {gx::Pen(gx::Color::BLACK, 0.01, gx::Pen::Solid), 1, {}},      // truncates to 0
      {gx::Pen(gx::Color::BLACK, -1, gx::Pen::Dot), 1, {1, 3}},      // pixel pen: lengths in pixels
      {gx::Pen(gx::Color::BLACK, 0.5, gx::Pen::Dash), 3, {22, 15}},  // 3 * 7.56, 2 * 7.56
  };
  for (const auto& c : cases) {
    const auto p = g.wpen(c.pen);
    EXPECT_FALSE(p.none);
    EXPECT_EQ(p.width_px, c.width_px) << c.pen;
    // The dashes come as a bare array with a count. A solid pen has to report a count of 0 to
    // equal the empty vector.
    EXPECT_EQ(std::vector<double>(p.dashes, p.dashes + p.dash_count), c.dashes) << c.pen;
  }
  EXPECT_TRUE(g.wpen(gx::Pen(gx::Color::BLACK, 1, gx::Pen::Transparent)).none);
}

TEST(GraphicsDC, OnePixelLineAtDeviceYLightsRowY)
{
  struct Case {
    double width;
    std::vector<unsigned> rows;
  };
  // An odd width is centred on the middle of row 10, so 3 px cover rows 9 to 11. An even width is
  // centred on the upper edge of row 10, so 2 px cover rows 9 and 10. The line's ends differ in y
  // on purpose: rounding would put 10.7 on row 11 and light a further row.
  const Case cases[] = {{-1, {10}}, {0, {10}}, {-2, {9, 10}}, {-3, {9, 10, 11}}};
  for (const auto& c : cases) {
    Canvas canvas(30, 20);
    canvas.g.set_pen(gx::Pen(gx::Color::BLACK, c.width, gx::Pen::Solid));
    canvas.g.draw_line(5, 10.7, 20, 10.2);  // truncated to row 10
    EXPECT_EQ(canvas.lit_rows(), c.rows) << "width " << c.width;
  }
}

TEST(GraphicsDC, DotPenLightsOnePixelInFour)
{
  Canvas canvas(30, 10);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, -1, gx::Pen::Dot));
  canvas.g.draw_line(2, 5, 18, 5);
  // The pattern of 1 px on and 3 px off starts at the first point, which gives column 2 and then
  // every fourth one. Column 18 shows that the pixel of the end point is drawn too.
  EXPECT_EQ(canvas.lit_in_row(5), (std::vector<unsigned>{2, 6, 10, 14, 18}));
}

// The zero-length dash of a dash-dot pattern is a dot as long as the pen is wide, as the PDF
// draws it: along the line, dashes and dots alternate with the pattern's gaps between them.
TEST(GraphicsDC, DashDotPenShowsItsDots)
{
  Transform t(gx::Point2{200, 20});
  t.ppm = {96 / 25.4, 96 / 25.4};
  struct Case {
    double width;
    unsigned dash_px, dot_px, gap_px;
  };
  // Pixel pens count the pattern in pixels, millimetre pens in millimetres (3.78 px each).
  const Case cases[] = {{-1, 3, 1, 2}, {-2, 3, 2, 2}, {0.3, 11, 1, 7}, {0.8, 11, 3, 7}};
  for (const auto& c : cases) {
    Canvas canvas(200, 20, t);
    canvas.g.set_pen(gx::Pen(gx::Color::BLACK, c.width, gx::Pen::DashDot));
    // 2.6 mm is 9.83 px, cut to 9. Strokes of 1, 2 and 3 px all cover that row, so one row serves
    // for each case. The line runs from column 7 to 188, inside the picture.
    canvas.g.draw_line(2, 2.6, 50, 2.6);  // device row 9
    // Lengths of the lit runs along the row, and of the gaps between them.
    std::vector<unsigned> runs, gaps;
    const std::vector<unsigned> lit = canvas.lit_in_row(9);
    for (std::size_t i = 0; i < lit.size(); ++i) {
      // A column that does not follow its neighbour starts a new run, and the jump less one is the
      // gap: columns 2, 3, 4, 7 give runs 3 and 1 with a gap of 2. The test for i == 0 comes first
      // so that lit[i - 1] is not read there and runs has an entry before it is counted up.
      if (i == 0 || lit[i] != lit[i - 1] + 1) {
        if (i) gaps.push_back(lit[i] - lit[i - 1] - 1);
        runs.push_back(0);
      }
      ++runs.back();
    }
    // A blank row gives no run and an unbroken line gives one; either would pass the loops below
    // without a comparison, so the test stops here.
    ASSERT_GE(runs.size(), 6u) << "width " << c.width;
    // The pattern begins with a dash at the first point, hence dashes at even positions and dots
    // at odd ones.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)  // the end of the line may cut the last
      EXPECT_EQ(runs[i], i % 2 ? c.dot_px : c.dash_px) << "width " << c.width << ", run " << i;
    for (unsigned gap : gaps) EXPECT_EQ(gap, c.gap_px) << "width " << c.width;
  }
}

TEST(GraphicsDC, RectangleCoversLeftTopUpToRightBottomExclusive)
{
  Canvas canvas(20, 20);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, -1, gx::Pen::Transparent));
  canvas.g.set_brush(gx::Brush(gx::Color::RED, 0));
  // The numbers are x, y, width and height. The right edge 2 + 4 = 6 and the bottom edge 3 + 5 = 8
  // are the first column and row left white.
  canvas.g.draw_rect({2, 3, 4, 5});
  EXPECT_EQ(canvas.lit_box().x, 2);
  EXPECT_EQ(canvas.lit_box().y, 3);
  EXPECT_EQ(canvas.lit_box().w, 3);  // columns 2 .. 5
  EXPECT_EQ(canvas.lit_box().h, 4);  // rows 3 .. 7

  // A framed rectangle: the one-pixel frame lies on the border columns and rows.
  Canvas framed(20, 20);
  framed.g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid));
  framed.g.set_brush(gx::Brush(gx::Color::RED, 0));
  framed.g.draw_rect({2, 3, 4, 5});
  // The frame does not make the figure larger: (2, 3) and (5, 7) are opposite corners of the area
  // filled above, (3, 4) is the first pixel inside the frame and (6, 8) lies just outside.
  EXPECT_EQ(framed.at(2, 3), 0x000000u);
  EXPECT_EQ(framed.at(5, 7), 0x000000u);
  EXPECT_EQ(framed.at(3, 4), 0xFF0000u);
  EXPECT_EQ(framed.at(6, 8), 0xFFFFFFu);
}

TEST(GraphicsDC, EllipseIsInscribedInTheSamePixels)
{
  Canvas canvas(20, 20);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid));
  canvas.g.set_brush(gx::Brush(gx::Color::RED, 0));
  // By the same rule as for rectangles, the box spans columns 2 to 2 + 10 - 1 = 11 and rows 3 to 3
  // + 6 - 1 = 8, here with the pen's outline included.
  canvas.g.draw_ellipse({2, 3, 10, 6});
  const gx::Rect box = canvas.lit_box();
  EXPECT_EQ(box.x, 2);
  EXPECT_EQ(box.x + box.w, 11);
  EXPECT_EQ(box.y, 3);
  EXPECT_EQ(box.y + box.h, 8);
  EXPECT_EQ(canvas.at(7, 6), 0xFF0000u);
  EXPECT_EQ(canvas.at(2, 3), 0xFFFFFFu);  // corners stay outside
}

TEST(GraphicsDC, GetBitmapGivesBlueGreenRedZero)
{
  Canvas canvas(4, 2);
  canvas.g.set_brush(gx::Brush(gx::Color(10, 20, 30), 0));
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));
  canvas.g.draw_rect({0, 0, 4, 2});
  const auto b = canvas.g.get_bitmap();
  ASSERT_EQ(b.width, 4u);
  ASSERT_EQ(b.height, 2u);
  // Reads raw memory because get_pixel hides the order of the bytes. The three colour values
  // differ from each other, so a swapped pair would show.
  const auto* bytes = reinterpret_cast<const unsigned char*>(b.pixels.data());
  EXPECT_EQ(bytes[0], 30);
  EXPECT_EQ(bytes[1], 20);
  EXPECT_EQ(bytes[2], 10);
  EXPECT_EQ(bytes[3], 0);
}

// Empty, small and large images alike start black and take what is drawn to their last pixel
// (a large one's pixels are its own memory, not cairo's).
TEST(GraphicsDC, ImagesOfAnySizeStartBlackAndTakeTheDrawing)
{
  struct Case {
    unsigned w, h;
  };
  // The two sizes without pixels check that construction and get_bitmap cope with a zero width,
  // with and without a height.
  for (const Case c : {Case{0, 0}, Case{0, 7}, Case{3, 2}, Case{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    GraphicsBitmap g(pixel_transform(c.w, c.h), c.w, c.h);
    gx::Bitmap b = g.get_bitmap();
    ASSERT_EQ(b.width, c.w);
    ASSERT_EQ(b.height, c.h);
    // There is no pixel to look at, and c.w - 1 would wrap round to the largest unsigned number.
    if (c.w == 0 || c.h == 0) continue;
    EXPECT_EQ(b.get_pixel(c.w - 1, c.h - 1).value(), 0u);
    g.set_antialias(false);
    g.set_pen(gx::Pen(gx::Color::WHITE, -1, gx::Pen::Transparent));
    g.set_brush(gx::Brush(gx::Color(10, 20, 30), 0));
    g.draw_rect({0, 0, double(c.w), double(c.h)});
    // Fetched again after the drawing, so the checks do not depend on whether the earlier bitmap
    // follows the surface.
    b = g.get_bitmap();
    // 0x0A141E is (10, 20, 30) written as red, green and blue. First and last pixel together show
    // that the fill spans the image.
    EXPECT_EQ(b.get_pixel(0, 0).value(), 0x0A141Eu);
    EXPECT_EQ(b.get_pixel(c.w - 1, c.h - 1).value(), 0x0A141Eu);
  }
}

TEST(GraphicsDC, DrawBitmapIgnoresTheFourthByteAndStretches)
{
  gx::Bitmap bitmap(2, 1);
  bitmap.pixels[0] = gx::Bitmap::Pixel(255, 0, 0);
  bitmap.pixels[1] = gx::Bitmap::Pixel(0, 0, 255);
  // Taken as alpha, 0x7F would blend the two colours with the white below instead of leaving them
  // pure.
  for (auto& p : bitmap.pixels) p.reserved = 0x7F;
  Canvas canvas(10, 4);
  // Two pixels by one are stretched to four by two, so each source pixel becomes a block of 2 x 2:
  // red in columns 2 and 3, blue in 4 and 5. The pure colours on both sides of the seam rule out
  // interpolation.
  canvas.g.draw_bitmap(bitmap, {2, 0, 4, 2});
  EXPECT_EQ(canvas.at(2, 0), 0xFF0000u);
  EXPECT_EQ(canvas.at(3, 1), 0xFF0000u);
  EXPECT_EQ(canvas.at(4, 0), 0x0000FFu);
  EXPECT_EQ(canvas.at(5, 1), 0x0000FFu);
  EXPECT_EQ(canvas.at(6, 0), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(2, 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.g.get_bitmap().get_pixel(2, 0).reserved, 0);
}

TEST(GraphicsDC, FontHeightsFollowTheDeviceResolutionAndZoom)
{
  Transform t(gx::Point2{10, 10});
  // The transform keeps ppm at 1, yet the heights below are those of 96 dpi: font sizes follow the
  // resolution of the device, not the scale of the page.
  GraphicsBitmap g(t, 10, 10);
  gx::Font font;
  font.size = 10.5;
  EXPECT_EQ(g.wfont(font, 1).height, -13);  // -MulDiv(10, 96, 72)
  // The zoom acts on the whole-pixel height: 13 * 1.5 = 19.5, cut to 19. Scaling the points first
  // would give 15 * 96 / 72 = 20.
  EXPECT_EQ(g.wfont(font, 1.5).height, -19);
  font.size = 12;
  font.bold = true;
  font.angle = 30;
  font.name = std::wstring(40, L'x');
  // Shows the remaining conversions together: 12 pt is 12 * 96 / 72 = 16 px, the angle of 30
  // degrees becomes tenths with the sign turned, and the name of 40 characters is cut to 31.
  const auto f = g.wfont(font, 1);
  EXPECT_EQ(f.height, -16);
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.escapement, -300);
  EXPECT_EQ(f.face.size(), 31u);

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
  cairo_t* cr = cairo_create(s);
  {
    // Passing false leaves the context with the caller. The block ends the surface's life before
    // the reference count is checked. At 600 dpi, 12 pt is 12 * 600 / 72 = 100 px.
    GraphicsDC printer(cr, t, false, {600, 600});
    font.size = 12;
    EXPECT_EQ(printer.wfont(font, 1).height, -100);
  }
  // Not owned: the context is still alive and usable.
  EXPECT_EQ(cairo_get_reference_count(cr), 1u);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST(GraphicsDC, MeasureIsWholePixelsOverZoomAndResolution)
{
  Transform t(gx::Point2{100, 100});
  t.ppm = {96 / 25.4, 96 / 25.4};
  GraphicsBitmap g(t, 100, 100);
  gx::Font font;  // Arial 12 pt: 16 pixels
  g.set_font(font);
  const gx::Point2 one = g.measure(L"Hello");
  // measure answers in page units, here millimetres; multiplying by ppm takes it back to pixels,
  // which have to come out whole.
  const double w_px = one.x * t.ppm.x, h_px = one.y * t.ppm.y;
  EXPECT_NEAR(w_px, std::round(w_px), 1e-9);
  EXPECT_NEAR(h_px, std::round(h_px), 1e-9);
  EXPECT_GT(w_px, 20);
  // Unlike the checks above, this number depends on the font that is found for the default name.
  EXPECT_EQ(std::lround(h_px), 17);  // Liberation Sans cell at 16 pixels per em: 14 + 3

  g.transform().zoom = 2;  // the surface's own transform
  g.set_font(font);
  // The zoom belongs to the conversion as well: pixels are millimetres * zoom * ppm.
  const double zoomed_px = g.measure(L"Hello").y * 2 * t.ppm.y;
  EXPECT_NEAR(zoomed_px, std::round(zoomed_px), 1e-9);
  EXPECT_NEAR(zoomed_px, 2 * h_px, 2);  // about twice the pixels, about the same millimetres
  // The text keeps its 17 px while a millimetre now takes twice the pixels, so the measured height
  // is half of the first one.
  g.set_screen_font(font);              // the screen size at every zoom: half the millimetres
  EXPECT_NEAR(g.measure(L"Hello").y, one.y / 2, 1e-9);
}

TEST(GraphicsDC, TextAnchorsAndRotation)
{
  gx::Font font;
  font.size = 24;
  // Align1 takes 1 for the middle and 2 for the far side; the default puts the anchor at the near
  // side. The first value is for x, the second for y, and they are equal in this test.
  font.align = gx::Align2{gx::Align1{1}, gx::Align1{1}};

  Canvas centred(200, 200);
  centred.g.set_font(font);
  centred.g.draw_text(L"HHHH", {100, 100});
  gx::Rect box = centred.lit_box();
  // lit_box sees the strokes of the letters, not the cell that is centred, so the middle may be
  // off by a few pixels.
  EXPECT_NEAR(box.x + box.w / 2, 100, 3);
  EXPECT_NEAR(box.y + box.h / 2, 100, 4);
  EXPECT_GT(box.w, box.h);

  font.angle = 90;  // runs downwards, still centred on the anchor
  Canvas turned(200, 200);
  turned.g.set_font(font);
  turned.g.draw_text(L"HHHH", {100, 100});
  box = turned.lit_box();
  // The tolerances change places with the axes, since the height of the text now lies along x.
  EXPECT_NEAR(box.x + box.w / 2, 100, 4);
  EXPECT_NEAR(box.y + box.h / 2, 100, 3);
  EXPECT_GT(box.h, box.w);

  font.align = gx::Align2{};  // the anchor is the top-left corner, turned about it
  Canvas corner(200, 200);
  corner.g.set_font(font);
  corner.g.draw_text(L"HHHH", {100, 100});
  box = corner.lit_box();
  // A quarter turn takes rightwards to downwards and downwards to leftwards. Text that hung to the
  // right of and below its anchor now lies to the left of and below it.
  EXPECT_LE(box.x + box.w, 100);
  EXPECT_GE(box.y, 100);

  font.angle = 0;
  font.align = gx::Align2{gx::Align1{2}, gx::Align1{2}};  // anchor at the bottom right
  Canvas end(200, 200);
  end.g.set_font(font);
  end.g.draw_text(L"HHHH", {100, 100});
  box = end.lit_box();
  EXPECT_LE(box.x + box.w, 100);
  EXPECT_LE(box.y + box.h, 100);
  // Keeps the text close to its anchor; the two checks above would also accept text drawn far off
  // to the left.
  EXPECT_GT(box.x + box.w, 95);
}

TEST(GraphicsDC, EmptyClipListClipsToTheVisibleArea)
{
  Canvas canvas(20, 20);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));
  canvas.g.set_brush(gx::Brush(gx::Color::BLUE, 0));
  canvas.g.clip({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
  canvas.g.draw_rect({0, 0, 20, 20});
  EXPECT_EQ(canvas.at(2, 2), 0x0000FFu);
  EXPECT_EQ(canvas.at(10, 10), 0xFFFFFFu);
  // A clip replaces the one before it. Were the 5 x 5 square still in force, the pixel at (19, 19)
  // would stay white.
  canvas.g.clip({});
  canvas.g.draw_rect({0, 0, 20, 20});
  EXPECT_EQ(canvas.at(19, 19), 0x0000FFu);
}

TEST(GraphicsDC, ClipsStayInsideTheClipOfTheGivenContext)
{
  // A row of a list: the owner clips its context to the row and lends it to a surface.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Leaves rows 5 to 9 open. Row 7 is probed inside this band, rows 2 and 12 on either side of it.
  cairo_rectangle(cr, 0, 5, 20, 5);
  cairo_clip(cr);
  {
    GraphicsDC g(cr, pixel_transform(20, 20), false);
    g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));
    g.set_brush(gx::Brush(gx::Color::BLUE, 0));
    g.clip({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    g.draw_rect({0, 0, 20, 20});
    // The empty list has to fall back to the owner's clip, not to the whole image; otherwise this
    // second rectangle would paint over the neighbouring rows.
    g.clip({});
    g.draw_rect({0, 0, 20, 20});
  }
  // Cairo has to finish pending drawing before the memory of the image is read directly.
  cairo_surface_flush(s);
  // The stride counts bytes, so the row is found on the byte pointer before the cast. The mask
  // drops the top byte, which RGB24 leaves unused.
  auto pixel = [&](int x, int y) {
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(10, 7), 0x0000FFu);
  EXPECT_EQ(pixel(10, 2), 0xFFFFFFu);
  EXPECT_EQ(pixel(10, 12), 0xFFFFFFu);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST(GraphicsDC, SmoothFlagNeedsThreePoints)
{
  Canvas straight(30, 30);
  straight.g.set_pen(gx::Pen());
  // Two points have no corner to round, so the smooth flag must make no difference and the
  // straight diagonal through (11, 11) has to appear.
  straight.g.draw_polyline({{2, 2}, {20, 20}}, true);
  EXPECT_EQ(straight.at(11, 11), 0x000000u);

  Canvas curved(30, 30);
  curved.g.set_pen(gx::Pen());
  curved.g.draw_polyline({{2, 2}, {20, 2}, {20, 20}}, true);
  EXPECT_EQ(curved.at(20, 2), 0xFFFFFFu);  // the corner is cut
  EXPECT_EQ(curved.at(2, 2), 0x000000u);   // ends stay on the points
  EXPECT_EQ(curved.at(20, 20), 0x000000u);
}

TEST(GraphicsDC, PolygonsFillEvenOddAndTranslationAccumulates)
{
  Canvas canvas(40, 40);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));
  canvas.g.set_brush(gx::Brush(gx::Color::GREEN, 0));
  canvas.g.translate({1, 2});
  canvas.g.translate({3, 4});  // (4, 6) in all
  // A square traced twice around the inner part: even-odd leaves the inner square empty.
  canvas.g.draw_polygon(
      {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}},
      false);
  // Page (2, 2) lies between the two squares and page (10, 10) in the inner one, each moved by the
  // translation. The way from (0, 0) to (5, 5) is walked back when the figure closes, so it
  // encloses nothing.
  EXPECT_EQ(canvas.at(4 + 2, 6 + 2), 0x00FF00u);
  EXPECT_EQ(canvas.at(4 + 10, 6 + 10), 0xFFFFFFu);
  // The bounds are in page coordinates: after moving by 4, the left edge of the image is at page x
  // = -4.
  EXPECT_EQ(canvas.g.bounds().x, -4);
}

TEST(GraphicsDC, LongPolylinesLookAsOneStroke)
{
  // Long solid lines are stroked in runs; without anti-aliasing the pixels must be exactly
  // those of one stroke of the whole path.
  gx::Points2 points;
  // 1500 points in steps of 0.12 px run from column 10 to 189 and between rows 20 and 80, so the
  // stroke crosses itself often and stays inside the picture.
  for (int i = 0; i < 1500; ++i) points.push_back({10 + i * 0.12, 50 + 30 * std::sin(i * 0.37)});
  Canvas canvas(200, 100);
  canvas.g.set_pen(gx::Pen(gx::Color::BLACK, -3, gx::Pen::Solid));
  canvas.g.draw_polyline(points, false);

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Width, round caps and joins have to match what the surface uses for a solid pen, or the
  // pictures would differ for reasons other than the splitting.
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The first cairo_line_to acts as a move, as there is no current point yet. The added 0.5
  // centres the odd width of 3 px on the pixels.
  for (const auto& p : points) cairo_line_to(cr, std::trunc(p.x) + 0.5, std::trunc(p.y) + 0.5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_surface_flush(s);

  const auto mine = canvas.g.get_bitmap();
  int differences = 0;
  for (unsigned y = 0; y < 100; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                             y * cairo_image_surface_get_stride(s));
    for (unsigned x = 0; x < 200; ++x)
      differences += (row[x] & 0xFFFFFF) != mine.get_pixel(x, y).value();
  }
  EXPECT_EQ(differences, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

}  // namespace

namespace {

// A picture of 300 x 200 pixels at 96 dpi, white, anti-aliasing off.
struct Screen : Canvas {
  // Static, because the constructor needs the transform for its base before the object exists.
  static Transform at_96_dpi()
  {
    Transform t(gx::Point2{300, 200});
    t.ppm = {96 / 25.4, 96 / 25.4};
    return t;
  }
  Screen() : Canvas(300, 200, at_96_dpi()) {}
};

// The same path drawn straight through every device point with cairo alone, as the surface
// would without leaving points out.
std::vector<std::uint32_t> every_point(const GraphicsDC& g, const gx::Points2& points, bool closed,
                                       const gx::Brush& brush)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 200);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Pen and device points are taken from the surface itself, so a difference in the pictures comes
  // from the path or the stroke, not from converting units. The pen must therefore still be set on
  // g.
  const auto& pen = g.device_pen();
  // The same centring as in the line test: odd widths on pixel centres, even ones on pixel edges.
  const double offset = pen.width_px % 2 ? 0.5 : 0;
  for (const auto& p : points) {
    const auto d = g.device(p);
    cairo_line_to(cr, d.x + offset, d.y + offset);
  }
  if (closed) {
    cairo_close_path(cr);
    // Style 1 is the hollow brush of the tests below; it leaves the closed path with its outline
    // alone.
    if (brush.style != 1) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_set_source_rgb(cr, brush.color.r() / 255.0, brush.color.g() / 255.0,
                           brush.color.b() / 255.0);
      // A plain fill would drop the path, and the stroke that follows needs it. Filling first
      // keeps the full width of the outline visible.
      cairo_fill_preserve(cr);
    }
  }
  if (!pen.none) {
    cairo_set_line_width(cr, pen.width_px);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, pen.color.r() / 255.0, pen.color.g() / 255.0, pen.color.b() / 255.0);
    cairo_stroke(cr);
  }
  cairo_surface_flush(s);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 200; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                             y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < 300; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return pixels;
}

// The cast is unchecked, so g has to be a GraphicsBitmap. Pixels are listed row by row, in the
// order every_point uses, so that compare can go by index.
std::vector<std::uint32_t> pixels(const GraphicsDC& g)
{
  const gx::Bitmap b = static_cast<const GraphicsBitmap&>(g).get_bitmap();
  std::vector<std::uint32_t> v;
  for (unsigned y = 0; y < b.height; ++y)
    for (unsigned x = 0; x < b.width; ++x) v.push_back(b.get_pixel(x, y).value());
  return v;
}

// The count of lit pixels goes with the differences because two blank pictures would also agree.
struct Compared {
  std::size_t differ = 0;  // pixels that differ
  std::size_t lit = 0;     // pixels of drawn that are not white
};

// Runs over the length of drawn, so expected must be at least as long.
Compared compare(const std::vector<std::uint32_t>& drawn,
                 const std::vector<std::uint32_t>& expected)
{
  Compared c;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    c.differ += drawn[i] != expected[i];
    c.lit += drawn[i] != 0xFFFFFF;
  }
  return c;
}

// 200,000 points (mm) wandering across the picture from 30 px above its top to 30 px below
// its bottom: many on each row, back and forth, and runs beyond both edges.
gx::Points2 wandering()
{
  gx::Points2 points;
  const int n = 200000;
  const double mm = 25.4 / 96;
  // A fixed seed gives the same path on each run; the unsigned product wraps round in a defined
  // way.
  std::uint32_t seed = 12345;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give 0 up to just below 1, shifted here to -0.5 up to 0.5.
    // With it, x stays between 25 and 275 and so inside the width of 300.
    const double noise = (seed >> 8) / double(1 << 24) - 0.5;
    const double x = 150 + 120 * std::sin(i * 0.0007) + 10 * noise;
    const double y = -30 + 260.0 * i / n + 3 * std::sin(i * 0.002);
    points.push_back({x * mm, y * mm});
  }
  return points;
}

// A zigzag across the picture just above its top: on device row -1, then on row -9.
gx::Points2 along_the_top()
{
  gx::Points2 points;
  const double mm = 25.4 / 96;
  // Of each 50 points, 40 lie at -0.5 px, which is rounded down to row -1, and 10 at -8.5 px on
  // row -9. A 3 px pen on row -1 covers rows -2 to 0, so a path wholly above the picture still
  // lights its first row.
  for (int i = 0; i < 20000; ++i)
    points.push_back({(20 + (i * 37) % 260) * mm, (i % 50 < 40 ? -0.5 : -8.5) * mm});
  return points;
}

}  // namespace

TEST(GraphicsDC, LongPathsLeaveOutPointsWithoutChangingAPixel)
{
  const gx::Points2 path = wandering();
  const gx::Points2 top = along_the_top();
  const gx::Brush hollow(gx::Color::WHITE, 1);
  const gx::Brush green(gx::Color::GREEN, 0);
  const gx::Pen none(gx::Color::BLACK, 0, gx::Pen::Transparent);
  struct Case {
    const char* what;
    const gx::Points2* points;
    bool polygon;
    gx::Pen pen;
    gx::Brush brush;
  };
  const Case cases[] = {
      {"line 1 px", &path, false, {gx::Color::BLACK, -1, gx::Pen::Solid}, hollow},
      {"line 2 px", &path, false, {gx::Color::BLACK, -2, gx::Pen::Solid}, hollow},
      {"line 3 px", &path, false, {gx::Color::BLACK, -3, gx::Pen::Solid}, hollow},
      {"line 0.8 mm", &path, false, {gx::Color::BLACK, 0.8, gx::Pen::Solid}, hollow},
      {"fill without a pen", &path, true, none, green},
      {"fill with a 0.8 mm pen", &path, true, {gx::Color::BLUE, 0.8, gx::Pen::Solid}, green},
      {"outline of 2 px", &path, true, {gx::Color::BLUE, -2, gx::Pen::Solid}, hollow},
      {"3 px line just above the top", &top, false, {gx::Color::BLACK, -3, gx::Pen::Solid}, hollow},
      {"3 px outline just above the top",
       &top,
       true,
       {gx::Color::BLACK, -3, gx::Pen::Solid},
       hollow},
  };
  for (const Case& c : cases) {
    Screen screen;
    GraphicsDC& g = screen.g;
    g.set_pen(c.pen);
    g.set_brush(c.brush);
    if (c.polygon)
      g.draw_polygon(*c.points, false);
    else
      g.draw_polyline(*c.points, false);
    // device_points is reached through the class, not through g, so it is read straight after the
    // drawing. Fewer than a quarter of the points may remain, which shows that the shortening
    // really took place.
    EXPECT_LT(GraphicsDC::device_points().size(), c.points->size() / 4) << c.what;
    const Compared compared = compare(pixels(g), every_point(g, *c.points, c.polygon, c.brush));
    EXPECT_EQ(compared.differ, 0u) << c.what;
    EXPECT_GT(compared.lit, 0u) << c.what;
    if (c.points == &top) {
      EXPECT_FALSE(screen.lit_in_row(0).empty()) << c.what;
    }
  }
}

// A dash pattern runs along the length of the path. Dropping points would shorten the back and
// forth and shift the dashes after it, so dashed pens must keep all 200,000 points; the polygon
// adds no closing point to them either.
TEST(GraphicsDC, DashedPathsKeepEveryPoint)
{
  const gx::Points2 path = wandering();
  Screen screen;
  screen.g.set_pen(gx::Pen(gx::Color::BLACK, -1, gx::Pen::Dash));
  screen.g.draw_polyline(path, false);
  EXPECT_EQ(GraphicsDC::device_points().size(), path.size());
  screen.g.draw_polygon(path, false);
  EXPECT_EQ(GraphicsDC::device_points().size(), path.size());
}

// What a layer lays over its surface is what the surface would have drawn: the same clip on
// pixel centres (whole, or cut by the surface's edges), the same stroke, the same smoothing.
TEST(GraphicsDC, ALayerLaysOverWhatTheSurfaceWouldHaveDrawn)
{
  const double mm = 25.4 / 96;
  // A zigzag over the whole height and beyond it, and a 3 px one across it.
  gx::Points2 zigzag, across;
  // y runs from -20 to 280 px in a picture of 200 rows, so the line leaves it at both ends.
  for (int i = 0; i <= 60; ++i)
    zigzag.push_back({(100 + (i % 2 ? 90 : 0)) * mm, (i * 5 - 20) * mm});
  for (int i = 0; i <= 10; ++i) across.push_back({(i * 33 - 10) * mm, (100 + (i % 2) * 40) * mm});
  struct Case {
    const char* what;
    gx::Rect clip;  // px
    gx::Pen pen;
    const gx::Points2* line;
  };
  const Case cases[] = {
      {"clip inside, 1 px",
       {95.3, 10.6, 100.2, 150.4},
       {gx::Color::BLUE, -1, gx::Pen::Solid},
       &zigzag},
      {"clip cut at top and bottom",
       {95.3, -50, 100.2, 400},
       {gx::Color::RED, -1, gx::Pen::Solid},
       &zigzag},
      {"clip cut at the right",
       {120, -50, 400, 400},
       {gx::Color(0x2080C0), -3, gx::Pen::Solid},
       &across},
      {"clip cut at the left, dashed",
       {-40, 20, 200, 150},
       {gx::Color::BLACK, -2, gx::Pen::Dash},
       &across},
  };
  for (const Case& c : cases) {
    const gx::Points2 box{{c.clip.x * mm, c.clip.y * mm},
                          {(c.clip.x + c.clip.w) * mm, c.clip.y * mm},
                          {(c.clip.x + c.clip.w) * mm, (c.clip.y + c.clip.h) * mm},
                          {c.clip.x * mm, (c.clip.y + c.clip.h) * mm}};
    // Both surfaces go through the same calls, clip and pen included, so the layer is the one
    // thing that differs.
    const auto draw = [&](GraphicsDC& g) {
      g.clip(box);
      g.set_pen(c.pen);
      g.draw_polyline(*c.line, false);
    };
    Screen direct, layered;
    direct.g.set_antialias(true);
    // Nothing below sets smoothing on the layer, so it has to take it over from this surface.
    layered.g.set_antialias(true);
    draw(direct.g);
    direct.g.clip({});
    // The layer gets a column or two to spare beyond the clip: 95.3 to 195.5 gives 94 and 198. The
    // left side is held at 0, while the right one may pass the picture's width, as 522 does for
    // the third case.
    const int left = std::max(0, int(std::floor(c.clip.x)) - 1);
    const int right = int(std::ceil(c.clip.x + c.clip.w)) + 2;
    std::unique_ptr<GraphicsDC> layer = layered.g.layer(left, right);
    ASSERT_TRUE(layer) << c.what;
    draw(*layer);
    layered.g.draw_layer(*layer);
    const Compared compared = compare(pixels(layered.g), pixels(direct.g));
    EXPECT_EQ(compared.differ, 0u) << c.what;
    EXPECT_GT(compared.lit, 100u) << c.what;
  }
}

// A surface its owner moved, scaled or clipped, or one that is no image, takes no layers: they
// would not lie over its pixels.
TEST(GraphicsDC, NoLayerOverASurfaceItsOwnerMovedScaledOrClipped)
{
  const Transform t = Screen::at_96_dpi();
  const auto image = [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 200); };
  struct Case {
    const char* what;
    void (*set)(cairo_t*);
    bool layers;
  };
  const Case cases[] = {
      {"as made", [](cairo_t*) {}, true},
      {"moved", [](cairo_t* cr) { cairo_translate(cr, 10, 0); }, false},
      {"scaled", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }, false},
      {"clipped",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 0, 0, 100, 100);
         cairo_clip(cr);
       },
       false},
  };
  for (const Case& c : cases) {
    cairo_surface_t* surface = image();
    cairo_t* cr = cairo_create(surface);
    // The context holds its own reference to the image, so this one can be given up at once.
    cairo_surface_destroy(surface);
    // Has to happen before the surface is made, so that it counts as the owner's state and not as
    // the surface's own.
    c.set(cr);
    // Passing true hands the context over, which is why the loop does not destroy it.
    GraphicsDC g(cr, t, true);
    EXPECT_EQ(bool(g.layer(0, 100)), c.layers) << c.what;
  }
  // A recording surface stores drawing commands and has no pixels a layer could lie over.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  GraphicsDC g(cairo_create(recording), t, true);
  cairo_surface_destroy(recording);
  EXPECT_FALSE(g.layer(0, 100));
}
