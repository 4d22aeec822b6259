// Building a constant-step series from (depth, value) pairs in ascending and in descending
// depth order, and the statistics of a long curve. depth_series_numpy.py times numpy's mean,
// std and median on the same values for comparison.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <gx/data/curve_stats.h>
#include <gx/data/diagramm_data.h>

namespace {

constexpr std::size_t SAMPLES = 1'000'000;
constexpr double STEP = 0.1;

// Deterministic values in [0, 100) that numpy reproduces exactly (see the script).
double value_of(std::uint64_t i)
{
  return static_cast<double>((i * 2654435761ULL) % 4294967296ULL) / 4294967296.0 * 100;
}

void BM_BuildAscending(benchmark::State& state)
{
  for (auto _ : state) {
    gx::SDiagrammData s(STEP);
    for (std::size_t i = 0; i < SAMPLES; ++i)
      s.add(1000 + static_cast<double>(i) * STEP, value_of(i));
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SAMPLES));
}
BENCHMARK(BM_BuildAscending)->Unit(benchmark::kMillisecond);

void BM_BuildDescending(benchmark::State& state)
{
  for (auto _ : state) {
    gx::SDiagrammData s(STEP);
    for (std::size_t i = SAMPLES; i-- > 0;)
      s.add(1000 + static_cast<double>(i) * STEP, value_of(i));
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SAMPLES));
}
BENCHMARK(BM_BuildDescending)->Unit(benchmark::kMillisecond);

void BM_Statistics(benchmark::State& state)
{
  gx::SDiagrammData s(STEP);
  s.resize({1000, 1000 + static_cast<double>(SAMPLES - 1) * STEP});
  for (std::size_t i = 0; i < SAMPLES; ++i) s[i] = value_of(i);
  gx::CurveStats stats;
  // The whole curve: the end index is one past the last sample.
  const gx::Range depths{1000, 1000 + static_cast<double>(SAMPLES) * STEP};
  for (auto _ : state) {
    stats.update(s, depths);
    benchmark::DoNotOptimize(&stats);
    benchmark::ClobberMemory();
  }
  state.counters["mx"] = stats.mx;
  state.counters["sigma"] = stats.sigma;
  state.counters["mediana"] = stats.mediana;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SAMPLES));
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
