#pragma once
// What travels on the single-instance link. A later copy sends one request: its length as 32
// bits little-endian, then that many bytes of UTF-8 item ("activate", or "open:" and a path).
// The running copy answers with one byte, Accepted or Refused, and closes. Requests are small:
// a longer one, or bytes after it, make the request malformed and it is dropped unread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dde {

// Room for a few paths of the longest the system allows.
constexpr std::size_t MaxRequest = 16 * 1024;
constexpr char Accepted = 'y';
constexpr char Refused = 'n';

// A steady clock for the link's time-outs, in milliseconds.
long long now_ms();

// The request carrying item; empty when item is longer than MaxRequest.
std::string encode_request(std::string_view item);

// Reads one request from the bytes of a connection as they arrive.
class RequestReader {
 public:
  enum class State { More, Done, Malformed };

  // Takes the next bytes; Malformed as soon as the length says more than MaxRequest or bytes
  // follow the request, and from then on.
  State take(std::string_view bytes);
  State state() const { return m_state; }
  // The item's bytes once Done.
  const std::string& item() const { return m_item; }

 private:
  State m_state = State::More;
  unsigned char m_head[4] = {};
  std::size_t m_head_size = 0;
  std::uint32_t m_length = 0;
  std::string m_item;
};

}  // namespace dde
