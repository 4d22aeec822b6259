// The status bar: its field texts, the room of its fixed fields, and the zoom it shows as
// the user moves between tabs.

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include "ctrl/status_bar.h"
#include "editor/block/document_editor.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_sample.h"

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("status"), wxPoint(50, 50), wxSize(800, 200));
    m_bar = new ctrl::StatusBar(m_frame, wxID_ANY, wxSTB_DEFAULT_STYLE, wxS("statusBar"));
    m_frame->SetStatusBar(m_bar);
    m_frame->Show();
  }
  void TearDown() override
  {
    m_frame->Destroy();
    gui_test::process_events();
  }

  wxFrame* m_frame = nullptr;
  ctrl::StatusBar* m_bar = nullptr;
};

TEST_F(StatusBarTest, FieldsShowPositionDepthAndZoom)
{
  const double nan = std::nan("");
  struct Case {
    gx::Point2 position;
    double depth;
    const char* field0;
    const char* field1;
  };
  const Case cases[] = {
      {{12.34, 5}, 123.46, "12.3 x 5.0", "123.5 m"},
      {{nan, 5}, 123.46, "", "123.5 m"},
      {{12.34, nan}, nan, "", ""},
      {{12.34, 5}, nan, "12.3 x 5.0", ""},
      {{INFINITY, -INFINITY}, INFINITY, "inf x -inf", "inf m"},
      {{-1.25, 0}, -0.04, "-1.2 x 0.0", "-0.0 m"},
  };
  auto check = [&] {
    for (const Case& c : cases) {
      m_bar->set_position(c.position, c.depth);
      EXPECT_EQ(m_bar->GetStatusText(0), c.field0) << c.field0;
      EXPECT_EQ(m_bar->GetStatusText(1), c.field1) << c.field1;
    }
    m_bar->set_zoom(100);
    EXPECT_EQ(m_bar->GetStatusText(3), "100%");
    m_bar->set_zoom(1000);
    EXPECT_EQ(m_bar->GetStatusText(3), "1000%");
    m_bar->set_message(wxS("a message"));
    EXPECT_EQ(m_bar->GetStatusText(2), "a message");
  };
  check();
  // wx may switch the process to a locale with a decimal comma: the texts stay the same.
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");
    check();
    std::setlocale(LC_NUMERIC, "C");
    return;
  }
  GTEST_SKIP() << "no decimal-comma locale is installed";
}

// The widest texts of the fixed fields are drawn whole: the toolkit draws a field's text two
// pixels in from either side of the field's rectangle, and the last field's text also stops
// short of the size grip (as wide as the bar's height less two).
TEST_F(StatusBarTest, TheWidestTextsFitTheirFields)
{
  m_frame->SetSize(0, 0, 1366, 200);
  gui_test::process_events();
  ASSERT_EQ(m_bar->GetFieldsCount(), 4);
  EXPECT_EQ(m_bar->GetStatusWidth(2), -1);
  struct Case {
    int field;
    const char* text;
  };
  // Depths of a deep well and positions far down a long log, negative ones too.
  const Case cases[] = {
      {0, "0000.0 x 0000.0"}, {0, "-48888.8 x -48888.8"}, {1, "000.0 m"}, {1, "1208.5 m"},
      {1, "-12888.8 m"},      {1, "98888.8 m"},           {3, "1000%"},   {3, "0000%"}};
  const auto fits = [&](const char* font) {
    SCOPED_TRACE(font);
    const int grip = m_bar->GetClientSize().y - 2;
    wxClientDC dc(m_bar);
    dc.SetFont(m_bar->GetFont());
    for (const Case& c : cases) {
      wxRect field;
      ASSERT_TRUE(m_bar->GetFieldRect(c.field, field));
      const int room = field.width - 2 * 2 - (c.field == 3 ? grip : 0);
      EXPECT_LE(dc.GetTextExtent(c.text).x, room) << c.text;
    }
  };
  fits("the bar's own font");
  // A larger font given to the bar: the fields grow with it.
  wxFont large = m_bar->GetFont();
  large.SetPointSize(large.GetPointSize() * 2);
  m_bar->SetFont(large);
  gui_test::process_events();
  fits("twice the size");
  m_bar->set_position({1234.5, 1234.5}, 999.9);
  m_bar->set_zoom(1000);
  gui_test::process_events();
  gui_test::screenshot(*m_bar, "status_bar_widest_texts");
}

}  // namespace

namespace {

using StatusBarFrameTest = gui_test::FrameTest;

int page_index(MainForm& frame, pane::center::DocumentPage& page)
{
  return frame.center->GetPageIndex(&page);
}

}  // namespace

// The zoom field follows the tab shown: a page at 21 % and one at 100 %, switched between as
// the notebook does on a click; the start page shows no zoom.
TEST_F(StatusBarFrameTest, AfterATabSwitchTheZoomIsThatOfThePageShown)
{
  MainForm& f = open_frame();
  f.SetSize(0, 0, 1366, 768);
  pane::center::DocumentPage& small = add_page(L"small.krx", gui_test::sample_sheet());
  pane::center::DocumentPage& whole = add_page(L"whole.krx", gui_test::sample_sheet());
  small.editor().canvas->transform.zoom = 0.21;
  small.editor().view_changed();
  whole.editor().canvas->transform.zoom = 1.0;
  whole.editor().view_changed();
  gui_test::process_events();
  EXPECT_EQ(f.status_bar->GetStatusText(3), "100%");

  f.center->SetSelection(page_index(f, small));
  gui_test::process_events();
  EXPECT_EQ(f.status_bar->GetStatusText(3), "21%");
  gui_test::screenshot(*f.status_bar, "status_bar_after_switch_to_21");

  f.center->SetSelection(page_index(f, whole));
  gui_test::process_events();
  EXPECT_EQ(f.status_bar->GetStatusText(3), "100%");
  gui_test::screenshot(*f.status_bar, "status_bar_after_switch_to_100");

  f.center->SetSelection(0);
  gui_test::process_events();
  EXPECT_EQ(f.status_bar->GetStatusText(3), "");
}
