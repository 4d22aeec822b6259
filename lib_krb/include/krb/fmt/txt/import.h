#pragma once
// Writes a text table into body tracks: rows into the row ranges of a table track, the first
// column into edges of any interval track, and depth pairs with rock names or codes into
// rock ranges. The source table is never changed, so one Import may fill several tracks.

#include <string>
#include <vector>

#include <krb/table.h>

namespace krb {
class BodyRanges;
class BodyRock;
class BodyTable;
class RockRange;
namespace rock {
class Rock;
}
}  // namespace krb

namespace krb::fmt::txt {

class Import {
 public:
  // The separator is found in the text (tab, else ";", else ",", else a space).
  explicit Import(const std::wstring& text);
  explicit Import(const Table& table) : m_table(table) {}

  const Table& table() const { return m_table; }

  // Every row between the track's From and To columns becomes a row range; the rows must
  // come in depth order. A failing row leaves the track as it was.
  void to_body_table(BodyTable& track) const;
  // The numbers of column 0 become edges; an edge already in the chain is left alone.
  void to_body_edges(BodyRanges& track) const;
  // Columns 0 and 1 are the depths, the further columns rock names or codes. Replaces the
  // chain, or with merge adds the rocks to the ranges they cover.
  void to_body_rock(BodyRock& track, bool merge) const;
  // The rock range of one row, codes turned into names through the catalogue (may be null);
  // null when the row names no rock.
  RockRange* create_rock_range(const rock::Rock* catalogue,
                               const std::vector<ColorCell>& row) const;

 private:
  Table m_table;
};

}  // namespace krb::fmt::txt
