#pragma once
// Raw deflate (RFC 1951) through libdeflate, for the zip streams this layer writes and reads
// back: several times faster than zlib at a better ratio, the same format.

#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;

namespace io::detail {

struct Deflated {
  std::vector<unsigned char> bytes;  // the deflated form, or the bytes themselves when stored
  std::uint32_t crc = 0;             // CRC-32 of the bytes it stands for
  std::size_t size = 0;              // how many bytes it stands for
  bool stored = false;               // deflating would not have made them smaller
};

// One compressor reused for many streams: it holds its tables and a scratch buffer.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  Deflated deflate(const unsigned char* bytes, std::size_t size);

 private:
  libdeflate_compressor* m_compressor;
  std::vector<unsigned char> m_scratch;
};

// The bytes a Deflated stands for; io::Error ("Damaged zip package") when they do not inflate
// to exactly that many bytes with that checksum.
std::vector<unsigned char> inflate(const Deflated& deflated);
// The same into buffer (deflated.size bytes); false when they do not inflate so.
bool inflate_into(const Deflated& deflated, void* buffer);

}  // namespace io::detail
