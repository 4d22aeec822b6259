#pragma once
// The handlers of the edges of interval tracks (curves, rock, text, table, colours): in the Edge
// mode an edge is dragged by its depth or added at the pointer's depth; in the Data mode an
// edge is dragged by its shown position; in the Structure mode the track is moved with the
// extra "Show edges" item. The kinds' own edge handlers derive from these.

#include <gx/core/geometry.h>

#include "editor/block/block_handler.h"
#include "editor/block/body/frame/struct_handlers.h"

namespace gx::floating {
class Edge;
}
namespace krb {
class BodyRanges;
}

namespace editor::block::body::frame {

// Adds an edge at the pointer's depth (on the depth step) on the press and hands over to that
// edge's EdgeHandler, which shows it and drags it while the button is held.
class EdgeAppender : public BlockHandler {
 public:
  EdgeAppender(DocumentEditor* editor, krb::BodyRanges* block, const gx::Point2& point);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // One step "adding edge": an empty chain first gets the track's top and bottom, a depth
  // above (below) the chain also the top (bottom); rock intervals beside it are recomputed.
  // The edge at the depth, new or already there.
  gx::floating::Edge* add_edge(double depth);

  double depth() const { return m_depth; }

 private:
  krb::BodyRanges* m_track;
  gx::Point2 m_point;
  double m_depth;
};

// Drags an edge's depth on the depth step, kept one step inside its neighbours.
class EdgeHandler : public BlockHandler {
 public:
  EdgeHandler(DocumentEditor* editor, krb::BodyRanges* block, gx::floating::Edge* edge,
              const gx::Point2& press);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // One step "removing"; the canvas then drops this handler.
  bool remove() override;

  double proposed() const { return m_depth; }

 protected:
  krb::BodyRanges* m_track;
  gx::floating::Edge* m_edge;

 private:
  double m_depth;
  gx::Point2 m_last;
};

// Drags an edge's shown position on the snap grid; every release records one "moving".
class VisibleEdgeHandler : public BlockHandler {
 public:
  VisibleEdgeHandler(DocumentEditor* editor, krb::BodyRanges* block, gx::floating::Edge* edge);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // One step "removing"; drops the canvas's active handler (this one may be gone).
  bool remove() override;
  // The depth at which the edge would be shown after the current drag.
  double drag_depth() const;

 protected:
  krb::BodyRanges* m_track;
  gx::floating::Edge* m_edge;

 private:
  double m_offset = 0.0;
};

// The Structure mode's mover of an interval track, with "Show edges" after the structure menu.
class RangesMoveHandler : public MoveBlockHandler {
 public:
  RangesMoveHandler(DocumentEditor* editor, krb::BodyRanges* block, const gx::Point2& press);

  bool menu(Menu& m) override;

 private:
  krb::BodyRanges* m_ranges;
};

}  // namespace editor::block::body::frame
