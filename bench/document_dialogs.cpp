// The document dialogs on large documents, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_document_dialogs):
//  - "Split to pages" of a body of 10 curves of 200,000 samples each into five pages (every
//    page clones the whole body before limiting its depths): time and peak resident memory;
//  - "Document parameters" filled with 2,000 parameters, then a 2,000-row paste.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/key_values.h>

#include <testing/peak_memory.h>

#include "app_bench.h"
#include "data/clipboard.h"
#include "dialog/document/split_dlg.h"
#include "dialog/document/values_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(const Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int Curves = 10;
constexpr int Samples = 200'000;
constexpr int Parameters = 2'000;

// A body of Curves curves of Samples values at a 0.1 m step, laid out at scale 200.
std::unique_ptr<krb::Document> logged_document()
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(L"/tmp/bench.krx");
  auto body = std::make_unique<krb::Body>();
  auto track = std::make_unique<krb::BodyCurves>();
  track->set_size(80);
  for (int c = 0; c < Curves; ++c) {
    auto* curve = new krb::curve::SDiagramm(L"C" + std::to_wstring(c), 0.1);
    auto& data = curve->edit_data();
    for (int i = 0; i < Samples; ++i) data.add(1000 + 0.1 * i, (i * (c + 3)) % 97);
    track->curves().push_back(curve);
  }
  body->append(std::move(track));
  doc->append(std::move(body));
  doc->update();
  return doc;
}

void BM_SplitFivePages(benchmark::State& state)
{
  const std::unique_ptr<krb::Document> doc = logged_document();
  // Five pages of a fifth of the body each.
  const double page_mm = doc->bounds().h / 5 + 1;
  for (auto _ : state) {
    testing_support::reset_peak();
    const double before_mb = testing_support::resident_mb();
    const Clock::time_point start = Clock::now();
    dialog::document::SplitDlg dlg(doc.get());
    dlg.height_ctrl()->SetValue(std::to_wstring(page_mm));
    double position = 0;
    int pages = 0;
    for (int number = 1; number <= 5; ++number)
      if (auto page = dlg.make_page(number, position)) ++pages;
    state.counters["split_ms"] = ms_since(start);
    state.counters["pages"] = pages;
    state.counters["peak_mb_over_source"] = testing_support::peak_mb() - before_mb;
    state.counters["peak_mb"] = testing_support::peak_mb();
  }
}

void BM_ParametersFillAndPaste(benchmark::State& state)
{
  krb::KeyValues values;
  std::wstring pasted;
  for (int i = 0; i < Parameters; ++i) {
    const std::wstring name = L"Parameter " + std::to_wstring(i);
    values.set_value(name, std::to_wstring(i));
    pasted += name + L"\tpasted " + std::to_wstring(i) + L"\n";
  }
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    dialog::document::ValuesDlg dlg(values);
    dlg.Show();
    app_bench::handle_pending_events();
    state.counters["fill_ms"] = ms_since(start);
    data::copy_text(pasted);
    start = Clock::now();
    wxCommandEvent paste(wxEVT_TOOL, wxID_PASTE);
    dlg.GetEventHandler()->ProcessEvent(paste);
    app_bench::handle_pending_events();
    state.counters["paste_ms"] = ms_since(start);
    if (dlg.values().get_value(L"Parameter 1999") != L"pasted 1999")
      state.SkipWithError("the paste did not reach the grid");
    dlg.Hide();
  }
}

}  // namespace

BENCHMARK(BM_SplitFivePages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParametersFillAndPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
