#include "deflate.h"

#include <libdeflate.h>

#include <cstring>
#include <new>

#include <io/error.h>
#include <io/memory.h>
#include <io/translator.h>

namespace io::detail {

namespace {

// Digits of long curves compress to within a few per cent of the slowest levels at this one
// (4 % larger than at level 2, at half its time), several times faster than zlib's default.
constexpr int Level = 1;

}  // namespace

Deflater::Deflater() : m_compressor(libdeflate_alloc_compressor(Level))
{
  if (!m_compressor) throw std::bad_alloc();
}

Deflater::~Deflater()
{
  libdeflate_free_compressor(m_compressor);
}

Deflated Deflater::deflate(const unsigned char* bytes, std::size_t size)
{
  Deflated result;
  result.size = size;
  result.crc = libdeflate_crc32(0, bytes, size);
  // Deflated in place: the bound always fits, and of its memory only what the deflated form
  // writes is ever mapped. Bytes that do not get smaller (a picture) are kept as they are.
  result.bytes.resize(libdeflate_deflate_compress_bound(m_compressor, size));
  map_huge(result.bytes.data(), result.bytes.size());
  const std::size_t packed = libdeflate_deflate_compress(m_compressor, bytes, size,
                                                         result.bytes.data(), result.bytes.size());
  if (packed == 0 || packed >= size) {
    result.stored = true;
    result.bytes.assign(bytes, bytes + size);
  } else {
    result.bytes.resize(packed);
  }
  return result;
}

bool inflate_into(const Deflated& deflated, void* buffer)
{
  if (deflated.stored) {
    if (deflated.bytes.size() != deflated.size) return false;
    if (deflated.size) std::memcpy(buffer, deflated.bytes.data(), deflated.size);
    return libdeflate_crc32(0, buffer, deflated.size) == deflated.crc;
  }
  return inflate_into(deflated.bytes.data(), deflated.bytes.size(), deflated.size, deflated.crc,
                      buffer);
}

bool inflate_into(const unsigned char* packed, std::size_t packed_size, std::size_t size,
                  std::uint32_t crc, void* buffer)
{
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  if (!d) throw std::bad_alloc();
  const libdeflate_result r =
      libdeflate_deflate_decompress(d, packed, packed_size, buffer, size, nullptr);
  libdeflate_free_decompressor(d);
  return r == LIBDEFLATE_SUCCESS && libdeflate_crc32(0, buffer, size) == crc;
}

std::vector<unsigned char> inflate(const Deflated& deflated)
{
  std::vector<unsigned char> bytes(deflated.size);
  if (!inflate_into(deflated, bytes.data())) throw Error(Translator::tr("Damaged zip package"));
  return bytes;
}

}  // namespace io::detail
