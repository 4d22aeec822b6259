#pragma once
// What the document benchmarks build their sheets from: blocks appended in place, curves tracks
// of sine curves, a rock catalogue of numbered fill glyphs in groups and rock tracks drawing
// on it.

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include <krb/block/block.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/curve/kinds.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

namespace bench_samples {

template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

// tracks curves tracks of per_track curves "C0", "C1", ... of samples values each from depth 0
// at step, value(n, i) the i-th sample of curve n.
template <class Value>
void add_curves_tracks(krb::Block& body, int tracks, int per_track, std::size_t samples,
                       double step, Value value)
{
  for (int t = 0; t < tracks; ++t) {
    auto& track = add<krb::BodyCurves>(body);
    for (int c = 0; c < per_track; ++c) {
      const int n = t * per_track + c;
      auto curve = std::make_unique<krb::curve::SDiagramm>(L"C" + std::to_wstring(n), step);
      gx::SDiagrammData& data = curve->edit_data();
      data.resize({0, double(samples - 1) * step});
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = value(n, i);
      track.curves().push_back(curve.release());
    }
  }
}

// As above, the samples sines between 10 and 90 with 3 decimals.
inline void add_curves_tracks(krb::Block& body, int tracks, int per_track, std::size_t samples,
                              double step)
{
  add_curves_tracks(body, tracks, per_track, samples, step, [](int n, std::size_t i) {
    return std::round((50 + 40 * std::sin(double(i) * 0.0007 + n)) * 1000) / 1000;
  });
}

inline std::wstring glyph_name(int i)
{
  return L"Glyph " + std::to_wstring(i);
}

// Fill glyphs "Glyph 0" ... "Glyph <glyphs - 1>" in groups "Group 0" ... of per_group each.
inline void fill_catalogue(krb::rock::Rock& rock, int glyphs, int per_group)
{
  for (int g = 0; g < glyphs / per_group; ++g) {
    krb::rock::Group& group = rock.insert(L"Group " + std::to_wstring(g));
    for (int i = 0; i < per_group; ++i) {
      std::unique_ptr<krb::rock::Glyph> glyph =
          std::make_unique<krb::rock::FillGlyph>(glyph_name(g * per_group + i));
      group.insert(glyph, nullptr);
    }
  }
}

// intervals rock intervals of equal length over {0, length}, each of 3 layers of the glyphs
// "Glyph 0" ... "Glyph <glyphs - 1>" of fill_catalogue.
inline void fill_rock_track(krb::BodyRock& track, int intervals, double length, int glyphs)
{
  const double step = length / intervals;
  for (int i = 0; i < intervals; ++i) {
    auto* layers = new krb::RockRange;
    for (int k = 0; k < 3; ++k)
      layers->layers().append(krb::rock::Layer(glyph_name((i * 7 + k * 101) % glyphs)));
    track.ranges().insert({i * step, (i + 1) * step}, gx::Range::EMPTY, layers);
  }
}

}  // namespace bench_samples
