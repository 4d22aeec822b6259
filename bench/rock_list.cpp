// The glyph library list's rebuild after a document change, with a catalogue of 300 glyphs
// (100 fill, 100 hatch, 50 picture, 50 EMF) at both icon sizes: the first time, when every
// preview is drawn, and the second time, when the previews are taken from the cache (aim:
// under 50 ms, as it runs after every edit); beside it a rebuild after one glyph changed.
// Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_rock_list

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gx/shape2/shape.h>
#include <krb/options/options.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "ctrl/rock/list_box.h"
#include "gui_bench_main.h"

namespace {

wxFrame* g_frame = nullptr;

void add(krb::rock::Group& group, std::unique_ptr<krb::rock::Glyph> glyph)
{
  group.insert(glyph, nullptr);
}

// Four groups, one per kind, each glyph a little different from the others.
std::unique_ptr<krb::rock::Rock> catalogue()
{
  auto rock = std::make_unique<krb::rock::Rock>();
  krb::rock::Group& fills = rock->insert(L"Fills");
  for (int i = 0; i < 100; ++i) {
    auto glyph = std::make_unique<krb::rock::FillGlyph>(L"Fill " + std::to_wstring(i));
    glyph->set_color(gx::Color(std::uint8_t(i * 2), 100, std::uint8_t(255 - i)));
    add(fills, std::move(glyph));
  }
  krb::rock::Group& hatches = rock->insert(L"Hatches");
  for (int i = 0; i < 100; ++i) {
    auto glyph = std::make_unique<krb::rock::HatchGlyph>(L"Hatch " + std::to_wstring(i));
    glyph->set_d(1 + i % 10);
    glyph->set_a1(i % 4 * 45);
    glyph->set_a2(i % 3 * 30);
    add(hatches, std::move(glyph));
  }
  krb::rock::Group& pictures = rock->insert(L"Pictures");
  for (int i = 0; i < 50; ++i) {
    auto glyph = std::make_unique<krb::rock::ShapeGlyph>(L"Picture " + std::to_wstring(i));
    gx::shape2::Group picture;
    picture.push_back(std::make_unique<gx::shape2::Ellipse>(
        gx::Rect{0, 0, 4.0 + i % 5, 3}, gx::Pen(gx::Color(0, 0, 0), 0.2, gx::Pen::Solid),
        gx::Brush(gx::Color(200, std::uint8_t(i * 4), 0))));
    picture.push_back(std::make_unique<gx::shape2::Polyline>(
        gx::Points2{{0, 0}, {2, 3}, {4, 0}}, false, false,
        gx::Pen(gx::Color(0, 0, 255), 0.3, gx::Pen::Solid), gx::Brush()));
    glyph->set_image(picture);
    glyph->set_style(krb::rock::ImageGlyph::Style::grid);
    add(pictures, std::move(glyph));
  }
  krb::rock::Group& emfs = rock->insert(L"EMF");
  const auto bytes = testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
  for (int i = 0; i < 50; ++i) {
    auto glyph = std::make_unique<krb::rock::EmfGlyph>(L"EMF " + std::to_wstring(i), bytes.data(),
                                                       bytes.size());
    glyph->set_count(1 + i % 4);
    glyph->set_style(i % 2 ? krb::rock::ImageGlyph::Style::grid
                           : krb::rock::ImageGlyph::Style::chess0);
    add(emfs, std::move(glyph));
  }
  return rock;
}

ctrl::rock::ListBox* make_list(krb::rock::Rock& rock, const int icon_size)
{
  krb::options().gui.icon_size = static_cast<std::uint32_t>(icon_size);
  auto* list = new ctrl::rock::ListBox(g_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 600));
  list->rock = &rock;
  return list;
}

// Every preview drawn: a new list's first rebuild.
void BM_RebuildFirst(benchmark::State& state)
{
  const auto rock = catalogue();
  for (auto _ : state) {
    state.PauseTiming();
    ctrl::rock::ListBox* list = make_list(*rock, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    list->update_items();
    state.PauseTiming();
    if (list->row_count() != 304) state.SkipWithError("rows missing");
    list->Destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildFirst)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond);

// The rebuild after a change that left the glyphs as they were: every preview from the cache.
void BM_RebuildCached(benchmark::State& state)
{
  const auto rock = catalogue();
  ctrl::rock::ListBox* list = make_list(*rock, static_cast<int>(state.range(0)));
  list->update_items();
  for (auto _ : state) list->update_items();
  list->Destroy();
}
BENCHMARK(BM_RebuildCached)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond);

// The rebuild after an edit of one glyph: that preview is drawn again.
void BM_RebuildOneChanged(benchmark::State& state)
{
  const auto rock = catalogue();
  ctrl::rock::ListBox* list = make_list(*rock, static_cast<int>(state.range(0)));
  list->update_items();
  auto* hatch = static_cast<krb::rock::HatchGlyph*>(rock->find_glyph(L"Hatch 7"));
  for (auto _ : state) {
    hatch->set_a2(hatch->a2() == 30 ? 60 : 30);
    list->update_items();
  }
  list->Destroy();
}
BENCHMARK(BM_RebuildOneChanged)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return gui_bench::run(argc, argv, g_frame);
}
