// Reading Excel workbooks: an xlsx of 100,000 rows by 10 columns (8 numbers, 2 texts
// through shared strings, written by the system's own writer) and an xls of 65,536 rows by
// 10 columns (the most the format holds, written by python3-xlwt), each beside a Python
// reader of the same file: openpyxl in read-only mode for the xlsx, xlrd for the xls.
// The files are made on the first run under the build folder and never committed. Times
// of the Python readers are taken inside the interpreter (its start is not counted).
// Peak memory is the resident high-water mark of the run (reset before it), or of the
// Python process.
//
// Whole/*: as whole processes, alternating in one run (bench/excel_python.py the peers): the
// xlsx read whole into a workbook beside openpyxl; the xls as the table import dialog reads
// it (the sheets that hold cells listed, the first one's cells copied into a table) beside
// xlrd. Each job frees what it read, as the program does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <io/str.h>
#include <krb/table.h>
#include <tbx/excel/workbook.h>

#include <testing/command.h>
#include <testing/peak_memory.h>

#include "whole_process.h"

namespace {

const std::filesystem::path DataDir = std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data";
const std::filesystem::path XlsxFile = DataDir / "excel-100000x10.xlsx";
const std::filesystem::path XlsFile = DataDir / "excel-65536x10.xls";

void make_xlsx()
{
  if (std::filesystem::exists(XlsxFile)) return;
  std::filesystem::create_directories(DataDir);
  tbx::excel::Workbook book;
  tbx::excel::Sheet& sheet = book.append(L"Data");
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> value(-5000, 5000);
  for (std::uint32_t row = 0; row < 100000; ++row) {
    for (std::uint32_t column = 0; column < 8; ++column)
      sheet.cell(tbx::excel::Coord(column, row)).set_number(value(random));
    for (std::uint32_t column = 8; column < 10; ++column) {
      tbx::excel::Cell& cell = sheet.cell(tbx::excel::Coord(column, row));
      cell.kind = tbx::excel::Cell::Text;
      cell.text = (column == 8 ? L"скважина " : L"zone ") + io::Str::from_int(random() % 2000);
    }
  }
  book.save(XlsxFile.wstring());
}

// Runs a Python script that prints "seconds peak_MB cells"; false when it did not run.
bool run_python(const std::string& script, const std::filesystem::path& file, double& seconds,
                double& peak, double& cells)
{
  auto r = testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" + file.string() + "'");
  bool ok = std::sscanf(r.out.c_str(), "%lf %lf %lf", &seconds, &peak, &cells) == 3;
  return r.status == 0 && ok;
}

bool make_xls()
{
  if (std::filesystem::exists(XlsFile)) return true;
  std::filesystem::create_directories(DataDir);
  const std::string script =
      "import random, sys, xlwt\n"
      "random.seed(2026)\n"
      "book = xlwt.Workbook(encoding='utf-8')\n"
      "sheet = book.add_sheet('Data')\n"
      "for r in range(65536):\n"
      "    row = sheet.row(r)\n"
      "    for c in range(8):\n"
      "        row.set_cell_number(c, random.uniform(-5000, 5000))\n"
      "    row.set_cell_text(8, 'скважина %d' % random.randrange(2000))\n"
      "    row.set_cell_text(9, 'zone %d' % random.randrange(2000))\n"
      "    if r % 4096 == 0: sheet.flush_row_data()\n"
      "book.save(sys.argv[1])\n"
      "print(0, 0, 0)\n";
  double a, b, c;
  return run_python(script, XlsFile, a, b, c);
}

void read_with_kerrin(benchmark::State& state, const std::filesystem::path& file)
{
  double peak = 0, free_ms = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    auto book = std::make_unique<tbx::excel::Workbook>(file.wstring(), true);
    cells = book->sheet(0).cells.size();
    benchmark::DoNotOptimize(cells);
    peak = testing_support::peak_mb();
    // Freeing the workbook is timed apart, as the Python readers' teardown is not timed.
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    book.reset();
    free_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
  state.counters["cells"] = double(cells);
  state.counters["free_ms"] = free_ms;
}

void read_with_python(benchmark::State& state, const std::string& script,
                      const std::filesystem::path& file)
{
  double peak = 0, cells = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!run_python(script, file, seconds, peak, cells)) {
      state.SkipWithError("python3 did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = peak;
  state.counters["cells"] = cells;
}

void BM_KerrinXlsx(benchmark::State& state)
{
  make_xlsx();
  read_with_kerrin(state, XlsxFile);
}

// Every value of every row, as a table import would take them.
void BM_OpenpyxlReadOnly(benchmark::State& state)
{
  make_xlsx();
  read_with_python(state,
                   "import openpyxl, resource, sys, time\n"
                   "t = time.perf_counter()\n"
                   "book = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                   "rows = [row for sheet in book for row in sheet.iter_rows(values_only=True)]\n"
                   "t = time.perf_counter() - t\n"
                   "cells = sum(v is not None for row in rows for v in row)\n"
                   "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, cells)\n",
                   XlsxFile);
}

void BM_KerrinXls(benchmark::State& state)
{
  if (!make_xls()) {
    state.SkipWithError("python3-xlwt did not make the xls");
    return;
  }
  read_with_kerrin(state, XlsFile);
}

void BM_Xlrd(benchmark::State& state)
{
  if (!make_xls()) {
    state.SkipWithError("python3-xlwt did not make the xls");
    return;
  }
  read_with_python(
      state,
      "import xlrd, resource, sys, time\n"
      "t = time.perf_counter()\n"
      "book = xlrd.open_workbook(sys.argv[1])\n"
      "rows = [sheet.row_values(r) for sheet in book.sheets() for r in range(sheet.nrows)]\n"
      "t = time.perf_counter() - t\n"
      "cells = sum(len(row) for row in rows)\n"
      "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, cells)\n",
      XlsFile);
}

// --- whole processes -------------------------------------------------------------------------

std::map<std::string, double> xlsx_job(const std::vector<std::string>&)
{
  tbx::excel::Workbook book(XlsxFile.wstring(), true);
  return {{"cells", double(book.sheet(0).cells.size())}};
}

// As the import dialog: the sheets with cells listed, the chosen one's cells moved into a table.
std::map<std::string, double> xls_import_job(const std::vector<std::string>&)
{
  tbx::excel::Workbook book(XlsFile.wstring(), false);
  std::size_t listed = 0;
  for (std::size_t i = 0; i < book.names().size(); ++i) listed += book.has_cells(i);
  krb::Table table;
  double cells = 0;
  book.read_cells(0, [&](const tbx::excel::Coord& at, tbx::excel::Cell& cell) {
    table.set_cell(
        at.column, at.row,
        krb::ColorCell(std::move(cell.text), gx::Color(cell.colour.value), gx::Color::WHITE));
    ++cells;
  });
  return {{"sheets", double(listed)}, {"cells", cells}};
}

void BM_WholeXlsxVsOpenpyxl(benchmark::State& state)
{
  make_xlsx();
  whole_process::versus(state, whole_process::job("xlsx"),
                        whole_process::python("excel_python.py", {"openpyxl", XlsxFile.string()}),
                        "openpyxl");
}

void BM_WholeXlsImportVsXlrd(benchmark::State& state)
{
  if (!make_xls()) {
    state.SkipWithError("python3-xlwt did not make the xls");
    return;
  }
  whole_process::versus(state, whole_process::job("xls-import"),
                        whole_process::python("excel_python.py", {"xlrd", XlsFile.string()}),
                        "xlrd");
}

}  // namespace

BENCHMARK(BM_WholeXlsxVsOpenpyxl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeXlsImportVsXlrd)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_KerrinXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenpyxlReadOnly)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_KerrinXls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Xlrd)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char** argv)
{
  return whole_process::main(argc, argv, {{"xlsx", xlsx_job}, {"xls-import", xls_import_job}});
}
