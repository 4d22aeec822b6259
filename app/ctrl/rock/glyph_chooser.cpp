/*
 * Fills an owner-drawn list with rock glyph rows and paints them: the picture in a square at the
 * left, name and code beside it. The fill methods append items of several row types to m_rows and
 * finish with rows_changed, which gives the control its new count. Queries about a row find its
 * kind by dynamic_cast, so the class hierarchy decides what they answer. Glyph rows keep
 * references, so the rock they come from has to outlive them.
 */
#include "ctrl/rock/glyph_chooser.h"

#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <gx/gui/graphics_dc.h>
#include <io/str.h>
#include <krb/block/body_rock.h>
#include <krb/range/rock_range.h>
#include <krb/rock/layers.h>
#include <krb/rock/rock.h>

#include "icons.h"

namespace ctrl::rock {

namespace {

int text_height(wxDC& dc, const wxString& text)
{
  return dc.GetTextExtent(text).y;
}

class ConstGlyphItem : public VListBox2::Item {
 public:
  ConstGlyphItem(VListBox2& list, int height, const krb::rock::Glyph& glyph)
      : Item(list, height), m_glyph(glyph)
  {
  }

  void draw(wxDC& dc, const wxRect& rect, bool selected) override
  {
    // The texts start past the square that draw_glyph paints: with a row height of 32, 35 pixels
    // in.
    draw_glyph_texts(dc, m_glyph, rect.x + m_row_height + 3,
                     wxRect(rect.x, rect.y, rect.width, m_row_height), selected);
    draw_glyph(dc, rect, &m_glyph);
  }

  const krb::rock::Glyph& glyph() const { return m_glyph; }

 protected:
  const krb::rock::Glyph& m_glyph;
};

class CheckableGlyphItem : public ConstGlyphItem {
 public:
  using ConstGlyphItem::ConstGlyphItem;

  void draw(wxDC& dc, const wxRect& rect, bool selected) override
  {
    ConstGlyphItem::draw(dc, rect, selected);
    const wxBitmap& box = icons().get(m_checked ? ICON_CHECKBOX_1 : ICON_CHECKBOX_0);
    const int cx = rect.x + rect.width - m_row_height / 2 - 1;
    const int middle = rect.y + m_row_height / 2;
    dc.DrawBitmap(box, cx - box.GetWidth() / 2, middle - box.GetHeight() / 2, false);
  }

  void on_click(const wxPoint& hit, const wxRect& rect) override
  {
    // Only the strip at the right end toggles: in a row 200 wide at x 0 with height 32, clicks
    // from x 167 on count, and draw centres the box at 183.
    if (hit.x < rect.x + rect.width - m_row_height - 1) return;
    m_checked = !m_checked;
    m_list.Refresh();
  }

  bool checked() const { return m_checked; }
  void set_checked(const bool value) { m_checked = value; }

 private:
  bool m_checked = false;
};

// A text row without a picture: an unknown name in red, the remove row in blue.
class TextItem : public VListBox2::Item {
 public:
  TextItem(VListBox2& list, int height, std::wstring text, const wxColour& colour)
      : Item(list, height), m_text(std::move(text)), m_colour(colour)
  {
  }

  void draw(wxDC& dc, const wxRect& rect, bool selected) override
  {
    const wxString text(m_text);
    dc.SetTextForeground(selected ? *wxWHITE : m_colour);
    const int middle = rect.y + m_row_height / 2;
    dc.DrawText(text, rect.x + m_row_height, middle - text_height(dc, text) / 2);
  }

  const std::wstring& text() const { return m_text; }

 private:
  std::wstring m_text;
  wxColour m_colour;
};

// A type of its own lets selected_name tell an unknown name, which it returns, from the remove
// row's caption, which it doesn't.
class UnknownGlyphItem : public TextItem {
 public:
  UnknownGlyphItem(VListBox2& list, int height, const std::wstring& code)
      : TextItem(list, height, code, *wxRED)
  {
  }
};

class EmptyGlyphItem : public TextItem {
 public:
  EmptyGlyphItem(VListBox2& list, int height)
      : TextItem(list, height, (wxS("<") + _("Remove") + wxS(">")).ToStdWstring(), *wxBLUE)
  {
  }
};

}  // namespace

ListBox2::ListBox2(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const long style)
    : VListBox2(parent, id, pos, size, style),
      row_height(std::max(FromDIP(wxSize(32, 32)).y, glyph_texts_height(*this)))
{
}

bool ListBox2::SetFont(const wxFont& font)
{
  const bool changed = VListBox2::SetFont(font);
  // Rows copy row_height when they are made, so a new font sets the height of the rows added after
  // this call.
  row_height = std::max(FromDIP(wxSize(32, 32)).y, glyph_texts_height(*this));
  return changed;
}

void ListBox2::add_catalog(const krb::rock::Rock& rock)
{
  for (const krb::rock::Group& group : rock)
    for (const krb::rock::Glyph& glyph : group)
      m_rows.push_back(std::make_unique<ConstGlyphItem>(*this, row_height, glyph));
  rows_changed();
}

void ListBox2::add_checkable(const krb::rock::Rock& rock)
{
  for (const krb::rock::Group& group : rock)
    for (const krb::rock::Glyph& glyph : group)
      m_rows.push_back(std::make_unique<CheckableGlyphItem>(*this, row_height, glyph));
  rows_changed();
}

void ListBox2::fill_used(const krb::BodyRock& block)
{
  // Layers resolved to a glyph and layers with only a name are gathered apart, each once in order
  // of first use. Layers A (resolved), x (unresolved), A again and one with an empty name end up
  // as rows x, remove, A.
  std::vector<std::wstring> codes;
  std::vector<const krb::rock::Glyph*> glyphs;
  for (gx::floating::Iterator<gx::floating::Range> it(block.ranges().first_range()); it; ++it) {
    const auto* rock = dynamic_cast<const krb::RockRange*>(it->data());
    if (!rock) continue;
    for (const krb::rock::Layer& layer : rock->layers()) {
      if (const krb::rock::Glyph* glyph = layer.glyph()) {
        if (std::find(glyphs.begin(), glyphs.end(), glyph) == glyphs.end()) glyphs.push_back(glyph);
      } else if (io::Str::find(codes, layer.name(), true) < 0) {
        codes.push_back(layer.name());
      }
    }
  }
  for (const std::wstring& code : codes) {
    if (code.empty())
      m_rows.push_back(std::make_unique<EmptyGlyphItem>(*this, row_height));
    else
      m_rows.push_back(std::make_unique<UnknownGlyphItem>(*this, row_height, code));
  }
  for (const krb::rock::Glyph* glyph : glyphs)
    m_rows.push_back(std::make_unique<ConstGlyphItem>(*this, row_height, *glyph));
  rows_changed();
}

void ListBox2::add_remove_row()
{
  m_rows.push_back(std::make_unique<EmptyGlyphItem>(*this, row_height));
  rows_changed();
}

void ListBox2::clear_rows()
{
  m_rows.clear();
  rows_changed();
}

// An empty result stands for no selection, the remove row and a checkable row alike.
std::wstring ListBox2::selected_name() const
{
  const int n = GetSelection();
  if (n < 0 || static_cast<std::size_t>(n) >= m_rows.size()) return std::wstring();
  const Item* row = m_rows[static_cast<std::size_t>(n)].get();
  // CheckableGlyphItem derives from ConstGlyphItem, so it has to be tested first.
  if (dynamic_cast<const CheckableGlyphItem*>(row)) return std::wstring();
  if (const auto* glyph = dynamic_cast<const ConstGlyphItem*>(row)) return glyph->glyph().name();
  if (const auto* unknown = dynamic_cast<const UnknownGlyphItem*>(row)) return unknown->text();
  return std::wstring();
}

std::wstring ListBox2::row_name(const std::size_t n) const
{
  // at() throws std::out_of_range for a bad n, here and in the methods below. Checkable rows give
  // their glyph's name here, and the remove row its translated caption.
  const Item* row = m_rows.at(n).get();
  if (const auto* glyph = dynamic_cast<const ConstGlyphItem*>(row)) return glyph->glyph().name();
  if (const auto* text = dynamic_cast<const TextItem*>(row)) return text->text();
  return std::wstring();
}

bool ListBox2::checked(const std::size_t n) const
{
  const auto* row = dynamic_cast<const CheckableGlyphItem*>(m_rows.at(n).get());
  return row && row->checked();
}

void ListBox2::set_checked(const std::size_t n, const bool value)
{
  // Rows without a checkbox ignore the call; the new state shows at the next paint, as no refresh
  // is asked for.
  if (auto* row = dynamic_cast<CheckableGlyphItem*>(m_rows.at(n).get())) row->set_checked(value);
}

const krb::rock::Glyph* ListBox2::glyph(const std::size_t n) const
{
  const auto* row = dynamic_cast<const ConstGlyphItem*>(m_rows.at(n).get());
  return row ? &row->glyph() : nullptr;
}

void ListBox2::rows_changed()
{
  SetItemCount(m_rows.size());
  Refresh();
}

namespace {

// The gap between the name and the code, and between either and the row's edge.
constexpr int TextGap = 2;

}  // namespace

void draw_glyph_texts(wxDC& dc, const krb::rock::Glyph& glyph, const int x, const wxRect& row,
                      const bool selected)
{
  const wxString name(glyph.name());
  const int h = text_height(dc, wxS("Ag"));
  const int middle = row.y + row.height / 2;
  dc.SetTextForeground(selected ? *wxWHITE : *wxBLACK);
  if (glyph.code().empty()) {
    dc.DrawText(name, x, middle - h / 2);
    return;
  }
  // With y 0, height 40 and h 17, middle is 20: the name spans 2 to 19 and the code 21 to 38,
  // leaving the 2-pixel gap at both edges and between them.
  dc.DrawText(name, x, middle - h - TextGap / 2);
  dc.SetTextForeground(selected ? wxColour(192, 192, 192) : wxColour(128, 128, 128));
  dc.DrawText(wxString(glyph.code()), x, middle + TextGap / 2);
}

int glyph_texts_height(const wxWindow& window)
{
  // Two lines and three gaps: a text height of 17 gives 40, the least height at which
  // draw_glyph_texts keeps all its gaps.
  return 2 * window.GetTextExtent(wxS("Ag")).y + 3 * TextGap;
}

void draw_glyph(wxDC& dc, const wxRect& row, const krb::rock::Glyph* glyph)
{
  const int side = row.height;
  dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(row.x, row.y, side, side);
  // Without a glyph the white square stays empty; at a side of 2 or less the 1-pixel border leaves
  // no room inside.
  if (!glyph || side <= 2) return;
  stretch_glyph(dc, *glyph, wxRect(row.x + 1, row.y + 1, side - 2, side - 2));
}

void stretch_glyph(wxDC& dc, const krb::rock::Glyph& glyph, const wxRect& into)
{
  auto* cr = static_cast<cairo_t*>(dc.GetHandle());
  // On GTK the handle is the cairo context; a DC without one draws nothing.
  if (!cr) return;
  // One unit is one pixel; the DC's cairo context already carries the DC's origin on GTK.
  gx::gui::Transform transform(
      gx::Point2{double(into.GetRight() + 1), double(into.GetBottom() + 1)});
  // GetRight() is the last pixel inside, so the + 1 above gives the far edge: x 1 and width 30
  // reach to 31.
  gx::gui::GraphicsDC graphics(cr, transform, false);
  glyph.render_stretch(
      graphics, gx::Rect{double(into.x), double(into.y), double(into.width), double(into.height)});
}

}  // namespace ctrl::rock
