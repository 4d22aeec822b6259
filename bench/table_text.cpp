// A table as text both ways, 100,000 rows of 8 cells (numbers and Cyrillic words): the text
// form with its CP1251 file write (what a txt or csv export does), and reading the text back
// into a table (what a paste does). Beside them, Python's csv writer and reader on the same
// cells, timed inside the interpreter. Both ways should stay linear: well under a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <io/encoding.h>
#include <io/file.h>
#include <krb/table.h>

#include <testing/command.h>

namespace {

constexpr unsigned Rows = 100'000;
constexpr unsigned Columns = 8;

const std::filesystem::path Folder = std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data";

krb::Table make_table()
{
  const wchar_t* words[] = {L"глина", L"Sandstone", L"песчаник", L"-", L""};
  krb::Table table;
  table.resize(Columns, Rows);
  for (unsigned r = 0; r < Rows; ++r)
    for (unsigned c = 0; c < Columns; ++c)
      table.rows[r][c].text = c % 2 ? words[(r + c) % 5] : std::to_wstring(1000 + r * 0.125 + c);
  return table;
}

void BM_ToStrAndWriteCp1251(benchmark::State& state)
{
  const krb::Table table = make_table();
  std::filesystem::create_directories(Folder);
  const std::wstring path = (Folder / "table-text.txt").wstring();
  for (auto _ : state) io::File::write_string(path, table.to_str(L"\t"), io::Encoding::Ansi());
  state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(path)));
}

void BM_FromStr(benchmark::State& state)
{
  const std::wstring text = make_table().to_str(L"\t");
  for (auto _ : state) {
    krb::Table table;
    table.from_str(text);
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

// Python's csv module on the same cells: writing the file in cp1251, then reading it back.
void BM_PythonCsv(benchmark::State& state, bool write)
{
  std::filesystem::create_directories(Folder);
  const std::string path = (Folder / "table-text-python.txt").string();
  const std::string script =
      "import csv, sys, time\n"
      "words = ['глина', 'Sandstone', 'песчаник', '-', '']\n"
      "rows = [[str(1000 + r * 0.125 + c) if c % 2 == 0 else words[(r + c) % 5]\n"
      "         for c in range(8)] for r in range(100000)]\n"
      "t = time.perf_counter()\n"
      "if sys.argv[2] == 'write':\n"
      "    with open(sys.argv[1], 'w', newline='', encoding='cp1251') as f:\n"
      "        csv.writer(f, delimiter='\\t', lineterminator='\\n').writerows(rows)\n"
      "else:\n"
      "    with open(sys.argv[1], newline='', encoding='cp1251') as f:\n"
      "        back = list(csv.reader(f, delimiter='\\t'))\n"
      "print(time.perf_counter() - t)\n";
  if (!write) testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" + path + "' write");
  for (auto _ : state) {
    const auto r = testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" + path + "' " +
                                        (write ? "write" : "read"));
    double seconds = 0;
    if (std::sscanf(r.out.c_str(), "%lf", &seconds) != 1) {
      state.SkipWithError("python3 did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace

BENCHMARK(BM_ToStrAndWriteCp1251)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FromStr)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PythonCsv, write, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PythonCsv, read, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

BENCHMARK_MAIN();
