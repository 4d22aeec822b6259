#pragma once
// Builds one SQL SELECT statement step by step and runs it on a database:
//   Select({c}, db).from(t).where(c, x).group_by(c)
// Names go in square brackets and texts in double quotes, each escaped by doubling ("]]",
// "\"\""), so no name or text can change the statement. Calls append in the order made.

#include <memory>
#include <string>
#include <vector>

namespace tbx {

class IDatabase;
class IQuery;

class Select {
 public:
  // "SELECT *" for no columns; the database is not owned.
  Select(const std::vector<std::wstring>& columns, IDatabase* database);

  // Each name in brackets, joined by " , ".
  std::wstring ids(const std::vector<std::wstring>& columns) const;

  Select& from(const std::wstring& table);
  Select& where(const std::wstring& column, const std::wstring& text);
  Select& where(const std::wstring& column, const wchar_t* text)
  {
    return where(column, std::wstring(text));
  }
  // The number in its shortest exact form.
  Select& where(const std::wstring& column, double number);
  Select& group_by(const std::wstring& column);

  const std::wstring& sql() const { return m_sql; }

  // A new query owned by the caller; errors of the statement come from the database.
  // Throws std::logic_error when made without a database.
  std::unique_ptr<IQuery> run() const;

  // A name in brackets with "]" doubled; a text in quotes with '"' doubled.
  static std::wstring id(const std::wstring& name);
  static std::wstring quoted(const std::wstring& text);

 private:
  std::wstring m_sql;
  IDatabase* m_database;
};

}  // namespace tbx
