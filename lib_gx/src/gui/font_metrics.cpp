/*
 * Measures text in millimetres. A font is taken at Zoom times its size, its characters are summed
 * in whole pixels, and the sum is divided by equally enlarged pixels per millimetre, which shrinks
 * the rounding error. The constructor fixes face, pixels per em and scales from the screen
 * resolution of that moment; the other methods only read them. Font's methods build a FontMetrics
 * per call and forward to it.
 */
#include <gx/gui/font_metrics.h>

#include <climits>
#include <cmath>
#include <stdexcept>

#include <gx/gui/graphics.h>
#include <io/encoding.h>
#include <io/str.h>

#include "gui/font_face.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace gx::gui {

const double FontMetrics::Zoom = 10.0;

namespace {

// Windows' MulDiv: a * b / c rounded half away from zero.
int mul_div(long long a, long long b, long long c)
{
  long long v = a * b;
  // Half the divisor is added before the division truncates: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and
  // -5 gives -3. c must not be zero.
  long long q = (std::llabs(v) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>((v < 0) != (c < 0) ? -q : q);
}

// A name of the font's naming table in the Windows Unicode encoding, or empty.
std::wstring sfnt_name(FT_Face ft, FT_UShort name_id)
{
  std::wstring best;
  FT_UInt count = FT_Get_Sfnt_Name_Count(ft);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(ft, i, &name) != 0 || name.name_id != name_id) continue;
    if (name.platform_id != TT_PLATFORM_MICROSOFT || name.encoding_id != TT_MS_ID_UNICODE_CS)
      continue;
    std::wstring text;
    // The name is stored as big-endian 16-bit units: bytes 00 41 become the letter A. An odd last
    // byte is dropped.
    for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
      text += static_cast<wchar_t>(name.string[k] << 8 | name.string[k + 1]);
    if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) return text;
    if (best.empty()) best = text;
  }
  return best;
}

std::wstring from_utf8(const char* text)
{
  return text ? io::Encoding::utf8_to_wide(text) : L"";
}

}  // namespace

FontMetrics::FontMetrics(const gx::Font& font) : m_font(font)
{
  gx::Point2 dpi = get_screen_dpi();
  int dpi_y = static_cast<int>(std::lround(dpi.y));
  m_ppm_x = dpi.x / 25.4 * Zoom;
  m_ppm_y = dpi.y / 25.4 * Zoom;
  // Saturated like every device length, so that no size a document holds overflows.
  int n = to_pixel(font.size * Zoom);
  // 12 points at 96 dpi give n = 120 and a height of -160; 160 pixels at 37.8 per millimetre are
  // 4.23 mm, which is 12 points again.
  m_logfont.height = -mul_div(n, dpi_y, 72);
  m_logfont.weight = font.bold ? 700 : 400;
  m_logfont.italic = font.italic;
  m_logfont.underline = font.underline;
  m_logfont.strikeout = font.strikeout;
  // The screen's font description holds 31 characters; the surfaces cut names the same way,
  // so text is measured in the face it is drawn with.
  m_logfont.face_name = font.name.substr(0, 31);
  m_ppem = std::abs(m_logfont.height);
  m_face = &detail::find_face(m_logfont.face_name, font.bold, font.italic);
}

gx::Point2 FontMetrics::get_size(std::wstring_view text) const
{
  return {get_width_px(text) / m_ppm_x, m_face->cell_px(m_ppem) / m_ppm_y};
}

int FontMetrics::get_width_px(std::wstring_view text) const
{
  return m_face->width_px(text, m_ppem);
}

int FontMetrics::get_wrap_pos(std::wstring_view text, double width) const
{
  double max = width * m_ppm_x;
  // Infinity has no value as a long, so an unlimited width becomes LONG_MAX; NaN and minus
  // infinity fail max > 0 and become 0.
  long max_px = std::isfinite(max) ? static_cast<long>(max) : (max > 0 ? LONG_MAX : 0);
  return m_face->fit(text, m_ppem, max_px);
}

bool FontMetrics::get_ttf_data(std::vector<unsigned char>& bytes) const
{
  if (!m_face->scalable || !FT_IS_SFNT(m_face->ft)) return false;
  std::vector<unsigned char> data = m_face->read_file();
  if (data.empty()) return false;
  // The caller's vector is replaced only here, so it keeps its contents whenever false is
  // returned.
  bytes = std::move(data);
  return true;
}

gx::FontInfo FontMetrics::get_font_info() const
{
  if (!m_face->scalable) throw std::runtime_error("Can't get font text metrics");
  FT_Face ft = m_face->ft;
  gx::FontInfo info;
  info.family_name = sfnt_name(ft, TT_NAME_ID_FONT_FAMILY);
  if (info.family_name.empty()) info.family_name = from_utf8(ft->family_name);
  info.style_name = sfnt_name(ft, TT_NAME_ID_FONT_SUBFAMILY);
  if (info.style_name.empty()) info.style_name = from_utf8(ft->style_name);
  // As the screen's outline metrics name them: the face is the full name, and the "full"
  // name the font's unique identifier.
  info.face_name = sfnt_name(ft, TT_NAME_ID_FULL_NAME);
  // This fallback needs the family and style names, and the next one needs face_name, so the order
  // matters.
  if (info.face_name.empty()) info.face_name = info.family_name + L" " + info.style_name;
  info.full_name = sfnt_name(ft, TT_NAME_ID_UNIQUE_ID);
  if (info.full_name.empty()) info.full_name = info.face_name;
  info.height = m_face->cell_px(m_ppem) / m_ppm_y;
  info.ascent = m_face->scale(m_face->hhea_ascent, m_ppem) / m_ppm_y;
  info.descent = m_face->scale(m_face->hhea_descent, m_ppem) / m_ppm_y;
  info.line_gap = m_face->scale(m_face->hhea_line_gap, m_ppem) / m_ppm_y;
  return info;
}

}  // namespace gx::gui

namespace gx {

Point2 Font::measure(const std::wstring& text) const
{
  return gui::FontMetrics(*this).get_size(text);
}

int Font::wrap(const std::wstring& text, double width, bool at_space) const
{
  if (text.empty()) return 0;
  int pos = gui::FontMetrics(*this).get_wrap_pos(text, width);
  if (at_space) {
    std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(pos), text.size() - 1);
    // Visits index 0 too, without the unsigned i being used below zero. For "ab cd" and pos 4 it
    // stops at the blank, so pos becomes 2.
    for (std::size_t i = last + 1; i-- > 0;) {
      if (io::Str::is_blank(text[i])) {
        pos = static_cast<int>(i);
        break;
      }
    }
  }
  // At least one character is taken, so a caller cutting off line after line still advances when
  // nothing fits.
  return pos == 0 ? 1 : pos;
}

bool Font::get_ttf_data(std::vector<unsigned char>& bytes) const
{
  return gui::FontMetrics(*this).get_ttf_data(bytes);
}

FontInfo Font::get_info() const
{
  return gui::FontMetrics(*this).get_font_info();
}

const std::vector<std::wstring>& Font::get_fonts()
{
  static std::vector<std::wstring> fonts;
  // Filled on first use and then kept, so fonts installed later don't appear; an empty list is
  // looked up again.
  if (fonts.empty()) fonts = gui::detail::list_families();
  return fonts;
}

}  // namespace gx
