/*
 * Holds key and value pairs in the order they were added and fills them into text and tables. Keys
 * are matched without regard to case through get_index, on which the other lookups rest. Reading
 * is not passive: a key asked for and not found is stored with an empty value, so running apply
 * over a text also collects the keys it uses. Such entries stay until they get a value or
 * remove_emptys drops them.
 */
#include "krb/key_values.h"

#include <algorithm>

#include <gx/fmt/html.h>
#include <io/error.h>
#include <io/str.h>

namespace krb {

unsigned KeyValues::get_index(const std::wstring& key) const
{
  for (std::size_t i = 0; i < m_pairs.size(); ++i)
    if (io::Str::equal_nocase(m_pairs[i].first, key)) return unsigned(i);
  return npos;
}

std::vector<std::wstring> KeyValues::keys() const
{
  std::vector<std::wstring> out;
  out.reserve(m_pairs.size());
  for (const auto& pair : m_pairs) out.push_back(pair.first);
  return out;
}

std::wstring KeyValues::get_value(const std::wstring& key) const
{
  return replace(key, std::wstring());
}

void KeyValues::set_value(const std::wstring& key, const std::wstring& value)
{
  unsigned i = get_index(key);
  if (i == npos)
    m_pairs.emplace_back(key, value);
  else
    m_pairs[i].second = value;
}

// Adds new keys as well as overwriting known ones, but an empty value never wipes out a stored
// one. set_values(const KeyValues&) does the opposite on both counts.
void KeyValues::append(const KeyValues& other)
{
  for (const auto& [key, value] : other.m_pairs)
    if (!key.empty() && !value.empty()) set_value(key, value);
}

void KeyValues::set_values(const KeyValues& other)
{
  for (const auto& [key, value] : other.m_pairs) {
    unsigned i = get_index(key);
    if (i != npos) m_pairs[i].second = value;
  }
}

bool KeyValues::set_values(const Table& table)
{
  if (table.col_count() == 0 && table.row_count() == 0) return false;
  if (table.col_count() < 2) throw io::ExpectedColumns(2);
  bool stored = false;
  // A cell naming a known key makes the next non-empty cell of its row the value, even if that
  // text is itself a key: with WELL known, the row "Well", "", "A-1" stores A-1. A key left
  // without a value at the row's end is emptied, which does not count as stored.
  for (const auto& row : table.rows) {
    std::wstring pending;
    bool has_pending = false;
    for (unsigned c = 0; c < table.col_count() && c < row.size(); ++c) {
      const std::wstring& text = row[c].text;
      if (text.empty()) continue;
      if (has_pending) {
        set_value(pending, text);
        has_pending = false;
        stored = true;
      } else if (get_index(text) != npos) {
        pending = text;
        has_pending = true;
      }
    }
    if (has_pending) set_value(pending, std::wstring());
  }
  return stored;
}

std::wstring KeyValues::replace(const std::wstring& key, const std::wstring& fallback) const
{
  unsigned i = get_index(key);
  if (i != npos) return m_pairs[i].second;
  m_pairs.emplace_back(key, std::wstring());
  return fallback;
}

// A doubled delimiter gives one literal delimiter, and a key still open at the end of the text is
// dropped. With '%' as delimiter and K holding 7, "50%% %K%" becomes "50% 7". Only what is put in
// gets escaped, not the text around it.
std::wstring KeyValues::apply(const std::wstring& text, const std::wstring& fallback,
                              wchar_t delimiter) const
{
  std::wstring out;
  out.reserve(text.size());
  std::wstring key;
  bool inside = false;
  for (wchar_t c : text) {
    if (c == delimiter) {
      if (inside) {
        if (key.empty())
          out += delimiter;
        else
          out += gx::fmt::Html::make_escaped(replace(key, fallback));
        key.clear();
      }
      inside = !inside;
    } else if (inside) {
      key += c;
    } else {
      out += c;
    }
  }
  return out;
}

void KeyValues::remove_emptys()
{
  m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                               [](const auto& pair) { return pair.second.empty(); }),
                m_pairs.end());
}

Table KeyValues::get_table() const
{
  Table table(ColorCell(std::wstring(), gx::Color::BLACK, gx::Color::WHITE));
  table.resize(2, unsigned(m_pairs.size()));
  for (std::size_t i = 0; i < m_pairs.size(); ++i) {
    table.rows[i][0] = ColorCell(m_pairs[i].first, gx::Color::BLACK, gx::Color::WHITE);
    table.rows[i][1] = ColorCell(m_pairs[i].second, gx::Color::BLACK, gx::Color::WHITE);
  }
  return table;
}

}  // namespace krb
