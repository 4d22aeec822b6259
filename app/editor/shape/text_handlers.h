#pragma once
// The handlers of a text of the shape editor: the base hands the text's font to the font
// tool bar and edits the string on a double click; Mover drags the anchor onto the snap grid,
// Rotator turns the text by whole degrees. The text changes on the release.

#include <gx/gui/rect_handler.h>

#include "editor/shape/shape_selector.h"

namespace gx::shape2 {
class Text;
}

namespace editor::shape::text {

class Handler : public ShapeSelector, public FontHandler {
 public:
  Handler(ShapeEditor* editor, gx::shape2::Text* text);

  // A double click asks for a new string.
  bool mouse(const Mouse& m) override;

  // Shows the new font at once but announces nothing: the host sees it with the next change.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  // Asks for the string, pre-filled with the current one; an empty answer changes nothing.
  void edit_text();

  gx::shape2::Text* text;

 protected:
  // Only the mover and the rotator are built.
  ~Handler() override = default;
};

class Mover : public Handler {
 public:
  Mover(ShapeEditor* editor, gx::shape2::Text* text);

  // The anchor square and the bounds at target().
  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // The dragged anchor, glued to the snap grid within twice the tolerance.
  gx::Point2 target() const;
  // The text's bounds with its anchor at target().
  gx::Rect target_bounds() const;
};

class Rotator : public Handler {
 public:
  Rotator(ShapeEditor* editor, gx::shape2::Text* text);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::gui::RectRotator rotator;
};

}  // namespace editor::shape::text
