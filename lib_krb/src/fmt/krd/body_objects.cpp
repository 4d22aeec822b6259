// The body and its plain tracks: graphics, depth ruler, table and colour line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <io/compound_stream.h>
#include <io/storage.h>
#include <io/str.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krd/text.h>
#include <krb/fmt/txt/import.h>

#include "fmt/krd/convert.h"
#include "fmt/krd/items.h"

namespace krb::fmt::krd {

namespace {

constexpr std::int32_t TagScale = 6;
constexpr std::int32_t TagStart = 21;
constexpr std::int32_t TagShapeCount = -10001;
// Shape i has its record at TagFirstShape + i and its text at TagFirstShapeText + i, so shape 3
// uses -9997 and -19997.
constexpr std::int32_t TagFirstShape = -10000;
constexpr std::int32_t TagFirstShapeText = -20000;
// A record holds an int32 kind at offset 0 and two points, each an int32 x and a double y: x at 4
// and 16, y at 8 and 24. The last double ends at 32.
constexpr std::size_t ShapeRecordSize = 32;
constexpr std::int32_t TagLevelCount = 0x1800;
constexpr std::int32_t TagLevelStep = 0x200;
constexpr std::int32_t TagLevelSize = 0x201;
constexpr std::int32_t TagLevelRight = 0x203;
constexpr std::int32_t TagLevelText = 0x204;
constexpr std::int32_t TagChessFrom = 0x1200;
constexpr std::int32_t TagChessTo = 0x1201;
constexpr std::int32_t TagFirstRef = 0x1700;
constexpr std::int32_t TagSecondRef = 0x1701;
// Longest run of "?" a colour-line reference may ask for.
constexpr int MaxPatternLength = 1000;

// Sorts NaN positions last, so that the order stays strict.
bool left_of(const std::unique_ptr<PrintObject>& a, const std::unique_ptr<PrintObject>& b)
{
  return !std::isnan(a->rect.x) && (std::isnan(b->rect.x) || a->rect.x < b->rect.x);
}

bool is_interval_track(const PrintObject& object)
{
  // Callers rely on this choice when they static_cast the converted block to BodyBlock or
  // BodyRanges, so a kind added here must convert to such a block.
  return dynamic_cast<const PrintBodyRock*>(&object) || dynamic_cast<const PrintBodyText*>(&object);
}

double read_double(const unsigned char* p)
{
  // The bytes are copied because a place in a record need not be aligned for a double; they are
  // taken in the machine's own byte order.
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

std::int32_t read_int32(const unsigned char* p)
{
  std::int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The column number of a reference "C<n>R..." or "C<n>..S..."; 0 for any other text.
int reference_column(const std::wstring& ref)
{
  if (ref.empty() || ref[0] != L'C') return 0;
  // For "C12R5" the R is at index 3, and the two characters after the C give 12.
  const std::size_t r = ref.find(L'R');
  if (r == std::wstring::npos) return 0;
  return io::Str::to_int(ref.substr(1, r - 1), 0);
}

}  // namespace

void place_track(const PrintObject& object, BodyBlock& block)
{
  block.set_bounds(object.rect);
  block.set_size(object.rect.w);
  block.set_border(object.border);
  block.set_name(object.name);
}

std::unique_ptr<PrintObject> Reader::read_body(const io::Storage& storage)
{
  io::CompoundStream items;
  auto body = read_object<PrintBody>(storage, items, true);
  if (!body) return nullptr;
  body->scale = static_cast<std::uint32_t>(items.get_int(TagScale, 0));
  body->start = items.get_float(TagStart, 0.0);
  // PrintBody::convert() goes through the children from left to right and fills the gaps between
  // neighbours, so it depends on this order. Children at the same x keep the order they were read
  // in.
  std::stable_sort(body->children.begin(), body->children.end(), left_of);
  return body;
}

std::uint32_t PrintBody::depth_scale() const
{
  // A scale missing from the items was read as 0 and becomes the default here, so depth_at() and
  // convert() agree on it.
  return scale < 1 ? DefaultScale : scale;
}

double PrintBody::depth_at(double y) const
{
  // At scale 500 a point 20 mm below the body's top lies 20 * 500 / 1000 = 10 deeper than start.
  return start + (y - rect.y) * depth_scale() / 1000.0;
}

std::unique_ptr<Block> PrintBody::convert_under(const gx::Rect& area, bool with_data) const
{
  // The first interval track that covers the area's whole width wins; heights are not compared. It
  // is converted anew for each call, so one track can serve several gaps as well as a curves
  // track. Null means that no track covers the area, and callers must allow for it.
  for (const auto& child : children) {
    const gx::Rect& r = child->rect;
    if (!is_interval_track(*child) || !(r.x <= area.x && area.x + area.w <= r.x + r.w)) continue;
    std::unique_ptr<Block> block = child->convert(this, with_data);
    block->set_bounds(area);
    static_cast<BodyBlock&>(*block).set_size(area.w);
    return block;
  }
  return nullptr;
}

std::unique_ptr<Block> PrintBody::convert(const PrintObject*, bool with_data) const
{
  // A body of nothing but header tables becomes a header. The test for children is needed because
  // all_of is true for an empty list, and an empty body should stay a body.
  const bool tables_only =
      !children.empty() && std::all_of(children.begin(), children.end(), [](const auto& child) {
        return child->kind == KindHeaderTable;
      });
  if (tables_only) return header_of(*this, with_data);

  auto body = std::make_unique<Body>();
  body->set_bounds(rect);
  body->set_border(border);
  body->set_name(name);
  body->set_scale(depth_scale());
  // A start close to zero leaves the new body's depth as it is. NaN fails the comparison with the
  // tolerance, so it is asked for separately and passed on.
  if (std::isnan(start) || std::fabs(start) >= gx::LengthTolerance)
    body->set_depth(gx::Range(start, gx::NaN));

  // The comparisons are strict: a track from 0 to 20 is not under curves from 20 to 60, as they
  // only touch.
  const auto under_curves = [this](const PrintObject& track) {
    return std::any_of(children.begin(), children.end(), [&track](const auto& curves) {
      return curves->kind == KindBodyCurves && curves->rect.x < track.rect.x + track.rect.w &&
             track.rect.x < curves->rect.x + curves->rect.w;
    });
  };
  // The rectangle of the last track appended. Children that are skipped or give no block do not
  // move it, so their space counts as a gap before the next track.
  gx::Rect prev(0, 0, 0, 0);
  for (const auto& child : children) {
    // An interval track under curves gets no column of its own: the curves track fetches its
    // ranges through convert_under(), and the part left uncovered comes back as a filler. With
    // rock from 0 to 60 and curves from 20 to 60, the rock is skipped, the gap from 0 to 20 is
    // filled with rock, and the curves follow.
    if ((child->kind == KindBodyRock || child->kind == KindBodyText) && under_curves(*child))
      continue;
    std::unique_ptr<Block> block = child->convert(this, with_data);
    if (!block) continue;
    const double end = prev.x + prev.w;
    // Touching or overlapping tracks need no filler and are simply appended one after the other.
    if (child->rect.x > end) {
      const gx::Rect gap(end, prev.y, child->rect.x - end, prev.h);
      std::unique_ptr<Block> filler = convert_under(gap, with_data);
      if (filler) {
        filler->set_border(false);
      } else {
        // With no interval track behind the gap, an empty block of the same width keeps the tracks
        // to the right at their distance.
        auto empty = std::make_unique<EmptyBlock>();
        empty->set_size(gap.w);
        filler = std::move(empty);
      }
      body->append(std::move(filler));
    }
    body->append(std::move(block));
    prev = child->rect;
  }
  return body;
}

std::unique_ptr<PrintObject> Reader::read_body_graphics(const io::Storage& storage)
{
  io::CompoundStream items;
  auto graphics = read_object<PrintBodyGraphics>(storage, items, false);
  if (!graphics) return nullptr;
  // A shape without its record has kind 0 and adds nothing: only records present count.
  const ItemIndex index_of(items);
  for (std::int64_t i : index_of.present(TagFirstShape, items.get_int(TagShapeCount, 0))) {
    const auto tag = std::int32_t(TagFirstShape + i);
    unsigned char record[ShapeRecordSize];
    index_of.item(tag).get_bin(tag, record, sizeof record);
    PrintBodyGraphics::Shape shape;
    shape.kind = read_int32(record);
    shape.p1 = gx::Point2(read_int32(record + 4), read_double(record + 8));
    shape.p2 = gx::Point2(read_int32(record + 16), read_double(record + 24));
    const auto text_tag = std::int32_t(TagFirstShapeText + i);
    shape.text = read_bytes_text(index_of.item(text_tag), text_tag);
    graphics->shapes.push_back(std::move(shape));
  }
  return graphics;
}

std::unique_ptr<Block> PrintBodyGraphics::convert(const PrintObject*, bool with_data) const
{
  auto block = std::make_unique<BodyGraphics>();
  place_track(*this, *block);
  // Without data the track keeps its place, border and name but gets no shapes.
  if (!with_data) return block;
  for (const Shape& shape : shapes) {
    switch (shape.kind) {
      case 1:
        block->add_rect(gx::Rect::from_points(shape.p1, shape.p2));
        break;
      case 2:
        block->add_line(shape.p1, shape.p2, gx::Pen::Solid);
        break;
      case 3:
        block->add_arrow(shape.p1, shape.p2);
        break;
      case 4:
        // A text uses only the x of its second point; the y is dropped.
        block->add_text(shape.p1, shape.p2.x, Text::to_html(shape.text));
        break;
      case 5:
        block->add_line(shape.p1, shape.p2, gx::Pen::Dash);
        break;
      default:
        break;
    }
  }
  return block;
}

std::unique_ptr<PrintObject> Reader::read_body_ruller(const io::Storage& storage)
{
  io::CompoundStream items;
  auto ruller = read_object<PrintBodyRuller>(storage, items, false);
  if (!ruller) return nullptr;
  const std::int64_t count = items.get_int(TagLevelCount, 0);
  // Keyed by number, so that the levels come out in numeric order whatever the order of the
  // streams: "ruller10" follows "ruller9". If two streams give the same number, the first one is
  // kept.
  std::map<std::int64_t, const io::Stream*> streams;
  for (const auto& stream : storage.streams()) {
    if (stream->name().compare(0, 6, L"ruller") != 0) continue;
    const std::int64_t i = decimal_name(stream->name(), 6);
    // The count from the items is the limit: with a count of 2 only levels 0 and 1 are taken, and
    // without a count none are.
    if (i >= 0 && i < count) streams.emplace(i, stream.get());
  }
  for (const auto& entry : streams) {
    const io::CompoundStream level_items(entry.second->bytes());
    PrintBodyRuller::Level level;
    level.step = level_items.get_float(TagLevelStep, gx::NaN);
    level.size = level_items.get_float(TagLevelSize, gx::NaN);
    level.right = level_items.get_int(TagLevelRight, 0) != 0;
    level.show_text = level_items.get_int(TagLevelText, 0) != 0;
    level.font = read_font(level_items);
    ruller->levels.push_back(level);
  }
  return ruller;
}

std::unique_ptr<Block> PrintBodyRuller::convert(const PrintObject*, bool) const
{
  auto block = std::make_unique<BodyRuller>();
  place_track(*this, *block);
  BodyRullerMarks marks;
  for (const Level& level : levels) {
    marks.rows.push_back(BodyRullerMark{level.step, level.size, level.show_text});
    if (level.show_text) marks.set_font(level.font);
    // All levels share the font of the marks. The last level that shows text decides the font and
    // the last level of all decides the alignment, which must be set after the font or set_font()
    // would replace it.
    gx::Font font = marks.font();
    font.align.x = level.right ? 2 : 0;
    marks.set_font(font);
  }
  block->marks() = marks;
  return block;
}

std::unique_ptr<PrintObject> Reader::read_body_table(const io::Storage& storage)
{
  // Looked up before the common items, since an object without its cells is not worth building.
  const io::Stream* table_bytes = storage.find_stream(L"table");
  if (!table_bytes) return nullptr;
  io::CompoundStream items;
  auto table = read_object<PrintBodyTable>(storage, items, true);
  if (!table) return nullptr;
  table->chess = gx::IntRange(std::int32_t(items.get_int(TagChessFrom, 0)),
                              std::int32_t(items.get_int(TagChessTo, 0)));
  const TableStream stream(table_bytes->bytes());
  table->table = stream.read_cells();
  table->widths = stream.read_widths();
  table->font = stream.read_font();
  return table;
}

std::unique_ptr<Block> PrintBodyTable::convert(const PrintObject*, bool with_data) const
{
  auto block = std::make_unique<BodyTable>();
  place_track(*this, *block);
  block->cols() = widths;
  block->set_font(font);
  block->set_column_range(chess);
  for (const auto& child : children) {
    if (std::unique_ptr<Block> converted = child->convert(this, with_data))
      block->append(std::move(converted));
    // A colour line gives the table a child block and also its column and masks. When there are
    // several, the settings of the last one remain.
    if (auto* line = dynamic_cast<const PrintDDLine*>(child.get())) {
      block->set_col(static_cast<std::uint32_t>(line->column()));
      block->set_chess_mask(ddline_pattern(line->first_ref, L"*"));
      block->set_dots_mask(ddline_pattern(line->second_ref, std::wstring()));
    }
  }
  if (with_data) txt::Import(table).to_body_table(*block);
  return block;
}

std::unique_ptr<PrintObject> Reader::read_ddline(const io::Storage& storage)
{
  io::CompoundStream items;
  auto line = read_object<PrintDDLine>(storage, items, false);
  if (!line) return nullptr;
  line->first_ref = items.get_string(TagFirstRef);
  line->second_ref = items.get_string(TagSecondRef);
  return line;
}

std::unique_ptr<Block> PrintDDLine::convert(const PrintObject*, bool) const
{
  // Only the place of the line goes into its block; the column and the patterns are read from this
  // object by PrintBodyTable::convert().
  auto block = std::make_unique<BodyColors>();
  place_track(*this, *block);
  return block;
}

int PrintDDLine::column() const
{
  // References count columns from 1 and the table from 0, so "C3R1" gives 2. A result of 0 means
  // no column was found; then the second reference is tried, and after it the table's first column
  // is used.
  if (const int first = reference_column(first_ref)) return first - 1;
  if (const int second = reference_column(second_ref)) return second - 1;
  return 0;
}

std::wstring ddline_pattern(const std::wstring& ref, const std::wstring& fallback)
{
  const std::vector<std::wstring> parts = io::Str::split(ref, L'=', false);
  if (parts.size() != 2) return fallback;
  // A reference of this form carries the whole pattern after the equals sign, so it is returned
  // unchanged.
  if (io::Str::match(parts[0], L"C*RN")) return parts[1];
  const std::size_t s = parts[0].find(L'S');
  if (s == std::wstring::npos) return fallback;
  const int n = io::Str::to_int(parts[0].substr(s + 1), -1);
  if (n <= 0 || n > MaxPatternLength) return fallback;
  return std::wstring(std::size_t(n - 1), L'?') + parts[1] + L'*';
}

}  // namespace krb::fmt::krd
