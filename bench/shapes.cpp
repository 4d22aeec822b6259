// Shapes: the hit-test pass a selector makes over a picture on every pointer move, and
// drawing the whole picture into a full-HD bitmap.
#include <gx/gui/graphics_dc.h>
#include <gx/shape2/render_visitor.h>
#include <gx/shape2/shape.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace gx::shape2;

// 10,000 shapes of every kind over a 500 x 280 mm page, the same on every run.
const Group& picture()
{
  static const Group group = [] {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 500), y(0, 280), size(1, 20);
    const gx::Pen pen{gx::Color(20, 40, 60), 0.3, gx::Pen::Solid};
    const gx::Brush fill{gx::Color(200, 220, 240), 0};
    const gx::Brush none{gx::Color(0), 1};
    gx::Font font;
    font.size = 8;
    Group g;
    for (int i = 0; i < 10000; ++i) {
      const gx::Point2 p{x(random), y(random)};
      switch (i % 6) {
        case 0:
          g.push_back(
              std::make_unique<Rect>(gx::Rect{p.x, p.y, size(random), size(random)}, pen, fill));
          break;
        case 1:
          g.push_back(
              std::make_unique<Ellipse>(gx::Rect{p.x, p.y, size(random), size(random)}, pen, none));
          break;
        case 2:
        case 3: {
          gx::Points2 points;
          for (int k = 0; k < 12; ++k) points.push_back({p.x + size(random), p.y + size(random)});
          g.push_back(std::make_unique<Polyline>(points, i % 6 == 2, false, pen, fill));
          break;
        }
        case 4:
          g.push_back(std::make_unique<Arrow>(p, gx::Point2{p.x + size(random), p.y + size(random)},
                                              pen, gx::ArrowEnd{}));
          break;
        default:
          g.push_back(std::make_unique<Text>(p, L"Песчаник", font));
      }
    }
    return g;
  }();
  return group;
}

// What a selector asks of every member under the pointer.
void BM_HitTestPass(benchmark::State& state)
{
  const Group& g = picture();
  const gx::Point2 pointer{250.5, 140.25};
  const double tolerance = 0.5;
  for (auto _ : state) {
    int hits = 0;
    for (const auto& member : g) {
      const Shape& shape = *member;
      if (auto* poly = dynamic_cast<const Polyline*>(&shape)) {
        if (poly->hit_test_vertex(pointer, tolerance) >= 0) ++hits;
        if (poly->hit_test_segment(pointer, tolerance * tolerance) >= 0) ++hits;
        if (poly->hit_test(pointer, tolerance * tolerance)) ++hits;
      } else if (auto* arrow = dynamic_cast<const Arrow*>(&shape)) {
        if (arrow->hit_test(pointer, tolerance * tolerance)) ++hits;
      } else if (shape.bounds().contains(pointer)) {
        ++hits;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g.size()));
}
BENCHMARK(BM_HitTestPass)->Unit(benchmark::kMicrosecond);

void BM_RenderFullHd(benchmark::State& state)
{
  const Group& g = picture();
  gx::gui::Transform transform({1920, 1080});
  transform.ppm = {96 / 25.4, 96 / 25.4};
  gx::gui::GraphicsBitmap bitmap(transform, 1920, 1080);
  bitmap.set_antialias(state.range(0) != 0);
  for (auto _ : state) gx::gui::Render::shape(bitmap, g, {0, 0}, {1, 1});
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g.size()));
}
BENCHMARK(BM_RenderFullHd)->Arg(0)->Arg(1)->ArgName("antialias")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
