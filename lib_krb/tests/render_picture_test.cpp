// Whole pictures of a document holding every block, payload and glyph kind: the block picture
// against its committed reference, and the PDF export against the bitmap.
//
// The reference is made once by scripts/make_render_reference.sh, looked at by a person and
// committed; the test writes the new pictures instead of comparing when
// KERRIN_WRITE_REFERENCE names a folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gx/fmt/pdf_graphics.h>
#include <gx/fmt/png.h>
#include <gx/gui/font_metrics.h>
#include <gx/gui/graphics_dc.h>

#include <krb/curve/kinds.h>
#include <krb/gui/render.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/random.h>

#include <testing/testdata.h>

#include "block_samples.h"
#include "curve_samples.h"
#include "glyph_samples.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Seed = 12345;

std::wstring reference_path()
{
  return (testing_support::source_dir() / "lib_krb/tests/fixtures/every_kind.png").wstring();
}

// The catalogue: a fill, a two-way hatch, a picture grid, a chess pattern, random and movable
// pictures and a metafile.
void fill_catalogue(krb::rock::Rock& rock)
{
  using namespace krb::rock;
  Group& group = rock.insert(L"Rocks");
  auto add = [&](std::unique_ptr<Glyph> glyph) { group.insert(glyph, nullptr); };
  auto sand = std::make_unique<FillGlyph>(L"Sand");
  sand->set_color(gx::Color(240, 220, 120));
  add(std::move(sand));
  auto shale = std::make_unique<HatchGlyph>(L"Shale");
  shale->set_pen(gx::Pen(gx::Color(0, 120, 0), 0.3, gx::Pen::Solid));
  shale->set_d(3);
  shale->set_a1(45);
  shale->set_a2(-45);
  add(std::move(shale));
  const std::pair<const wchar_t*, ImageGlyph::Style> pictures[] = {
      {L"Lime", ImageGlyph::Style::grid},
      {L"Chess", ImageGlyph::Style::chess2_ymirror},
      {L"Pebble", ImageGlyph::Style::random},
      {L"Stone", ImageGlyph::Style::movable},
  };
  for (const auto& [name, style] : pictures) {
    auto glyph = std::make_unique<ShapeGlyph>(name);
    glyph->set_image(samples::rect_picture({0, 0, 4, 3}));
    glyph->set_style(style);
    add(std::move(glyph));
  }
  const std::vector<unsigned char> emf = samples::emf_fixture();
  auto coal = std::make_unique<EmfGlyph>(L"Coal", emf.data(), emf.size());
  coal->set_style(ImageGlyph::Style::movable);
  add(std::move(coal));
}

void add_header(krb::Document& doc)
{
  auto& header = samples::add<krb::Header>(doc);
  // Header blocks stay where they are put.
  auto& text = samples::add<krb::HeaderText>(header);
  samples::place(text, {2, 2, 50, 10});
  text.set_text(L"Well <b>%WELL%</b>");
  text.set_border(true);
  auto& table = samples::add<krb::HeaderTable>(header);
  samples::place(table, {55, 2, 36, 10});
  table.table().resize(3, 2);
  table.table().cell(0, 0) = krb::ColorCell(L"Field", gx::Color::BLACK, gx::Color::WHITE);
  table.table().cell(1, 0) = krb::ColorCell(L"North", gx::Color::BLUE, gx::Color::WHITE);
  table.table().cell(0, 1) = krb::ColorCell(L"Depth", gx::Color::RED, gx::Color::WHITE);
  table.set_border(true);
  auto& bitmap = samples::add<krb::HeaderBitmap>(header);
  gx::Bitmap picture(4, 4);
  for (std::uint32_t i = 0; i < 16; ++i)
    picture.set_pixel(i % 4, i / 4, std::uint8_t(i * 16), 128, std::uint8_t(255 - i * 16));
  bitmap.set_bitmap(picture);
  samples::place(bitmap, {94, 2, 10, 10});
  auto& glyph = samples::add<krb::HeaderGlyph>(header, L"Shale", gx::Point2(15, 10));
  glyph.set_border(true);
  samples::place(glyph, {108, 2, 40, 10});
  auto& group = samples::add<krb::HeaderGroup>(header, L"Legend", krb::HeaderGroup::Horizontal);
  samples::place(group, {2, 16, 60, 40});
  samples::add<krb::HeaderLegend>(group);
}

void add_curves(krb::Body& body)
{
  auto& track = samples::add<krb::BodyCurves>(body);
  track.set_size(40);
  auto& gr = samples::add_curve<krb::curve::SDiagramm>(track, L"GR", 0.5);
  for (int i = 0; i <= 120; ++i) gr.edit_data().add(i * 0.5, 50 + 40 * std::sin(i * 0.2));
  gr.set_pen(gx::Pen(gx::Color(0, 128, 0), 0.3, gx::Pen::Solid));
  gr.value_scaler().set_scale(25);  // 0 to 100 over the 40 mm
  gr.set_fill_value(50);
  gr.set_lo_brush(gx::Brush(gx::Color(255, 255, 0), 0));
  gr.set_hi_brush(gx::Brush(gx::Color(0, 200, 255), 0));
  auto& rhob = samples::add_curve<krb::curve::DDiagramm>(track, L"RHOB");
  for (int i = 0; i <= 12; ++i) rhob.edit_data().insert(i * 5.0, 2 + 0.05 * (i % 4));
  rhob.set_pen(gx::Pen(gx::Color::RED, 0.4, gx::Pen::Dash));
  rhob.value_scaler().set_scale(0.05f);
  rhob.value_scaler().set_offset(-395);
  auto& por = samples::add_curve<krb::curve::Histogramm>(track, L"POR");
  for (int i = 0; i < 6; ++i) por.edit_data().add({{i * 10.0, i * 10.0 + 8}, 5.0 + 3 * i});
  por.set_pen(gx::Pen(gx::Color::BLUE, 0.3, gx::Pen::Solid));
  por.value_scaler().set_scale(6);
  auto* stats = new krb::CurveRange;
  stats->set_brush(gx::Brush(gx::Color::RED, 0));
  stats->title().text = L"Zone";
  stats->title().update();
  stats->set_offset({2, 1});
  track.ranges().insert({20, 30}, gx::Range::EMPTY, stats);
  track.ranges().insert(45, new krb::PenEdge(gx::Pen(gx::Color::BLUE, 0.5, gx::Pen::Solid)));
}

void add_rock(krb::Body& body)
{
  auto& track = samples::add<krb::BodyRock>(body);
  track.set_size(30);
  const std::vector<std::vector<const wchar_t*>> layers = {
      {L"Sand"},  {L"Shale", L"Pebble"}, {L"Lime"},
      {L"Chess"}, {L"Coal", L"Stone"},   {L"Sand", L"Pebble"}};
  double top = 0;
  for (const auto& names : layers) {
    auto* payload = new krb::RockRange;
    for (const wchar_t* name : names) payload->layers().append(krb::rock::Layer(name));
    // The second interval is shown lower than it lies, so its edges slope.
    const gx::Range shown = top == 10 ? gx::Range(12, 20) : gx::Range::EMPTY;
    track.ranges().insert({top, top + 10}, shown, payload);
    top += 10;
  }
}

void add_table(krb::Body& body)
{
  auto& track = samples::add<krb::BodyTable>(body);
  track.cols() = krb::Sizes({12, 16, 12}, 10);
  track.set_col(2);
  track.set_chess_mask(L"X");
  track.set_dots_mask(L".");
  const gx::Color backs[] = {gx::Color::WHITE, gx::Color(200, 255, 200), gx::Color(255, 255, 254)};
  for (int i = 0; i < 6; ++i) {
    std::vector<krb::ColorCell> cells = {
        krb::ColorCell(std::to_wstring(i * 10), gx::Color::BLACK, backs[i % 3]),
        krb::ColorCell(L"Row " + std::to_wstring(i), gx::Color::BLUE, gx::Color::WHITE),
        krb::ColorCell(i % 3 == 2 ? L"." : L"X", gx::Color::BLACK, gx::Color(255, 220, 220))};
    // The last row is short: its missing cells show blank.
    if (i == 5) cells.resize(1);
    const gx::Range shown = i == 2 ? gx::Range(21, 29) : gx::Range::EMPTY;
    track.ranges().insert({i * 10.0, i * 10.0 + 10}, shown, new krb::TableRowRange(cells));
  }
  samples::add<krb::BodyColors>(track).set_size(4);
}

void add_text(krb::Body& body)
{
  auto& track = samples::add<krb::BodyText>(body);
  track.set_size(40);
  track.set_wrap(true);
  auto* plain = new krb::TextRange;
  plain->set_text(L"Sandstone, <i>fine</i>");
  track.ranges().insert({0, 15}, gx::Range::EMPTY, plain);
  track.ranges().insert({15, 30}, gx::Range::EMPTY,
                        new krb::SmartTextRange({L"Clay {colour}", L"grey"}));
  auto* centred = new krb::TextEdge;
  centred->set_text(L"Contact");
  track.ranges().insert(40, centred);
  track.ranges().insert(50, new krb::PenEdge(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid)));
  gx::Font font = track.font();
  font.align = gx::Align2(1, 1);
  track.set_font(font);
}

void add_graphics(krb::Body& body)
{
  auto& track = samples::add<krb::BodyGraphics>(body);
  track.shapes().push_back(std::make_unique<gx::shape2::Rect>(
      gx::Rect{2, 5, 12, 20}, gx::Pen(gx::Color::BLUE, 0.5, gx::Pen::Solid),
      gx::Brush(gx::Color(200, 200, 255), 0)));
  track.shapes().push_back(std::make_unique<gx::shape2::Ellipse>(
      gx::Rect{4, 40, 14, 30}, gx::Pen(gx::Color::BLACK, 0.3, gx::Pen::Solid),
      gx::Brush(gx::Color::GREEN, 0)));
}

// A laid-out document of every kind, glyph pictures spread from the fixed seed.
std::unique_ptr<krb::Document> every_kind()
{
  krb::rock::seed_random(Seed);
  auto doc = std::make_unique<krb::Document>();
  doc->values().set_value(L"WELL", L"A-1");
  // A pen of one pixel at 96 dpi on both surfaces: the bitmap truncates pen widths to whole
  // pixels, the PDF does not.
  doc->set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid));
  fill_catalogue(doc->rock());
  add_header(*doc);
  auto& body = samples::add<krb::Body>(*doc);
  body.set_depth({0, 60});
  body.set_border(true);
  samples::add<krb::BodyRuller>(body);
  add_curves(body);
  add_rock(body);
  add_table(body);
  add_text(body);
  add_graphics(body);
  samples::add<krb::EmptyBlock>(body);
  // The body places a table by the width it had before its own layout widened it, and the
  // table's colour track keeps the x the editor gave it.
  doc->update();
  for (krb::Block& track : body)
    if (auto* table = dynamic_cast<krb::BodyTable*>(&track))
      samples::place(*table->begin(), {table->bounds().x + table->size() - 6, 0, 4, 0});
  doc->update();
  return doc;
}

class RenderPicture : public samples::CurveTest {};

// Folder for new pictures, or empty to compare.
std::string write_folder()
{
  const char* folder = std::getenv("KERRIN_WRITE_REFERENCE");
  return folder ? folder : "";
}

TEST_F(RenderPicture, EveryKindMatchesItsReference)
{
  const std::unique_ptr<krb::Document> doc = every_kind();
  const gx::Bitmap picture = krb::gui::picture(*doc, 0.1, false);
  if (!write_folder().empty()) {
    gx::fmt::Png::write((fs::path(write_folder()) / "every_kind.png").wstring(), picture);
    gx::fmt::Png::write((fs::path(write_folder()) / "every_kind_x1.png").wstring(),
                        krb::gui::picture(*doc, 1, false));
    GTEST_SKIP() << "pictures written to " << write_folder();
  }
  gx::Bitmap reference;
  gx::fmt::Png::read(reference_path(), reference);
  ASSERT_EQ(picture.width, reference.width);
  ASSERT_EQ(picture.height, reference.height);
  std::size_t first = picture.pixels.size();
  for (std::size_t i = 0; i < picture.pixels.size() && first == picture.pixels.size(); ++i)
    if (picture.pixels[i].value() != reference.pixels[i].value()) first = i;
  EXPECT_EQ(first, picture.pixels.size()) << "first different pixel at (" << first % picture.width
                                          << ", " << first / picture.width << ")";
}

// Records the box of every text drawn, grown by a millimetre, while drawing on the bitmap.
class TextBoxes : public gx::gui::GraphicsHandler {
 public:
  explicit TextBoxes(std::unique_ptr<gx::gui::Graphics> g) : GraphicsHandler(std::move(g)) {}

  void set_font(const gx::Font& font) override
  {
    m_font = font;
    GraphicsHandler::set_font(font);
  }
  void draw_text(const std::wstring& text, const gx::Point2& anchor) override
  {
    const gx::Point2 size = m_font.measure(text);
    gx::Rect box = m_font.align.to_pos(anchor, size);
    box = box.get_rotated_bounds(m_font.angle * M_PI / 180, anchor);
    box.inflate({1, 1});
    boxes.push_back(box);
    GraphicsHandler::draw_text(text, anchor);
  }

  std::vector<gx::Rect> boxes;

 private:
  gx::Font m_font;
};

// Colours reach the PDF as numbers of a few decimals, and the rasteriser rounds them down:
// (200, 255, 200) comes back as (199, 255, 199). A level or two apart is the same colour.
bool alike(const gx::Bitmap::Pixel& a, const gx::Bitmap::Pixel& b)
{
  constexpr int Levels = 2;
  return std::abs(a.r - b.r) <= Levels && std::abs(a.g - b.g) <= Levels &&
         std::abs(a.b - b.b) <= Levels;
}

TEST_F(RenderPicture, PdfExportMatchesTheBitmap)
{
  if (std::system("mutool -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "mutool is not installed";
  const std::unique_ptr<krb::Document> doc = every_kind();
  const gx::Rect page = doc->bounds();
  const fs::path dir = fs::temp_directory_path() / ("kerrin_pdf_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path pdf = dir / "every_kind.pdf";
  const fs::path png = dir / "every_kind.png";
  {
    auto g = gx::gui::Graphics::write_pdf(pdf.wstring(), {page.x + page.w, page.y + page.h});
    krb::gui::Render(*g).block(*doc);
    g->save();
  }
  const std::string command =
      "mutool draw -q -A 0 -r 96 -o '" + png.string() + "' '" + pdf.string() + "' 2> /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  gx::Bitmap printed;
  gx::fmt::Png::read(png.wstring(), printed);

  // The same picture on the bitmap at 96 dpi, true size, text boxes recorded.
  const gx::Point2 ppm = gx::gui::get_screen_ppm();
  gx::gui::Transform t(gx::Point2{0, 0});
  t.window = t.view = gx::Rect{0, 0, double(printed.width), double(printed.height)};
  t.ppm = ppm;
  auto bitmap = std::make_unique<gx::gui::GraphicsBitmap>(t, printed.width, printed.height);
  gx::gui::GraphicsBitmap* drawn = bitmap.get();
  drawn->set_antialias(false);
  drawn->set_pen(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Transparent));
  drawn->set_brush(gx::Brush(gx::Color::WHITE, 0));
  drawn->draw_rect({0, 0, printed.width / ppm.x + 1, printed.height / ppm.y + 1});
  TextBoxes boxes(std::move(bitmap));
  krb::gui::Render(boxes).block(*doc);
  const gx::Bitmap expected = drawn->get_bitmap();

  // Strictly, and allowing a pixel's shift: the bitmap puts every coordinate and pen width on
  // whole device pixels, the PDF rasteriser keeps them exact, so a line may land a pixel off.
  std::size_t compared = 0;
  std::size_t differ = 0;
  std::size_t shifted = 0;
  const auto near = [&](const gx::Bitmap& other, std::uint32_t x, std::uint32_t y,
                        const gx::Bitmap::Pixel& p) {
    for (std::uint32_t j = y ? y - 1 : 0; j <= y + 1 && j < other.height; ++j)
      for (std::uint32_t i = x ? x - 1 : 0; i <= x + 1 && i < other.width; ++i)
        if (alike(other.get_pixel(i, j), p)) return true;
    return false;
  };
  for (std::uint32_t y = 0; y < printed.height; ++y)
    for (std::uint32_t x = 0; x < printed.width; ++x) {
      const gx::Point2 mm((x + 0.5) / ppm.x, (y + 0.5) / ppm.y);
      bool in_text = false;
      for (const gx::Rect& box : boxes.boxes) in_text = in_text || box.contains(mm);
      if (in_text) continue;
      ++compared;
      const gx::Bitmap::Pixel& p = printed.get_pixel(x, y);
      const gx::Bitmap::Pixel& e = expected.get_pixel(x, y);
      if (alike(p, e)) continue;
      ++differ;
      if (!near(expected, x, y, p) || !near(printed, x, y, e)) ++shifted;
    }
  const double share = 100.0 * differ / compared;
  const double beyond = 100.0 * shifted / compared;
  std::printf(
      "PDF against bitmap outside text boxes: %zu of %zu pixels differ (%.3f %%), "
      "%zu of them (%.3f %%) by more than a pixel's shift\n",
      differ, compared, share, shifted, beyond);
  EXPECT_LE(beyond, 1.0);
  if (!write_folder().empty()) {
    gx::fmt::Png::write((fs::path(write_folder()) / "pdf.png").wstring(), printed);
    gx::fmt::Png::write((fs::path(write_folder()) / "bitmap.png").wstring(), expected);
  }
  fs::remove_all(dir);
}

}  // namespace
