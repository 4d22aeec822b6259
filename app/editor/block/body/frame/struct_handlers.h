#pragma once
// The handlers of the body's frame in the Structure mode: the body itself, a track moved in
// the row, a track's width, a sub-block moved inside its table; and the structure menu they
// share (add tracks, remove, rename, border). Each change is one undo step.

#include <gx/core/geometry.h>

#include "editor/block/block_handler.h"

namespace krb {
class Body;
class BodyBlock;
}  // namespace krb

namespace editor::block::body::frame {

// Offers the seven "Add ..." items; the chosen kind is added to body in front of before (at the
// end when before is null). True when one ran.
bool add_block_items(Handler::Menu& m, krb::Body& body, const krb::Block* before);

// The handler of any block of the body's frame: draws its bounds, offers the structure menu,
// and Delete removes the block from its parent.
class StructBaseHandler : public BlockStructHandler {
 public:
  using BlockStructHandler::BlockStructHandler;

  // The structure menu; true when "Remove" ran (this handler is then gone).
  bool menu(Menu& m) override;
  // One step "removing"; false for a block without a parent. The canvas's active handler is
  // dropped, so this handler may be gone when it returns.
  bool remove() override;
};

// Drags a track sideways to the left edge of another track or to the end of the row.
class MoveBlockHandler : public StructBaseHandler {
 public:
  MoveBlockHandler(DocumentEditor* editor, krb::BodyBlock* block, const gx::Point2& press);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // The x of the insertion line for m's pointer, NaN for none; commit also moves the track
  // there in one step "moving".
  double target(const Mouse& m, bool commit);

 protected:
  krb::BodyBlock* m_track;

 private:
  double m_offset = 0.0;
  double m_target;
  gx::Point2 m_label;
};

// Drags a track's right edge: the width in whole millimetres, at least 1.
class ResizeBlockHandler : public StructBaseHandler {
 public:
  ResizeBlockHandler(DocumentEditor* editor, krb::BodyBlock* block, const gx::Point2& press);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  double width() const { return m_width; }

 private:
  krb::BodyBlock* m_track;
  double m_width;
  gx::Point2 m_label;
};

// Moves a block held inside a track (a table's colour line) sideways within that track.
class MoveSubBlockHandler : public StructBaseHandler {
 public:
  MoveSubBlockHandler(DocumentEditor* editor, krb::Block* parent, krb::Block* child,
                      const gx::Point2& press);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // Keeps the proposed bounds at the parent's top and inside its width (the left edge wins).
  void clamp();

  const gx::Rect& proposed() const { return m_bounds; }

 private:
  krb::Block* m_parent;
  gx::Rect m_bounds;
  gx::Point2 m_last;
};

// A new resizer when point is within the track's height and the pick tolerance of its right
// edge; else null. The caller owns the result.
ResizeBlockHandler* make_resize_block_handler(DocumentEditor* editor, krb::BodyBlock& block,
                                              const gx::Point2& point);
// A new mover of the first child of parent whose bounds hold point; else null.
MoveSubBlockHandler* make_move_sub_block_handler(DocumentEditor* editor, krb::Block& parent,
                                                 const gx::Point2& point);

}  // namespace editor::block::body::frame
