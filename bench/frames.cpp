// The frames a geologist waits for on a long log, in the main frame at 1920 x 1200 and 1:200,
// on two documents:
// - noisy: 8 curves tracks of one curve of 1,000,000 noisy samples each (0.01 m, 10 km), where
//   every pixel row crosses the whole track;
// - realistic: 20 curves of 30,000 samples (0.1 m, 3 km) in five tracks of four.
// Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_frames
//
// - Repaint: the whole view painted again and shown.
// - Scroll: one 40-pixel wheel step in mid-log, and the frame.
// - Zoom: one Ctrl+wheel step, out and back in turn, and the frame.
// - ZoomToFit: the whole log fitted into the window from a zoomed-in view, and the frame.
// - CurveRelease: a curve dragged sideways and released (undo snapshot, position, layout), and
//   the frame.
// - Undo, Redo: the curve's move undone or redone, and the frame.

#include <map>
#include <memory>
#include <random>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "app_bench.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_samples.h"

namespace {

using app_bench::frame;
using app_bench::handle_pending_events;
using Mouse = editor::Handler::Mouse;

enum Kind { Noisy, Realistic };

std::unique_ptr<krb::Document> make_document(const Kind kind)
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = bench_samples::add<krb::Body>(*doc);
  body.set_scale(200);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  const int tracks = kind == Noisy ? 8 : 5;
  const int per_track = kind == Noisy ? 1 : 4;
  const std::size_t samples = kind == Noisy ? 1000000 : 30000;
  const double step = kind == Noisy ? 0.01 : 0.1;
  // Noise over the whole scale, or a log's slow swings with a little noise on them.
  bench_samples::add_curves_tracks(
      body, tracks, per_track, samples, step, [&](int n, std::size_t i) {
        const double v = kind == Noisy
                             ? 50 + 40 * noise(random)
                             : 50 + 30 * std::sin(double(i) * 0.003 + n) + 5 * noise(random);
        return std::round(v * 1000) / 1000;
      });
  doc->update();
  return doc;
}

// A document on a page of the main frame, the view in mid-depth.
struct Scene {
  explicit Scene(const Kind kind)
  {
    frame().SetClientSize(wxSize(1920, 1200));
    page = frame().center->add_document(make_document(kind));
    handle_pending_events();
    mid_log();
  }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  krb::BodyCurves& track(int i) { return static_cast<krb::BodyCurves&>(page->document()[0][i]); }
  void mid_log()
  {
    canvas().transform.zoom = 1;
    canvas().transform.view.y = -canvas().transform.view.h / 2;
    page->editor().update_view();
    paint();
  }
  // Paints what is due and shows it.
  void paint()
  {
    editor::Canvas& c = canvas();
    c.Refresh(false);
    c.Update();
    while (!c.buffer_valid()) wxTheApp->Yield();
  }
  void wheel(const int rotation, const bool ctrl)
  {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(&canvas());
    event.SetPosition(wxPoint(900, 500));
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_controlDown = ctrl;
    canvas().GetEventHandler()->ProcessEvent(event);
  }
  // Drags the second track's first curve sideways by mm and lets it go.
  void move_curve(const double mm)
  {
    krb::BodyCurves& t = track(1);
    auto* h = new editor::block::body::curves::CurveHandler(&page->editor(), &t, &t.curves()[0]);
    canvas().set_handler(h);
    const gx::Rect v = canvas().visible();
    const gx::Point2 p{t.bounds().x + 20, v.y + v.h / 2};
    Mouse m;
    m.press = p;
    m.point = {p.x + mm, p.y};
    m.kind = Mouse::DRAG;
    h->mouse(m);
    m.kind = Mouse::LEFT_UP;
    h->mouse(m);
    handle_pending_events();  // the layout of the change and the tools' update
  }

  pane::center::DocumentPage* page;
};

// The scene of the case's document, its page selected.
Scene& scene(const benchmark::State& state)
{
  static std::map<int, std::unique_ptr<Scene>> made;
  const auto kind = static_cast<Kind>(state.range(0));
  std::unique_ptr<Scene>& s = made[kind];
  if (!s) s = std::make_unique<Scene>(kind);
  pane::center::Pane& notebook = *frame().center;
  notebook.SetSelection(static_cast<size_t>(notebook.GetPageIndex(s->page)));
  handle_pending_events();
  s->mid_log();
  return *s;
}

void BM_Repaint(benchmark::State& state)
{
  Scene& s = scene(state);
  for (auto _ : state) {
    s.canvas().invalidate();
    s.paint();
  }
}

// Wheel steps back and forth, so the view stays inside the log; with Ctrl, a zoom out and in.
void wheel_steps(benchmark::State& state, const bool ctrl)
{
  Scene& s = scene(state);
  int step = 0;
  for (auto _ : state) {
    s.wheel(step++ % 2 ? 120 : -120, ctrl);
    s.paint();
  }
}

void BM_Scroll(benchmark::State& state)
{
  wheel_steps(state, false);
}

void BM_Zoom(benchmark::State& state)
{
  wheel_steps(state, true);
}

void BM_ZoomToFit(benchmark::State& state)
{
  Scene& s = scene(state);
  for (auto _ : state) {
    s.page->editor().zoom_to_fit();
    s.canvas().invalidate();
    s.paint();
    state.PauseTiming();
    s.mid_log();
    state.ResumeTiming();
  }
}

void BM_CurveRelease(benchmark::State& state)
{
  Scene& s = scene(state);
  int k = 0;
  for (auto _ : state) {
    s.move_curve(k++ % 2 ? 3.0 : -3.0);
    s.paint();
    state.PauseTiming();
    s.canvas().set_handler(nullptr);
    state.ResumeTiming();
  }
}

void BM_Undo(benchmark::State& state)
{
  Scene& s = scene(state);
  for (auto _ : state) {
    state.PauseTiming();
    s.move_curve(3.0);
    s.canvas().set_handler(nullptr);
    s.paint();
    state.ResumeTiming();
    action::undo();
    handle_pending_events();
    s.paint();
  }
}

void BM_Redo(benchmark::State& state)
{
  Scene& s = scene(state);
  s.move_curve(3.0);
  s.canvas().set_handler(nullptr);
  s.paint();
  for (auto _ : state) {
    state.PauseTiming();
    action::undo();
    handle_pending_events();
    s.paint();
    state.ResumeTiming();
    action::redo();
    handle_pending_events();
    s.paint();
  }
}

void documents(benchmark::internal::Benchmark* b)
{
  b->ArgName("document")->Arg(Noisy)->Arg(Realistic)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Repaint)->Apply(documents);
BENCHMARK(BM_Scroll)->Apply(documents);
BENCHMARK(BM_Zoom)->Apply(documents);
BENCHMARK(BM_ZoomToFit)->Apply(documents);
BENCHMARK(BM_CurveRelease)->Apply(documents)->Iterations(20);
BENCHMARK(BM_Undo)->Apply(documents)->Iterations(20);
BENCHMARK(BM_Redo)->Apply(documents)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
