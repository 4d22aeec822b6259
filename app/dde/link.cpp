/*
 * Packs a request for the link and unpacks it at the other end. RequestReader::take accepts chunks
 * cut anywhere: it gathers the four length bytes first, then the item, keeping its progress
 * between calls.
 */
#include "dde/link.h"

#include <chrono>

namespace dde {

long long now_ms()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string encode_request(std::string_view item)
{
  if (item.size() > MaxRequest) return {};
  std::string out;
  // The 8 bytes of "activate" are preceded by 08 00 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    out += static_cast<char>((item.size() >> shift) & 0xff);
  return out.append(item);
}

RequestReader::State RequestReader::take(std::string_view bytes)
{
  if (m_state != State::More) {
    if (!bytes.empty()) m_state = State::Malformed;
    return m_state;
  }
  while (m_head_size < sizeof m_head && !bytes.empty()) {
    m_head[m_head_size++] = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    if (m_head_size < sizeof m_head) continue;
    m_length = std::uint32_t(m_head[0]) | std::uint32_t(m_head[1]) << 8 |
               std::uint32_t(m_head[2]) << 16 | std::uint32_t(m_head[3]) << 24;
    // Tested before reserve, so a huge announced length allocates nothing.
    if (m_length > MaxRequest) return m_state = State::Malformed;
    m_item.reserve(m_length);
  }
  if (m_head_size < sizeof m_head) return m_state;
  const std::size_t wanted = m_length - m_item.size();
  if (bytes.size() > wanted) return m_state = State::Malformed;
  m_item.append(bytes);
  // A length of 0 is Done as soon as the fourth length byte arrives.
  if (m_item.size() == m_length) m_state = State::Done;
  return m_state;
}

}  // namespace dde
