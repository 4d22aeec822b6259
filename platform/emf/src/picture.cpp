#include <emf/picture.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include <emf2svg.h>
#include <librsvg/rsvg.h>

#include <io/handle.h>
#include <io/library.h>

namespace emf {

namespace {

constexpr std::uint32_t Header = 1;
constexpr std::uint32_t Eof = 14;
constexpr std::uint32_t CreatePen = 38;
constexpr std::uint32_t Signature = 0x464D4520;  // " EMF"
constexpr std::uint32_t GeometricPen = 0x00010000;
constexpr std::size_t HeaderSize = 88;
constexpr std::size_t CreatePenSize = 28;

std::uint32_t u32(const unsigned char* p)
{
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::int32_t i32(const unsigned char* p)
{
  return static_cast<std::int32_t>(u32(p));
}
void put32(unsigned char* p, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The fixed part of each record type, the 8-byte type and size included; 0 where nothing
// is known. The converter reads these fields without comparing them with the record size.
constexpr std::uint16_t FixedSize[] = {
    0,  88, 28,  28, 28,  28, 28,  32,  32,  16,   // 0 - 9
    16, 16, 16,  16, 20,  20, 12,  12,  12,  12,   // 10 - 19
    12, 12, 12,  32, 12,  12, 16,  16,  8,   24,   // 20 - 29
    24, 24, 24,  8,  12,  32, 36,  12,  28,  24,   // 30 - 39
    12, 28, 24,  24, 32,  40, 40,  40,  12,  16,   // 40 - 49
    20, 16, 8,   24, 16,  40, 28,  12,  12,  8,    // 50 - 59
    8,  8,  24,  24, 24,  8,  8,   12,  8,   0,    // 60 - 69
    12, 32, 40,  28, 28,  16, 100, 108, 128, 140,  // 70 - 79
    76, 80, 104, 76, 76,  28, 28,  28,  28,  28,   // 80 - 89
    32, 32, 28,  32, 32,  52, 40,  40,  12,  340,  // 90 - 99
    12, 12, 12,  28, 48,  16, 16,  0,   36,  16,   // 100 - 109
    20, 24, 20,  20, 108, 12, 108, 0,   36,  12,   // 110 - 119
    16, 24, 608,                                   // 120 - 122
};

// Text records leave out their clipping rectangle when their options say so.
std::size_t fixed_size(const unsigned char* record, std::uint32_t type, std::uint32_t length)
{
  constexpr std::uint32_t ExtTextOutA = 83, ExtTextOutW = 84, NoRect = 0x100;
  const std::size_t fixed = FixedSize[type];
  if ((type == ExtTextOutA || type == ExtTextOutW) && length >= 56 &&
      (u32(record + 52) & NoRect) != 0)
    return fixed - 16;
  return fixed;
}

// Where records keep a bitmap: the offsets of their (offset, size) pairs of the bitmap's
// header and of its bits, both counted from the record's start.
struct Blobs {
  std::uint32_t type;
  std::uint8_t pairs[4];  // 0 ends the list
};
constexpr Blobs BlobTable[] = {
    {76, {84, 92}},  {77, {84, 92}},           {114, {84, 92}},
    {116, {84, 92}}, {78, {84, 92, 112, 120}}, {79, {96, 104, 124, 132}},
    {80, {48, 56}},  {81, {48, 56}},           {93, {16, 24}},
    {94, {16, 24}},  {95, {12, 20}},
};

// A bitmap's parts lie inside their record.
void check_blobs(const unsigned char* record, std::uint32_t type, std::uint32_t length)
{
  for (const auto& b : BlobTable) {
    if (b.type != type) continue;
    for (const std::uint8_t at : b.pairs) {
      if (at == 0) break;
      const std::uint32_t offset = u32(record + at);
      const std::uint32_t size = u32(record + at + 4);
      if (size != 0 && (offset < 8 || offset > length || size > length - offset))
        throw Error("metafile bitmap outside its record");
    }
  }
}

// Checks everything the players read without checking; returns the length up to and
// including the end record.
std::size_t checked_length(const unsigned char* data, std::size_t size, Frame& frame)
{
  if (!data || size < HeaderSize) throw Error("too short for a metafile header");
  if (u32(data) != Header) throw Error("no metafile header");
  const std::uint32_t header_size = u32(data + 4);
  if (header_size < HeaderSize || header_size % 4 != 0 || header_size > size)
    throw Error("damaged metafile header");
  if (u32(data + 40) != Signature) throw Error("no metafile signature");
  frame = {i32(data + 24), i32(data + 28), i32(data + 32), i32(data + 36)};
  if (std::int64_t(frame.right) <= frame.left || std::int64_t(frame.bottom) <= frame.top)
    throw Error("empty metafile frame");
  if (i32(data + 72) <= 0 || i32(data + 76) <= 0 || i32(data + 80) <= 0 || i32(data + 84) <= 0)
    throw Error("no reference device in the metafile header");

  std::size_t offset = 0;
  for (;;) {
    if (size - offset < 8) throw Error("metafile cut short");
    const std::uint32_t type = u32(data + offset);
    const std::uint32_t length = u32(data + offset + 4);
    if (length < 8 || length % 4 != 0 || length > size - offset)
      throw Error("damaged metafile record");
    if (type < std::size(FixedSize) && length < fixed_size(data + offset, type, length))
      throw Error("metafile record cut short");
    check_blobs(data + offset, type, length);
    if (type == Eof) return offset + length;
    offset += length;
  }
}

// The copy the converter reads: cut at the end record, bounds taken from the frame (the
// converter maps the bounds), and wide pens marked geometric (else it draws them one unit
// wide).
std::vector<unsigned char> prepared(const unsigned char* data, std::size_t length,
                                    const Frame& frame)
{
  std::vector<unsigned char> copy(data, data + length);
  unsigned char* h = copy.data();
  const double px_per_mm_x = double(i32(h + 72)) / i32(h + 80);
  const double px_per_mm_y = double(i32(h + 76)) / i32(h + 84);
  auto device = [](double hundredths_mm, double px_per_mm) {
    const double v = std::round(hundredths_mm / 100.0 * px_per_mm);
    const double limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::fmax(-limit, std::fmin(limit, v))));
  };
  put32(h + 8, device(frame.left, px_per_mm_x));
  put32(h + 12, device(frame.top, px_per_mm_y));
  put32(h + 16, device(frame.right, px_per_mm_x));
  put32(h + 20, device(frame.bottom, px_per_mm_y));
  put32(h + 48, static_cast<std::uint32_t>(length));

  for (std::size_t offset = 0; offset < length;) {
    unsigned char* r = h + offset;
    const std::uint32_t size = u32(r + 4);
    if (u32(r) == CreatePen && size >= CreatePenSize && i32(r + 16) > 1)
      put32(r + 12, u32(r + 12) | GeometricPen);
    offset += size;
  }
  return copy;
}

// The converter and the SVG renderer, opened on the first metafile: a start without one does
// not load them, nor what they pull in.
struct Emf2svgApi {
  decltype(&::emf2svg) emf2svg;
};

struct RsvgApi {
  decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels;
  decltype(&::rsvg_handle_render_document) rsvg_handle_render_document;
};

template <class Api>
const Api& checked(const io::LibraryTable<Api>& table)
{
  if (!table.get()) throw Error("metafiles cannot be shown: " + table.error());
  return *table.get();
}

const Emf2svgApi& libemf2svg()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const io::LibraryTable<Emf2svgApi> table(
      EMF2SVG_SONAME, [](io::Library& l, Emf2svgApi& a) { l.take(a.emf2svg, "emf2svg"); });
  return checked(table);
}

const RsvgApi& librsvg()
{
  static const io::LibraryTable<RsvgApi> table(RSVG_SONAME, [](io::Library& l, RsvgApi& a) {
    l.take(a.rsvg_handle_new_from_data, "rsvg_handle_new_from_data");
    l.take(a.rsvg_handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    l.take(a.rsvg_handle_render_document, "rsvg_handle_render_document");
  });
  return checked(table);
}

}  // namespace

Frame check(const unsigned char* data, std::size_t size)
{
  Frame frame;
  checked_length(data, size, frame);
  return frame;
}

std::optional<Frame> read_frame(const unsigned char* data, std::size_t size)
{
  constexpr std::size_t ByteCountAt = 48;
  if (!data || size < HeaderSize || u32(data) != Header || u32(data + 40) != Signature)
    return std::nullopt;
  std::uint32_t const byte_count = u32(data + ByteCountAt);
  if (byte_count < HeaderSize || byte_count > size) return std::nullopt;
  return Frame{i32(data + 24), i32(data + 28), i32(data + 32), i32(data + 36)};
}

struct Picture::Svg {
  RsvgHandle* handle = nullptr;
  double width = 0;
  double height = 0;
  ~Svg()
  {
    if (handle) g_object_unref(handle);
  }
};

Picture::Picture(const unsigned char* data, std::size_t size) : m_svg(std::make_unique<Svg>())
{
  // Both are opened before either is used: a missing one fails the first metafile whole.
  const Emf2svgApi& emf = libemf2svg();
  const RsvgApi& rsvg = librsvg();
  const std::size_t length = checked_length(data, size, m_frame);
  std::vector<unsigned char> copy = prepared(data, length, m_frame);

  generatorOptions options{};
  options.nameSpace = nullptr;  // plain element names; a prefix is copied and never freed
  options.svgDelimiter = true;
  options.emfplus = false;  // as the Windows player: EMF+ comments are not drawn
  char* text = nullptr;
  std::size_t svg_length = 0;
  const bool converted = emf.emf2svg(reinterpret_cast<char*>(copy.data()), copy.size(), &text,
                                     &svg_length, &options) != 0;
  // The converter's text is malloc'd; ours to free whether or not the conversion succeeded.
  const io::Handle<char, std::free> svg(text);
  if (!converted || !svg) throw Error("the metafile cannot be converted");

  GError* error = nullptr;
  m_svg->handle = rsvg.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.get()),
                                                 svg_length, &error);
  if (!m_svg->handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Error("the converted metafile cannot be read: " + why);
  }
  gdouble w = 0, h = 0;
  if (!rsvg.rsvg_handle_get_intrinsic_size_in_pixels(m_svg->handle, &w, &h) || !(w > 0) || !(h > 0))
    throw Error("the converted metafile has no size");
  m_svg->width = w;
  m_svg->height = h;
}

Picture::~Picture() = default;

void Picture::play(cairo_t* cr, double x, double y, double w, double h) const
{
  if (!cr || w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / m_svg->width, h / m_svg->height);
  const RsvgRectangle viewport{0, 0, m_svg->width, m_svg->height};
  GError* error = nullptr;
  if (!librsvg().rsvg_handle_render_document(m_svg->handle, cr, &viewport, &error) && error)
    g_error_free(error);
  cairo_restore(cr);
}

}  // namespace emf
