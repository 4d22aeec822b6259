// Rock glyphs: a grid of EMF pictures over a full-HD bitmap, against the same tiles drawn as
// one picture rendered beforehand; and spreading 1,000 random pictures over one interval.
#include <gx/gui/graphics_dc.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <krb/rock/glyph.h>
#include <krb/rock/layers.h>
#include <krb/rock/random.h>
#include <krb/rock/rock.h>

#include <testing/testdata.h>

namespace {

constexpr unsigned Width = 1920;
constexpr unsigned Height = 1080;

gx::gui::Transform screen(unsigned w, unsigned h)
{
  gx::gui::Transform transform({double(w), double(h)});
  transform.ppm = gx::gui::get_screen_ppm();
  return transform;
}

// The 20 x 10 mm fixture picture as a grid glyph.
const krb::rock::EmfGlyph& glyph()
{
  static const krb::rock::EmfGlyph emf = [] {
    const auto bytes = testing_support::read_file<std::vector<unsigned char>>(
        testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
    krb::rock::EmfGlyph g(L"picture", bytes.data(), bytes.size());
    g.set_style(krb::rock::ImageGlyph::Style::grid);
    return g;
  }();
  return emf;
}

// Draws every metafile as one bitmap rendered beforehand, everything else as it comes.
class BitmapTiles : public gx::gui::GraphicsHandler {
 public:
  BitmapTiles(std::unique_ptr<gx::gui::Graphics> target, gx::Bitmap picture)
      : GraphicsHandler(std::move(target)), m_picture(std::move(picture))
  {
  }
  void draw_metafile(const gx::fmt::Emf&, const gx::Rect& rect) override
  {
    draw_bitmap(m_picture, rect);
  }

 private:
  gx::Bitmap m_picture;
};

// One tile's picture at the device size it takes on the screen at zoom 1.
gx::Bitmap rendered_tile()
{
  const gx::Point2 ppm = gx::gui::get_screen_ppm();
  const gx::Rect& b = glyph().bounds();
  const auto w = static_cast<unsigned>(std::ceil(b.w * ppm.x));
  const auto h = static_cast<unsigned>(std::ceil(b.h * ppm.y));
  gx::gui::GraphicsBitmap tile(screen(w, h), w, h);
  glyph().draw_image(tile, {b.w / 2, b.h / 2}, {1, 1});
  return tile.get_bitmap();
}

gx::Rect whole_screen()
{
  const gx::Point2 ppm = gx::gui::get_screen_ppm();
  return {0, 0, Width / ppm.x, Height / ppm.y};
}

void BM_EmfGridTiles(benchmark::State& state)
{
  gx::gui::GraphicsBitmap g(screen(Width, Height), Width, Height);
  const gx::Rect area = whole_screen();
  for (auto _ : state) glyph().render(g, area);
}
BENCHMARK(BM_EmfGridTiles)->Unit(benchmark::kMillisecond);

void BM_BitmapGridTiles(benchmark::State& state)
{
  BitmapTiles g(std::make_unique<gx::gui::GraphicsBitmap>(screen(Width, Height), Width, Height),
                rendered_tile());
  const gx::Rect area = whole_screen();
  for (auto _ : state) glyph().render(g, area);
}
BENCHMARK(BM_BitmapGridTiles)->Unit(benchmark::kMillisecond);

void BM_LayersSpread1000(benchmark::State& state)
{
  krb::rock::Rock rock;
  std::unique_ptr<krb::rock::Glyph> shell = std::make_unique<krb::rock::EmfGlyph>(glyph());
  static_cast<krb::rock::EmfGlyph&>(*shell).set_style(krb::rock::ImageGlyph::Style::random);
  static_cast<krb::rock::EmfGlyph&>(*shell).set_count(1);
  rock.insert(L"Rocks").insert(shell, nullptr);
  // Bands of count x picture height x 5 = 50 mm: 1,000 of them over 50 m of page.
  krb::rock::Layers layers;
  layers.append(krb::rock::Layer(L"picture"));
  layers.update(rock, {-50, -25000, 100, 50000});
  krb::rock::seed_random(1);
  for (auto _ : state) {
    layers.begin()->clear();  // so that every pass draws all positions again
    layers.spread();
    benchmark::DoNotOptimize(layers.begin()->data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(layers.begin()->size()));
}
BENCHMARK(BM_LayersSpread1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
