#pragma once
// Pictures that the glyph, layer and drawing tests build on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gx/shape2/shape.h>

#include <testing/testdata.h>

namespace samples {

// The committed enhanced-metafile fixture: a 20 x 10 mm picture of 520 bytes.
inline std::wstring emf_fixture_path()
{
  return (testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf").wstring();
}

inline std::vector<unsigned char> emf_fixture()
{
  return testing_support::read_file<std::vector<unsigned char>>(emf_fixture_path());
}

// Writes a little-endian 32-bit value at byte `at`.
inline void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A vector picture of one black rectangle.
inline gx::shape2::Group rect_picture(const gx::Rect& r)
{
  gx::shape2::Group group;
  group.push_back(std::make_unique<gx::shape2::Rect>(
      r, gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Solid), gx::Brush(gx::Color::WHITE, 0)));
  return group;
}

}  // namespace samples
