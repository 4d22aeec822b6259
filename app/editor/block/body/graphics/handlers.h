#pragma once
// The handlers of a free-graphics track: the track as a whole (menu, default pen and font),
// the appenders that add lines, arrows and texts, and the handlers of one shape under the
// pointer. Shapes are kept in track coordinates (x in mm from the track's left edge, y as a
// depth); every handler previews in page mm and converts through the track's shape scaler,
// so a logarithmic depth scale is followed as well.

#include <memory>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>
#include <gx/gui/rect_handler.h>

#include "editor/block/block_handler.h"

namespace gx::shape2 {
class Arrow;
class Group;
class LineShape;
class Polyline;
class Rect;
class Shape;
class Text;
}  // namespace gx::shape2

namespace krb {
class BodyGraphics;
}

namespace editor::block::body::graphics {

// The track's own handler and the base of every graphics handler: the track menu, and the
// pen and font tool bars acting on the track's defaults and on every shape.
class EditHandler : public BlockHandler, public PenHandler, public FontHandler {
 public:
  EditHandler(DocumentEditor* editor, krb::BodyGraphics* block);

  bool menu(Menu& m) override;

  // One step "changing pen style": the track's default pen and every line shape's, members
  // of nested groups included.
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;
  // One step "changing font": the track's default font and every text's.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyGraphics* graphics;
};

// "Add text" at point (page mm): asks for the text; false, with nothing asked, outside the
// track, and with nothing added for an empty or cancelled answer. The new text's handler
// becomes the active one.
bool add_text(DocumentEditor* editor, krb::BodyGraphics* block, const gx::Point2& point);

// Draws one arrow by a press, drag and release; short offsets from the horizontal or the
// vertical through the start are straightened.
class ArrowAppender : public EditHandler {
 public:
  ArrowAppender(DocumentEditor* editor, krb::BodyGraphics* block);
  ~ArrowAppender() override;

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // Track coordinates; null while nothing is dragged.
  std::unique_ptr<gx::shape2::Arrow> preview;
};

// Collects the corners of a line of horizontal and vertical runs by clicks; Escape, a right
// click or a double click adds it.
class LineAppender : public EditHandler {
 public:
  LineAppender(DocumentEditor* editor, krb::BodyGraphics* block);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  void cancel() override;

  // p made a horizontal or vertical step from the last point (ties horizontal).
  gx::Point2 ortho_point(const gx::Point2& p) const;
  // A click: outside the track or onto the last point nothing; a click that continues the
  // last run moves its end.
  void add_point(const gx::Point2& p);
  // Adds the line of two or more points ("adding line") and hands it to its segment handler.
  void finish();

  gx::Points2 points;  // page mm
  gx::Point2 current{0, 0};
};

// One shape, a direct member of the track's group: adds "Remove" and the Delete key.
class ShapeHandler : public EditHandler {
 public:
  ShapeHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Shape* shape);

  bool menu(Menu& m) override;
  bool remove() override;
  // One step "Removing" and the track's handler after it; false, with nothing changed, for a
  // shape that is not a top-level member of the track.
  bool remove_shape();

  gx::shape2::Shape* shape;
};

// A shape with its own pen, which the pen tool bar edits.
class LineHandler : public ShapeHandler {
 public:
  LineHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::LineShape* shape);

  // One step "changing pen style" on this shape only.
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  gx::shape2::LineShape* line;
};

// Moves a whole arrow; a move that would take an end out of the track is refused.
class ArrowHandler : public LineHandler {
 public:
  ArrowHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Arrow* arrow);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::shape2::Arrow* arrow;
  gx::Line2 preview;  // page mm
};

// Drags one end of an arrow; the end stops at its last place inside the track.
class ArrowEndsHandler : public ArrowHandler {
 public:
  ArrowEndsHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Arrow* arrow,
                   bool begin);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::Point2& end() { return begin ? preview.a : preview.b; }
  const gx::Point2& end() const { return begin ? preview.a : preview.b; }

  bool begin;
};

class ArrowBeginHandler : public ArrowEndsHandler {
 public:
  ArrowBeginHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Arrow* arrow)
      : ArrowEndsHandler(editor, block, arrow, true)
  {
  }
};

class ArrowEndHandler : public ArrowEndsHandler {
 public:
  ArrowEndHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Arrow* arrow)
      : ArrowEndsHandler(editor, block, arrow, false)
  {
  }
};

// Moves and resizes a shape through its bounds on the page, the resizer's handles snapped.
class BoundsMover {
 public:
  BoundsMover(const gx::Rect& page_bounds, double tolerance);

  // The mouse gesture of both the group and the rectangle handler; commit is called with the
  // new bounds (page mm) on a release that changed them.
  template <class Commit>
  bool mouse(BlockHandler& h, const Handler::Mouse& m, Commit&& commit);

  gx::gui::RectResizer resizer;
};

class GroupHandler : public ShapeHandler {
 public:
  GroupHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Group* group);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // One step "changing pen style" on every member, nested groups included; the track's
  // default pen stays.
  void set_pen(const gx::Pen& pen) override;

  gx::shape2::Group* group;
  BoundsMover bounds;
};

class RectHandler : public LineHandler {
 public:
  RectHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Rect* rect);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::shape2::Rect* rect;
  BoundsMover bounds;
};

// Shifts one horizontal segment of a polyline to another depth (tenths) or a vertical one
// sideways (whole mm); an oblique segment stays.
class SegmentHandler : public LineHandler {
 public:
  enum Orientation { OBLIQUE = 0, HORIZONTAL = 1, VERTICAL = 2 };

  // index count - 1 is the closing segment, from the first to the last point.
  SegmentHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Polyline* polyline,
                 int index);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // Starts again from the polyline's points; delta in track coordinates.
  void move_segment(const gx::Point2& delta);
  // The depth of working[end] beside it on the page, in the overlay's colour.
  void draw_depth_label(gx::gui::Graphics& g, std::size_t end) const;

  gx::shape2::Polyline* polyline;
  int index;
  gx::Points2 working;  // track coordinates
  std::size_t first = 0;
  std::size_t second = 0;
  int orientation = OBLIQUE;
};

// The page rectangle of a text: its size placed at its anchor by the font's alignment.
gx::Rect text_page_rect(const krb::BodyGraphics* block, const gx::shape2::Text* text);

class TextHandler : public ShapeHandler {
 public:
  TextHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Text* text);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // One step "changing font" on this text only, also for the same font.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;
  // Asks for new wording; true when it changed (an empty answer changes nothing).
  bool edit_text();

  gx::shape2::Text* text;
  gx::Point2 offset{0, 0};  // page mm, while dragged
};

// One vertex of a polyline: dragged onto the snap grid, sent to a depth used in the track or
// typed in, or deleted (the whole line when only two points are left).
class VertexHandler : public LineHandler {
 public:
  VertexHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Polyline* polyline,
                int index);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool menu(Menu& m) override;
  bool remove() override;

  // One step "moving"; the vertex keeps its x.
  void set_vertex_depth(double depth);
  // "Select depth": a finite number moves the vertex; anything else changes nothing.
  void ask_depth();
  // One step "removing" and the segment handler of segment 0; false below three points.
  bool remove_vertex();
  // The depths the menu offers: the depth range's ends and the depths of the top-level
  // polylines and rectangles, ascending, each once, without the vertex's own.
  std::vector<double> collect_depths() const;

  gx::shape2::Polyline* polyline;
  int index;
  gx::Points2 page_points;
  std::vector<double> depth_choices;
};

// The handler of the first top-level shape hit at point (page mm), in the group's order;
// null when none is. Groups are hit as a whole, ellipses never.
Handler* find_shape_handler(DocumentEditor* editor, krb::BodyGraphics& block,
                            const gx::Point2& point);

}  // namespace editor::block::body::graphics
