#pragma once
// The XML side of the document model: functions without state that write one part of a
// document into an element the caller has created and named, and build it back from such an
// element. A reader keeps the value of a newly made object for every attribute or element that
// is missing; it never fails for a missing part.
//
// Numbers go through io::Xml; whole-number fields follow one rule: the stored number cut
// toward zero, and the field's default where that is no number the field can hold (NaN,
// infinite, out of range). Flags are the numbers 1 and 0 except a few stored as "true" and
// "false" (show_edges, a curve label's visible, a depth mark's show_depth), which read as true
// when missing.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace gx::floating {
class Ranges;
}

namespace krb {
class BodyRanges;
struct ColorCell;
class DepthMark;
class KeyValues;
struct Sizes;
namespace curve {
class Curve;
}
namespace rock {
class Glyph;
}
}  // namespace krb

namespace krb::fmt {

class Xml {
 public:
  // ---- Whole numbers and text flags -----------------------------------------------------
  // The attribute's number cut toward zero; def when it is missing or is no number of the
  // type (NaN, infinite, beyond the type's range).
  static std::int64_t read_int64(const pugi::xml_node& node, const char* name, std::int64_t def);
  static std::int32_t read_int(const pugi::xml_node& node, const char* name, std::int32_t def);
  // A flag stored as the text "true" or "false"; true when missing.
  static void write_bool(pugi::xml_node node, const char* name, bool value);
  static bool read_bool(const pugi::xml_node& node, const char* name);

  // ---- Glyphs --------------------------------------------------------------------------
  // Names of the glyph kinds in the attribute "type"; compared exactly.
  struct GlyphType {
    static constexpr const wchar_t* Fill = L"fill";
    static constexpr const wchar_t* Hatch = L"hatch";
    static constexpr const wchar_t* Shape = L"shape";
    static constexpr const wchar_t* Emf = L"emf";
  };
  // Fills a glyph element (root "g" of a glyph stream, "glyph" of the glyph text).
  static void write_glyph(pugi::xml_node node, const rock::Glyph& glyph);
  // A new glyph of the kind named by "type"; null for any other type. The element's own name
  // is not looked at. Errors of decoding the kind's content (Base64, pictures) pass on.
  static std::unique_ptr<rock::Glyph> read_glyph(const pugi::xml_node& node);
  // The glyph's name without building it; empty when absent.
  static std::wstring read_glyph_name(const pugi::xml_node& node);

  // ---- Curves --------------------------------------------------------------------------
  // Fills a "curve" element that the caller appended to its track's "data".
  static void write_curve(pugi::xml_node node, const curve::Curve& curve);
  // The curve of an element, or null when it describes none (no known data kind). A
  // constant-step curve whose step is missing, not a number or not positive reads as an
  // empty depth/value curve with the element's name and look. Sized values beyond the pieces
  // of "array" stay missing, pieces beyond the size are ignored, and no more values are made
  // than the array holds pieces. Depth/value points and histogram intervals that are not
  // valid, or intervals that cross one read before, are passed over. Never throws for the
  // element's content.
  static std::unique_ptr<curve::Curve> read_curve(const pugi::xml_node& node);

  // ---- Table cells ---------------------------------------------------------------------
  // A cell "c": "t" (text), "c" (text colour), "b" (background), each left out at its default
  // (empty, black, white). Used by table rows and header tables alike.
  static void write_cell(pugi::xml_node node, const ColorCell& cell);
  static ColorCell read_cell(const pugi::xml_node& node);

  // ---- Ranges and edges ----------------------------------------------------------------
  // Writes "show_edges" on node and the track's chain into a new child called name.
  static void write_body_ranges(pugi::xml_node node, const BodyRanges& block, const char* name);
  // Sets the show-edges flag (true when missing); with data, reads the first child called
  // name into the track's chain. Errors of read_ranges pass on.
  static void read_body_ranges(const pugi::xml_node& node, BodyRanges& block, bool with_data,
                               const char* name);
  // Appends one "r" per range and one "e" per stored edge (moved, with a payload, or the one
  // edge of a chain without ranges). Nothing for an empty chain.
  static void write_ranges(pugi::xml_node node, const gx::floating::Ranges& ranges);
  // Adds what the children of node describe to ranges (not cleared first). Ranges not valid
  // are passed over. An "e" takes the edge of exactly its value, else the nearest edge within
  // 0.01 that no earlier "e" took; into a chain without edges it inserts its edge. Throws
  // io::FmtError "Can't insert range (%.1f - %.1f) in a middle" for a range that falls inside
  // the chain; the ranges read before it stay.
  static void read_ranges(const pugi::xml_node& node, gx::floating::Ranges& ranges);

  // ---- Values, sizes and depth marks ---------------------------------------------------
  // One child "r" per pair with "k" and "v"; keys read again without regard to case.
  static void write_values(pugi::xml_node node, const KeyValues& values);
  static KeyValues read_values(const pugi::xml_node& node);
  // "c" (count), "s" (default) and "s<i>" for every size that differs from the default by
  // 0.001 or more. Reading makes at most MaxSizes entries; a negative count makes none.
  static constexpr std::int64_t MaxSizes = 65536;
  static void write_sizes(pugi::xml_node node, const Sizes& sizes);
  static Sizes read_sizes(const pugi::xml_node& node);
  static void write_depth_mark(pugi::xml_node node, const DepthMark& mark);
  static DepthMark read_depth_mark(const pugi::xml_node& node);
};

}  // namespace krb::fmt
