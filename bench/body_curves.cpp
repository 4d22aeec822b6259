// The curves track's handlers on a large document in the main frame (1920 x 1080 canvas at
// 1:200): 8 curves tracks of 4 curves of 1,000,000 samples (0.01 m, 10 km), 500 depth marks
// and 2,000 statistics intervals per track. Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_body_curves
//
// - SelectorPass: one data-mode selector pass at a random pointer position (1,000 of them,
//   cycled): the hit tests of every curve, mark, edge and interval and the offered handler.
// - DragFrame/curve, /mark, /edge: one drag event of the active handler and the repaint that
//   follows over the valid back buffer.
// - CurveRelease: the release of a curve drag (undo snapshot, position), the layout of the
//   document and the full repaint of the view.
// - StatsRefresh: the statistics pane's refresh for an interval of 1,000 m over 4 curves.

#include <memory>
#include <random>
#include <vector>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/depth_mark.h>
#include <krb/document/document.h>

#include "app_bench.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/body/curves/kind.h"
#include "editor/block/body/curves/mark_handler.h"
#include "editor/block/body/curves/range_handler.h"
#include "editor/block/body/kinds.h"
#include "editor/block/document_editor.h"
#include "editor/block/mode/mode.h"
#include "editor/canvas.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "pane/stats_pane.h"
#include "sheet_samples.h"

namespace {

using app_bench::frame;
using app_bench::handle_pending_events;
namespace curves = editor::block::body::curves;
using Mouse = editor::Handler::Mouse;

constexpr int Tracks = 8;
constexpr std::size_t Samples = 1000000;
constexpr double StepM = 0.01;
constexpr double LengthM = Samples * StepM;
constexpr int Marks = 500;
constexpr int Intervals = 2000;

std::unique_ptr<krb::Document> make_document()
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = bench_samples::add<krb::Body>(*doc);
  body.set_scale(200);
  bench_samples::add_curves_tracks(body, Tracks, 4, Samples, StepM);
  for (krb::Block& b : body) {
    auto& track = static_cast<krb::BodyCurves&>(b);
    track.set_size(60);
    for (int i = 0; i < Marks; ++i) track.marks().emplace_back(i * LengthM / Marks + 3, L"Mark");
    const double step = LengthM / Intervals;
    for (int i = 0; i < Intervals; ++i)
      track.ranges().insert({i * step, (i + 1) * step}, gx::Range::EMPTY, nullptr);
  }
  doc->update();
  return doc;
}

// The document on a page of the main frame, the view in mid-depth.
struct Scene {
  Scene()
  {
    frame().SetClientSize(wxSize(1920, 1200));
    page = frame().center->add_document(make_document());
    handle_pending_events();
    editor::Canvas& c = canvas();
    c.transform.view.y = -c.transform.view.h / 2;
    page->editor().update_view();
    paint();
  }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  krb::BodyCurves& track(int i) { return static_cast<krb::BodyCurves&>(page->document()[0][i]); }
  // Paints what is due and shows it.
  void paint()
  {
    editor::Canvas& c = canvas();
    c.Refresh(false);
    c.Update();
    while (!c.buffer_valid()) wxTheApp->Yield();
  }

  pane::center::DocumentPage* page;
};

Scene& scene()
{
  static Scene s;
  return s;
}

void BM_SelectorPass(benchmark::State& state)
{
  Scene& s = scene();
  const gx::Rect view = s.canvas().visible();
  std::mt19937 random(1);
  std::vector<gx::Point2> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back({std::uniform_real_distribution<double>(view.x, view.x + view.w)(random),
                      std::uniform_real_distribution<double>(view.y, view.y + view.h)(random)});
  std::size_t i = 0;
  for (auto _ : state) {
    editor::block::mode::DataSelector selector(&s.page->editor(), points[i++ % points.size()]);
    s.page->document().accept(static_cast<krb::Visitor&>(selector));
    benchmark::DoNotOptimize(selector.candidate.get());
  }
}
BENCHMARK(BM_SelectorPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// One drag event and the repaint over the unchanged page.
void drag_frames(benchmark::State& state, editor::Handler* h, const gx::Point2& press)
{
  Scene& s = scene();
  s.canvas().set_handler(h);
  s.paint();
  Mouse m;
  m.kind = Mouse::DRAG;
  m.press = press;
  int k = 0;
  for (auto _ : state) {
    m.point = {press.x + (k++ % 2 ? 2.0 : -2.0), press.y + 1};
    h->mouse(m);
    s.canvas().Update();
    if (!s.canvas().buffer_valid()) state.SkipWithError("the page was painted again");
  }
  s.canvas().set_handler(nullptr);
  s.paint();
}

gx::Point2 mid(krb::BodyCurves& t)
{
  const gx::Rect v = scene().canvas().visible();
  return {t.bounds().x + 20, v.y + v.h / 2};
}

void BM_DragFrame_curve(benchmark::State& state)
{
  krb::BodyCurves& t = scene().track(0);
  drag_frames(state, new curves::CurveHandler(&scene().page->editor(), &t, &t.curves()[0]), mid(t));
}
BENCHMARK(BM_DragFrame_curve)->Unit(benchmark::kMillisecond);

void BM_DragFrame_mark(benchmark::State& state)
{
  krb::BodyCurves& t = scene().track(1);
  const gx::Point2 p = mid(t);
  const double depth = t.scaler().from_mm(p.y);
  krb::DepthMark* mark = &t.marks()[0];
  for (krb::DepthMark& m : t.marks())
    if (m.depth() <= depth) mark = &m;
  drag_frames(state, new curves::MarkMoveHandler(&scene().page->editor(), &t, mark), p);
}
BENCHMARK(BM_DragFrame_mark)->Unit(benchmark::kMillisecond);

void BM_DragFrame_edge(benchmark::State& state)
{
  krb::BodyCurves& t = scene().track(2);
  const gx::Point2 p = mid(t);
  gx::floating::Edge* edge = t.ranges().find_range_border(t.scaler().from_mm(p.y))->next_edge();
  editor::Handler* h = editor::block::body::installed_row<editor::block::body::curves::Kind>()
                           ->statistics_edge_handler(&scene().page->editor(), t, *edge,
                                                     {p.x, t.scaler().to_mm(edge->value())});
  if (!h) {
    state.SkipWithError("no curves edge handler is installed");
    for (auto _ : state) {
    }
    return;
  }
  drag_frames(state, h, {p.x, t.scaler().to_mm(edge->value())});
}
BENCHMARK(BM_DragFrame_edge)->Unit(benchmark::kMillisecond);

void BM_CurveRelease(benchmark::State& state)
{
  Scene& s = scene();
  int k = 0;
  for (auto _ : state) {
    krb::BodyCurves& t = s.track(3);
    auto* h = new curves::CurveHandler(&s.page->editor(), &t, &t.curves()[1]);
    s.canvas().set_handler(h);
    const gx::Point2 p = mid(t);
    Mouse m;
    m.press = p;
    m.point = {p.x + (k++ % 2 ? 3.0 : -3.0), p.y};
    m.kind = Mouse::DRAG;
    h->mouse(m);
    m.kind = Mouse::LEFT_UP;
    h->mouse(m);
    handle_pending_events();  // the layout of the change and the tools' update
    s.canvas().invalidate();
    s.paint();
    state.PauseTiming();
    s.canvas().set_handler(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CurveRelease)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StatsRefresh(benchmark::State& state)
{
  Scene& s = scene();
  krb::BodyCurves& t = s.track(4);
  // A statistics interval of 1,000 m.
  static gx::floating::Range* range = [&t] {
    t.ranges().clear();
    t.ranges().insert({2000, 3000}, gx::Range::EMPTY, nullptr);
    return t.ranges().find_range_border(2500);
  }();
  curves::RangeHandler handler(&s.page->editor(), &t, range);
  pane::StatsPane& pane = frame().stats_pane.pane();
  for (auto _ : state) {
    pane.handler = &handler;
    pane.refresh();
  }
  pane.handler = nullptr;
  pane.refresh();
}
BENCHMARK(BM_StatsRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
