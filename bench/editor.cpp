// Frames of the document editor in a 1920 x 1080 window: 8 curves tracks of one curve each at
// a 0.01 m step and 1:200, 10,000 samples per curve beside 1,000,000 (10 km). Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_editor
//
// - Scroll: one 40-pixel wheel step in the middle of the log, a full back-buffer repaint and
//   blit.
// - Zoom: one Ctrl+wheel step, from 1.0 down to 0.1 and back, repaint and blit.
// - ZoomToFit: zoom_to_fit and a repaint and blit of the whole log.
// - Overlay: a repaint during a drag with a valid buffer: the blit and the active handler's
//   frame only.
// A frame whose time grows with the samples outside the view shows as the large document's
// figure running away from the small one's.

#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <krb/block/body.h>
#include <krb/document/document.h>

#include "editor/block/block_handler.h"
#include "editor/block/document_editor.h"
#include "gui_bench_main.h"
#include "sheet_samples.h"

namespace {

wxFrame* g_frame = nullptr;
constexpr double StepM = 0.01;
constexpr int Tracks = 8;

// One document per size, made once.
krb::Document& document(const std::size_t samples)
{
  static std::map<std::size_t, std::unique_ptr<krb::Document>> made;
  std::unique_ptr<krb::Document>& doc = made[samples];
  if (!doc) {
    doc = std::make_unique<krb::Document>();
    auto& body = bench_samples::add<krb::Body>(*doc);
    body.set_scale(200);
    bench_samples::add_curves_tracks(body, Tracks, 1, samples, StepM);
    doc->update();
  }
  return *doc;
}

// An editor of the document filling a 1920 x 1080 frame, showing the middle of the log.
class Fixture {
 public:
  explicit Fixture(const std::size_t samples)
  {
    g_frame->SetClientSize(wxSize(1920, 1080));
    editor = new editor::block::DocumentEditor(g_frame, wxID_ANY, wxDefaultPosition,
                                               g_frame->GetClientSize(), 0);
    g_frame->Layout();
    wxTheApp->Yield();
    editor->set_document(&document(samples));
    editor->canvas->transform.view.y = -editor->canvas->transform.view.h / 2;
    editor->update_view();
    frame();
  }
  ~Fixture() { editor->Destroy(); }

  // Paints what is due and shows it.
  void frame()
  {
    editor::Canvas& c = *editor->canvas;
    c.Refresh(false);
    c.Update();
    while (!c.buffer_valid()) wxTheApp->Yield();
  }
  void wheel(const int rotation, const bool ctrl)
  {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(editor->canvas);
    event.SetPosition(wxPoint(900, 500));
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_controlDown = ctrl;
    editor->canvas->GetEventHandler()->ProcessEvent(event);
  }

  editor::block::DocumentEditor* editor;
};

void BM_Scroll(benchmark::State& state)
{
  Fixture f(static_cast<std::size_t>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    // Back and forth, so the view stays inside the log.
    f.wheel(step++ % 2 ? 120 : -120, false);
    f.frame();
  }
}
BENCHMARK(BM_Scroll)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Zoom(benchmark::State& state)
{
  Fixture f(static_cast<std::size_t>(state.range(0)));
  int direction = -120;
  for (auto _ : state) {
    const double zoom = f.editor->canvas->transform.zoom;
    const auto& range = f.editor->canvas->transform.zoom_range;
    if (zoom <= range.min) direction = 120;
    if (zoom >= 1.0) direction = -120;
    f.wheel(direction, true);
    f.frame();
  }
}
BENCHMARK(BM_Zoom)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ZoomToFit(benchmark::State& state)
{
  Fixture f(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    f.editor->zoom_to_fit();
    f.editor->canvas->invalidate();
    f.frame();
  }
}
BENCHMARK(BM_ZoomToFit)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A block frame that counts its paints.
class CountingHandler : public editor::block::BlockHandler {
 public:
  using BlockHandler::BlockHandler;
  void draw(gx::gui::Graphics& g) const override
  {
    ++draws;
    draw_bounds(g);
  }
  mutable long draws = 0;
};

void BM_OverlayDuringDrag(benchmark::State& state)
{
  Fixture f(static_cast<std::size_t>(state.range(0)));
  krb::Document& doc = document(static_cast<std::size_t>(state.range(0)));
  auto* handler = new CountingHandler(f.editor, &doc[0][0]);
  f.editor->canvas->set_handler(handler);
  f.frame();
  for (auto _ : state) {
    const long draws = handler->draws;
    f.editor->canvas->Refresh(false);
    f.editor->canvas->Update();
    while (handler->draws == draws) wxTheApp->Yield();
    if (!f.editor->canvas->buffer_valid()) state.SkipWithError("the page was painted again");
  }
  f.editor->canvas->set_handler(nullptr);
}
BENCHMARK(BM_OverlayDuringDrag)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
