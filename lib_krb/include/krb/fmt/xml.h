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
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include <gx/data/diagramm_data.h>

namespace gx::floating {
class Ranges;
}

namespace krb {
class Block;
class Body;
class BodyBlock;
class BodyColors;
class BodyCurves;
class BodyGraphics;
class BodyRock;
class BodyRuller;
class BodyTable;
class BodyText;
class Document;
class EmptyBlock;
class Header;
class HeaderBitmap;
class HeaderGlyph;
class HeaderGroup;
class HeaderLegend;
class HeaderTable;
class HeaderText;
class Version;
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
  // Sample series read ahead of their curves, by the curve's "data" element.
  using Samples = std::map<pugi::xml_node, gx::SDiagrammData>;

  // ---- Blocks --------------------------------------------------------------------------
  // Names of the block kinds in the attribute "type", which every block element has first;
  // compared exactly.
  struct BlockType {
    static constexpr const wchar_t* Document = L"document";
    static constexpr const wchar_t* Head = L"head";
    static constexpr const wchar_t* Body = L"body";
    static constexpr const wchar_t* HeadText = L"head_text";
    static constexpr const wchar_t* HeadTable = L"head_table";
    static constexpr const wchar_t* HeadBitmap = L"head_bitmap";
    static constexpr const wchar_t* HeadGlyph = L"head_glyph";
    static constexpr const wchar_t* HeadLegend = L"head_legend";
    static constexpr const wchar_t* HeadGroup = L"head_group";
    static constexpr const wchar_t* BodyCurves = L"body_curves";
    static constexpr const wchar_t* BodyGraphics = L"body_graphics";
    static constexpr const wchar_t* BodyTable = L"body_table";
    static constexpr const wchar_t* BodyText = L"body_text";
    static constexpr const wchar_t* BodyRock = L"body_rock";
    static constexpr const wchar_t* BodyRuller = L"body_ruller";
    static constexpr const wchar_t* BodyColors = L"body_colors";
    static constexpr const wchar_t* BodyEmpty = L"body_empty";
  };
  // Fills node with the block's own element (never its children), for any kind.
  static void write(pugi::xml_node node, const Block& block);
  // The block of node's "type". Another type beginning with "body_" reads as an empty track
  // (its place, width, name, border and bounds kept); any other type gives null. Without
  // data, the document's values and guides, the body's depth range and the tracks' and
  // header tables' contents are left out.
  // samples: series read ahead by read_samples_ahead for node, taken over by its curves.
  static std::unique_ptr<Block> read(const pugi::xml_node& node, bool with_data,
                                     Samples* samples = nullptr);
  // "name" (when not empty), "border" and the child "bounds", which every block has.
  static void write_block(pugi::xml_node node, const Block& block);
  static void read_block(const pugi::xml_node& node, Block& block);
  static void write_document(pugi::xml_node node, const Document& doc);
  static void read_document(const pugi::xml_node& node, Document& doc, bool with_data);
  static std::unique_ptr<Document> read_document(const pugi::xml_node& node, bool with_data);
  static void write_head(pugi::xml_node node, const Header& header);
  static std::unique_ptr<Header> read_head(const pugi::xml_node& node);
  // A scale that is no number of at least 1, or a log base that is set and not above 1,
  // keeps the new body's (200, linear).
  static void write_body(pugi::xml_node node, const Body& body);
  static std::unique_ptr<Body> read_body(const pugi::xml_node& node, bool with_data);
  // "programm", "major", "minor" (the low 8 bits are read) and "date"; a missing element
  // reads as the running version.
  static void write_version(pugi::xml_node node, const Version& version);
  static Version read_version(const pugi::xml_node& node);

  // ---- Body tracks ---------------------------------------------------------------------
  // "size" (the width) and the common block content.
  static void write_body_block(pugi::xml_node node, const BodyBlock& block);
  static void read_body_block(const pugi::xml_node& node, BodyBlock& block);
  static void write_body_table(pugi::xml_node node, const BodyTable& track);
  static std::unique_ptr<BodyTable> read_body_table(const pugi::xml_node& node, bool with_data);
  static void write_body_text(pugi::xml_node node, const BodyText& track);
  static std::unique_ptr<BodyText> read_body_text(const pugi::xml_node& node, bool with_data);
  static void write_body_rock(pugi::xml_node node, const BodyRock& track);
  static std::unique_ptr<BodyRock> read_body_rock(const pugi::xml_node& node, bool with_data);
  static void write_body_graphics(pugi::xml_node node, const BodyGraphics& track);
  static std::unique_ptr<BodyGraphics> read_body_graphics(const pugi::xml_node& node,
                                                          bool with_data);
  // Colour tracks store no intervals: their table track gives them at every layout.
  static void write_body_colors(pugi::xml_node node, const BodyColors& track);
  static std::unique_ptr<BodyColors> read_body_colors(const pugi::xml_node& node);
  static void write_body_empty(pugi::xml_node node, const EmptyBlock& track);
  static std::unique_ptr<EmptyBlock> read_body_empty(const pugi::xml_node& node);
  static void write_body_ruller(pugi::xml_node node, const BodyRuller& track);
  static std::unique_ptr<BodyRuller> read_body_ruller(const pugi::xml_node& node);
  // A curve element that yields no curve is skipped.
  static void write_body_curves(pugi::xml_node node, const BodyCurves& track);
  static std::unique_ptr<BodyCurves> read_body_curves(const pugi::xml_node& node, bool with_data,
                                                      Samples* samples = nullptr);

  // ---- Header blocks -------------------------------------------------------------------
  // A header table read from a file grows to at most this many columns and cells; more is
  // io::Error "Header table is too large".
  static constexpr std::int64_t MaxHeaderColumns = 16384;
  static constexpr std::int64_t MaxHeaderCells = 1000000;
  static void write_head_text(pugi::xml_node node, const HeaderText& block);
  static std::unique_ptr<HeaderText> read_head_text(const pugi::xml_node& node);
  // Without data the cells are left out; widths and heights are always read.
  static void write_head_table(pugi::xml_node node, const HeaderTable& block);
  static std::unique_ptr<HeaderTable> read_head_table(const pugi::xml_node& node, bool with_data);
  // The picture as the Base64 text of a PNG file; a text that is no PNG throws io::Error.
  static void write_head_bitmap(pugi::xml_node node, const HeaderBitmap& block);
  static std::unique_ptr<HeaderBitmap> read_head_bitmap(const pugi::xml_node& node);
  // The caption font and the icon size ("icon_w", "icon_h"; 15 x 10 when absent). The glyph
  // is found again by the block's name at its update.
  static void write_head_glyph(pugi::xml_node node, const HeaderGlyph& block);
  static std::unique_ptr<HeaderGlyph> read_head_glyph(const pugi::xml_node& node);
  static void write_head_legend(pugi::xml_node node, const HeaderLegend& block);
  static std::unique_ptr<HeaderLegend> read_head_legend(const pugi::xml_node& node);
  // Only the caption font: a group reads back free (mode 0) with a 1 mm gap.
  static void write_head_group(pugi::xml_node node, const HeaderGroup& block);
  static std::unique_ptr<HeaderGroup> read_head_group(const pugi::xml_node& node);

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
  // The curve of an element. What its values need and has no default raises io::Error
  // naming the attribute and the element ("Missing '%s' in '%s'", "Wrong '%s' in '%s': '%s'"):
  // a data kind that is none of "dgm", "ddgm" and "hst"; a constant-step curve's step that is
  // missing, not a number or not positive; its "min" missing while "array" holds values, or
  // not a number; its "max" not a number or below "min". Sized values beyond the pieces of
  // "array" stay missing, pieces beyond the size are ignored, and no more values are made than
  // the array holds pieces. Depth/value points and histogram intervals that are not valid, or
  // intervals that cross one read before, are passed over. An offset or a scale that is no
  // finite number (or a scale of 0) keeps the constructed curve's.
  static std::unique_ptr<curve::Curve> read_curve(const pugi::xml_node& node,
                                                  Samples* samples = nullptr);
  // The sample series of the constant-step curves of a block's element (only a curves
  // track has any), read as read_curve reads them, into samples by their "data" element.
  // It touches nothing but node and samples, so streams are read ahead on several threads
  // at once; a series that read_curve would refuse is left out (read_curve then reports it).
  static void read_samples_ahead(const pugi::xml_node& node, Samples& samples);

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
