// A rock column on the real canvas, with its catalogue written to a rocks file and read back:
// a fill and a picture glyph are found at their places in a screenshot.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gx/shape2/shape.h>
#include <krb/block/body_rock.h>
#include <krb/fmt/krx/krx.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "body_columns_fixture.h"

namespace {

using namespace columns_test;

// The catalogue as the project saves it: a yellow fill "Sand" and a black 4 x 4 mm movable
// picture "Stone", written to a rocks file under HOME; the path.
std::wstring saved_catalogue()
{
  krb::rock::Rock rock;
  krb::rock::Group& group = rock.insert(L"Rocks");
  auto sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  sand->set_color(gx::Color(255, 255, 0));
  std::unique_ptr<krb::rock::Glyph> g = std::move(sand);
  group.insert(g, nullptr);
  auto stone = std::make_unique<krb::rock::ShapeGlyph>(L"Stone");
  gx::shape2::Group image;
  image.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 4, 4}, gx::Pen(),
                                                     gx::Brush(gx::Color::BLACK)));
  stone->set_image(image);
  stone->set_style(krb::rock::ImageGlyph::Style::movable);
  g = std::move(stone);
  group.insert(g, nullptr);
  const std::wstring path =
      io::Encoding::utf8_to_wide(std::string(std::getenv("HOME")) + "/catalogue.rocks");
  krb::fmt::krx::Writer writer;
  writer.rocks(rock);
  writer.save(path);
  return path;
}

class RockScreenshot : public ColumnsTest {};

TEST_F(RockScreenshot, TheFillAndThePictureShowWhereTheirIntervalsLie)
{
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  krb::fmt::krx::Reader(saved_catalogue()).rocks(doc->rock());
  auto& column = add<krb::BodyRock>(*body);
  column.set_size(40);
  auto* fill = new krb::RockRange;
  fill->layers().append(krb::rock::Layer(L"Sand"));
  column.ranges().insert({10, 30}, gx::Range::EMPTY, fill);
  auto* picture = new krb::RockRange;
  krb::rock::Layer stone(L"Stone");
  stone.push_back({0, 0});
  picture->layers().append(stone);
  column.ranges().insert({30, 50}, gx::Range::EMPTY, picture);
  show(std::move(doc));
  frame->SetSize(wxSize(1200, 900));
  gui_test::process_events();

  editor::Canvas& c = *page->editor().canvas;
  const gx::Rect b = track<krb::BodyRock>(0).bounds();
  c.transform.zoom = 2 / c.transform.ppm.x;  // 2 pixels per mm
  c.transform.view.x = std::floor(-2 * (b.x - 5));
  c.transform.view.y = std::floor(-c.transform.zoom * c.transform.ppm.y * (b.y - 5));
  c.invalidate();
  ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
  gui_test::process_events();
  const wxImage shot = gui_test::screenshot(c, "rock_column");
  ASSERT_TRUE(shot.IsOk());
  const krb::BodyRock& shown = track<krb::BodyRock>(0);
  const auto pixel = [&](const double x, const double depth) {
    const int px = c.transform.to_device_x(x);
    const int py = c.transform.to_device_y(shown.scaler().to_mm(depth));
    return wxColour(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py));
  };
  const double middle = b.x + b.w / 2;
  EXPECT_EQ(pixel(middle + 10, 20), wxColour(255, 255, 0));
  EXPECT_EQ(pixel(middle, 40), wxColour(0, 0, 0));
  EXPECT_EQ(pixel(middle + 10, 40), wxColour(255, 255, 255));
}

}  // namespace
