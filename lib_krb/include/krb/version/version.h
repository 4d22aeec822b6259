#pragma once
// A release of the program: three small numbers and a release date. A default-constructed
// value is the running program's version; documents carry the version that wrote them.

#include <cstdint>
#include <string>

namespace krb {

class Version {
 public:
  // The running program's version, 2.12.8 of 07.04.2026.
  Version();
  Version(std::uint8_t programm, std::uint8_t major, std::uint8_t minor, const std::wstring& date);

  std::uint8_t programm() const { return m_programm; }
  std::uint8_t major() const { return m_major; }
  std::uint8_t minor() const { return m_minor; }
  const std::wstring& date() const { return m_date; }

  // "2.12.8", followed by " (date)" when the date is not empty.
  std::wstring as_string() const;
  // Older than other by the three numbers in order; the dates are never compared.
  bool less(const Version& other) const;

  // The newest version met in any file read by this process; starts as Version() and only
  // grows (the document readers raise it). Not locked: documents are read on one thread.
  static Version max;

 private:
  std::uint8_t m_programm;
  std::uint8_t m_major;
  std::uint8_t m_minor;
  std::wstring m_date;
};

}  // namespace krb
