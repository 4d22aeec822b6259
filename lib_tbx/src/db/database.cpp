#include "tbx/database.h"

#include <stdexcept>

#include <accessdb/access.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

namespace tbx {

namespace {

// The access layer's reason for the last failure; not translated, as it names the
// engine's own words.
io::Error access_error()
{
  return io::Error(L"Access Error: " + io::Encoding::utf8_to_wide(access_error_str()));
}

bool has_ext(const std::wstring& path, const wchar_t* ext)
{
  return io::Path::equal(io::Path::get_ext(path), ext);
}

}  // namespace

AccessDatabase::AccessDatabase(const std::wstring& path)
    : m_handle(access_open(io::Path::to_native(path).c_str()))
{
  if (!m_handle) throw access_error();
  int count = access_table_count(m_handle);
  for (int i = 0; i < count; ++i)
    m_tables.push_back(io::Encoding::utf8_to_wide(access_table_name(m_handle, i)));
}

AccessDatabase::~AccessDatabase()
{
  access_close(m_handle);
}

std::unique_ptr<IQuery> AccessDatabase::query(const std::wstring& sql)
{
  return std::make_unique<AccessQuery>(m_handle, sql);
}

AccessQuery::AccessQuery(int database, const std::wstring& sql)
    : m_handle(access_query_open(database, io::Encoding::wide_to_utf8(sql).c_str()))
{
  if (!m_handle) throw access_error();
  int count = access_query_col_count(m_handle);
  for (int i = 0; i < count; ++i)
    m_columns.push_back(io::Encoding::utf8_to_wide(access_query_col_name(m_handle, i)));
}

AccessQuery::~AccessQuery()
{
  access_query_close(m_handle);
}

bool AccessQuery::next()
{
  return access_query_next(m_handle) != 0;
}

const wchar_t* AccessQuery::value(unsigned column) const
{
  // One buffer for every query of the process, as callers copy each text at once.
  static std::wstring buffer;
  const std::wstring text = io::Encoding::utf8_to_wide(access_query_value(m_handle, int(column)));
  buffer.assign(text.data(), text.size());  // in place, while it fits
  return buffer.c_str();
}

std::int32_t AccessQuery::column_type(unsigned column) const
{
  return access_query_col_type(m_handle, int(column));
}

bool is_text_type(const std::int32_t code)
{
  return code == accessdb::TYPE_TEXT;
}

bool is_number_type(const std::int32_t code)
{
  switch (code) {
    case accessdb::TYPE_BOOLEAN:
    case accessdb::TYPE_INTEGER:
    case accessdb::TYPE_SINGLE:
    case accessdb::TYPE_DOUBLE:
    case accessdb::TYPE_CURRENCY:
    case accessdb::TYPE_NUMERIC:
      return true;
    default:
      return false;
  }
}

bool Database::can_open(const std::wstring& path)
{
  return has_ext(path, L".accdb") || has_ext(path, L".mdb");
}

Database::Database(const std::wstring& path)
{
  if (!can_open(path))
    throw io::Error(io::Translator::tr("Database format '%s' not supported"), path);
  database = std::make_unique<AccessDatabase>(path);
}

bool Database::contains(const std::wstring& name) const
{
  for (const auto& table : database->tables())
    if (io::Str::equal_nocase(table, name)) return true;
  return false;
}

Select Database::select(const std::wstring& column) const
{
  return Select({column}, database.get());
}

Query::Query(std::unique_ptr<IQuery> m_query) : query(std::move(m_query))
{
  if (!query) throw std::invalid_argument("tbx::Query needs a query");
}

int Query::get_index(const std::wstring& name) const
{
  const auto& columns = query->columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (io::Str::equal_nocase(columns[i], name)) return int(i);
  return -1;
}

}  // namespace tbx
