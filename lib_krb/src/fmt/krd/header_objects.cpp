// The document frame and header objects, and the items every object has.
#include <algorithm>

#include <io/compound_stream.h>
#include <io/storage.h>

#include <krb/block/header.h>
#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krd/text.h>

#include "fmt/krd/convert.h"
#include "fmt/krd/items.h"

namespace krb::fmt::krd {

namespace {

constexpr std::int32_t TagKind = 7;
constexpr std::int32_t TagBorder = 16;
constexpr std::int32_t TagName = 5;
constexpr std::int32_t TagPairCount = 10;
constexpr std::int32_t TagFirstKey = 1000;
constexpr std::int32_t TagFirstValue = 2000;
constexpr std::int32_t TagText = 0x1000;
constexpr std::int32_t TagRichText = 0x1003;
constexpr std::int32_t TagRangeMin = 0x1005;
constexpr std::int32_t TagRangeMax = 0x1006;
constexpr std::int32_t TagUseRange = 0x1007;
constexpr std::int32_t TagGuideColor = 0x11;
constexpr std::int32_t TagVertical = 0x1801;

}  // namespace

// The children keep their order. A child whose convert returns null is left out, so the block can
// hold fewer children than the parent object. The parent is passed along with each child for
// conversions that depend on it.
void append_children(const PrintObject& parent, Block& block, bool with_data)
{
  for (const auto& child : parent.children)
    if (std::unique_ptr<Block> converted = child->convert(&parent, with_data))
      block.append(std::move(converted));
}

// Takes the common base rather than PrintHeader, because only the shared items and the children
// are needed. The minimum size is the stored width and height, so a 200 by 40 rectangle gives a
// minimum of 200 by 40.
std::unique_ptr<Block> header_of(const PrintObject& object, bool with_data)
{
  auto header = std::make_unique<Header>();
  header->set_bounds(object.rect);
  header->set_border(object.border);
  header->set_name(object.name);
  header->set_min_size(gx::Point2(object.rect.w, object.rect.h));
  append_children(object, *header, with_data);
  return header;
}

PrintObject::~PrintObject() = default;

// The base answer for an object that has no block of its own. Callers must test for null, as
// append_children and Reader::convert_document do.
std::unique_ptr<Block> PrintObject::convert(const PrintObject*, bool) const
{
  return nullptr;
}

void PrintObject::read_common(const io::CompoundStream& items)
{
  kind = static_cast<std::int32_t>(items.get_int(TagKind, 0));
  rect = read_rect(items);
  border = items.get_int(TagBorder, 0) != 0;
  name = items.get_string(TagName);
}

// Null means the header is skipped: Reader::read_children drops a null child and goes on with the
// next one.
std::unique_ptr<PrintObject> Reader::read_header(const io::Storage& storage)
{
  const io::Stream* values = storage.find_stream(L"values");
  if (!values) return nullptr;
  io::CompoundStream items;
  auto header = read_object<PrintHeader>(storage, items, true);
  if (!header) return nullptr;
  // Only pairs with an item of their own can reach the document: the others have an empty
  // key, and the document drops those.
  const io::CompoundStream pairs(values->bytes());
  const ItemIndex index_of(pairs);
  const std::int64_t count = pairs.get_int(TagPairCount, 0);
  // present walks the items that exist rather than the numbers below count, so a huge stored count
  // costs no extra time.
  std::vector<std::int64_t> used = index_of.present(TagFirstKey, count);
  for (std::int64_t i : index_of.present(TagFirstValue, count)) used.push_back(i);
  // An index that has both a key and a value was collected twice. Keys at 0 and 2 with values at 0
  // and 1 give 0, 2, 0, 1, which becomes 0, 1, 2, so each pair is set once and in ascending order.
  // unique removes only neighbouring duplicates, hence the sort before it.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (std::int64_t i : used) {
    const auto key = std::int32_t(TagFirstKey + i);
    const auto value = std::int32_t(TagFirstValue + i);
    header->values.set_value(index_of.item(key).get_string(key),
                             index_of.item(value).get_string(value));
  }
  return header;
}

std::unique_ptr<Block> PrintHeader::convert(const PrintObject*, bool with_data) const
{
  return header_of(*this, with_data);
}

std::unique_ptr<PrintObject> Reader::read_text(const io::CompoundStream& items)
{
  auto text = std::make_unique<PrintText>();
  text->read_common(items);
  // The rich item wins when both are present. The bytes stay undecoded here, because Text::to_html
  // has to see the escape sequences before any character is converted.
  text->text = read_bytes_text(items, items.find(TagRichText) ? TagRichText : TagText);
  text->font = read_font(items);
  // A limit that is absent becomes NaN, which keeps it distinct from a stored zero.
  text->range =
      gx::Range(items.get_float(TagRangeMin, gx::NaN), items.get_float(TagRangeMax, gx::NaN));
  text->use_range = items.get_int(TagUseRange, 0) != 0;
  return text;
}

std::unique_ptr<Block> PrintText::convert(const PrintObject*, bool) const
{
  auto block = std::make_unique<HeaderText>();
  block->set_bounds(rect);
  block->set_border(border);
  block->set_text(Text::to_html(text));
  gx::gui::FormatedText& formated = block->formated();
  // The formatted text is updated only if the font or the width differs from what it already
  // holds. Both are assigned before the single update.
  if (!(formated.font.equal(font) && formated.width == -1)) {
    formated.font = font;
    formated.width = -1;
    formated.update();
  }
  return block;
}

std::unique_ptr<PrintObject> Reader::read_fixed_ruller(const io::CompoundStream& items)
{
  auto ruller = std::make_unique<PrintFixedRuller>();
  ruller->read_common(items);
  ruller->color = gx::Color(static_cast<std::uint32_t>(items.get_uint(TagGuideColor, 0)));
  ruller->vertical = items.get_int(TagVertical, 0) != 0;
  return ruller;
}

// A guide fixes one coordinate and leaves the other NaN. With a rectangle at x 30, y 50, a
// vertical ruller gives (30, NaN) and a horizontal one (NaN, 50). The width and height of the
// rectangle play no part.
gx::Guide PrintFixedRuller::to_guide() const
{
  const gx::Pen pen(color, -1.0, gx::Pen::Dash);
  return vertical ? gx::Guide(rect.x, gx::NaN, pen) : gx::Guide(gx::NaN, rect.y, pen);
}

std::unique_ptr<PrintObject> Reader::read_header_table(const io::Storage& storage)
{
  const io::Stream* table_bytes = storage.find_stream(L"table");
  if (!table_bytes) return nullptr;
  io::CompoundStream items;
  auto table = read_object<PrintHeaderTable>(storage, items, false);
  if (!table) return nullptr;
  // A missing stream gives null and skips the table, but a negative or oversized dimension throws
  // from this constructor and ends the whole read unless a caller catches it.
  const TableStream stream(table_bytes->bytes());
  table->table = stream.read_cells();
  table->widths = stream.read_widths();
  table->heights = stream.read_heights();
  table->font = stream.read_font();
  return table;
}

std::unique_ptr<Block> PrintHeaderTable::convert(const PrintObject*, bool with_data) const
{
  auto block = std::make_unique<HeaderTable>();
  block->set_bounds(rect);
  block->set_border(border);
  block->set_name(name);
  block->set_font(font);
  // Without data only the cells are withheld; the column widths and row heights are still applied,
  // so the layout is kept.
  if (with_data) block->table() = table;
  // Widths go in first and are followed by an update, so the heights are assigned to a block
  // already updated for its columns. The second update then takes in the heights.
  block->widths() = widths;
  block->update();
  block->heights() = heights;
  block->update();
  return block;
}

}  // namespace krb::fmt::krd
