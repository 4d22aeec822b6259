#pragma once
// A curves track on a real page for the curves handlers' tests: a body from 100 to 200 m with
// one curves track 80 mm wide, no grid, and helpers that place curves, marks and statistics
// intervals, turn depths and values into page points and drive handlers with mouse records
// and popup menus through the UI service.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/options/options.h>

#include "command_steps.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/handler.h"
#include "handler_gestures.h"

namespace curves_test {

using Mouse = editor::Handler::Mouse;

inline std::unique_ptr<krb::Document> curves_sheet()
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = command_test::add<krb::Body>(*doc);
  body.set_depth({100, 200});
  auto& track = command_test::add<krb::BodyCurves>(body);
  track.set_size(80);
  track.grid().clear();
  return doc;
}

// A constant-step curve (step 0.5 m from 100 m) of values f(depth), at position pos with
// 1 value unit per mm.
template <class F>
krb::curve::SDiagramm* step_curve(const std::wstring& name, double pos, F&& f, double from = 100,
                                  double to = 200)
{
  auto* c = new krb::curve::SDiagramm(name, 0.5);
  for (double d = from; d <= to + 1e-9; d += 0.5) c->edit_data().add(d, f(d));
  c->value_scaler().set_scale(10);
  c->value_scaler().set_log_base(0);
  c->set_position(pos);
  c->set_ruller(nullptr);
  return c;
}

class CurvesTrackTest : public command_test::StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    krb::options().gui.depth_tolerance = 0.1;
    show(curves_sheet());
    canvas().snap_step = 0.5;
  }

  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  double tolerance() { return canvas().pick_tolerance(); }
  krb::BodyCurves& track()
  {
    return *command_test::tracks<krb::BodyCurves>(page->document()).front();
  }
  // The document laid out again, as the queued change event would, with no step counted.
  void lay_out()
  {
    page->document().update();
    events();
  }
  krb::curve::Curve& add_curve(krb::curve::Curve* c)
  {
    track().curves().push_back(c);
    lay_out();
    return track().curves().back();
  }
  gx::floating::Range& add_range(double from, double to)
  {
    track().ranges().insert({from, to}, gx::Range::EMPTY, nullptr);
    lay_out();
    return *track().ranges().find_range_border((from + to) / 2);
  }

  // The screen pixel of a page point on the canvas, for a real pointer.
  wxPoint screen(const gx::Point2& p)
  {
    const gx::gui::Transform& t = canvas().transform;
    const wxPoint client(static_cast<int>(std::lround(t.view.x + t.zoom * t.ppm.x * p.x)),
                         static_cast<int>(std::lround(t.view.y + t.zoom * t.ppm.y * p.y)));
    EXPECT_TRUE(wxRect(canvas().GetClientSize()).Contains(client)) << client.x << ", " << client.y;
    return canvas().ClientToScreen(client);
  }

  double y(double depth) { return track().scaler().to_mm(depth); }
  double left() { return track().bounds().x; }
  gx::Point2 at(double value_mm, double depth) { return {left() + value_mm, y(depth)}; }

  template <class H>
  H* activate(H* h)
  {
    canvas().set_handler(h);
    return h;
  }
  static Mouse mouse(int kind, const gx::Point2& point, const gx::Point2& press)
  {
    return gui_test::mouse_at(kind, point, press);
  }
  // Press, one drag and the release given to h; what the release answered. The handler must
  // still be alive at the release (it is, unless its release ends it).
  static bool drag(editor::Handler& h, const gx::Point2& from, const gx::Point2& to)
  {
    return gui_test::drag_handler(h, from, to);
  }

  // Makes h active and opens the canvas's popup at point through the UI service, choosing
  // `chosen` (0: nothing), then answering the dialogs of the command with `then`; the items as
  // "id label" lines and "-" for separators.
  std::vector<std::string> popup(editor::Handler* h, int chosen, const gx::Point2& point = {},
                                 const std::vector<int>& then = {})
  {
    activate(h);
    canvas().popup_point = point;
    editor::MenuCreator creator(&canvas(), point);
    canvas().offer_menu(creator);
    std::vector<std::string> items;
    for (const wxMenuItem* item : creator.menu().GetMenuItems())
      items.push_back(item->IsSeparator() ? std::string("-")
                                          : std::to_string(item->GetId()) + " " +
                                                item->GetItemLabelText().ToStdString());
    if (creator.empty()) return items;
    ui.answer(chosen ? chosen : wxID_CANCEL);
    for (const int code : then) ui.answer(code);
    creator.popup();
    return items;
  }
};

}  // namespace curves_test
