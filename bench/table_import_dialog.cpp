// The table import dialog on large sources, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_table_import_dialog):
//  - an xlsx of 100,000 rows by 10 columns (from and to depths, 6 numbers, 2 texts; written by
//    the project's xlsx writer on the first run under the build folder, never committed) into
//    a table track: opening the dialog to its first preview (the sheet is preselected by the
//    track's name), a switch to the other sheet of the same size, the import;
//  - a tab-separated text of 200,000 rows (depth and 8 curves) into a curves track: opening to
//    the first preview, a delimiter change back to Tab, the import.
// Each step's time is a counter in ms, with the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <tbx/excel/workbook.h>

#include <testing/peak_memory.h>

#include "app_bench.h"
#include "dialog/import/import_dlg.h"
#include "tests/control_steps.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path DataDir = fs::path(KERRIN_BINARY_DIR) / "bench-data";

double ms_since(const Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

fs::path workbook()
{
  const fs::path path = DataDir / "import-100k-rows.xlsx";
  if (fs::exists(path)) return path;
  fs::create_directories(DataDir);
  tbx::excel::Workbook book;
  const auto text = [](tbx::excel::Cell& cell, std::wstring value) {
    cell.kind = tbx::excel::Cell::Text;
    cell.text = std::move(value);
  };
  for (const wchar_t* name : {L"Table", L"Other"}) {
    auto& sheet = book.append(name);
    const wchar_t* heads[] = {L"FROM", L"TO", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"};
    for (std::uint32_t c = 0; c < 10; ++c) text(sheet.cell({c, 0}), heads[c]);
    for (std::uint32_t r = 1; r <= 100'000; ++r) {
      sheet.cell({0, r}).set_number(r - 1.0);
      sheet.cell({1, r}).set_number(double(r));
      for (std::uint32_t c = 2; c < 8; ++c) sheet.cell({c, r}).set_number(r * 0.5 + c);
      text(sheet.cell({8, r}), L"sandstone");
      text(sheet.cell({9, r}), L"row " + std::to_wstring(r));
    }
  }
  book.save(path.wstring());
  return path;
}

fs::path text_file()
{
  const fs::path path = DataDir / "import-200k-rows.txt";
  if (fs::exists(path)) return path;
  fs::create_directories(DataDir);
  std::ofstream out(path, std::ios::binary);
  out << "DEPTH\tGR\tSP\tRS\tRD\tNPHI\tRHOB\tDT\tCALI\n";
  for (int r = 0; r < 200'000; ++r) {
    out << 1000 + r * 0.1;
    for (int c = 0; c < 8; ++c) out << '\t' << (r % 977) * 0.25 + c;
    out << '\n';
  }
  return path;
}

using control_steps::find_child;

template <class Control>
void choose(Control* control, const int item, const wxEventType type)
{
  control_steps::select(control, item, type);
  app_bench::handle_pending_events();
}

void BM_WorkbookIntoTableTrack(benchmark::State& state)
{
  const fs::path path = workbook();
  double open_ms = 0, switch_ms = 0, import_ms = 0;
  testing_support::reset_peak();
  for (auto _ : state) {
    krb::BodyTable track;
    track.set_name(L"Table");
    track.cols().sizes.assign(10, 10.0);
    auto start = Clock::now();
    dialog::table::ImportDlg dlg(path.wstring(), track);
    app_bench::handle_pending_events();
    open_ms = ms_since(start);
    auto* list = find_child<wxListBox>(dlg.file_window());
    start = Clock::now();
    choose(list, 1, wxEVT_LISTBOX);
    switch_ms = ms_since(start);
    if (!dlg.import_button()->IsEnabled()) {
      state.SkipWithError("the preview refused the sheet");
      return;
    }
    start = Clock::now();
    dlg.do_import();
    import_ms = ms_since(start);
  }
  state.counters["open_ms"] = open_ms;
  state.counters["switch_ms"] = switch_ms;
  state.counters["import_ms"] = import_ms;
  state.counters["peak_mb"] = testing_support::peak_mb();
}

void BM_TextIntoCurvesTrack(benchmark::State& state)
{
  const fs::path path = text_file();
  double open_ms = 0, delimiter_ms = 0, import_ms = 0;
  testing_support::reset_peak();
  for (auto _ : state) {
    krb::BodyCurves track;
    auto start = Clock::now();
    dialog::table::ImportDlg dlg(path.wstring(), track);
    app_bench::handle_pending_events();
    open_ms = ms_since(start);
    auto* choice = find_child<wxChoice>(dlg.file_window());
    choose(choice, 1, wxEVT_CHOICE);  // Semicolon: one column per line
    start = Clock::now();
    choose(choice, 0, wxEVT_CHOICE);  // back to Tab
    delimiter_ms = ms_since(start);
    if (!dlg.import_button()->IsEnabled()) {
      state.SkipWithError("the preview refused the text");
      return;
    }
    start = Clock::now();
    dlg.do_import();
    import_ms = ms_since(start);
  }
  state.counters["open_ms"] = open_ms;
  state.counters["delimiter_ms"] = delimiter_ms;
  state.counters["import_ms"] = import_ms;
  state.counters["peak_mb"] = testing_support::peak_mb();
}

}  // namespace

BENCHMARK(BM_WorkbookIntoTableTrack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextIntoCurvesTrack)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
