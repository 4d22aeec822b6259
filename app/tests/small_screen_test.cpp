// The main frame on small screens: at 1366 x 768 the Structure pane scrolls to every field of
// its panels, and at 800 x 600 the tool bars that no longer fit show the toolkit's overflow
// button, whose menu reaches their tools.

#include <string>

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/textctrl.h>

#include "control_steps.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "harness/held_motion.h"
#include "main_frame.h"
#include "pane/body_panel.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "sheet_sample.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"

namespace {

using SmallScreenTest = gui_test::FrameTest;

// The window's rectangle on the screen, as far as its parents show it.
wxRect shown_rect(const wxWindow& window)
{
  wxRect shown = window.GetScreenRect();
  for (const wxWindow* p = window.GetParent(); p && !p->IsTopLevel(); p = p->GetParent())
    shown.Intersect(wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()));
  return shown;
}

}  // namespace

TEST_F(SmallScreenTest, TheStructurePaneScrollsToTheDepthFields)
{
  MainForm& f = open_frame();
  f.SetSize(0, 0, 1366, 768);
  // Every side pane shown, as a user who has tried them all keeps them.
  for (wxWindow* pane :
       {f.doc_pane.host(), f.rock_pane.host(), f.print_pane.host(), f.stats_pane.host()})
    f.show_pane(pane, true);
  add_page(L"well.krx", gui_test::sample_sheet());
  gui_test::process_events();
  auto* body = control_steps::find_child<pane::BodyPanel>(f.doc_pane.host());
  ASSERT_NE(body, nullptr);
  gui_test::screenshot(f, "structure_pane_1366x768");
  wxTextCtrl* field = body->max_depth_text;
  ASSERT_NE(shown_rect(*field), field->GetScreenRect()) << "the pane is tall enough already";
  // The scroll bar shows, beside the bars rather than over them only while the pointer is
  // near it.
  const wxWindow* bars = f.doc_pane.pane().foldbars;
  EXPECT_LT(bars->GetClientSize().x, bars->GetSize().x - 4) << "no room taken by a scroll bar";
  // The wheel turned as a user turns it, with the pointer on the body's scale box: the pane
  // scrolls, and the scale stays.
  const wxString scale = body->scale_combo->GetValue();
  const wxRect box = body->scale_combo->GetScreenRect();
  const wxPoint over(box.x + box.width / 3, box.y + box.height / 2);
  for (int turn = 0; turn < 20 && shown_rect(*field) != field->GetScreenRect(); ++turn) {
    // Each notch moves the pane's contents up.
    const wxRect before = field->GetScreenRect();
    gui_test::turn_wheel(over, 5);
    ASSERT_TRUE(gui_test::wait_until([&] { return field->GetScreenRect() != before; }))
        << "turn " << turn;
  }
  EXPECT_EQ(shown_rect(*field), field->GetScreenRect()) << "the field shows whole";
  EXPECT_EQ(shown_rect(*body->min_depth_text), body->min_depth_text->GetScreenRect());
  EXPECT_EQ(body->scale_combo->GetValue(), scale);
  gui_test::screenshot(f, "structure_pane_1366x768_scrolled");
}

// Every tool of the six bars is reachable: shown whole inside the frame, or, on a bar cut at
// the frame's edge, in the menu of its overflow button.
TEST_F(SmallScreenTest, ToolBarsThatDoNotFitShowTheOverflowButton)
{
  MainForm& f = open_frame();
  wxAuiToolBar* const bars[] = {f.file_toolbar, f.mode_toolbar,  f.font_toolbar,
                                f.pen_toolbar,  f.brush_toolbar, f.curve_toolbar};
  struct Case {
    int width;
    bool some_cut;
  };
  for (const Case c : {Case{800, false}, Case{300, true}, Case{1366, false}}) {
    f.SetSize(0, 0, c.width, 600);
    gui_test::wait_until([&] { return f.GetSize().x == c.width; });
    gui_test::process_events();
    f.Refresh();
    f.Update();
    gui_test::process_events();
    gui_test::screenshot(f, "toolbars_" + std::to_string(c.width) + "x600");
    bool cut = false;
    for (wxAuiToolBar* bar : bars) {
      const wxAuiPaneInfo& pane = f.aui.GetPane(bar);
      ASSERT_TRUE(pane.IsShown()) << pane.caption;
      const wxRect shown(f.ScreenToClient(bar->GetScreenPosition()), bar->GetSize());
      EXPECT_TRUE(f.GetClientRect().Contains(shown))
          << pane.caption << " lies beyond the frame at " << c.width;
      cut = cut || bar->GetOverflowVisible();
      for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = bar->FindToolByIndex(int(i));
        // Separators and spacers hold no tool.
        if (tool->GetKind() == wxITEM_SEPARATOR || tool->GetSpacerPixels() > 0 ||
            tool->GetId() == wxID_ANY)
          continue;
        const int id = tool->GetId();
        EXPECT_TRUE(bar->GetToolFits(id) || bar->GetOverflowVisible())
            << pane.caption << " tool " << i << " at " << c.width;
      }
    }
    EXPECT_EQ(cut, c.some_cut) << c.width;
  }
}
