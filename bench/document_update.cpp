// One laid-out document of every kind of track at full size: a header of 50 wrapped rich
// texts and a rock legend; 8 curves tracks of 1,000,000 samples each (1000 m at 0.001 m, body
// at 1:200); a rock track of 2,000 intervals of 3 layers from a 300-glyph catalogue; a table
// track of 2,000 rows and a text track of 2,000 intervals. Measured: update() after a small
// edit (with and without a fill value on the curves) and the document copy every undo step
// makes, beside the curves tracks' own update() and the bare conversion of the same samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gx/gui/formated_text.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include <testing/peak_memory.h>

#include "sheet_samples.h"

namespace {

constexpr int CurvesTracks = 8;
constexpr std::size_t Samples = 1000000;
constexpr double Step = 0.001;
constexpr int Intervals = 2000;
constexpr int Glyphs = 300;
constexpr int GlyphsPerGroup = 30;
constexpr int HeaderTexts = 50;

using bench_samples::add;
using bench_samples::glyph_name;

struct Sheet {
  std::unique_ptr<krb::Document> doc;
  std::vector<krb::BodyCurves*> curves;
  krb::TextRange* edited = nullptr;
};

Sheet build(bool fill)
{
  Sheet s;
  s.doc = std::make_unique<krb::Document>();
  bench_samples::fill_catalogue(s.doc->rock(), Glyphs, GlyphsPerGroup);
  auto& header = add<krb::Header>(*s.doc);
  for (int i = 0; i < HeaderTexts; ++i) {
    auto& text = add<krb::HeaderText>(header);
    text.set_text(L"<b>Well</b> " + std::to_wstring(i) +
                  L": a <i>rich</i> text long enough to wrap over more than one line of the "
                  L"header block");
    text.formated().width = 60;
  }
  add<krb::HeaderLegend>(header);

  auto& body = add<krb::Body>(*s.doc);
  for (int t = 0; t < CurvesTracks; ++t) {
    auto& track = add<krb::BodyCurves>(body);
    auto curve = std::make_unique<krb::curve::SDiagramm>(L"C" + std::to_wstring(t), Step);
    gx::SDiagrammData& data = curve->edit_data();
    data.resize({0, (Samples - 1) * Step});
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = 50 + 40 * std::sin(i * 0.0007 + t);
    if (fill) curve->set_fill_value(50);
    track.curves().push_back(curve.release());
    s.curves.push_back(&track);
  }
  auto& rock = add<krb::BodyRock>(body);
  auto& table = add<krb::BodyTable>(body);
  auto& text = add<krb::BodyText>(body);
  text.set_wrap(true);
  const double length = Samples * Step / Intervals;
  for (int i = 0; i < Intervals; ++i) {
    const gx::Range depths{i * length, (i + 1) * length};
    auto* layers = new krb::RockRange;
    for (int k = 0; k < 3; ++k)
      layers->layers().append(krb::rock::Layer(glyph_name((i * 7 + k * 101) % Glyphs)));
    rock.ranges().insert(depths, gx::Range::EMPTY, layers);
    table.ranges().insert(
        depths, gx::Range::EMPTY,
        new krb::TableRowRange({krb::ColorCell(L"sand"), krb::ColorCell(std::to_wstring(i))}));
    auto* t = new krb::TextRange;
    t->set_text(L"Interval <b>" + std::to_wstring(i) + L"</b>");
    text.ranges().insert(depths, gx::Range::EMPTY, t);
    if (i == Intervals / 2) s.edited = t;
  }
  s.doc->update();
  return s;
}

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
