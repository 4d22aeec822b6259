/*
 * Lays blocks out in a row or a column under an optional caption, and builds the rock legend out
 * of such groups. The legend is made anew at each update: UsedGlyphs collects the glyph names that
 * the document's rock tracks use, each catalogue group with some of them gives a column of
 * entries, and the row layout then places the columns. A group changes only the position of its
 * children, so they need their sizes before it runs.
 */
#include <krb/block/header_group.h>

#include <algorithm>
#include <memory>
#include <set>

#include <io/str.h>
#include <io/translator.h>

#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>
#include <krb/rock/rock.h>

namespace krb {

namespace {

// The upper-cased names of the catalogue's glyphs that the rock tracks' layers name. Layers
// are looked up by name rather than by their bound glyph: the header is laid out before the
// body, and a copied document's layers are bound only by the body's first update.
class UsedGlyphs : public ConstSimpleVisitor {
 public:
  explicit UsedGlyphs(const rock::Rock& catalogue) : m_catalogue(catalogue) {}

  std::set<std::wstring> names;

  void body_rock(const BodyRock& track) override
  {
    for (gx::floating::Iterator<gx::floating::Range> it(track.ranges().first_range()); it; ++it) {
      const auto* payload = dynamic_cast<const RockRange*>(it->data());
      if (!payload) continue;
      // The catalogue's spelling is stored, not the layer's, so that the legend's test on the
      // glyph's own name finds it.
      for (const rock::Layer& layer : payload->layers())
        if (const rock::Glyph* glyph = m_catalogue.find_glyph(layer.name()))
          names.insert(io::Str::to_upper(glyph->name()));
    }
  }

 private:
  const rock::Rock& m_catalogue;
};

}  // namespace

HeaderGroup::HeaderGroup(const std::wstring& name, Mode mode) : Block(name), m_mode(mode)
{
  m_font.align = gx::Align2(1, 1);
}

gx::Point2 HeaderGroup::caption_size() const
{
  // Without a name not even the gap is reserved, and the children start at the group's top.
  if (name().empty()) return {0, 0};
  const gx::Point2 size = m_font.measure(name());
  return {size.x, size.y + m_gap};
}

void HeaderGroup::update()
{
  Block::update();
  // In a mode other than these two the children stay where they are.
  if (m_mode == Horizontal)
    update_horz();
  else if (m_mode == Vertical)
    update_vert();
}

void HeaderGroup::update_horz()
{
  const gx::Point2 caption = caption_size();
  const gx::Rect& b = bounds();
  // A gap goes before, between and after the children: with a gap of 2, children 10 and 20 wide
  // start at 2 and 14, and the row is 36 wide.
  double cursor = m_gap;
  double tallest = 0;
  for (Block& child : *this) {
    const gx::Rect& c = child.bounds();
    child.set_bounds({b.x + cursor, b.y + caption.y, c.w, c.h});
    cursor += c.w + m_gap;
    tallest = std::max(tallest, c.h);
  }
  store_bounds({b.x, b.y, std::max(caption.x, cursor), tallest + caption.y});
}

void HeaderGroup::update_vert()
{
  const gx::Point2 caption = caption_size();
  const gx::Rect& b = bounds();
  // The caption's height already includes a gap. With 8 for the caption, a gap of 2 and two
  // children 5 high, they start at 8 and 15 and the group is 22 high.
  double cursor = caption.y;
  double widest = caption.x;
  for (Block& child : *this) {
    const gx::Rect& c = child.bounds();
    child.set_bounds({b.x, b.y + cursor, c.w, c.h});
    cursor += c.h + m_gap;
    widest = std::max(widest, c.w);
  }
  store_bounds({b.x, b.y, widest, cursor});
}

HeaderLegend::HeaderLegend() : HeaderGroup(io::Translator::tr("Rock legend"), Horizontal)
{
  set_bounds({0, 0, 100, 50});
}

void HeaderLegend::update()
{
  while (count() > 0) remove(begin());
  const Document* doc = document();
  // The old entries are gone by now, so outside a document the legend is empty but keeps its last
  // bounds.
  if (!doc) return;
  UsedGlyphs used(doc->rock());
  doc->accept(used);
  m_glyph_font.align = gx::Align2(0, 1);
  for (const rock::Group& group : doc->rock()) {
    auto column = std::make_unique<HeaderGroup>(group.name(), Vertical);
    column->set_border(false);
    column->set_font(m_group_font);
    for (const rock::Glyph& glyph : group) {
      if (!glyph.legend() || !used.names.count(io::Str::to_upper(glyph.name()))) continue;
      auto& entry = static_cast<HeaderGlyph&>(
          column->append(std::make_unique<HeaderGlyph>(glyph.name(), m_icon_size)));
      // The font goes in before update, which measures the name with it to find the entry's width.
      entry.set_font(m_glyph_font);
      entry.update();
      entry.set_border(m_border_icon);
    }
    // A group with no used glyph is dropped, so that its caption does not stand over nothing.
    if (column->count() > 0) append(std::move(column));
  }
  HeaderGroup::update();
}

}  // namespace krb
