/*
 * Lets a user configure a depth ruler, change its label font, and drag or remove its chess column.
 * The font code is shared by the Data mode handlers and the Structure mode mover. A chess drag
 * only alters the handler's own x; the ruler is written once, on release.
 */
#include "editor/block/body/ruller/ruller_handlers.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/body_ruller.h>

#include "action/rock.h"
#include "action/undo.h"

namespace editor::block::body::ruller {

namespace {

enum Id {
  ID_CONFIGURE = 5999,
  // The mover's item, among the ids of the block structure menu that follows it.
  ID_MOVER_CONFIGURE = 7010,
};

}  // namespace

bool hit_chess(const krb::BodyRuller& block, const gx::Point2& point)
{
  const krb::BodyRuller::Chess& chess = block.chess();
  // A NaN step stands for a ruler without a chess column; ChessHandler::remove() writes it.
  if (std::isnan(chess.step)) return false;
  const gx::Rect& b = block.bounds();
  // chess.x counts from the track's left edge, so the track's own x is added to get page
  // coordinates.
  return gx::Rect{b.x + chess.x, b.y, chess.w, b.h}.contains(point);
}

void set_labels_font(krb::BodyRuller& block, const gx::Font& font)
{
  const action::Change change(_("changing font"));
  block.marks().set_font(font);
}

RullerHandler::RullerHandler(DocumentEditor* editor, krb::BodyRuller* block)
    : BlockHandler(editor, block), ruller(block)
{
}

bool RullerHandler::menu(Menu& m)
{
  if (m.item(ID_CONFIGURE, _("Configure ruler"))) action::edit_ruller(*ruller);
  return true;
}

void RullerHandler::set_font(const gx::Font& font)
{
  set_labels_font(*ruller, font);
}

const gx::Font& RullerHandler::font()
{
  return ruller->marks().font();
}

ChessHandler::ChessHandler(DocumentEditor* editor, krb::BodyRuller* block)
    : RullerHandler(editor, block), x(block->chess().x)
{
}

void ChessHandler::draw(gx::gui::Graphics& g) const
{
  const gx::Rect& b = ruller->bounds();
  g.draw_rect({b.x + x, b.y, ruller->chess().w, b.h});
}

bool ChessHandler::mouse(const Mouse& m)
{
  const krb::BodyRuller::Chess& chess = ruller->chess();
  switch (m.kind) {
    case Mouse::DRAG: {
      // Starts from the stored x plus the whole way since the press: with x 4, pressed at 20 and
      // now at 27, it snaps 11.
      x = snap(chess.x + m.point.x - m.press.x);
      // The limit is applied after snapping, so the column can lie flush with the right edge even
      // off the grid: a track 30 wide and a column 5 wide allow x up to 25.
      const double most = ruller->bounds().w - chess.w;
      if (x < 0)
        x = 0;
      else if (x > most)
        x = most;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      // Ending at the stored place records no change.
      if (gx::same(x, chess.x)) return true;
      const action::Change change(_("moving"));
      krb::BodyRuller::Chess moved = chess;
      moved.x = x;
      ruller->set_chess(moved);
      return true;
    }
    default:
      return false;
  }
}

bool ChessHandler::remove()
{
  krb::BodyRuller* const b = ruller;
  const action::Change change(_("removing"));
  krb::BodyRuller::Chess gone = b->chess();
  // Only the step is changed; position and width stay in the ruler's data.
  gone.step = gx::NaN;
  b->set_chess(gone);
  return set_handler(nullptr);
}

MoveHandler::MoveHandler(DocumentEditor* editor, krb::BodyRuller* block, const gx::Point2& press)
    : MoveBlockHandler(editor, block, press), ruller(block)
{
}

bool MoveHandler::menu(Menu& m)
{
  // The structure menu still runs after the ruler has been configured, and its result is the one
  // returned.
  if (m.item(ID_MOVER_CONFIGURE, _("Configure ruler"))) action::edit_ruller(*ruller);
  return MoveBlockHandler::menu(m);
}

void MoveHandler::set_font(const gx::Font& font)
{
  set_labels_font(*ruller, font);
}

const gx::Font& MoveHandler::font()
{
  return ruller->marks().font();
}

}  // namespace editor::block::body::ruller
