// Pictures with transparency show the paper's white through it on the canvas and in the PDF:
// a header picture read from a PNG with an alpha channel, and an EMF rock glyph, which draws
// only two of its four quarters.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include <gx/fmt/png.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include "action/header.h"
#include "command_steps.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace {

namespace fs = std::filesystem;
using command_test::add;
using testing_support::run;

// A 40 x 20 PNG: transparent red on the left half, opaque blue on the right.
fs::path transparent_png(const fs::path& dir)
{
  wxImage image(40, 20);
  image.SetAlpha();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool clear = x < 20;
      image.SetRGB(x, y, clear ? 255 : 0, 0, clear ? 0 : 255);
      image.SetAlpha(x, y, clear ? 0 : 255);
    }
  const fs::path path = dir / "logo.png";
  EXPECT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_PNG));
  return path;
}

struct Sheet {
  std::unique_ptr<krb::Document> doc;
  krb::HeaderBitmap* picture = nullptr;
  krb::BodyRock* rock = nullptr;
};

// A header picture of 40 x 20 mm read from the PNG, over a rock track whose interval shows
// the committed EMF picture (20 x 10 mm: red top-left and blue bottom-right quarters).
Sheet sheet(const fs::path& png)
{
  Sheet s;
  s.doc = std::make_unique<krb::Document>();
  s.doc->set_name(L"logo.krx");
  const auto emf = testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
  auto glyph = std::make_unique<krb::rock::EmfGlyph>(L"Picture", emf.data(), emf.size());
  glyph->set_style(krb::rock::ImageGlyph::Style::grid);
  std::unique_ptr<krb::rock::Glyph> g = std::move(glyph);
  s.doc->rock().insert(L"Rocks").insert(g, nullptr);
  auto& header = add<krb::Header>(*s.doc);
  header.set_min_size({60, 30});
  s.picture = &add<krb::HeaderBitmap>(header);
  action::load_bitmap_file(*s.picture, png.wstring());
  s.picture->set_bounds({10, 5, 40, 20});
  auto& body = add<krb::Body>(*s.doc);
  body.set_depth({0, 20});
  s.rock = &add<krb::BodyRock>(body);
  s.rock->set_size(40);
  auto* layers = new krb::RockRange;
  layers->layers().append(krb::rock::Layer(L"Picture"));
  s.rock->ranges().insert({0, 20}, gx::Range::EMPTY, layers);
  s.doc->update();
  return s;
}

using Pixel = std::function<std::uint32_t(double x_mm, double y_mm)>;

// Counts of pure white, red and blue pixels over a rectangle in mm, a millimetre inside it.
struct Colours {
  int white = 0, red = 0, blue = 0, other = 0;
};
Colours colours(const gx::Rect& r, double px_per_mm, const Pixel& at)
{
  Colours c;
  const double step = 1 / px_per_mm;
  for (double y = r.y + 1; y < r.y + r.h - 1; y += step)
    for (double x = r.x + 1; x < r.x + r.w - 1; x += step) {
      const std::uint32_t p = at(x, y);
      (p == 0xFFFFFFu ? c.white : p == 0xFF0000u ? c.red : p == 0x0000FFu ? c.blue : c.other)++;
    }
  return c;
}

class TransparentPictures : public gui_test::DocumentFrameTest {};

TEST_F(TransparentPictures, ShowThePapersWhiteOnTheCanvasAndInThePdf)
{
  if (run("mutool -v").status != 0) GTEST_SKIP() << "mutool is not installed";
  const fs::path dir = testing_support::scratch_dir("pictures");
  Sheet s = sheet(transparent_png(dir));
  const gx::Rect picture = s.picture->bounds();
  const gx::Rect left{picture.x, picture.y, picture.w / 2, picture.h};
  const gx::Rect right{picture.x + picture.w / 2, picture.y, picture.w / 2, picture.h};
  const gx::Rect rock = s.rock->bounds();
  auto& page = add_page(std::move(s.doc));

  frame->SetSize(wxSize(1200, 900));
  gui_test::process_events();
  editor::Canvas& c = *page.editor().canvas;
  c.transform.zoom = 2 / c.transform.ppm.x;  // 2 pixels per mm
  c.transform.view.x = 0;
  c.transform.view.y = 0;
  c.invalidate();
  ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
  gui_test::process_events();
  const wxImage shot = gui_test::screenshot(c, "transparent_pictures_canvas");
  ASSERT_TRUE(shot.IsOk());
  const Pixel on_canvas = [&](double x, double y) {
    const int px = c.transform.to_device_x(x), py = c.transform.to_device_y(y);
    return std::uint32_t(shot.GetRed(px, py)) << 16 | std::uint32_t(shot.GetGreen(px, py)) << 8 |
           shot.GetBlue(px, py);
  };

  const fs::path pdf = dir / "logo.pdf", png = dir / "logo_pdf.png";
  ui.answer_paths({pdf.wstring()});
  menu(ID_EXPORT_PDF);
  ASSERT_TRUE(errors().empty());
  constexpr double Dpi = 96, PxPerMm = Dpi / 25.4;
  ASSERT_EQ(
      run("mutool draw -q -A 0 -r 96 -o '" + png.string() + "' '" + pdf.string() + "'").status, 0);
  gx::Bitmap printed;
  gx::fmt::Png::read(png.wstring(), printed);
  const Pixel in_pdf = [&](double x, double y) {
    return printed.get_pixel(std::uint32_t(x * PxPerMm), std::uint32_t(y * PxPerMm)).value();
  };

  for (const auto& [where, at, px_per_mm] :
       {std::tuple<const char*, Pixel, double>{"canvas", on_canvas, 2},
        std::tuple<const char*, Pixel, double>{"pdf", in_pdf, PxPerMm}}) {
    SCOPED_TRACE(where);
    // The transparent half of the header picture is white, its opaque half blue.
    const Colours l = colours(left, px_per_mm, at);
    const Colours r = colours(right, px_per_mm, at);
    EXPECT_GT(l.white, 0);
    EXPECT_EQ(l.red + l.blue + l.other, 0) << "only white where the picture is transparent";
    EXPECT_GT(r.blue, 0);
    EXPECT_EQ(r.white + r.red + r.other, 0);
    // The metafile's empty quarters are white, as many as its red and blue ones together.
    const Colours g = colours(rock, px_per_mm, at);
    EXPECT_GT(g.red, 0);
    EXPECT_GT(g.blue, 0);
    EXPECT_GT(g.white, (g.red + g.blue) / 2);
  }
}

}  // namespace
