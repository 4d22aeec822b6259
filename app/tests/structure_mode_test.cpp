// Structure mode in the main frame with a real pointer and keyboard: a header text dragged
// with the snap, undone with Ctrl+Z; a header table removed with Delete; Escape dropping the
// handler and then leaving the mode.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <krb/block/header.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace {

class StructureModeTest : public gui_test::DocumentFrameTest {
 protected:
  // A header holding a text at x = 10.0 mm and a table.
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    auto document = std::make_unique<krb::Document>();
    auto* header = new krb::Header;
    document->append(header);
    text = new krb::HeaderText;
    text->set_text(L"Well 1");
    header->append(text);
    text->set_bounds({10.0, 10.0, 40.0, 10.0});
    table = new krb::HeaderTable;
    table->table().from_str(L"a;b\nc;d", L';', false);
    header->append(table);
    table->set_bounds({10.0, 40.0, 24.0, 10.0});
    document->update();
    doc = document.get();
    page = &add_page(std::move(document));
    frame->SetSize(1200, 900);
    frame->Raise();
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    gui_test::process_events();
    editor::Canvas& c = canvas();
    // 2 zoom: a pixel is 0.13 mm at 96 dpi, fine enough for a drag of 3.3 mm.
    c.transform.zoom = 2;
    c.transform.view.x = 20;
    c.transform.view.y = 20;
    c.invalidate();
    page->editor().set_mode(editor::block::DocumentEditor::StructMode);
    gui_test::process_events();
  }

  editor::Canvas& canvas() { return *page->editor().canvas; }
  // The screen pixel of a page point.
  wxPoint screen(const gx::Point2& p)
  {
    const gx::gui::Transform& t = canvas().transform;
    return canvas().ClientToScreen(
        wxPoint(static_cast<int>(std::lround(t.view.x + p.x * t.zoom * t.ppm.x)),
                static_cast<int>(std::lround(t.view.y + p.y * t.zoom * t.ppm.y))));
  }
  void key(const int code, const int modifiers = wxMOD_NONE)
  {
    mouse.Char(code, modifiers);
    gui_test::process_events();
  }

  wxUIActionSimulator mouse;
  krb::Document* doc = nullptr;
  krb::HeaderText* text = nullptr;
  krb::HeaderTable* table = nullptr;
  pane::center::DocumentPage* page = nullptr;
};

TEST_F(StructureModeTest, APointerDragMovesAHeaderTextBySnappedStepsInOneUndoStep)
{
  const gx::Rect before = text->bounds();
  const gx::Point2 from{before.x + 5, before.y + 5};
  const wxPoint start = screen(from);
  const wxPoint end = screen({from.x + 3.3, from.y});
  mouse.MouseMove(start);
  gui_test::process_events();
  mouse.MouseDown();
  gui_test::process_events();
  for (int x = start.x + 2; x < end.x; x += 2) {
    mouse.MouseMove(x, start.y);
    gui_test::process_events();
  }
  mouse.MouseMove(end);
  gui_test::process_events();
  mouse.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 1; }));
  EXPECT_EQ(action::undo_name(), L"moving");
  const gx::Rect& moved = page->document()[0][0].bounds();
  EXPECT_NEAR(moved.x, 13.5, 1e-9);
  EXPECT_NEAR(moved.y, before.y, 1e-9);

  key('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 0; }));
  const gx::Rect& restored = page->document()[0][0].bounds();
  EXPECT_EQ(restored.x, before.x);
  EXPECT_EQ(restored.y, before.y);
  EXPECT_EQ(restored.w, before.w);
  EXPECT_EQ(restored.h, before.h);
}

TEST_F(StructureModeTest, DeleteRemovesTheClickedTableAndEscapeLeavesTheMode)
{
  const gx::Rect& t = table->bounds();
  mouse.MouseMove(screen({t.x + t.w / 2, t.y + t.h / 2}));
  gui_test::process_events();
  mouse.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().active != nullptr; }));
  // A click inside a block is a move by nothing, which its handler records as one step.
  const unsigned steps = action::undo_count();
  key(WXK_DELETE);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == steps + 1; }));
  EXPECT_EQ(action::undo_name(), L"removing");
  EXPECT_EQ(page->document()[0].count(), 1u);
  // The Delete that removed the table found no handler left and so reached the mode.
  EXPECT_EQ(page->editor().mode, editor::block::DocumentEditor::DataMode);

  // A click on the text makes its handler active; Escape drops it, a second one leaves
  // Structure mode.
  page->editor().set_mode(editor::block::DocumentEditor::StructMode);
  const gx::Rect& b = page->document()[0][0].bounds();
  mouse.MouseMove(screen({b.x + 2, b.y + 2}));
  gui_test::process_events();
  mouse.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().active != nullptr; }));
  key(WXK_ESCAPE);
  EXPECT_TRUE(gui_test::wait_until([&] { return canvas().active == nullptr; }));
  EXPECT_EQ(page->editor().mode, editor::block::DocumentEditor::StructMode);
  key(WXK_ESCAPE);
  EXPECT_TRUE(gui_test::wait_until(
      [&] { return page->editor().mode == editor::block::DocumentEditor::DataMode; }));
}

}  // namespace
