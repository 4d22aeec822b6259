#pragma once
// The statistics intervals of a curves track: the selected interval (its fill from the brush
// tool bar, its name from the popup, its depths for the statistics pane) and its title,
// which is dragged and renamed.

#include <gx/core/geometry.h>

#include "editor/block/body/curves/data_handler.h"

namespace gx::floating {
class Range;
}

namespace editor::block::body::curves {

// The title's page rectangle: from the track's left edge and the interval's shown top by the
// title offset, sized as laid out; Rect::EMPTY without a title text.
gx::Rect range_title_rect(const krb::BodyCurves& track, const gx::floating::Range& range);
// The title rectangle has no NaN value and holds the point.
bool hit_range_title(const krb::BodyCurves& track, const gx::floating::Range& range,
                     const gx::Point2& point);

class RangeHandler : public DataHandler, public BrushHandler {
 public:
  // range lies in track's chain.
  RangeHandler(DocumentEditor* editor, krb::BodyCurves* track, gx::floating::Range* range);

  void draw(gx::gui::Graphics& g) const override;
  // The track menu, then "Range name".
  bool menu(Menu& m) override;

  // The interval's fill; black with style 1 (none) without a payload. set_brush records
  // "changing brush" and gives a bare interval a payload first.
  void set_brush(const gx::Brush& brush) override;
  gx::Brush brush() override;

  // The interval's true depths, m.
  gx::Range depth_range() const;

  gx::floating::Range* range;
};

class TitleHandler : public RangeHandler {
 public:
  using RangeHandler::RangeHandler;

  // The title's rectangle moved by the drag.
  void draw(gx::gui::Graphics& g) const override;
  // DRAG moves the preview unsnapped; LEFT_UP adds it to the title offset ("moving");
  // LEFT_DCLICK renames.
  bool mouse(const Mouse& m) override;

  gx::Point2 offset{0, 0};
};

}  // namespace editor::block::body::curves
