/*
 * Forwards what block handlers need to the canvas, reached through the editor pointer on each
 * call, so the snap step, tolerance and pen colour are current rather than copies. The structure
 * handler goes the other way, from the block to its document, and accepts a block without one. The
 * editor, its canvas and the block must exist whenever a method here uses them.
 */
#include "editor/block/block_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/block.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "editor/block/document_editor.h"

namespace editor::block {
namespace {

constexpr double OverlayFontSize = 12;

Canvas& canvas_of(const DocumentEditor* editor)
{
  return *editor->canvas;
}

}  // namespace

void BlockHandler::draw(gx::gui::Graphics& g) const
{
  draw_bounds(g);
}

void BlockHandler::draw_bounds(gx::gui::Graphics& g) const
{
  g.draw_rect(block->bounds());
}

void BlockHandler::refresh()
{
  canvas_of(editor).Refresh(false);
}

double BlockHandler::tolerance() const
{
  return canvas_of(editor).pick_tolerance();
}

bool BlockHandler::set_handler(Handler* h)
{
  // This can destroy the handler it runs in, so nothing after it may touch a member.
  canvas_of(editor).set_handler(h);
  return true;
}

double BlockHandler::snap_step() const
{
  return canvas_of(editor).snap_step;
}

double BlockHandler::snap(const double v) const
{
  return canvas_of(editor).snap(v);
}

gx::Point2 BlockHandler::snap_point(const gx::Point2& p) const
{
  return gx::Point2{snap(p.x), snap(p.y)};
}

gx::Font BlockHandler::overlay_font(const int align_x, const int align_y) const
{
  gx::Font font;
  font.name = L"Arial";
  font.size = OverlayFontSize;
  font.color = canvas_of(editor).selection_pen.color;
  font.align = gx::Align2(align_x, align_y);
  return font;
}

void BlockStructHandler::set_pen(const gx::Pen& pen)
{
  krb::Document* document = block->document();
  // Leaves before the change is opened, so a block without a document records no step.
  if (!document) return;
  const action::Change change(_("changing pen style"));
  document->set_pen(pen);
}

const gx::Pen& BlockStructHandler::pen()
{
  const krb::Document* document = block->document();
  return document ? document->pen() : krb::Document::default_pen;
}

bool near_right_edge(DocumentEditor* editor, krb::Block* block, const gx::Point2& p)
{
  // With x 10, w 50 and a tolerance of 1 the edge is at 60: 59.5 and 60.5 are near, 61 is not,
  // because the comparison is strict.
  const gx::Rect& bounds = block->bounds();
  return p.y >= bounds.y && p.y <= bounds.y + bounds.h &&
         std::abs(p.x - (bounds.x + bounds.w)) < editor->canvas->pick_tolerance();
}

}  // namespace editor::block
