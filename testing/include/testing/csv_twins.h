#pragma once
// The RFC 4180 readings that sit beside the shared CSV test files (testdata csv/json/<name>.json
// for csv/csvs/<name>.csv): an array of objects, or one object, of string values.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// The heading row (the keys of the first object, in file order) and one row per object, in
// UTF-8; the parser's exception when the file is no such JSON.
inline std::vector<std::vector<std::string>> csv_twin_rows(const std::filesystem::path& json)
{
  std::ifstream in(json, std::ios::binary);
  nlohmann::ordered_json twin = nlohmann::ordered_json::parse(in);
  if (twin.is_object()) twin = nlohmann::ordered_json::array({twin});
  std::vector<std::vector<std::string>> rows;
  if (twin.empty()) return rows;
  rows.emplace_back();
  for (const auto& item : twin.front().items()) rows.back().push_back(item.key());
  for (const auto& object : twin) {
    rows.emplace_back();
    for (const auto& item : object.items()) rows.back().push_back(item.value().get<std::string>());
  }
  return rows;
}

}  // namespace testing_support
