/*
 * Fits the table to its columns and each row to at least one line of text, then updates the child
 * blocks. Rows come first because BodyColors children read the cells resized here.
 */
#include <krb/block/body_table.h>

#include <io/translator.h>

#include <krb/block/body_colors.h>
#include <krb/range/payloads.h>

namespace krb {

BodyTable::BodyTable() : BodyRanges(io::Translator::tr("Table"))
{
  m_font.align = gx::Align2(1, 1);
}

void BodyTable::update()
{
  set_size(m_cols.total_size(-1));
  // Text height on the page turned into depth: 5 mm at a scale of 500 gives 2.5.
  const double line = m_font.measure(L"A").y * scaler().scale() / 1000;
  const std::size_t columns = m_cols.sizes.size();
  for (gx::floating::Iterator<gx::floating::Range> it(ranges().first_range()); it; ++it) {
    if (auto* row = dynamic_cast<TableRowRange*>(it->data())) {
      row->cells().resize(columns);
      row->set_min_size(line);
    }
  }
  for (Block& child : *this) {
    if (auto* colors = dynamic_cast<BodyColors*>(&child)) {
      colors->set_ranges(*this);
      // The child keeps its own x and width and follows the table only vertically.
      colors->set_bounds({colors->bounds().x, bounds().y, colors->size(), bounds().h});
    } else {
      child.update();
    }
  }
}

}  // namespace krb
