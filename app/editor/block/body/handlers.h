#pragma once
// What the editing modes' selectors ask of the body tracks: the hit tests that only read the
// block model, and the makers of the tracks' handlers. The handlers belong to the tracks'
// own editing code, whose Handlers the program installs at its start with set_handlers. The
// default offers nothing (every maker gives null, every track-specific hit test false): with
// it a body is shown but not edited. Every maker returns a new handler that the caller owns.

#include <limits>
#include <memory>

#include <gx/core/geometry.h>

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating

namespace krb {
class Block;
class Body;
class BodyBlock;
class BodyCurves;
class BodyGraphics;
class BodyRanges;
class BodyRock;
class BodyRuller;
class BodyTable;
class BodyText;
class DepthMark;
namespace curve {
class Curve;
class ClassicRuller;
class NoZeroRuller;
}  // namespace curve
}  // namespace krb

namespace editor {
class Handler;
}

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::body {

using Edge = gx::floating::Edge;
using Range = gx::floating::Range;

// The point's y within twice the tolerance of the block's top edge and its x within the
// block's horizontal extent (all bounds inclusive).
bool near_top_edge(const DocumentEditor& editor, const krb::Block& block, const gx::Point2& point);

namespace ranges {
// Null outside the block; else the first edge, in order, whose shown page position lies within
// the tolerance of the point's y; the walk stops at the first edge more than the tolerance
// below.
Edge* find_edge(const DocumentEditor& editor, krb::BodyRanges& block, const gx::Point2& point);
// Null outside the block; else, of the edges whose depth differs from the depth at the point
// by less than half the options' depth step or whose page position lies within the pick
// tolerance of the point's y, the nearest (an edge and a point both without a depth match
// at once); the walk stops at the first edge beyond both.
Edge* find_edge_by_depth(const DocumentEditor& editor, krb::BodyRanges& block,
                         const gx::Point2& point);
// Null outside the block; else the range whose shown borders hold the depth at the point.
Range* range_border_at(krb::BodyRanges& block, const gx::Point2& point);
}  // namespace ranges

// The tracks' handler makers and their own hit tests. The arguments follow the tracks'
// handler constructors; "press" is the press point, "point" the pointer, both page mm.
class Handlers {
 public:
  using Editor = DocumentEditor*;
  using P = const gx::Point2&;

  virtual ~Handlers() = default;

  // Body frame and columns.
  virtual Handler* make_resize_block_handler(Editor, krb::BodyBlock&, P) { return nullptr; }
  virtual Handler* make_move_sub_block_handler(Editor, krb::Block&, P) { return nullptr; }
  virtual Handler* move_block_handler(Editor, krb::BodyBlock&, P) { return nullptr; }
  virtual Handler* struct_base_handler(Editor, krb::Body&) { return nullptr; }
  // The handler of a rock, text, table, curves or graphics column without data.
  virtual Handler* no_data_handler(Editor, krb::BodyBlock&) { return nullptr; }

  // Range tracks.
  virtual Handler* edge_handler(Editor, krb::BodyRanges&, Edge&, P) { return nullptr; }
  virtual Handler* edge_appender(Editor, krb::BodyRanges&, P) { return nullptr; }
  virtual Handler* ranges_move_handler(Editor, krb::BodyRanges&, P) { return nullptr; }
  virtual Handler* visible_edge_handler(Editor, krb::BodyTable&, Edge&) { return nullptr; }

  // Rock columns. glyph_handler: the handler of the glyph instance under the point (the square
  // around each glyph position inflated by size); null where there is none.
  virtual Handler* rock_visible_edge_handler(Editor, krb::BodyRock&, Edge&) { return nullptr; }
  virtual Handler* rock_glyph_handler(Editor, krb::BodyRock&, Range&, P, double) { return nullptr; }
  virtual Handler* rock_range_handler(Editor, krb::BodyRock&, Range&) { return nullptr; }
  virtual Handler* rock_data_handler(Editor, krb::BodyRock&) { return nullptr; }

  // Text columns.
  virtual Handler* text_edge_handler(Editor, krb::BodyText&, Edge&) { return nullptr; }
  virtual Handler* text_range_handler(Editor, krb::BodyText&, Range&) { return nullptr; }
  virtual Handler* text_data_handler(Editor, krb::BodyText&) { return nullptr; }

  // Table columns.
  virtual Handler* table_data_handler(Editor, krb::BodyTable&) { return nullptr; }
  virtual Handler* make_cell_handler(Editor, krb::BodyTable&, P) { return nullptr; }
  virtual Handler* make_col_resizer(Editor, krb::BodyTable&, P) { return nullptr; }

  // Depth rulers.
  virtual Handler* ruller_handler(Editor, krb::BodyRuller&) { return nullptr; }
  virtual bool hit_chess(const krb::BodyRuller&, P) { return false; }
  virtual Handler* chess_handler(Editor, krb::BodyRuller&) { return nullptr; }
  virtual Handler* ruller_move_handler(Editor, krb::BodyRuller&, P) { return nullptr; }

  // Graphics columns.
  virtual Handler* graphics_edit_handler(Editor, krb::BodyGraphics&) { return nullptr; }
  virtual Handler* find_shape_handler(Editor, krb::BodyGraphics&, P) { return nullptr; }

  // Curves columns: the curves' rulers, labels, fill lines, lines and fills.
  using Curve = krb::curve::Curve;
  virtual Handler* curves_data_handler(Editor, krb::BodyCurves&) { return nullptr; }
  virtual krb::curve::ClassicRuller* classic_ruller_at(Editor, Curve&, P) { return nullptr; }
  virtual krb::curve::NoZeroRuller* no_zero_ruller_at(Editor, Curve&, P) { return nullptr; }
  virtual bool hit_ruller_first_mark(Editor, krb::BodyCurves&, krb::curve::ClassicRuller&, P)
  {
    return false;
  }
  virtual bool hit_ruller_second_mark(Editor, krb::BodyCurves&, krb::curve::ClassicRuller&, P)
  {
    return false;
  }
  // mark: 0 the first labelled mark, 1 the second.
  virtual Handler* classic_ruller_mark_handler(Editor, krb::BodyCurves&, Curve&,
                                               krb::curve::ClassicRuller&, int)
  {
    return nullptr;
  }
  virtual Handler* classic_ruller_handler(Editor, krb::BodyCurves&, Curve&,
                                          krb::curve::ClassicRuller&)
  {
    return nullptr;
  }
  virtual Handler* no_zero_ruller_handler(Editor, krb::BodyCurves&, Curve&,
                                          krb::curve::NoZeroRuller&)
  {
    return nullptr;
  }
  virtual bool hit_label(const Curve&, P) { return false; }
  virtual Handler* label_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_separator(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* separator_handler(Editor, krb::BodyCurves&, Curve&, P) { return nullptr; }
  virtual bool hit_curve(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  // How far a hit curve lies from the point, so that the nearest of several is picked;
  // infinity for no hit.
  virtual double curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p)
  {
    return hit_curve(e, b, c, p) ? 0 : std::numeric_limits<double>::infinity();
  }
  virtual Handler* curve_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_hi_fill(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* hi_fill_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_lo_fill(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* lo_fill_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }

  // Depth marks of a curves column.
  virtual bool hit_mark_text(const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_left(Editor, const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_right(Editor, const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_line(Editor, const krb::DepthMark&, P) { return false; }
  virtual Handler* mark_text_handler(Editor, krb::BodyCurves&, krb::DepthMark&) { return nullptr; }
  virtual Handler* mark_left_pos_handler(Editor, krb::BodyCurves&, krb::DepthMark&)
  {
    return nullptr;
  }
  virtual Handler* mark_right_pos_handler(Editor, krb::BodyCurves&, krb::DepthMark&)
  {
    return nullptr;
  }
  virtual Handler* mark_move_handler(Editor, krb::BodyCurves&, krb::DepthMark&) { return nullptr; }

  // Edges and statistics ranges of curves columns; range_handler gives the title's handler
  // when the point is on the range's title.
  virtual Handler* curves_edge_handler(Editor, krb::BodyCurves&, Edge&, P) { return nullptr; }
  virtual Handler* curves_range_handler(Editor, krb::BodyCurves&, Range&, P) { return nullptr; }
};

// The installed makers; the default offers nothing.
Handlers& handlers();
// Installs h (null: the default again) and gives back the one it replaces.
std::unique_ptr<Handlers> set_handlers(std::unique_ptr<Handlers> h);

// Installs makers for a scope (tests) and puts the previous ones back at its end.
class ScopedHandlers {
 public:
  explicit ScopedHandlers(std::unique_ptr<Handlers> h) : m_previous(set_handlers(std::move(h))) {}
  ~ScopedHandlers() { set_handlers(std::move(m_previous)); }
  ScopedHandlers(const ScopedHandlers&) = delete;
  ScopedHandlers& operator=(const ScopedHandlers&) = delete;

 private:
  std::unique_ptr<Handlers> m_previous;
};

}  // namespace editor::block::body
