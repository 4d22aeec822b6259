#include <gx/fmt/pdf_graphics.h>

#include <cairo.h>
#include <hpdf.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_list.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include <io/encoding.h>
#include <io/file.h>
#include <io/library.h>
#include <io/str.h>

#include <gx/gui/cairo_ptr.h>
#include "gui/font_face.h"
#include "gui/path_reduction.h"

namespace gx::fmt {

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double PictureDpi = 300;
constexpr double MaxPicturePixels = 64.0 * 1024 * 1024;  // per picture, at any page size

const std::wstring ErrorFormat = L"PDF error: %s";

// libHaru is opened when the first PDF is made: a start needs none.
struct HpdfApi {
  decltype(&::HPDF_AddPage) HPDF_AddPage;
  decltype(&::HPDF_Array_Add) HPDF_Array_Add;
  decltype(&::HPDF_Array_AddNumber) HPDF_Array_AddNumber;
  decltype(&::HPDF_Array_Clear) HPDF_Array_Clear;
  decltype(&::HPDF_Array_New) HPDF_Array_New;
  decltype(&::HPDF_CheckError) HPDF_CheckError;
  decltype(&::HPDF_Dict_AddReal) HPDF_Dict_AddReal;
  decltype(&::HPDF_Dict_GetItem) HPDF_Dict_GetItem;
  decltype(&::HPDF_Dict_RemoveElement) HPDF_Dict_RemoveElement;
  decltype(&::HPDF_Doc_FindFontDef) HPDF_Doc_FindFontDef;
  decltype(&::HPDF_Error_Init) HPDF_Error_Init;
  decltype(&::HPDF_FontDef_Free) HPDF_FontDef_Free;
  decltype(&::HPDF_Free) HPDF_Free;
  decltype(&::HPDF_GetFont) HPDF_GetFont;
  decltype(&::HPDF_HasDoc) HPDF_HasDoc;
  decltype(&::HPDF_Image_AddSMask) HPDF_Image_AddSMask;
  decltype(&::HPDF_List_Add) HPDF_List_Add;
  decltype(&::HPDF_LoadRawImageFromMem) HPDF_LoadRawImageFromMem;
  decltype(&::HPDF_MemStream_FreeData) HPDF_MemStream_FreeData;
  decltype(&::HPDF_MemStream_GetBufCount) HPDF_MemStream_GetBufCount;
  decltype(&::HPDF_MemStream_GetBufPtr) HPDF_MemStream_GetBufPtr;
  decltype(&::HPDF_MemStream_New) HPDF_MemStream_New;
  decltype(&::HPDF_New) HPDF_New;
  decltype(&::HPDF_Page_BeginText) HPDF_Page_BeginText;
  decltype(&::HPDF_Page_Clip) HPDF_Page_Clip;
  decltype(&::HPDF_Page_CurveTo) HPDF_Page_CurveTo;
  decltype(&::HPDF_Page_DrawImage) HPDF_Page_DrawImage;
  decltype(&::HPDF_Page_Ellipse) HPDF_Page_Ellipse;
  decltype(&::HPDF_Page_EndPath) HPDF_Page_EndPath;
  decltype(&::HPDF_Page_EndText) HPDF_Page_EndText;
  decltype(&::HPDF_Page_Fill) HPDF_Page_Fill;
  decltype(&::HPDF_Page_FillStroke) HPDF_Page_FillStroke;
  decltype(&::HPDF_Page_GRestore) HPDF_Page_GRestore;
  decltype(&::HPDF_Page_GSave) HPDF_Page_GSave;
  decltype(&::HPDF_Page_GetCurrentFont) HPDF_Page_GetCurrentFont;
  decltype(&::HPDF_Page_GetGMode) HPDF_Page_GetGMode;
  decltype(&::HPDF_Page_LineTo) HPDF_Page_LineTo;
  decltype(&::HPDF_Page_MoveTo) HPDF_Page_MoveTo;
  decltype(&::HPDF_Page_Rectangle) HPDF_Page_Rectangle;
  decltype(&::HPDF_Page_SetFontAndSize) HPDF_Page_SetFontAndSize;
  decltype(&::HPDF_Page_SetHeight) HPDF_Page_SetHeight;
  decltype(&::HPDF_Page_SetLineCap) HPDF_Page_SetLineCap;
  decltype(&::HPDF_Page_SetLineJoin) HPDF_Page_SetLineJoin;
  decltype(&::HPDF_Page_SetLineWidth) HPDF_Page_SetLineWidth;
  decltype(&::HPDF_Page_SetRGBFill) HPDF_Page_SetRGBFill;
  decltype(&::HPDF_Page_SetRGBStroke) HPDF_Page_SetRGBStroke;
  decltype(&::HPDF_Page_SetTextMatrix) HPDF_Page_SetTextMatrix;
  decltype(&::HPDF_Page_SetWidth) HPDF_Page_SetWidth;
  decltype(&::HPDF_Page_ShowText) HPDF_Page_ShowText;
  decltype(&::HPDF_Page_Stroke) HPDF_Page_Stroke;
  decltype(&::HPDF_Page_TextOut) HPDF_Page_TextOut;
  decltype(&::HPDF_ReadFromStream) HPDF_ReadFromStream;
  decltype(&::HPDF_ResetError) HPDF_ResetError;
  decltype(&::HPDF_ResetStream) HPDF_ResetStream;
  decltype(&::HPDF_SaveToStream) HPDF_SaveToStream;
  decltype(&::HPDF_SetCompressionMode) HPDF_SetCompressionMode;
  decltype(&::HPDF_Stream_Free) HPDF_Stream_Free;
  decltype(&::HPDF_Stream_Validate) HPDF_Stream_Validate;
  decltype(&::HPDF_Stream_Write) HPDF_Stream_Write;
  decltype(&::HPDF_Stream_WriteStr) HPDF_Stream_WriteStr;
  decltype(&::HPDF_TTFontDef_GetGidWidth) HPDF_TTFontDef_GetGidWidth;
  decltype(&::HPDF_TTFontDef_Load) HPDF_TTFontDef_Load;
  decltype(&::HPDF_TTFontDef_SetTagName) HPDF_TTFontDef_SetTagName;
  decltype(&::HPDF_UseUTFEncodings) HPDF_UseUTFEncodings;
};

const HpdfApi& hpdf()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const io::LibraryTable<HpdfApi> table(HPDF_SONAME, [](io::Library& l, HpdfApi& a) {
    l.take(a.HPDF_AddPage, "HPDF_AddPage");
    l.take(a.HPDF_Array_Add, "HPDF_Array_Add");
    l.take(a.HPDF_Array_AddNumber, "HPDF_Array_AddNumber");
    l.take(a.HPDF_Array_Clear, "HPDF_Array_Clear");
    l.take(a.HPDF_Array_New, "HPDF_Array_New");
    l.take(a.HPDF_CheckError, "HPDF_CheckError");
    l.take(a.HPDF_Dict_AddReal, "HPDF_Dict_AddReal");
    l.take(a.HPDF_Dict_GetItem, "HPDF_Dict_GetItem");
    l.take(a.HPDF_Dict_RemoveElement, "HPDF_Dict_RemoveElement");
    l.take(a.HPDF_Doc_FindFontDef, "HPDF_Doc_FindFontDef");
    l.take(a.HPDF_Error_Init, "HPDF_Error_Init");
    l.take(a.HPDF_FontDef_Free, "HPDF_FontDef_Free");
    l.take(a.HPDF_Free, "HPDF_Free");
    l.take(a.HPDF_GetFont, "HPDF_GetFont");
    l.take(a.HPDF_HasDoc, "HPDF_HasDoc");
    l.take(a.HPDF_Image_AddSMask, "HPDF_Image_AddSMask");
    l.take(a.HPDF_List_Add, "HPDF_List_Add");
    l.take(a.HPDF_LoadRawImageFromMem, "HPDF_LoadRawImageFromMem");
    l.take(a.HPDF_MemStream_FreeData, "HPDF_MemStream_FreeData");
    l.take(a.HPDF_MemStream_GetBufCount, "HPDF_MemStream_GetBufCount");
    l.take(a.HPDF_MemStream_GetBufPtr, "HPDF_MemStream_GetBufPtr");
    l.take(a.HPDF_MemStream_New, "HPDF_MemStream_New");
    l.take(a.HPDF_New, "HPDF_New");
    l.take(a.HPDF_Page_BeginText, "HPDF_Page_BeginText");
    l.take(a.HPDF_Page_Clip, "HPDF_Page_Clip");
    l.take(a.HPDF_Page_CurveTo, "HPDF_Page_CurveTo");
    l.take(a.HPDF_Page_DrawImage, "HPDF_Page_DrawImage");
    l.take(a.HPDF_Page_Ellipse, "HPDF_Page_Ellipse");
    l.take(a.HPDF_Page_EndPath, "HPDF_Page_EndPath");
    l.take(a.HPDF_Page_EndText, "HPDF_Page_EndText");
    l.take(a.HPDF_Page_Fill, "HPDF_Page_Fill");
    l.take(a.HPDF_Page_FillStroke, "HPDF_Page_FillStroke");
    l.take(a.HPDF_Page_GRestore, "HPDF_Page_GRestore");
    l.take(a.HPDF_Page_GSave, "HPDF_Page_GSave");
    l.take(a.HPDF_Page_GetCurrentFont, "HPDF_Page_GetCurrentFont");
    l.take(a.HPDF_Page_GetGMode, "HPDF_Page_GetGMode");
    l.take(a.HPDF_Page_LineTo, "HPDF_Page_LineTo");
    l.take(a.HPDF_Page_MoveTo, "HPDF_Page_MoveTo");
    l.take(a.HPDF_Page_Rectangle, "HPDF_Page_Rectangle");
    l.take(a.HPDF_Page_SetFontAndSize, "HPDF_Page_SetFontAndSize");
    l.take(a.HPDF_Page_SetHeight, "HPDF_Page_SetHeight");
    l.take(a.HPDF_Page_SetLineCap, "HPDF_Page_SetLineCap");
    l.take(a.HPDF_Page_SetLineJoin, "HPDF_Page_SetLineJoin");
    l.take(a.HPDF_Page_SetLineWidth, "HPDF_Page_SetLineWidth");
    l.take(a.HPDF_Page_SetRGBFill, "HPDF_Page_SetRGBFill");
    l.take(a.HPDF_Page_SetRGBStroke, "HPDF_Page_SetRGBStroke");
    l.take(a.HPDF_Page_SetTextMatrix, "HPDF_Page_SetTextMatrix");
    l.take(a.HPDF_Page_SetWidth, "HPDF_Page_SetWidth");
    l.take(a.HPDF_Page_ShowText, "HPDF_Page_ShowText");
    l.take(a.HPDF_Page_Stroke, "HPDF_Page_Stroke");
    l.take(a.HPDF_Page_TextOut, "HPDF_Page_TextOut");
    l.take(a.HPDF_ReadFromStream, "HPDF_ReadFromStream");
    l.take(a.HPDF_ResetError, "HPDF_ResetError");
    l.take(a.HPDF_ResetStream, "HPDF_ResetStream");
    l.take(a.HPDF_SaveToStream, "HPDF_SaveToStream");
    l.take(a.HPDF_SetCompressionMode, "HPDF_SetCompressionMode");
    l.take(a.HPDF_Stream_Free, "HPDF_Stream_Free");
    l.take(a.HPDF_Stream_Validate, "HPDF_Stream_Validate");
    l.take(a.HPDF_Stream_Write, "HPDF_Stream_Write");
    l.take(a.HPDF_Stream_WriteStr, "HPDF_Stream_WriteStr");
    l.take(a.HPDF_TTFontDef_GetGidWidth, "HPDF_TTFontDef_GetGidWidth");
    l.take(a.HPDF_TTFontDef_Load, "HPDF_TTFontDef_Load");
    l.take(a.HPDF_TTFontDef_SetTagName, "HPDF_TTFontDef_SetTagName");
    l.take(a.HPDF_UseUTFEncodings, "HPDF_UseUTFEncodings");
  });
  if (!table.get()) throw PdfError(ErrorFormat, io::Encoding::utf8_to_wide(table.error()));
  return *table.get();
}

// A coordinate in PDF units with at most two decimals (a hundredth of a point, 3.5 µm), without
// trailing zeros: long curves are most of a sheet's bytes. What cannot be written so (no number,
// an infinity, beyond 10^28) is written as 0, which keeps the content readable.
void append_number(std::string& out, double v)
{
  if (!std::isfinite(v)) {
    out += '0';
    return;
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out += '0';
    return;
  }
  out.append(buffer, end);
}

// Loads a TrueType font from memory into the document, as libHaru's file loader does from a
// file: the document keeps the bytes for embedding. Returns the font's name, or null.
const char* load_ttf_from_memory(HPDF_Doc pdf, const unsigned char* bytes, std::size_t size,
                                 HPDF_BOOL embedding)
{
  if (!hpdf().HPDF_HasDoc(pdf) || size == 0 || size > 0x7FFFFFFF) return nullptr;
  HPDF_Stream stream = hpdf().HPDF_MemStream_New(pdf->mmgr, static_cast<HPDF_UINT>(size));
  if (!hpdf().HPDF_Stream_Validate(stream) ||
      hpdf().HPDF_Stream_Write(stream, bytes, static_cast<HPDF_UINT>(size)) != HPDF_OK) {
    if (stream) hpdf().HPDF_Stream_Free(stream);
    hpdf().HPDF_CheckError(&pdf->error);
    return nullptr;
  }
  // The font definition owns the stream from here on, also when loading fails.
  HPDF_FontDef def = hpdf().HPDF_TTFontDef_Load(pdf->mmgr, stream, embedding);
  if (!def) {
    hpdf().HPDF_CheckError(&pdf->error);
    return nullptr;
  }
  if (HPDF_FontDef existing = hpdf().HPDF_Doc_FindFontDef(pdf, def->base_font)) {
    hpdf().HPDF_FontDef_Free(def);
    return existing->base_font;
  }
  if (hpdf().HPDF_List_Add(pdf->fontdef_list, def) != HPDF_OK) {
    hpdf().HPDF_FontDef_Free(def);
    hpdf().HPDF_CheckError(&pdf->error);
    return nullptr;
  }
  if (embedding) {
    // Each embedded font gets the next subset tag, as the file loader gives them.
    if (pdf->ttfont_tag[0] == 0) {
      std::memcpy(pdf->ttfont_tag, "HPDFAA", 6);
    } else {
      for (int i = 5; i >= 0; --i) {
        pdf->ttfont_tag[i] += 1;
        if (pdf->ttfont_tag[i] > 'Z')
          pdf->ttfont_tag[i] = 'A';
        else
          break;
      }
    }
    hpdf().HPDF_TTFontDef_SetTagName(def, reinterpret_cast<char*>(pdf->ttfont_tag));
  }
  return def->base_font;
}

std::wstring describe(HPDF_STATUS code, HPDF_STATUS detail)
{
  std::wstring what;
  switch (code) {
    case HPDF_FILE_OPEN_ERROR:
      what = L"can't open the file for writing";
      break;
    case HPDF_FILE_IO_ERROR:
      what = L"can't write the file";
      break;
    case HPDF_FAILD_TO_ALLOC_MEM:
      what = L"out of memory";
      break;
    default:
      what = L"libHaru error";
      break;
  }
  return io::Str::format(L"%s (0x%04X, detail %u)", what, static_cast<unsigned>(code),
                         static_cast<unsigned>(detail));
}

// The embedded font file and its PDF font follow from the face and the style alone; size and
// colour are set for each text.
bool same_face(const gx::Font& a, const gx::Font& b)
{
  return a.name == b.name && a.bold == b.bold && a.italic == b.italic;
}

// The page content is deflated by us, at a faster level than libHaru's fixed default: with long
// curves, libHaru's deflate took most of an export's time for about 5% fewer bytes.
constexpr int ContentLevel = 4;

HPDF_STATUS write_flate_filter(HPDF_Dict, HPDF_Stream stream)
{
  return hpdf().HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

std::vector<unsigned char> stream_bytes(HPDF_Stream stream)
{
  std::vector<unsigned char> bytes;
  bytes.reserve(stream->size);
  for (HPDF_UINT i = 0, n = hpdf().HPDF_MemStream_GetBufCount(stream); i < n; ++i) {
    HPDF_UINT length = 0;
    HPDF_BYTE* chunk = hpdf().HPDF_MemStream_GetBufPtr(stream, i, &length);
    if (chunk) bytes.insert(bytes.end(), chunk, chunk + length);
  }
  return bytes;
}

void replace_stream(HPDF_Stream stream, const std::vector<unsigned char>& bytes)
{
  hpdf().HPDF_MemStream_FreeData(stream);
  if (!bytes.empty())
    hpdf().HPDF_Stream_Write(stream, bytes.data(), static_cast<HPDF_UINT>(bytes.size()));
}

// libHaru gives a font of its UTF-8 encoding the encoding's own CMap, a map of code ranges to
// CIDs, as its ToUnicode map, which readers refuse. The codes of that encoding are the UTF-16
// code units of the text, so the text map is the identity: one bfrange for each high byte
// (a range may only vary in its last byte), at most 100 to a block, surrogates left out.
void write_unicode_map(HPDF_Font font)
{
  auto* map = static_cast<HPDF_Dict>(hpdf().HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  if (!map || !map->stream) return;
  std::vector<unsigned> high_bytes;
  for (unsigned high = 0; high < 0x100; ++high)
    if (high < 0xD8 || high > 0xDF) high_bytes.push_back(high);
  std::string text =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (std::size_t first = 0; first < high_bytes.size(); first += 100) {
    std::size_t end = std::min(first + 100, high_bytes.size());
    text += std::to_string(end - first) + " beginbfrange\n";
    for (std::size_t i = first; i < end; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high_bytes[i], high_bytes[i],
                    high_bytes[i]);
      text += line;
    }
    text += "endbfrange\n";
  }
  text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  replace_stream(map->stream, std::vector<unsigned char>(text.begin(), text.end()));
  // What described the encoding's CMap does not describe a text map.
  for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode"})
    hpdf().HPDF_Dict_RemoveElement(map, key);
}

// For the time of a save, the page's content stream holds its deflated bytes and says so
// itself; libHaru then writes them as they are.
class PackedContent {
 public:
  explicit PackedContent(HPDF_Dict page)
      : m_contents(static_cast<HPDF_PageAttr>(page->attr)->contents)
  {
    m_raw = stream_bytes(m_contents->stream);
    uLongf size = compressBound(static_cast<uLong>(m_raw.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, m_raw.data(), static_cast<uLong>(m_raw.size()),
                  ContentLevel) != Z_OK)
      return;  // libHaru deflates it then
    packed.resize(size);
    replace_stream(m_contents->stream, packed);
    m_filter = m_contents->filter;
    m_contents->filter = HPDF_STREAM_FILTER_NONE;
    m_contents->write_fn = write_flate_filter;
    m_packed = true;
  }
  ~PackedContent()
  {
    if (!m_packed) return;
    replace_stream(m_contents->stream, m_raw);
    m_contents->filter = m_filter;
    m_contents->write_fn = nullptr;
  }
  PackedContent(const PackedContent&) = delete;
  PackedContent& operator=(const PackedContent&) = delete;

 private:
  HPDF_Dict m_contents;
  std::vector<unsigned char> m_raw;
  HPDF_UINT m_filter = 0;
  bool m_packed = false;
};

// Of each run of points on one row of the print resolution (1/600 inch), the first, the
// leftmost, the rightmost and the last, in order: the others add nothing a printer or viewer
// shows. emit(i) receives their indices.
template <class Emit>
void reduce_rows(const gx::Points2& points, Emit emit)
{
  constexpr double RowsPerMm = 600 / 25.4;
  const auto row = [&points](std::size_t i) {
    const double r = std::floor(points[i].y * RowsPerMm);
    return std::fabs(r) < 1e15 ? static_cast<std::int64_t>(r)
                               : INT64_MIN + static_cast<std::int64_t>(i);
  };
  gx::detail::reduce_path(
      points.size(), row, [&points](std::size_t i) { return points[i].x; },
      [](std::size_t) { return 0; }, emit);
}

}  // namespace

// libHaru reports errors through a C callback; it only records them, never unwinds.
struct PdfGraphics::ErrorState {
  HPDF_STATUS code = HPDF_OK;
  HPDF_STATUS detail = 0;
  // The page content's own error record. libHaru stops writing into a stream whose record holds
  // an error, and the document's record keeps the error of any refused operation (a font size
  // it does not take, text without a font) until it is reset: sharing it would silently drop
  // everything drawn after such an operation.
  HPDF_Error_Rec content{};

  static void handler(HPDF_STATUS code, HPDF_STATUS detail, void* user) noexcept
  {
    auto* self = static_cast<ErrorState*>(user);
    self->code = code;
    self->detail = detail;
  }
};

struct PdfGraphics::FontEntry {
  gx::Font font;
  HPDF_Font pdf_font = nullptr;
  std::vector<unsigned char> bytes;
};

// The codes each font has shown. A font embeds its widths and its map from codes to glyphs for
// every character it holds, about 15 KB where a sheet shows a few dozen characters: the file
// gets them only for the codes shown.
struct PdfGraphics::ShownCodes {
  struct Font {
    std::set<std::uint16_t> codes;
    bool all = false;                   // a code beyond 16 bits was shown: the font stays whole
    std::vector<unsigned char> glyphs;  // the font's whole map, taken at the first save
  };
  std::map<HPDF_Dict, Font> fonts;
};

struct PdfGraphics::PictureEntry {
  gx::fmt::Emf emf;  // shares the bytes with the caller's picture
  std::size_t hash;
  unsigned width_px, height_px;
  HPDF_Image image;
};

PdfGraphics::PdfGraphics(std::wstring path, const gx::Point2& page_size)
    : m_path(std::move(path)),
      m_width(page_size.x),
      m_height(page_size.y),
      m_pen(gx::Color::BLACK, 0, gx::Pen::Transparent),
      m_brush(gx::Color::BLACK, 1),
      m_text_color(m_font.color),
      m_error(std::make_unique<ErrorState>()),
      m_shown(std::make_unique<ShownCodes>())
{
  m_doc.reset(hpdf().HPDF_New(&ErrorState::handler, m_error.get()));
  if (!m_doc) throw PdfError(ErrorFormat, L"Can't create PDF document");
  hpdf().HPDF_SetCompressionMode(m_doc.get(), HPDF_COMP_ALL);
  m_page = hpdf().HPDF_AddPage(m_doc.get());
  if (!m_page) throw PdfError(ErrorFormat, L"Can't create PDF document");
  hpdf().HPDF_Error_Init(&m_error->content, m_error.get());
  static_cast<HPDF_PageAttr>(m_page->attr)->stream->error = &m_error->content;
  double w_pt = m_width * PointsPerMm, h_pt = m_height * PointsPerMm;
  double longest = std::max(w_pt, h_pt);
  if (longest > MaxPagePoints) {
    m_user_unit = longest / MaxPagePoints;
    m_doc->pdf_version = HPDF_VER_17;
    hpdf().HPDF_Dict_AddReal(m_page, "UserUnit", static_cast<HPDF_REAL>(m_user_unit));
  }
  m_scale = PointsPerMm / m_user_unit;
  hpdf().HPDF_Page_SetWidth(m_page,
                            static_cast<HPDF_REAL>(std::min(w_pt / m_user_unit, MaxPagePoints)));
  hpdf().HPDF_Page_SetHeight(m_page,
                             static_cast<HPDF_REAL>(std::min(h_pt / m_user_unit, MaxPagePoints)));
  hpdf().HPDF_Page_SetLineJoin(m_page, HPDF_MITER_JOIN);
  hpdf().HPDF_Page_SetLineCap(m_page, HPDF_ROUND_END);
  hpdf().HPDF_UseUTFEncodings(m_doc.get());
  hpdf().HPDF_ResetError(m_doc.get());
}

PdfGraphics::~PdfGraphics() = default;

void PdfGraphics::save()
{
  // The file first: a target that cannot be written fails before the document is packed.
  io::FileWriter file(m_path);
  const auto fail = [&](HPDF_STATUS status) {
    HPDF_STATUS code = m_error->code != HPDF_OK ? m_error->code : status;
    HPDF_STATUS detail = m_error->detail;
    hpdf().HPDF_ResetError(m_doc.get());
    throw PdfError(ErrorFormat, describe(code, detail));
  };
  hpdf().HPDF_ResetError(m_doc.get());
  m_error->code = HPDF_OK;
  HPDF_STATUS status;
  keep_shown_glyphs();
  {
    PackedContent packed(m_page);
    status = hpdf().HPDF_SaveToStream(m_doc.get());
  }
  if (status == HPDF_OK && m_error->code == HPDF_OK) status = hpdf().HPDF_ResetStream(m_doc.get());
  if (status != HPDF_OK || m_error->code != HPDF_OK) fail(status);
  // The document's bytes pass through in pieces to the one writer of whole files.
  std::vector<HPDF_BYTE> piece(std::size_t(1) << 20);
  while (true) {
    auto size = static_cast<HPDF_UINT32>(piece.size());
    status = hpdf().HPDF_ReadFromStream(m_doc.get(), piece.data(), &size);
    if (status != HPDF_OK && status != HPDF_STREAM_EOF) fail(status);
    file.write(piece.data(), size);
    if (status == HPDF_STREAM_EOF) break;
  }
  hpdf().HPDF_ResetError(m_doc.get());  // the end of the stream is reported as an error
  m_error->code = HPDF_OK;
  file.commit();
}

void PdfGraphics::keep_shown_glyphs()
{
  for (auto& [pdf_font, shown] : m_shown->fonts) {
    auto* attr = static_cast<HPDF_FontAttr>(pdf_font->attr);
    if (shown.all || !attr || !attr->descendant_font || !attr->map_stream || !attr->fontdef)
      continue;
    auto* widths = static_cast<HPDF_Array>(
        hpdf().HPDF_Dict_GetItem(attr->descendant_font, "W", HPDF_OCLASS_ARRAY));
    if (!widths) continue;
    if (shown.glyphs.empty()) shown.glyphs = stream_bytes(attr->map_stream->stream);
    const std::vector<unsigned char>& all = shown.glyphs;
    // The map holds each code's glyph in two bytes, high byte first.
    const auto glyph = [&all](std::size_t code) {
      return 2 * code + 1 < all.size()
                 ? static_cast<HPDF_UINT16>(all[2 * code] << 8 | all[2 * code + 1])
                 : HPDF_UINT16(0);
    };
    const std::size_t top = shown.codes.empty() ? 0 : *shown.codes.rbegin();
    std::vector<unsigned char> map(2 * (top + 1), 0);
    for (const std::uint16_t code : shown.codes)
      if (2 * std::size_t(code) + 1 < all.size()) {
        map[2 * code] = all[2 * code];
        map[2 * code + 1] = all[2 * code + 1];
      }
    replace_stream(attr->map_stream->stream, map);
    // Widths in runs of consecutive codes, those of the default width left out.
    hpdf().HPDF_Array_Clear(widths);
    HPDF_Array run = nullptr;
    std::size_t next = 0;
    for (const std::uint16_t code : shown.codes) {
      const HPDF_INT width = hpdf().HPDF_TTFontDef_GetGidWidth(attr->fontdef, glyph(code));
      if (width == attr->fontdef->missing_width) {
        run = nullptr;
        continue;
      }
      if (!run || code != next) {
        run = hpdf().HPDF_Array_New(widths->mmgr);
        if (!run || hpdf().HPDF_Array_AddNumber(widths, code) != HPDF_OK ||
            hpdf().HPDF_Array_Add(widths, run) != HPDF_OK)
          break;  // the document's error record has it
      }
      hpdf().HPDF_Array_AddNumber(run, width);
      next = std::size_t(code) + 1;
    }
  }
}

gx::Rect PdfGraphics::bounds() const
{
  return {0, 0, m_width, m_height};
}

void PdfGraphics::translate(const gx::Point2&) {}

void PdfGraphics::clip(const gx::Points2& polygon)
{
  if (m_clip) {
    hpdf().HPDF_Page_GRestore(m_page);
    m_clip = false;
    m_selected = m_selected_saved;  // the document is back to the font of that time
    m_round_joins = m_round_joins_saved;
  }
  if (polygon.empty()) return;
  hpdf().HPDF_Page_GSave(m_page);
  m_selected_saved = m_selected;
  m_round_joins_saved = m_round_joins;
  gx::gui::add_straight_path(*this, polygon, false);
  hpdf().HPDF_Page_Clip(m_page);
  hpdf().HPDF_Page_EndPath(m_page);
  m_clip = true;
}

void PdfGraphics::set_pen(const gx::Pen& pen)
{
  m_pen = pen;
  hpdf().HPDF_Page_SetRGBStroke(m_page, pen.color.r() / 255.0f, pen.color.g() / 255.0f,
                                pen.color.b() / 255.0f);
  hpdf().HPDF_Page_SetLineWidth(m_page, static_cast<HPDF_REAL>(px(std::fabs(pen.width))));
  if (hpdf().HPDF_Page_GetGMode(m_page) != HPDF_GMODE_PAGE_DESCRIPTION) return;
  // The dash operator is written directly: libHaru refuses patterns of an odd count, which
  // PDF (like the screen) repeats as they are.
  std::string dash = "[";
  if (pen.style.count >= 2) {
    for (std::uint32_t i = 0; i < pen.style.count; ++i) {
      if (i) dash += ' ';
      append_number(
          dash, real(std::max(1.0, std::trunc(pen.style.lengths[i] * PointsPerMm)) / m_user_unit));
    }
  }
  dash += "] 0 d\012";
  auto* attr = static_cast<HPDF_PageAttr>(m_page->attr);
  hpdf().HPDF_Stream_WriteStr(attr->stream, dash.c_str());
}

void PdfGraphics::set_brush(const gx::Brush& brush)
{
  m_brush = brush;
}

void PdfGraphics::set_font_color(const gx::Color& color)
{
  m_text_color = color;
}

void PdfGraphics::set_font(const gx::Font& font)
{
  // The document selects a face, style and size; the colour is the fill colour of each text.
  // A selection the document already has is not written again; the font still becomes the
  // surface's font and text colour (after a clip ends, the document's font may be an older
  // one than the surface's). A negative size is taken as its absolute value, as on the screen.
  const double size = std::fabs(font.size);
  bool selected = m_selected && same_face(*m_selected, font) && std::fabs(m_selected->size) == size;
  if (!selected || !m_font.equal(font)) {
    m_font = font;
    try {
      m_info = font.get_info();
    } catch (const std::runtime_error&) {
      // No outline metrics (a raster font): the text is drawn with the TrueType stand-in.
      gx::Font stand_in = font;
      stand_in.name = L"Liberation Sans";
      m_info = stand_in.get_info();
    }
  }
  if (!selected) {
    const FontEntry& entry = find_font(font);
    // libHaru refuses sizes of 0 and less but would write one that is no number.
    double size_pt = size / m_user_unit;
    if (entry.pdf_font && !std::isnan(size_pt) &&
        hpdf().HPDF_Page_SetFontAndSize(m_page, entry.pdf_font, static_cast<HPDF_REAL>(size_pt)) ==
            HPDF_OK)
      m_selected = font;
  }
  set_font_color(font.color);
}

const PdfGraphics::FontEntry& PdfGraphics::find_font(const gx::Font& font)
{
  for (const auto& e : m_fonts)
    if (same_face(e->font, font)) return *e;
  auto entry = std::make_unique<FontEntry>();
  entry->font = font;
  std::vector<unsigned char> bytes;
  // Only TrueType outlines can be embedded; any other face is replaced by the closest
  // TrueType face fontconfig knows for the name (a metric-compatible one where it exists).
  const auto& face = gx::gui::detail::find_face(font.name.substr(0, 31), font.bold, font.italic);
  if (face.truetype) {
    font.get_ttf_data(bytes);
  } else if (const auto* stand_in =
                 gx::gui::detail::find_truetype_face(font.name, font.bold, font.italic)) {
    bytes = stand_in->read_file();
  }
  for (const auto& e : m_fonts) {
    if (e->pdf_font && e->bytes == bytes) {
      entry->pdf_font = e->pdf_font;
      m_fonts.push_back(std::move(entry));
      return *m_fonts.back();
    }
  }
  if (!bytes.empty()) {
    hpdf().HPDF_ResetError(m_doc.get());
    if (const char* name = load_ttf_from_memory(m_doc.get(), bytes.data(), bytes.size(), HPDF_TRUE))
      entry->pdf_font = hpdf().HPDF_GetFont(m_doc.get(), name, "UTF-8");
    if (entry->pdf_font) write_unicode_map(entry->pdf_font);
    hpdf().HPDF_ResetError(m_doc.get());
  }
  entry->bytes = std::move(bytes);
  m_fonts.push_back(std::move(entry));
  return *m_fonts.back();
}

void PdfGraphics::move_to(const gx::Point2& p)
{
  hpdf().HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(px(p.x)), static_cast<HPDF_REAL>(py(p.y)));
}

void PdfGraphics::line_to(const gx::Point2& p)
{
  hpdf().HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(px(p.x)), static_cast<HPDF_REAL>(py(p.y)));
}

void PdfGraphics::bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end)
{
  hpdf().HPDF_Page_CurveTo(m_page, static_cast<HPDF_REAL>(px(c1.x)),
                           static_cast<HPDF_REAL>(py(c1.y)), static_cast<HPDF_REAL>(px(c2.x)),
                           static_cast<HPDF_REAL>(py(c2.y)), static_cast<HPDF_REAL>(px(end.x)),
                           static_cast<HPDF_REAL>(py(end.y)));
}

void PdfGraphics::draw_line(double x1, double y1, double x2, double y2)
{
  if (!has_pen()) return;
  move_to({x1, y1});
  line_to({x2, y2});
  hpdf().HPDF_Page_Stroke(m_page);
}

bool PdfGraphics::write_straight(const gx::Points2& points, bool closed, const char* paint)
{
  // Written straight into the page's content, so outside any open path only.
  if (hpdf().HPDF_Page_GetGMode(m_page) != HPDF_GMODE_PAGE_DESCRIPTION) return false;
  std::string& out = m_path_buffer;
  out.clear();
  bool round_joins = false;
  auto add = [&](const gx::Point2& p, char op) {
    append_number(out, px(p.x));
    out += ' ';
    append_number(out, py(p.y));
    out += ' ';
    out += op;
    out += '\n';
  };
  add(points[0], 'm');
  const auto line_to = [&](std::size_t i) {
    if (i) add(points[i], 'l');
  };
  const bool solid = m_pen.style.count <= 1;
  if (solid && !closed) {
    // A solid line is written through the points it cannot do without within the tolerance,
    // as plotting programs simplify long paths: of each row of the print resolution (below)
    // first, and then of what stays. Its bends are joined round, as the screen joins them: a
    // long curve's bend drawn through many points, or through the few kept, is then the same
    // stroke, where mitred joins would square it off or spike it.
    std::size_t kept = 1;
    const auto keep = [&](std::size_t i) {
      if (i) ++kept;
      line_to(i);
    };
    if (m_path_tolerance > 0) {
      gx::detail::LineSimplifier simplifier(
          m_path_tolerance, [&points](std::size_t i) { return points[i]; }, keep);
      reduce_rows(points, [&simplifier](std::size_t i) { simplifier.add(i); });
      simplifier.finish();
    } else {
      for (std::size_t i = 1; i < points.size(); ++i) keep(i);
    }
    round_joins = kept >= 3;
  } else if (solid) {
    // A fill or its outline: points repeating along one row of the print resolution (1/600 inch)
    // add nothing a printer or viewer shows. A point without a row of its own stays.
    reduce_rows(points, line_to);
  } else {
    for (std::size_t i = 1; i < points.size(); ++i) add(points[i], 'l');
  }
  if (closed && points.size() >= 3) add(points[0], 'l');
  out += paint;
  out += '\n';
  use_joins(round_joins);
  auto* attr = static_cast<HPDF_PageAttr>(m_page->attr);
  hpdf().HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(out.data()),
                           static_cast<HPDF_UINT>(out.size()));
  return true;
}

void PdfGraphics::use_joins(bool round)
{
  // Only outside a path: the operator belongs to the page's description.
  if (round == m_round_joins || hpdf().HPDF_Page_GetGMode(m_page) != HPDF_GMODE_PAGE_DESCRIPTION)
    return;
  hpdf().HPDF_Stream_WriteStr(static_cast<HPDF_PageAttr>(m_page->attr)->stream,
                              round ? "1 j\012" : "0 j\012");
  m_round_joins = round;
}

const char* PdfGraphics::paint_operator() const
{
  return has_pen() && has_brush() ? "B" : has_pen() ? "S" : "f";
}

void PdfGraphics::draw_polyline(const gx::Points2& points, bool smooth)
{
  if (!has_pen() || points.size() < 2) return;
  bool curved = smooth && points.size() != 2;
  if (!curved && write_straight(points, false, "S")) return;
  use_joins(false);
  if (curved)
    gx::gui::add_smooth_path(*this, points, false);
  else
    gx::gui::add_straight_path(*this, points, false);
  hpdf().HPDF_Page_Stroke(m_page);
}

void PdfGraphics::paint_figure()
{
  if (has_pen() && has_brush())
    hpdf().HPDF_Page_FillStroke(m_page);
  else if (has_pen())
    hpdf().HPDF_Page_Stroke(m_page);
  else
    hpdf().HPDF_Page_Fill(m_page);
}

void PdfGraphics::draw_rect(const gx::Rect& r)
{
  if (!has_pen() && !has_brush()) return;
  use_joins(false);
  if (has_brush())
    hpdf().HPDF_Page_SetRGBFill(m_page, m_brush.color.r() / 255.0f, m_brush.color.g() / 255.0f,
                                m_brush.color.b() / 255.0f);
  hpdf().HPDF_Page_Rectangle(m_page, static_cast<HPDF_REAL>(px(r.x)),
                             static_cast<HPDF_REAL>(py(r.y + r.h)), static_cast<HPDF_REAL>(px(r.w)),
                             static_cast<HPDF_REAL>(px(r.h)));
  paint_figure();
}

void PdfGraphics::draw_ellipse(const gx::Rect& r)
{
  if (!has_pen() && !has_brush()) return;
  use_joins(false);
  if (has_brush())
    hpdf().HPDF_Page_SetRGBFill(m_page, m_brush.color.r() / 255.0f, m_brush.color.g() / 255.0f,
                                m_brush.color.b() / 255.0f);
  hpdf().HPDF_Page_Ellipse(m_page, static_cast<HPDF_REAL>(px(r.x + r.w / 2)),
                           static_cast<HPDF_REAL>(py(r.y + r.h / 2)),
                           static_cast<HPDF_REAL>(px(std::fabs(r.w) / 2)),
                           static_cast<HPDF_REAL>(px(std::fabs(r.h) / 2)));
  paint_figure();
}

void PdfGraphics::draw_polygon(const gx::Points2& points, bool smooth)
{
  if ((!has_pen() && !has_brush()) || points.size() < 3) return;
  if (has_brush())
    hpdf().HPDF_Page_SetRGBFill(m_page, m_brush.color.r() / 255.0f, m_brush.color.g() / 255.0f,
                                m_brush.color.b() / 255.0f);
  if (!smooth && write_straight(points, true, paint_operator())) return;
  use_joins(false);
  if (smooth)
    gx::gui::add_smooth_path(*this, points, true);
  else
    gx::gui::add_straight_path(*this, points, true);
  paint_figure();
}

void PdfGraphics::draw_text(const std::wstring& text, const gx::Point2& anchor)
{
  // Text anchored at infinity lies off every page (a turned one would lose its place in the
  // arithmetic of the turn).
  if (text.empty() || std::isinf(anchor.x) || std::isinf(anchor.y)) return;
  std::string utf8 = io::Encoding::wide_to_utf8(text);
  if (HPDF_Font shown = hpdf().HPDF_Page_GetCurrentFont(m_page)) {
    // The font's codes are the text's UTF-16 code units.
    ShownCodes::Font& font = m_shown->fonts[shown];
    for (const wchar_t c : text) {
      if (static_cast<std::uint32_t>(c) > 0xFFFF)
        font.all = true;
      else
        font.codes.insert(static_cast<std::uint16_t>(c));
    }
  }
  gx::Point2 size = m_font.measure(text);
  gx::Rect box = m_font.align.to_pos(anchor, size);
  gx::Point2 base{box.x, box.y + size.y + m_info.descent};
  hpdf().HPDF_Page_SetRGBFill(m_page, m_text_color.r() / 255.0f, m_text_color.g() / 255.0f,
                              m_text_color.b() / 255.0f);
  hpdf().HPDF_Page_BeginText(m_page);
  if (m_font.angle == 0) {
    hpdf().HPDF_Page_TextOut(m_page, static_cast<HPDF_REAL>(px(base.x)),
                             static_cast<HPDF_REAL>(py(base.y)), utf8.c_str());
  } else {
    double phi = m_font.angle * gx::RadPerDeg;
    double c = std::cos(phi), s = std::sin(phi);
    double dx = base.x - anchor.x, dy = base.y - anchor.y;
    gx::Point2 turned{anchor.x + dx * c - dy * s, anchor.y + dx * s + dy * c};
    hpdf().HPDF_Page_SetTextMatrix(m_page, static_cast<HPDF_REAL>(c), static_cast<HPDF_REAL>(-s),
                                   static_cast<HPDF_REAL>(s), static_cast<HPDF_REAL>(c),
                                   static_cast<HPDF_REAL>(px(turned.x)),
                                   static_cast<HPDF_REAL>(py(turned.y)));
    hpdf().HPDF_Page_ShowText(m_page, utf8.c_str());
  }
  hpdf().HPDF_Page_EndText(m_page);
}

void PdfGraphics::draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& r)
{
  if (bitmap.width == 0 || bitmap.height == 0) return;
  std::vector<unsigned char> rgb;
  rgb.reserve(std::size_t(bitmap.width) * bitmap.height * 3);
  for (const auto& p : bitmap.pixels) {
    rgb.push_back(p.r);
    rgb.push_back(p.g);
    rgb.push_back(p.b);
  }
  hpdf().HPDF_ResetError(m_doc.get());
  HPDF_Image image = hpdf().HPDF_LoadRawImageFromMem(m_doc.get(), rgb.data(), bitmap.width,
                                                     bitmap.height, HPDF_CS_DEVICE_RGB, 8);
  hpdf().HPDF_ResetError(m_doc.get());
  if (image)
    hpdf().HPDF_Page_DrawImage(m_page, image, static_cast<HPDF_REAL>(px(r.x)),
                               static_cast<HPDF_REAL>(py(r.y + r.h)),
                               static_cast<HPDF_REAL>(px(r.w)), static_cast<HPDF_REAL>(px(r.h)));
}

void PdfGraphics::draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& r)
{
  if (emf.empty() || !(std::fabs(r.w) > 0) || !(std::fabs(r.h) > 0)) return;
  // Rendered at 300 dpi of the page as printed; a giant picture gets fewer dots per inch
  // rather than gigabytes of pixels.
  double w = std::fabs(r.w) / 25.4 * PictureDpi, h = std::fabs(r.h) / 25.4 * PictureDpi;
  double shrink = std::sqrt(std::min(1.0, MaxPicturePixels / (w * h)));
  auto width_px = static_cast<unsigned>(std::max(1.0, std::ceil(w * shrink)));
  auto height_px = static_cast<unsigned>(std::max(1.0, std::ceil(h * shrink)));
  auto* image = static_cast<HPDF_Image>(find_picture(emf, width_px, height_px));
  if (image)
    hpdf().HPDF_Page_DrawImage(m_page, image, static_cast<HPDF_REAL>(px(r.x)),
                               static_cast<HPDF_REAL>(py(r.y + r.h)),
                               static_cast<HPDF_REAL>(px(r.w)), static_cast<HPDF_REAL>(px(r.h)));
}

void* PdfGraphics::find_picture(const gx::fmt::Emf& emf, unsigned width_px, unsigned height_px)
{
  const auto& bytes = emf.bytes();
  std::size_t hash = std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const auto& p : m_pictures)
    if (p->hash == hash && p->width_px == width_px && p->height_px == height_px &&
        p->emf.bytes() == bytes)
      return p->image;

  gx::gui::detail::CairoSurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width_px), int(height_px)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    gx::gui::detail::CairoPtr cr(cairo_create(surface.get()));
    emf.play(cr.get(), 0, 0, width_px, height_px);
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  std::vector<unsigned char> rgb(std::size_t(width_px) * height_px * 3);
  std::vector<unsigned char> alpha(std::size_t(width_px) * height_px);
  for (unsigned y = 0; y < height_px; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    for (unsigned x = 0; x < width_px; ++x) {
      std::uint32_t argb = row[x];
      unsigned a = argb >> 24;
      std::size_t i = std::size_t(y) * width_px + x;
      alpha[i] = static_cast<unsigned char>(a);
      // cairo keeps colours premultiplied by alpha.
      for (int c = 0; c < 3; ++c) {
        unsigned v = (argb >> (16 - 8 * c)) & 0xFF;
        rgb[i * 3 + c] =
            static_cast<unsigned char>(a ? std::min(255u, (v * 255 + a / 2) / a) : 255);
      }
    }
  }
  hpdf().HPDF_ResetError(m_doc.get());
  HPDF_Image image = hpdf().HPDF_LoadRawImageFromMem(m_doc.get(), rgb.data(), width_px, height_px,
                                                     HPDF_CS_DEVICE_RGB, 8);
  HPDF_Image mask = image ? hpdf().HPDF_LoadRawImageFromMem(m_doc.get(), alpha.data(), width_px,
                                                            height_px, HPDF_CS_DEVICE_GRAY, 8)
                          : nullptr;
  if (mask && hpdf().HPDF_Image_AddSMask(image, mask) != HPDF_OK) image = nullptr;
  hpdf().HPDF_ResetError(m_doc.get());
  if (!image || !mask) return nullptr;
  m_pictures.push_back(
      std::make_unique<PictureEntry>(PictureEntry{emf, hash, width_px, height_px, image}));
  return image;
}

void free_pdf_doc(HPDF_Doc doc)
{
  hpdf().HPDF_Free(doc);
}

}  // namespace gx::fmt

namespace gx::gui {

std::unique_ptr<gx::fmt::PdfGraphics> Graphics::write_pdf(const std::wstring& path,
                                                          const gx::Point2& page_size)
{
  return std::make_unique<gx::fmt::PdfGraphics>(path, page_size);
}

}  // namespace gx::gui
