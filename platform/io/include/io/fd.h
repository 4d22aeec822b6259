#pragma once
// An owned file descriptor: closed when its owner goes, on every path, so no caller closes one
// by hand. Move-only.

#include <unistd.h>

#include <utility>

namespace io {

class Fd {
 public:
  Fd() = default;
  // Takes fd over; -1 (a failed open) owns nothing.
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : m_fd(other.release()) {}
  Fd& operator=(Fd&& other) noexcept
  {
    if (this != &other) reset(other.release());
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(m_fd, -1); }
  // Closes what it owns (errors ignored: use close() where they matter) and takes fd.
  void reset(int fd = -1)
  {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  // Closes what it owns; the result of close(2), 0 when it owned nothing.
  int close()
  {
    const int fd = release();
    return fd >= 0 ? ::close(fd) : 0;
  }

 private:
  int m_fd = -1;
};

}  // namespace io
