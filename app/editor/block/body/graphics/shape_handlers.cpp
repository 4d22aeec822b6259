/*
 * Lets the user move, reshape, restyle and remove the shapes of a graphics track. During a drag
 * the handlers change only a working state of their own (a preview, a resizer rectangle, an offset
 * or a copy of the points), and draw shows that state. Releasing the button compares it with the
 * shape and, if they differ, opens an action::Change and writes the shape. Shapes are stored in
 * track coordinates and the pointer comes in page coordinates, so values pass through
 * shape_scaler: to_global towards the page, to_local towards the shape.
 */
#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <gx/gui/render.h>
#include <gx/shape2/shape.h>
#include <gx/shape2/visitor.h>
#include <io/str.h>
#include <krb/block/body_graphics.h>

#include "action/undo.h"
#include "cursors.h"
#include "dialog/input.h"
#include "editor/block/body/graphics/compare.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::graphics {

namespace {

// ID_REMOVE is shared by the entries for a shape, a node and a line, which works because a menu
// here shows just one of them. The depth entries count up from ID_FIRST_DEPTH, so the third one
// has 11001.
enum Id {
  ID_REMOVE = 6006,
  ID_SELECT_DEPTH = 5999,
  ID_FIRST_DEPTH = 10999,
};

// The marker of a selected end or vertex: a 1 mm white square in a one-pixel black frame.
void draw_marker(gx::gui::Graphics& g, const gx::Point2& p)
{
  gx::gui::Render::vertex(g, p, 1.0, gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Solid),
                          gx::Brush(gx::Color::WHITE, 0));
}

// Halves away from zero.
double round_to(double v, double step)
{
  // With a step of 0.1, 12.34 becomes 123.4 steps, then 123, then 12.3. The step must not be zero.
  return std::round(v / step) * step;
}

}  // namespace

// --- ShapeHandler --------------------------------------------------------------------------

ShapeHandler::ShapeHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                           gx::shape2::Shape* shape)
    : EditHandler(editor, block), shape(shape)
{
}

bool ShapeHandler::menu(Menu& m)
{
  if (EditHandler::menu(m)) return true;
  m.separator();
  if (m.item(ID_REMOVE, _("Remove"))) return remove();
  return false;
}

// Kept apart from remove_shape because VertexHandler overrides it to take out a single node, yet
// still needs a way to remove the whole shape.
bool ShapeHandler::remove()
{
  return remove_shape();
}

bool ShapeHandler::remove_shape()
{
  gx::shape2::Group& group = graphics->shapes();
  // A shape held deeper than the top level is not erased from the top-level group.
  if (group.find(*shape) == group.end()) return false;
  // Opened after the search, so a refused removal records no change.
  const action::Change change(_("Removing"));
  // extract takes the shape out of the group and reset drops it. From here on the handler's
  // pointers to the shape, those of derived classes included, must not be used, which is why a
  // plain EditHandler takes over below.
  group.extract(*shape).reset();
  group.calc_bounds();
  return set_handler(new EditHandler(editor, graphics));
}

// --- LineHandler ---------------------------------------------------------------------------

LineHandler::LineHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                         gx::shape2::LineShape* shape)
    : ShapeHandler(editor, block, shape), line(shape)
{
}

void LineHandler::set_pen(const gx::Pen& pen)
{
  const action::Change change(_("changing pen style"));
  line->pen = pen;
}

const gx::Pen& LineHandler::pen()
{
  return line->pen;
}

// --- Arrows --------------------------------------------------------------------------------

ArrowHandler::ArrowHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                           gx::shape2::Arrow* arrow)
    : LineHandler(editor, block, arrow),
      arrow(arrow),
      preview(block->shape_scaler().to_global(gx::Line2{arrow->start, arrow->stop}))
{
}

void ArrowHandler::draw(gx::gui::Graphics& g) const
{
  // The ends come from preview, so a drag shows before the arrow itself is changed; only the head
  // is read from the shape.
  g.draw_line(preview.a.x, preview.a.y, preview.b.x, preview.b.y);
  gx::gui::Render::arrow_end(g, preview.a, preview.b, arrow->head);
}

bool ArrowHandler::mouse(const Mouse& m)
{
  const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
  // Both points are snapped before they are subtracted, so the shift is the difference of two
  // snapped points.
  const gx::Point2 press = snap_point(m.press);
  const gx::Point2 pos = snap_point(m.point);
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
      return arrow->hit_test(scaler.to_local(pos), tolerance());
    case Mouse::DRAG: {
      const gx::Point2 d{pos.x - press.x, pos.y - press.y};
      // Taken from the stored arrow at each step, not from the last preview. The shift is measured
      // from the press, so it must not be added to a position already shifted.
      const gx::Line2 now = scaler.to_global(gx::Line2{arrow->start, arrow->stop});
      const gx::Line2 moved{{now.a.x + d.x, now.a.y + d.y}, {now.b.x + d.x, now.b.y + d.y}};
      const gx::Rect& bounds = graphics->bounds();
      // A move that would take an end out of the track is refused as a whole.
      preview = bounds.contains(moved.a) && bounds.contains(moved.b) ? moved : now;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const gx::Point2 start = scaler.to_local(preview.a);
      const gx::Point2 stop = scaler.to_local(preview.b);
      // A click without a move ends here, before a Change is opened.
      if (same_point(start, arrow->start) && same_point(stop, arrow->stop)) return false;
      const action::Change change(_("moving"));
      arrow->start = start;
      arrow->stop = stop;
      // The ends were written directly, so the bounds have to be brought up to date by hand.
      arrow->calc_bounds();
      return true;
    }
    default:
      return false;
  }
}

ArrowEndsHandler::ArrowEndsHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                                   gx::shape2::Arrow* arrow, bool begin)
    : ArrowHandler(editor, block, arrow), begin(begin)
{
}

void ArrowEndsHandler::draw(gx::gui::Graphics& g) const
{
  ArrowHandler::draw(g);
  draw_marker(g, end());
}

// Drags one end and leaves the other. The point is taken as it is, with no shift from the press,
// so the end jumps to the pointer. Release is not handled here: it falls through to
// ArrowHandler::mouse, which writes both ends of the preview to the arrow.
bool ArrowEndsHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
      return near(m.point, end(), tolerance());
    case Mouse::DRAG: {
      const gx::Point2 p = snap_point(m.point);
      // Outside the track the end stays at its last place inside.
      if (graphics->bounds().contains(p)) end() = p;
      refresh();
      return true;
    }
    default:
      return ArrowHandler::mouse(m);
  }
}

// --- Group and rectangle -------------------------------------------------------------------

BoundsMover::BoundsMover(const gx::Rect& page_bounds, double tolerance)
    : resizer(page_bounds, tolerance, true)
{
}

template <class Commit>
bool BoundsMover::mouse(BlockHandler& h, const Handler::Mouse& m, Commit&& commit)
{
  using Mouse = Handler::Mouse;
  switch (m.kind) {
    case Mouse::MOVE: {
      const int side = resizer.get_side(m.point);
      // Zero means the pointer is on no side, so the event is left to others and the cursor stays
      // as it is.
      if (side == 0) return false;
      h.editor->set_cursor(resize_cursor(static_cast<unsigned>(side)));
      return true;
    }
    case Mouse::LEFT_DOWN:
      return resizer.get_side(m.point) != 0;
    case Mouse::DRAG:
      resizer.drag_resize(m.press, m.point, h.snap_step());
      h.refresh();
      return true;
    case Mouse::LEFT_UP: {
      const gx::Rect& a = resizer.resized;
      const gx::Rect& b = resizer.rect;
      if (same_value(a.x, b.x) && same_value(a.y, b.y) && same_value(a.w, b.w) &&
          same_value(a.h, b.h))
        return true;
      const action::Change change(_("moving"));
      // The bounds returned by the shape replace both rectangles, not the dragged ones: if the
      // shape settles on something else, the overlay and the next drag start from where it really
      // is.
      const gx::Rect now = commit(resizer.resized);
      resizer.rect = now;
      resizer.resized = now;
      return true;
    }
    default:
      return false;
  }
}

GroupHandler::GroupHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                           gx::shape2::Group* group)
    : ShapeHandler(editor, block, group),
      group(group),
      bounds(block->shape_scaler().to_global(group->bounds()), tolerance())
{
}

void GroupHandler::draw(gx::gui::Graphics& g) const
{
  bounds.resizer.draw_overlay(g);
}

bool GroupHandler::mouse(const Mouse& m)
{
  return bounds.mouse(*this, m, [this](const gx::Rect& page) {
    const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
    // The members follow the new bounds. The bounds are then read back from the group, as
    // BoundsMover expects.
    group->transform_to(scaler.to_local(page));
    return scaler.to_global(group->bounds());
  });
}

void GroupHandler::set_pen(const gx::Pen& pen)
{
  const action::Change change(_("changing pen style"));
  // The qualified name is needed: inside the class a bare set_pen would find the member function.
  gx::shape2::set_pen(*group, pen, true);
}

RectHandler::RectHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Rect* rect)
    : LineHandler(editor, block, rect),
      rect(rect),
      bounds(block->shape_scaler().to_global(rect->bounds()), tolerance())
{
}

void RectHandler::draw(gx::gui::Graphics& g) const
{
  bounds.resizer.draw_overlay(g);
}

bool RectHandler::mouse(const Mouse& m)
{
  return bounds.mouse(*this, m, [this](const gx::Rect& page) {
    const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
    rect->_set_bounds(scaler.to_local(page));
    return scaler.to_global(rect->bounds());
  });
}

// --- SegmentHandler ------------------------------------------------------------------------

SegmentHandler::SegmentHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                               gx::shape2::Polyline* polyline, int index)
    : LineHandler(editor, block, polyline),
      polyline(polyline),
      index(index),
      working(polyline->points())
{
  // Picks the two points of the segment. With four points, index 1 gives points 1 and 2, while
  // index 3 has no successor and gives 0 and 3, the closing segment. A negative index counts as 0,
  // and a single point serves as both ends.
  const std::size_t count = working.size();
  if (count == 0) return;
  const auto i = static_cast<std::size_t>(std::max(index, 0));
  if (i + 1 < count) {
    first = i;
    second = i + 1;
  } else {
    // The closing segment, and whatever a one-point line has.
    first = 0;
    second = count - 1;
  }
  const gx::Point2& a = working[first];
  const gx::Point2& b = working[second];
  // Only exactly upright or level segments get a direction here. The x values are compared first,
  // so two equal points count as vertical.
  if (same_value(a.x, b.x))
    orientation = VERTICAL;
  else if (same_value(a.y, b.y))
    orientation = HORIZONTAL;
}

void SegmentHandler::move_segment(const gx::Point2& delta)
{
  // Starts again from the stored points, because delta is the whole way since the press and would
  // otherwise add up with each event.
  working = polyline->points();
  // first and second were chosen in the constructor; the line may have fewer points by now.
  if (working.size() <= std::max(first, second)) return;
  if (orientation == HORIZONTAL) {
    const double y = round_to(working[first].y + delta.y, 0.1);
    working[first].y = y;
    working[second].y = y;
  } else if (orientation == VERTICAL) {
    const double x = std::round(working[first].x + delta.x);
    working[first].x = x;
    working[second].x = x;
  }
}

void SegmentHandler::draw(gx::gui::Graphics& g) const
{
  if (working.empty()) return;
  const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
  const gx::Points2 page = scaler.to_global(working);
  if (polyline->closed)
    g.draw_polygon(page, false);
  else
    g.draw_polyline(page, false);
  draw_marker(g, page[first]);
  draw_marker(g, page[second]);
  if (orientation != HORIZONTAL) return;
  // The label goes to the end with the larger x, as it is drawn to the right of its point and
  // would otherwise lie over the segment.
  draw_depth_label(g, working[second].x > working[first].x ? second : first);
}

// Draws a short stroke and the depth beside it: for an end at page x 50 the stroke runs to 54 and
// the text starts at 55. The number comes from working, so it follows the drag.
void SegmentHandler::draw_depth_label(gx::gui::Graphics& g, std::size_t end) const
{
  const gx::Point2 q = graphics->shape_scaler().to_global(working[end]);
  const gx::Color color = editor->canvas->selection_pen.color;
  g.set_pen(gx::Pen(color, -2.0, gx::Pen::Solid));
  g.set_font(overlay_font(0, 1));
  g.draw_line(q.x, q.y, q.x + 4.0, q.y);
  g.draw_text(io::Str::from_double(working[end].y, -1, false), {q.x + 5.0, q.y});
}

bool SegmentHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
      // Both points are converted before they are subtracted, since move_segment wants the shift
      // in track units, with y as a depth.
      const gx::Point2 a = scaler.to_local(m.press);
      const gx::Point2 b = scaler.to_local(m.point);
      move_segment({b.x - a.x, b.y - a.y});
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const gx::Points2& now = polyline->points();
      // The sizes are compared first because std::equal reads as many points from working as the
      // line has.
      const bool unchanged = now.size() == working.size() &&
                             std::equal(now.begin(), now.end(), working.begin(), same_point);
      if (unchanged) return true;
      const action::Change change(_("moving"));
      polyline->set_points(working);
      return true;
    }
    default:
      return false;
  }
}

// --- TextHandler ---------------------------------------------------------------------------

gx::Rect text_page_rect(const krb::BodyGraphics* block, const gx::shape2::Text* text)
{
  // Only the anchor goes through the scaler; the width and height of the bounds are used as they
  // are. The font's alignment then decides how the box lies about the anchor.
  const gx::Point2 p = block->shape_scaler().to_global(text->position);
  const gx::Rect& b = text->bounds();
  return text->font.align.to_pos(p, gx::Point2{b.w, b.h});
}

TextHandler::TextHandler(DocumentEditor* editor, krb::BodyGraphics* block, gx::shape2::Text* text)
    : ShapeHandler(editor, block, text), text(text)
{
}

void TextHandler::draw(gx::gui::Graphics& g) const
{
  gx::Rect r = text_page_rect(graphics, text);
  r.x += offset.x;
  r.y += offset.y;
  g.draw_rect(r);
  const gx::Point2 anchor = graphics->shape_scaler().to_global(text->position);
  draw_marker(g, {anchor.x + offset.x, anchor.y + offset.y});
}

bool TextHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      // The way since the press, in page coordinates. It replaces the last offset, so nothing adds
      // up, and the text stays put until release.
      offset = {m.point.x - m.press.x, m.point.y - m.press.y};
      refresh();
      return true;
    case Mouse::LEFT_DCLICK:
      edit_text();
      return true;
    case Mouse::LEFT_UP: {
      if (same_point(offset, gx::Point2::ZERO)) return true;
      const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
      const gx::Point2 anchor = scaler.to_global(text->position);
      const action::Change change(_("moving"));
      text->position = scaler.to_local({anchor.x + offset.x, anchor.y + offset.y});
      text->calc_bounds();
      // draw adds the offset to the stored position. Without the reset a text moved from 40 by 5
      // would be framed at 50, not 45.
      offset = {0, 0};
      return true;
    }
    default:
      return false;
  }
}

void TextHandler::set_font(const gx::Font& font)
{
  const action::Change change(_("changing font"));
  text->font = font;
  // A new font changes the extent of the text, and with it the frame drawn by text_page_rect.
  text->calc_bounds();
}

const gx::Font& TextHandler::font()
{
  return text->font;
}

bool TextHandler::edit_text()
{
  const std::wstring s = dialog::ask_text(text->text, _("Enter text"));
  // Cancel gives the wording back; a text is never emptied by editing.
  if (s == text->text || s.empty()) return false;
  const action::Change change(_("changing text"));
  text->text = s;
  text->calc_bounds();
  return true;
}

// --- VertexHandler -------------------------------------------------------------------------

VertexHandler::VertexHandler(DocumentEditor* editor, krb::BodyGraphics* block,
                             gx::shape2::Polyline* polyline, int index)
    : LineHandler(editor, block, polyline),
      polyline(polyline),
      index(index),
      page_points(block->shape_scaler().to_global(polyline->points()))
{
}

void VertexHandler::draw(gx::gui::Graphics& g) const
{
  g.draw_polyline(page_points, false);
  if (index >= 0 && static_cast<std::size_t>(index) < page_points.size())
    draw_marker(g, page_points[static_cast<std::size_t>(index)]);
}

bool VertexHandler::mouse(const Mouse& m)
{
  const auto i = static_cast<std::size_t>(index);
  switch (m.kind) {
    case Mouse::DRAG: {
      // A negative index would wrap to a huge value in i, so the sign is tested on index itself.
      if (index < 0 || i >= page_points.size()) return true;
      const gx::Point2 p = snap_point(m.point);
      if (same_point(p, page_points[i])) return true;
      page_points[i] = p;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const gx::Points2 local = graphics->shape_scaler().to_local(page_points);
      gx::Points2 points = polyline->points();
      // A different count means the line was changed since page_points was filled; the two lists
      // no longer match point by point, so nothing is written.
      if (points.size() != local.size()) return true;
      bool changed = false;
      // Only the moved points take the converted values: the others keep theirs exactly.
      for (std::size_t k = 0; k < points.size(); ++k) {
        if (same_point(points[k], local[k])) continue;
        points[k] = local[k];
        changed = true;
      }
      if (!changed) return true;
      const action::Change change(_("moving"));
      polyline->set_points(points);
      return true;
    }
    default:
      return false;
  }
}

void VertexHandler::set_vertex_depth(double depth)
{
  gx::Points2 points = polyline->points();
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return;
  points[static_cast<std::size_t>(index)].y = depth;
  const action::Change change(_("moving"));
  polyline->set_points(points);
  // Without this draw would show the old place, and the next release would take the outdated page
  // point for a drag and put the former depth back.
  page_points = graphics->shape_scaler().to_global(polyline->points());
}

void VertexHandler::ask_depth()
{
  const double depth = dialog::ask_double(gx::NaN, _("Enter value"));
  // "inf" reads as a number, but no vertex can stand there.
  if (std::isfinite(depth)) set_vertex_depth(depth);
}

// Takes out the node if at least two points remain, so a line of two is refused. The index is then
// no longer valid for this node, so a SegmentHandler on the first segment takes over.
bool VertexHandler::remove_vertex()
{
  gx::Points2 points = polyline->points();
  if (points.size() < 3 || index < 0 || static_cast<std::size_t>(index) >= points.size())
    return false;
  points.erase(points.begin() + index);
  const action::Change change(_("removing"));
  polyline->set_points(points);
  return set_handler(new SegmentHandler(editor, graphics, polyline, 0));
}

bool VertexHandler::remove()
{
  if (polyline->points().size() >= 3) return remove_vertex();
  return remove_shape();
}

// Gathers depths the node can be sent to: the ends of the track's range and those of the polylines
// and rectangles at the top level of the group, without duplicates and without the node's own
// depth. With a range of 100 to 200, a rectangle from 120 to 125 and a line with nodes at 120 and
// 150, the node at 120 is offered 100, 125, 150 and 200.
std::vector<double> VertexHandler::collect_depths() const
{
  std::vector<double> depths;
  const auto add = [&depths](double d) {
    if (std::none_of(depths.begin(), depths.end(), [d](double e) { return same_value(d, e); }))
      depths.push_back(d);
  };
  const gx::Range& range = graphics->scaler().range();
  add(range.min);
  add(range.max);
  for (const auto& member : graphics->shapes()) {
    if (const auto* line = dynamic_cast<const gx::shape2::Polyline*>(member.get())) {
      for (const gx::Point2& p : line->points()) add(p.y);
    } else if (const auto* r = dynamic_cast<const gx::shape2::Rect*>(member.get())) {
      add(r->bounds().y);
      add(r->bounds().y + r->bounds().h);
    }
  }
  const gx::Points2& own = polyline->points();
  if (index >= 0 && static_cast<std::size_t>(index) < own.size()) {
    const double mine = own[static_cast<std::size_t>(index)].y;
    depths.erase(std::remove_if(depths.begin(), depths.end(),
                                [mine](double d) { return same_value(d, mine); }),
                 depths.end());
  }
  // NaN depths (a shape read from a file) are no place to send a vertex.
  depths.erase(std::remove_if(depths.begin(), depths.end(), [](double d) { return std::isnan(d); }),
               depths.end());
  // NaN has to be gone by now: it compares false with everything, which breaks the ordering
  // std::sort requires.
  std::sort(depths.begin(), depths.end());
  return depths;
}

bool VertexHandler::menu(Menu& m)
{
  // Collected only while the menu is being built and then kept, so that an entry's number still
  // stands for the same depth when the choice is handled. The inherited menu is not called here.
  if (m.creating()) depth_choices = collect_depths();
  for (std::size_t i = 0; i < depth_choices.size(); ++i) {
    const double depth = depth_choices[i];
    const wxString label =
        wxString::Format(_("To depth %s m"), io::Str::from_double(depth, -1, false));
    if (m.item(ID_FIRST_DEPTH + static_cast<int>(i), label)) set_vertex_depth(depth);
  }
  m.separator();
  if (m.item(ID_SELECT_DEPTH, _("Select depth"))) ask_depth();
  m.separator();
  // The same limit as in remove_vertex, so the label says what will happen: with three points or
  // more a node goes, with fewer the whole line.
  if (polyline->points().size() >= 3) {
    if (m.item(ID_REMOVE, _("Remove node"))) return remove_vertex();
  } else if (m.item(ID_REMOVE, _("Remove line"))) {
    return remove_shape();
  }
  return false;
}

}  // namespace editor::block::body::graphics
