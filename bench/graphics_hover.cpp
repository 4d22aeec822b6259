// The graphics track in the document editor of a 1920 x 1080 window: a track of 5,000
// polylines of 10 points each over 1,000 m at 1:200. Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_graphics_hover
//
// - Hover: one pass of the shape selector (find_shape_handler, as the data mode calls it on
//   every pointer move) at each of 1,000 random points of the track; the counters give the
//   median and the 99th percentile of one pass in ms.
// - VertexRelease: the release of a dragged vertex: the vertex handler's commit, the undo
//   snapshot the page takes (a copy of the whole document, as action::push_undo makes it; the
//   bench has no page), the layout (update()) and a repaint of the whole 1920 x 1080 view.

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <gx/shape2/shape.h>
#include <krb/block/body.h>
#include <krb/block/body_graphics.h>
#include <krb/document/document.h>

#include "editor/block/body/graphics/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "gui_bench_main.h"
#include "sheet_samples.h"

namespace {

namespace graphics = editor::block::body::graphics;

wxFrame* g_frame = nullptr;
constexpr int Lines = 5000;
constexpr int Points = 10;
constexpr double DepthM = 1000;
constexpr double WidthMm = 100;
constexpr int Positions = 1000;

// Zig-zag lines spread over the depth, made once.
krb::Document& document()
{
  static std::unique_ptr<krb::Document> doc;
  if (!doc) {
    doc = std::make_unique<krb::Document>();
    auto& body = bench_samples::add<krb::Body>(*doc);
    body.set_scale(200);
    body.set_depth({0, DepthM});
    auto& track = bench_samples::add<krb::BodyGraphics>(body);
    track.set_size(WidthMm);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, WidthMm), depth(0, DepthM);
    for (int i = 0; i < Lines; ++i) {
      gx::Points2 points;
      double d = depth(random);
      for (int k = 0; k < Points; ++k) {
        points.push_back({x(random), d});
        d = std::min(DepthM, d + 0.2);
      }
      track.shapes().push_back(std::make_unique<gx::shape2::Polyline>(
          points, false, false, track.pen(), gx::Brush(gx::Color::BLACK, 1)));
    }
    doc->update();
  }
  return *doc;
}

krb::BodyGraphics& track_of(krb::Document& doc)
{
  return static_cast<krb::BodyGraphics&>(doc[0][0]);
}

class Fixture {
 public:
  Fixture()
  {
    g_frame->SetClientSize(wxSize(1920, 1080));
    editor = new editor::block::DocumentEditor(g_frame, wxID_ANY, wxDefaultPosition,
                                               g_frame->GetClientSize(), 0);
    g_frame->Layout();
    wxTheApp->Yield();
    editor->set_document(&document());
    frame();
  }
  ~Fixture() { editor->Destroy(); }

  void frame()
  {
    editor::Canvas& c = *editor->canvas;
    c.Refresh(false);
    c.Update();
    while (!c.buffer_valid()) wxTheApp->Yield();
  }

  editor::block::DocumentEditor* editor;
};

void BM_Hover(benchmark::State& state)
{
  Fixture f;
  krb::BodyGraphics& track = track_of(document());
  const gx::Rect& b = track.bounds();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(b.x, b.x + b.w), y(b.y, b.y + b.h);
  std::vector<gx::Point2> points;
  for (int i = 0; i < Positions; ++i) points.push_back({x(random), y(random)});
  std::vector<double> ms;
  long found = 0;
  for (auto _ : state) {
    for (const gx::Point2& p : points) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<editor::Handler> h(graphics::find_shape_handler(f.editor, track, p));
      const auto stop = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      found += h != nullptr;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["hits_per_pass"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Hover)->Unit(benchmark::kMillisecond);

void BM_VertexRelease(benchmark::State& state)
{
  Fixture f;
  krb::Document& doc = document();
  krb::BodyGraphics& track = track_of(doc);
  auto* line = static_cast<gx::shape2::Polyline*>(track.shapes().members()[Lines / 2].get());
  auto* handler = new graphics::VertexHandler(f.editor, &track, line, 0);
  f.editor->canvas->set_handler(handler);
  f.frame();
  int step = 0;
  for (auto _ : state) {
    // Back and forth by one snap step, so every release changes the line.
    const gx::Point2 p = handler->page_points[0];
    editor::Handler::Mouse m;
    m.kind = editor::Handler::Mouse::DRAG;
    m.press = p;
    m.point = {p.x + (step++ % 2 ? -1.0 : 1.0), p.y};
    handler->mouse(m);
    m.kind = editor::Handler::Mouse::LEFT_UP;
    const std::unique_ptr<krb::Block> snapshot(doc.clone());
    handler->mouse(m);
    doc.update();
    f.editor->canvas->invalidate();
    f.frame();
    benchmark::DoNotOptimize(snapshot.get());
  }
  f.editor->canvas->set_handler(nullptr);
}
BENCHMARK(BM_VertexRelease)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
