#pragma once
// Drawing styles copied, compared and stored by every library: colours, dash patterns,
// pens, brushes, fonts, rasters, grids and page guides. Lengths in mm, font sizes in points.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <gx/core/geometry.h>

namespace gx {

// 0x00BBGGRR: red in the low byte, the layout of a Windows colour value.
struct Color {
  std::uint32_t value = 0;

  constexpr Color() = default;
  constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : value(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16)
  {
  }
  // From a 0x00BBGGRR value; the top byte is dropped.
  constexpr explicit Color(std::uint32_t value_) : value(value_ & 0xFFFFFFu) {}

  static const Color BLACK;
  static const Color WHITE;
  static const Color RED;
  static const Color GREEN;
  static const Color BLUE;

  constexpr std::uint8_t r() const { return std::uint8_t(value); }
  constexpr std::uint8_t g() const { return std::uint8_t(value >> 8); }
  constexpr std::uint8_t b() const { return std::uint8_t(value >> 16); }
  void set_g(std::uint8_t g) { value = (value & ~0xFF00u) | std::uint32_t(g) << 8; }

  // Six upper-case hexadecimal digits, red first: pure red is "FF0000".
  std::wstring to_string() const;
  // Accepts "RRGGBB", "#RRGGBB" and "AARRGGBB" (the first pair ignored), either case;
  // anything else gives def. Never throws.
  static Color from_string(const std::wstring& text, const Color& def);
  // Per channel a + (b - a) t, truncated toward zero; t from 0 (a) to 1 (b).
  static Color mix(const Color& a, const Color& b, double t);
};

inline constexpr Color Color::BLACK{0, 0, 0};
inline constexpr Color Color::WHITE{255, 255, 255};
inline constexpr Color Color::RED{255, 0, 0};
inline constexpr Color Color::GREEN{0, 255, 0};
inline constexpr Color Color::BLUE{0, 0, 255};

constexpr bool operator==(const Color& a, const Color& b)
{
  return a.value == b.value;
}
constexpr bool operator!=(const Color& a, const Color& b)
{
  return a.value != b.value;
}

// A dash pattern: count 0 draws nothing, 1 a solid line (its length unused), 2 to 6 the
// lengths dash, gap, dash, gap ... in mm (a dash of 0 is a dot).
struct PenStyle {
  static constexpr std::uint32_t MaxLengths = 6;

  std::uint32_t count = 0;
  double lengths[MaxLengths] = {0, 0, 0, 0, 0, 0};

  constexpr PenStyle() = default;
  // Copies count lengths (at most 6); lengths may be null when count is 0.
  constexpr PenStyle(std::uint32_t count_, const double* lengths_)
      : count(count_ < MaxLengths ? count_ : MaxLengths)
  {
    for (std::uint32_t i = 0; i < count; ++i) lengths[i] = lengths_[i];
  }

  // Appends while fewer than six lengths are held; a seventh is ignored.
  void push_back(double length);
  // Counts equal; styles of 0 or 1 lengths are equal by count alone; otherwise every length
  // the same (tolerance rule).
  bool equal(const PenStyle& o) const;
};

// A positive width is in mm, a negative one a fixed number of device pixels, 0 the thinnest
// line the device draws.
struct Pen {
  Color color;
  double width = 0;
  PenStyle style;

  // The shared dash patterns that defaults and readers copy.
  static const PenStyle Solid;        // {0}
  static const PenStyle Transparent;  // no lengths
  static const PenStyle Dash;         // {3, 2}
  static const PenStyle Dot;          // {0, 3}
  static const PenStyle DashDot;      // {3, 2, 0, 2}

  Pen();  // black, width 0, solid
  constexpr Pen(const Color& color_, double width_, const PenStyle& style_)
      : color(color_), width(width_), style(style_)
  {
  }

  // Colours equal, widths the same (tolerance rule), styles equal.
  bool equal(const Pen& o) const;
};

namespace detail {
inline constexpr double SolidLengths[] = {0};
inline constexpr double DashLengths[] = {3, 2};
inline constexpr double DotLengths[] = {0, 3};
inline constexpr double DashDotLengths[] = {3, 2, 0, 2};
}  // namespace detail

inline constexpr PenStyle Pen::Solid{1, detail::SolidLengths};
inline constexpr PenStyle Pen::Transparent{};
inline constexpr PenStyle Pen::Dash{2, detail::DashLengths};
inline constexpr PenStyle Pen::Dot{2, detail::DotLengths};
inline constexpr PenStyle Pen::DashDot{4, detail::DashDotLengths};

inline Pen::Pen() : color(Color::BLACK), width(0), style(Solid) {}

inline bool operator==(const PenStyle& a, const PenStyle& b)
{
  return a.equal(b);
}
inline bool operator!=(const PenStyle& a, const PenStyle& b)
{
  return !a.equal(b);
}
inline bool operator==(const Pen& a, const Pen& b)
{
  return a.equal(b);
}
inline bool operator!=(const Pen& a, const Pen& b)
{
  return !a.equal(b);
}

// Style 0 fills with the colour, 1 fills nothing (the values of the Windows brush styles).
struct Brush {
  Color color;
  std::int32_t style = 0;

  constexpr Brush() = default;
  constexpr Brush(const Color& color_, std::int32_t style_ = 0) : color(color_), style(style_) {}
};

constexpr bool operator==(const Brush& a, const Brush& b)
{
  return a.color == b.color && a.style == b.style;
}
constexpr bool operator!=(const Brush& a, const Brush& b)
{
  return !(a == b);
}

struct FontInfo;  // with the font metrics, <gx/gui/font_metrics.h>

struct Font {
  // The largest size the font dialog offers, in points; sizes read from files go no further.
  static constexpr double LargestSize = 999;

  std::wstring name = L"Arial";
  double size = 12;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  Color color = Color::BLACK;
  Align2 align;
  std::int32_t angle = 0;      // whole degrees, clockwise on the page
  std::int32_t script = 0;     // 0 normal, 1 subscript, 2 superscript
  std::int32_t charset = 204;  // a Windows character set number

  // Exact comparison of everything but the charset; a NaN size never compares equal.
  bool equal(const Font& o) const;

  // Measuring, defined with the font metrics (<gx/gui/font_metrics.h>); sizes in mm.
  Point2 measure(const std::wstring& text) const;
  // How many leading characters go on the first line of text wrapped at width; at least 1
  // for a text that is not empty.
  int wrap(const std::wstring& text, double width, bool at_space) const;
  // The bytes of the font file; false when there are none.
  bool get_ttf_data(std::vector<unsigned char>& bytes) const;
  FontInfo get_info() const;
  // The face names of the installed font families, listed once per process.
  static const std::vector<std::wstring>& get_fonts();
};

inline bool operator==(const Font& a, const Font& b)
{
  return a.equal(b);
}
inline bool operator!=(const Font& a, const Font& b)
{
  return !a.equal(b);
}

// A raster of width x height pixels, row after row from the top. The pixel layout is that of
// a 32-bit 0x00RRGGBB word in memory (bytes blue, green, red, 0), as cairo's RGB24 has it.
struct Bitmap {
  struct Pixel {
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
    std::uint8_t reserved;  // always 0

    constexpr Pixel() : b(0), g(0), r(0), reserved(0) {}
    constexpr Pixel(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_)
        : b(b_), g(g_), r(r_), reserved(0)
    {
    }
    // From a Windows colour value (red in the low byte): red and blue change places.
    constexpr explicit Pixel(const Color& c) : b(c.b()), g(c.g()), r(c.r()), reserved(0) {}
    // A colour of straight (not premultiplied) alpha a, 0 transparent, laid on white paper:
    // pictures with transparency show as they would printed.
    static constexpr Pixel on_white(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_,
                                    std::uint8_t a)
    {
      const auto mix = [a](unsigned c) {
        return std::uint8_t((c * a + 255u * (255u - a) + 127u) / 255u);
      };
      return Pixel(mix(r_), mix(g_), mix(b_));
    }

    // 0x00RRGGBB.
    constexpr std::uint32_t value() const
    {
      return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
  };

  static constexpr std::uint32_t BytesPerPixel = 4;

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Pixel> pixels;

  Bitmap() = default;
  Bitmap(std::uint32_t width, std::uint32_t height, const Pixel& fill = Pixel());

  // Cuts or extends the pixel array to width x height entries (new ones are fill); pixels
  // keep their array positions, rows are not re-laid out.
  void set_size(std::uint32_t width, std::uint32_t height, const Pixel& fill = Pixel());
  // Entry y * width + x; an entry beyond the array throws std::out_of_range (x is not checked
  // against the width on its own).
  void set_pixel(std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void set_pixel(std::uint32_t x, std::uint32_t y, const Pixel& pixel);
  const Pixel& get_pixel(std::uint32_t x, std::uint32_t y) const;
  Pixel& get_pixel(std::uint32_t x, std::uint32_t y);
};

static_assert(sizeof(Bitmap::Pixel) == Bitmap::BytesPerPixel, "pixels are packed 32-bit words");

constexpr bool operator==(const Bitmap::Pixel& a, const Bitmap::Pixel& b)
{
  return a.value() == b.value() && a.reserved == b.reserved;
}
constexpr bool operator!=(const Bitmap::Pixel& a, const Bitmap::Pixel& b)
{
  return !(a == b);
}

// One family of parallel grid lines over a curves track.
struct Gridline {
  enum Dir : std::uint32_t { HORIZONTAL = 0, VERTICAL = 1 };

  Dir dir = HORIZONTAL;
  std::uint32_t step = 1;  // mm between neighbouring lines
  Pen pen;

  Gridline() = default;
  Gridline(Dir dir_, std::uint32_t step_, const Pen& pen_) : dir(dir_), step(step_), pen(pen_) {}

  // Steps and pens equal; directions too when with_dir.
  bool equal(const Gridline& o, bool with_dir) const;
};

class Grid : public std::vector<Gridline> {
 public:
  using std::vector<Gridline>::vector;
  Grid() = default;

  // Same size and every line equal to the line at the same position.
  bool equal(const Grid& o, bool with_dir) const;
  // Copies of the lines of that direction, in order.
  Grid get_direction(Gridline::Dir dir) const;
  // This grid's lines followed by o's.
  Grid operator+(const Grid& o) const;
};

// A page guide; x (or y) is NaN when the guide has no line of that direction.
struct Guide {
  double x = NaN;
  double y = NaN;
  Pen pen;

  Guide() = default;
  Guide(double x_, double y_, const Pen& pen_) : x(x_), y(y_), pen(pen_) {}
};

class Guides : public std::vector<Guide> {
 public:
  using std::vector<Guide>::vector;
  Guides() = default;
};

// For test messages.
std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const PenStyle& s);
std::ostream& operator<<(std::ostream& os, const Pen& p);

}  // namespace gx
