#pragma once
// What the tests of the rock, text, table and ruler track handlers share: a page showing a
// document built in code, the handlers driven with mouse records, and the canvas's popup
// answered through the UI service.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <krb/block/body.h>

#include "command_steps.h"
#include "data/clipboard.h"
#include "editor/block/block_handler.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "handler_gestures.h"
#include "harness/answers.h"

namespace columns_test {

using command_test::add;
using Mouse = editor::Handler::Mouse;

inline Mouse at(int kind, const gx::Point2& point, const gx::Point2& press = {0, 0})
{
  Mouse m;
  m.kind = kind;
  m.point = point;
  m.press = press;
  return m;
}

// Empties the clipboard, or puts text on it.
inline void set_clipboard_text(bool text)
{
  if (text) {
    data::copy_text(L"a\tb");
    return;
  }
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
}

// A document whose body runs 0 to 100 m; its tracks go into body.
inline std::unique_ptr<krb::Document> empty_sheet(krb::Body*& body)
{
  auto doc = std::make_unique<krb::Document>();
  body = &add<krb::Body>(*doc);
  body->set_depth({0, 100});
  return doc;
}

class ColumnsTest : public command_test::StepsTest {
 protected:
  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  krb::Body& body() { return dynamic_cast<krb::Body&>(page->document()[0]); }
  template <class T>
  T& track(std::size_t index)
  {
    return dynamic_cast<T&>(body()[index]);
  }
  // The page y of depth in a track.
  static double y_of(const krb::BodyBlock& b, double depth) { return b.scaler().to_mm(depth); }

  template <class H>
  H* activate(H* h)
  {
    canvas().set_handler(h);
    return h;
  }
  editor::Handler* active() { return canvas().active; }

  // Makes h active and opens the canvas's popup at point, answered with chosen (wxID_NONE:
  // no choice), then the dialogs the command opens with the answers then queues; the items
  // as shown, "" when nothing was offered.
  wxString popup(editor::Handler* h, int chosen, const gx::Point2& point = {0, 0},
                 const std::function<void()>& then = {})
  {
    activate(h);
    return gui_test::popup_canvas_menu(canvas(), ui, point, chosen, then);
  }
};

}  // namespace columns_test
