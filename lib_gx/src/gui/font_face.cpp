#include "gui/font_face.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <io/encoding.h>
#include <io/file.h>
#include <io/handle.h>

namespace gx::gui::detail {

namespace {

constexpr char32_t LowChars = 0x500;  // Latin and Cyrillic: looked up once per face

using PatternPtr = io::Handle<FcPattern, FcPatternDestroy>;
using FontSetPtr = io::Handle<FcFontSet, FcFontSetDestroy>;

bool is_single_truetype(FT_Face ft, const std::string& file)
{
  if (!FT_IS_SFNT(ft) || !FT_IS_SCALABLE(ft)) return false;
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(ft, TTAG_glyf, 0, nullptr, &length) != 0 || length == 0) return false;
  // A collection cannot be handed on as one font file.
  unsigned char magic[4] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::size_t got = std::fread(magic, 1, 4, f);
  std::fclose(f);
  return got == 4 && !(magic[0] == 't' && magic[1] == 't' && magic[2] == 'c' && magic[3] == 'f');
}

}  // namespace

class FaceCache {
 public:
  FaceCache()
  {
    if (FT_Init_FreeType(&m_library) != 0) throw std::runtime_error("Can't initialise FreeType");
  }
  ~FaceCache()
  {
    clear();
    FT_Done_FreeType(m_library);
  }

  void clear()
  {
    for (auto& m : m_by_style) m.clear();
    for (auto& m : m_truetype) m.clear();
    for (auto& [key, face] : m_faces) FT_Done_Face(face->ft);
    m_faces.clear();
  }

  void set_config(FcConfig* config)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    clear();
    m_config = config;
  }

  const Face& find(const std::wstring& name, bool bold, bool italic)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& by_name = m_by_style[style(bold, italic)];
    auto it = by_name.find(name);
    if (it != by_name.end()) return *it->second;
    PatternPtr pattern(make_pattern(name, bold, italic));
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(m_config, pattern.get(), &result));
    Face* face = match ? load(match.get()) : nullptr;
    if (!face) throw std::runtime_error("No font found for " + io::Encoding::wide_to_utf8(name));
    by_name.emplace(name, face);
    return *face;
  }

  const Face* find_truetype(const std::wstring& name, bool bold, bool italic)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& by_name = m_truetype[style(bold, italic)];
    auto it = by_name.find(name);
    if (it != by_name.end()) return it->second;
    Face* face = sorted_truetype(name, bold, italic);
    if (!face && name != L"Liberation Sans")
      face = sorted_truetype(L"Liberation Sans", bold, italic);
    by_name.emplace(name, face);
    return face;
  }

  std::vector<std::wstring> families()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::wstring> out;
    PatternPtr pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FontSetPtr set(FcFontList(m_config, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    if (!set) return out;
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // A font may carry several family names; the first is its own.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      std::wstring name = io::Encoding::utf8_to_wide(reinterpret_cast<const char*>(family));
      bool seen = false;
      for (const auto& n : out) seen = seen || n == name;
      if (!seen) out.push_back(name);
    }
    return out;
  }

 private:
  FcPattern* make_pattern(const std::wstring& name, bool bold, bool italic)
  {
    FcPattern* pattern = FcPatternCreate();
    std::string family = io::Encoding::wide_to_utf8(name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
  }

  Face* sorted_truetype(const std::wstring& name, bool bold, bool italic)
  {
    PatternPtr pattern(make_pattern(name, bold, italic));
    FcResult result = FcResultNoMatch;
    FontSetPtr set(FcFontSort(m_config, pattern.get(), FcFalse, nullptr, &result));
    if (!set) return nullptr;
    for (int i = 0; i < set->nfont; ++i) {
      PatternPtr font(FcFontRenderPrepare(m_config, pattern.get(), set->fonts[i]));
      Face* face = font ? load(font.get()) : nullptr;
      if (face && face->truetype) return face;
    }
    return nullptr;
  }

  Face* load(FcPattern* match)
  {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    std::string path = reinterpret_cast<const char*>(file);
    auto key = std::make_pair(path, index);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.get();
    FT_Face ft = nullptr;
    if (FT_New_Face(m_library, path.c_str(), index, &ft) != 0) return nullptr;
    auto face = std::make_unique<Face>();
    face->ft = ft;
    face->file = path;
    face->index = index;
    face->scalable = FT_IS_SCALABLE(ft);
    face->truetype = is_single_truetype(ft, path);
    if (!fill_metrics(*face)) {
      FT_Done_Face(ft);
      return nullptr;
    }
    Face* raw = face.get();
    m_faces.emplace(key, std::move(face));
    return raw;
  }

  static bool fill_metrics(Face& face)
  {
    FT_Face ft = face.ft;
    FT_Int32 flags = FT_LOAD_NO_HINTING;
    if (face.scalable) {
      face.units_per_em = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
      flags |= FT_LOAD_NO_SCALE;
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
      if (hhea) {
        face.hhea_ascent = hhea->Ascender;
        face.hhea_descent = hhea->Descender;
        face.hhea_line_gap = hhea->Line_Gap;
      } else {
        face.hhea_ascent = ft->ascender;
        face.hhea_descent = ft->descender;
        face.hhea_line_gap = ft->height - ft->ascender + ft->descender;
      }
      if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        face.win_ascent = os2->usWinAscent;
        face.win_descent = os2->usWinDescent;
      } else {
        face.win_ascent = face.hhea_ascent;
        face.win_descent = -face.hhea_descent;
      }
    } else {
      // A bitmap face: measure at its first strike and scale from there.
      if (ft->num_fixed_sizes < 1 || FT_Select_Size(ft, 0) != 0) return false;
      face.units_per_em = static_cast<int>(ft->size->metrics.y_ppem) * 64;
      if (face.units_per_em <= 0) return false;
      face.win_ascent = face.hhea_ascent = static_cast<int>(ft->size->metrics.ascender);
      face.hhea_descent = static_cast<int>(ft->size->metrics.descender);
      face.win_descent = -face.hhea_descent;
    }
    face.m_advances.assign(static_cast<std::size_t>(ft->num_glyphs), 0);
    for (FT_Long g = 0; g < ft->num_glyphs; ++g) {
      FT_Fixed advance = 0;
      if (FT_Get_Advance(ft, static_cast<FT_UInt>(g), flags, &advance) == 0)
        face.m_advances[static_cast<std::size_t>(g)] =
            static_cast<std::int32_t>(face.scalable ? advance : advance >> 10);
    }
    face.m_low_glyphs.resize(LowChars);
    for (char32_t c = 0; c < LowChars; ++c) face.m_low_glyphs[c] = FT_Get_Char_Index(ft, c);
    return true;
  }

  std::mutex m_mutex;
  FT_Library m_library = nullptr;
  FcConfig* m_config = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> m_faces;
  // Look-ups by name, one map for each of the four styles, so a hit allocates nothing.
  static int style(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }
  std::map<std::wstring, Face*> m_by_style[4];
  std::map<std::wstring, Face*> m_truetype[4];
};

namespace {

FaceCache& cache()
{
  static FaceCache instance;
  return instance;
}

}  // namespace

FT_UInt Face::glyph(char32_t c) const
{
  return c < m_low_glyphs.size() ? m_low_glyphs[c] : FT_Get_Char_Index(ft, c);
}

int Face::scale(long units, int ppem) const
{
  long long v = static_cast<long long>(units) * ppem;
  long long half = units_per_em / 2;
  long long px = v >= 0 ? (v + half) / units_per_em : -((-v + half) / units_per_em);
  return static_cast<int>(std::clamp<long long>(px, INT_MIN, INT_MAX));
}

int Face::advance_px(char32_t c, int ppem) const
{
  FT_UInt g = glyph(c);
  return g < m_advances.size() ? scale(m_advances[g], ppem) : 0;
}

int Face::width_px(std::wstring_view text, int ppem) const
{
  long long sum = 0;
  for (wchar_t c : text) sum += advance_px(static_cast<char32_t>(c), ppem);
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int Face::fit(std::wstring_view text, int ppem, long max_px) const
{
  long sum = 0;
  int n = 0;
  for (wchar_t c : text) {
    sum += advance_px(static_cast<char32_t>(c), ppem);
    if (sum > max_px) break;
    ++n;
  }
  return n;
}

std::vector<unsigned char> Face::read_file() const
{
  try {
    return io::File::read(io::Encoding::utf8_to_wide(file));
  } catch (const std::exception&) {
    return {};
  }
}

const Face& find_face(const std::wstring& name, bool bold, bool italic)
{
  return cache().find(name, bold, italic);
}

const Face* find_truetype_face(const std::wstring& name, bool bold, bool italic)
{
  return cache().find_truetype(name, bold, italic);
}

std::vector<std::wstring> list_families()
{
  return cache().families();
}

void use_font_config(FcConfig* config)
{
  cache().set_config(config);
}

}  // namespace gx::gui::detail
