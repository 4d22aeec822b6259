// The document notebook's tabs dragged with a real pointer: document tabs change places, the
// start page stays first whatever is dragged where.

#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

#include "frame_fixture.h"
#include "pane/center/welcome_page.h"

namespace {

class NotebookTabsTest : public gui_test::FrameTest {
 protected:
  pane::center::Pane& book() { return *frame->center; }

  // The tab texts in page order, and in the order the start page's strip shows them.
  std::vector<wxString> order()
  {
    std::vector<wxString> texts;
    for (size_t i = 0; i < book().GetPageCount(); ++i) texts.push_back(book().GetPageText(i));
    return texts;
  }
  std::vector<wxString> shown_order()
  {
    std::vector<wxString> texts;
    wxAuiTabCtrl* strip = strip_of(book().find_welcome_page());
    for (size_t i = 0; strip && i < strip->GetPageCount(); ++i)
      texts.push_back(strip->GetPage(i).caption);
    return texts;
  }
  wxAuiTabCtrl* strip_of(wxWindow* page)
  {
    wxAuiTabCtrl* strip = nullptr;
    int at = 0;
    return book().FindTab(page, &strip, &at) ? strip : nullptr;
  }
  // The screen point in the middle of the page's tab, once the strip has drawn it.
  wxPoint tab_centre(wxWindow* page)
  {
    wxAuiTabCtrl* strip = nullptr;
    int at = 0;
    if (!book().FindTab(page, &strip, &at)) return {};
    gui_test::wait_until([&] { return !strip->GetPage(at).rect.IsEmpty(); });
    const wxRect tab = strip->GetPage(at).rect;
    return strip->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
  }
  // Presses on the page's tab, drags it to the point in steps and lets go.
  void drag(wxWindow* page, const wxPoint& to)
  {
    wxAuiTabCtrl* strip = strip_of(page);
    const wxPoint from = tab_centre(page);
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    gui_test::process_events();
    mouse.MouseDown();
    gui_test::process_events();
    constexpr int Steps = 12;
    for (int i = 1; i <= Steps; ++i) {
      mouse.MouseMove(from.x + (to.x - from.x) * i / Steps, from.y + (to.y - from.y) * i / Steps);
      gui_test::process_events();
      if (i == Steps / 2) {
        ASSERT_TRUE(gui_test::wait_until([&] { return strip->IsDragging(); }));
      }
    }
    mouse.MouseUp();
    ASSERT_TRUE(gui_test::wait_until([&] { return !strip->IsDragging(); }));
    gui_test::process_events();
  }
};

TEST_F(NotebookTabsTest, StartPageStaysFirstWhateverIsDragged)
{
  open_frame();
  frame->SetSize(0, 0, 1000, 700);
  frame->Raise();
  pane::center::DocumentPage& a = add_page(L"a.krx");
  pane::center::DocumentPage& b = add_page(L"b.krx");
  wxWindow* start = book().find_welcome_page();
  ASSERT_NE(start, nullptr);
  gui_test::process_events();

  struct Case {
    const char* what;
    wxWindow* dragged;
    wxWindow* onto;  // null: into the middle of the page below the tabs
    std::vector<wxString> tabs;
    wxWindow* selected;
  };
  const Case cases[] = {
      {"a document onto the start tab lands behind it",
       &b,
       start,
       {wxS("Welcome"), wxS("b.krx"), wxS("a.krx")},
       &b},
      {"the start tab onto a document does not move",
       start,
       &a,
       {wxS("Welcome"), wxS("b.krx"), wxS("a.krx")},
       start},
      {"the start tab is not split off",
       start,
       nullptr,
       {wxS("Welcome"), wxS("b.krx"), wxS("a.krx")},
       start},
      {"documents still change places", &a, &b, {wxS("Welcome"), wxS("a.krx"), wxS("b.krx")}, &a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxPoint to = c.onto ? tab_centre(c.onto)
                              : book().ClientToScreen(wxPoint(book().GetClientSize().x / 2,
                                                              book().GetClientSize().y / 2));
    drag(c.dragged, to);
    EXPECT_EQ(order(), c.tabs);
    EXPECT_EQ(shown_order(), c.tabs);
    EXPECT_EQ(book().GetPageIndex(start), 0);
    EXPECT_EQ(book().GetCurrentPage(), c.selected);
    EXPECT_EQ(strip_of(start), strip_of(&a));
  }

  // Closing every document still leaves the start page alone.
  EXPECT_TRUE(book().close_all());
  EXPECT_EQ(order(), std::vector<wxString>{wxS("Welcome")});
}

// The start page cannot be closed, so its tab shows no close button even while selected; a
// document's selected tab shows one (and is the wider for it).
TEST_F(NotebookTabsTest, TheStartTabShowsNoCloseButton)
{
  open_frame();
  frame->SetSize(0, 0, 1000, 700);
  pane::center::DocumentPage& a = add_page(L"a.krx");
  wxWindow* start = book().find_welcome_page();
  const auto width = [&](wxWindow* page) {
    wxAuiTabCtrl* strip = strip_of(page);
    strip->Refresh();
    strip->Update();
    gui_test::process_events();
    return strip->GetPage(std::size_t(strip->GetIdxFromWindow(page))).rect.width;
  };
  ASSERT_TRUE(gui_test::wait_until([&] { return tab_centre(start) != wxPoint(); }));
  book().SetSelection(book().GetPageIndex(&a));
  const int start_unselected = width(start), a_selected = width(&a);
  book().SetSelection(0);
  const int start_selected = width(start), a_unselected = width(&a);
  EXPECT_EQ(start_selected, start_unselected);
  EXPECT_GT(a_selected, a_unselected);
  gui_test::screenshot(*strip_of(start), "start_tab_selected");
}

}  // namespace
