// The import of document values from an Access database, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_values_import): ../shared/testdata/access/nwind.mdb
// with 30 parameter names (product names): opening the dialog, which finds the first table
// that holds one of the names and previews the pairs, then the import. Each step's time is a
// counter in ms, with the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <wx/button.h>

#include <krb/key_values.h>

#include <testing/peak_memory.h>
#include <testing/testdata.h>

#include "app_bench.h"
#include "dialog/table/import_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds since start, so 1,500 microseconds give 1.5. The clock is steady, so a
// change of the system time can't distort a span.
double ms_since(const Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first 30 product names of the database's Products table.
krb::KeyValues product_keys()
{
  const wchar_t* names[] = {L"Chai",
                            L"Chang",
                            L"Aniseed Syrup",
                            L"Chef Anton's Cajun Seasoning",
                            L"Chef Anton's Gumbo Mix",
                            L"Grandma's Boysenberry Spread",
                            L"Uncle Bob's Organic Dried Pears",
                            L"Northwoods Cranberry Sauce",
                            L"Mishi Kobe Niku",
                            L"Ikura",
                            L"Queso Cabrales",
                            L"Queso Manchego La Pastora",
                            L"Konbu",
                            L"Tofu",
                            L"Genen Shouyu",
                            L"Pavlova",
                            L"Alice Mutton",
                            L"Carnarvon Tigers",
                            L"Teatime Chocolate Biscuits",
                            L"Sir Rodney's Marmalade",
                            L"Sir Rodney's Scones",
                            L"Gustaf's Kn\u00e4ckebr\u00f6d",
                            L"Tunnbr\u00f6d",
                            L"Guaran\u00e1 Fant\u00e1stica",
                            L"NuNuCa Nu\u00df-Nougat-Creme",
                            L"Gumb\u00e4r Gummib\u00e4rchen",
                            L"Schoggi Schokolade",
                            L"R\u00f6ssle Sauerkraut",
                            L"Th\u00fcringer Rostbratwurst",
                            L"Nord-Ost Matjeshering"};
  krb::KeyValues values;
  for (const wchar_t* name : names) values.set_value(name, L"");
  return values;
}

void BM_ValuesFromAccess(benchmark::State& state)
{
  const std::filesystem::path path = testing_support::testdata("access/nwind.mdb");
  // Without the database the run is reported as an error, and the return comes before the timing
  // loop is entered.
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("../shared/testdata/access/nwind.mdb is absent");
    return;
  }
  // Declared outside the loop because the counters are set after it; each pass overwrites them, so
  // they would hold the last pass only.
  double open_ms = 0, import_ms = 0;
  testing_support::reset_peak();
  for (auto _ : state) {
    // Built anew in each pass, so an import never starts from values an earlier one has filled in.
    // Declared before the dialog, it is also destroyed after it.
    krb::KeyValues values = product_keys();
    auto start = Clock::now();
    dialog::table::ImportDlg dlg(path.wstring(), values);
    // Inside the timed span, so that events left pending by the constructor count towards opening.
    app_bench::handle_pending_events();
    open_ms = ms_since(start);
    // A disabled button is taken to mean that no name matched; the return then leaves the counters
    // unset.
    if (!dlg.import_button()->IsEnabled()) {
      state.SkipWithError("no parameter was found in the database");
      return;
    }
    // Restarted here so that the button check falls into neither span.
    start = Clock::now();
    dlg.do_import();
    import_ms = ms_since(start);
  }
  // The benchmark's own time is wider than the two spans together: it also takes in building the
  // keys and destroying the dialog.
  state.counters["open_ms"] = open_ms;
  state.counters["import_ms"] = import_ms;
  state.counters["peak_mb"] = testing_support::peak_mb();
}

}  // namespace

BENCHMARK(BM_ValuesFromAccess)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dialog needs a wxWidgets application, so app_bench::run takes the place of BENCHMARK_MAIN.
int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
