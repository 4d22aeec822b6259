#pragma once
// An Access file read through libmdb, and the statements run on it. Failures throw
// std::runtime_error with the text that access_error_str() passes on. A file cut short (a
// length that is no whole number of pages, or a page needed past its end) fails with an
// error naming it, never reads as a smaller database; libmdb's own messages are dropped.

#include <memory>
#include <string>
#include <vector>

#include "accessdb/sql.h"

namespace accessdb {

class PageSource;

struct Result {
  std::vector<std::string> names;
  std::vector<int> types;
  std::vector<std::string> cells;  // row after row, names.size() per row

  std::size_t row_count() const { return names.empty() ? 0 : cells.size() / names.size(); }
};

class MdbFile {
 public:
  explicit MdbFile(const std::string& path);
  ~MdbFile();
  MdbFile(const MdbFile&) = delete;
  MdbFile& operator=(const MdbFile&) = delete;

  // The user tables in catalogue order.
  const std::vector<std::string>& tables() const { return m_tables; }

  Result run(const Statement& statement);

 private:
  struct Handle;  // the libmdb handle, closed with the file
  struct Entry;   // one table of the catalogue
  void read_catalog(const std::string& path);
  Result scan(const Statement& statement);

  std::unique_ptr<PageSource> m_pages;  // outlives the handle, which closes its stream
  std::unique_ptr<Handle> m_mdb;
  std::vector<Entry> m_entries;  // every table, system tables included
  std::vector<std::string> m_tables;
};

}  // namespace accessdb
