#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <io/encoding.h>

namespace io {

// Whole-file access. Every failure throws io::Error naming the path.
class File {
 public:
  // Whether a regular file exists at path.
  static bool exists(const std::wstring& path);
  static std::uint64_t size(const std::wstring& path);
  static std::vector<unsigned char> read(const std::wstring& path);
  // Reads the file from start to end in pieces of at most piece bytes, so that a large file
  // is never held whole; on_piece gets each, in a buffer reused for the next.
  static void read_pieces(const std::wstring& path, std::size_t piece,
                          const std::function<void(std::string_view)>& on_piece);
  // Reads the first size bytes into buffer; throws when the file is shorter.
  static void read(const std::wstring& path, void* buffer, std::size_t size);
  // Replaces the file's contents.
  static void write(const std::wstring& path, const void* data, std::size_t size);
  static void write(const std::wstring& path, const std::vector<unsigned char>& data);

  // Tests only (the program never calls it): the next write() fails as a full disk or a
  // failed rename would, after bytes bytes reached the temporary file, or with FaultAtRename
  // just before the file would take the target's place. It applies once; NoFault clears it.
  // Root ignores file modes, so tests of safe saving cannot rely on chmod.
  static constexpr std::size_t NoFault = std::size_t(-1);
  static constexpr std::size_t FaultAtRename = std::size_t(-2);
  static void inject_write_fault(std::size_t bytes);

  // The whole file as text in encoding; a UTF-8 byte-order mark is dropped and makes
  // the text UTF-8 whatever encoding says.
  static std::wstring read_string(const std::wstring& path, const Encoding& encoding);
  // The whole file as text: UTF-8 when the bytes are UTF-8 (or carry its mark),
  // otherwise the ANSI code page.
  static std::wstring read_string(const std::wstring& path);
  // Replaces the file with text in encoding (no byte-order mark).
  static void write_string(const std::wstring& path, std::wstring_view text,
                           const Encoding& encoding);
};

// A new file beside target that takes the target's place only on commit(), so a write that
// fails half-way (a full disk, a lost drive) leaves the previous file whole; a file not
// committed is removed. Nothing throws: a failure leaves errno for the caller's own error.
class TempFile {
 public:
  explicit TempFile(const std::wstring& target);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Whether the file was made (with the mode a newly created file would get).
  bool created() const { return !m_temp.empty(); }
  // The open descriptor; -1 once closed or when the file was not made.
  int fd() const { return m_fd; }
  // The file's path in the system's form, for libraries that write by path.
  const std::string& native_path() const { return m_temp; }
  // Closes the descriptor; false when closing reports an error.
  bool close();
  // Closes the file and renames it over the target; false when either fails.
  bool commit();

 private:
  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
  bool m_committed = false;
};

class Dir {
 public:
  static bool exists(const std::wstring& path);
};

}  // namespace io
