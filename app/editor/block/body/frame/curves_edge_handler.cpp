#include "editor/block/body/frame/curves_edge_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <krb/block/body_curves.h>
#include <krb/document/document.h>
#include <krb/gui/render_overlay.h>
#include <krb/range/payloads.h>

#include "action/undo.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/body/kinds.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::frame {
namespace {

// Statistics intervals keep their borders on this step whatever the options say.
constexpr double Step = 0.1;

enum Id { ID_REMOVE = 6010 };

std::unique_ptr<Handler> track_handler(DocumentEditor* editor, krb::BodyCurves& block)
{
  return std::unique_ptr<Handler>(kind_of(block)->data_handler(editor, block));
}

}  // namespace

CurvesEdgeHandler::CurvesEdgeHandler(DocumentEditor* editor, krb::BodyCurves* block,
                                     gx::floating::Edge* edge, const gx::Point2& point)
    : BlockHandler(editor, block),
      m_curves(block),
      m_edge(edge),
      m_depth(edge->value()),
      m_point(point),
      m_track(track_handler(editor, *block))
{
}

CurvesEdgeHandler::~CurvesEdgeHandler() = default;

void CurvesEdgeHandler::draw(gx::gui::Graphics& g) const
{
  if (auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g))
    krb::gui::RenderOverlay(*screen).depth(*m_curves, editor->canvas->selection_pen.color, m_depth,
                                           m_point.x);
}

bool CurvesEdgeHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      m_point = m.point;
      const double d = round_to(m_curves->scaler().from_mm(m.point.y), Step);
      // No depth where the axis is undefined: the preview stays.
      if (!std::isfinite(d)) return true;
      m_depth = between_neighbours(*m_edge, d, Step);
      refresh();
      return true;
    }
    case Mouse::LEFT_UP:
      if (!gx::same(m_depth, m_edge->value())) {
        const action::Change change(_("moving"));
        m_edge->set_value(m_depth);
      }
      return true;
    default:
      return false;
  }
}

bool CurvesEdgeHandler::menu(Menu& m)
{
  DocumentEditor* const e = editor;
  // A fresh data handler of the track, not the member: a command of the track may end this
  // handler, and the one running the menu must outlive it.
  if (std::unique_ptr<Handler> track = track_handler(e, *m_curves)) track->menu(m);
  // When a track command ran, no item below is chosen and nothing of this handler is used.
  m.separator();
  if (!m.item(ID_REMOVE, _("Remove"))) return false;
  remove();
  e->canvas->set_handler(nullptr);
  return true;
}

bool CurvesEdgeHandler::remove()
{
  const action::Change change(_("removing"));
  m_curves->ranges().remove(m_edge);
  return true;
}

const gx::Pen& CurvesEdgeHandler::pen()
{
  if (auto* own = dynamic_cast<krb::PenEdge*>(m_edge->data())) return own->pen();
  const krb::Document* document = m_curves->document();
  return document ? document->pen() : krb::Document::default_pen;
}

void CurvesEdgeHandler::set_pen(const gx::Pen& pen)
{
  const action::Change change(_("changing pen style"));
  if (auto* own = dynamic_cast<krb::PenEdge*>(m_edge->data()))
    own->set_pen(pen);
  else
    m_edge->set(new krb::PenEdge(pen));
}

const gx::Font& CurvesEdgeHandler::font()
{
  if (auto* track = dynamic_cast<FontHandler*>(m_track.get())) return track->font();
  return m_curves->ruller_style().font;
}

void CurvesEdgeHandler::set_font(const gx::Font& font)
{
  if (auto* track = dynamic_cast<FontHandler*>(m_track.get())) return track->set_font(font);
  const action::Change change(_("changing font"));
  m_curves->ruller_style().font = font;
}

}  // namespace editor::block::body::frame
