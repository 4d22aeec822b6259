#pragma once
// Tables from databases: the interfaces IDatabase and IQuery, their implementation for
// Access files over the access layer, and the facade Database, which opens a file by its
// extension. Single-threaded: every query shares one buffer for the texts of value().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tbx/select.h>

namespace tbx {

// A running query: its column names and its rows one by one.
class IQuery {
 public:
  virtual ~IQuery() = default;
  virtual const std::vector<std::wstring>& columns() const = 0;
  // Moves to the next row (the first call to the first one); false when none is left.
  virtual bool next() = 0;
  // The text of a column in the current row. It points into a buffer that the next
  // value() call of any query overwrites: copy it at once.
  virtual const wchar_t* value(unsigned column) const = 0;
  // The column's type code; text columns (Text and Memo) give 3.
  virtual std::int32_t column_type(unsigned column) const = 0;
};

// What a column's type code (IQuery::column_type) holds. Text and Memo are text; Boolean,
// Integer, Single, Double, Currency and Numeric are numbers, which a condition compares as
// numbers; every other type (DateTime, GUID, binary, any later one) is compared by its text.
bool is_text_type(std::int32_t code);
bool is_number_type(std::int32_t code);

class IDatabase {
 public:
  virtual ~IDatabase() = default;
  virtual const std::vector<std::wstring>& tables() const = 0;
  // A new query owned by the caller; io::Error for a statement the database refuses.
  virtual std::unique_ptr<IQuery> query(const std::wstring& sql) = 0;
};

class AccessDatabase : public IDatabase {
 public:
  // io::Error "Access Error: ..." when the file cannot be opened as a database.
  explicit AccessDatabase(const std::wstring& path);
  ~AccessDatabase() override;
  AccessDatabase(const AccessDatabase&) = delete;
  AccessDatabase& operator=(const AccessDatabase&) = delete;

  const std::vector<std::wstring>& tables() const override { return m_tables; }
  std::unique_ptr<IQuery> query(const std::wstring& sql) override;

 private:
  int m_handle;
  std::vector<std::wstring> m_tables;
};

class AccessQuery : public IQuery {
 public:
  // io::Error "Access Error: ..." when the statement cannot be run.
  AccessQuery(int database, const std::wstring& sql);
  ~AccessQuery() override;
  AccessQuery(const AccessQuery&) = delete;
  AccessQuery& operator=(const AccessQuery&) = delete;

  const std::vector<std::wstring>& columns() const override { return m_columns; }
  bool next() override;
  const wchar_t* value(unsigned column) const override;
  std::int32_t column_type(unsigned column) const override;

 private:
  int m_handle;
  std::vector<std::wstring> m_columns;
};

// A database file opened by its extension (".accdb", ".mdb").
class Database {
 public:
  // io::Error "Database format '%s' not supported" for any other extension.
  explicit Database(const std::wstring& path);

  static bool can_open(const std::wstring& path);
  // Whether a table of that name exists, without regard to case.
  bool contains(const std::wstring& name) const;
  // SELECT [column], waiting for its from().
  Select select(const std::wstring& column) const;

  // Public: callers list its tables and hand it to Select.
  std::unique_ptr<IDatabase> database;
};

// Holds one query, deleting it when it goes, and finds its columns by name.
class Query {
 public:
  // std::invalid_argument for a null query.
  explicit Query(std::unique_ptr<IQuery> query);
  // The first column whose name equals name without regard to case; -1 when none does.
  int get_index(const std::wstring& name) const;

  std::unique_ptr<IQuery> query;
};

}  // namespace tbx
