#pragma once
// What the tool bar tests share: presses and real clicks on a tool, and a handler of a real
// curve that implements every mixin the tool bars edit, each setter one undo step as the
// canvas handlers make them.

#include <memory>

#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "editor/handler.h"
#include "harness/gui_test.h"

namespace toolbar_test {

// A press on a tool as wxAuiToolBar reports it, on its arrow or on its button.
inline void press(wxAuiToolBar& bar, const int id, const bool arrow = false)
{
  wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, id);
  event.SetEventObject(&bar);
  event.SetToolId(id);
  event.SetDropDownClicked(arrow);
  bar.GetEventHandler()->ProcessEvent(event);
}

// A click (tool command) as a tool bar without press handling receives it.
inline void command(wxEvtHandler& target, const int id)
{
  wxCommandEvent event(wxEVT_MENU, id);
  target.ProcessEvent(event);
}

// A real mouse click at the tool's rectangle (the arrow: its right end).
inline void click(wxAuiToolBar& bar, const int id, const bool arrow = false)
{
  const wxRect rect = bar.GetToolRect(id);
  const wxPoint at(arrow ? rect.GetRight() - 3 : rect.x + 8, rect.y + rect.height / 2);
  wxUIActionSimulator mouse;
  mouse.MouseMove(bar.ClientToScreen(at));
  gui_test::process_events();
  mouse.MouseClick();
  gui_test::process_events();
}

// Edits one curve of a curves track: its pen, its lower fill, the track's ruler font.
class CurveHandler : public editor::Handler,
                     public editor::CurveHandler,
                     public editor::PenHandler,
                     public editor::BrushHandler,
                     public editor::FontHandler {
 public:
  CurveHandler(krb::BodyCurves& track, krb::curve::Curve& curve) : m_track(&track), m_curve(&curve)
  {
  }

  krb::curve::Curve* curve() override { return m_curve; }
  krb::BodyCurves* block() override { return m_track; }
  const gx::Pen& pen() override { return m_curve->pen(); }
  void set_pen(const gx::Pen& pen) override
  {
    const action::Change change(L"changing pen style");
    m_curve->set_pen(pen);
  }
  gx::Brush brush() override { return m_curve->lo_brush(); }
  void set_brush(const gx::Brush& brush) override
  {
    ++brush_calls;
    const action::Change change(L"changing brush");
    m_curve->set_lo_brush(brush);
  }
  const gx::Font& font() override { return m_track->ruller_style().font; }
  void set_font(const gx::Font& font) override
  {
    ++font_calls;
    const action::Change change(L"changing font");
    m_track->ruller_style().font = font;
  }

  int brush_calls = 0;
  int font_calls = 0;

 private:
  krb::BodyCurves* m_track;
  krb::curve::Curve* m_curve;
};

// A body with one curves track of two curves, "GR" (scale 10, red pen) and "SP".
inline std::unique_ptr<krb::Document> curves_sheet()
{
  auto document = std::make_unique<krb::Document>();
  auto& body = document->append(std::make_unique<krb::Body>());
  static_cast<krb::Body&>(body).set_depth(gx::Range{0, 20});
  auto& track = static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
  track.set_size(80);
  for (const wchar_t* name : {L"GR", L"SP"}) {
    auto* curve = new krb::curve::SDiagramm(name, 1.0);
    for (int i = 0; i < 20; ++i) curve->edit_data().add(i, i * 2);
    curve->value_scaler().set_scale(10);
    curve->set_pen(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid));
    track.curves().push_back(curve);
  }
  document->update();
  return document;
}

}  // namespace toolbar_test
