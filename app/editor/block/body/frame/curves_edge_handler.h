#pragma once
// The handler of a statistics-interval edge of a curves track in the Data mode: drags the
// edge's depth on a fixed 0.1 step inside its neighbours, gives its line a pen, removes it.
// The track's own popup (and font) come from the track's data handler, made by the track's
// row, so this handler offers what the track offers plus "Remove".

#include <memory>

#include <gx/core/geometry.h>

#include "editor/block/block_handler.h"

namespace gx::floating {
class Edge;
}
namespace krb {
class BodyCurves;
}

namespace editor::block::body::frame {

class CurvesEdgeHandler : public BlockHandler,
                          public PenHandler,
                          public FontHandler,
                          public CurveHandler {
 public:
  CurvesEdgeHandler(DocumentEditor* editor, krb::BodyCurves* block, gx::floating::Edge* edge,
                    const gx::Point2& point);
  ~CurvesEdgeHandler() override;

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // The track's menu, then "Remove". True when "Remove" ran (this handler is then gone).
  bool menu(Menu& m) override;
  // One step "removing"; the caller drops the handler.
  bool remove() override;

  // The edge's own pen, else the document's.
  const gx::Pen& pen() override;
  // One step "changing pen style"; attaches a pen to an edge without one.
  void set_pen(const gx::Pen& pen) override;
  // The track's font, through its data handler.
  const gx::Font& font() override;
  void set_font(const gx::Font& font) override;
  krb::curve::Curve* curve() override { return nullptr; }
  krb::BodyCurves* block() override { return m_curves; }

  double pending() const { return m_depth; }

 private:
  krb::BodyCurves* m_curves;
  gx::floating::Edge* m_edge;
  double m_depth;
  gx::Point2 m_point;
  // The track's data handler, for its font; null while none is installed.
  std::unique_ptr<Handler> m_track;
};

}  // namespace editor::block::body::frame
