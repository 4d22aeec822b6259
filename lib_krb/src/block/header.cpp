/*
 * Lays out the header and the blocks made for it: text with document values filled in, a table, a
 * bitmap, and a rock glyph beside its name. Text, tables and glyphs derive what they show or their
 * size from their content at each update, while the header takes its size from its children's
 * bounds, read after Block::update.
 */
#include <krb/block/header.h>

#include <io/translator.h>

#include <krb/document/document.h>
#include <krb/rock/rock.h>

namespace krb {

namespace {

// What a header text shows for a field whose key has no value.
constexpr const wchar_t* MissingValue = L"_____";

// Cuts or pads the sizes to count entries; new entries take the default size.
void fit(Sizes& sizes, unsigned count)
{
  sizes.sizes.resize(count, sizes.default_size);
}

}  // namespace

// --- Header ------------------------------------------------------------------------------------

Header::Header() : Block(io::Translator::tr("Header")) {}

void Header::update()
{
  Block::update();
  const gx::Rect& own = bounds();
  // Starts from the minimum size and not from the present one, so the header can shrink again when
  // a child moves inwards or goes.
  gx::Rect r{own.x, own.y, m_min_size.x, m_min_size.y};
  for (Block& child : *this) {
    gx::Rect b = child.bounds();
    // A child is pushed back only at the left and top; to the right and below, the header grows
    // instead. With the header at x 10, a child 20 wide at x 4 moves to 10 and the header reaches
    // at least 30.
    if (own.x > b.x) b.x = own.x;
    if (own.y > b.y) b.y = own.y;
    child.set_bounds(b);
    r.expand(child.bounds());
  }
  store_bounds(r);
}

// --- HeaderText --------------------------------------------------------------------------------

HeaderText::HeaderText(const std::wstring& name) : Block(name) {}

void HeaderText::set_font(const gx::Font& font)
{
  if (font.equal(m_formated.font)) return;
  m_formated.font = font;
  m_formated.update();
}

void HeaderText::update()
{
  const Document* doc = document();
  // Without a document the text is shown as written, its % marks included.
  std::wstring shown = doc ? doc->values().apply(m_text, MissingValue, L'%') : m_text;
  // Formatting is repeated only when the filled-in text differs from the last one.
  if (shown != m_formated.text) {
    m_formated.text = std::move(shown);
    m_formated.update();
  }
  Block::update();
}

// --- HeaderTable -------------------------------------------------------------------------------

HeaderTable::HeaderTable() : Block(io::Translator::tr("Table")) {}

void HeaderTable::update()
{
  // Has to come before the totals, so that they count one size for each present column and row.
  fit(m_widths, m_table.col_count());
  fit(m_heights, m_table.row_count());
  const gx::Rect& b = bounds();
  set_bounds({b.x, b.y, m_widths.total_size(-1), m_heights.total_size(-1)});
  Block::update();
}

// --- HeaderBitmap ------------------------------------------------------------------------------

HeaderBitmap::HeaderBitmap(const std::wstring& name) : Block(name), m_bitmap(gx::Bitmap(48, 48)) {}

// --- HeaderGlyph -------------------------------------------------------------------------------

HeaderGlyph::HeaderGlyph(const std::wstring& name, const gx::Point2& icon_size)
    : Block(name), m_icon_size(icon_size)
{
  m_font.align = gx::Align2(0, 1);
}

// m_glyph is not copied, as it points into the catalogue of the other block's document; update
// looks it up for this one.
HeaderGlyph::HeaderGlyph(const HeaderGlyph& other)
    : Block(other), m_font(other.m_font), m_icon_size(other.m_icon_size), m_gap(other.m_gap)
{
}

void HeaderGlyph::update()
{
  Document* doc = document();
  m_glyph = doc ? doc->rock().find_glyph(name()) : nullptr;
  const double text_w = m_font.measure(name()).x;
  const gx::Rect& b = bounds();
  set_bounds({b.x, b.y, m_icon_size.x + text_w + m_gap, m_icon_size.y});
}

gx::Rect HeaderGlyph::icon_bounds() const
{
  const gx::Rect& b = bounds();
  return {b.x, b.y, m_icon_size.x, m_icon_size.y};
}

gx::Rect HeaderGlyph::text_bounds() const
{
  const gx::Rect& b = bounds();
  // Takes apart the width that update put together: an icon 10 wide, a gap of 2 and a text of 25
  // make 37, so the text starts at 12 and gets its 25 back.
  return {b.x + m_icon_size.x + m_gap, b.y, b.w - m_icon_size.x - m_gap, b.h};
}

}  // namespace krb
