#pragma once
// A zip's directory made to claim other sizes, as one damaged byte does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Where the zip directory gives an entry's sizes: the compressed one at CompressedSize, the
// inflated one at InflatedSize, from the start of the entry's directory record.
inline constexpr std::size_t CompressedSize = 20;
inline constexpr std::size_t InflatedSize = 24;

// Makes the directory of a zip's bytes give the entry of that name the size at field; false
// when no entry has that name.
inline bool claim_size(std::vector<unsigned char>& zip, const std::string& name, std::size_t field,
                       std::uint32_t size)
{
  auto u16 = [&](std::size_t at) { return std::size_t(zip[at] | zip[at + 1] << 8); };
  for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (zip[at] != 'P' || zip[at + 1] != 'K' || zip[at + 2] != 1 || zip[at + 3] != 2) continue;
    const std::size_t length = u16(at + 28);
    if (at + 46 + length > zip.size() ||
        std::string(zip.begin() + std::ptrdiff_t(at + 46),
                    zip.begin() + std::ptrdiff_t(at + 46 + length)) != name)
      continue;
    for (int i = 0; i < 4; ++i)
      zip[at + field + std::size_t(i)] = static_cast<unsigned char>(size >> (8 * i));
    return true;
  }
  return false;
}

}  // namespace testing_support
