#pragma once
// The document values: ordered key/value texts, keys compared without regard to case.
// Header texts name a value as its key between two delimiters ("%WELL%").

#include <string>
#include <utility>
#include <vector>

#include "krb/table.h"

namespace krb {

class KeyValues {
 public:
  static constexpr unsigned npos = static_cast<unsigned>(-1);

  // The index of key, or npos.
  unsigned get_index(const std::wstring& key) const;
  std::vector<std::wstring> keys() const;
  // The key's value; an absent key is appended with the empty value (the list is
  // mutable: reading a value may grow it).
  std::wstring get_value(const std::wstring& key) const;
  // Replaces the value (the key keeps its first spelling) or appends the pair.
  void set_value(const std::wstring& key, const std::wstring& value);
  // set_value for every pair of other whose key and value are both non-empty.
  void append(const KeyValues& other);
  // Takes the values of other's keys that are present here; adds no key.
  void set_values(const KeyValues& other);
  // Takes key/value pairs from a table's rows for keys already present here; true when a
  // non-empty value was stored. io::ExpectedColumns(2) for a table of one column.
  bool set_values(const Table& table);
  // The key's value when present (also when empty); otherwise fallback, and the key is
  // appended with the empty value.
  std::wstring replace(const std::wstring& key, const std::wstring& fallback) const;
  // The text with every delimited key replaced by its value escaped for mini-HTML;
  // two delimiters in a row give one; an unclosed key at the end is dropped.
  std::wstring apply(const std::wstring& text, const std::wstring& fallback,
                     wchar_t delimiter) const;
  void remove_emptys();
  // Two columns, key and value, one row per pair, black on white.
  Table get_table() const;

  const std::vector<std::pair<std::wstring, std::wstring>>& pairs() const { return m_pairs; }

 private:
  mutable std::vector<std::pair<std::wstring, std::wstring>> m_pairs;
};

}  // namespace krb
