// A table column's width dragged with a real pointer in Structure mode of the main frame, and
// undone with Ctrl+Z.

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_table.h>
#include <krb/document/document.h>
#include <krb/range/payloads.h>

#include "action/undo.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "pane/center/document_page.h"

namespace {

class BodyTablePointer : public gui_test::DocumentFrameTest {};

// The drag covers 3.4 mm from a width of 10, so the raw result is 13.4, and the track keeps a
// whole 13. The second column must stay at 20, which shows that the drag changes one width and
// does not trade space between neighbours.
TEST_F(BodyTablePointer, AColumnDraggedByThreePointFourMillimetresBecomesThirteenUntilUndone)
{
  auto document = std::make_unique<krb::Document>();
  auto* body = new krb::Body;
  document->append(body);
  body->set_depth({0, 100});
  auto* table = new krb::BodyTable;
  body->append(table);
  table->cols() = krb::Sizes({10, 20}, 10);
  table->set_size(30);
  // The row has one cell for each of the two columns and spans 10 to 30 m.
  table->ranges().insert({10, 30}, gx::Range::EMPTY,
                         new krb::TableRowRange({krb::ColorCell(L"a"), krb::ColorCell(L"b")}));
  document->update();
  pane::center::DocumentPage* page = &add_page(std::move(document));
  frame->SetSize(1200, 900);
  frame->Raise();
  // Screen positions are computed from the canvas further down, so the window must have its final
  // layout first.
  ASSERT_TRUE(gui_test::wait_until_laid_out(*page->editor().canvas));
  gui_test::process_events();
  editor::Canvas& c = *page->editor().canvas;
  // At zoom 2 a pixel is about 0.13 mm: 3.4 mm stays below 3.5 after rounding to pixels.
  c.transform.zoom = 2;
  c.transform.view.x = 20;
  c.transform.view.y = 20;
  c.invalidate();
  page->editor().set_mode(editor::block::DocumentEditor::StructMode);
  gui_test::process_events();
  // Page millimetres become window pixels by view + p * zoom * ppm, then screen pixels, which is
  // what the simulated pointer needs.
  const auto screen = [&](const gx::Point2& p) {
    const gx::gui::Transform& t = c.transform;
    return c.ClientToScreen(
        wxPoint(static_cast<int>(std::lround(t.view.x + p.x * t.zoom * t.ppm.x)),
                static_cast<int>(std::lround(t.view.y + p.y * t.zoom * t.ppm.y))));
  };
  // The table is looked up through the document at each call, so no reference is held across the
  // drag and the undo.
  const auto& live = [&]() -> krb::BodyTable& {
    return dynamic_cast<krb::BodyTable&>(page->document()[0][0]);
  };
  const gx::Rect b = live().bounds();
  // The first column is 10 wide, so x + 10 is the border between the two columns.
  const gx::Point2 from{b.x + 10, b.y + b.h / 2};
  const wxPoint start = screen(from);
  const wxPoint end = screen({from.x + 3.4, from.y});
  wxUIActionSimulator mouse;
  mouse.MouseMove(start);
  gui_test::process_events();
  mouse.MouseDown();
  gui_test::process_events();
  // The pointer travels in steps of 2 pixels, with events handled after each one, and stops short
  // of the end. The exact end position is sent separately, so the distance does not depend on the
  // step.
  for (int x = start.x + 2; x < end.x; x += 2) {
    mouse.MouseMove(x, start.y);
    gui_test::process_events();
  }
  mouse.MouseMove(end);
  gui_test::process_events();
  mouse.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 1; }));
  EXPECT_EQ(action::undo_name(), L"moving");
  EXPECT_EQ(live().cols().sizes, (std::vector<double>{13, 20}));

  mouse.Char('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 0; }));
  EXPECT_EQ(live().cols().sizes, (std::vector<double>{10, 20}));
}

}  // namespace
