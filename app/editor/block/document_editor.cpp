/*
 * Paints a document page in layers, keeps the status bar in step with the pointer and the zoom,
 * and switches the canvas between editing modes. Painting runs from the paper through the grid and
 * printed-page frames to the document, with the guides last. Pointer moves run a DepthVisitor over
 * the document to find the depth to show. The document may be null, so painting, sizing and the
 * depth lookup each check for it. StructHandler edits the border and pen of the document as a
 * whole.
 */
#include "editor/block/document_editor.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/render.h>
#include <krb/block/body.h>
#include <krb/document/document.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>
#include <krb/options/options.h>
#include <krb/visitor/visitor.h>

#include "action/block.h"
#include "action/undo.h"
#include "ctrl/status_bar.h"
#include "editor/block/drop_target.h"
#include "editor/block/mode/mode.h"
#include "main_frame.h"
#include "pane/center/document_page.h"

namespace editor::block {
namespace {

enum Id { ID_BORDER = 6000 };

constexpr double PageMarginMm = 100;
constexpr double PaperMarginMm = 5;
constexpr double PageLabelSize = 48;
constexpr gx::Color ViewColor(127, 127, 127);
constexpr gx::Color OutsideColor(200, 200, 200);
constexpr gx::Color PaperColor(255, 255, 255);
constexpr gx::Color GridColor(192, 192, 192);
constexpr gx::Color PageFrameColor(128, 128, 128);

// Null while there is no main frame, so callers must test the result.
ctrl::StatusBar* status_bar()
{
  MainForm* frame = main_frame();
  return frame ? frame->status_bar : nullptr;
}

}  // namespace

void DepthVisitor::body(const krb::Body& b)
{
  // The point is in page millimetres and the body's own scaler converts its y. When no body
  // contains the point, depth keeps its initial NaN; if several did, the last one visited would
  // win.
  if (b.bounds().contains(point)) depth = b.scaler().from_mm(point.y);
}

double depth_at(const krb::Document& document, const gx::Point2& point)
{
  DepthVisitor visitor(point);
  visitor.document(document);
  return visitor.depth;
}

DocumentEditor::DocumentEditor(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                               const wxSize& size, const long style)
    : Editor(parent, id, pos, size, style)
{
  set_mode(DataMode);
  const krb::GuiOptions::Editor& options = krb::options().gui.doc_editor;
  canvas->snap_step = options.snap;
  canvas->selection_pen = options.sel_pen;
  // The window takes ownership of the drop target and deletes it, so it is not kept or freed here.
  canvas->SetDropTarget(new DropTarget(this));
}

void DocumentEditor::set_document(krb::Document* document_)
{
  if (document_ == document) return;
  // The handler goes while document still names the old one, and the page size is taken only after
  // the switch.
  canvas->drop_handler();
  document = document_;
  update_page_size();
}

void DocumentEditor::update_page_size()
{
  if (!document) {
    set_page_size(gx::Point2{1, 1});
    return;
  }
  const gx::Rect& bounds = document->bounds();
  // The margin is added once to each dimension, not once per side: a document of 210 x 297 mm
  // gives a page of 310 x 397 mm.
  set_page_size(gx::Point2{bounds.w + PageMarginMm, bounds.h + PageMarginMm});
}

void DocumentEditor::set_mode(const int mode_)
{
  mode = mode_;
  switch (mode) {
    case DataMode:
    case EdgeMode:
    case StructMode:
      canvas->set_mode(mode::make_mode(this, mode));
      break;
    case HandMode:
      canvas->set_mode(new editor::HandMode(this));
      break;
    default:
      break;
  }
}

void DocumentEditor::paint(gx::gui::Graphics& g)
{
  if (!document) {
    gx::gui::Render::empty(g, ViewColor);
    return;
  }
  krb::gui::Render render(g);
  render.draw_curve_lines_ahead(*document);
  // The same gap goes on all four sides. With a doc_gap of 10 it is 15, so bounds 200 wide
  // starting at x = 0 give paper 230 wide starting at x = -15.
  const double gap = krb::options().print.doc_gap + PaperMarginMm;
  const gx::Rect& bounds = document->bounds();
  const gx::Rect paper{bounds.x - gap, bounds.y - gap, bounds.w + 2 * gap, bounds.h + 2 * gap};
  // A document read with undefined bounds has no paper to lay out.
  const bool has_paper = std::isfinite(paper.x) && std::isfinite(paper.y) &&
                         std::isfinite(paper.w) && std::isfinite(paper.h);
  if (has_paper)
    gx::gui::Render::page(g, paper, OutsideColor, PaperColor);
  else
    gx::gui::Render::empty(g, OutsideColor);
  // Null for a Graphics that is not a screen; the grid and the guides are then left out, and the
  // rest is painted as usual.
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  const double step = krb::options().gui.doc_editor.grid;
  if (screen && has_paper && std::isfinite(step) && step > 0) {
    krb::gui::RenderOverlay grid(*screen);
    grid.grid(paper, step, gx::Pen(GridColor, -2, gx::Pen::Dot));
    grid.grid(paper, 5 * step, gx::Pen(GridColor, -1, gx::Pen::Solid));
  }
  gx::gui::Render::pages(g, print_layout, _("Page %d").ToStdWstring(),
                         gx::Pen(PageFrameColor, -2, gx::Pen::Dot), PageLabelSize);
  // Comes after the paper, grid and page frames so that they lie beneath the document's content.
  render.block(*document);
  if (screen) krb::gui::RenderOverlay(*screen).guides(*document);
}

void DocumentEditor::show_zoom()
{
  MainForm* frame = main_frame();
  pane::center::DocumentPage* page = frame ? frame->current_page() : nullptr;
  // An editor of a page behind another tab keeps its zoom to itself.
  if (!page || &page->editor() != this) return;
  // The zoom is a factor and the bar takes whole percent; the cast cuts the fraction off, so 0.756
  // shows as 75.
  frame->status_bar->set_zoom(static_cast<int>(canvas->transform.zoom * 100));
}

void DocumentEditor::view_changed()
{
  show_zoom();
  Editor::view_changed();
}

void DocumentEditor::mouse_moved(const gx::Point2& p)
{
  // Without a document the depth is NaN, the same value depth_at gives for a point outside the
  // bodies.
  if (ctrl::StatusBar* bar = status_bar())
    bar->set_position(p, document ? depth_at(*document, p) : std::nan(""));
  Editor::mouse_moved(p);
}

namespace document {

StructHandler::StructHandler(DocumentEditor* editor, krb::Document* document_)
    : BlockHandler(editor, document_), document(document_)
{
}

bool StructHandler::menu(Menu& m)
{
  if (!m.item(ID_BORDER, _("Border"), document->border())) return false;
  return action::toggle_border(*document);
}

void StructHandler::set_pen(const gx::Pen& pen)
{
  // Must be alive while the pen is set, so that the assignment belongs to this step.
  const action::Change change(_("changing pen"));
  document->set_pen(pen);
}

const gx::Pen& StructHandler::pen()
{
  return document->pen();
}

}  // namespace document

}  // namespace editor::block
