#pragma once
// A labelled horizontal mark at one depth of a track: a short line across part of the track
// and a text beside it, optionally followed by the depth. The geometry is kept relative to
// the block; update caches the page position and lays the label out. The pen's colour and
// the label font's colour are always the same. Lengths in mm.

#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/gui/formated_text.h>

namespace krb {

class BodyBlock;

class DepthMark {
 public:
  // Line {0, 20}, text offset (0, 0), blue solid pen 0.5 mm, depth shown; the label font is
  // "Arial" 12 pt in the pen's colour, aligned start / centre.
  DepthMark(double depth, const std::wstring& text);

  double depth() const { return m_depth; }
  void set_depth(double depth) { m_depth = depth; }
  // x of the line's ends from the block's left edge.
  const gx::Range& extent() const { return m_extent; }
  void set_extent(const gx::Range& extent) { m_extent = extent; }
  // Offset of the label anchor from the line's right end.
  const gx::Point2& text_offset() const { return m_text_offset; }
  void set_text_offset(const gx::Point2& offset) { m_text_offset = offset; }
  const std::wstring& text() const { return m_text; }
  void set_text(const std::wstring& text) { m_text = text; }
  // The text as shown, laid out at the last update or font change.
  const gx::gui::FormatedText& label() const { return m_label; }
  const gx::Font& font() const { return m_label.font; }
  // The label takes the font (laid out again unless nothing changes) and the pen its colour.
  void set_font(const gx::Font& font);
  const gx::Pen& pen() const { return m_pen; }
  // The label font takes the pen's colour (laid out again unless nothing changes).
  void set_pen(const gx::Pen& pen);
  bool show_depth() const { return m_show_depth; }
  void set_show_depth(bool show) { m_show_depth = show; }
  // Page x of the block's left edge and page y of the depth as of the last update.
  double x() const { return m_x; }
  double y() const { return m_y; }

  // The shown text (laid out only when it changed) and the page position for the block.
  void update(const BodyBlock& block);
  // Depths, extents, offsets, pen widths within 0.001; texts, pen colours, pen styles and
  // label fonts equal. The show-depth flag does not count: a drag changes the rest.
  bool equal(const DepthMark& other) const;
  // Off the line's right end by the text offset; at the line's left end when the pen draws
  // no line.
  gx::Point2 abs_text_pos() const;
  // The laid-out label placed at abs_text_pos() by the font's alignment.
  gx::Rect abs_text_rect() const;

 private:
  void lay_out_font(const gx::Font& font);

  double m_depth;
  gx::Range m_extent{0, 20};
  gx::Point2 m_text_offset{0, 0};
  std::wstring m_text;
  gx::gui::FormatedText m_label;
  gx::Pen m_pen{gx::Color(0, 0, 255), 0.5, gx::Pen::Solid};
  bool m_show_depth = true;
  double m_x = 0;
  double m_y = 0;
};

}  // namespace krb
