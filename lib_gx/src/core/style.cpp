/*
 * Implements the values that drawing works with: colours and their hex text, pens with dash
 * lengths, fonts, a raster stored row by row, and grids of lines. Equality is nested: a grid
 * compares its lines, a line its pen, and a pen its colour, width and dash style. Pen widths and
 * dash lengths are compared through same, the other fields directly.
 */
#include <gx/core/style.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string_view>

#include <io/memory.h>
#include <io/str.h>

namespace gx {

// --- Color ---

namespace {

// Truncated toward zero and kept to the low 8 bits; a result that is no number or beyond any
// integer (a t far outside 0 ... 1) gives 0 rather than an undefined conversion.
std::uint8_t mix_channel(std::uint8_t a, std::uint8_t b, double t)
{
  // The difference is taken as int, so it may be negative. Mixing 10 and 20 at 0.25 gives 12.5,
  // stored as 12; mixing 0 and 200 at 1.5 gives 300, whose low 8 bits are 44.
  const double v = a + (b - a) * t;
  if (!std::isfinite(v) || std::fabs(v) >= 9.0e18) return 0;
  return static_cast<std::uint8_t>(static_cast<std::int64_t>(v) & 0xFF);
}

}  // namespace

std::wstring Color::to_string() const
{
  static const wchar_t digits[] = L"0123456789ABCDEF";
  std::wstring text(6, L'0');
  const std::uint8_t channels[] = {r(), g(), b()};
  for (int i = 0; i < 3; ++i) {
    // The high half of the byte comes first, so 0xA5 is written as A5.
    text[2 * i] = digits[channels[i] >> 4];
    text[2 * i + 1] = digits[channels[i] & 0xF];
  }
  return text;
}

// Takes six hex digits, the same after a '#', or eight digits of which the first two are dropped:
// 80FF0000 reads as FF0000. Everything else, empty text included, gives def. The '#' is removed
// only from a text of seven characters, so one in front of eight digits fails the digit check.
Color Color::from_string(const std::wstring& text, const Color& def)
{
  std::wstring t = text;
  if (t.size() == 7 && t[0] == L'#') t.erase(0, 1);
  if (t.find_first_not_of(L"0123456789ABCDEFabcdef") != std::wstring::npos) return def;
  if (t.size() == 8) t.erase(0, 2);
  if (t.size() != 6) return def;
  const std::wstring_view hex(t);
  return Color(io::Str::to_hex(hex.substr(0, 2)), io::Str::to_hex(hex.substr(2, 2)),
               io::Str::to_hex(hex.substr(4, 2)));
}

Color Color::mix(const Color& a, const Color& b, double t)
{
  return Color(mix_channel(a.r(), b.r(), t), mix_channel(a.g(), b.g(), t),
               mix_channel(a.b(), b.b(), t));
}

// --- PenStyle, Pen ---

void PenStyle::push_back(double length)
{
  // Lengths beyond the capacity are dropped, which keeps count within the array.
  if (count < MaxLengths) lengths[count++] = length;
}

bool PenStyle::equal(const PenStyle& o) const
{
  if (count != o.count) return false;
  // A single length is not compared: two styles with one length each are equal whatever its value.
  if (count <= 1) return true;
  for (std::uint32_t i = 0; i < count && i < MaxLengths; ++i)
    if (!same(lengths[i], o.lengths[i])) return false;
  return true;
}

bool Pen::equal(const Pen& o) const
{
  return color == o.color && same(width, o.width) && style.equal(o.style);
}

// --- Font ---

bool Font::equal(const Font& o) const
{
  return name == o.name && size == o.size && bold == o.bold && italic == o.italic &&
         underline == o.underline && strikeout == o.strikeout && color == o.color &&
         align == o.align && angle == o.angle && script == o.script;
}

// --- Bitmap ---

namespace {

// Rows follow one another, so x = 3, y = 2 at width 10 is entry 23. x must be below width, or the
// entry belongs to a later row.
std::size_t entry(std::uint32_t x, std::uint32_t y, std::uint32_t width)
{
  // 64-bit, so that a large y cannot wrap round onto a valid entry.
  return static_cast<std::size_t>(y) * width + x;
}

}  // namespace

Bitmap::Bitmap(std::uint32_t new_width, std::uint32_t new_height, const Pixel& fill)
    : width(new_width), height(new_height)
{
  // A raster is filled whole at once: its pages are mapped in one go.
  const std::size_t count = static_cast<std::size_t>(new_width) * new_height;
  io::reserve_mapped(pixels, count);
  pixels.assign(count, fill);
}

// Pixels keep their place in the sequence, so they keep their x and y only while the width stays
// the same. The fill goes to added entries alone. The members follow the resize, so an exception
// there leaves the old dimensions in force.
void Bitmap::set_size(std::uint32_t new_width, std::uint32_t new_height, const Pixel& fill)
{
  pixels.resize(static_cast<std::size_t>(new_width) * new_height, fill);
  width = new_width;
  height = new_height;
}

void Bitmap::set_pixel(std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b)
{
  set_pixel(x, y, Pixel(r, g, b));
}

void Bitmap::set_pixel(std::uint32_t x, std::uint32_t y, const Pixel& pixel)
{
  // The checked access throws for an entry past the end of the raster rather than writing outside
  // it.
  pixels.at(entry(x, y, width)) = pixel;
}

const Bitmap::Pixel& Bitmap::get_pixel(std::uint32_t x, std::uint32_t y) const
{
  return pixels.at(entry(x, y, width));
}

Bitmap::Pixel& Bitmap::get_pixel(std::uint32_t x, std::uint32_t y)
{
  return pixels.at(entry(x, y, width));
}

// --- Gridline, Grid ---

bool Gridline::equal(const Gridline& o, bool with_dir) const
{
  // Without with_dir, a horizontal and a vertical line with the same step and pen are equal.
  return (!with_dir || dir == o.dir) && step == o.step && pen.equal(o.pen);
}

bool Grid::equal(const Grid& o, bool with_dir) const
{
  if (size() != o.size()) return false;
  // Lines are compared by position, so the same lines in another order make a different grid.
  for (std::size_t i = 0; i < size(); ++i)
    if (!(*this)[i].equal(o[i], with_dir)) return false;
  return true;
}

Grid Grid::get_direction(Gridline::Dir direction) const
{
  Grid result;
  for (const Gridline& line : *this)
    if (line.dir == direction) result.push_back(line);
  return result;
}

// The lines of o follow those of this grid; duplicates stay.
Grid Grid::operator+(const Grid& o) const
{
  Grid result = *this;
  result.insert(result.end(), o.begin(), o.end());
  return result;
}

// --- printing for test messages ---

std::ostream& operator<<(std::ostream& os, const Color& c)
{
  const std::wstring text = c.to_string();
  // The text holds only hex digits, so narrowing each wide character loses nothing.
  return os << '#' << std::string(text.begin(), text.end());
}

std::ostream& operator<<(std::ostream& os, const PenStyle& s)
{
  os << '{';
  for (std::uint32_t i = 0; i < s.count && i < PenStyle::MaxLengths; ++i)
    os << (i ? ", " : "") << s.lengths[i];
  return os << '}';
}

std::ostream& operator<<(std::ostream& os, const Pen& p)
{
  return os << "Pen(" << p.color << ", " << p.width << ", " << p.style << ')';
}

}  // namespace gx
