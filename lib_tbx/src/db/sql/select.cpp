#include "tbx/select.h"

#include <stdexcept>

#include <io/str.h>

#include "tbx/database.h"

namespace tbx {

namespace {

// The text with every copy of c doubled, between open and close.
std::wstring doubled(const std::wstring& text, wchar_t c, wchar_t open, wchar_t close)
{
  std::wstring out;
  out.reserve(text.size() + 2);
  out += open;
  for (wchar_t ch : text) {
    if (ch == c) out += c;
    out += ch;
  }
  out += close;
  return out;
}

}  // namespace

std::wstring Select::id(const std::wstring& name)
{
  return doubled(name, L']', L'[', L']');
}

std::wstring Select::quoted(const std::wstring& text)
{
  return doubled(text, L'"', L'"', L'"');
}

Select::Select(const std::vector<std::wstring>& columns, IDatabase* database)
    : m_sql(columns.empty() ? L"SELECT *" : L"SELECT " + ids(columns)), m_database(database)
{
}

std::wstring Select::ids(const std::vector<std::wstring>& columns) const
{
  std::wstring out;
  for (const auto& column : columns) {
    if (!out.empty()) out += L" , ";
    out += id(column);
  }
  return out;
}

Select& Select::from(const std::wstring& table)
{
  m_sql += L" FROM " + id(table);
  return *this;
}

Select& Select::where(const std::wstring& column, const std::wstring& text)
{
  m_sql += L" WHERE " + id(column) + L" = " + quoted(text);
  return *this;
}

Select& Select::where(const std::wstring& column, double number)
{
  m_sql += L" WHERE " + id(column) + L" = " + io::Str::from_double(number, -1, false);
  return *this;
}

Select& Select::group_by(const std::wstring& column)
{
  m_sql += L" GROUP BY " + id(column);
  return *this;
}

std::unique_ptr<IQuery> Select::run() const
{
  if (!m_database) throw std::logic_error("a select without a database was run");
  return m_database->query(m_sql);
}

}  // namespace tbx
