#include <gx/fmt/pdf_graphics.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <testing/command.h>
#include <testing/raster_distance.h>
#include <testing/testdata.h>

#include <gx/gui/formated_text.h>
#include <gx/gui/graphics_dc.h>
#include <io/encoding.h>

#include "gui/font_face.h"

namespace fs = std::filesystem;
using gx::fmt::PdfGraphics;

namespace {

using testing_support::read_file;

// Runs a shell command, its error output folded into the result.
testing_support::Run run(const std::string& command)
{
  return testing_support::run(command + " 2>&1");
}

// The page's content stream, uncompressed.
std::string content(const fs::path& pdf)
{
  fs::path qdf = pdf.string() + ".qdf";
  run("qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + qdf.string() + "'");
  std::string all = read_file(qdf);
  auto start = all.find("stream\n", all.find("%% Contents for page 1"));
  auto end = all.find("endstream", start);
  return start == std::string::npos ? std::string() : all.substr(start + 7, end - start - 7);
}

std::wstring wide(const fs::path& p)
{
  return io::Encoding::utf8_to_wide(p.string());
}

gx::Font font(gx::Color color = gx::Color::BLACK, double size = 12)
{
  gx::Font f;
  f.color = color;
  f.size = size;
  return f;
}

gx::fmt::Emf picture()
{
  auto bytes = read_file(testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
  return gx::fmt::Emf(bytes.data(), bytes.size());
}

std::size_t occurrences(const std::string& text, const std::string& what)
{
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Millimetres of whole pixels at 96 dpi: the screen truncates pen widths to whole pixels.
constexpr double Px = 25.4 / 96;

// The drawing both back-ends render: millimetre pens, fills and text, in black, red, green,
// blue on white; nothing that the PDF draws differently on purpose.
void test_drawing(gx::gui::Graphics& g)
{
  g.set_pen({gx::Color::BLACK, 2 * Px, gx::Pen::Solid});
  g.set_brush({gx::Color::WHITE, 1});
  g.draw_rect({10, 10, 190, 277});
  g.set_brush({gx::Color::RED, 0});
  g.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
  g.draw_rect({20, 20, 60, 30});
  g.set_brush({gx::Color::BLUE, 0});
  g.draw_ellipse({100, 20, 80, 40});
  g.set_pen({gx::Color(0, 128, 0), 6 * Px, gx::Pen::Solid});
  g.draw_polyline({{20, 80}, {60, 120}, {100, 80}, {140, 120}, {180, 80}}, false);
  g.set_brush({gx::Color(255, 200, 0), 0});
  g.draw_polygon({{30, 140}, {90, 140}, {60, 190}}, false);
  g.set_pen({gx::Color::BLACK, Px, gx::Pen::Solid});
  g.draw_line(20, 200, 190, 200);
  g.set_font(font(gx::Color::BLACK, 28));
  g.draw_text(L"Kerrin Latin", {20, 210});
  g.set_font(font(gx::Color::RED, 28));
  g.draw_text(L"Кириллица", {20, 240});
}

}  // namespace

TEST(PdfGraphics, WritesAnA4PageWithEmbeddedFontAndText)
{
  auto dir = testing_support::scratch_dir("pdf-a4");
  auto path = dir / "page.pdf";
  {
    PdfGraphics pdf(wide(path), {210, 297});
    EXPECT_EQ(pdf.bounds().w, 210);
    test_drawing(pdf);
    pdf.save();
  }
  auto info = run("pdfinfo '" + path.string() + "'");
  ASSERT_EQ(info.status, 0) << info.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info.out, m, std::regex("Page size: *([0-9.]+) x ([0-9.]+) pts")))
      << info.out;
  EXPECT_NEAR(std::stod(m[1]), 595.276, 0.01);
  EXPECT_NEAR(std::stod(m[2]), 841.89, 0.01);

  // Two colours of one font embed the font file once.
  auto fonts = run("pdffonts '" + path.string() + "'");
  ASSERT_EQ(fonts.status, 0) << fonts.out;
  std::regex embedded("LiberationSans +CID TrueType +Identity-H +yes");
  auto begin = std::sregex_iterator(fonts.out.begin(), fonts.out.end(), embedded);
  EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 1) << fonts.out;

  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("Kerrin Latin"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Кириллица"), std::string::npos) << text.out;

  auto check = run("qpdf --check '" + path.string() + "'");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
}

// The text maps of the embedded fonts read cleanly: pdftotext says nothing on its error output
// and gives back Latin, Cyrillic and signs from every font, including a word drawn in one
// font and run on in another.
TEST(PdfGraphics, TextMapsReadWithoutWarnings)
{
  auto dir = testing_support::scratch_dir("pdf-tounicode");
  auto path = dir / "maps.pdf";
  {
    PdfGraphics pdf(wide(path), {150, 100});
    gx::Font f = font();
    pdf.set_font(f);
    pdf.draw_text(L"Latin well log", {10, 10});
    f.bold = true;
    pdf.set_font(f);
    pdf.draw_text(L"Скважина № 17-бис", {10, 30});
    f.italic = true;
    pdf.set_font(f);
    pdf.draw_text(L"1180 м, 25 °C ± 2 µm", {10, 50});
    pdf.save();
  }
  auto errors = dir / "errors.txt";
  auto text =
      testing_support::run("pdftotext '" + path.string() + "' - 2>'" + errors.string() + "'");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(read_file(errors), "");
  for (const char* expected : {"Latin well log", "Скважина № 17-бис", "1180 м, 25 °C ± 2 µm"})
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;
  auto check = run("qpdf --check '" + path.string() + "'");
  EXPECT_EQ(check.status, 0) << check.out;
}

// The codes of a descendant font's /W array in a file, each with its width.
std::map<int, int> widths_in(const fs::path& pdf)
{
  const fs::path qdf = pdf.string() + ".qdf";
  run("qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + qdf.string() + "'");
  const std::string all = read_file(qdf);
  std::map<int, int> widths;
  std::size_t at = all.find("/W [");
  if (at == std::string::npos) return widths;
  std::istringstream tokens(all.substr(at + 4));
  int code = -1;
  for (std::string token; tokens >> token && token != "]";) {
    if (token == "[") {
      for (std::string w; tokens >> w && w != "]";) widths[code++] = std::stoi(w);
    } else {
      code = std::stoi(token);
    }
  }
  return widths;
}

// A font carries the widths (and glyph map) of the characters shown only, also when more text
// is drawn after a first save; the text reads back and lays out as before.
TEST(PdfGraphics, FontsCarryTheWidthsOfTheCharactersShownOnly)
{
  auto dir = testing_support::scratch_dir("pdf-shown");
  const fs::path first = dir / "first.pdf", second = dir / "second.pdf";
  {
    PdfGraphics pdf(wide(first), {150, 100});
    pdf.set_font(font());
    pdf.draw_text(L"Well 7", {10, 10});
    pdf.save();
    EXPECT_EQ(widths_in(first),
              (std::map<int, int>{{' ', 277}, {'7', 556}, {'W', 943}, {'e', 556}, {'l', 222}}));
    pdf.draw_text(L"Яр", {10, 30});
    pdf.save();
  }
  fs::rename(first, second);
  const std::map<int, int> widths = widths_in(second);
  EXPECT_EQ(widths.size(), 7u);
  EXPECT_EQ(widths.count(0x42F), 1u) << "Я";
  EXPECT_EQ(widths.count(0x440), 1u) << "р";
  const auto text = run("pdftotext '" + second.string() + "' -");
  EXPECT_NE(text.out.find("Well 7"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Яр"), std::string::npos) << text.out;
  // pdftotext places the words by the widths: "Well" and "7" stay one word apart.
  const auto layout = run("pdftotext -bbox '" + second.string() + "' -");
  EXPECT_NE(layout.out.find(">Well</word>"), std::string::npos) << layout.out;
}

// Labels in many colours share one embedded font and one font selection: the colour is only
// the fill colour of each text.
TEST(PdfGraphics, ColoursOfOneFontShareItsSelection)
{
  auto dir = testing_support::scratch_dir("pdf-colours");
  auto path = dir / "colours.pdf";
  {
    PdfGraphics pdf(wide(path), {100, 100});
    for (int i = 0; i < 50; ++i) {
      pdf.set_font(font(gx::Color(i * 5, 0, 255 - i * 5)));
      pdf.draw_text(L"label" + std::to_wstring(i), {5, 1.5 * i});
    }
    pdf.save();
  }
  std::string c = content(path);
  EXPECT_EQ(occurrences(c, " Tf"), 1u) << c.substr(0, 1000);
  std::set<std::string> colours;
  std::regex fill("([0-9.]+ [0-9.]+ [0-9.]+) rg\nBT");
  for (auto it = std::sregex_iterator(c.begin(), c.end(), fill); it != std::sregex_iterator(); ++it)
    colours.insert((*it)[1]);
  EXPECT_EQ(colours.size(), 50u) << "one fill colour for each label";
  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("label49"), std::string::npos);
  auto fonts = run("pdffonts '" + path.string() + "'");
  std::regex embedded("LiberationSans +CID TrueType");
  auto begin = std::sregex_iterator(fonts.out.begin(), fonts.out.end(), embedded);
  EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 1) << fonts.out;
}

// A negative font size is taken as its absolute value, as the bitmap surface and the layout
// take it.
TEST(PdfGraphics, NegativeFontSizesDrawAtTheirAbsoluteSize)
{
  auto dir = testing_support::scratch_dir("pdf-negative");
  auto path = dir / "negative.pdf";
  {
    PdfGraphics pdf(wide(path), {100, 100});
    pdf.set_font(font(gx::Color::BLACK, -5));
    pdf.draw_text(L"negative", {10, 10});
    pdf.set_font(font(gx::Color::BLACK, 5));
    pdf.draw_text(L"positive", {10, 20});
    pdf.save();
  }
  std::string c = content(path);
  EXPECT_NE(c.find("/F1 5 Tf"), std::string::npos) << c;
  EXPECT_EQ(c.find("-5 Tf"), std::string::npos) << c;
  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("negative"), std::string::npos) << text.out;

  // The same text in -5 and 5 points covers the same pixels on the bitmap surface.
  auto ink = [](double size) {
    gx::gui::Transform t({200, 100});
    t.ppm = {96 / 25.4, 96 / 25.4};
    gx::gui::GraphicsBitmap screen(t, 200, 100);
    screen.set_antialias(false);
    screen.set_pen({gx::Color::WHITE, 0, gx::Pen::Transparent});
    screen.set_brush({gx::Color::WHITE, 0});
    screen.draw_rect({-1, -1, 100, 100});
    screen.set_font(font(gx::Color::BLACK, size));
    screen.draw_text(L"negative", {10, 10});
    return screen.get_bitmap().pixels;
  };
  auto positive = ink(5);
  EXPECT_TRUE(positive == ink(-5));
  EXPECT_FALSE(positive == ink(0));
}

namespace {

// A binary PPM (P6) as written by pdftoppm.
gx::Bitmap read_ppm(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  unsigned w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  gx::Bitmap b;
  if (magic != "P6" || max != 255) return b;
  b.set_size(w, h, gx::Bitmap::Pixel());
  for (auto& p : b.pixels) {
    char rgb[3];
    in.read(rgb, 3);
    p = gx::Bitmap::Pixel(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
  }
  return b;
}

int channel_diff(gx::Bitmap::Pixel a, gx::Bitmap::Pixel b)
{
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

// The PDF, rasterised by poppler, looks like the same drawing rendered by the bitmap surface:
// edges may move by a pixel (the screen rounds to whole pixels) and glyph shapes differ a
// little, so at most 2% of the pixels may differ clearly, and every 16-pixel tile must keep
// its mean colour within 40 of 255 (a one-pixel shift along a slanted edge costs up to 32;
// anything missing or misplaced costs far more).
TEST(PdfGraphics, LooksLikeTheBitmapRendering)
{
  auto dir = testing_support::scratch_dir("pdf-raster");
  auto path = dir / "page.pdf";
  {
    PdfGraphics pdf(wide(path), {210, 297});
    test_drawing(pdf);
    pdf.save();
  }
  auto r = run("pdftoppm -r 96 -aa no -aaVector no '" + path.string() + "' '" +
               (dir / "page").string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  gx::Bitmap poppler = read_ppm(dir / "page-1.ppm");
  ASSERT_GT(poppler.width, 0u);

  gx::gui::Transform t({double(poppler.width), double(poppler.height)});
  t.ppm = {96 / 25.4, 96 / 25.4};
  gx::gui::GraphicsBitmap screen(t, poppler.width, poppler.height);
  screen.set_antialias(false);
  screen.set_pen({gx::Color::WHITE, 0, gx::Pen::Transparent});
  screen.set_brush({gx::Color::WHITE, 0});
  screen.draw_rect({-1, -1, 212, 299});
  test_drawing(screen);
  gx::Bitmap ours = screen.get_bitmap();
  if (std::getenv("KERRIN_DUMP")) {
    std::ofstream out(dir / "ours.ppm", std::ios::binary);
    out << "P6\n" << ours.width << " " << ours.height << "\n255\n";
    for (const auto& p : ours.pixels) out << char(p.r) << char(p.g) << char(p.b);
  }
  ASSERT_EQ(ours.width, poppler.width);
  ASSERT_EQ(ours.height, poppler.height);

  std::size_t differing = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i)
    differing += channel_diff(ours.pixels[i], poppler.pixels[i]) > 96;
  double share = double(differing) / double(ours.pixels.size());
  EXPECT_LT(share, 0.02);

  int worst = 0;
  for (unsigned ty = 0; ty + 16 <= ours.height; ty += 16)
    for (unsigned tx = 0; tx + 16 <= ours.width; tx += 16) {
      long sum[2][3] = {};
      for (unsigned y = ty; y < ty + 16; ++y)
        for (unsigned x = tx; x < tx + 16; ++x)
          for (int k = 0; k < 2; ++k) {
            const auto& p = (k ? poppler : ours).pixels[y * ours.width + x];
            sum[k][0] += p.r, sum[k][1] += p.g, sum[k][2] += p.b;
          }
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, int(std::labs(sum[0][c] - sum[1][c]) / 256));
    }
  EXPECT_LE(worst, 40);
  std::printf("differing pixels %.3f%%, worst tile mean difference %d\n", share * 100, worst);
}

namespace {

// A page raster at 96 dpi, white where nothing is drawn.
struct Raster {
  gx::Bitmap pixels;
  static constexpr double Ppm = 96 / 25.4;

  // Whether a column between x0 and x1 (mm) is white from top to bottom (mm).
  bool blank_column(double x0, double x1, double top, double bottom) const
  {
    for (auto x = unsigned(x0 * Ppm); x <= unsigned(x1 * Ppm); ++x) {
      bool white = true;
      for (auto y = unsigned(top * Ppm); white && y < unsigned(bottom * Ppm); ++y)
        white = pixels.get_pixel(x, y).value() == 0xFFFFFF;
      if (white) return true;
    }
    return false;
  }
};

// Every blank that separates two runs of the laid-out text, drawn at the anchor, leaves a white
// column between the ink of its neighbours.
void expect_blanks_between_runs(const Raster& page, const gx::gui::FormatedText& t,
                                const gx::Point2& anchor, const std::string& what)
{
  int blanks = 0;
  for (const auto& row : t.rows)
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      const auto& cell = row.cells[k];
      if (cell.text.empty()) continue;
      for (std::size_t i : std::set<std::size_t>{0, cell.text.size() - 1}) {
        bool between = i == 0 ? k > 0 : k + 1 < row.cells.size();
        if (cell.text[i] != L' ' || !between) continue;
        double x = anchor.x + cell.pos.x + cell.font.measure(cell.text.substr(0, i)).x;
        double y = anchor.y + cell.pos.y;
        ++blanks;
        EXPECT_TRUE(page.blank_column(x, x + cell.font.measure(L" ").x, y, y + cell.size.y))
            << what << ": the blank " << (i ? "after" : "before") << " run " << k;
      }
    }
  EXPECT_EQ(blanks, 5) << what;
}

}  // namespace

// Text runs in bold, italic and plain fonts are drawn where the layout put them, so the blank
// between two runs stays blank on the screen as it does in the PDF.
TEST(PdfGraphics, StyledRunsKeepTheBlanksBetweenThemOnBothSurfaces)
{
  auto dir = testing_support::scratch_dir("pdf-runs");
  const gx::Point2 page_size{297, 30}, anchor{5, 5};
  for (double size : {14.0, 9.0}) {
    gx::gui::FormatedText t;
    t.text =
        L"<b>Скважина № 17-бис Тюменская площадь</b> <i>1180 м карбонатным цементом</i> "
        L"песчаник <b>мелкозернистый</b> <i>с прослоями</i> аргиллита";
    t.font.size = size;
    t.update();
    ASSERT_EQ(t.rows.size(), 1u);
    std::string what = std::to_string(int(size)) + " pt";

    gx::gui::Transform transform({page_size.x * Raster::Ppm, page_size.y * Raster::Ppm});
    transform.ppm = {Raster::Ppm, Raster::Ppm};
    gx::gui::GraphicsBitmap screen(transform, unsigned(transform.window.w),
                                   unsigned(transform.window.h));
    screen.set_antialias(false);
    screen.set_pen({gx::Color::WHITE, 0, gx::Pen::Transparent});
    screen.set_brush({gx::Color::WHITE, 0});
    screen.draw_rect({-1, -1, page_size.x + 2, page_size.y + 2});
    gx::gui::Render::text(screen, t, anchor);
    expect_blanks_between_runs({screen.get_bitmap()}, t, anchor, "bitmap, " + what);

    auto path = dir / "runs.pdf";
    {
      PdfGraphics pdf(wide(path), page_size);
      gx::gui::Render::text(pdf, t, anchor);
      pdf.save();
    }
    auto r = run("pdftoppm -r 96 -aa no -aaVector no '" + path.string() + "' '" +
                 (dir / "runs").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    expect_blanks_between_runs({read_ppm(dir / "runs-1.ppm")}, t, anchor, "PDF, " + what);
  }
}

TEST(PdfGraphics, WritesOperatorsInPoints)
{
  auto dir = testing_support::scratch_dir("pdf-operators");
  auto path = dir / "ops.pdf";
  // Numbers never follow the process locale, even one with a decimal comma.
  std::string previous = std::setlocale(LC_ALL, nullptr);
  bool comma = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
  {
    PdfGraphics pdf(wide(path), {210, 297});
    pdf.clip({});  // no clip active: nothing
    pdf.set_brush({gx::Color::RED, 1});
    pdf.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
    pdf.draw_rect({1, 1, 2, 2});  // neither pen nor brush: nothing
    pdf.set_pen({gx::Color::BLUE, -1, gx::Pen::Dot});
    pdf.draw_line(10, 20, 30, 20);
    pdf.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
    pdf.set_brush({gx::Color::GREEN, 0});
    pdf.draw_rect({10, 20, 5, 5});  // filled only
    double odd[] = {1, 2, 3.3};
    pdf.set_pen({gx::Color::BLACK, 1, gx::PenStyle(3, odd)});
    pdf.draw_polyline({{10, 20}, {10.5, 30}}, false);
    gx::Font turned;
    turned.angle = 90;
    pdf.set_font(turned);
    pdf.draw_text(L"down", {50, 50});
    pdf.save();
  }
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(comma) << "no ru_RU.UTF-8 locale: the decimal comma was not tried";
  std::string c = content(path);
  EXPECT_NE(c.find("28.34646 785.19684 m"), std::string::npos);  // (10, 20) mm, 297 mm page
  EXPECT_NE(c.find("2.83465 w"), std::string::npos);             // a pen of -1: 1 mm wide
  EXPECT_NE(c.find("[1 8] 0 d"), std::string::npos);             // the dot pattern {0, 3}
  EXPECT_NE(c.find("[2 5 9] 0 d"), std::string::npos);
  EXPECT_NE(c.find("28.35 785.2 m\n29.76 756.85 l\nS\n"),
            std::string::npos);                         // odd patterns are kept
  EXPECT_EQ(c.find("2.83465 839"), std::string::npos);  // the rectangle of nothing
  std::smatch m;
  EXPECT_TRUE(std::regex_search(c, m, std::regex("re\\s+f\\s"))) << "the green square is filled";
  EXPECT_FALSE(std::regex_search(c, m, std::regex("re\\s+(B|S)\\s")));
  // 90 degrees clockwise on the page: the text runs down.
  EXPECT_TRUE(std::regex_search(c, m, std::regex("0 -1 1 0 [0-9.]+ [0-9.]+ Tm")))
      << c.substr(0, 2000);
  EXPECT_EQ(c.find("W"), std::string::npos);
  EXPECT_EQ(c.find("q"), std::string::npos);
}

// Ending a clip brings back the font the document had when the clip began, so selecting the
// current font again must write it again.
TEST(PdfGraphics, TracksTheSelectedFontAcrossClips)
{
  auto dir = testing_support::scratch_dir("pdf-clip");
  auto path = dir / "clip.pdf";
  {
    PdfGraphics pdf(wide(path), {100, 100});
    pdf.set_font(font(gx::Color::BLACK, 10));
    pdf.clip({{0, 0}, {50, 0}, {50, 50}});
    pdf.set_font(font(gx::Color::BLACK, 20));
    pdf.draw_text(L"inside", {10, 10});
    pdf.clip({});
    pdf.set_font(font(gx::Color::BLACK, 20));
    pdf.draw_text(L"outside", {10, 60});
    pdf.set_font(font(gx::Color::BLACK, 20));  // already selected: nothing written
    pdf.save();
  }
  std::string c = content(path);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = c.find(what); at != std::string::npos; at = c.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("/F1 10 Tf"), 1u);
  EXPECT_EQ(count("/F1 20 Tf"), 2u) << c;
  EXPECT_EQ(count("\nq\n"), 1u);
  EXPECT_EQ(count("\nQ\n"), 1u);
  EXPECT_NE(c.find("W\nn"), std::string::npos);
  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("outside"), std::string::npos);

  // Selecting the font the document went back to still makes its colour the text colour.
  auto colours = dir / "colours.pdf";
  {
    PdfGraphics pdf(wide(colours), {100, 100});
    pdf.set_font(font(gx::Color::BLACK));
    pdf.clip({{0, 0}, {50, 0}, {50, 50}});
    pdf.set_font(font(gx::Color::RED));
    pdf.draw_text(L"red", {10, 10});
    pdf.clip({});
    pdf.set_font(font(gx::Color::BLACK));
    pdf.draw_text(L"black", {10, 60});
    pdf.save();
  }
  std::string k = content(colours);
  auto last_text = k.rfind("BT");
  ASSERT_NE(last_text, std::string::npos);
  EXPECT_EQ(k.rfind(" rg", last_text), k.rfind("0 0 0 rg", last_text) + 5) << k;
}

// An operation that libHaru refuses has no effect of its own, and everything drawn after it
// still reaches the page.
TEST(PdfGraphics, ARefusedOperationLosesNothingAfterIt)
{
  auto dir = testing_support::scratch_dir("pdf-refused");
  struct Case {
    const char* name;
    std::function<void(PdfGraphics&)> refused;
  };
  const Case cases[] = {
      {"text before any font",
       [](PdfGraphics& pdf) {
         pdf.draw_text(L"nofont", {5, 5});
       }},
      {"a font of size 0",
       [](PdfGraphics& pdf) {
         pdf.set_font(font(gx::Color::BLACK, 0));
         pdf.draw_text(L"zero", {5, 5});
       }},
      {"a font beyond libHaru's sizes",
       [](PdfGraphics& pdf) {
         pdf.set_font(font(gx::Color::BLACK, 700));
         pdf.draw_text(L"huge", {5, 5});
       }},
      {"a clip of one point",
       [](PdfGraphics& pdf) {
         pdf.clip({{1, 1}});
       }},
  };
  for (const auto& c : cases) {
    auto path = dir / "refused.pdf";
    {
      PdfGraphics pdf(wide(path), {100, 100});
      c.refused(pdf);
      pdf.set_pen({gx::Color::RED, 1, gx::Pen::Solid});
      pdf.draw_line(0, 0, 33, 33);
      pdf.set_font(font());
      pdf.draw_text(L"after", {10, 50});
      pdf.save();
    }
    std::string k = content(path);
    EXPECT_NE(k.find("93.5433 189.92126 l"), std::string::npos) << c.name << "\n" << k;
    auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (auto at = k.find(what); at != std::string::npos; at = k.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("BT"), count("ET")) << c.name;
    EXPECT_NE(run("pdftotext '" + path.string() + "' -").out.find("after"), std::string::npos)
        << c.name;
    auto check = run("qpdf --check '" + path.string() + "'");
    EXPECT_EQ(check.status, 0) << c.name << "\n" << check.out;
  }
}

// Positions of unset blocks can be NaN: the page stays readable, as the screen truncates them.
TEST(PdfGraphics, NumbersThatAreNoNumberKeepThePageReadable)
{
  auto dir = testing_support::scratch_dir("pdf-nan");
  auto path = dir / "nan.pdf";
  const double nan = std::nan(""), inf = HUGE_VAL;
  {
    PdfGraphics pdf(wide(path), {100, 100});
    pdf.set_pen({gx::Color::RED, nan, gx::Pen::Solid});
    pdf.draw_line(nan, 0, 10, 10);
    pdf.draw_polyline({{0, 0}, {nan, 5}, {inf, -inf}}, false);
    pdf.set_brush({gx::Color::BLUE, 0});
    pdf.draw_rect({nan, 1, 2, nan});
    pdf.draw_ellipse({nan, nan, 4, 4});
    pdf.set_font(font(gx::Color::BLACK, nan));
    pdf.draw_text(L"nan", {5, 5});
    pdf.set_font(font());
    pdf.draw_text(L"after", {nan, 50});
    pdf.set_pen({gx::Color::RED, 1, gx::Pen::Solid});
    pdf.draw_line(0, 0, 33, 33);
    pdf.save();
  }
  auto check = run("qpdf --check '" + path.string() + "'");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
  std::string k = content(path);
  EXPECT_EQ(k.find("nan"), std::string::npos) << k;
  EXPECT_EQ(k.find("inf"), std::string::npos) << k;
  EXPECT_NE(k.find("93.5433 189.92126 l"), std::string::npos) << k;
  EXPECT_NE(run("pdftotext '" + path.string() + "' -").out.find("after"), std::string::npos);
}

// A coordinate or size that is no finite number (or too large for a PDF number) never breaks the
// page content: qpdf finds nothing wrong and the text drawn after it is still there. The bitmap
// surface takes the same calls without harm.
TEST(PdfGraphics, NonFiniteCoordinatesKeepThePageReadable)
{
  auto dir = testing_support::scratch_dir("pdf-infinite");
  const double inf = HUGE_VAL, huge = 1e300;
  gx::Bitmap bitmap(2, 2, gx::Bitmap::Pixel(255, 0, 0));
  const gx::fmt::Emf emf = picture();
  struct Case {
    const char* name;
    std::function<void(gx::gui::Graphics&)> draw;
  };
  const Case cases[] = {
      {"text",
       [&](auto& g) {
         g.draw_text(L"lost", {inf, 20});
       }},
      {"text below",
       [&](auto& g) {
         g.draw_text(L"lost", {20, -inf});
       }},
      {"turned text",
       [&](auto& g) {
         gx::Font f = font();
         f.angle = 30;
         g.set_font(f);
         g.draw_text(L"lost", {huge, 20});
       }},
      {"ellipse",
       [&](auto& g) {
         g.draw_ellipse({10, 10, inf, 4});
       }},
      {"ellipse far away",
       [&](auto& g) {
         g.draw_ellipse({-inf, 10, 5, 5});
       }},
      {"rectangle",
       [&](auto& g) {
         g.draw_rect({10, 10, 5, -inf});
       }},
      {"huge rectangle",
       [&](auto& g) {
         g.draw_rect({-huge, -huge, 2 * huge, huge});
       }},
      {"polygon",
       [&](auto& g) {
         g.draw_polygon({{0, 0}, {inf, 5}, {5, 5}}, false);
       }},
      {"smooth polygon",
       [&](auto& g) {
         g.draw_polygon({{0, 0}, {inf, 5}, {5, 5}}, true);
       }},
      {"polyline",
       [&](auto& g) {
         g.draw_polyline({{0, 0}, {5, huge}, {-inf, 5}}, false);
       }},
      {"smooth polyline",
       [&](auto& g) {
         g.draw_polyline({{0, 0}, {5, inf}, {9, 5}}, true);
       }},
      {"empty polyline", [&](auto& g) { g.draw_polyline({}, true); }},
      {"line", [&](auto& g) { g.draw_line(0, 0, inf, inf); }},
      {"path",
       [&](auto& g) {
         g.move_to({inf, 0});
         g.bezier_to({1, 1}, {-inf, 2}, {3, huge});
         g.line_to({4, inf});
       }},
      {"clip",
       [&](auto& g) {
         g.clip({{0, 0}, {inf, 0}, {inf, inf}, {0, inf}});
         g.draw_rect({1, 1, 2, 2});
         g.clip({});
       }},
      {"pen",
       [&](auto& g) {
         g.set_pen({gx::Color::RED, inf, gx::Pen::Solid});
       }},
      {"pen of 1e9 mm",
       [&](auto& g) {
         g.set_pen({gx::Color::RED, 1e9, gx::Pen::Solid});
       }},
      {"dashes",
       [&](auto& g) {
         double lengths[] = {inf, 2, huge, 1};
         g.set_pen({gx::Color::RED, 1, gx::PenStyle(4, lengths)});
         g.draw_line(1, 1, 20, 1);
       }},
      {"font size",
       [&](auto& g) {
         g.set_font(font(gx::Color::BLACK, inf));
         g.draw_text(L"sized", {5, 5});
         g.set_font(font(gx::Color::BLACK, 0));
         g.draw_text(L"sized", {5, 5});
       }},
      {"bitmap",
       [&](auto& g) {
         g.draw_bitmap(bitmap, {0, 0, inf, 10});
       }},
      {"picture",
       [&](auto& g) {
         g.draw_metafile(emf, {0, -inf, 10, inf});
       }},
  };
  for (const auto& c : cases) {
    auto draw = [&](gx::gui::Graphics& g) {
      g.set_font(font());
      g.draw_text(L"first", {10, 10});
      g.set_pen({gx::Color::BLUE, 0.5, gx::Pen::Solid});
      g.set_brush({gx::Color::GREEN, 0});
      c.draw(g);
      g.set_pen({gx::Color::RED, 1, gx::Pen::Solid});
      g.draw_line(0, 0, 33, 33);
      g.set_font(font());
      g.draw_text(L"second", {10, 60});
    };
    gx::gui::Transform t({400, 400});
    t.ppm = {96 / 25.4, 96 / 25.4};
    gx::gui::GraphicsBitmap screen(t, 400, 400);
    draw(screen);
    // Text drawn afterwards, on this surface or another, still shows.
    gx::gui::GraphicsBitmap later(t, 400, 400);
    later.set_font(font(gx::Color::BLUE));
    later.draw_text(L"third", {10, 40});
    const auto pixels = later.get_bitmap().pixels;
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), gx::Bitmap::Pixel(gx::Color::BLUE)), 0)
        << c.name;

    auto path = dir / "infinite.pdf";
    {
      PdfGraphics pdf(wide(path), {100, 100});
      draw(pdf);
      pdf.save();
    }
    auto check = run("qpdf --check '" + path.string() + "'");
    EXPECT_EQ(check.status, 0) << c.name << "\n" << check.out;
    EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << c.name << "\n" << check.out;
    std::string k = content(path);
    EXPECT_NE(k.find("93.5433 189.92126 l"), std::string::npos) << c.name << "\n" << k;
    auto text = run("pdftotext '" + path.string() + "' -").out;
    EXPECT_NE(text.find("first"), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(text.find("second"), std::string::npos) << c.name << "\n" << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << c.name << ": drawn off the page\n" << text;
  }
}

TEST(PdfGraphics, SavingReportsFailureAndKeepsTheOlderFile)
{
  auto dir = testing_support::scratch_dir("pdf-save");
  auto old_file = dir / "old.pdf";
  {
    std::ofstream(old_file) << "older content";
  }
  // An exception while drawing: nothing is saved, the older file stays.
  try {
    auto pdf = gx::gui::Graphics::write_pdf(wide(old_file), {210, 297});
    gx::gui::GraphicsHandler handler(std::move(pdf));
    handler.draw_line(0, 0, 10, 10);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(read_file(old_file), "older content");

  struct Case {
    fs::path path;
    const char* why;
  };
  const Case cases[] = {{dir / "missing" / "x.pdf", "a folder that does not exist"},
                        {dir, "a path that is a folder"}};
  for (const auto& c : cases) {
    PdfGraphics pdf(wide(c.path), {210, 297});
    try {
      pdf.save();
      ADD_FAILURE() << c.why << ": no error";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Can't write file '" + c.path.string() + "': ", 0), 0u)
          << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(dir));
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "old.pdf") << "a temporary file was left behind";

  // A good save replaces the older file whole.
  auto pdf = gx::gui::Graphics::write_pdf(wide(old_file), {210, 297});
  pdf->set_pen({gx::Color::BLACK, 1, gx::Pen::Solid});
  pdf->draw_polyline({{0, 0}, {10, 10}, {20, 0}}, false);
  pdf->save();
  EXPECT_EQ(read_file(old_file).rfind("%PDF-", 0), 0u);
  // Saving again, after more drawing, writes everything drawn.
  pdf->draw_line(0, 5, 10, 5);
  pdf->save();
  auto check = run("qpdf --check '" + old_file.string() + "'");
  EXPECT_EQ(check.status, 0) << check.out;
  std::string c = content(old_file);
  EXPECT_NE(c.find("28.35 813.54 l"), std::string::npos) << c;
  EXPECT_NE(c.find("28.34646 827.71655 l"), std::string::npos) << c;
}

// A page beyond libHaru's 14,400 points (a long log at 1:200) still exports whole: the
// content is scaled and the page says so by /UserUnit.
TEST(PdfGraphics, PagesLongerThanTheLimitCarryUserUnit)
{
  auto dir = testing_support::scratch_dir("pdf-long");
  auto path = dir / "long.pdf";
  {
    PdfGraphics pdf(wide(path), {200, 6000});
    EXPECT_NEAR(pdf.user_unit(), 6000 * 72 / 25.4 / 14400, 1e-9);
    pdf.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
    pdf.set_brush({gx::Color::RED, 0});
    pdf.draw_rect({0, 5900, 200, 100});  // the last 10 cm of the page
    pdf.set_font(font());
    pdf.draw_text(L"bottom", {10, 5950});
    pdf.save();
  }
  std::string all = read_file(path);
  EXPECT_EQ(all.rfind("%PDF-1.7", 0), 0u);
  // MediaBox x UserUnit is the page's true size.
  auto check = run("qpdf --check '" + path.string() + "'");
  EXPECT_EQ(check.status, 0) << check.out;
  auto qdf = dir / "long.qdf";
  run("qpdf --qdf '" + path.string() + "' '" + qdf.string() + "'");
  std::string q = read_file(qdf);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(q, m, std::regex("/UserUnit ([0-9.]+)"))) << "no UserUnit";
  double unit = std::stod(m[1]);
  ASSERT_TRUE(
      std::regex_search(q, m, std::regex("/MediaBox \\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")));
  EXPECT_NEAR(std::stod(m[1]) * unit, 200 * 72 / 25.4, 0.05);
  EXPECT_NEAR(std::stod(m[2]) * unit, 6000 * 72 / 25.4, 0.05);

  // mutool honours UserUnit: at 9 dpi the picture is 6000 mm tall, and its bottom is red.
  auto png = dir / "long.png";
  auto draw = run("mutool draw -r 9 -o '" + png.string() + "' '" + path.string() + "' 1");
  ASSERT_EQ(draw.status, 0) << draw.out;
  auto size = run("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png.string() +
                  "').convert('RGB'); w, h = im.size; print(w, h, *im.getpixel((w // 2, h - 3)), "
                  "*im.getpixel((w // 2, h - 40)))\"");
  std::istringstream in(size.out);
  int w = 0, h = 0, r = 0, g = 0, b = 0, r2 = 0, g2 = 0, b2 = 0;
  in >> w >> h >> r >> g >> b >> r2 >> g2 >> b2;
  EXPECT_NEAR(w, 200 / 25.4 * 9, 1.5) << size.out;
  EXPECT_NEAR(h, 6000 / 25.4 * 9, 1.5) << size.out;
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(r2, 255);
  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("bottom"), std::string::npos);
}

// Text in a font that cannot be embedded (a raster font) is drawn with a TrueType stand-in
// instead of disappearing.
TEST(PdfGraphics, TextInARasterFontIsDrawnWithATrueTypeStandIn)
{
  auto fixture = testing_support::source_dir() / "lib_gx/tests/fixtures/bitmap-font";
  auto dir = testing_support::scratch_dir("pdf-raster-font");
  std::string liberation = gx::gui::detail::find_face(L"Liberation Sans", false, false).file;
  std::string conf = "<?xml version=\"1.0\"?><fontconfig><dir>" + fixture.string() + "</dir><dir>" +
                     fs::path(liberation).parent_path().string() + "</dir><cachedir>" +
                     (dir / "cache").string() + "</cachedir></fontconfig>";
  FcConfig* config = FcConfigCreate();
  ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(conf.c_str()),
                                             FcTrue));
  ASSERT_TRUE(FcConfigBuildFonts(config));
  gx::gui::detail::use_font_config(config);
  auto path = dir / "raster.pdf";
  {
    PdfGraphics pdf(wide(path), {100, 50});
    gx::Font tiny;
    tiny.name = L"Kerrin Tiny";
    pdf.set_font(tiny);
    pdf.draw_text(L"AAA stand-in", {10, 10});
    pdf.save();
  }
  gx::gui::detail::use_font_config(nullptr);
  FcConfigDestroy(config);
  auto text = run("pdftotext '" + path.string() + "' -");
  EXPECT_NE(text.out.find("AAA stand-in"), std::string::npos) << text.out;
  auto fonts = run("pdffonts '" + path.string() + "'");
  // The closest TrueType face fontconfig offers (for this monospaced raster font, the
  // monospaced Liberation face).
  EXPECT_NE(fonts.out.find("+Liberation"), std::string::npos) << fonts.out;
}

// Pictures are embedded as images of at least 300 dpi with a soft mask for their
// transparency, once for each picture and size, and mirrored like on screen.
TEST(PdfGraphics, MetafilesBecomeMaskedImages)
{
  auto dir = testing_support::scratch_dir("pdf-emf");
  auto path = dir / "emf.pdf";
  gx::fmt::Emf emf = picture();
  {
    PdfGraphics pdf(wide(path), {100, 100});
    pdf.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
    pdf.set_brush({gx::Color::GREEN, 0});
    pdf.draw_rect({0, 0, 100, 100});
    pdf.draw_metafile(emf, {10, 10, 20, 10});
    pdf.draw_metafile(gx::fmt::Emf(emf.bytes()), {40, 10, 20, 10});  // same bytes, same size
    pdf.draw_metafile(emf, {10, 60, 20, -10});                       // mirrored upside down
    pdf.draw_metafile(gx::fmt::Emf(), {0, 0, 10, 10});               // no picture: nothing
    pdf.save();
  }
  auto list = run("pdfimages -list '" + path.string() + "'");
  ASSERT_EQ(list.status, 0) << list.out;
  std::istringstream lines(list.out);
  std::string line;
  int images = 0, masks = 0;
  std::set<std::string> objects;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id;
    f >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
        object >> id;
    if (type == "image") {
      ++images;
      EXPECT_GE(std::stoi(width), int(20 / 25.4 * 300)) << line;
      objects.insert(object);
    } else if (type == "smask") {
      ++masks;
    }
  }
  EXPECT_EQ(images, 3) << list.out;  // three uses ...
  EXPECT_EQ(masks, 3) << list.out;
  EXPECT_EQ(objects.size(), 1u) << list.out;  // ... of one image object

  // Rendered: red top-left and blue bottom-right quarters; the rest shows the green page.
  auto r = run("pdftoppm -r 254 '" + path.string() + "' '" + (dir / "emf").string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  gx::Bitmap page = read_ppm(dir / "emf-1.ppm");  // 10 pixels per mm
  ASSERT_GE(page.width, 1000u);
  auto at = [&](double x_mm, double y_mm) {
    return page.pixels[unsigned(y_mm * 10) * page.width + unsigned(x_mm * 10)];
  };
  auto is = [](gx::Bitmap::Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
  };
  EXPECT_TRUE(is(at(12, 12), 255, 0, 0));
  EXPECT_TRUE(is(at(28, 18), 0, 0, 255));
  EXPECT_TRUE(is(at(28, 12), 0, 255, 0)) << "transparent parts show what lies below";
  EXPECT_TRUE(is(at(42, 12), 255, 0, 0));
  // Upside down: red bottom-left, blue top-right.
  EXPECT_TRUE(is(at(12, 58), 255, 0, 0));
  EXPECT_TRUE(is(at(28, 52), 0, 0, 255));
}

TEST(PdfGraphics, BitmapsBecomeRgbImages)
{
  auto dir = testing_support::scratch_dir("pdf-bitmap");
  auto path = dir / "bitmap.pdf";
  {
    PdfGraphics pdf(wide(path), {100, 100});
    gx::Bitmap bitmap(2, 1, gx::Bitmap::Pixel(255, 0, 0));
    bitmap.set_pixel(1, 0, gx::Bitmap::Pixel(0, 0, 255));
    pdf.draw_bitmap(bitmap, {10, 10, 20, 10});
    pdf.draw_bitmap(gx::Bitmap(), {10, 10, 20, 10});  // nothing to draw
    pdf.set_pen({gx::Color::BLACK, 0, gx::Pen::Transparent});
    pdf.set_brush({gx::Color::GREEN, 0});
    pdf.draw_ellipse({80, 80, -10, -10});  // a flipped box still holds its ellipse
    pdf.save();
  }
  auto list = run("pdfimages -list '" + path.string() + "'");
  EXPECT_NE(list.out.find("image       2     1  rgb     3   8"), std::string::npos) << list.out;
  auto r = run("pdftoppm -r 254 '" + path.string() + "' '" + (dir / "bitmap").string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  gx::Bitmap page = read_ppm(dir / "bitmap-1.ppm");
  ASSERT_GE(page.width, 1000u);
  auto at = [&](double x_mm, double y_mm) {
    return page.pixels[unsigned(y_mm * 10) * page.width + unsigned(x_mm * 10)];
  };
  EXPECT_EQ(at(12, 15).r, 255);
  EXPECT_EQ(at(28, 15).b, 255);
  EXPECT_EQ(at(75, 75).g, 255);
}

// A solid line or a fill keeps, of the points on one row of 1/600 inch, the first, the
// leftmost, the rightmost and the last; a dashed line keeps them all.
TEST(PdfGraphics, LongPathsKeepTheExtremesOfEachPrintRow)
{
  // Two rows of 1000 points each, swinging wider and wider about x = 15.
  gx::Points2 points;
  for (const double y : {50.001, 60.001})
    for (int i = 0; i < 1000; ++i) points.push_back({15 + (i % 2 ? 5 : -5) * i / 1000.0, y});
  const gx::Brush hollow(gx::Color::WHITE, 1);
  const gx::Brush green(gx::Color::GREEN, 0);
  struct Case {
    const char* what;
    gx::Pen pen;
    gx::Brush brush;
    bool polygon;
    std::size_t lines;  // "l" operators written
  };
  const Case cases[] = {
      {"solid line", {gx::Color::BLACK, 0.5, gx::Pen::Solid}, hollow, false, 5},
      {"fill without a pen", {gx::Color::BLACK, 0, gx::Pen::Transparent}, green, true, 6},
      {"solid outline", {gx::Color::BLACK, -1, gx::Pen::Solid}, green, true, 6},
      {"dashed line", {gx::Color::BLACK, 0.5, gx::Pen::Dash}, hollow, false, 1999},
  };
  auto dir = testing_support::scratch_dir("pdf-reduce");
  for (const Case& c : cases) {
    auto path = dir / "rows.pdf";
    {
      PdfGraphics pdf(wide(path), {210, 297});
      pdf.set_pen(c.pen);
      pdf.set_brush(c.brush);
      if (c.polygon)
        pdf.draw_polygon(points, false);
      else
        pdf.draw_polyline(points, false);
      pdf.save();
    }
    const std::string text = content(path);
    std::size_t lines = 0;
    for (std::size_t at = text.find(" l\n"); at != std::string::npos;
         at = text.find(" l\n", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.lines) << c.what;
    // Each row keeps its first point (15 mm), its leftmost (10.01 mm) and its rightmost, which
    // is also its last (19.995 mm).
    if (c.lines < 100) {
      EXPECT_NE(text.find("42.52 "), std::string::npos) << c.what;
      EXPECT_NE(text.find("28.37 "), std::string::npos) << c.what;
      EXPECT_NE(text.find("56.68 "), std::string::npos) << c.what;
    }
  }
}

// A long solid line is written reduced within the tolerance, and what it draws stays within
// 0.1 mm of every point given: at 600 dpi no dark pixel of either picture lies further than
// that from the other's. Dashed lines and fills are not reduced further.
TEST(PdfGraphics, LongSolidLinesAreSimplifiedWithinATenthOfAMillimetre)
{
  // A log's sweep: 100,000 samples running 120 mm across and back in every 5.5 mm of depth.
  gx::Points2 sweep;
  for (int i = 0; i < 100000; ++i)
    sweep.push_back({10 + 60 * (1 + std::sin(i * 2 * 3.14159265358979 / 20000)), 10 + 0.00055 * i});
  auto dir = testing_support::scratch_dir("pdf-simplify");
  const auto write = [&](const std::string& name, double tolerance, const gx::Pen& pen, bool fill) {
    const fs::path path = dir / name;
    PdfGraphics pdf(wide(path), {140, 70});
    pdf.set_path_tolerance(tolerance);
    pdf.set_pen(pen);
    pdf.set_brush(gx::Brush(gx::Color::GREEN, fill ? 0 : 1));
    if (fill)
      pdf.draw_polygon(sweep, false);
    else
      pdf.draw_polyline(sweep, false);
    pdf.save();
    return path;
  };
  const gx::Pen solid(gx::Color::BLACK, 1.5 * 25.4 / 72, gx::Pen::Solid);
  const fs::path reduced = write("reduced.pdf", PdfGraphics::DefaultPathTolerance, solid, false);
  const fs::path full = write("full.pdf", 0, solid, false);
  EXPECT_LT(fs::file_size(reduced) * 10, fs::file_size(full));
  const std::string text = content(reduced);
  EXPECT_NE(text.find("1 j\n"), std::string::npos) << "the kept bends are joined round";

  constexpr int Dpi = 600;
  const auto a = testing_support::rasterise_pdf(reduced.string(), Dpi);
  const auto b = testing_support::rasterise_pdf(full.string(), Dpi);
  ASSERT_FALSE(a.pixels.empty());
  EXPECT_LE(testing_support::dark_distance(a, b) * 25.4 / Dpi, 0.1);

  for (const bool fill : {false, true}) {
    const gx::Pen pen = fill ? solid : gx::Pen(gx::Color::BLACK, 0.5, gx::Pen::Dash);
    EXPECT_EQ(content(write("a.pdf", PdfGraphics::DefaultPathTolerance, pen, fill)),
              content(write("b.pdf", 1e-9, pen, fill)))
        << (fill ? "fill" : "dashed line");
  }
}

// Round joins are set for a reduced line only, and every other figure is mitred again, also
// after a clip that began before the change ends.
TEST(PdfGraphics, RoundJoinsEndWithTheReducedLine)
{
  gx::Points2 bend;
  for (int i = 0; i <= 1000; ++i)
    bend.push_back({50 + 20 * std::cos(i * 0.00314), 50 + 20 * std::sin(i * 0.00314)});
  auto path = testing_support::scratch_dir("pdf-joins") / "joins.pdf";
  {
    PdfGraphics pdf(wide(path), {210, 297});
    pdf.set_pen(gx::Pen(gx::Color::BLACK, 0.5, gx::Pen::Solid));
    pdf.draw_polyline(bend, false);
    pdf.draw_rect({10, 10, 20, 20});
    pdf.clip({{0, 0}, {100, 0}, {100, 100}});
    pdf.draw_polyline(bend, false);
    pdf.clip({});
    pdf.draw_rect({10, 10, 20, 20});
    pdf.save();
  }
  // The joins, rectangles and graphics-state saves in the order written.
  std::string ops;
  std::istringstream text(content(path));
  const auto ends = [](const std::string& line, const std::string& op) {
    return line.size() >= op.size() && line.compare(line.size() - op.size(), op.size(), op) == 0;
  };
  for (std::string line; std::getline(text, line);) {
    if (ends(line, " j") || line == "q" || line == "Q")
      ops += line + ";";
    else if (ends(line, " re"))
      ops += "re;";
  }
  // The page begins mitred; the first line sets round joins and the rectangle mitres again;
  // inside the clip the line
  // sets them again, and the state restored after the clip is mitred already.
  EXPECT_EQ(ops, "0 j;1 j;0 j;re;q;1 j;Q;re;");
}
