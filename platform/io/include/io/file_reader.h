#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <io/handle.h>

namespace io {

// Reads a file from start to end in pieces into a buffer of the caller's, so that a large
// file is never held whole: fresh memory is costly to touch, a small buffer stays in cache.
// Every failure throws io::Error naming the path.
class FileReader {
 public:
  // "Can't open file '%s'" when the path names no readable regular file.
  explicit FileReader(const std::wstring& path);

  // Fills buffer with up to size next bytes and gives their count; 0 only at the end.
  // "Can't read file '%s'" on a read error.
  std::size_t read(void* buffer, std::size_t size);
  // Fills buffer with up to size bytes from offset on, leaving the place read() reads from as
  // it is: several threads may read their own parts of the file at once. Fewer bytes only at
  // the end. "Can't read file '%s'" on a read error.
  std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) const;
  // read() goes on from offset (0: the first byte).
  void seek(std::uint64_t offset = 0);
  // The file's size when it was opened; only a hint while another program writes to it.
  std::uint64_t size() const { return m_size; }
  const std::wstring& path() const { return m_path; }

 private:
  std::wstring m_path;
  Handle<std::FILE, std::fclose> m_file;
  std::uint64_t m_size = 0;
};

}  // namespace io
