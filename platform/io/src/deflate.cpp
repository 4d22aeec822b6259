#include "deflate.h"

#include <libdeflate.h>

#include <cstring>
#include <new>

#include <io/error.h>
#include <io/translator.h>

namespace io::detail {

namespace {

// Digits of long curves compress to within a few per cent of the slowest levels at this one,
// several times faster than zlib's default.
constexpr int Level = 2;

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
  m_scratch.resize(libdeflate_deflate_compress_bound(m_compressor, size));
  const std::size_t packed =
      libdeflate_deflate_compress(m_compressor, bytes, size, m_scratch.data(), m_scratch.size());
  // The bound always fits; the result takes only its own size. Bytes that do not get smaller
  // (a picture) are kept as they are.
  if (packed == 0 || packed >= size) {
    result.stored = true;
    result.bytes.assign(bytes, bytes + size);
  } else {
    result.bytes.assign(m_scratch.begin(), m_scratch.begin() + std::ptrdiff_t(packed));
  }
  return result;
}

bool inflate_into(const Deflated& deflated, void* buffer)
{
  if (deflated.stored) {
    if (deflated.bytes.size() != deflated.size) return false;
    if (deflated.size) std::memcpy(buffer, deflated.bytes.data(), deflated.size);
  } else {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) throw std::bad_alloc();
    const libdeflate_result r = libdeflate_deflate_decompress(
        d, deflated.bytes.data(), deflated.bytes.size(), buffer, deflated.size, nullptr);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS) return false;
  }
  return libdeflate_crc32(0, buffer, deflated.size) == deflated.crc;
}

std::vector<unsigned char> inflate(const Deflated& deflated)
{
  std::vector<unsigned char> bytes(deflated.size);
  if (!inflate_into(deflated, bytes.data())) throw Error(Translator::tr("Damaged zip package"));
  return bytes;
}

}  // namespace io::detail
