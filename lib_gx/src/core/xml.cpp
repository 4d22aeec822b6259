/*
 * Stores geometry and drawing settings as attributes and children of XML nodes and reads them
 * back. Writers and readers come in pairs that share attribute names, and the larger ones build on
 * the smaller: grids and guides on pens, pens on colours and dash lengths. Several writers leave a
 * value out to express a state, such as an unset bound or an invisible pen, and the reader turns
 * that absence back into the state. Both halves of a pair therefore have to change together.
 */
#include <gx/core/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <io/encoding.h>
#include <io/str.h>
#include <io/xml.h>

namespace gx {

namespace {

// A stored real truncated toward zero into [lo, hi]; def for NaN, infinities and numbers
// outside, where a plain conversion would be undefined.
template <typename T>
T whole(double v, T def, T lo = std::numeric_limits<T>::min(), T hi = std::numeric_limits<T>::max())
{
  if (!std::isfinite(v)) return def;
  const double t = std::trunc(v);
  // The limits are checked before the cast. For a 32-bit signed integer 7.9 gives 7, while 3e9 is
  // outside and gives def; -0.5 truncates to zero and so still fits an unsigned type.
  if (t < static_cast<double>(lo) || t > static_cast<double>(hi)) return def;
  return static_cast<T>(t);
}

double read_real(const pugi::xml_node& node, const char* name, double def)
{
  return io::Xml::read_attr(node, name, def);
}

// Goes through a double, which holds every 32-bit integer exactly, so def comes through unchanged.
std::int32_t read_int(const pugi::xml_node& node, const char* name, std::int32_t def)
{
  return whole<std::int32_t>(read_real(node, name, def), def);
}

// Only a set flag is stored; read_font takes a missing one as 0, hence false. The node is a handle
// passed by value, so writing through the copy still changes the document.
void write_flag(pugi::xml_node node, const char* name, bool flag)
{
  if (flag) io::Xml::write_attr(node, name, 1.0);
}

// Leaves out zero, which is also the default that read_font uses for these attributes.
void write_nonzero(pugi::xml_node node, const char* name, std::int32_t value)
{
  if (value != 0) io::Xml::write_attr(node, name, static_cast<double>(value));
}

}  // namespace

void Xml::write_point2(pugi::xml_node node, const Point2& point)
{
  io::Xml::write_attr(node, "x", point.x);
  io::Xml::write_attr(node, "y", point.y);
}

Point2 Xml::read_point2(const pugi::xml_node& node, const Point2& def)
{
  // One after the other, so that numbers that do not read are told in the file's order.
  const double x = read_real(node, "x", def.x);
  return Point2(x, read_real(node, "y", def.y));
}

void Xml::write_size2(pugi::xml_node node, const Point2& size)
{
  // A pen stores its width under the same name "w", so a size and a pen cannot share one node.
  io::Xml::write_attr(node, "w", size.x);
  io::Xml::write_attr(node, "h", size.y);
}

Point2 Xml::read_size2(const pugi::xml_node& node, const Point2& def)
{
  // Read into a local first, because C++ does not fix the order in which constructor arguments are
  // evaluated.
  const double w = read_real(node, "w", def.x);
  return Point2(w, read_real(node, "h", def.y));
}

void Xml::write_rect(pugi::xml_node node, const Rect& rect)
{
  write_point2(node, Point2(rect.x, rect.y));
  write_size2(node, Point2(rect.w, rect.h));
}

Rect Xml::read_rect(const pugi::xml_node& node, const Rect& def)
{
  const Point2 corner = read_point2(node, Point2(def.x, def.y));
  return Rect(corner, read_size2(node, Point2(def.w, def.h)));
}

void Xml::write_range(pugi::xml_node node, const Range& range)
{
  // NaN marks a bound that is not set. It is left out, and on reading the default's bound takes
  // its place, so an open bound comes back as NaN only if def has NaN there.
  if (!std::isnan(range.min)) io::Xml::write_attr(node, "min", range.min);
  if (!std::isnan(range.max)) io::Xml::write_attr(node, "max", range.max);
}

Range Xml::read_range(const pugi::xml_node& node, const Range& def)
{
  const double min = read_real(node, "min", def.min);
  return Range(min, read_real(node, "max", def.max));
}

void Xml::write_int_range(pugi::xml_node node, const IntRange& range)
{
  // Integer bounds have no NaN to mark them as unset, so both are stored.
  io::Xml::write_attr(node, "min", static_cast<double>(range.min));
  io::Xml::write_attr(node, "max", static_cast<double>(range.max));
}

IntRange Xml::read_int_range(const pugi::xml_node& node, const IntRange& def)
{
  return IntRange(read_int(node, "min", def.min), read_int(node, "max", def.max));
}

void Xml::write_color(pugi::xml_node node, const Color& color, const char* name)
{
  io::Xml::write_attr(node, name, color.to_string());
}

Color Xml::read_color(const pugi::xml_node& node, const Color& def, const char* name)
{
  // A missing attribute reads as empty text, which from_string rejects for want of six digits, and
  // so def is returned.
  return Color::from_string(io::Xml::read_attr(node, name, std::wstring()), def);
}

namespace {

std::string dash_name(std::uint32_t i)
{
  return "dash" + std::to_string(i);
}

}  // namespace

void Xml::write_pen_style(pugi::xml_node node, const PenStyle& style)
{
  // A style with one length is stored without dashes, and read_pen_style turns a node without
  // dashes into Pen::Solid.
  if (style.count <= 1) return;
  for (std::uint32_t i = 0; i < style.count && i < PenStyle::MaxLengths; ++i)
    io::Xml::write_attr(node, dash_name(i).c_str(), style.lengths[i]);
}

PenStyle Xml::read_pen_style(const pugi::xml_node& node)
{
  PenStyle style;
  for (std::uint32_t i = 0; i < PenStyle::MaxLengths; ++i) {
    const double length = read_real(node, dash_name(i).c_str(), NaN);
    // The first missing number ends the list, so dash0, dash1 and dash3 give two lengths. The
    // names must therefore be numbered without gaps.
    if (std::isnan(length)) break;
    style.push_back(length);
  }
  return style.count == 0 ? Pen::Solid : style;
}

void Xml::write_pen(pugi::xml_node node, const Pen& pen)
{
  // A pen without lengths writes nothing at all. The missing "w" is what read_pen recognises as a
  // transparent pen, so the width must be written for every other pen.
  if (pen.style.count == 0) return;
  write_color(node, pen.color, "color");
  io::Xml::write_attr(node, "w", pen.width);
  write_pen_style(node, pen.style);
}

// Tells three cases apart: no node gives def, a node without a width gives a transparent pen, and
// a node with a width gives a drawn pen, black unless a colour is stored.
Pen Xml::read_pen(const pugi::xml_node& node, const Pen& def)
{
  if (!node) return def;
  const double width = read_real(node, "w", NaN);
  if (std::isnan(width)) return Pen(Color(0, 0, 0), 0, Pen::Transparent);
  return Pen(read_color(node, Color(0, 0, 0), "color"), width, read_pen_style(node));
}

void Xml::write_brush(pugi::xml_node node, const Brush& brush, const char* name)
{
  // Style 1 is stored as the absence of the colour attribute, which read_brush turns back into
  // style 1.
  if (brush.style != 1) write_color(node, brush.color, name);
}

Brush Xml::read_brush(const pugi::xml_node& node, const Brush& def, const char* name)
{
  if (!node) return def;
  // The presence of the attribute decides the style, whatever it holds; a colour that does not
  // parse falls back to def's. Any style other than 1 comes back as 0, since its number is not
  // stored.
  if (node.attribute(name)) return Brush(read_color(node, def.color, name), 0);
  return Brush(Color(0, 0, 0), 1);
}

void Xml::write_font(pugi::xml_node node, const Font& font)
{
  io::Xml::write_attr(node, "size", font.size);
  io::Xml::write_attr(node, "name", font.name);
  if (font.color.value != 0) write_color(node, font.color, "color");
  write_flag(node, "b", font.bold);
  write_flag(node, "i", font.italic);
  write_flag(node, "s", font.strikeout);
  write_flag(node, "u", font.underline);
  write_nonzero(node, "angle", font.angle);
  write_nonzero(node, "align:x", font.align.x.mode);
  write_nonzero(node, "align:y", font.align.y.mode);
  if (font.charset != 1) io::Xml::write_attr(node, "charset", static_cast<double>(font.charset));
}

Font Xml::read_font(const pugi::xml_node& node, const Font& def)
{
  // def serves only when the node is absent. In an existing node each missing attribute takes the
  // fixed value given below, not the one from def.
  if (!node) return def;
  Font font;
  // A size far beyond any the user can set takes gigabytes and seconds to measure and draw
  // text in (a negative size measures as its magnitude): it takes the largest one.
  font.size = std::clamp(read_real(node, "size", 12), -Font::LargestSize, Font::LargestSize);
  font.name = io::Xml::read_attr(node, "name", std::wstring());
  font.color = read_color(node, Color::BLACK, "color");
  // Any number other than 0 sets a flag, not just the 1 that write_flag stores.
  font.bold = read_real(node, "b", 0) != 0;
  font.italic = read_real(node, "i", 0) != 0;
  font.strikeout = read_real(node, "s", 0) != 0;
  font.underline = read_real(node, "u", 0) != 0;
  font.angle = read_int(node, "angle", 0);
  font.align.x = read_int(node, "align:x", 0);
  font.align.y = read_int(node, "align:y", 0);
  font.charset = read_int(node, "charset", 204);
  // The script setting is not stored by write_font, so it starts from 0.
  font.script = 0;
  return font;
}

void Xml::write_grid(pugi::xml_node node, const Grid& grid)
{
  for (const Gridline& line : grid) {
    // Each line gets a child of its own, so the order of the children is the order of the grid.
    // The pen shares that child with step and dir, whose names differ from those a pen uses.
    pugi::xml_node child = node.append_child("line");
    write_pen(child, line.pen);
    io::Xml::write_attr(child, "step", static_cast<double>(line.step));
    io::Xml::write_attr(child, "dir", line.dir == Gridline::HORIZONTAL ? L"h" : L"v");
  }
}

Grid Xml::read_grid(const pugi::xml_node& node)
{
  Grid grid;
  for (const pugi::xml_node& child : node.children("line")) {
    Gridline line;
    // The child exists here, so the default pen passed in is not used: a line without a width gets
    // a transparent pen.
    line.pen = read_pen(child, line.pen);
    // A step of 0 would put every line at the same place, without end; it takes the default.
    line.step = whole<std::uint32_t>(read_real(child, "step", 1), 1, 1);
    // Only "h" means horizontal; a missing or different direction reads as vertical.
    line.dir = io::Xml::read_attr(child, "dir", std::wstring()) == L"h" ? Gridline::HORIZONTAL
                                                                        : Gridline::VERTICAL;
    grid.push_back(line);
  }
  return grid;
}

void Xml::write_guides(pugi::xml_node node, const Guides& guides)
{
  for (const Guide& guide : guides) {
    pugi::xml_node child = node.append_child("guide");
    write_pen(child, guide.pen);
    // A coordinate of NaN is not set and is left out; read_guides gives NaN for the missing
    // attribute, so the state survives.
    if (!std::isnan(guide.x)) io::Xml::write_attr(child, "x", guide.x);
    if (!std::isnan(guide.y)) io::Xml::write_attr(child, "y", guide.y);
  }
}

Guides Xml::read_guides(const pugi::xml_node& node)
{
  Guides guides;
  for (const pugi::xml_node& child : node.children("guide")) {
    Guide guide;
    guide.x = read_real(child, "x", NaN);
    guide.y = read_real(child, "y", NaN);
    guide.pen = read_pen(child, guide.pen);
    guides.push_back(guide);
  }
  return guides;
}

void Xml::write_reals(pugi::xml_node node, const std::vector<double>& reals)
{
  std::vector<std::wstring> pieces;
  pieces.reserve(reals.size());
  for (double v : reals) pieces.push_back(io::Str::from_double(v, -1, false));
  const std::string text = io::Encoding::wide_to_utf8(io::Str::join(pieces, L":"));
  // The whole list goes into one text child with ':' between the numbers. It is appended, so the
  // node should hold no text of its own beforehand.
  node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

std::vector<double> Xml::read_reals(const pugi::xml_node& node)
{
  std::vector<double> reals;
  const std::wstring text = io::Xml::text(node);
  // No text is no list (an absent element included), not a list of one unset value.
  if (text.empty()) return reals;
  // The separator must match the one used by write_reals.
  for (const std::wstring& piece : io::Str::split(text, L':', false))
    reals.push_back(io::Str::to_double(piece));
  return reals;
}

}  // namespace gx
