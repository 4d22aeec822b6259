#pragma once
// Text measuring of the whole system. A font is realised at FontMetrics::Zoom times its
// nominal size on a screen of the process resolution (96 dpi unless the program sets it), so
// that whole-pixel advances give sub-pixel precision once divided back; results are in mm at
// the nominal size and do not depend on any view zoom or output device. No kerning.

#include <string>
#include <string_view>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace gx {

// The vertical metrics and names of a font, lengths in mm at its nominal size.
struct FontInfo {
  std::wstring face_name;
  std::wstring style_name;
  std::wstring family_name;
  std::wstring full_name;
  double height = 0;    // the character cell: ascent plus descent of the font
  double ascent = 0;    // typographic, above the baseline, positive
  double descent = 0;   // typographic, below the baseline, negative
  double line_gap = 0;  // typographic
};

}  // namespace gx

namespace gx::gui {

namespace detail {
class Face;
}

class FontMetrics {
 public:
  static const double Zoom;  // 10

  // What the font is realised as (the screen font description of the enlarged font).
  struct LogicalFont {
    int height = 0;  // negative: the em height in pixels of the enlarged font
    int weight = 400;
    bool italic = false, underline = false, strikeout = false;
    int charset = 1;  // always the default character set, whatever the font's charset says
    std::wstring face_name;
  };

  explicit FontMetrics(const gx::Font& font);
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  // Width and height (the cell height) of the text on one line, mm.
  gx::Point2 get_size(std::wstring_view text) const;
  // The width of get_size in whole pixels of the enlarged font: divided by ppm().x it is that
  // width. Widths of the parts of a text add up to the width of the whole.
  int get_width_px(std::wstring_view text) const;
  // How many leading characters of the text fit into the width (mm); 0 when not even one.
  // Reads the text only up to the first character that does not fit.
  int get_wrap_pos(std::wstring_view text, double width) const;
  // The font file's bytes; false, leaving bytes as they were, when there is no file.
  bool get_ttf_data(std::vector<unsigned char>& bytes) const;
  // Throws std::runtime_error("Can't get font text metrics") for a font without outlines.
  gx::FontInfo get_font_info() const;

  const LogicalFont& logical_font() const { return m_logfont; }
  // Pixels per mm of the enlarged font's screen, on each axis.
  gx::Point2 ppm() const { return {m_ppm_x, m_ppm_y}; }

 private:
  gx::Font m_font;
  LogicalFont m_logfont;
  const detail::Face* m_face;
  int m_ppem;
  double m_ppm_x, m_ppm_y;
};

}  // namespace gx::gui
