#pragma once
// The XML form of gx values, shared by every file of the system that stores geometry or
// styles. A writer adds attributes (grids and guides: child elements) to an element that the
// caller has created and named; a reader gives its default for whatever is missing. Values
// equal to what the reader restores are not written. Numbers go through io::Xml, so their
// text never depends on the process locale.
//
// Whole-number fields (integer ranges, angles, alignments, charsets, grid steps) take their
// default when the stored number is no number, infinite or outside the field's range; real
// fields keep NaN as "unset". Nothing here throws of its own; errors of io propagate.

#include <vector>

#include <pugixml.hpp>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace gx {

namespace shape2 {
class Shape;
class Group;
}  // namespace shape2

struct Xml {
  // "x", "y".
  static void write_point2(pugi::xml_node node, const Point2& point);
  static Point2 read_point2(const pugi::xml_node& node, const Point2& def);
  // A Point2 used as a size: "w", "h".
  static void write_size2(pugi::xml_node node, const Point2& size);
  static Point2 read_size2(const pugi::xml_node& node, const Point2& def);
  // "x", "y", "w", "h".
  static void write_rect(pugi::xml_node node, const Rect& rect);
  static Rect read_rect(const pugi::xml_node& node, const Rect& def);
  // "min", "max", each only when it is a number.
  static void write_range(pugi::xml_node node, const Range& range);
  static Range read_range(const pugi::xml_node& node, const Range& def);
  // "min", "max" as reals, truncated toward zero when read.
  static void write_int_range(pugi::xml_node node, const IntRange& range);
  static IntRange read_int_range(const pugi::xml_node& node, const IntRange& def);

  // The six-digit text under the caller's attribute name; def when absent or no colour text.
  static void write_color(pugi::xml_node node, const Color& color, const char* name);
  static Color read_color(const pugi::xml_node& node, const Color& def, const char* name);

  // "dash0", "dash1", ... only for more than one length; reads as solid when none is there.
  static void write_pen_style(pugi::xml_node node, const PenStyle& style);
  static PenStyle read_pen_style(const pugi::xml_node& node);
  // Nothing for a pen without lengths; otherwise "color", "w" and the dashes. A missing
  // element gives def; an element without a numeric "w" is a pen that draws nothing.
  static void write_pen(pugi::xml_node node, const Pen& pen);
  static Pen read_pen(const pugi::xml_node& node, const Pen& def);
  // Nothing for the empty brush (style 1); otherwise the colour under the name given.
  // A missing element gives def; an element without the attribute is the empty brush.
  static void write_brush(pugi::xml_node node, const Brush& brush, const char* name);
  static Brush read_brush(const pugi::xml_node& node, const Brush& def, const char* name);
  // A missing element gives def; an element that is there starts from fixed defaults (an
  // empty name, charset 204), not from def. The script is not stored.
  static void write_font(pugi::xml_node node, const Font& font);
  static Font read_font(const pugi::xml_node& node, const Font& def);

  // One child "line" per grid line; one child "guide" per guide.
  static void write_grid(pugi::xml_node node, const Grid& grid);
  static Grid read_grid(const pugi::xml_node& node);
  static void write_guides(pugi::xml_node node, const Guides& guides);
  static Guides read_guides(const pugi::xml_node& node);

  // The element's text: the numbers joined by ':'. An element without text (or none at all)
  // is the empty list; a piece that is no number throws io::Error.
  static void write_reals(pugi::xml_node node, const std::vector<double>& reals);
  static std::vector<double> read_reals(const pugi::xml_node& node);

  // A vector picture; defined with the shapes (<gx/shape2/...>).
  static void write_image(pugi::xml_node node, const shape2::Shape& shape);
  static void read_image(const pugi::xml_node& node, shape2::Group& group);
  static shape2::Group read_image(const pugi::xml_node& node);
};

}  // namespace gx
