/*
 * Keeps the process's open databases and query results in one registry and hands them out as
 * integer handles. Opening a query parses and runs its statement at once and stores all rows;
 * access_query_next() then moves a cursor through which access_query_value() reads. The two
 * opening calls run under guarded(), which turns an exception into 0 and a stored message, while
 * lookups answer an unknown handle with 0 or an empty text.
 */
#include "accessdb/access.h"

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "accessdb/sql.h"
#include "mdb_file.h"

namespace {

struct Query {
  accessdb::Result result;
  // With 3 rows, 0 is before the first row, 1 to 3 are on a row and 4 is past the end.
  std::size_t next_row = 0;  // rows already passed; the current row is next_row - 1
};

// The process's open databases and queries by handle. The system runs on one thread.
struct Registry {
  std::map<int, std::unique_ptr<accessdb::MdbFile>> databases;
  std::map<int, std::unique_ptr<Query>> queries;
  int last_handle = 0;
  // The last failure's message; a later success does not clear it.
  std::string error;

  // Counts up and restarts at 1 after the largest int, so 0 stays free to mean failure. Both maps
  // are checked, so a query never shares a number with an open database.
  int new_handle()
  {
    do {
      last_handle = last_handle == std::numeric_limits<int>::max() ? 1 : last_handle + 1;
    } while (databases.count(last_handle) || queries.count(last_handle));
    return last_handle;
  }
};

Registry& registry()
{
  static Registry r;
  return r;
}

// The pointer is borrowed: the map owns the object, and erasing the entry ends it.
template <class T>
T* find(std::map<int, std::unique_ptr<T>>& map, int handle)
{
  auto it = map.find(handle);
  return it == map.end() ? nullptr : it->second.get();
}

// Runs f, turning any exception into a failure result and the error text.
template <class F>
int guarded(F f)
{
  try {
    return f();
  } catch (const std::exception& e) {
    registry().error = e.what();
  } catch (...) {
    registry().error = "Unexpected error";
  }
  return 0;
}

const char* cell(const Query* q, int column)
{
  if (!q || column < 0 || std::size_t(column) >= q->result.names.size() || q->next_row == 0 ||
      q->next_row > q->result.row_count())
    return "";
  // Cells lie row after row: with 3 columns, next_row 2 and column 1 give index (2 - 1) * 3 + 1 =
  // 4.
  return q->result.cells[(q->next_row - 1) * q->result.names.size() + std::size_t(column)].c_str();
}

}  // namespace

int access_open(const char* path)
{
  return guarded([&] {
    // The file is opened before a handle is taken, so a failed open leaves no entry behind.
    auto file = std::make_unique<accessdb::MdbFile>(path ? path : "");
    int handle = registry().new_handle();
    registry().databases[handle] = std::move(file);
    return handle;
  });
}

const char* access_error_str()
{
  return registry().error.c_str();
}

int access_table_count(int database)
{
  auto* db = find(registry().databases, database);
  return db ? int(db->tables().size()) : 0;
}

const char* access_table_name(int database, int index)
{
  auto* db = find(registry().databases, database);
  if (!db || index < 0 || std::size_t(index) >= db->tables().size()) return "";
  return db->tables()[std::size_t(index)].c_str();
}

int access_query_open(int database, const char* sql)
{
  return guarded([&] {
    auto* db = find(registry().databases, database);
    if (!db) throw std::runtime_error("The database is not open");
    auto query = std::make_unique<Query>();
    query->result = db->run(accessdb::parse_select(sql ? sql : ""));
    int handle = registry().new_handle();
    registry().queries[handle] = std::move(query);
    return handle;
  });
}

int access_query_col_count(int query)
{
  auto* q = find(registry().queries, query);
  return q ? int(q->result.names.size()) : 0;
}

const char* access_query_col_name(int query, int column)
{
  auto* q = find(registry().queries, query);
  if (!q || column < 0 || std::size_t(column) >= q->result.names.size()) return "";
  return q->result.names[std::size_t(column)].c_str();
}

int access_query_next(int query)
{
  auto* q = find(registry().queries, query);
  if (!q || q->next_row >= q->result.row_count()) {
    // Steps past the last row, so that cell() gives empty texts from now on instead of repeating
    // that row. Further calls set the same position again.
    if (q) q->next_row = q->result.row_count() + 1;
    return 0;
  }
  ++q->next_row;
  return 1;
}

const char* access_query_value(int query, int column)
{
  return cell(find(registry().queries, query), column);
}

int access_query_col_type(int query, int column)
{
  auto* q = find(registry().queries, query);
  if (!q || column < 0 || std::size_t(column) >= q->result.types.size())
    return accessdb::TYPE_OTHER;
  return q->result.types[std::size_t(column)];
}

void access_query_close(int query)
{
  // Frees the rows along with every text pointer handed out from them; an unknown handle is
  // ignored.
  registry().queries.erase(query);
}

void access_close(int database)
{
  // Queries opened on this database stay in the registry with their own rows and still need
  // access_query_close().
  registry().databases.erase(database);
}
