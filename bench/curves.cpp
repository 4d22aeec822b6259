// Laying out curves: 8 tracks 40 mm wide, each with one curve of 1,000,000 samples (1000 m at
// 0.001 m) whose values sweep over 3 track widths, the body at 1:200 so that the whole curve is
// in the view. Lines only and with a fill value; and the same with 1 % of the values 10^6 track
// widths away. Three layouts a user waits for or not:
// - FirstUpdate: the first layout of curves just made (a document opened or imported), the
//   body's update with every view built in fresh memory;
// - ChangedUpdate: the layout after a change of every curve's look (its pen), which builds every
//   view again in the memory of the one before;
// - CachedUpdate: a layout that changes nothing, which keeps every view.
// Beside them, in the same run, a bare loop that converts the same samples to page millimetres
// into a preallocated point list; curves_numpy.py does that conversion with numpy.
//
// Counters: cache bytes per sample (points and list headers of every view cache) and the peak
// resident memory of the layout.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <testing/peak_memory.h>

#include "sweep_curves.h"

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>

namespace {

using namespace sweep_curves;

std::unique_ptr<krb::Body> make_body(bool fill, bool far)
{
  auto body = std::make_unique<krb::Body>();
  for (int t = 0; t < Tracks; ++t) body->append(make_track(t, fill, far));
  body->update();
  return body;
}

void update_tracks(krb::Body& body)
{
  for (krb::Block& b : body) static_cast<krb::BodyCurves&>(b).update();
}

double cache_bytes(const krb::Body& body)
{
  double bytes = 0;
  const auto add = [&bytes](const std::vector<gx::Points2>& lists) {
    bytes += static_cast<double>(lists.capacity() * sizeof(gx::Points2));
    for (const gx::Points2& p : lists)
      bytes += static_cast<double>(p.capacity() * sizeof(gx::Point2));
  };
  for (const krb::Block& b : body)
    for (const krb::curve::Curve& c : static_cast<const krb::BodyCurves&>(b).curves()) {
      bytes += static_cast<double>(c.view().lines.bytes());
      add(c.view().lo_fills);
      add(c.view().hi_fills);
      add(c.view().fill_lines);
    }
  return bytes;
}

void report(benchmark::State& state, const krb::Body& body, double layout_mb)
{
  state.counters["cache_B_per_sample"] = cache_bytes(body) / (Tracks * Samples);
  state.counters["layout_MB"] = layout_mb;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Tracks * Samples);
}

// Resident memory now, as the base of a peak; freed heap goes back to the system first, so
// what follows takes fresh memory.
double resident_mb()
{
  testing_support::reset_peak();
  return testing_support::peak_mb();
}

// The first layout of curves just made: their views take fresh memory.
void BM_FirstUpdate(benchmark::State& state)
{
  std::unique_ptr<krb::Body> body;
  double layout_mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    body.reset();
    body = std::make_unique<krb::Body>();
    for (int t = 0; t < Tracks; ++t)
      body->append(make_track(t, state.range(0) != 0, state.range(1) != 0));
    const double base = resident_mb();
    state.ResumeTiming();
    body->update();
    state.PauseTiming();
    layout_mb = testing_support::peak_mb() - base;
    state.ResumeTiming();
  }
  report(state, *body, layout_mb);
}

// After a change of every curve's pen, each view is built again.
void BM_ChangedUpdate(benchmark::State& state)
{
  const auto body = make_body(state.range(0) != 0, state.range(1) != 0);
  update_tracks(*body);
  const double base = resident_mb();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (krb::Block& b : *body)
      for (krb::curve::Curve& c : static_cast<krb::BodyCurves&>(b).curves())
        c.set_pen(gx::Pen(gx::Color::RED, 0.25 + 0.01 * (round % 2), gx::Pen::Solid));
    state.ResumeTiming();
    update_tracks(*body);
  }
  report(state, *body, testing_support::peak_mb() - base);
}

// Layouts that change nothing: every view is kept.
void BM_CachedUpdate(benchmark::State& state)
{
  const auto body = make_body(state.range(0) != 0, state.range(1) != 0);
  update_tracks(*body);
  const double base = resident_mb();
  for (auto _ : state) update_tracks(*body);
  report(state, *body, testing_support::peak_mb() - base);
}

// The same samples to page millimetres, nothing else: one preallocated list of all the
// points, as many as the view caches hold.
void BM_BareLoop(benchmark::State& state)
{
  const bool far = state.range(1) != 0;
  std::vector<std::vector<double>> values(Tracks, std::vector<double>(Samples));
  for (int t = 0; t < Tracks; ++t) sweep_curves::sweep_values(t, far, values[t].data(), Samples);
  std::vector<gx::Point2> points(Tracks * Samples);
  const double scale = Scale;
  const double mm_per_unit = 1000.0 / 200;
  for (auto _ : state) {
    gx::Point2* out = points.data();
    for (int t = 0; t < Tracks; ++t) {
      const double offset = t * TrackWidth;
      const double* v = values[t].data();
      for (std::size_t i = 0; i < Samples; ++i) {
        const double depth = static_cast<double>(i) * Step;
        *out++ = gx::Point2(v[i] * 10 / scale + offset, depth * mm_per_unit);
      }
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Tracks * Samples);
}

// Arguments: fill (0 lines only, 1 with a fill value), far (1: 1 % of the values far away).
void arguments(benchmark::internal::Benchmark* b)
{
  b->ArgNames({"fill", "far"});
  for (int far : {0, 1})
    for (int fill : {0, 1}) b->Args({fill, far});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

// The machines that run these are shared: the least of five runs is the figure to compare.
double least(const std::vector<double>& v)
{
  return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_FirstUpdate)
    ->Apply(arguments)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_ChangedUpdate)
    ->Apply(arguments)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_CachedUpdate)
    ->Apply(arguments)
    ->Iterations(5)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_BareLoop)
    ->Args({0, 0})
    ->Args({0, 1})
    ->ArgNames({"fill", "far"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);

BENCHMARK_MAIN();
