/*
 * Checks how an area is split into pages, how a printout draws them, and what the file printer
 * makes of the result. Layout turns an area, a page size and an overlap into page rectangles;
 * SimplePrintout shifts each of them to the corner and calls draw_page. Printer::print takes over
 * the printout and writes job-1.pdf into the output folder, which the Printing fixture sets before
 * a test creates its printer. The PDF is then examined with pdfinfo, pdftoppm and pdftotext, so
 * those tools must be installed.
 */
#include <gx/fmt/png.h>
#include <gx/gui/recording_graphics.h>
#include <gx/print/printer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <testing/command.h>
#include <testing/testdata.h>

namespace {

namespace fs = std::filesystem;
using gx::print::Layout;
using Lines = std::vector<std::string>;

Layout layout_of(gx::Rect area, gx::Point2 page, double overlap)
{
  Layout l;
  l.area = area;
  l.page_size = page;
  l.overlap = overlap;
  // The pages are worked out from the three fields above, so this call has to come after them.
  l.update();
  return l;
}

TEST(PrintLayout, CoversTheAreaRowByRowWithOverlap)
{
  const Layout l = layout_of({0, 0, 500, 300}, {200, 280}, 10);
  std::vector<std::pair<double, double>> corners;
  for (const auto& r : l.pages) {
    corners.emplace_back(r.x, r.y);
    EXPECT_EQ(r.w, 200);
    EXPECT_EQ(r.h, 280);
  }
  // Pages advance by their size less the overlap: 200 - 10 = 190 across and 280 - 10 = 270 down.
  // Two columns would end at 390, short of 500, so a third starts at 380; two rows reach 550 and
  // cover 300.
  EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{
                         {0, 0}, {190, 0}, {380, 0}, {0, 270}, {190, 270}, {380, 270}}));

  EXPECT_EQ(layout_of({5, 6, 10, 10}, {200, 280}, 10).pages.size(), 1u);
  EXPECT_EQ(layout_of({5, 6, 10, 10}, {200, 280}, 10).pages[0].x, 5);
  // Page size and overlap are equal, so the step is 0; the page count still stays finite, at 100.
  EXPECT_EQ(layout_of({0, 0, 500, 300}, {10, 10}, 10).pages.size(), 100u);  // never advances
}

struct Counting : gx::print::SimplePrintout {
  // Counts living printouts in a variable of the test, which must outlive the printout. It shows
  // whether print() has destroyed what it was given.
  int* alive;
  int throw_on = -1;  // page whose drawing throws
  // Mutable because draw_page is const yet has to count its calls.
  mutable int drawn = 0;
  Counting(Layout l, int* alive_) : SimplePrintout(std::move(l)), alive(alive_) { ++*alive; }
  ~Counting() override { --*alive; }
  void draw_page(gx::gui::Graphics& g) const override
  {
    // The comparison uses the count before this call, so throw_on is zero-based: 1 fails on the
    // second page, and the default -1 matches no call.
    if (drawn++ == throw_on) throw std::logic_error("page failed");
    g.set_pen(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid));
    g.draw_rect({0, 0, 500, 300});
    g.draw_line(0, 0, 500, 300);
  }
};

TEST(SimplePrintout, ShiftsEachPageRectangleToTheCorner)
{
  int alive = 0;
  Counting p(layout_of({0, 0, 500, 300}, {200, 280}, 10), &alive);
  EXPECT_EQ(p.title(), L"Printing...");
  EXPECT_EQ(p.page_count(), 6u);
  gx::gui::RecordingGraphics g;
  // Page numbers start at 0, so 4 is the fifth page, with its corner at (190, 270). The opposite
  // translate at the end leaves the origin where it was for the next page.
  p.print_page(g, 4);
  EXPECT_EQ(g.drawing(), (Lines{"translate(-190, -270)", "set_pen(FF0000, 0.5, [0])",
                                "draw_rect(0, 0, 500, 300)", "draw_line(0, 0, 500, 300)",
                                "translate(190, 270)"}));
  g.clear();
  // 6 is one past the last page; nothing is recorded, not even a translate.
  p.print_page(g, 6);
  EXPECT_TRUE(g.calls().empty());
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The folder is named after the running test, so the job files of one test do not show up in
    // another's checks.
    dir = testing_support::scratch_dir(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gx::print::set_output_folder(dir.wstring());
  }
  void TearDown() override { gx::print::set_output_folder(L""); }

  // What a PDF tool prints about the file.
  static std::string run(const char* tool, const fs::path& pdf, const char* after = "")
  {
    // Quotes keep a path with spaces in one piece. Error output is merged in, so a failing tool's
    // own message appears in the assertion text.
    const std::string command = std::string(tool) + " '" + pdf.string() + "' " + after + " 2>&1";
    return testing_support::run(command).out;
  }

  fs::path dir;
};

TEST_F(Printing, TheTestPrinterIsListedAndDescribed)
{
  EXPECT_EQ(gx::print::Printer::printers(), std::vector<std::wstring>{L"File printer"});
  EXPECT_EQ(gx::print::Printer::default_printer(), L"File printer");
  gx::print::Printer printer(L"File printer");
  EXPECT_EQ(printer.form, L"iso_a4_210x297mm");
  EXPECT_EQ(printer.dpi.x, 600);
  // A4 is 210 mm wide: 210 / 25.4 * 600 is about 4960.63 dots. The tight tolerance shows that the
  // value is kept as a fraction and not rounded to whole dots.
  EXPECT_NEAR(printer.physical_size.x, 210 / 25.4 * 600, 1e-9);
  EXPECT_NEAR(printer.physical_offset.y, 5 / 25.4 * 600, 1e-9);
  try {
    gx::print::Printer missing(L"No such printer");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Can't open printer");
  }
}

TEST_F(Printing, SixPagesMakeASixPagePdf)
{
  int alive = 0;
  gx::print::Printer printer(gx::print::Printer::default_printer());
  const gx::print::Printed sent = printer.print(
      std::make_unique<Counting>(layout_of({0, 0, 500, 300}, {200, 280}, 10), &alive));
  EXPECT_EQ(sent.pages, 6u);
  EXPECT_FALSE(sent.held);
  // print() owned the printout and has already destroyed it by the time it returns.
  EXPECT_EQ(alive, 0);
  ASSERT_TRUE(fs::exists(dir / "job-1.pdf"));
  const std::string info = run("pdfinfo", dir / "job-1.pdf");
  const auto pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // "Pages:" is 6 characters long, and stoi skips the blanks before the number.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 6) << info;
  // A4 in points, at 72 to the inch: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89.
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST_F(Printing, APrintoutWithoutPagesPrintsNoBlankSheet)
{
  int alive = 0;
  gx::print::Printer printer(L"File printer");
  // A default Layout has no pages, as update() was not called on it.
  EXPECT_EQ(printer.print(std::make_unique<Counting>(Layout{}, &alive)).pages, 0u);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(fs::is_empty(dir));
}

struct Square : gx::print::SimplePrintout {
  using SimplePrintout::SimplePrintout;
  void draw_page(gx::gui::Graphics& g) const override
  {
    // Without an outline the fill alone sets the edges, so they can be sampled half a millimetre
    // to either side.
    g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Transparent));
    g.set_brush(gx::Brush(gx::Color::BLACK, 0));
    g.draw_rect({20, 30, 10, 10});
  }
};

TEST_F(Printing, PageMillimetresLandTrueSizeFromThePrintableCorner)
{
  Layout layout;
  layout.pages = {{10, 10, 200, 287}};  // the square lies 10 mm in from the page corner
  gx::print::Printer printer(L"File printer");
  printer.print(std::make_unique<Square>(layout));
  // Rendered at 254 dpi: 10 pixels per millimetre of paper. The printable area starts 5 mm in.
  const std::string command = "pdftoppm -r 254 -png -singlefile '" + (dir / "job-1.pdf").string() +
                              "' '" + (dir / "page").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  gx::Bitmap page;
  gx::fmt::Png::read((dir / "page.png").wstring(), page);
  EXPECT_NEAR(page.width, 2100, 1);
  // Compares the packed colour, which is enough to tell black ink from white paper.
  auto dark = [&](double x_mm, double y_mm) {
    return page.get_pixel(unsigned(x_mm * 10), unsigned(y_mm * 10)).value() < 0x404040;
  };
  EXPECT_TRUE(dark(15.5, 25.5));  // (20 - 10 + 5, 30 - 10 + 5) plus half a millimetre
  EXPECT_TRUE(dark(24.5, 34.5));
  // These three points lie half a millimetre outside the left, right and bottom edges of the
  // square, which spans 15 to 25 mm across and 25 to 35 mm down.
  EXPECT_FALSE(dark(14.5, 25.5));
  EXPECT_FALSE(dark(25.5, 34.5));
  EXPECT_FALSE(dark(24.5, 35.5));
}

struct Words : gx::print::SimplePrintout {
  using SimplePrintout::SimplePrintout;
  void draw_page(gx::gui::Graphics& g) const override
  {
    gx::Font font;
    font.size = 20;
    g.set_font(font);
    g.draw_text(L"Kerrin \u041F\u0440\u043E\u0431\u0430", {10, 10});
  }
};

TEST_F(Printing, PrintedTextIsTextInThePdf)
{
  Layout layout;
  layout.pages = {{0, 0, 200, 287}};
  gx::print::Printer(L"File printer").print(std::make_unique<Words>(layout));
  // The trailing "-" makes pdftotext write to standard output, which run() returns.
  const std::string text = run("pdftotext", dir / "job-1.pdf", "-");
  // The bytes are the UTF-8 form of the Cyrillic letters drawn above: U+041F is D0 9F. Text drawn
  // as bare shapes would not be found.
  EXPECT_NE(text.find("Kerrin \xD0\x9F\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB0"), std::string::npos)
      << text;
}

TEST_F(Printing, APrintoutThatThrowsCancelsTheJob)
{
  int alive = 0;
  gx::print::Printer printer(L"File printer");
  auto printout = std::make_unique<Counting>(layout_of({0, 0, 500, 300}, {200, 280}, 10), &alive);
  // Has to be set before the move below gives the printout away.
  printout->throw_on = 1;  // the second page
  EXPECT_THROW(printer.print(std::move(printout)), std::logic_error);
  EXPECT_EQ(alive, 0);
  // The first page was drawn before the failure, yet no partial PDF is left behind.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Printing, AJobThatCannotBeWrittenIsReported)
{
  int alive = 0;
  gx::print::Printer printer(L"File printer");
  // The printer is created first, so it is the job that fails and not the constructor.
  fs::remove_all(dir);  // the folder is gone when the job starts
  EXPECT_THROW(
      printer.print(std::make_unique<Counting>(layout_of({0, 0, 5, 5}, {200, 280}, 10), &alive)),
      std::runtime_error);
  EXPECT_EQ(alive, 0);
}

}  // namespace
