#pragma once
// Gestures that handler tests give a handler directly, and the canvas's popup answered through
// the scripted UI service: one form for every track and header handler fixture.

#include <functional>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "editor/canvas.h"
#include "editor/handler.h"
#include "harness/gui_test.h"

namespace gui_test {

inline editor::Handler::Mouse mouse_at(const int kind, const gx::Point2& point,
                                       const gx::Point2& press)
{
  editor::Handler::Mouse m;
  m.kind = kind;
  m.point = point;
  m.press = press;
  return m;
}

// A press at from, a drag to `to` and the release there, each given to h; what the release
// answered. h must live until the release (it does, unless its own release ends it).
inline bool drag_handler(editor::Handler& h, const gx::Point2& from, const gx::Point2& to)
{
  using Mouse = editor::Handler::Mouse;
  h.mouse(mouse_at(Mouse::LEFT_DOWN, from, from));
  h.mouse(mouse_at(Mouse::DRAG, to, from));
  return h.mouse(mouse_at(Mouse::LEFT_UP, to, from));
}

// Opens the canvas's menu of its active handler at point through ui, answered with chosen
// (then queues the answers of what the chosen command opens); the canvas runs the choice.
// The items shown, "" when nothing was offered and no menu showed.
inline wxString popup_canvas_menu(editor::Canvas& canvas, ScriptedUiService& ui,
                                  const gx::Point2& point, const int chosen,
                                  const std::function<void()>& then = {})
{
  canvas.popup_point = point;
  editor::MenuCreator creator(&canvas, point);
  canvas.offer_menu(creator);
  if (creator.empty()) return wxString();
  const std::size_t before = ui.shown().size();
  ui.answer(chosen);
  if (then) then();
  EXPECT_TRUE(creator.popup());
  return ui.shown().size() > before ? ui.shown()[before].message : wxString();
}

}  // namespace gui_test
