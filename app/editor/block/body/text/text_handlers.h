#pragma once
// Handlers of a text track in Data mode: the track's menu (one form with intervals, one
// without) and font; an interval's text or description; an edge's text over the generic
// drag of its shown position.

#include "editor/block/block_handler.h"
#include "editor/block/body/frame/range_handlers.h"

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating
namespace krb {
class BodyText;
}

namespace editor::block::body::text {

class DataHandler : public BlockHandler, public FontHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::BodyText* block);

  // With intervals, Import, Paste and Clear replace this handler (true); "Edit text" and
  // "Edit description" of an empty track take the depth under the popup's point as it is.
  bool menu(Menu& m) override;
  // One step "changing font" (also for the font it has) that lays the track out again.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyText* text;
};

class RangeHandler : public DataHandler {
 public:
  RangeHandler(DocumentEditor* editor, krb::BodyText* block, gx::floating::Range* range);

  // The interval's outline.
  void draw(gx::gui::Graphics& g) const override;
  // A double click edits the interval's text or description.
  bool mouse(const Mouse& m) override;
  // Two items by the interval's payload, then the track menu.
  bool menu(Menu& m) override;

  gx::floating::Range* range;
};

class EdgeHandler : public frame::VisibleEdgeHandler {
 public:
  EdgeHandler(DocumentEditor* editor, krb::BodyText* block, gx::floating::Edge* edge);

  // A double click edits the edge's text; the rest drags the edge.
  bool mouse(const Mouse& m) override;
  // "Edit text" alone; false.
  bool menu(Menu& m) override;

  krb::BodyText* text;
};

}  // namespace editor::block::body::text
