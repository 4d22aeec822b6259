/*
 * Offers the menu and the default pen and font of a free-graphics track, and adds new texts,
 * arrows and lines to it. The appenders derive from EditHandler, so the same menu serves while a
 * shape is being drawn. Pointer positions are snapped in page mm, shown as a preview, converted by
 * the track's shape scaler and pushed into shapes() inside an action::Change. The handler of the
 * new shape then takes over on the canvas. As this deletes the handler that is running, installing
 * it has to be the last step that touches any member.
 */
#include <cmath>

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <gx/shape2/render_visitor.h>
#include <gx/shape2/shape.h>
#include <krb/block/body_graphics.h>

#include "action/block.h"
#include "action/document.h"
#include "action/graphics.h"
#include "action/undo.h"
#include "data/clipboard.h"
#include "dialog/input.h"
#include "editor/block/body/graphics/compare.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/body/popup.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::graphics {

namespace {

// The track's own menu ids after Import and Export; the appenders' items follow them.
enum Id {
  ID_PASTE_SHAPES = wxID_PASTE,
  ID_CLEAR_SHAPES = 6007,
  ID_ADD_LINE = 6002,
  ID_ADD_ARROW = 6005,
  ID_ADD_TEXT = 6003,
};

// An arrow's end closer than this (page mm) to the horizontal or vertical through its start
// is put onto it.
constexpr double Straighten = 3.0;

}  // namespace

EditHandler::EditHandler(DocumentEditor* editor, krb::BodyGraphics* block)
    : BlockHandler(editor, block), graphics(block)
{
}

bool EditHandler::menu(Menu& m)
{
  // A command that installs a new handler deletes this one: nothing of it is touched after.
  krb::BodyGraphics* const track = graphics;
  DocumentEditor* const ed = editor;
  if (m.item(ID_IMPORT, _("Import"))) {
    action::import_graphics_data(*track);
    // Handlers derived from this one hold raw pointers to single shapes; after a command that can
    // change the whole set, a fresh handler of the track itself takes over.
    return set_handler(new EditHandler(ed, track));
  }
  const bool any = !track->shapes().empty();
  // Exporting changes no shape, so the current handler stays and the menu goes on.
  if (any && m.item(ID_EXPORT, _("Export"))) action::save_block_as(*track);
  if (data::clipboard_supports(wxDF_UNICODETEXT)) {
    m.separator();
    if (m.item(ID_PASTE_SHAPES, _("Paste"))) {
      action::paste_block_data(*track);
      return set_handler(new EditHandler(ed, track));
    }
  }
  if (any) {
    m.separator();
    if (m.item(ID_CLEAR_SHAPES, _("Clear"))) {
      action::clear_graphics(*track);
      return set_handler(new EditHandler(ed, track));
    }
  }
  m.separator();
  if (m.item(ID_ADD_LINE, _("Add line"))) return set_handler(new LineAppender(ed, track));
  if (m.item(ID_ADD_ARROW, _("Add arrow"))) return set_handler(new ArrowAppender(ed, track));
  if (m.item(ID_ADD_TEXT, _("Add text"))) return add_text(ed, track, m.point());
  return false;
}

void EditHandler::set_pen(const gx::Pen& pen)
{
  // One Change covers both the track's default, which later lines and arrows take, and the shapes
  // already there, so a single undo brings both back.
  const action::Change change(_("changing pen style"));
  graphics->set_pen(pen);
  gx::shape2::set_pen(graphics->shapes(), pen, true);
}

const gx::Pen& EditHandler::pen()
{
  return graphics->pen();
}

void EditHandler::set_font(const gx::Font& font)
{
  const action::Change change(_("changing font"));
  graphics->set_font(font);
  gx::shape2::set_font(graphics->shapes(), font, true);
}

const gx::Font& EditHandler::font()
{
  return graphics->font();
}

bool add_text(DocumentEditor* editor, krb::BodyGraphics* block, const gx::Point2& point)
{
  if (!block->bounds().contains(point)) return false;
  // Asked before the Change is made, so an empty or cancelled answer leaves no undo step.
  const std::wstring answer = dialog::ask_text(std::wstring(), _("Enter text"));
  if (answer.empty()) return false;
  const action::Change change(_("adding text"));
  auto text = std::make_unique<gx::shape2::Text>(block->shape_scaler().to_local(point), answer,
                                                 block->font());
  text->calc_bounds();
  // Taken before the move, which empties text; the handler below needs the address of the shape
  // now owned by the track.
  gx::shape2::Text* const added = text.get();
  block->shapes().push_back(std::move(text));
  editor->canvas->set_handler(new TextHandler(editor, block, added));
  return true;
}

// --- ArrowAppender -------------------------------------------------------------------------

ArrowAppender::ArrowAppender(DocumentEditor* editor, krb::BodyGraphics* block)
    : EditHandler(editor, block)
{
}

// Defined here because the header only declares Arrow, and destroying the unique_ptr needs the
// complete type.
ArrowAppender::~ArrowAppender() = default;

void ArrowAppender::draw(gx::gui::Graphics& g) const
{
  if (!preview) return;
  const std::unique_ptr<gx::shape2::Shape> page = graphics->shape_scaler().to_global(*preview);
  // The shape is already in page coordinates, hence no offset and a scale of 1.
  if (page) gx::gui::Render::shape(g, *page, {0, 0}, {1, 1});
}

bool ArrowAppender::mouse(const Mouse& m)
{
  const gx::Point2 p0 = snap_point(m.press);
  gx::Point2 p1 = snap_point(m.point);
  // With a start at (20, 50) and a pointer at (45, 52) the end becomes (45, 50). When both offsets
  // are under 3 the end falls onto the start, and such a short arrow gets no preview.
  if (std::abs(p1.y - p0.y) < Straighten) p1.y = p0.y;
  if (std::abs(p1.x - p0.x) < Straighten) p1.x = p0.x;
  const gx::Rect& bounds = graphics->bounds();
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
      return bounds.contains(p1);
    case Mouse::DRAG:
      if (!same_point(p0, p1) && bounds.contains(p0) && bounds.contains(p1)) {
        const krb::BodyGraphics::Scaler& scaler = graphics->shape_scaler();
        preview =
            std::make_unique<gx::shape2::Arrow>(scaler.to_local(p0), scaler.to_local(p1),
                                                graphics->pen(), gx::ArrowEnd{3.0, 1.0, false});
      } else {
        // Dropping the preview outside the track also means that a release there adds nothing.
        preview.reset();
      }
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      if (!preview || same_point(p0, p1)) return true;
      const action::Change change(_("adding"));
      // The track receives a clone while preview stays with this handler; the pointer to the arrow
      // is taken before the move empties copy.
      std::unique_ptr<gx::shape2::Shape> copy = preview->clone();
      auto* arrow = static_cast<gx::shape2::Arrow*>(copy.get());
      graphics->shapes().push_back(std::move(copy));
      return set_handler(new ArrowHandler(editor, graphics, arrow));
    }
    default:
      return false;
  }
}

// --- LineAppender --------------------------------------------------------------------------

LineAppender::LineAppender(DocumentEditor* editor, krb::BodyGraphics* block)
    : EditHandler(editor, block)
{
}

void LineAppender::draw(gx::gui::Graphics& g) const
{
  if (points.empty()) return;
  const gx::Point2& last = points.back();
  // The run to the pointer is drawn with the pen already set in g; the track's own pen is set
  // after it, for the collected corners only.
  g.draw_line(last.x, last.y, current.x, current.y);
  if (points.size() < 2) return;
  g.set_pen(graphics->pen());
  g.draw_polyline(points, false);
}

bool LineAppender::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE:
      // current is already snapped and squared to the last corner, and the next press adds exactly
      // this point, so the corner lands where the preview showed it.
      current = ortho_point(snap_point(m.point));
      refresh();
      return true;
    case Mouse::LEFT_DOWN:
      add_point(current);
      refresh();
      return true;
    case Mouse::LEFT_DCLICK: {
      const gx::Point2 p = snap_point(m.point);
      if (!points.empty() && near(points.back(), p, tolerance())) add_point(p);
      finish();
      return true;
    }
    case Mouse::RIGHT_DOWN:
      return true;
    case Mouse::RIGHT_UP:
      // No popup while a line is drawn.
      finish();
      return true;
    default:
      return false;
  }
}

void LineAppender::cancel()
{
  // Leaving the mode keeps what was drawn: two or more corners become a line, and with fewer
  // nothing is added.
  finish();
}

gx::Point2 LineAppender::ortho_point(const gx::Point2& p) const
{
  if (points.empty()) return p;
  const gx::Point2& last = points.back();
  // From a last corner at (10, 20), a pointer at (14, 27) is 7 away in y and 4 in x, so the step
  // is vertical and ends at (10, 27).
  if (std::abs(p.y - last.y) > std::abs(p.x - last.x)) return {last.x, p.y};
  return {p.x, last.y};
}

void LineAppender::add_point(const gx::Point2& p)
{
  if (!graphics->bounds().contains(p)) return;
  if (!points.empty() && near(points.back(), p, snap_step())) return;
  if (points.size() >= 2) {
    // With corners (10, 20) and (30, 20), a click at (45, 20) moves the second corner to (45, 20).
    // A click back at (15, 20) shortens the run in the same way, so no corner is left in the
    // middle of a straight run.
    const gx::Point2& a = points[points.size() - 2];
    gx::Point2& b = points.back();
    // A click that continues the last run moves its end instead of adding a corner.
    if ((same_value(a.x, b.x) && same_value(b.x, p.x)) ||
        (same_value(a.y, b.y) && same_value(b.y, p.y))) {
      b = p;
      return;
    }
  }
  points.push_back(p);
}

void LineAppender::finish()
{
  // A line needs two corners; with fewer, the handler and its points stay as they are and drawing
  // can go on.
  if (points.size() < 2) return;
  const action::Change change(_("adding line"));
  auto line =
      std::make_unique<gx::shape2::Polyline>(graphics->shape_scaler().to_local(points), false,
                                             false, graphics->pen(), gx::Brush(gx::Color(0), 1));
  // Kept for the segment handler, since the move leaves line empty.
  gx::shape2::Polyline* const added = line.get();
  graphics->shapes().push_back(std::move(line));
  // This deletes the appender together with its points, so the callers of finish() only return a
  // constant afterwards.
  set_handler(new SegmentHandler(editor, graphics, added, 0));
}

}  // namespace editor::block::body::graphics
