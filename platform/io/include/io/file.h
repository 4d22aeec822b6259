#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
  // Reads the first size bytes into buffer; throws when the file is shorter.
  static void read(const std::wstring& path, void* buffer, std::size_t size);
  // Replaces the file's contents.
  static void write(const std::wstring& path, const void* data, std::size_t size);
  static void write(const std::wstring& path, const std::vector<unsigned char>& data);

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

class Dir {
 public:
  static bool exists(const std::wstring& path);
};

}  // namespace io
