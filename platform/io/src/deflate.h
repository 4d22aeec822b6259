#pragma once
// Raw deflate (RFC 1951) through libdeflate, for the zip streams this layer writes and reads
// back: several times faster than zlib at a better ratio, the same format.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct libdeflate_compressor;

namespace io::detail {

// Elements that are left as they are when a vector grows, for memory that is written at once.
template <class T>
struct Uninitialised : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Uninitialised<U>;
  };
  Uninitialised() = default;
  template <class U>
  Uninitialised(const Uninitialised<U>&) noexcept
  {
  }
  template <class U>
  void construct(U* p) noexcept
  {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args)
  {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

struct Deflated {
  // The deflated form, or the bytes themselves when stored.
  std::vector<unsigned char, Uninitialised<unsigned char>> bytes;
  std::uint32_t crc = 0;  // CRC-32 of the bytes it stands for
  std::size_t size = 0;   // how many bytes it stands for
  bool stored = false;    // deflating would not have made them smaller
};

// One compressor reused for many streams: it holds its tables.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  Deflated deflate(const unsigned char* bytes, std::size_t size);

 private:
  libdeflate_compressor* m_compressor;
};

// The bytes a Deflated stands for; io::Error ("Damaged zip package") when they do not inflate
// to exactly that many bytes with that checksum.
std::vector<unsigned char> inflate(const Deflated& deflated);
// The same into buffer (deflated.size bytes); false when they do not inflate so.
bool inflate_into(const Deflated& deflated, void* buffer);
// The same for raw deflate bytes held elsewhere, standing for size bytes of that checksum.
bool inflate_into(const unsigned char* packed, std::size_t packed_size, std::size_t size,
                  std::uint32_t crc, void* buffer);

}  // namespace io::detail
