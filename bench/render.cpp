// Drawing whole logs through krb::gui::Render. A document whose body holds the 8 curves tracks
// of bench_curves (1,000,000 samples each over 1000 m), laid out beforehand; the layout is
// reported apart (update_ms). Lines of 1.5 pt, as matplotlib's default.
// - png/curves, the whole log: the body scaled so that the 1000 m fill the 1080 px height at 96
// dpi,
//   drawn into a 1920 x 1080 GraphicsBitmap with anti-aliasing and written as PNG;
// - pdf/curves: the body scaled to fill a page of matplotlib's figure size (19.2 x 10.8 in),
//   written as PDF;
// - canvas/curves: 1:200, the window showing 1080 px in mid-depth;
// - */full_document: the document of bench_document_update in the same views (its PDF page
//   is the document's whole size at the whole-log scale).
// render_matplotlib.py draws the same curves with matplotlib, to PNG and to PDF:
//   build/bench/bench_render && /usr/bin/python3 bench/render_matplotlib.py

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include <gx/fmt/pdf_graphics.h>
#include <gx/fmt/png.h>
#include <gx/gui/graphics_dc.h>

#include <krb/block/body.h>
#include <krb/document/document.h>
#include <krb/gui/render.h>

#include "full_document.h"
#include "sweep_curves.h"

namespace {

constexpr unsigned Width = 1920, Height = 1080;
constexpr double Ppm = 96 / 25.4;
constexpr double PageW = 19.2 * 25.4, PageH = 10.8 * 25.4;
constexpr double Depth = 1000;  // m, the curves' length

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of the process in ms: other builds on a shared machine stretch wall times.
double cpu_ms()
{
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct Log {
  std::unique_ptr<krb::Document> doc;
  krb::Body* body = nullptr;
};

krb::Body& body_of(krb::Document& doc)
{
  for (krb::Block& b : doc)
    if (auto* body = dynamic_cast<krb::Body*>(&b)) return *body;
  throw std::logic_error("no body");
}

Log curves_log()
{
  Log log;
  log.doc = std::make_unique<krb::Document>();
  log.body = &static_cast<krb::Body&>(log.doc->append(std::make_unique<krb::Body>()));
  for (int t = 0; t < sweep_curves::Tracks; ++t) {
    auto track = sweep_curves::make_track(t, false, false);
    track->curves()[0].set_pen(gx::Pen(gx::Color::RED, 1.5 * 25.4 / 72, gx::Pen::Solid));
    log.body->append(std::move(track));
  }
  return log;
}

Log full_log()
{
  Log log;
  log.doc = std::move(full_document::build(false).doc);
  log.body = &body_of(*log.doc);
  return log;
}

using Make = Log (*)();

// Lays the document out with the 1000 m over height mm; the layout's time in ms.
double fit(Log& log, double height)
{
  log.body->set_scale(Depth * 1000 / height);
  const auto start = Clock::now();
  log.doc->update();
  return ms_since(start);
}

// A 1920 x 1080 view at 96 dpi whose top shows page y top.
gx::gui::Transform view(double top)
{
  gx::gui::Transform t(gx::Point2(Width, Height));
  t.ppm = {Ppm, Ppm};
  t.view.y = -top * Ppm;
  return t;
}

void white(gx::gui::Graphics& g)
{
  g.set_pen(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Transparent));
  g.set_brush(gx::Brush(gx::Color::WHITE, 0));
  g.draw_rect(g.bounds());
}

// The whole log into the bitmap, then PNG; draw_ms and png_ms apart.
void png(benchmark::State& state, Make make)
{
  Log log = make();
  state.counters["update_ms"] = fit(log, Height / Ppm);
  const auto path = std::filesystem::temp_directory_path() / "kerrin_bench_render.png";
  double draw = 0, encode = 0, draw_cpu = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const double cpu = cpu_ms();
    gx::gui::GraphicsBitmap g(view(log.body->bounds().y), Width, Height);
    white(g);
    krb::gui::Render(g).block(*log.doc);
    const gx::Bitmap picture = g.get_bitmap();
    draw += ms_since(start);
    draw_cpu += cpu_ms() - cpu;
    start = Clock::now();
    gx::fmt::Png::write(path.wstring(), picture);
    encode += ms_since(start);
  }
  state.counters["draw_ms"] = draw / double(state.iterations());
  state.counters["draw_cpu_ms"] = draw_cpu / double(state.iterations());
  state.counters["png_ms"] = encode / double(state.iterations());
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void pdf(benchmark::State& state, Make make, bool own_page)
{
  Log log = make();
  state.counters["update_ms"] = fit(log, PageH - (own_page ? 0 : log.body->bounds().y));
  const gx::Rect& page = log.doc->bounds();
  const gx::Point2 size =
      own_page ? gx::Point2(page.x + page.w, page.y + page.h) : gx::Point2(PageW, PageH);
  const auto path = std::filesystem::temp_directory_path() / "kerrin_bench_render.pdf";
  for (auto _ : state) {
    auto out = gx::gui::Graphics::write_pdf(path.wstring(), size);
    krb::gui::Render(*out).block(*log.doc);
    out->save();
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// 1:200, the window over the middle of the body; drawing only.
void canvas(benchmark::State& state, Make make)
{
  Log log = make();
  log.body->set_scale(200);
  const auto start = Clock::now();
  log.doc->update();
  state.counters["update_ms"] = ms_since(start);
  const gx::Rect& b = log.body->bounds();
  gx::gui::GraphicsBitmap g(view(b.y + b.h / 2 - Height / Ppm / 2), Width, Height);
  for (auto _ : state) {
    white(g);
    krb::gui::Render(g).block(*log.doc);
  }
}

BENCHMARK_CAPTURE(png, curves, &curves_log)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(pdf, curves, &curves_log, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(canvas, curves, &curves_log)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(png, full_document, &full_log)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(pdf, full_document, &full_log, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(canvas, full_document, &full_log)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
