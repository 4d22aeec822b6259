#pragma once

#include <exception>
#include <string>

#include <io/str.h>

namespace io {

// The libraries' exception. It carries the filled (already translated) message; what()
// gives it as UTF-8 for the message boxes.
class Error : public std::exception {
 public:
  explicit Error(std::wstring message);
  // format with one %s filled by text
  Error(std::wstring_view format, std::wstring_view text);
  // format with one %d filled by number
  Error(std::wstring_view format, long long number);

  const char* what() const noexcept override { return m_what.c_str(); }
  const std::wstring& message() const noexcept { return m_message; }

 private:
  std::wstring m_message;
  std::string m_what;
};

// A file whose kind (extension) no reader handles.
class FormatNotSupported : public Error {
 public:
  explicit FormatNotSupported(const std::wstring& path);
  const std::wstring& path() const noexcept { return m_path; }

 private:
  std::wstring m_path;
};

// A table that has fewer columns than a reader needs; count is the number needed.
class ExpectedColumns : public Error {
 public:
  explicit ExpectedColumns(unsigned count);
  unsigned count() const noexcept { return m_count; }

 private:
  unsigned m_count;
};

// A table that has fewer rows than a reader needs; count is the number needed.
class ExpectedRows : public Error {
 public:
  explicit ExpectedRows(unsigned count);
  unsigned count() const noexcept { return m_count; }

 private:
  unsigned m_count;
};

// An error whose message is a (translated) format filled by Str::format.
class FmtError : public Error {
 public:
  template <class... Args>
  explicit FmtError(std::wstring_view format, const Args&... args)
      : Error(Str::format(format, args...))
  {
  }
};

}  // namespace io
