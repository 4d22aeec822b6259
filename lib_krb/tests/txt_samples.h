#pragma once
// What the text-table tests compare: the cell texts of a table and the handler titles.

#include <string>
#include <vector>

#include <krb/fmt/txt/export.h>

namespace samples {

using Rows = std::vector<std::vector<std::wstring>>;

inline Rows texts(const krb::Table& table)
{
  Rows out;
  for (const auto& row : table.rows) {
    out.emplace_back();
    for (const auto& cell : row) out.back().push_back(cell.text);
  }
  return out;
}

inline std::vector<std::wstring> names(const krb::fmt::txt::Export& e)
{
  std::vector<std::wstring> out;
  for (const auto& handler : e.handlers) out.push_back(handler.name);
  return out;
}

}  // namespace samples
