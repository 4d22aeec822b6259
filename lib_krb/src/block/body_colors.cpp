/*
 * Turns one text column of a table into coloured and dotted ranges: a cell that matches the
 * table's chess mask gives a solid colour, one that matches its dots mask gives dots.
 * BodyTable::update calls set_ranges, which clears the ranges and builds them again from the
 * cells, so a range put in by other means does not outlive it.
 */
#include <krb/block/body_colors.h>

#include <memory>

#include <io/str.h>
#include <io/translator.h>

#include <krb/block/body_table.h>
#include <krb/range/payloads.h>

namespace krb {

BodyColors::BodyColors() : BodyRanges(io::Translator::tr("Colors"))
{
  set_size(1.0);
}

void BodyColors::set_ranges(const BodyTable& table)
{
  ranges().clear();
  const std::uint32_t col = table.col();
  if (col >= table.cols().sizes.size()) return;
  // Rows may be short between an edit and the table's next update.
  static const ColorCell blank;
  // Flips only on a chess match: cells of chess, dots, chess give black, dots, white.
  bool white = false;
  for (gx::floating::Iterator<gx::floating::Range> it(table.ranges().first_range()); it; ++it) {
    const auto* row = dynamic_cast<const TableRowRange*>(it->data());
    if (!row) continue;
    const ColorCell& cell = col < row->cells().size() ? row->cells()[col] : blank;
    gx::floating::RangeData* data = nullptr;
    const std::wstring text = cell.text.str();
    if (io::Str::match(text, table.chess_mask())) {
      data = new ColorRange(white ? gx::Color::WHITE : gx::Color::BLACK);
      white = !white;
    } else if (io::Str::match(text, table.dots_mask())) {
      data = new DotsRange;
    } else {
      continue;
    }
    // Frees the payload should insert throw; released once the ranges hold it.
    std::unique_ptr<gx::floating::RangeData> owned(data);
    ranges().insert(it->borders(), gx::Range::EMPTY, data);
    owned.release();
  }
}

}  // namespace krb
