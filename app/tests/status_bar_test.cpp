#include <clocale>
#include <cmath>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include "ctrl/status_bar.h"
#include "harness/gui_test.h"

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

TEST_F(StatusBarTest, FixedWidthsAreTheSampleTexts)
{
  wxClientDC dc(m_bar);
  dc.SetFont(m_bar->GetFont());
  ASSERT_EQ(m_bar->GetFieldsCount(), 4);
  EXPECT_EQ(m_bar->GetStatusWidth(0), dc.GetTextExtent(wxS("0000.0 x 0000.0")).x);
  EXPECT_EQ(m_bar->GetStatusWidth(1), dc.GetTextExtent(wxS("000.0 m")).x);
  EXPECT_EQ(m_bar->GetStatusWidth(2), -1);
  EXPECT_EQ(m_bar->GetStatusWidth(3), dc.GetTextExtent(wxS("0000%")).x);
  EXPECT_GT(m_bar->GetStatusWidth(3), dc.GetTextExtent(wxS("100%")).x);
}

}  // namespace
