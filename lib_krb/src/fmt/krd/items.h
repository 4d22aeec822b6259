#pragma once
// Item look-ups for objects whose counts name many items: a linear find per item would make
// reading them quadratic.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <io/compound_stream.h>

namespace krb::fmt::krd {

class ItemIndex {
 public:
  // items must outlive the index.
  explicit ItemIndex(const io::CompoundStream& items);

  // The item of tag alone in a stream of its own, read with the stream's getters under the
  // same tag; an empty stream when absent.
  io::CompoundStream item(std::int32_t tag) const;
  // Each i from 0 below count for which the tag first + i is present, ascending.
  std::vector<std::int64_t> present(std::int64_t first, std::int64_t count) const;

 private:
  const io::CompoundStream& m_items;
  std::unordered_map<std::int32_t, const io::CompoundStream::Item*> m_first;
};

// n little-endian doubles of a raw item, zero-filled past its end.
std::vector<double> read_doubles(const io::CompoundStream& items, std::int32_t tag, std::size_t n);

// The decimal number a child or level name holds ("0", "12"; no sign, no leading zero);
// -1 for any other name.
std::int64_t decimal_name(const std::wstring& name, std::size_t prefix_length = 0);

}  // namespace krb::fmt::krd
