// The table import dialog on large sources, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_table_import_dialog):
//  - an xlsx of 100,000 rows by 10 columns (from and to depths, 6 numbers, 2 texts; written by
//    the project's xlsx writer on the first run under the build folder, never committed) into
//    a table track: opening the dialog to its first preview (the sheet is preselected by the
//    track's name), a switch to the other sheet of the same size, the import;
//  - a tab-separated text of 200,000 rows (depth and 8 curves) into a curves track: opening to
//    the first preview, a delimiter change back to Tab, the import;
//  - the values import from nwind.mdb with 30 keys, opening the dialog (its database search).
// Each step's wall and CPU time are counters in ms, with the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include <io/file.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <krb/key_values.h>
#include <krb/table.h>
#include <tbx/excel/workbook.h>

#include <testing/peak_memory.h>

#include "app_bench.h"
#include "dialog/table/import_dlg.h"
#include "tests/control_steps.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path DataDir = fs::path(KERRIN_BINARY_DIR) / "bench-data";

double ms_since(const Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's CPU time in ms: on a loaded machine the wall time says little.
double cpu_ms()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A step's wall time under name, its CPU time under name with "_cpu" before "_ms".
class Step {
 public:
  explicit Step(benchmark::State& state) : m_state(state) {}
  void restart()
  {
    m_wall = Clock::now();
    m_cpu = cpu_ms();
  }
  void record(const std::string& name)
  {
    m_state.counters[name + "_ms"] = ms_since(m_wall);
    m_state.counters[name + "_cpu_ms"] = cpu_ms() - m_cpu;
  }

 private:
  benchmark::State& m_state;
  Clock::time_point m_wall = Clock::now();
  double m_cpu = cpu_ms();
};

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

using PanelStep = std::function<void(wxWindow&)>;

// Times the three steps of one import of path into track: opening the dialog to its first
// preview, the reload that reload makes in the source panel (named reload_counter; after the
// untimed prepare), the import.
void measure(benchmark::State& state, const fs::path& path, krb::Block& track,
             const PanelStep& prepare, const PanelStep& reload, const char* reload_counter)
{
  Step step(state);
  dialog::table::ImportDlg dlg(path.wstring(), track);
  app_bench::handle_pending_events();
  step.record("open");
  prepare(*dlg.file_window());
  step.restart();
  reload(*dlg.file_window());
  step.record(reload_counter);
  if (!dlg.import_button()->IsEnabled()) {
    state.SkipWithError("the preview refused the source");
    return;
  }
  step.restart();
  dlg.do_import();
  step.record("import");
  state.counters["peak_mb"] = testing_support::peak_mb();
}

void BM_WorkbookIntoTableTrack(benchmark::State& state)
{
  const fs::path path = workbook();
  testing_support::reset_peak();
  for (auto _ : state) {
    krb::BodyTable track;
    track.set_name(L"Table");  // preselects the first sheet
    track.cols().sizes.assign(10, 10.0);
    measure(
        state, path, track, [](wxWindow&) {},
        [](wxWindow& panel) { choose(find_child<wxListBox>(&panel), 1, wxEVT_LISTBOX); }, "switch");
  }
}

void BM_TextIntoCurvesTrack(benchmark::State& state)
{
  const fs::path path = text_file();
  testing_support::reset_peak();
  for (auto _ : state) {
    krb::BodyCurves track;
    measure(
        state, path, track,
        // Semicolon first: one column per line, shown whole and marked.
        [](wxWindow& panel) { choose(find_child<wxChoice>(&panel), 1, wxEVT_CHOICE); },
        [](wxWindow& panel) { choose(find_child<wxChoice>(&panel), 0, wxEVT_CHOICE); },
        "delimiter");
  }
}

// The values import from nwind.mdb with 30 keys: the dialog opens on the first table whose
// text column holds a key (find_data); 29 keys are nowhere, the last is a product's name.
void BM_ValuesFromDatabase(benchmark::State& state)
{
  const char* shared = std::getenv("KERRIN_TESTDATA");
  const fs::path data =
      shared ? fs::path(shared) : fs::path(KERRIN_SOURCE_DIR).parent_path() / "shared" / "testdata";
  const fs::path path = data / "access" / "nwind.mdb";
  if (!fs::exists(path)) {
    state.SkipWithError("the shared test data is missing");
    return;
  }
  krb::KeyValues values;
  for (int i = 1; i < 30; ++i) values.set_value(L"Parameter " + std::to_wstring(i), L"");
  values.set_value(L"Tofu", L"");
  for (auto _ : state) {
    const auto start = Clock::now();
    dialog::table::ImportDlg dlg(path.wstring(), values);
    app_bench::handle_pending_events();
    state.counters["open_ms"] = ms_since(start);
  }
}

// The peers: what the sources' readers alone take for the same files.
void BM_WorkbookReaderOnly(benchmark::State& state)
{
  const fs::path path = workbook();
  for (auto _ : state) {
    tbx::excel::Workbook book(path.wstring(), true);
    benchmark::DoNotOptimize(book.sheet(std::size_t(1)).cells.size());
  }
}

void BM_TextReaderOnly(benchmark::State& state)
{
  const fs::path path = text_file();
  for (auto _ : state) {
    // As the text panel reads: the file's bytes decoded and split in one pass.
    const std::vector<unsigned char> bytes = io::File::read(path.wstring());
    krb::Table table;
    table.from_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     L'\t', false);
    benchmark::DoNotOptimize(table.row_count());
  }
}

}  // namespace

BENCHMARK(BM_ValuesFromDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkbookReaderOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextReaderOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorkbookIntoTableTrack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextIntoCurvesTrack)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
