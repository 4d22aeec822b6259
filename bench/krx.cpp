// Saving and opening a krx document of 10 curves of 100,000 samples, 2,000 rock intervals of
// 3 layers from a 300-glyph catalogue and 1,000 text intervals. The save is timed in its
// steps (preview, XML, deflate, file write) and whole; the open includes the layout every
// opened document gets. Beside them, Python's zipfile and expat over the same streams: reading
// and parsing every stream of the saved file (expat without namespaces, as fonts' align:x is
// no namespace; no tree is built), and deflating and writing them again.
// Peak memory is the resident high-water mark of the run (reset before it), or of the Python
// process.
//
// whole/save and whole/load: the long log of bench_render (8 curves tracks of 1,000,000
// samples) saved and opened as whole processes, beside numpy's savez_compressed and load of
// the same numbers (krx_numpy.py) in the same run. Besides each process's job time, wall time
// and peak memory: doc_MB, what the document itself holds (the process's resident memory with
// the document built and laid out, or opened, less what it held before), and bytes, the file.
// whole/save_sheet and whole/load_sheet: the same for the full sheet of bench_render (a header
// of 50 texts and a legend, 8 curves tracks of 1,000,000 samples, rock, table and text tracks
// of 2,000 intervals, a catalogue of 300 glyphs), beside numpy with its 8 curves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <io/encoding.h>
#include <io/file.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include <testing/command.h>
#include <testing/peak_memory.h>

#include "full_document.h"
#include "sheet_samples.h"
#include "sweep_curves.h"
#include "whole_process.h"

namespace {

constexpr int Curves = 10;
constexpr int CurvesPerTrack = 5;
constexpr std::size_t Samples = 100000;
constexpr double Step = 0.01;
constexpr int RockIntervals = 2000;
constexpr int TextIntervals = 1000;
constexpr int Glyphs = 300;
constexpr int GlyphsPerGroup = 30;

using bench_samples::add;

std::unique_ptr<krb::Document> build()
{
  auto doc = std::make_unique<krb::Document>();
  bench_samples::fill_catalogue(doc->rock(), Glyphs, GlyphsPerGroup);
  add<krb::HeaderText>(add<krb::Header>(*doc)).set_text(L"<b>Well</b> 1");
  auto& body = add<krb::Body>(*doc);
  bench_samples::add_curves_tracks(body, Curves / CurvesPerTrack, CurvesPerTrack, Samples, Step);
  const double length = double(Samples) * Step;
  bench_samples::fill_rock_track(add<krb::BodyRock>(body), RockIntervals, length, Glyphs);
  auto& text = add<krb::BodyText>(body);
  for (int i = 0; i < TextIntervals; ++i) {
    auto* t = new krb::TextRange;
    t->set_text(L"Interval <b>" + std::to_wstring(i) + L"</b> fine sandstone");
    const double step = length / TextIntervals;
    text.ranges().insert({i * step, (i + 1) * step}, gx::Range::EMPTY, t);
  }
  doc->update();
  return doc;
}

const krb::Document& sheet()
{
  static const std::unique_ptr<krb::Document> doc = build();
  return *doc;
}

std::filesystem::path folder()
{
  auto path = std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data";
  std::filesystem::create_directories(path);
  return path;
}

std::wstring saved_path()
{
  static const std::wstring path = [] {
    const std::wstring p = (folder() / "krx-bench.krx").wstring();
    sheet().save_krx(p);
    return p;
  }();
  return path;
}

void report_peak(benchmark::State& state, double peak)
{
  state.counters["peak_MB"] = peak;
}

void BM_SaveSteps(benchmark::State& state)
{
  const krb::Document& doc = sheet();
  const std::wstring path = (folder() / "krx-bench-steps.krx").wstring();
  double preview = 0, xml = 0, deflate = 0, write = 0, peak = 0;
  const auto seconds = [](auto since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  };
  for (auto _ : state) {
    testing_support::reset_peak();
    auto t = std::chrono::steady_clock::now();
    krb::fmt::krx::Writer writer;
    writer.preview(doc);
    preview += seconds(t);
    t = std::chrono::steady_clock::now();
    pugi::xml_document tree;
    writer.tree(tree.append_child("b"), doc);
    writer.rocks(doc.rock());
    xml += seconds(t);
    t = std::chrono::steady_clock::now();
    const std::vector<unsigned char> bytes = writer.storage().save_zip_data();
    deflate += seconds(t);
    t = std::chrono::steady_clock::now();
    io::File::write(path, bytes);
    write += seconds(t);
    peak = testing_support::peak_mb();
  }
  const double n = double(state.iterations());
  state.counters["preview_ms"] = preview / n * 1000;
  state.counters["xml_ms"] = xml / n * 1000;
  state.counters["deflate_ms"] = deflate / n * 1000;
  state.counters["write_ms"] = write / n * 1000;
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
  report_peak(state, peak);
}

void BM_Save(benchmark::State& state)
{
  const krb::Document& doc = sheet();
  const std::wstring path = (folder() / "krx-bench-save.krx").wstring();
  double peak = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    doc.save_krx(path);
    peak = testing_support::peak_mb();
  }
  report_peak(state, peak);
}

void BM_OpenWithLayout(benchmark::State& state)
{
  const std::wstring path = saved_path();
  double peak = 0;
  for (auto _ : state) {
    testing_support::reset_peak();
    krb::Document doc(path, true);
    benchmark::DoNotOptimize(doc.count());
    peak = testing_support::peak_mb();
  }
  report_peak(state, peak);
}

// The same container through Python, timed inside the interpreter.
void python(benchmark::State& state, const std::string& mode, const std::string& body)
{
  const std::string source = io::Encoding::wide_to_utf8(saved_path());
  const std::string target = (folder() / "krx-bench-python.krx").string();
  const std::string script =
      "import resource, sys, time, zipfile\n"
      "import xml.parsers.expat\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "streams = [(n, z.read(n)) for n in z.namelist()] if sys.argv[3] == 'save' else []\n"
      "t = time.perf_counter()\n" +
      body +
      "t = time.perf_counter() - t\n"
      "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0)\n";
  double peak = 0;
  for (auto _ : state) {
    auto r = testing_support::run("/usr/bin/python3 -c \"" + script + "\" '" + source + "' '" +
                                  target + "' " + mode);
    double seconds = 0;
    if (std::sscanf(r.out.c_str(), "%lf %lf", &seconds, &peak) != 2) {
      state.SkipWithError("python3 did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  report_peak(state, peak);
}

void BM_PythonZipfileParse(benchmark::State& state)
{
  python(state, "open",
         "for n in z.namelist():\n"
         "    data = z.read(n)\n"
         "    if n.endswith('.xml'): xml.parsers.expat.ParserCreate().Parse(data, True)\n");
}

void BM_PythonZipfileDeflateWrite(benchmark::State& state)
{
  python(state, "save",
         "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
         "    for n, data in streams: out.writestr(n, data)\n");
}

// --- whole processes -------------------------------------------------------------------------

using whole_process::ms_since;

std::unique_ptr<krb::Document> long_log()
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = add<krb::Body>(*doc);
  for (int t = 0; t < sweep_curves::Tracks; ++t)
    body.append(sweep_curves::make_track(t, false, false));
  doc->update();
  return doc;
}

// args[0]: the file.
std::map<std::string, double> save(const std::vector<std::string>& args,
                                   std::unique_ptr<krb::Document> (*make)())
{
  const double base = testing_support::resident_mb();
  const std::unique_ptr<krb::Document> doc = make();
  const double doc_mb = testing_support::resident_mb() - base;
  const auto start = std::chrono::steady_clock::now();
  doc->save_krx(io::Encoding::utf8_to_wide(args.at(0)));
  return {{"job_ms", ms_since(start)},
          {"doc_MB", doc_mb},
          {"base_MB", base},
          {"bytes", double(std::filesystem::file_size(args.at(0)))}};
}

std::map<std::string, double> save_job(const std::vector<std::string>& args)
{
  return save(args, long_log);
}

std::map<std::string, double> save_sheet_job(const std::vector<std::string>& args)
{
  return save(args, [] { return std::move(full_document::build(false).doc); });
}

std::map<std::string, double> load_job(const std::vector<std::string>& args)
{
  const double base = testing_support::resident_mb();
  const auto start = std::chrono::steady_clock::now();
  krb::Document doc(io::Encoding::utf8_to_wide(args.at(0)), true);
  const double ms = ms_since(start);
  return {{"job_ms", ms},
          {"doc_MB", testing_support::resident_mb() - base},
          {"base_MB", base},
          {"bytes", double(std::filesystem::file_size(args.at(0)))}};
}

std::string whole_file(const std::string& name)
{
  return (folder() / name).string();
}

void BM_WholeSave(benchmark::State& state)
{
  whole_process::versus(state, whole_process::job("save", {whole_file("long-log.krx")}),
                        whole_process::python("krx_numpy.py", {"save", whole_file("long-log.npz")}),
                        "numpy");
}

void BM_WholeLoad(benchmark::State& state)
{
  // The files of the save, made here when that did not run.
  if (!std::filesystem::exists(whole_file("long-log.krx")))
    whole_process::run(whole_process::job("save", {whole_file("long-log.krx")}));
  if (!std::filesystem::exists(whole_file("long-log.npz")))
    whole_process::run(whole_process::python("krx_numpy.py", {"save", whole_file("long-log.npz")}));
  whole_process::versus(state, whole_process::job("load", {whole_file("long-log.krx")}),
                        whole_process::python("krx_numpy.py", {"load", whole_file("long-log.npz")}),
                        "numpy");
}

void BM_WholeSaveSheet(benchmark::State& state)
{
  whole_process::versus(
      state, whole_process::job("save-sheet", {whole_file("sheet.krx")}),
      whole_process::python("krx_numpy.py", {"save-sheet", whole_file("sheet.npz")}), "numpy");
}

void BM_WholeLoadSheet(benchmark::State& state)
{
  if (!std::filesystem::exists(whole_file("sheet.krx")))
    whole_process::run(whole_process::job("save-sheet", {whole_file("sheet.krx")}));
  if (!std::filesystem::exists(whole_file("sheet.npz")))
    whole_process::run(
        whole_process::python("krx_numpy.py", {"save-sheet", whole_file("sheet.npz")}));
  whole_process::versus(state, whole_process::job("load", {whole_file("sheet.krx")}),
                        whole_process::python("krx_numpy.py", {"load", whole_file("sheet.npz")}),
                        "numpy");
}

}  // namespace

BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeSaveSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeLoadSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SaveSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenWithLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonZipfileParse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PythonZipfileDeflateWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

int main(int argc, char** argv)
{
  return whole_process::main(
      argc, argv, {{"save", save_job}, {"save-sheet", save_sheet_job}, {"load", load_job}});
}
