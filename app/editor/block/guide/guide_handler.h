#pragma once
// The handlers of the document's page guides: found by the editing modes before any block,
// they highlight the guide under the pointer, drag it (snapped, committed on release), take
// a typed position, change its pen and remove it. A handler holds its guide by position in
// the document's list, so that guides added meanwhile (a drop) cannot leave it pointing into
// freed storage.

#include <cstddef>

#include <wx/cursor.h>

#include <gx/core/style.h>

#include "editor/block/mode/cursor.h"
#include "editor/handler.h"

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::guide {

class GuideHandler : public Handler, public PenHandler {
 public:
  GuideHandler(DocumentEditor* editor, std::size_t index);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool menu(Menu& m) override;
  bool remove() override;
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  wxCursor cursor() const { return mode::make_cursor(cursor_kind()); }
  virtual mode::Cursor cursor_kind() const = 0;
  // The typed position of a line guide; false when nothing changed.
  virtual bool edit_position() { return false; }

  // The document's guide; null once the list no longer holds it.
  gx::Guide* guide() const;

  DocumentEditor* editor;
  std::size_t index;
  // Follows the drag; the guide's pen twice as wide.
  gx::Guide working;

 protected:
  // Copies the working position into the document's guide in one step "moving".
  bool commit();
  // Which coordinates a drag moves.
  virtual bool moves_x() const = 0;
  virtual bool moves_y() const = 0;
};

class CenterGuide : public GuideHandler {
 public:
  using GuideHandler::GuideHandler;
  mode::Cursor cursor_kind() const override { return mode::Cursor::Sizing; }
  bool menu(Menu& m) override;

 protected:
  bool moves_x() const override { return true; }
  bool moves_y() const override { return true; }
};

class HorzGuide : public GuideHandler {
 public:
  using GuideHandler::GuideHandler;
  mode::Cursor cursor_kind() const override { return mode::Cursor::SizeNS; }
  bool edit_position() override;

 protected:
  bool moves_x() const override { return false; }
  bool moves_y() const override { return true; }
};

class VertGuide : public GuideHandler {
 public:
  using GuideHandler::GuideHandler;
  mode::Cursor cursor_kind() const override { return mode::Cursor::SizeWE; }
  bool edit_position() override;

 protected:
  bool moves_x() const override { return true; }
  bool moves_y() const override { return false; }
};

// A new handler for the first guide of the list near the point (a coordinate is near when
// both are NaN or they differ by less than the pick tolerance), or null.
GuideHandler* find_guide_handler(DocumentEditor* editor, const gx::Guides& guides,
                                 const gx::Point2& point);

}  // namespace editor::block::guide
