/*
 * Tests the two guide bars and the corner between them by painting them and reading single pixels,
 * and by sending them mouse presses. A bar draws from two public fields, its transform and the
 * pointer's position, so a test sets these and then paints into a bitmap of known size. Pixels are
 * worked out as the origin plus millimetres times pixels per millimetre times zoom. Presses go
 * through the scripted user interface, which records the drags. One last test compares the screen
 * with the bitmap.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "ctrl/guide_bar.h"
#include "cursors.h"
#include "harness/gui_test.h"

namespace {

class GuideBarTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    load_cursors();
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("guides"), wxPoint(50, 50), wxSize(600, 400));
    // The flag chooses the direction: false for the bar along the top, true for the one down the
    // left side.
    m_top = new ctrl::GuideBar(m_frame, false);
    m_left = new ctrl::GuideBar(m_frame, true);
    m_corner = new ctrl::GuidePoint(m_frame);
    // Two columns filled row by row: corner and top bar, then left bar and an empty space. The
    // growing second column and row give the bars their length.
    auto* grid = new wxFlexGridSizer(2);
    grid->Add(m_corner, 0, wxEXPAND);
    grid->Add(m_top, 1, wxEXPAND);
    grid->Add(m_left, 1, wxEXPAND);
    grid->AddStretchSpacer();
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(1);
    m_frame->SetSizer(grid);
    m_frame->Show();
    m_frame->Layout();
  }
  void TearDown() override
  {
    // Destroying a top-level window is put off until the event loop runs, so the events are
    // processed before the base class tears down.
    m_frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  // The bar painted into a bitmap of size pixels.
  static wxImage paint(const ctrl::GuideBar& bar, const wxSize& size)
  {
    wxBitmap bitmap(size);
    {
      // The inner block ends the drawing context first, as a bitmap should not be read while a
      // memory context still has it selected.
      wxMemoryDC dc(bitmap);
      bar.draw(dc, size);
    }
    return bitmap.ConvertToImage();
  }

  // Colours as the toolkit's smoothed lines leave them.
  static bool black(const wxImage& image, int x, int y)
  {
    return image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64;
  }
  static bool white(const wxImage& image, int x, int y)
  {
    return image.GetRed(x, y) > 250 && image.GetGreen(x, y) > 250 && image.GetBlue(x, y) > 250;
  }
  static bool blue(const wxImage& image, int x, int y)
  {
    return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) > 200;
  }

  // Whether every pixel strictly inside the border is white.
  static bool blank_inside(const wxImage& image)
  {
    for (int y = 1; y < image.GetHeight() - 1; ++y)
      for (int x = 1; x < image.GetWidth() - 1; ++x)
        if (!white(image, x, y)) return false;
    return true;
  }

  // The frame owns the bars and the corner and deletes them with itself.
  wxFrame* m_frame = nullptr;
  ctrl::GuideBar* m_top = nullptr;
  ctrl::GuideBar* m_left = nullptr;
  ctrl::GuidePoint* m_corner = nullptr;
};

TEST_F(GuideBarTest, FreshBarShowsItsBackgroundInABlackBorder)
{
  const wxSize size(400, 24);
  const wxImage image = paint(*m_top, size);
  for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(399, 23), wxPoint(200, 0), wxPoint(0, 12)})
    EXPECT_TRUE(black(image, corner.x, corner.y)) << corner.x << "," << corner.y;
  EXPECT_TRUE(blank_inside(image));
  // The smallest size is a square, and its side must exceed the 7 pixels of a major tick.
  const int side = m_top->GetMinSize().y;
  EXPECT_EQ(m_top->GetMinSize().x, side);
  EXPECT_GT(side, 7);
}

TEST_F(GuideBarTest, TicksLabelsAndTheDottedMarker)
{
  gx::gui::Transform t(gx::Point2(400, 300));
  t.view.x = 50;  // page 0 at pixel 50
  t.view.y = 40;
  t.ppm = gx::Point2(4, 4);
  // With these values, n millimetres on the page are at pixel 50 + 4n on the top bar and 40 + 4n
  // on the left one.
  t.zoom = 1;  // 4 px per mm: ticks every 4 px, labels every 40 px
  m_top->m_transform = t;
  m_left->m_transform = t;
  const wxSize size(400, 24);
  wxImage image = paint(*m_top, size);
  // Major ticks are 7 pixels long at page 0 and 10 mm; a minor tick 4 pixels at 1 mm.
  EXPECT_TRUE(black(image, 50, 6));
  EXPECT_TRUE(black(image, 90, 6));
  EXPECT_TRUE(black(image, 54, 3));
  // A minor tick ends above row 5, which tells it from a major one.
  EXPECT_TRUE(white(image, 54, 5));
  // Labels ("-10" left of the origin) hold dark pixels below the major ticks.
  auto dark_below = [&](const wxImage& im, int x0, int x1) {
    for (int y = 8; y < im.GetHeight() - 1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (im.GetRed(x, y) < 128) return true;
    return false;
  };
  // The "-10" label belongs to pixel 50 - 40 = 10, the "0" label below it to pixel 50.
  EXPECT_TRUE(dark_below(image, 2, 18));
  EXPECT_TRUE(dark_below(image, 45, 55));
  // No marker for NaN; a dotted blue line at the pointer's pixel for a number.
  for (int y = 0; y < size.y; ++y) EXPECT_FALSE(blue(image, 70, y)) << y;
  m_top->m_pos = 5.5;  // pixel 50 + 22 = 72
  image = paint(*m_top, size);
  int blues = 0;
  for (int y = 0; y < size.y; ++y) blues += blue(image, 72, y);
  // Some blue but not a full column: the line is there and has gaps.
  EXPECT_GT(blues, 3);
  EXPECT_LT(blues, size.y);  // dotted, not solid

  m_left->m_pos = -2.5;  // pixel 40 - 10 = 30
  const wxImage left = paint(*m_left, wxSize(24, 300));
  EXPECT_TRUE(black(left, 6, 40));  // the major tick at page 0, across
  int left_blue = 0;
  // On the left bar the marker runs across, so the blue is counted along row 30.
  for (int x = 0; x < 24; ++x) left_blue += blue(left, x, 30);
  EXPECT_GT(left_blue, 3);
}

TEST_F(GuideBarTest, DegenerateTransformsPaintTheBackground)
{
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double window_x, origin, ppm, zoom;
  };
  // Each case spoils the transform with a NaN, an infinity or a zero. The last one is finite, but
  // puts the page about 4e10 mm away, more than a 32-bit integer can hold.
  const Case cases[] = {{nan, 0, 1, 1}, {0, nan, 1, 1}, {0, 0, nan, 1}, {0, 0, 1, inf},
                        {0, 0, 0, 1},   {0, 0, 1, 0},   {0, inf, 1, 1}, {0, -4e9, 1, 0.1}};
  for (const Case& c : cases) {
    gx::gui::Transform t(gx::Point2(2000, 20));
    t.window.x = c.window_x;
    t.view.x = c.origin;
    t.ppm = gx::Point2(c.ppm, c.ppm);
    t.zoom = c.zoom;
    m_top->m_transform = t;
    // A finite position far beyond any pixel, so the marker's conversion is strained as well.
    m_top->m_pos = 1e300;
    const wxImage image = paint(*m_top, wxSize(200, 24));
    // The bottom border in row 23 shows that painting ran to a result despite the bad values.
    EXPECT_TRUE(black(image, 100, 23)) << c.window_x << " " << c.origin << " " << c.zoom;
  }
}

TEST_F(GuideBarTest, PressesDragGuides)
{
  struct Case {
    wxWindow* window;
    const char* payload;
  };
  const Case cases[] = {{m_top, "H"}, {m_left, "V"}, {m_corner, "C"}};
  for (const Case& c : cases) {
    // A drag waits for its outcome, so one answer is queued for each press; here the drop is not
    // accepted.
    ui.answer(wxDragNone);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(c.window);
    c.window->GetEventHandler()->ProcessEvent(press);
  }
  ASSERT_EQ(ui.shown().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ui.shown()[i].kind, "drag");
    // The payload tells which part was pressed: "H" for the top bar, "V" for the left one and "C"
    // for the corner.
    EXPECT_EQ(ui.shown()[i].message, cases[i].payload);
    EXPECT_EQ(ui.shown()[i].style, 0);
  }
  EXPECT_TRUE(m_top->GetCursor().IsSameAs(cursor_moving));
  EXPECT_TRUE(m_corner->GetCursor().IsSameAs(cursor_moving));
}

TEST_F(GuideBarTest, PaintsOnScreenWhatItDraws)
{
  gx::gui::Transform t(gx::Point2(500, 300));
  t.view.x = 60;
  t.view.y = 60;
  // 10 mm are 37.8 pixels and 20 mm are 75.6, so tick and marker fall at 97.8 and 135.6 and are
  // looked for at 97 and 135.
  t.ppm = gx::Point2(3.78, 3.78);
  t.zoom = 1;
  for (ctrl::GuideBar* bar : {m_top, m_left}) {
    bar->m_transform = t;
    bar->m_pos = 20;
    bar->Refresh();
  }
  // A screenshot needs a window that is really on the screen; the update and the rounds of events
  // then let the new transform be painted.
  ASSERT_TRUE(gui_test::wait_until([&] { return m_top->IsShownOnScreen(); }));
  m_frame->Update();
  for (int i = 0; i < 5; ++i) gui_test::process_events();
  const wxImage shown = gui_test::screenshot(*m_top, "guide_bar_top");
  ASSERT_TRUE(shown.IsOk());
  // Painted at the bar's real size, so that the same pixel can be compared in both pictures.
  const wxImage drawn = paint(*m_top, m_top->GetClientSize());
  // The 10 mm tick (pixel 60 + 37) and the marker at 20 mm (pixel 135) as drawn off screen.
  EXPECT_TRUE(black(shown, 97, 3));
  EXPECT_TRUE(black(drawn, 97, 3));
  int blues = 0;
  for (int y = 0; y < shown.GetHeight(); ++y) blues += blue(shown, 135, y);
  EXPECT_GT(blues, 2);
  // Just taken as a picture; its pixels are not checked.
  gui_test::screenshot(*m_left, "guide_bar_left");
}

}  // namespace
