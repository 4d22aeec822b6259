// Reading a 130 MB LAS 2.0 file (500,000 rows x 20 curves, 4 decimals, about 1 % NULL) and
// turning its 19 value columns into curves, in rising and in falling depth order, beside
// numpy.loadtxt and pandas.read_csv over the same data section. The files are made on the
// first run under the build folder and never committed. Peak memory is the resident
// high-water mark of the run (reset before it), or of the Python process.
//
// whole/*: as whole processes, one after the other in the same run: the reader alone (the
// file read and its 19 curves made), the same curves put into a curves track as the import
// command puts them (each given its saved look) and laid out as the document it joins is
// laid out next, and numpy.loadtxt. Each process reports its job's time, its wall time and
// its peak memory; the track's job also reports its steps (read_ms, arrange_ms, layout_ms) and
// the layout after a change of every curve's look, in the memory of the first (relayout_ms).
// whole/import: the import command's own order: the new curves laid out once with the look
// they are made with, given their looks as the command gives them (a preset's, or a scale
// fitted to the values), and laid out once more.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <io/encoding.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/document/document.h>
#include <krb/fmt/las/file.h>

#include <testing/command.h>
#include <testing/peak_memory.h>

#include "whole_process.h"

namespace {

constexpr int Rows = 500000;
constexpr int Curves = 20;  // the depth included

std::filesystem::path data_file(bool rising)
{
  return std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data" /
         (rising ? "las-rising-500k.las" : "las-falling-500k.las");
}

void make_file(bool rising)
{
  const auto path = data_file(rising);
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) > (120u << 20)) return;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const double step = 0.1, first = rising ? 1000.0 : 1000.0 + step * (Rows - 1);
  const double last = rising ? 1000.0 + step * (Rows - 1) : 1000.0;
  char buf[64];
  auto number = [&](double v) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    return std::string(buf, r.ptr);
  };
  out << "~VERSION INFORMATION\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
         " WRAP.   NO  : ONE LINE PER DEPTH STEP\n~WELL INFORMATION\n"
      << " STRT.M  " << number(first) << " : START DEPTH\n STOP.M  " << number(last)
      << " : STOP DEPTH\n STEP.M  " << number(rising ? step : -step)
      << " : STEP\n NULL.    -999.2500 : NULL VALUE\n WELL.   BENCH 1 : WELL\n~CURVE INFORMATION\n"
      << " DEPT.M   : DEPTH\n";
  for (int c = 1; c < Curves; ++c) out << " C" << c << ".UNIT  : CURVE " << c << "\n";
  out << "~A\n";
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> value(-5000, 5000);
  std::string line;
  for (int r = 0; r < Rows; ++r) {
    line.clear();
    const int k = rising ? r : Rows - 1 - r;
    line += number(1000.0 + step * k);
    for (int c = 1; c < Curves; ++c) {  // columns aligned at 13 characters, as loggers write
      const std::string text =
          random() % 100 == 0 ? std::string("-999.2500") : number(value(random));
      line.append(13 - std::min<std::size_t>(text.size(), 12), ' ');
      line += text;
    }
    line += '\n';
    out << line;
  }
}

void kerrin(benchmark::State& state, bool rising)
{
  make_file(rising);
  const std::wstring path = io::Encoding::utf8_to_wide(data_file(rising).string());
  double peak = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    krb::fmt::las::File file(path, io::Encoding::cp1251);
    std::size_t samples = 0;
    for (unsigned column = 1; column < file.curves.size(); ++column) {
      auto curve = file.create(column);
      benchmark::DoNotOptimize(curve.get());
      ++samples;
    }
    peak = testing_support::peak_mb();
    benchmark::DoNotOptimize(samples);
  }
  state.counters["peak_MB"] = peak;
  state.counters["file_MB"] = double(std::filesystem::file_size(data_file(rising))) / (1 << 20);
}

void BM_KerrinRising(benchmark::State& state)
{
  kerrin(state, true);
}
void BM_KerrinFalling(benchmark::State& state)
{
  kerrin(state, false);
}

// The data section only (skiprows past the header), timed inside the interpreter.
void python(benchmark::State& state, const std::string& read)
{
  make_file(true);
  const std::string script =
      "import resource, sys, time\n"
      "import numpy, pandas\n"
      "t = time.perf_counter()\n"
      "with open(sys.argv[1]) as f:\n"
      "    skip = next(i for i, l in enumerate(f) if l.startswith('~A')) + 1\n" +
      read +
      "t = time.perf_counter() - t\n"
      "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, len(data))\n";
  double peak = 0;
  for (auto _ : state) {
    auto r = testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" +
                                  data_file(true).string() + "'");
    double seconds = 0, rows = 0;
    if (std::sscanf(r.out.c_str(), "%lf %lf %lf", &seconds, &peak, &rows) != 3) {
      state.SkipWithError("python3 with numpy and pandas did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = peak;
}

void BM_NumpyLoadtxt(benchmark::State& state)
{
  python(state, "data = numpy.loadtxt(sys.argv[1], skiprows=skip)\n");
}

void BM_PandasReadCsv(benchmark::State& state)
{
  python(state, "data = pandas.read_csv(sys.argv[1], sep=r'\\s+', skiprows=skip, header=None)\n");
}

// --- whole processes -------------------------------------------------------------------------

using whole_process::ms_since;

std::map<std::string, double> reader_job(const std::vector<std::string>&)
{
  krb::fmt::las::File file(io::Encoding::utf8_to_wide(data_file(true).string()),
                           io::Encoding::cp1251);
  std::vector<std::unique_ptr<krb::curve::Curve>> curves;
  for (unsigned column = 1; column < file.curves.size(); ++column)
    curves.push_back(file.take(column));
  return {{"curves", double(curves.size())}};
}

// As the import command and the layout after it: the file read and its curves put into the
// track, each given its saved look; the file let go; then the document laid out.
std::map<std::string, double> track_job(const std::vector<std::string>&)
{
  auto start = std::chrono::steady_clock::now();
  krb::Document doc;
  auto& track = static_cast<krb::BodyCurves&>(
      doc.append(std::make_unique<krb::Body>()).append(std::make_unique<krb::BodyCurves>()));
  doc.update();
  double read_ms = 0;
  {
    krb::fmt::las::File file(io::Encoding::utf8_to_wide(data_file(true).string()),
                             io::Encoding::cp1251);
    read_ms = ms_since(start);
    for (unsigned column = 1; column < file.curves.size(); ++column) {
      track.curves().push_back(file.take(column).release());
      track.curves().back().arrange();
    }
  }
  const double arrange_ms = ms_since(start) - read_ms;
  const auto layout = std::chrono::steady_clock::now();
  doc.update();
  const double layout_ms = ms_since(layout);
  const double job_ms = ms_since(start);
  // The same views built again after a change of look, in the memory of the first: the work
  // without the fresh memory's cost. Not part of the job's time.
  for (krb::curve::Curve& c : track.curves()) {
    gx::Pen pen = c.pen();
    pen.width += 0.1;
    c.set_pen(pen);
  }
  const auto relayout = std::chrono::steady_clock::now();
  doc.update();
  const double relayout_ms = ms_since(relayout);
  // Where the view's bytes go: its polylines and their points.
  double polylines = 0, points = 0, bytes = 0;
  for (const krb::curve::Curve& c : track.curves()) {
    const auto& lines = c.view().lines;
    polylines += double(lines.size());
    points += double(lines.points().size());
    bytes += double(lines.bytes());
  }
  return {{"job_ms", job_ms},
          {"read_ms", read_ms},
          {"arrange_ms", arrange_ms},
          {"layout_ms", layout_ms},
          {"relayout_ms", relayout_ms},
          {"curves", double(track.curves().size())},
          {"view_polylines", polylines},
          {"view_points", points},
          {"view_MB", bytes / (1 << 20)}};
}

// In the import command's own order: the curves laid out with the look they are made with (the
// views held), then given their looks on that axis as the command gives them (a preset's, or a
// scale fitted to the values), their names and rulers stacked, then laid out again.
std::map<std::string, double> import_job(const std::vector<std::string>&)
{
  krb::Document doc;
  auto& track = static_cast<krb::BodyCurves&>(
      doc.append(std::make_unique<krb::Body>()).append(std::make_unique<krb::BodyCurves>()));
  doc.update();
  const auto start = std::chrono::steady_clock::now();
  {
    krb::fmt::las::File file(io::Encoding::utf8_to_wide(data_file(true).string()),
                             io::Encoding::cp1251);
    for (unsigned column = 1; column < file.curves.size(); ++column)
      track.curves().push_back(file.take(column).release());
    const krb::curve::HeldViews held;
    doc.update();
  }
  const double first_ms = ms_since(start);
  const auto arranging = std::chrono::steady_clock::now();
  track.arrange_looks(0);
  track.stack(0);
  const double arrange_ms = ms_since(arranging);
  doc.update();
  double points = 0;
  for (const krb::curve::Curve& c : track.curves())
    points += double(c.view().lines.points().size());
  return {{"first_layout_ms", first_ms},
          {"arrange_ms", arrange_ms},
          {"curves", double(track.curves().size())},
          {"view_points", points}};
}

void BM_WholeReader(benchmark::State& state)
{
  make_file(true);
  whole_process::versus(state, whole_process::job("reader"),
                        whole_process::python("las_numpy.py", {data_file(true).string()}), "numpy");
}

void BM_WholeTrack(benchmark::State& state)
{
  make_file(true);
  whole_process::versus(state, whole_process::job("track"), whole_process::job("reader"), "reader");
}

void BM_WholeImport(benchmark::State& state)
{
  make_file(true);
  whole_process::versus(state, whole_process::job("import"), whole_process::job("reader"),
                        "reader");
}

}  // namespace

BENCHMARK(BM_WholeReader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_KerrinRising)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KerrinFalling)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NumpyLoadtxt)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PandasReadCsv)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char** argv)
{
  return whole_process::main(
      argc, argv, {{"reader", reader_job}, {"track", track_job}, {"import", import_job}});
}
