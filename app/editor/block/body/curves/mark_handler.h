#pragma once
// The depth marks of a curves track: moved to another depth, their ends and text dragged,
// their text edited, their depth shown or hidden, their pen and font set, deleted. A handler
// holds its mark by its index in the track's list and finds it again on every use, since
// "Add mark" of its own popup grows the list; a handler whose index no longer names a mark
// does nothing.

#include <cstddef>

#include <krb/depth_mark.h>

#include "editor/block/body/curves/data_handler.h"

namespace editor::block::body::curves {

// The mark's text rectangle holds the point (marks without a line too).
bool hit_mark_text(const krb::DepthMark& mark, const gx::Point2& point);
// The mark has a line and the point lies within the tolerance of its left (right) end.
bool hit_mark_left(const DocumentEditor* editor, const krb::DepthMark& mark,
                   const gx::Point2& point);
bool hit_mark_right(const DocumentEditor* editor, const krb::DepthMark& mark,
                    const gx::Point2& point);
// The mark has a line, the point's y lies within the tolerance of it and its x between the
// ends (inclusive, in either order).
bool hit_mark_line(const DocumentEditor* editor, const krb::DepthMark& mark,
                   const gx::Point2& point);
// Whether the mark's pen draws a line (its style holds a dash length).
bool has_line(const krb::DepthMark& mark);

class MarkHandler : public DataHandler, public PenHandler {
 public:
  // mark lies in track's mark list.
  MarkHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::DepthMark* mark);

  // Nothing: the block's frame (the subclasses draw the preview).
  void draw(gx::gui::Graphics& g) const override { BlockHandler::draw(g); }
  // LEFT_UP commits a changed preview ("moving"); LEFT_DCLICK edits the text.
  bool mouse(const Mouse& m) override;
  // "Hide depth" / "Show depth", then the track menu.
  bool menu(Menu& m) override;
  // Erases the mark ("removing") and leaves the track's DataHandler active.
  bool remove() override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  // The mark the handler stands for; null when the list no longer holds it.
  krb::DepthMark* mark() const;

  std::size_t index;
  krb::DepthMark preview;
};

class MarkMoveHandler : public MarkHandler {
 public:
  using MarkHandler::MarkHandler;
  void draw(gx::gui::Graphics& g) const override;
  // DRAG: the depth under the pointer on the options' depth step.
  bool mouse(const Mouse& m) override;
};

class MarkLeftPosHandler : public MarkHandler {
 public:
  using MarkHandler::MarkHandler;
  void draw(gx::gui::Graphics& g) const override;
  // DRAG: the left end follows the pointer unsnapped.
  bool mouse(const Mouse& m) override;
};

class MarkRightPosHandler : public MarkHandler {
 public:
  using MarkHandler::MarkHandler;
  void draw(gx::gui::Graphics& g) const override;
  // DRAG: the right end on the snap step.
  bool mouse(const Mouse& m) override;
};

class MarkTextHandler : public MarkHandler {
 public:
  using MarkHandler::MarkHandler;
  void draw(gx::gui::Graphics& g) const override;
  // DRAG: with a line only the text offset moves; without, the whole mark (depth on 0.1 m).
  bool mouse(const Mouse& m) override;
};

}  // namespace editor::block::body::curves
