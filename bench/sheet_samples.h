#pragma once
// What the document benchmarks build their sheets from: blocks appended in place and a rock
// catalogue of numbered fill glyphs in groups.

#include <memory>
#include <string>
#include <utility>

#include <krb/block/block.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

namespace bench_samples {

template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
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

}  // namespace bench_samples
