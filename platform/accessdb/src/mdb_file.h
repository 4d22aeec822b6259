#pragma once
// An Access file read through libmdb, and the statements run on it. Failures throw
// std::runtime_error with the text that access_error_str() passes on.

#include <memory>
#include <string>
#include <vector>

#include "accessdb/sql.h"

namespace accessdb {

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

  std::unique_ptr<Handle> m_mdb;
  std::vector<Entry> m_entries;  // every table, system tables included
  std::vector<std::string> m_tables;
};

}  // namespace accessdb
