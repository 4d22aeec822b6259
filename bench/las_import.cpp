// The import commands end to end, under Xvfb (scripts/on-xvfb.sh build/bench/bench_las_import):
//  - a 50 MB LAS 2.0 file (20 curves x 250,000 rows, CP866 header; made on the first run by
//    bench/make_las_import.py under the build folder, never committed) imported into the
//    curves track of a document page: from the dialog's answer to the queued event, the undo
//    snapshot included, then the first layout the event runs; beside it, the LAS reader alone
//    making the same 19 curves;
//  - 100,000 rows of 4 cells written into a table track in one "importing" step, beside the
//    text import writing the same rows into a fresh track without the command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include <io/encoding.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/curve.h>
#include <krb/document/document.h>
#include <krb/fmt/las/file.h>
#include <krb/fmt/txt/import.h>
#include <krb/options/options.h>

#include "action/current.h"
#include "action/las.h"
#include "action/table.h"
#include "app_bench.h"
#include "dialog/provider.h"
#include "las_import_file.h"
#include "main_form.h"
#include "main_frame.h"
#include "pane/center/pane.h"

namespace {

using app_bench::frame;
using app_bench::handle_pending_events;

const std::filesystem::path DataFile =
    std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data" / "las-import-50mb.las";

bool make_file()
{
  return bench_las::make_file(DataFile);
}

// A new page holding a body with one track of kind T; the track.
template <class T>
T& open_track()
{
  auto doc = std::make_unique<krb::Document>();
  doc->append(std::make_unique<krb::Body>()).append(std::make_unique<T>());
  doc->update();
  frame().center->add_document(std::move(doc));
  return *krb::collect_blocks<T>(*action::current_document()).at(0);
}

void BM_LasImportCommand(benchmark::State& state)
{
  if (!make_file()) {
    state.SkipWithError("bench/make_las_import.py did not run");
    return;
  }
  dialog::ScopedProvider<dialog::LasImport> answer(
      [](wxWindow*) { return std::make_unique<bench_las::OemReplace>(); });
  double layout_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    krb::BodyCurves& track = open_track<krb::BodyCurves>();
    state.ResumeTiming();
    action::import_las(track, DataFile.wstring());
    const auto start = std::chrono::steady_clock::now();
    handle_pending_events();  // the queued document-changed event lays the document out
    layout_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["layout_ms"] = layout_ms;
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(DataFile)));
}

void BM_LasReaderOnly(benchmark::State& state)
{
  if (!make_file()) {
    state.SkipWithError("bench/make_las_import.py did not run");
    return;
  }
  for (auto _ : state) {
    const krb::fmt::las::File las(DataFile.wstring(), io::Encoding::Oem());
    for (unsigned i = 1; i < las.curves.size(); ++i) benchmark::DoNotOptimize(las.create(i).get());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(DataFile)));
}

krb::Table rows_table(unsigned rows = 100'000)
{
  krb::Table table;
  table.resize(4, rows);
  for (unsigned r = 0; r < table.row_count(); ++r) {
    table.rows[r][0].text = std::to_wstring(r);
    table.rows[r][1].text = std::to_wstring(r + 1);
    table.rows[r][2].text = L"песчаник";
    table.rows[r][3].text = L"row " + std::to_wstring(r);
  }
  return table;
}

void BM_TableImportCommand(benchmark::State& state)
{
  const krb::Table table = rows_table();
  for (auto _ : state) {
    state.PauseTiming();
    krb::BodyTable& track = open_track<krb::BodyTable>();
    state.ResumeTiming();
    action::import_table_text(track, table);
  }
  state.counters["rows"] = double(table.row_count());
}

// The same rows written by the text import alone, without the command's undo step; at half
// the rows too, to show the chain grows in linear time.
void BM_TableImportBare(benchmark::State& state)
{
  const krb::Table table = rows_table(unsigned(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    krb::BodyTable track;
    state.ResumeTiming();
    krb::fmt::txt::Import(table).to_body_table(track);
  }
  state.counters["rows"] = double(table.row_count());
}

}  // namespace

BENCHMARK(BM_LasImportCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LasReaderOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableImportCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableImportBare)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
