/*
 * Holds a program version as three numbers and a date, writes it as text and orders versions.
 */
#include <krb/version/version.h>

#include <tuple>

namespace krb {

Version Version::max;

Version::Version() : Version(2, 12, 8, L"07.04.2026") {}

Version::Version(std::uint8_t programm, std::uint8_t major, std::uint8_t minor,
                 const std::wstring& date)
    : m_programm(programm), m_major(major), m_minor(minor), m_date(date)
{
}

std::wstring Version::as_string() const
{
  std::wstring s = std::to_wstring(m_programm) + L'.' + std::to_wstring(m_major) + L'.' +
                   std::to_wstring(m_minor);
  // An empty date leaves the bare numbers, such as 2.12.8, without brackets.
  if (!m_date.empty()) s += L" (" + m_date + L')';
  return s;
}

bool Version::less(const Version& other) const
{
  // The first differing number decides, so 2.9.0 is less than 2.12.0; dates are ignored.
  return std::tie(m_programm, m_major, m_minor) <
         std::tie(other.m_programm, other.m_major, other.m_minor);
}

}  // namespace krb
