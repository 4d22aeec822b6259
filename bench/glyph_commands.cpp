// Adding a glyph named Sand to a catalogue of 1,000 glyphs that holds Sand, Sand (1) ...
// Sand (998), so the free name is the last one tried, Sand (999): action::add_glyph (the
// names taken gathered once), against a search of the catalogue for every candidate name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <io/str.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/glyph.h"

namespace {

constexpr int Numbered = 998;

void fill(krb::rock::Rock& rock)
{
  krb::rock::Group& group = rock.insert(L"Rocks");
  auto add = [&](const std::wstring& name) {
    std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
    group.insert(glyph, nullptr);
  };
  add(L"Clay");
  add(L"Sand");
  for (int n = 1; n <= Numbered; ++n) add(io::Str::format(L"Sand (%d)", n));
}

// Takes the glyph just added out again, outside the timing.
void remove_last(benchmark::State& state, krb::rock::Group& group)
{
  state.PauseTiming();
  group.remove(*std::prev(group.end()));
  state.ResumeTiming();
}

void BM_AddGlyph(benchmark::State& state)
{
  krb::rock::Rock rock;
  fill(rock);
  krb::rock::Group& group = rock[0];
  for (auto _ : state) {
    action::add_glyph(std::make_unique<krb::rock::FillGlyph>(L"Sand"), &group, nullptr);
    remove_last(state, group);
  }
}
BENCHMARK(BM_AddGlyph)->Unit(benchmark::kMicrosecond);

// The peer: one catalogue search per candidate name.
void BM_AddGlyphSearchingEachName(benchmark::State& state)
{
  krb::rock::Rock rock;
  fill(rock);
  krb::rock::Group& group = rock[0];
  for (auto _ : state) {
    std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(L"Sand");
    for (int n = 1; n <= 999; ++n) {
      const std::wstring name = io::Str::format(L"%s (%d)", std::wstring(L"Sand"), n);
      if (!rock.find_glyph(name)) {
        glyph->set_name(name);
        break;
      }
    }
    group.insert(glyph, nullptr);
    remove_last(state, group);
  }
}
BENCHMARK(BM_AddGlyphSearchingEachName)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
