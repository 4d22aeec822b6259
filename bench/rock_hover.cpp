// Hover in Data mode over a rock column of 3,000 intervals, each with two picture layers of
// 20 pictures: one selector pass (the document visited, the handler under the pointer made)
// at each of 1,000 random positions in the column, with the program's track makers. Run on a
// display:
//   scripts/on-xvfb.sh build/bench/bench_rock_hover
// Aim: median below 1 ms, p99 below 8 ms per pass (the statistics over the 1,000 positions
// are reported as counters).

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <gx/shape2/shape.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "editor/block/document_editor.h"
#include "editor/block/mode/mode.h"
#include "gui_bench_main.h"

namespace {

wxFrame* g_frame = nullptr;
constexpr int Intervals = 3000;
constexpr int Pictures = 20;
constexpr double IntervalM = 1.0;

std::unique_ptr<krb::rock::Glyph> picture(const wchar_t* name, krb::rock::ImageGlyph::Style style)
{
  auto glyph = std::make_unique<krb::rock::ShapeGlyph>(name);
  gx::shape2::Group image;
  image.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 3, 3}, gx::Pen(),
                                                     gx::Brush(gx::Color::BLACK)));
  glyph->set_image(image);
  glyph->set_style(style);
  return glyph;
}

krb::Document& document()
{
  static std::unique_ptr<krb::Document> doc;
  if (doc) return *doc;
  doc = std::make_unique<krb::Document>();
  krb::rock::Group& group = doc->rock().insert(L"Rocks");
  std::unique_ptr<krb::rock::Glyph> glyphs[] = {
      picture(L"Stone", krb::rock::ImageGlyph::Style::movable),
      picture(L"Shell", krb::rock::ImageGlyph::Style::random)};
  for (auto& g : glyphs) group.insert(g, nullptr);
  auto* body = new krb::Body;
  doc->append(body);
  body->set_scale(200);
  auto* column = new krb::BodyRock;
  column->set_size(40);
  body->append(column);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-18, 18), y(-2, 2);
  for (int i = 0; i < Intervals; ++i) {
    auto* payload = new krb::RockRange;
    for (const wchar_t* name : {L"Stone", L"Shell"}) {
      krb::rock::Layer layer(name);
      for (int p = 0; p < Pictures; ++p) layer.push_back({x(random), y(random)});
      payload->layers().append(layer);
    }
    column->ranges().insert({i * IntervalM, (i + 1) * IntervalM}, gx::Range::EMPTY, payload);
  }
  doc->update();
  return *doc;
}

void BM_HoverPass(benchmark::State& state)
{
  auto* editor = new editor::block::DocumentEditor(g_frame, wxID_ANY, wxDefaultPosition,
                                                   wxSize(1920, 1080), 0);
  krb::Document& doc = document();
  editor->set_document(&doc);
  const gx::Rect b = doc[0][0].bounds();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> px(b.x, b.x + b.w), py(b.y, b.y + b.h);
  std::vector<gx::Point2> points(1000);
  for (gx::Point2& p : points) p = {px(random), py(random)};
  std::vector<double> times;
  std::size_t next = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    editor::block::mode::DataSelector selector(editor, points[next]);
    doc.accept(selector);
    std::unique_ptr<editor::Handler> h(selector.take());
    benchmark::DoNotOptimize(h.get());
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    next = (next + 1) % points.size();
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  }
  editor->Destroy();
}
BENCHMARK(BM_HoverPass)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
