#pragma once
// Handlers of a rock column in Data mode: the column's menu, an interval with one "Remove"
// item per glyph layer, and one glyph picture that is dragged or deleted. Pictures can be
// picked only where their layer places them one by one (movable and random layouts).

#include <gx/core/geometry.h>

#include "editor/block/block_handler.h"
#include "editor/block/body/frame/range_handlers.h"

namespace gx::floating {
class Edge;
class Edge;
class Range;
}  // namespace gx::floating
namespace krb {
class BodyRanges;
class BodyRanges;
class BodyRock;
class RockRange;
namespace rock {
class Layer;
}
}  // namespace krb

namespace editor::block::body::rock {

// The picture under a point: found in layer order, then position order, each picture's
// rectangle grown by the tolerance; invalid when none is hit.
class GlyphRef {
 public:
  GlyphRef(krb::BodyRock* block, gx::floating::Range* range, const gx::Point2& point,
           double tolerance);
  GlyphRef(krb::BodyRock* block, gx::floating::Range* range, krb::RockRange* rock_range,
           krb::rock::Layer* layer, int index);

  bool valid() const { return rock_range && layer && index >= 0; }
  // The picture's page rectangle; requires valid().
  gx::Rect rect() const;
  // Deletes the picture; a layer left without pictures goes too (that very layer, even when
  // another one has the same glyph). The reference is invalid afterwards.
  void remove();

  krb::BodyRock* block;
  gx::floating::Range* range;
  krb::RockRange* rock_range = nullptr;
  krb::rock::Layer* layer = nullptr;
  int index = -1;

 private:
  gx::Rect rect_of(const krb::rock::Layer& l, int i) const;
};

// The column's own handler: its popup menu.
class DataHandler : public BlockHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::BodyRock* block);

  // True after Import, Paste, Clear (this handler is then replaced) and Find and replace.
  bool menu(Menu& m) override;

  krb::BodyRock* rock;
};

class RangeHandler : public DataHandler {
 public:
  RangeHandler(DocumentEditor* editor, krb::BodyRock* block, gx::floating::Range* range);

  // The interval's outline.
  void draw(gx::gui::Graphics& g) const override;
  // The column's menu, then "Remove <glyph>" per layer (ids 6008 + index).
  bool menu(Menu& m) override;

  // One step "removing"; nothing without such a layer.
  void remove_layer(unsigned index);

  gx::floating::Range* range;
};

class GlyphHandler : public RangeHandler {
 public:
  GlyphHandler(DocumentEditor* editor, krb::BodyRock* block, gx::floating::Range* range,
               krb::RockRange* rock_range, krb::rock::Layer* layer, int index);

  // The picture's frame where the drag would leave it.
  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // Deletes the picture ("removing") and hands over to the interval's handler.
  bool remove() override;

  GlyphRef glyph;
  gx::Point2 offset{0, 0};  // of the drag, mm
};

// An edge of the column: dragged as any shown edge; the pen tool bar edits its own pen.
class VisibleEdgeHandler : public frame::VisibleEdgeHandler, public PenHandler {
 public:
  VisibleEdgeHandler(DocumentEditor* editor, krb::BodyRanges* block, gx::floating::Edge* edge);

  // One step "changing pen style": the edge's own pen, attached on the first change.
  void set_pen(const gx::Pen& pen) override;
  // The edge's own pen, else the pen of the document holding the column.
  const gx::Pen& pen() override;
};

}  // namespace editor::block::body::rock
