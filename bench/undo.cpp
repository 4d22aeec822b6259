// Undo snapshots of a large sheet: 10 curves tracks of 10 curves of 100,000 samples each, a
// 2,000 x 2,000 header picture and 2 rock tracks of 2,000 intervals, laid out once.
//
// The program's push, undo and redo work on the document page of the main frame; measured here
// is all they do to the documents: the same copies (Block::clone) through the same history
// template (krb::detail::Undo over krb::Document), without the page and the canvas.
//
// Between two pushes the live sheet is changed as a command would change it: argument 0 renames
// a header text (no samples or pixels change), argument 1 changes one sample of one curve (a
// different curve every step, so each step keeps one curve's own samples), argument 2 gives the
// header a new picture every step. Memory counters are resident MB above the laid-out sheet:
// after 10 and after 255 pushes, and per step.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/style.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/detail/undo.h>
#include <krb/document/document.h>

#include <testing/peak_memory.h>

#include "sheet_samples.h"

namespace {

constexpr int CurvesTracks = 10;
constexpr int CurvesPerTrack = 10;
constexpr std::size_t Samples = 100000;
constexpr double Step = 0.01;
constexpr std::uint32_t PictureSide = 2000;
constexpr int RockTracks = 2;
constexpr int Intervals = 2000;
constexpr int Glyphs = 300;
constexpr int GlyphsPerGroup = 30;
// The largest undo maximum the options can hold.
constexpr std::uint32_t MaxSteps = 255;

using bench_samples::add;
using History = krb::detail::Undo<krb::Document>;

enum Edit { RenameText = 0, ChangeSample = 1 };

struct Sheet {
  std::unique_ptr<krb::Document> live;
  krb::HeaderText* text = nullptr;
  std::vector<krb::curve::SDiagramm*> curves;
  // Resident MB of the laid-out sheet, and the MB of its samples and pixels alone.
  double resident_mb = 0;
  double data_mb = 0;
};

std::unique_ptr<krb::Document> copy_of(const krb::Document& document)
{
  return std::unique_ptr<krb::Document>(static_cast<krb::Document*>(document.clone()));
}

// Finds the blocks the edits change in a sheet built by build() or copied from one.
void bind(Sheet& s)
{
  krb::Document& doc = *s.live;
  s.text = &static_cast<krb::HeaderText&>(doc[0][0]);
  s.curves.clear();
  for (int t = 0; t < CurvesTracks; ++t)
    for (auto& curve : static_cast<krb::BodyCurves&>(doc[1][t]).curves())
      s.curves.push_back(&static_cast<krb::curve::SDiagramm&>(curve));
}

Sheet build()
{
  testing_support::reset_peak();
  const double before = testing_support::resident_mb();
  Sheet s;
  s.live = std::make_unique<krb::Document>();
  bench_samples::fill_catalogue(s.live->rock(), Glyphs, GlyphsPerGroup);
  auto& header = add<krb::Header>(*s.live);
  add<krb::HeaderText>(header).set_text(L"<b>Well</b> 1");
  add<krb::HeaderBitmap>(header).set_bitmap(
      gx::Bitmap(PictureSide, PictureSide, gx::Bitmap::Pixel(200, 180, 90)));
  auto& body = add<krb::Body>(*s.live);
  bench_samples::add_curves_tracks(body, CurvesTracks, CurvesPerTrack, Samples, Step);
  for (int r = 0; r < RockTracks; ++r)
    bench_samples::fill_rock_track(add<krb::BodyRock>(body), Intervals, Samples * Step, Glyphs);
  s.live->update();
  bind(s);
  s.resident_mb = testing_support::resident_mb() - before;
  s.data_mb = (double(CurvesTracks * CurvesPerTrack) * Samples * sizeof(double) +
               double(PictureSide) * PictureSide * gx::Bitmap::BytesPerPixel) /
              1048576.0;
  return s;
}

// A change, then the layout the main frame runs after every change.
void edit(Sheet& s, const Edit kind, const int round)
{
  switch (kind) {
    case RenameText:
      s.text->set_text(L"<b>Well</b> " + std::to_wstring(round));
      break;
    case ChangeSample:
      s.curves[std::size_t(round) % s.curves.size()]->edit_data()[std::size_t(round)] = round;
      break;
  }
  s.live->update();
}

void report_sheet(benchmark::State& state, const Sheet& s)
{
  state.counters["sheet_MB"] = s.resident_mb;
  state.counters["data_MB"] = s.data_mb;
}

// A push per iteration, each after one edit; 255 iterations fill the history.
void push_undo(benchmark::State& state)
{
  const auto kind = Edit(state.range(0));
  Sheet s = build();
  History history(MaxSteps);
  testing_support::reset_peak();
  const double base = testing_support::resident_mb();
  int round = 0;
  for (auto _ : state) {
    history.push(copy_of(*s.live), L"changing values");
    state.PauseTiming();
    edit(s, kind, ++round);
    if (round == 10) state.counters["after_10_MB"] = testing_support::peak_mb() - base;
    state.ResumeTiming();
  }
  state.counters["after_255_MB"] = testing_support::peak_mb() - base;
  state.counters["per_step_MB"] = (testing_support::resident_mb() - base) / round;
  report_sheet(state, s);
}
BENCHMARK(push_undo)
    ->Arg(RenameText)
    ->Arg(ChangeSample)
    ->Iterations(MaxSteps)
    ->Unit(benchmark::kMillisecond);

// Steps in the history that undo and redo move through.
constexpr int FilledSteps = 20;

// A sheet with a history of pushes and edits of the given kind.
struct Filled {
  Sheet sheet;
  History history{MaxSteps};

  explicit Filled(const Edit kind) : sheet(build())
  {
    for (int round = 1; round <= FilledSteps; ++round) {
      history.push(copy_of(*sheet.live), L"changing values");
      edit(sheet, kind, round);
    }
  }

  // What the program's undo and redo install: a copy of the returned snapshot.
  void install(const krb::Document* state)
  {
    sheet.live = copy_of(*state);
    bind(sheet);
  }
  void undo() { install(history.undo(copy_of(*sheet.live))); }
  void redo() { install(history.redo()); }
};

// An undo per iteration (the live sheet copied into the history, a copy of the snapshot
// installed); at the oldest step the history is redone to its end, untimed.
void undo(benchmark::State& state)
{
  Filled f(Edit(state.range(0)));
  for (auto _ : state) {
    if (f.history.undo_count() == 0) {
      state.PauseTiming();
      while (f.history.redo_count() > 0) f.redo();
      state.ResumeTiming();
    }
    f.undo();
  }
  report_sheet(state, f.sheet);
}
BENCHMARK(undo)->Arg(RenameText)->Arg(ChangeSample)->Iterations(30)->Unit(benchmark::kMillisecond);

// A redo per iteration (a copy of the snapshot installed); at the newest step the history is
// undone to its start, untimed.
void redo(benchmark::State& state)
{
  Filled f(Edit(state.range(0)));
  f.undo();
  for (auto _ : state) {
    if (f.history.redo_count() == 0) {
      state.PauseTiming();
      while (f.history.undo_count() > 0) f.undo();
      state.ResumeTiming();
    }
    f.redo();
  }
  report_sheet(state, f.sheet);
}
BENCHMARK(redo)->Arg(RenameText)->Arg(ChangeSample)->Iterations(30)->Unit(benchmark::kMillisecond);

// Not part of undo itself: the layout that shows an installed copy (a copy builds its curve
// views again), for comparison.
void layout_after_undo(benchmark::State& state)
{
  Filled f(RenameText);
  for (auto _ : state) {
    state.PauseTiming();
    if (f.history.undo_count() == 0)
      while (f.history.redo_count() > 0) f.redo();
    f.undo();
    state.ResumeTiming();
    f.sheet.live->update();
  }
  report_sheet(state, f.sheet);
}
BENCHMARK(layout_after_undo)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
