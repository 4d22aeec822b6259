#pragma once
// The one FreeType/fontconfig face lookup of the library. Text measuring and text drawing both
// resolve a face here, so a name always means the same file. Faces are cached for the life of
// the process (so they outlive any cairo font face made over them); the cache never changes a
// result. Lengths come in whole pixels at a given pixels-per-em, without kerning.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

typedef struct _FcConfig FcConfig;

namespace gx::gui::detail {

class Face {
 public:
  FT_Face ft = nullptr;  // owned by the cache; do not free
  std::string file;      // the file fontconfig found (UTF-8)
  int index = 0;         // face index inside the file
  bool scalable = false;
  bool truetype = false;  // glyf outlines in a single-font file: embeddable in PDF as is

  // Design metrics in font units (for bitmap faces: 1/64 pixel at their first strike).
  int units_per_em = 1;
  int win_ascent = 0, win_descent = 0;                       // the cell: both positive
  int hhea_ascent = 0, hhea_descent = 0, hhea_line_gap = 0;  // descent negative

  FT_UInt glyph(char32_t c) const;
  // Advance of one character in whole pixels at ppem pixels per em.
  int advance_px(char32_t c, int ppem) const;
  int width_px(std::wstring_view text, int ppem) const;
  // How many leading characters fit into max_px (0 when not even the first does).
  int fit(std::wstring_view text, int ppem, long max_px) const;
  int ascent_px(int ppem) const { return scale(win_ascent, ppem); }
  int descent_px(int ppem) const { return scale(win_descent, ppem); }
  int cell_px(int ppem) const { return ascent_px(ppem) + descent_px(ppem); }
  // Font units to whole pixels, rounded to nearest.
  int scale(long units, int ppem) const;

  // The bytes of the font file.
  std::vector<unsigned char> read_file() const;

 private:
  friend class FaceCache;
  std::vector<std::int32_t> m_advances;  // by glyph index, font units
  std::vector<FT_UInt> m_low_glyphs;     // glyph index of the first 0x500 characters
};

// The face fontconfig chooses for a family name and style. Never fails while any font is
// installed: an unknown name gets fontconfig's own choice, as GDI does.
const Face& find_face(const std::wstring& name, bool bold, bool italic);
// The closest face of that name and style that is TrueType in a single-font file, or
// Liberation Sans; null only when neither exists.
const Face* find_truetype_face(const std::wstring& name, bool bold, bool italic);
// Installed font families in fontconfig's order, without repeats.
std::vector<std::wstring> list_families();

// Resolves later look-ups through config (null: the process default) and empties the cache.
// For tests that bring their own fonts.
void use_font_config(FcConfig* config);

}  // namespace gx::gui::detail
