// The whole document as a PDF page and as a PNG picture, and the EMF-glyph finder.

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <gx/fmt/png.h>
#include <gx/gui/graphics.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/kinds.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include "action/export.h"
#include "document_frame.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run;

// Builds a block in place, hands it to parent and returns it under its own type, so that calls can
// be nested. The cast relies on append() returning the very block it was given.
template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

// Puts the glyph into the catalogue group "Rocks". The first call for a document creates the group
// and later calls find it, so glyphs added one after another share one group. Layers then refer to
// them by name alone.
void add_glyph(krb::Document& doc, std::unique_ptr<krb::rock::Glyph> glyph)
{
  krb::rock::Rock& rock = doc.rock();
  krb::rock::Group* group = rock.find_group(L"Rocks");
  if (!group) group = &rock.insert(L"Rocks");
  group->insert(glyph, nullptr);
}

// The committed EMF picture: 20 x 10 mm, red top-left and blue bottom-right quarters.
std::unique_ptr<krb::rock::EmfGlyph> emf_glyph(const std::wstring& name)
{
  const auto bytes = testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
  auto glyph = std::make_unique<krb::rock::EmfGlyph>(name, bytes.data(), bytes.size());
  glyph->set_style(krb::rock::ImageGlyph::Style::grid);
  return glyph;
}

// One interval of glyph over the depths.
void add_rock(krb::BodyRock& track, const gx::Range& depths, const std::wstring& glyph)
{
  auto* layers = new krb::RockRange;
  layers->layers().append(krb::rock::Layer(glyph));
  track.ranges().insert(depths, gx::Range::EMPTY, layers);
}

// The document with a shortcut to its rock track. The pointer leads into the tree that doc owns
// and does not keep it alive, so it must not outlive the document.
struct Sheet {
  std::unique_ptr<krb::Document> doc;
  krb::BodyRock* rock = nullptr;
};

// "well.krx": a header text, then a body at 1:200 of a curves track, a text track and a rock
// track whose intervals use a green fill (0-20 m), a hatch (20-40 m) and the EMF picture
// (40-100 m).
Sheet sample_sheet()
{
  Sheet s;
  s.doc = std::make_unique<krb::Document>();
  s.doc->set_name(L"well.krx");
  auto fill = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  fill->set_color(gx::Color(0, 160, 0));
  add_glyph(*s.doc, std::move(fill));
  add_glyph(*s.doc, std::make_unique<krb::rock::HatchGlyph>(L"Clay"));
  add_glyph(*s.doc, emf_glyph(L"Picture"));

  auto& header = add<krb::Header>(*s.doc);
  add<krb::HeaderText>(header).set_text(L"Well Kerrin-7");
  auto& body = add<krb::Body>(*s.doc);
  auto& curves = add<krb::BodyCurves>(body);
  auto curve = std::make_unique<krb::curve::SDiagramm>(L"GR", 0.5);
  gx::SDiagrammData& data = curve->edit_data();
  data.resize({0, 100});
  // The values swing between 10 and 90.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 50 + 40 * std::sin(i * 0.1);
  curves.curves().push_back(curve.release());
  auto* text = new krb::TextRange;
  text->set_text(L"Sandstone");
  add<krb::BodyText>(body).ranges().insert({0, 100}, gx::Range::EMPTY, text);
  s.rock = &add<krb::BodyRock>(body);
  add_rock(*s.rock, {0, 20}, L"Sand");
  add_rock(*s.rock, {20, 40}, L"Clay");
  add_rock(*s.rock, {40, 100}, L"Picture");
  // Comes after the last block is added, because callers read bounds() and the depth scaler from
  // the returned sheet without another update.
  s.doc->update();
  return s;
}

// The "-" sends the text to standard output, and 2>&1 adds the tool's own messages, so a failed
// run shows its reason in the assertion output.
std::string text_of(const fs::path& pdf)
{
  return run("pdftotext '" + pdf.string() + "' - 2>&1").out;
}

// The first page's MediaBox as mutool reads it (x0, y0, x1, y1) times its UserUnit (1 when
// it has none): the page's true size in points.
std::vector<double> true_media_box(const fs::path& pdf)
{
  // Collects every number in mutool's answer for one key of page 1, in order: four for a MediaBox.
  // A key the page lacks yields no number, which is how the code below recognises a missing
  // UserUnit.
  const auto numbers = [&](const std::string& key) {
    const std::string out = run("mutool show '" + pdf.string() + "' 'pages/1/" + key + "'").out;
    std::vector<double> values;
    const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), number);
         it != std::sregex_iterator(); ++it)
      values.push_back(std::stod(it->str()));
    return values;
  };
  const std::vector<double> unit = numbers("UserUnit");
  std::vector<double> box = numbers("MediaBox");
  // A box 7200 high with a UserUnit of 2 becomes 14400 points; without a UserUnit the box is taken
  // as it stands.
  for (double& v : box) v *= unit.size() == 1 ? unit[0] : 1;
  return box;
}

class ExportTest : public gui_test::DocumentFrameTest {};

// Exports through the menu command and then examines the file with outside tools: pdfinfo for the
// page count and size, pdftotext for the texts, mutool for a picture whose pixels are counted by
// colour. The document's measurements are taken before add_page(), since s gives up the document
// there.
TEST_F(ExportTest, PdfIsOnePageOfTheDocumentsSizeWithItsTextsAndGlyphs)
{
  Sheet s = sample_sheet();
  const gx::Rect page = s.doc->bounds();
  const gx::Rect rock = s.rock->bounds();
  const krb::DepthScaler& depth = s.rock->scaler();
  // Page positions of the intervals. At 1:200 the 20 m of fill take 100 mm of paper and the 60 m
  // of picture take 300 mm.
  const double fill_top = depth.to_mm(0), fill_bottom = depth.to_mm(20);
  const double emf_top = depth.to_mm(40), emf_bottom = depth.to_mm(100);
  add_page(std::move(s.doc));
  const fs::path dir = testing_support::scratch_dir("pdf");
  const fs::path path = dir / "well.pdf";
  // Queued before the menu command, because the save dialog is answered while the command runs.
  ui.answer_paths({path.wstring()});
  menu(ID_EXPORT_PDF);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  ASSERT_EQ(ui.shown().size(), 1u);  // the save dialog alone: no EMF question
  EXPECT_EQ(ui.shown()[0].kind, "files");

  const std::string info = run("pdfinfo '" + path.string() + "'").out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) << info;
  EXPECT_EQ(m[1], "1");
  ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")))
      << info;
  // Millimetres to points: 25.4 mm are one inch, or 72 points.
  EXPECT_NEAR(std::stod(m[1]), page.w * 72 / 25.4, 0.01);
  EXPECT_NEAR(std::stod(m[2]), page.h * 72 / 25.4, 0.01);
  const std::string text = text_of(path);
  // Finding the words proves that they are stored as characters, not merely drawn as shapes.
  EXPECT_NE(text.find("Well Kerrin-7"), std::string::npos) << text;
  EXPECT_NE(text.find("Sandstone"), std::string::npos) << text;

  // The EMF interval shows the picture's red and blue; the fill interval its green.
  constexpr double Dpi = 50, PxPerMm = Dpi / 25.4;
  const fs::path png = dir / "well.png";
  // The -r 50 must stay equal to Dpi above, or the millimetre positions would select the wrong
  // pixels. ASSERT stops the test before it reads a picture that was not drawn.
  ASSERT_EQ(run("mutool draw -r 50 -o '" + png.string() + "' '" + path.string() + "' 1").status, 0);
  gx::Bitmap shot;
  gx::fmt::Png::read(png.wstring(), shot);
  int red = 0, blue = 0, green = 0;
  // Visits the pixels of the rock track between two page heights. It stays 1 mm, about two pixels,
  // inside each edge so that borders and blended edge pixels do not count, and it masks off the
  // top byte to compare the colour alone.
  const auto count = [&](const double top, const double bottom, auto&& fn) {
    for (int y = int((top + 1) * PxPerMm); y < int((bottom - 1) * PxPerMm); ++y)
      for (int x = int((rock.x + 1) * PxPerMm); x < int((rock.x + rock.w - 1) * PxPerMm); ++x)
        fn(shot.get_pixel(x, y).value() & 0xFFFFFFu);
  };
  count(emf_top, emf_bottom, [&](const std::uint32_t p) {
    red += p == 0xFF0000u;
    blue += p == 0x0000FFu;
  });
  // 160 of 255 comes back as 159 or 160 through the PDF's colour fractions.
  count(fill_top, fill_bottom,
        [&](const std::uint32_t p) { green += (p & 0xFFFF00u) == 0x009F00u || p == 0x00A000u; });
  // Red and blue each fill a quarter of the picture, so an interval covered by it holds about area
  // / 4 of each. Asking for half of that leaves room for the skipped margins and for blended
  // pixels that match neither colour exactly.
  const int area = int(rock.w * PxPerMm) * int((emf_bottom - emf_top) * PxPerMm);
  EXPECT_GT(red, area / 8) << "of " << area;
  EXPECT_GT(blue, area / 8) << "of " << area;
  EXPECT_GT(green, 0);
}

TEST_F(ExportTest, LongDocumentExportsWholeOnOnePage)
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(L"long.krx");
  auto& body = add<krb::Body>(*doc);
  body.set_depth({0, 1200});  // 6 m at 1:200
  add<krb::BodyText>(body);
  doc->update();
  const gx::Rect page = doc->bounds();
  // Makes sure the case is a long one: 14400 points are 5080 mm, while 6000 mm are about 17008
  // points.
  ASSERT_NEAR(page.h, 6000, 1);
  add_page(std::move(doc));
  const fs::path path = testing_support::scratch_dir("pdf") / "long.pdf";
  ui.answer_paths({path.wstring()});
  menu(ID_EXPORT_PDF);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  const std::vector<double> box = true_media_box(path);
  ASSERT_EQ(box.size(), 4u);
  // UserUnit is written with four decimals: the product is as exact as that.
  const double unit_tolerance = page.h * 72 / 25.4 * 1e-4 / 2;
  // Rounding to four decimals shifts UserUnit by at most 0.00005; times 17008 points, that allows
  // about 0.85 points.
  EXPECT_NEAR(box[2] - box[0], page.w * 72 / 25.4, unit_tolerance);
  EXPECT_NEAR(box[3] - box[1], page.h * 72 / 25.4, unit_tolerance);
  EXPECT_GT(box[3] - box[1], 14400) << "one page longer than a plain PDF page can be";
}

TEST_F(ExportTest, CancelWritesNothingAndTheDocumentStaysAsItWas)
{
  Sheet s = sample_sheet();
  pane::center::DocumentPage& page = add_page(std::move(s.doc));
  const fs::path dir = testing_support::scratch_dir("cancel");
  for (const int id : {int(ID_EXPORT_PDF), int(ID_EXPORT_PNG)}) {
    ui.answer(wxID_CANCEL);
    menu(id);
  }
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(page.document().name(), L"well.krx");
  // A cancelled export must not count as an edit: no modified mark and no history step.
  EXPECT_FALSE(page.history().modified());
  EXPECT_TRUE(page.history().steps().empty());
}

TEST_F(ExportTest, PngFollowsTheScreenResolution)
{
  // The resolution is shared by the whole process, so the old value is kept for restoring. The two
  // axes get different values, which would expose an export that swapped them or used one for
  // both.
  const gx::Point2 dpi = gx::gui::get_screen_dpi();
  gx::gui::set_screen_dpi({254, 127});  // 10 and 5 pixels per mm
  Sheet s = sample_sheet();
  const gx::Rect size = s.doc->bounds();
  add_page(std::move(s.doc));
  const fs::path path = testing_support::scratch_dir("png") / "well.png";
  ui.answer_paths({path.wstring()});
  menu(ID_EXPORT_PNG);
  // Restored before the first ASSERT, which leaves the test on failure and would pass the changed
  // resolution on to later tests.
  gx::gui::set_screen_dpi(dpi);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  gx::Bitmap picture;
  gx::fmt::Png::read(path.wstring(), picture);
  // The sheet as it shows at zoom 1: every millimetre as many pixels as on the screen.
  EXPECT_NEAR(picture.width, size.w * 10, 1);
  EXPECT_NEAR(picture.height, size.h * 5, 1);
  // A second opinion on the file from a tool that shares no code with the reader used above.
  const auto check = run("pngcheck '" + path.string() + "' 2>&1");
  EXPECT_EQ(check.status, 0) << check.out;
}

// A sheet whose picture at zoom 1 would pass cairo's side limit comes out whole at the
// largest scale that fits.
TEST_F(ExportTest, PngOfALongSheetFitsCairosLimitWhole)
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = add<krb::Body>(*doc);
  // At 96 dpi, 20 m of paper would need about 75600 pixels, well past the limit.
  body.set_depth({0, 4000});  // 20 m of paper at 1:200
  add<krb::BodyRuller>(body).set_size(30);
  doc->update();
  const gx::Rect size = doc->bounds();
  add_page(std::move(doc));
  const fs::path path = testing_support::scratch_dir("long-png") / "long.png";
  ui.answer_paths({path.wstring()});
  menu(ID_EXPORT_PNG);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  gx::Bitmap picture;
  gx::fmt::Png::read(path.wstring(), picture);
  // 32767 is the largest side of a cairo image surface. The height has to reach it exactly, since
  // a smaller picture would mean that scale was given away.
  EXPECT_EQ(picture.height, 32767u);
  EXPECT_NEAR(double(picture.width) / picture.height, size.w / size.h, 0.002);
}

TEST_F(ExportTest, EmptyDocumentReportsOneErrorAndWritesNothing)
{
  const fs::path dir = testing_support::scratch_dir("empty");
  add_page(std::make_unique<krb::Document>());
  for (const int id : {int(ID_EXPORT_PDF), int(ID_EXPORT_PNG)}) menu(id);
  // One error for each of the two commands, with no path queued for either.
  ASSERT_EQ(errors().size(), 2u);
  for (const wxString& e : errors())
    EXPECT_EQ(e, "The document is empty: it has no page to export");
  EXPECT_TRUE(fs::is_empty(dir));
}

// Root writes into any folder whatever its mode, so a full disk stands for a folder that
// cannot take the file: writes beyond the limit fail (EFBIG) while it lasts.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(const rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &m_old);
    // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that an
    // oversized write returns an error to the code under test.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit is lowered. The hard one stays, because a process without privileges
    // could not raise it again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit()
  {
    // Undone in reverse order: while the limit is still in force, the signal has to stay ignored.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_signal);
  }

 private:
  rlimit m_old{};
  void (*m_signal)(int);
};

// Puts each format through two failures, a folder that does not exist and a write cut short over
// an existing file. Both must report exactly one error, and the second must leave the older
// content in place with no extra file beside it.
TEST_F(ExportTest, UnwritableTargetReportsOneErrorAndKeepsTheOlderFile)
{
  const fs::path dir = testing_support::scratch_dir("unwritable");
  add_page(sample_sheet().doc);
  for (const char* name : {"x.pdf", "x.png"}) {
    const int id = fs::path(name).extension() == ".pdf" ? ID_EXPORT_PDF : ID_EXPORT_PNG;
    // The error list grows through the whole loop, so counts are compared with its size at the
    // start of the round.
    const std::size_t before = errors().size();
    ui.answer_paths({(dir / "missing" / name).wstring()});
    menu(id);
    EXPECT_EQ(errors().size(), before + 1) << name << " in a missing folder";

    const fs::path old = dir / name;
    // Written before the limit applies, as the content that a failed export has to preserve.
    io::File::write(old.wstring(), "older", 5);
    ui.answer_paths({old.wstring()});
    {
      // The inner block ends the limit right after the command, so the checks and any output they
      // write run without it. 64 bytes are too few for either export of the sample sheet.
      const FileSizeLimit full(64);
      menu(id);
    }
    EXPECT_EQ(errors().size(), before + 2) << name << " on a full disk";
    EXPECT_EQ(testing_support::read_file(old), "older") << name;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  // A directory iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"x.pdf", "x.png"})) << "a temporary file was left";
}

TEST(EmfGlyphs, OnlyGlyphsOfRockTracksCount)
{
  struct Case {
    const char* where;
    bool header_glyph, legend, rock_emf, found;
  };
  const Case cases[] = {
      {"the catalogue only", false, false, false, false},
      {"a header glyph block", true, false, false, false},
      {"a legend beside a rock track of fills", false, true, false, false},
      {"a rock track's layer", false, false, true, true},
      {"a rock track's layer and a legend", true, true, true, true},
  };
  for (const Case& c : cases) {
    krb::Document doc;
    add_glyph(doc, std::make_unique<krb::rock::FillGlyph>(L"Sand"));
    // The EMF glyph is in the catalogue in every case, so its mere presence must not make the
    // finder answer true.
    add_glyph(doc, emf_glyph(L"Picture"));
    auto& header = add<krb::Header>(doc);
    if (c.header_glyph) add<krb::HeaderGlyph>(header, L"Picture", gx::Point2(15, 10));
    if (c.legend) add<krb::HeaderLegend>(header);
    auto& rock = add<krb::BodyRock>(add<krb::Body>(doc));
    add_rock(rock, {0, 10}, L"Sand");
    // The first interval always uses the fill, so the finder has to look beyond it. In the fourth
    // case this second interval names "Picture" and the answer is true; in the third both name
    // "Sand" and the legend alone must not change it.
    add_rock(rock, {10, 20}, c.rock_emf ? L"Picture" : L"Sand");
    doc.update();
    EXPECT_EQ(action::has_emf_glyphs(doc), c.found) << c.where;
  }
}

}  // namespace
