#include "tbx/database.h"

#include <stdexcept>

#include <access/access.h>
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
    : handle_(access_open(io::Path::to_native(path).c_str()))
{
  if (!handle_) throw access_error();
  int count = access_table_count(handle_);
  for (int i = 0; i < count; ++i)
    tables_.push_back(io::Encoding::utf8_to_wide(access_table_name(handle_, i)));
}

AccessDatabase::~AccessDatabase()
{
  access_close(handle_);
}

std::unique_ptr<IQuery> AccessDatabase::query(const std::wstring& sql)
{
  return std::make_unique<AccessQuery>(handle_, sql);
}

AccessQuery::AccessQuery(int database, const std::wstring& sql)
    : handle_(access_query_open(database, io::Encoding::wide_to_utf8(sql).c_str()))
{
  if (!handle_) throw access_error();
  int count = access_query_col_count(handle_);
  for (int i = 0; i < count; ++i)
    columns_.push_back(io::Encoding::utf8_to_wide(access_query_col_name(handle_, i)));
}

AccessQuery::~AccessQuery()
{
  access_query_close(handle_);
}

bool AccessQuery::next()
{
  return access_query_next(handle_) != 0;
}

const wchar_t* AccessQuery::value(unsigned column) const
{
  // One buffer for every query of the process, as callers copy each text at once.
  static std::wstring buffer;
  const std::wstring text = io::Encoding::utf8_to_wide(access_query_value(handle_, int(column)));
  buffer.assign(text.data(), text.size());  // in place, while it fits
  return buffer.c_str();
}

std::int32_t AccessQuery::column_type(unsigned column) const
{
  return access_query_col_type(handle_, int(column));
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

Query::Query(std::unique_ptr<IQuery> query_) : query(std::move(query_))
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
