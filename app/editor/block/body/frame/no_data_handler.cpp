/*
 * Draws the marker of a track without data and runs its popup commands. Import goes through the
 * virtual run_command, while Paste and the depth command call actions directly; whichever reports
 * success makes the menu drop this handler.
 */
#include "editor/block/body/frame/no_data_handler.h"

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/body.h>
#include <krb/gui/render_overlay.h>

#include "action/block.h"
#include "editor/block/body/popup.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::frame {
NoDataHandler::NoDataHandler(DocumentEditor* editor, krb::BodyBlock* block)
    : BlockHandler(editor, block)
{
}

void NoDataHandler::draw(gx::gui::Graphics& g) const
{
  g.set_pen(editor->canvas->selection_pen);
  const gx::Rect& b = block->bounds();
  g.draw_line(b.x, b.y, b.x + b.w, b.y);
  if (auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g))
    krb::gui::RenderOverlay(*screen).text(block->name(), {b.x + b.w / 2, b.y + b.h / 2},
                                          overlay_font(1, 1));
}

bool NoDataHandler::menu(Menu& m)
{
  m.title(block->name());
  // Stays false when nothing is chosen or a command fails, and the handler then remains in place.
  bool done = false;
  if (m.item(ID_NO_DATA_IMPORT, _("Import"))) done = run_command(ID_NO_DATA_IMPORT);
  if (m.item(ID_NO_DATA_PASTE, _("Paste"))) done = action::paste_block_data(*block);
  m.separator();
  if (m.item(ID_NO_DATA_MAX_DEPTH, _("Set max depth")))
    if (auto* body = dynamic_cast<krb::Body*>(block->parent())) done = action::set_max_depth(*body);
  if (!done) return false;
  // The track has data or depth now: its data handler takes over at the next move.
  return set_handler(nullptr);
}

bool NoDataHandler::run_command(int)
{
  // With this base version, choosing Import changes nothing and keeps the handler.
  return false;
}

}  // namespace editor::block::body::frame
