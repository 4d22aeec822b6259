// The main frame's tool bars after an edit. BM_Rebind: the pen, font, brush and curve tool
// bars rebound as the main frame rebinds them after every edit, handler A, handler B, none in
// turn (aim: under 5 ms each, one repaint per rebinding). BM_TypeScale: three keystrokes in
// the curve tool bar's scale box on 8 curves of 1,000,000 samples, each an undo snapshot, a
// layout and a repaint (what typing feels like). Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_toolbars

#include <memory>

#include <benchmark/benchmark.h>
#include <wx/combobox.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>

#include "action/current.h"
#include "app_bench.h"
#include "editor/block/document_editor.h"
#include "editor/handler.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_samples.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/pen_toolbar.h"

namespace {

using app_bench::frame;
using app_bench::handle_pending_events;

// A curve's handler as the tool bars see it; its setters are not called here.
class Handler : public editor::Handler,
                public editor::CurveHandler,
                public editor::PenHandler,
                public editor::BrushHandler,
                public editor::FontHandler {
 public:
  Handler(krb::BodyCurves& track, krb::curve::Curve& curve) : m_track(track), m_curve(curve) {}
  krb::curve::Curve* curve() override { return &m_curve; }
  krb::BodyCurves* block() override { return &m_track; }
  const gx::Pen& pen() override { return m_curve.pen(); }
  void set_pen(const gx::Pen&) override {}
  gx::Brush brush() override { return m_curve.lo_brush(); }
  void set_brush(const gx::Brush&) override {}
  const gx::Font& font() override { return m_track.ruller_style().font; }
  void set_font(const gx::Font&) override {}

 private:
  krb::BodyCurves& m_track;
  krb::curve::Curve& m_curve;
};

void BM_Rebind(benchmark::State& state)
{
  krb::BodyCurves track;
  for (const wchar_t* name : {L"GR", L"SP"}) {
    const bool first = name[0] == L'G';
    auto* curve = new krb::curve::SDiagramm(name, 1.0);
    curve->value_scaler().set_scale(first ? 10 : 150);
    curve->set_pen(gx::Pen(first ? gx::Color::RED : gx::Color::BLUE, 0.5, gx::Pen::Solid));
    curve->set_lo_brush(gx::Brush(gx::Color::GREEN, first ? 0 : 1));
    track.curves().push_back(curve);
  }
  Handler a(track, track.curves()[0]);
  Handler b(track, track.curves()[1]);
  Handler* const cycle[] = {&a, &b, nullptr};

  MainForm& f = frame();
  handle_pending_events();
  wxWindow* const bars[] = {f.pen_toolbar, f.font_toolbar, f.brush_toolbar, f.curve_toolbar};
  std::size_t i = 0;
  for (auto _ : state) {
    Handler* h = cycle[i++ % 3];
    f.pen_toolbar->set_handler(h);
    f.font_toolbar->set_handler(h);
    f.brush_toolbar->handler = h;
    f.brush_toolbar->update();
    f.curve_toolbar->set_handler(h);
    // As after an edit: the bars are painted before the next one.
    for (wxWindow* bar : bars) bar->Update();
    handle_pending_events();
  }
  f.pen_toolbar->set_handler(nullptr);
  f.font_toolbar->set_handler(nullptr);
  f.brush_toolbar->handler = nullptr;
  f.brush_toolbar->update();
  f.curve_toolbar->set_handler(nullptr);
}
BENCHMARK(BM_Rebind)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_TypeScale(benchmark::State& state)
{
  constexpr std::size_t Samples = 1'000'000;
  auto document = std::make_unique<krb::Document>();
  auto& body = document->append(std::make_unique<krb::Body>());
  static_cast<krb::Body&>(body).set_depth(gx::Range{0, double(Samples - 1) * 0.01});
  bench_samples::add_curves_tracks(body, 8, 1, Samples, 0.01);
  document->update();
  MainForm& f = frame();
  f.SetSize(1920, 1080);
  f.center->add_document(std::move(document));
  handle_pending_events();
  auto& track = *krb::collect_blocks<krb::BodyCurves>(*action::current_document()).at(0);
  auto* handler = new Handler(track, track.curves()[0]);
  action::current_page()->editor().canvas->set_handler(handler);
  handle_pending_events();
  wxComboBox& box = *f.curve_toolbar->scale_box();
  for (auto _ : state) {
    state.PauseTiming();
    box.SetValue(wxS("10"));
    handle_pending_events();
    state.ResumeTiming();
    // "150" typed over the selected "10": 1, 15, 150.
    for (const wxString text : {wxS("1"), wxS("15"), wxS("150")}) {
      box.SetValue(text);
      handle_pending_events();
      f.Update();
    }
  }
  action::current_page()->editor().canvas->set_handler(nullptr);
  handle_pending_events();
}
BENCHMARK(BM_TypeScale)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
