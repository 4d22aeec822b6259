#pragma once
// A list of rock glyphs to pick from: one row a glyph (its picture, name and code), rows for
// names no glyph carries, and a row that stands for removing a name. The list never changes a
// catalogue or a block; the rows point to glyphs that the owner keeps alive.

#include <string>

#include <wx/gdicmn.h>

#include "ctrl/vlistbox.h"

class wxDC;

namespace krb {
class BodyRock;
namespace rock {
class Glyph;
class Rock;
}  // namespace rock
}  // namespace krb

namespace ctrl::rock {

class ListBox2 : public VListBox2 {
 public:
  // Empty at first; every row is 32 device-independent pixels high, or as high as a glyph's
  // name above its code needs in the list's font (the font when the row is added).
  ListBox2(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0);

  // One row per glyph, groups in catalogue order, glyphs in group order, after the rows
  // present. The catalogue must outlive the rows.
  void add_catalog(const krb::rock::Rock& rock);
  // The same with a check box on each row, all unticked.
  void add_checkable(const krb::rock::Rock& rock);
  // After the rows present: the names the block's intervals use that no glyph resolves (a
  // remove row for the empty name), then the glyphs in use, each once in order of first use.
  void fill_used(const krb::BodyRock& block);
  // Appends the remove row.
  void add_remove_row();
  // Drops every row (and so the selection).
  void clear_rows();

  // The selected glyph's name or unknown name; empty for the remove row, a checkable row
  // and no selection.
  std::wstring selected_name() const;
  // The displayed text of row n (name, code or "<Remove>"), for owners and tests.
  std::wstring row_name(std::size_t n) const;
  std::size_t row_count() const { return m_rows.size(); }
  // Whether checkable row n is ticked; false for other rows.
  bool checked(std::size_t n) const;
  // Ticks or unticks checkable row n (without repainting); other rows stay as they are.
  void set_checked(std::size_t n, bool value);
  // The glyph of glyph row n (checkable or not); null for the other rows.
  const krb::rock::Glyph* glyph(std::size_t n) const;

  // The rows added afterwards take the height that the font needs.
  bool SetFont(const wxFont& font) override;

  int row_height;  // pixels

 private:
  // Sets the row count and repaints.
  void rows_changed();
};

// A glyph's name, with its code under it in grey when it has one, from x, centred on the
// row's height; selected rows in the selection's lighter colours.
void draw_glyph_texts(wxDC& dc, const krb::rock::Glyph& glyph, int x, const wxRect& row,
                      bool selected);
// The least row height that holds a glyph's name above its code in window's font.
int glyph_texts_height(const wxWindow& window);

// The glyph fitted into the square at the row's left end (side: the row's height).
void draw_glyph(wxDC& dc, const wxRect& row, const krb::rock::Glyph* glyph);
// The glyph stretched over into (pixels) through the DC's cairo context; nothing on a DC
// without one.
void stretch_glyph(wxDC& dc, const krb::rock::Glyph& glyph, const wxRect& into);

}  // namespace ctrl::rock
