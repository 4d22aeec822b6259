// Printing a long document through the file printer: the document of bench_document_update
// (1000 m at 1:200, 5 m tall; 8 curves tracks, rock, table and text tracks of 2,000
// intervals) cut into 20 sheets, one job. Reported: the whole job, and per sheet, for curves
// of 100,000 and 1,000,000 samples; beside it the same job of 20 blank sheets (the PDF job
// alone). Each sheet draws the whole document; the renderer skips what lies outside the
// sheet. Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_print

#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <gx/print/printer.h>

#include "data/print/valid_printout.h"
#include "full_document.h"
#include "gui_bench_main.h"
#include "pane/center/document_page.h"

namespace {

constexpr int Sheets = 20;

wxFrame* g_frame = nullptr;

// 20 sheets of A4's printable size from the top of the document down to its end.
gx::print::Layout sheets(const gx::Rect& document)
{
  gx::print::Layout layout;
  for (int i = 0; i < Sheets; ++i)
    layout.pages.push_back({0, document.y + i * (document.h - 287) / (Sheets - 1), 200, 287});
  return layout;
}

struct BlankSheets : gx::print::SimplePrintout {
  using SimplePrintout::SimplePrintout;
  void draw_page(gx::gui::Graphics&) const override {}
};

class Jobs {
 public:
  Jobs()
  {
    m_dir = std::filesystem::temp_directory_path() / "kerrin-bench-print";
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    gx::print::set_output_folder(m_dir.wstring());
    m_printer = std::make_unique<gx::print::Printer>(L"File printer");
  }
  ~Jobs()
  {
    m_printer.reset();
    gx::print::set_output_folder(L"");
    std::filesystem::remove_all(m_dir);
  }
  gx::print::Printer& printer() { return *m_printer; }

 private:
  std::filesystem::path m_dir;
  std::unique_ptr<gx::print::Printer> m_printer;
};

// Prints printout's sheets once per iteration; the counters give the time of one sheet.
template <class MakePrintout>
void print_jobs(benchmark::State& state, const gx::Rect& document, MakePrintout&& make)
{
  Jobs jobs;
  double total_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    jobs.printer().print(make());
    total_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["sheets"] = Sheets;
  state.counters["doc_height_mm"] = document.h;
  state.counters["ms_per_sheet"] = total_ms / double(state.iterations()) / Sheets;
}

void BM_PrintDocument(benchmark::State& state)
{
  full_document::Sheet sheet = full_document::build(false, std::size_t(state.range(0)));
  const gx::Rect bounds = sheet.doc->bounds();
  auto* page = new pane::center::DocumentPage(g_frame, std::move(sheet.doc));
  const gx::print::Layout layout = sheets(bounds);
  print_jobs(state, bounds,
             [&] { return std::make_unique<data::print::ValidPrintout>(*page, layout); });
  state.counters["samples_per_curve"] = double(state.range(0));
  page->Destroy();
}
BENCHMARK(BM_PrintDocument)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PrintBlankSheetsPeer(benchmark::State& state)
{
  const gx::Rect bounds = full_document::build(false, 1000).doc->bounds();
  print_jobs(state, bounds, [&] { return std::make_unique<BlankSheets>(sheets(bounds)); });
}
BENCHMARK(BM_PrintBlankSheetsPeer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
