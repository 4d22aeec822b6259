// The document mode tool bar on the real main frame: real clicks on the mode tools, the zoom
// tools and menu, the grid and depth-step menu, and nothing without a document page.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <krb/options/options.h>

#include "action/current.h"
#include "ctrl/scroll_bar.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "main_frame.h"
#include "sheet_sample.h"
#include "tool/mode/document_toolbar.h"
#include "toolbar_fixture.h"

namespace {

namespace fs = std::filesystem;
using tool::mode::DocumentToolbar;
using toolbar_test::press;

class ModeToolbarTest : public gui_test::DocumentFrameTest {
 protected:
  DocumentToolbar& bar() { return *frame->mode_toolbar; }
  editor::block::DocumentEditor& editor() { return action::current_page()->editor(); }
  // The items of the grid menu as it pops up (chosen: nothing).
  wxString grid_menu()
  {
    ui.answer(wxID_NONE);
    press(bar(), DocumentToolbar::ID_GRID);
    return ui.shown().back().message;
  }
};

TEST_F(ModeToolbarTest, WithoutADocumentPageEverythingIsDisabled)
{
  frame->update_tools();
  EXPECT_EQ(bar().editor(), nullptr);
  for (std::size_t i = 0; i < bar().GetToolCount(); ++i) {
    const wxAuiToolBarItem* item = bar().FindToolByIndex(static_cast<int>(i));
    if (item->GetKind() != wxITEM_SEPARATOR) {
      EXPECT_FALSE(bar().GetToolEnabled(item->GetId())) << item->GetId();
    }
  }
  toolbar_test::command(bar(), DocumentToolbar::ID_ZOOM_IN);
  press(bar(), DocumentToolbar::ID_GRID);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ModeToolbarTest, RealClicksSetTheModeEvenWhenItIsSet)
{
  add_page(gui_test::sample_sheet());
  frame->SetSize(1200, 800);
  ASSERT_TRUE(gui_test::wait_until([&] { return bar().IsShownOnScreen(); }));
  gui_test::process_events();
  int changes = 0;
  editor().canvas->Bind(EVT_HANDLER_CHANGED, [&](wxCommandEvent& event) {
    ++changes;
    event.Skip();
  });
  const int structure = DocumentToolbar::ID_MODE_DATA + 2;
  toolbar_test::click(bar(), structure);
  ASSERT_TRUE(gui_test::wait_until([&] { return editor().mode == 2; }));
  gui_test::process_events();
  EXPECT_TRUE(bar().GetToolToggled(structure));
  EXPECT_FALSE(bar().GetToolToggled(DocumentToolbar::ID_MODE_DATA));
  const int before = changes;
  toolbar_test::click(bar(), structure);
  ASSERT_TRUE(gui_test::wait_until([&] { return changes > before; }));
  EXPECT_EQ(editor().mode, 2);
  EXPECT_TRUE(bar().GetToolToggled(structure));
}

TEST_F(ModeToolbarTest, ZoomToolsAndMenu)
{
  add_page(gui_test::sample_sheet());
  gui_test::process_events();
  double& zoom = editor().canvas->transform.zoom;
  struct Case {
    double from;
    int id;
    bool menu;  // chosen in the zoom menu
    double to;
  };
  const Case cases[] = {
      {1.0, DocumentToolbar::ID_ZOOM_IN, false, 1.5},
      {1.5, DocumentToolbar::ID_ZOOM_OUT, false, 1.0},
      {10.0, DocumentToolbar::ID_ZOOM_IN, false, 10.0},
      {0.1, DocumentToolbar::ID_ZOOM_OUT, false, 0.1},
      {1.0, DocumentToolbar::ID_ZOOM_25 + 3, true, 1.6},
      {1.0, DocumentToolbar::ID_ZOOM_25, true, 0.25},
  };
  for (const Case& c : cases) {
    zoom = c.from;
    if (c.menu) {
      ui.answer(c.id);
      press(bar(), DocumentToolbar::ID_ZOOM, true);
    } else {
      press(bar(), c.id);
    }
    EXPECT_NEAR(zoom, c.to, 1e-9) << c.id << " from " << c.from;
    EXPECT_FALSE(editor().canvas->buffer_valid());
  }
  // The button opens the zoom menu as its arrow does.
  ui.answer(wxID_NONE);
  press(bar(), DocumentToolbar::ID_ZOOM);
  EXPECT_EQ(ui.shown().back().message,
            wxS("Fit to screen\n-\nZoom 25%\nZoom 50%\nZoom 100%\nZoom 150%\nZoom 200%"));
}

// A preset or a zoom button keeps the page point at the view's centre where it was, and the
// scroll bars show the view that results.
TEST_F(ModeToolbarTest, ZoomKeepsTheViewsCentreAndTheScrollBarsFollow)
{
  // A sheet 2 m long and 0.7 m wide: at every zoom below, the point at the centre can be
  // kept there without the view leaving the page's margins.
  std::unique_ptr<krb::Document> sheet = gui_test::sample_sheet();
  auto& body = dynamic_cast<krb::Body&>((*sheet)[1]);
  body.set_depth(gx::Range{0, 400});
  auto* wide = new krb::BodyCurves;
  wide->set_size(600);
  body.append(wide);
  sheet->update();
  add_page(std::move(sheet));
  frame->SetSize(1200, 800);
  ASSERT_TRUE(gui_test::wait_until([&] { return editor().canvas->IsShownOnScreen(); }));
  gui_test::process_events();
  editor::Canvas& canvas = *editor().canvas;
  gx::gui::Transform& t = canvas.transform;
  ASSERT_GT(t.window.h, 100);
  const gx::Point2 centre{t.window.w / 2, t.window.h / 2};
  const auto page_at_centre = [&] {
    return gx::Point2{(centre.x - t.view.x) / (t.zoom * t.ppm.x),
                      (centre.y - t.view.y) / (t.zoom * t.ppm.y)};
  };
  t.zoom = 1.0;
  t.view.x = -800;  // well into the page
  t.view.y = -2000;
  editor().view_changed();
  ASSERT_EQ(t.view.x, -800);
  ASSERT_EQ(t.view.y, -2000);

  struct Case {
    int id;
    bool menu;
    double zoom;
  };
  const Case cases[] = {{DocumentToolbar::ID_ZOOM_200, true, 2.0},
                        {DocumentToolbar::ID_ZOOM_OUT, false, 2.0 / 1.5},
                        {DocumentToolbar::ID_ZOOM_25 + 1, true, 0.5},
                        {DocumentToolbar::ID_ZOOM_IN, false, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id);
    const gx::Point2 before = page_at_centre();
    if (c.menu) {
      ui.answer(c.id);
      press(bar(), DocumentToolbar::ID_ZOOM, true);
    } else {
      press(bar(), c.id);
    }
    gui_test::process_events();
    EXPECT_NEAR(t.zoom, c.zoom, 1e-9);
    // The point that was at the centre is there still, within a pixel.
    EXPECT_NEAR(t.view.x + t.zoom * t.ppm.x * before.x, centre.x, 1.0);
    EXPECT_NEAR(t.view.y + t.zoom * t.ppm.y * before.y, centre.y, 1.0);
    // The vertical bar holds the view: the page is taller than the window at every zoom here.
    const wxScrollBar& bar = *editor().vscroll;
    ASSERT_TRUE(bar.IsEnabled());
    EXPECT_EQ(bar.GetRange(), gx::gui::to_pixel(t.view.h) + 2 * ctrl::ScrollBar::Margin);
    EXPECT_EQ(bar.GetThumbSize(), gx::gui::to_pixel(t.window.h));
    EXPECT_EQ(bar.GetThumbPosition(), ctrl::ScrollBar::Margin - gx::gui::to_pixel(t.view.y));
  }
}

TEST_F(ModeToolbarTest, GridAndDepthStepMenu)
{
  add_page(gui_test::sample_sheet());
  gui_test::process_events();
  EXPECT_EQ(grid_menu(),
            wxS("[x] No grid\n-\n[ ] Grid 0.2 mm\n[ ] Grid 0.5 mm\n[ ] Grid 1 mm\n[ ] Grid 2 mm\n"
                "[ ] Grid 5 mm\n-\n[ ] Depth step 0.05 mm\n[x] Depth step 0.1 mm\n"
                "[ ] Depth step 0.5 mm"));
  frame->update_tools();
  EXPECT_FALSE(bar().GetToolToggled(DocumentToolbar::ID_GRID));

  ui.answer(DocumentToolbar::ID_GRID_02 + 2);
  press(bar(), DocumentToolbar::ID_GRID);
  EXPECT_DOUBLE_EQ(krb::options().gui.doc_editor.grid, 1.0);
  frame->update_tools();
  EXPECT_TRUE(bar().GetToolToggled(DocumentToolbar::ID_GRID));
  wxString items = grid_menu();
  EXPECT_EQ(items.Freq('x'), 2) << items;
  EXPECT_NE(items.Find(wxS("[x] Grid 1 mm")), wxNOT_FOUND) << items;

  struct Case {
    double step;
    const char* checked;  // null: no depth step item
  };
  const Case cases[] = {
      {0.1004, "[x] Depth step 0.1 mm"}, {0.102, nullptr}, {0.05, "[x] Depth step 0.05 mm"}};
  for (const Case& c : cases) {
    krb::options().gui.depth_tolerance = c.step;
    items = grid_menu();
    const wxString steps = items.AfterLast('-');
    if (c.checked) {
      EXPECT_NE(steps.Find(c.checked), wxNOT_FOUND) << steps;
    } else {
      EXPECT_EQ(steps.Freq('x'), 0) << steps;
    }
  }
}

TEST_F(ModeToolbarTest, DepthStepSurvivesARestartTheGridDoesNot)
{
  add_page(gui_test::sample_sheet());
  gui_test::process_events();
  ui.answer(DocumentToolbar::ID_DEPTH_05);
  press(bar(), DocumentToolbar::ID_GRID);
  ui.answer(DocumentToolbar::ID_GRID_5);
  press(bar(), DocumentToolbar::ID_GRID);
  const fs::path dir = fs::temp_directory_path() / ("mode-toolbar-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  krb::options().folder = dir.wstring() + L"/";
  krb::options().save();
  krb::Options restarted;
  restarted.load(dir.wstring() + L"/");
  fs::remove_all(dir);
  EXPECT_DOUBLE_EQ(restarted.gui.depth_tolerance, 0.5);
  EXPECT_TRUE(std::isnan(restarted.gui.doc_editor.grid));
}

}  // namespace
