// Polylines into a 1920 x 1080 GraphicsBitmap against a bare cairo loop that strokes the
// same polylines with the same width, joins, caps and anti-aliasing. "allocs/iter" counts
// the heap allocations of one iteration (after warm-up it should be 0 for the back-end).

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <gx/gui/graphics_dc.h>

namespace {

std::atomic<long> g_allocations{0};

constexpr unsigned Width = 1920, Height = 1080;
constexpr int Lines = 8;
constexpr double Ppm = 96 / 25.4;

// Curve-like polylines across the whole width, in page millimetres.
std::vector<gx::Points2> make_lines(std::size_t n)
{
  std::vector<gx::Points2> lines(Lines);
  const double w = Width / Ppm, h = Height / Ppm;
  std::uint32_t seed = 7;
  for (int l = 0; l < Lines; ++l) {
    lines[l].reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const double t = double(i) / double(n - 1);
      const double noise = (seed >> 8) / double(1u << 24) - 0.5;
      lines[l].push_back({t * w, h * (l + 0.5) / Lines + 8 * std::sin(t * 40 + l) + 3 * noise});
    }
  }
  return lines;
}

gx::gui::Transform transform()
{
  gx::gui::Transform t(gx::Point2(Width, Height));
  t.ppm = {Ppm, Ppm};
  return t;
}

void BM_GraphicsBitmap(benchmark::State& state)
{
  const auto lines = make_lines(static_cast<std::size_t>(state.range(0)));
  gx::gui::GraphicsBitmap g(transform(), Width, Height);
  g.set_pen(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid));
  for (const auto& line : lines) g.draw_polyline(line, false);  // warm-up
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations;
    for (const auto& line : lines) g.draw_polyline(line, false);
    allocations += g_allocations - before;
  }
  state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * Lines * state.range(0));
}

void BM_BareCairo(benchmark::State& state)
{
  const auto lines = make_lines(static_cast<std::size_t>(state.range(0)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 0, 0, 0);
  auto draw = [&] {
    for (const auto& line : lines) {
      cairo_new_path(cr);
      cairo_move_to(cr, std::trunc(line[0].x * Ppm) + 0.5, std::trunc(line[0].y * Ppm) + 0.5);
      for (std::size_t i = 1; i < line.size(); ++i)
        cairo_line_to(cr, std::trunc(line[i].x * Ppm) + 0.5, std::trunc(line[i].y * Ppm) + 0.5);
      cairo_stroke(cr);
    }
  };
  draw();
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations;
    draw();
    allocations += g_allocations - before;
  }
  state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * Lines * state.range(0));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK(BM_GraphicsBitmap)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCairo)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

// Replacing the global operators on top of malloc is sound; GCC cannot see that here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts C++ heap allocations (cairo's own malloc calls are not ours and are not counted).
void* operator new(std::size_t size)
{
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  operator delete(p);
}

BENCHMARK_MAIN();
