// A PDF of a log sheet (8 tracks with a 10,000-point curve each, framed and labelled) written
// end to end, and the layout of 10,000 rich-text paragraphs. text_pdf_matplotlib.py draws the
// same sheet with matplotlib's PDF backend (path simplification off) for comparison:
//   build/bench/bench_text_pdf && /usr/bin/python3 bench/text_pdf_matplotlib.py
// Beside them: 2,000 labels written to a PDF in one colour and in 2,000 colours (colours must
// cost next to nothing), and one line of 1 MB wrapped at 100 mm, with its peak memory (the
// resident high-water mark of the layout, reset before it).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gx/fmt/pdf_graphics.h>
#include <gx/gui/formated_text.h>

#include <testing/peak_memory.h>

namespace {

constexpr int TRACKS = 8;
constexpr int POINTS = 10'000;
constexpr double PAGE_W = 210, PAGE_H = 1000;         // mm
constexpr double TRACK_X = 5, TRACK_W = 25;           // mm
constexpr double CURVE_TOP = 30, CURVE_STEP = 0.096;  // mm

// The curve of track i at point k, in page millimetres; the script computes the same.
double curve_x(int i, int k)
{
  double v = 0.5 + 0.45 * std::sin(k * 0.002 * (i + 1)) + 0.05 * std::sin(k * 0.37 + i);
  return TRACK_X + i * TRACK_W + 2 + 21 * v;
}

std::vector<gx::Points2> make_curves()
{
  std::vector<gx::Points2> curves(TRACKS);
  for (int i = 0; i < TRACKS; ++i)
    for (int k = 0; k < POINTS; ++k)
      curves[i].push_back({curve_x(i, k), CURVE_TOP + k * CURVE_STEP});
  return curves;
}

void BM_PdfLogSheet(benchmark::State& state)
{
  const auto curves = make_curves();
  const auto path = std::filesystem::temp_directory_path() / "kerrin_bench_sheet.pdf";
  std::vector<gx::gui::FormatedText> labels(TRACKS);
  for (int i = 0; i < TRACKS; ++i) {
    labels[i].text = L"<b>Curve " + std::to_wstring(i + 1) + L"</b>\nAPI";
    labels[i].font.size = 9;
    labels[i].font.align = gx::Align2(1, 0);
    labels[i].update();
  }
  for (auto _ : state) {
    gx::fmt::PdfGraphics pdf(path.wstring(), {PAGE_W, PAGE_H});
    pdf.set_brush({gx::Color::WHITE, 1});
    for (int i = 0; i < TRACKS; ++i) {
      double x = TRACK_X + i * TRACK_W;
      pdf.set_pen({gx::Color::BLACK, 0.2, gx::Pen::Solid});
      pdf.draw_rect({x, CURVE_TOP, TRACK_W, POINTS * CURVE_STEP});
      gx::gui::Render::text(pdf, labels[i], gx::Point2{x + TRACK_W / 2, 10});
      pdf.set_pen({gx::Color(0, 0, 200), 0.25, gx::Pen::Solid});
      pdf.draw_polyline(curves[i], false);
    }
    pdf.save();
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PdfLogSheet)->Unit(benchmark::kMillisecond);

void BM_RichTextLayout(benchmark::State& state)
{
  std::vector<gx::gui::FormatedText> texts(10'000);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i].text = L"<b>Sandstone " + std::to_wstring(i) +
                    L"</b> fine-grained, <i>grey</i>, with <font color=#FF0000>calcite</font> "
                    L"cement and H<sub>2</sub>O, well-sorted";
    texts[i].width = 40;
    texts[i].font.align = gx::Align2(3, 0);
  }
  for (auto _ : state) {
    for (auto& t : texts) t.update();
    benchmark::DoNotOptimize(texts.back().size);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMillisecond);

// 2,000 labels of 10 points in a 40 x 50 grid, in one colour or in as many colours as labels.
void BM_PdfLabels(benchmark::State& state)
{
  const auto colours = static_cast<int>(state.range(0));
  const auto path = std::filesystem::temp_directory_path() / "kerrin_bench_labels.pdf";
  for (auto _ : state) {
    gx::fmt::PdfGraphics pdf(path.wstring(), {210, 297});
    gx::Font font;
    font.size = 10;
    for (int i = 0; i < 2000; ++i) {
      const int c = i % colours;
      font.color = gx::Color(c % 256, c / 256 * 30, 255 - c % 256);
      pdf.set_font(font);
      pdf.draw_text(L"Label " + std::to_wstring(i), {5.0 + i % 40 * 5, 5.0 + i / 40 * 5});
    }
    pdf.save();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PdfLabels)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

// One line of 1,000,000 characters (words, blanks and hyphens) wrapped at 100 mm.
void BM_WrapLongLine(benchmark::State& state)
{
  gx::gui::FormatedText t;
  while (t.text.size() < 1'000'000)
    t.text += L"Sandstone fine-grained, grey, with calcite cement; well-sorted. ";
  t.width = 100;
  double peak = 0, rows = 0;
  for (auto _ : state) {
    t.rows = {};
    testing_support::reset_peak();
    double before = testing_support::peak_mb();
    t.update();
    peak = testing_support::peak_mb() - before;
    rows = double(t.rows.size());
  }
  state.counters["peak_MB"] = peak;
  state.counters["rows"] = rows;
}
BENCHMARK(BM_WrapLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
