// The interval tracks of a body: rock tracks with their intervals and own glyphs, and text
// tracks.
#include <algorithm>
#include <cmath>

#include <io/compound_stream.h>
#include <io/error.h>
#include <io/storage.h>
#include <io/translator.h>

#include <krb/block/body_rock.h>
#include <krb/block/body_text.h>
#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krd/text.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include "fmt/krd/convert.h"
#include "fmt/krd/items.h"

namespace krb::fmt::krd {

namespace {

// Reads rock and text tracks from a krd storage into print objects, then converts those into body
// blocks whose intervals lie on a depth chain. Reading comes first and fills the glyph catalogue,
// pens, layers, font and wrap flag from tagged items. Conversion then maps the children's page
// positions to depths through the parent body and inserts them in stored order. The chain's last
// edge is the state the loop depends on: a later interval that overlaps it loses its upper part.
// Rock intervals look their glyphs up by name in the catalogue of their own track.
constexpr std::int32_t TagGlyphCount = 0x10000;
constexpr std::int32_t TagGlyphName = 1;
constexpr std::int32_t TagGlyphPicture = 2;
constexpr std::int32_t TagLayerCount = -40001;
// The layer tags from here on are bases to which the layer's index is added: layer 2 has its glyph
// at -39998, its x at -36998 and its y at -36898.
constexpr std::int32_t TagLayerGlyph = -40000;
constexpr std::int32_t TagLayerX = -37000;
constexpr std::int32_t TagLayerY = -36900;
constexpr std::int32_t TagLayerDx = -36800;
constexpr std::int32_t TagLayerDy = -36700;
constexpr std::int32_t TagLayerColumns = -36600;
constexpr std::int32_t TagLayerRows = -36500;
constexpr std::int32_t TagLayerCut = -36400;
constexpr std::int32_t WrapBit = 0x10;
constexpr std::int32_t TagFontAlign = 0x101;

[[noreturn]] void glyph_not_found(std::int64_t i)
{
  throw io::Error(io::Translator::tr("Glyph %d not found"), i);
}

// The tag serves twice, to find the item and to find the value inside it. A missing value reads as
// NaN, which stays distinct from a stored 0.
double item_float(const ItemIndex& index, std::int64_t tag)
{
  const auto t = std::int32_t(tag);
  return index.item(t).get_float(t, gx::NaN);
}

// Missing values read as 0, so a layer without columns or rows gets no points in to_payload, and
// one without a cut value is not cut.
std::int64_t item_int(const ItemIndex& index, std::int64_t tag)
{
  const auto t = std::int32_t(tag);
  return index.item(t).get_int(t, 0);
}

// The body the track lies in; null under any other parent, where the track takes no
// intervals.
const PrintBody* body_of(const PrintObject* parent)
{
  return dynamic_cast<const PrintBody*>(parent);
}

}  // namespace

// Gives null when the storage has no glyph stream or the track itself does not read. The glyphs go
// into the track's own catalogue, where to_payload finds them later.
std::unique_ptr<PrintObject> Reader::read_body_rock(const io::Storage& storage)
{
  const io::Stream* lsd2 = storage.find_stream(L"lsd2");
  if (!lsd2) return nullptr;
  io::CompoundStream items;
  auto track = read_object<PrintBodyRock>(storage, items, true);
  if (!track) return nullptr;
  const std::wstring unnamed = io::Translator::tr("Unnamed");
  rock::Group* group = track->rock.find_group(unnamed);
  if (!group) group = &track->rock.insert(unnamed);
  const io::CompoundStream glyphs(lsd2->bytes());
  const ItemIndex glyph_index(glyphs);
  const std::int64_t count = glyphs.get_int(TagGlyphCount, 0);
  // Each glyph needs an item of its own, so a count beyond the items fails at the first gap.
  for (std::int64_t i = 0; i < count; ++i) {
    // Glyphs are nested two deep: item i holds a stream under the same number i, and that stream
    // holds the name and the picture.
    const io::CompoundStream item = glyph_index.item(std::int32_t(i));
    if (item.items().empty()) glyph_not_found(i);
    const io::CompoundStream glyph = item.get_stream(std::int32_t(i));
    const std::wstring name = glyph.get_string(TagGlyphName);
    // The first glyph of a name wins. A repeated one is skipped before its picture is looked for,
    // so only a new name without a picture is an error.
    if (group->find(name)) continue;
    const io::CompoundStream::Item* picture = glyph.find(TagGlyphPicture);
    if (!picture) glyph_not_found(i);
    std::unique_ptr<rock::Glyph> emf =
        std::make_unique<rock::EmfGlyph>(name, glyph.data(*picture), picture->size);
    group->insert(emf, nullptr);
  }
  return track;
}

// Without data, or under a parent that is no body, the block still gets its place and border but
// no intervals, since depths come from the body.
std::unique_ptr<Block> PrintBodyRock::convert(const PrintObject* parent, bool with_data) const
{
  auto block = std::make_unique<BodyRock>();
  place_track(*this, *block);
  block->set_border(true);
  const PrintBody* body = body_of(parent);
  if (!with_data || !body) return block;
  gx::floating::Ranges& chain = block->ranges();
  for (const auto& child : children) {
    auto* interval = dynamic_cast<const PrintRockRange*>(child.get());
    if (!interval) continue;
    gx::Range range(body->depth_at(interval->rect.y),
                    body->depth_at(interval->rect.y + interval->rect.h));
    if (!range.valid()) continue;
    // The chain grows downwards only, so an overlap is cut from the later interval: with the last
    // edge at 120, a range of 100 to 150 becomes 120 to 150. The range is checked again because
    // the cut may leave nothing of it.
    if (chain.last_edge() && chain.last_edge()->value() >= range.min) {
      range.min = chain.last_edge()->value();
      if (!range.valid()) continue;
    }
    std::unique_ptr<RockRange> payload = interval->to_payload(rock);
    // The payload is released only after insert has returned, so an exception thrown by insert
    // still frees it.
    gx::floating::Range* inserted = chain.insert(range, gx::Range::EMPTY, payload.get());
    payload.release();
    // The interval's pen goes to the edge above it. A default pen yields null and leaves that edge
    // as it is.
    if (std::unique_ptr<PenEdge> edge = interval->to_edge())
      inserted->prev_edge()->set(edge.release());
  }
  return block;
}

std::unique_ptr<PrintObject> Reader::read_rock_range(const io::Storage& storage)
{
  io::CompoundStream items;
  auto interval = read_object<PrintRockRange>(storage, items, false);
  if (!interval) return nullptr;
  interval->pen = read_pen(items, PrintRockRange::DefaultPen.width);
  // A layer without its glyph item names no glyph and places nothing: only those present
  // count.
  const ItemIndex index_of(items);
  for (std::int64_t i : index_of.present(TagLayerGlyph, items.get_int(TagLayerCount, 0))) {
    PrintRockRange::Layer layer;
    const auto glyph_tag = std::int32_t(TagLayerGlyph + i);
    layer.glyph = index_of.item(glyph_tag).get_string(glyph_tag);
    layer.x = item_float(index_of, TagLayerX + i);
    layer.y = item_float(index_of, TagLayerY + i);
    layer.dx = item_float(index_of, TagLayerDx + i);
    layer.dy = item_float(index_of, TagLayerDy + i);
    layer.columns = std::int32_t(item_int(index_of, TagLayerColumns + i));
    layer.rows = std::int32_t(item_int(index_of, TagLayerRows + i));
    layer.cut = item_int(index_of, TagLayerCut + i) != 0;
    interval->layers.push_back(layer);
  }
  return interval;
}

// Plays two parts that must agree: its width is the fallback when a pen is read, and to_edge takes
// a pen equal to it as no pen worth storing.
const gx::Pen PrintRockRange::DefaultPen(gx::Color::BLACK, 1.0, gx::Pen::Solid);

// Turns each layer's grid into single points. A layer whose glyph is not in the catalogue, or is
// no EMF glyph, is left out, as the spacing needs the glyph's bounds.
std::unique_ptr<RockRange> PrintRockRange::to_payload(const rock::Rock& catalogue) const
{
  auto payload = std::make_unique<RockRange>();
  for (const Layer& layer : layers) {
    auto* glyph = dynamic_cast<const rock::EmfGlyph*>(catalogue.find_glyph(layer.glyph));
    if (!glyph) continue;
    const double gw = glyph->bounds().w;
    const double gh = glyph->bounds().h;
    rock::Layer points(layer.glyph, layer.cut);
    // Counted anew for each layer, so MaxPoints limits one layer and not the whole interval. Both
    // loops test it, which stops huge column or row counts early.
    std::int64_t placed = 0;
    for (std::int32_t i = 0; i < layer.columns && placed < MaxPoints; ++i) {
      for (std::int32_t j = 0; j < layer.rows && placed < MaxPoints; ++j, ++placed) {
        // Points are glyph centres measured from the centre of the interval's rectangle. With gw
        // 10, dx 2, x 3 and rect.w 40, column 0 lies at 5 + 0 + 3 - 20 = -12 and column 1 at 5 +
        // 12 + 3 - 20 = 0.
        points.push_back(gx::Point2(gw / 2 + i * (gw + layer.dx) + layer.x - rect.w / 2,
                                    gh / 2 + j * (gh + layer.dy) + layer.y - rect.h / 2));
      }
    }
    payload->layers().append(points);
  }
  return payload;
}

// Null means the pen matches the default in colour, width and style; one difference is enough to
// make an edge.
std::unique_ptr<PenEdge> PrintRockRange::to_edge() const
{
  const bool plain = pen.color == DefaultPen.color && gx::same(pen.width, DefaultPen.width) &&
                     pen.style.equal(DefaultPen.style);
  return plain ? nullptr : std::make_unique<PenEdge>(pen);
}

std::unique_ptr<PrintObject> Reader::read_body_text(const io::Storage& storage)
{
  io::CompoundStream items;
  auto track = read_object<PrintBodyText>(storage, items, true);
  if (!track) return nullptr;
  track->font = read_font(items);
  // The wrap flag shares its value with other bits, so it is masked out: 0x12 wraps, 0x02 does
  // not.
  track->wrap = (items.get_int(TagFontAlign, 0) & WrapBit) != 0;
  return track;
}

std::unique_ptr<Block> PrintBodyText::convert(const PrintObject* parent, bool with_data) const
{
  auto block = std::make_unique<BodyText>();
  place_track(*this, *block);
  block->set_font(font);
  block->update();
  block->set_wrap(wrap);
  block->update();
  const PrintBody* body = body_of(parent);
  if (!with_data || !body) return block;
  gx::floating::Ranges& chain = block->ranges();
  for (const auto& child : children) {
    auto* text = dynamic_cast<const PrintText*>(child.get());
    if (!text) continue;
    // A text's own range takes precedence over its rectangle, but only when it is switched on and
    // valid. Either way the two ends pass through depth_at.
    const bool by_range = text->use_range && text->range.valid();
    const double first = by_range ? text->range.min : text->rect.y;
    const double second = by_range ? text->range.max : text->rect.y + text->rect.h;
    double top = body->depth_at(first);
    const double bottom = body->depth_at(second);
    // Written as a negation so that a NaN depth is rejected too, along with empty and reversed
    // ranges.
    if (!(top < bottom)) continue;
    // With the last edge at 120, a text from 100 to 150 starts at 120, while one from 100 to 110
    // is already covered and is dropped.
    if (const gx::floating::Edge* last = chain.last_edge()) {
      if (last->value() > top) top = last->value();
      if (last->value() > bottom) continue;
    }
    auto payload = std::make_unique<TextRange>();
    payload->set_text(Text::to_html(text->text));
    chain.insert(gx::Range(top, bottom), gx::Range::EMPTY, payload.get());
    payload.release();
  }
  return block;
}

}  // namespace krb::fmt::krd
