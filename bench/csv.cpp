// Reading a 100 MB CSV (8 numbers and 2 texts per row) into a document table, UTF-8
// decoding included (from the file in pieces, and from the whole decoded text), beside Python's
// csv.reader keeping every row in a list, pandas.read_csv (a typed frame: numbers as float64,
// not texts) and a bare std::from_chars pass over the same bytes. The
// file is made on the first run under the build folder and never committed. Peak memory is the
// resident high-water mark of the run (reset before it), or of the Python process.
//
// Whole/*: as whole processes, alternating in one run: the file read into a table (the table
// freed at the end, as closing the import frees it) beside csv.reader or pandas.read_csv
// (bench/csv_python.py).

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <io/encoding.h>
#include <krb/table.h>

#include <testing/command.h>
#include <testing/peak_memory.h>

#include "whole_process.h"

namespace {

const std::filesystem::path DataFile =
    std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data" / "csv-100mb.csv";
constexpr std::uintmax_t DataSize = 100u << 20;

void make_file()
{
  if (std::filesystem::exists(DataFile) && std::filesystem::file_size(DataFile) >= DataSize) return;
  std::filesystem::create_directories(DataFile.parent_path());
  std::ofstream out(DataFile, std::ios::binary);
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> value(-5000, 5000);
  const char* names[] = {"\"Борисов, А-12\"", "well_17", "\"say \"\"hi\"\"\"", "Sandstone",
                         "глина"};
  std::uintmax_t written = 0;
  char buf[64];
  std::string line;
  while (written < DataSize) {
    line.clear();
    for (int i = 0; i < 8; ++i) {
      auto r = std::to_chars(buf, buf + sizeof buf, value(random), std::chars_format::fixed, 4);
      line.append(buf, r.ptr);
      line += ',';
    }
    line += names[random() % 5];
    line += ',';
    line += names[random() % 5];
    line += '\n';
    out << line;
    written += line.size();
  }
}

std::string read_bytes()
{
  std::string bytes(std::filesystem::file_size(DataFile), '\0');
  std::ifstream(DataFile, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

// Times fill(table) on a new table per iteration, with the peak memory and the cell count.
template <class Fill>
void measure_table(benchmark::State& state, const Fill& fill)
{
  make_file();
  double peak = 0, free_ms = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    auto table = std::make_unique<krb::Table>();
    fill(*table);
    cells = std::size_t(table->row_count()) * table->col_count();
    benchmark::DoNotOptimize(table->rows.data());
    peak = testing_support::peak_mb();
    // Freeing the table is timed apart, as the Python reader's teardown is not timed.
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    table.reset();
    free_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
  state.counters["cells"] = double(cells);
  state.counters["free_ms"] = free_ms;
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(DataFile)));
}

// The file read in pieces, each decoded and split as it comes, as the import dialog reads
// text files.
void BM_KerrinTable(benchmark::State& state)
{
  measure_table(state, [](krb::Table& table) { table.from_file(DataFile.wstring(), L',', false); });
}

// The whole text decoded first, then split (pasted text and callers holding a text).
void BM_KerrinTableFromText(benchmark::State& state)
{
  measure_table(state, [](krb::Table& table) {
    std::wstring text = io::Encoding::utf8_to_wide(read_bytes());
    table.from_str(text, L',', false);
  });
}

void BM_FromCharsPass(benchmark::State& state)
{
  make_file();
  double peak = 0, sum = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    std::string bytes = read_bytes();
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    sum = 0;
    while (p < end) {
      for (int i = 0; i < 8; ++i) {
        double v = 0;
        p = std::from_chars(p, end, v).ptr + 1;  // past the comma
        sum += v;
      }
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
      p = eol ? eol + 1 : end;
    }
    benchmark::DoNotOptimize(sum);
    peak = testing_support::peak_mb();
  }
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(DataFile)));
}

// A Python reader of the file, timed inside the interpreter, so its start is not counted; read
// is the statement that leaves the rows in rows.
void python(benchmark::State& state, const std::string& imports, const std::string& read)
{
  make_file();
  const std::string script = "import " + imports +
                             ", resource, sys, time\n"
                             "t = time.perf_counter()\n" +
                             read +
                             "t = time.perf_counter() - t\n"
                             "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / "
                             "1024.0, len(rows))\n";
  double peak = 0;
  for (auto _ : state) {
    auto r =
        testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" + DataFile.string() + "'");
    double seconds = 0, rows = 0;
    if (std::sscanf(r.out.c_str(), "%lf %lf %lf", &seconds, &peak, &rows) != 3) {
      state.SkipWithError("python3 did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(DataFile)));
}

// Python's csv.reader, every row kept in a list.
void BM_PythonCsvReader(benchmark::State& state)
{
  python(state, "csv",
         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
         "    rows = list(csv.reader(f))\n");
}

void BM_PandasReadCsv(benchmark::State& state)
{
  python(state, "pandas", "rows = pandas.read_csv(sys.argv[1], header=None, encoding='utf-8')\n");
}

// --- whole processes -------------------------------------------------------------------------

std::map<std::string, double> table_job(const std::vector<std::string>&)
{
  krb::Table table;
  table.from_file(DataFile.wstring(), L',', false);
  return {{"rows", double(table.row_count())},
          {"cells", double(table.row_count()) * table.col_count()}};
}

void whole(benchmark::State& state, const char* peer)
{
  make_file();
  whole_process::versus(state, whole_process::job("table"),
                        whole_process::python("csv_python.py", {peer, DataFile.string()}), peer);
}

void BM_WholeVsCsvReader(benchmark::State& state)
{
  whole(state, "reader");
}

void BM_WholeVsPandas(benchmark::State& state)
{
  whole(state, "pandas");
}

}  // namespace

BENCHMARK(BM_WholeVsCsvReader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeVsPandas)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_KerrinTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KerrinTableFromText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FromCharsPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonCsvReader)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_PandasReadCsv)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char** argv)
{
  return whole_process::main(argc, argv, {{"table", table_job}});
}
