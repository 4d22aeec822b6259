// One laid-out document of every kind of track at full size: a header of 50 wrapped rich
// texts and a rock legend; 8 curves tracks of 1,000,000 samples each (1000 m at 0.001 m, body
// at 1:200); a rock track of 2,000 intervals of 3 layers from a 300-glyph catalogue; a table
// track of 2,000 rows and a text track of 2,000 intervals. Measured: update() after a small
// edit (with and without a fill value on the curves) and the document copy every undo step
// makes, beside the curves tracks' own update() and the bare conversion of the same samples.
#include <benchmark/benchmark.h>

#include <testing/peak_memory.h>

#include "full_document.h"

namespace {

using full_document::build;
using full_document::CurvesTracks;
using full_document::Samples;
using full_document::Sheet;
using full_document::Step;

void update_after_edit(benchmark::State& state)
{
  Sheet s = build(state.range(0) != 0);
  int round = 0;
  double layouts = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.edited->set_text(L"Edited " + std::to_wstring(++round));
    testing_support::reset_peak();
    const double before = testing_support::peak_mb();
    gx::gui::FormatedText::reset_layout_count();
    state.ResumeTiming();
    s.doc->update();
    state.PauseTiming();
    layouts = double(gx::gui::FormatedText::layout_count());
    peak = testing_support::peak_mb() - before;
    state.ResumeTiming();
  }
  state.counters["layouts"] = layouts;
  state.counters["peak_MB"] = peak;
  // Layouts per kind: each kind of block updated alone once more.
  const auto count = [](krb::Block& b) {
    gx::gui::FormatedText::reset_layout_count();
    b.update();
    return double(gx::gui::FormatedText::layout_count());
  };
  krb::Block& body = (*s.doc)[1];
  double curves = 0;
  for (krb::BodyCurves* track : s.curves) curves += count(*track);
  state.counters["layouts_curves"] = curves;
  state.counters["layouts_header"] = count((*s.doc)[0]);
  state.counters["layouts_rock"] = count(body[CurvesTracks]);
  state.counters["layouts_table"] = count(body[CurvesTracks + 1]);
  state.counters["layouts_text"] = count(body[CurvesTracks + 2]);
}
BENCHMARK(update_after_edit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void curves_tracks_update(benchmark::State& state)
{
  Sheet s = build(state.range(0) != 0);
  for (auto _ : state)
    for (krb::BodyCurves* track : s.curves) track->update();
}
BENCHMARK(curves_tracks_update)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with one sample of every curve edited before each round, so that every view is
// built again: what an update costs when the curves themselves changed.
void curves_tracks_rebuild(benchmark::State& state)
{
  Sheet s = build(state.range(0) != 0);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (krb::BodyCurves* track : s.curves)
      static_cast<krb::curve::SDiagramm&>(track->curves()[0]).edit_data()[0] = ++round % 7;
    state.ResumeTiming();
    for (krb::BodyCurves* track : s.curves) track->update();
  }
}
BENCHMARK(curves_tracks_rebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bare conversion of the same 8,000,000 samples into page points.
void bare_conversion(benchmark::State& state)
{
  Sheet s = build(false);
  const krb::DepthScaler& scaler = s.curves[0]->scaler();
  gx::Points2 points;
  for (auto _ : state) {
    for (krb::BodyCurves* track : s.curves) {
      const auto& curve = static_cast<const krb::curve::SDiagramm&>(track->curves()[0]);
      const gx::SDiagrammData& data = curve.data();
      points.clear();
      points.reserve(data.size());
      for (std::size_t i = 0; i < data.size(); ++i)
        points.push_back({data[i] * 0.2, scaler.to_mm(data.start() + i * Step)});
      benchmark::DoNotOptimize(points.data());
    }
  }
}
BENCHMARK(bare_conversion)->Unit(benchmark::kMillisecond)->Iterations(5);

void document_copy(benchmark::State& state)
{
  Sheet s = build(false);
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing_support::reset_peak();
    const double before = testing_support::peak_mb();
    state.ResumeTiming();
    {
      krb::Document copy(*s.doc);
      benchmark::DoNotOptimize(&copy);
      state.PauseTiming();
      peak = testing_support::peak_mb() - before;
    }
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
  state.counters["curve_data_MB"] = CurvesTracks * Samples * sizeof(double) / 1048576.0;
}
BENCHMARK(document_copy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
