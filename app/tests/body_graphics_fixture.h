#pragma once
// A graphics track on a real document page for the graphics handlers' tests: a body 20 m
// deep at 1:100 (10 mm a metre) holding a 20 mm depth ruler and a 60 mm graphics track, and
// helpers that place shapes in track coordinates, feed mouse records to a handler and open
// its popup through the UI service.

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <gx/shape2/shape.h>
#include <krb/block/body.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_ruller.h>
#include <krb/document/document.h>

#include "command_steps.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "handler_gestures.h"

namespace graphics_test {

namespace graphics = editor::block::body::graphics;
using Mouse = editor::Handler::Mouse;
using command_test::add;

inline std::unique_ptr<krb::Document> graphics_sheet()
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = add<krb::Body>(*doc);
  body.set_depth({0, 20});
  body.set_scale(100);
  add<krb::BodyRuller>(body).set_size(20);
  add<krb::BodyGraphics>(body).set_size(60);
  return doc;
}

inline gx::Pen pen_of(const gx::Color& color)
{
  return gx::Pen(color, 0.5, gx::Pen::Solid);
}

// Page points survive the round trip through track coordinates up to rounding.
inline bool near_points(const gx::Points2& a, const gx::Points2& b)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 1e-9 || std::abs(a[i].y - b[i].y) > 1e-9) return false;
  return true;
}
inline bool near_point(const gx::Point2& a, const gx::Point2& b)
{
  return near_points(gx::Points2{a}, gx::Points2{b});
}

class GraphicsTest : public command_test::StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    show(graphics_sheet());
    canvas().snap_step = 0.5;
  }

 public:
  // Public, so the builders of table rows can use them.

  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  krb::BodyGraphics& track()
  {
    return *command_test::tracks<krb::BodyGraphics>(page->document()).at(0);
  }
  gx::shape2::Group& shapes() { return track().shapes(); }
  // Track coordinates (x mm from the track's left, y depth) on the page.
  gx::Point2 at(double x, double depth) { return track().shape_scaler().to_global({x, depth}); }

  // Appends s to the track's shapes and gives it back.
  template <class S>
  S& put(std::unique_ptr<S> s)
  {
    S& added = *s;
    shapes().push_back(std::move(s));
    return added;
  }
  gx::shape2::Polyline& put_line(const gx::Points2& points, bool closed = false)
  {
    return put(std::make_unique<gx::shape2::Polyline>(
        points, closed, false, pen_of(gx::Color::BLACK), gx::Brush(gx::Color::BLACK, 1)));
  }
  gx::shape2::Arrow& put_arrow(const gx::Point2& a, const gx::Point2& b)
  {
    return put(std::make_unique<gx::shape2::Arrow>(a, b, pen_of(gx::Color::BLACK), gx::ArrowEnd{}));
  }
  gx::shape2::Rect& put_rect(const gx::Rect& r)
  {
    return put(std::make_unique<gx::shape2::Rect>(r, pen_of(gx::Color::BLACK),
                                                  gx::Brush(gx::Color::BLACK, 1)));
  }
  gx::shape2::Text& put_text(const gx::Point2& p, const std::wstring& s, int align_x = 0,
                             int align_y = 0)
  {
    gx::Font font = track().font();
    font.align = gx::Align2(align_x, align_y);
    auto text = std::make_unique<gx::shape2::Text>(p, s, font);
    text->calc_bounds();
    return put(std::move(text));
  }

  // The page holds count steps, the last one named name, and one change was announced.
  void expect_steps(unsigned count, const wchar_t* name)
  {
    EXPECT_EQ(steps(), count);
    EXPECT_EQ(action::undo_name(), name);
    EXPECT_EQ(events(), 1);
  }

  // Makes h the canvas's active handler.
  template <class H>
  H* activate(H* h)
  {
    canvas().set_handler(h);
    return h;
  }
  static Mouse event(int kind, const gx::Point2& point, const gx::Point2& press)
  {
    return gui_test::mouse_at(kind, point, press);
  }
  // A press at from, a drag to `to` and the release there; what the release answered.
  static bool drag(editor::Handler& h, const gx::Point2& from, const gx::Point2& to)
  {
    return gui_test::drag_handler(h, from, to);
  }
  // Makes h active and opens the canvas's popup at point, answered with chosen; the items
  // shown, one a line ("-" a separator), or "" when nothing showed.
  // then: the answer of a dialog the chosen command opens.
  wxString popup(editor::Handler* h, int chosen, const gx::Point2& point,
                 gui_test::ScriptedUiService::DialogAnswer then = nullptr)
  {
    activate(h);
    std::function<void()> queue;
    if (then) queue = [&] { ui.answer(std::move(then)); };
    return gui_test::popup_canvas_menu(canvas(), ui, point, chosen, queue);
  }
  static void clear_clipboard()
  {
    if (wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      wxTheClipboard->Close();
    }
  }
};

}  // namespace graphics_test
