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
// - whole/*: what a user waits for, as whole processes beside matplotlib (render_matplotlib.py)
//   in the same run, one after the other: the curves made, laid out and drawn to PNG or to PDF
//   (with the PDF's path simplification and without it, against matplotlib's with and
//   without); job_ms is the work inside each process, wall_ms the process from start to end,
//   MB its peak resident memory, bytes the file's size.
// - pdf_picture: the simplified PDF and the full one rasterised at 600 dpi, and the farthest
//   a dark pixel of either lies from the other's, in mm (the aim: at most 0.1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gx/fmt/pdf_graphics.h>
#include <gx/fmt/png.h>
#include <gx/gui/graphics_dc.h>

#include <krb/block/body.h>
#include <krb/document/document.h>
#include <krb/gui/render.h>

#include <testing/raster_distance.h>

#include "full_document.h"
#include "sweep_curves.h"
#include "whole_process.h"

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
    gx::fmt::Png::write(path.wstring(), picture, gx::fmt::Png::Effort::Quick);
    encode += ms_since(start);
  }
  state.counters["draw_ms"] = draw / double(state.iterations());
  state.counters["draw_cpu_ms"] = draw_cpu / double(state.iterations());
  state.counters["png_ms"] = encode / double(state.iterations());
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// The log on a PDF page of matplotlib's figure size, or of the document's own size; simplify:
// whether long solid lines are reduced within the PDF's tolerance.
void write_pdf(const Log& log, bool own_page, const std::filesystem::path& path, bool simplify)
{
  const gx::Rect& page = log.doc->bounds();
  const gx::Point2 size =
      own_page ? gx::Point2(page.x + page.w, page.y + page.h) : gx::Point2(PageW, PageH);
  auto out = gx::gui::Graphics::write_pdf(path.wstring(), size);
  if (!simplify) out->set_path_tolerance(0);
  krb::gui::Render(*out).block(*log.doc);
  out->save();
}

double page_height(const Log& log, bool own_page)
{
  return PageH - (own_page ? 0 : log.body->bounds().y);
}

void pdf(benchmark::State& state, Make make, bool own_page)
{
  Log log = make();
  state.counters["update_ms"] = fit(log, page_height(log, own_page));
  const auto path = std::filesystem::temp_directory_path() / "kerrin_bench_render.pdf";
  for (auto _ : state) write_pdf(log, own_page, path, true);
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

// --- whole processes -------------------------------------------------------------------------

std::string temp_file(const std::string& name)
{
  return (std::filesystem::temp_directory_path() / name).string();
}

// The jobs of this program's job mode: args[0] the file to write.
std::map<std::string, double> png_job(const std::vector<std::string>& args)
{
  auto start = Clock::now();
  Log log = curves_log();
  const double build_ms = ms_since(start);
  const double update_ms = fit(log, Height / Ppm);
  start = Clock::now();
  gx::gui::GraphicsBitmap g(view(log.body->bounds().y), Width, Height);
  white(g);
  krb::gui::Render(g).block(*log.doc);
  const double draw_ms = ms_since(start);
  start = Clock::now();
  const gx::Bitmap picture = g.get_bitmap();
  const double bitmap_ms = ms_since(start);
  start = Clock::now();
  gx::fmt::Png::write(std::filesystem::path(args.at(0)).wstring(), picture,
                      gx::fmt::Png::Effort::Quick);
  return {{"build_ms", build_ms},      {"update_ms", update_ms},
          {"draw_ms", draw_ms},        {"bitmap_ms", bitmap_ms},
          {"png_ms", ms_since(start)}, {"bytes", double(std::filesystem::file_size(args.at(0)))}};
}

std::map<std::string, double> pdf_job(const std::vector<std::string>& args, bool simplify)
{
  auto start = Clock::now();
  Log log = curves_log();
  const double build_ms = ms_since(start);
  const double update_ms = fit(log, page_height(log, false));
  start = Clock::now();
  write_pdf(log, false, args.at(0), simplify);
  return {{"build_ms", build_ms},
          {"update_ms", update_ms},
          {"pdf_ms", ms_since(start)},
          {"bytes", double(std::filesystem::file_size(args.at(0)))}};
}

void whole(benchmark::State& state, const std::string& kind)
{
  const std::string path = temp_file("kerrin_bench_whole." + kind.substr(0, 3));
  const std::string peer_path = temp_file("kerrin_bench_whole_matplotlib." + kind.substr(0, 3));
  whole_process::versus(state, whole_process::job(kind, {path}),
                        whole_process::python("render_matplotlib.py", {kind, peer_path}),
                        "matplotlib");
  std::filesystem::remove(path);
  std::filesystem::remove(peer_path);
}

// The simplified PDF against the full one at 600 dpi.
void pdf_picture(benchmark::State& state)
{
  constexpr int Dpi = 600;
  const std::string reduced = temp_file("kerrin_bench_reduced.pdf");
  const std::string full = temp_file("kerrin_bench_full.pdf");
  Log log = curves_log();
  fit(log, page_height(log, false));
  write_pdf(log, false, reduced, true);
  write_pdf(log, false, full, false);
  double distance_px = 0;
  for (auto _ : state) {
    const auto a = testing_support::rasterise_pdf(reduced, Dpi);
    const auto b = testing_support::rasterise_pdf(full, Dpi);
    distance_px = testing_support::dark_distance(a, b);
  }
  state.counters["farthest_mm"] = distance_px * 25.4 / Dpi;
  state.counters["reduced_bytes"] = double(std::filesystem::file_size(reduced));
  state.counters["full_bytes"] = double(std::filesystem::file_size(full));
  std::filesystem::remove(reduced);
  std::filesystem::remove(full);
}

BENCHMARK_CAPTURE(whole, png, std::string("png"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(whole, pdf, std::string("pdf"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(whole, pdf_full, std::string("pdf-full"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(pdf_picture)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_CAPTURE(png, curves, &curves_log)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(pdf, curves, &curves_log, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(canvas, curves, &curves_log)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(png, full_document, &full_log)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(pdf, full_document, &full_log, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(canvas, full_document, &full_log)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
  return whole_process::main(
      argc, argv,
      {{"png", png_job},
       {"pdf", [](const std::vector<std::string>& a) { return pdf_job(a, true); }},
       {"pdf-full", [](const std::vector<std::string>& a) { return pdf_job(a, false); }}});
}
