#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace io {

// A stream of tagged items, the form in which objects of compound documents keep their
// values. Layout: a sequence of items, each a 32-bit little-endian signed tag, a 32-bit
// little-endian byte count and that many bytes. Integers are little-endian (1, 2, 4 or 8
// bytes), floats 4 or 8 bytes IEEE 754, wide strings UTF-16LE, ANSI strings code page
// 1251; a trailing zero character of a string is dropped. An item may hold another item
// stream. When a tag occurs twice the first item counts.
class CompoundStream {
 public:
  struct Item {
    std::int32_t tag;
    std::size_t offset;  // of the item's bytes in the stream
    std::size_t size;
  };

  CompoundStream() = default;
  // Throws io::Error when an item runs past the end of bytes.
  explicit CompoundStream(std::vector<unsigned char> bytes);
  CompoundStream(const void* data, std::size_t size);

  // The item of tag, or null.
  const Item* find(std::int32_t tag) const;
  // The item's bytes.
  const unsigned char* data(const Item& item) const { return m_bytes.data() + item.offset; }
  std::vector<unsigned char> bytes(const Item& item) const;
  // The item's bytes read as an item stream of its own; empty when tag is absent.
  CompoundStream get_stream(std::int32_t tag) const;

  // The value, or fallback when the tag is absent or its size fits no value of the kind.
  std::int64_t get_int(std::int32_t tag, std::int64_t fallback = 0) const;
  std::uint64_t get_uint(std::int32_t tag, std::uint64_t fallback = 0) const;
  double get_float(std::int32_t tag, double fallback) const;
  std::wstring get_string(std::int32_t tag, const std::wstring& fallback = {}) const;
  std::wstring get_ansi_string(std::int32_t tag, const std::wstring& fallback = {}) const;
  // Copies the item's bytes into out (of out_size bytes): at most out_size bytes, the
  // rest of out zero-filled. False (out untouched) when the tag is absent.
  bool get_bin(std::int32_t tag, void* out, std::size_t out_size) const;
  bool get_bin(std::int32_t tag, std::vector<unsigned char>& out) const;

  const std::vector<Item>& items() const { return m_items; }
  const std::vector<unsigned char>& bytes() const { return m_bytes; }

 private:
  void parse();

  std::vector<unsigned char> m_bytes;
  std::vector<Item> m_items;
};

// Builds an item stream in the layout CompoundStream reads.
class CompoundStreamWriter {
 public:
  void put_int(std::int32_t tag, std::int32_t value);
  void put_int64(std::int32_t tag, std::int64_t value);
  void put_uint(std::int32_t tag, std::uint32_t value);
  void put_float(std::int32_t tag, float value);
  void put_double(std::int32_t tag, double value);
  void put_string(std::int32_t tag, std::wstring_view text);       // UTF-16LE
  void put_ansi_string(std::int32_t tag, std::wstring_view text);  // code page 1251
  void put_bin(std::int32_t tag, const void* data, std::size_t size);
  void put_stream(std::int32_t tag, const CompoundStreamWriter& nested);

  const std::vector<unsigned char>& bytes() const { return m_bytes; }

 private:
  std::vector<unsigned char> m_bytes;
};

}  // namespace io
