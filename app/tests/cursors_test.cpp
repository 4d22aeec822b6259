/*
 * Checks the program's shared cursors after load_cursors() has filled them: which cursor each edge
 * mask gets, where the pictures' hot spots lie once shown, and what a damaged picture leads to.
 * The fixture loads the cursors anew before each test, so a test that loads bad ones cannot spoil
 * the next. Stock shapes are compared by the type GDK reports and pictures by identity, while hot
 * spots, sizes and pixels are read back from a frame on the screen.
 */
#include <set>
#include <string_view>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include "cursors.h"
#include "harness/gui_test.h"

namespace {

// What GTK was given: the stock shape, or GDK_CURSOR_IS_PIXMAP for a picture (-1 for none).
int gdk_type(const wxCursor& cursor)
{
  GdkCursor* native = cursor.IsOk() ? cursor.GetCursor() : nullptr;
  return native ? static_cast<int>(gdk_cursor_get_cursor_type(native)) : -1;
}

// A shown frame for the pointer to rest on, destroyed with the test.
class Frame {
 public:
  Frame()
      : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("cursors"), wxPoint(100, 100), wxSize(300, 200)))
  {
    m_frame->Show();
    // Show() only asks for the window; it is mapped while events are handled, so the test waits
    // before a cursor is read from it.
    EXPECT_TRUE(
        gui_test::wait_until([this] { return gtk_widget_get_mapped(m_frame->GetHandle()); }));
  }
  ~Frame()
  {
    // Destroy() only queues a top-level window for deletion, so the events are handled here to
    // delete it before the next test.
    m_frame->Destroy();
    gui_test::process_events();
  }
  wxFrame& operator*() { return *m_frame; }

 private:
  wxFrame* m_frame;
};

class CursorsTest : public ::testing::Test {
 protected:
  void SetUp() override { load_cursors(); }
};

TEST_F(CursorsTest, ResizeCursorOfEveryMask)
{
  // Indexed by mask: 1 is left, 2 top, 4 right and 8 bottom. So 3 (left and top) gives the NW-SE
  // diagonal, while opposite edges such as 5, or three edges such as 7, give the arrow. 16 lies
  // past the four bits.
  const wxStockCursor expected[17] = {
      wxCURSOR_ARROW,    wxCURSOR_SIZEWE,   wxCURSOR_SIZENS,   wxCURSOR_SIZENWSE,
      wxCURSOR_SIZEWE,   wxCURSOR_ARROW,    wxCURSOR_SIZENESW, wxCURSOR_ARROW,
      wxCURSOR_SIZENS,   wxCURSOR_SIZENESW, wxCURSOR_ARROW,    wxCURSOR_ARROW,
      wxCURSOR_SIZENWSE, wxCURSOR_ARROW,    wxCURSOR_ARROW,    wxCURSOR_ARROW /* 15: moving */,
      wxCURSOR_ARROW};
  // The stock shapes are told apart, so equal types mean the same shape.
  const std::set<int> shapes = {
      gdk_type(wxCursor(wxCURSOR_ARROW)), gdk_type(wxCursor(wxCURSOR_SIZEWE)),
      gdk_type(wxCursor(wxCURSOR_SIZENS)), gdk_type(wxCursor(wxCURSOR_SIZENWSE)),
      gdk_type(wxCursor(wxCURSOR_SIZENESW))};
  ASSERT_EQ(shapes.size(), 4u);  // wxGTK shows both diagonals alike
  for (unsigned mask = 0; mask <= 16; ++mask) {
    // 15 gives a picture, which no stock shape matches; it is checked by itself below.
    if (mask == 15) continue;
    EXPECT_EQ(gdk_type(resize_cursor(mask)), gdk_type(wxCursor(expected[mask]))) << mask;
  }
  EXPECT_TRUE(resize_cursor(15).IsSameAs(cursor_moving));
  EXPECT_EQ(gdk_type(resize_cursor(15)), GDK_CURSOR_IS_PIXMAP);
}

TEST_F(CursorsTest, RotateCursorOfEveryMask)
{
  // The same bits as for resizing, with null for the arrow; here 15 gives the arrow too.
  const wxCursor* expected[17] = {nullptr,           &cursor_rotate_l, &cursor_rotate_t,
                                  &cursor_rotate_lt, &cursor_rotate_r, nullptr,
                                  &cursor_rotate_rt, nullptr,          &cursor_rotate_b,
                                  &cursor_rotate_lb, nullptr,          nullptr,
                                  &cursor_rotate_rb, nullptr,          nullptr,
                                  nullptr,           nullptr};
  const int arrow = gdk_type(wxCursor(wxCURSOR_ARROW));
  for (unsigned mask = 0; mask <= 16; ++mask) {
    const wxCursor cursor = rotate_cursor(mask);
    if (expected[mask]) {
      // The type only says that it is a picture; identity says which one.
      EXPECT_TRUE(cursor.IsSameAs(*expected[mask])) << mask;
      EXPECT_EQ(gdk_type(cursor), GDK_CURSOR_IS_PIXMAP) << mask;
    } else {
      EXPECT_EQ(gdk_type(cursor), arrow) << mask;
    }
  }
}

TEST_F(CursorsTest, PicturesCarryTheirHotSpots)
{
  struct Case {
    wxCursor cursor;
    int x, y;
  };
  const Case cases[] = {
      {cursor_node, 1, 1},       {cursor_moving, 1, 1},     {cursor_open_hand, 6, 0},
      {cursor_close_hand, 6, 0}, {rotate_cursor(1), 1, 10}, {rotate_cursor(2), 10, 1},
      {rotate_cursor(4), 1, 10}, {rotate_cursor(8), 10, 1}, {rotate_cursor(3), 6, 6},
      {rotate_cursor(6), 12, 7}, {rotate_cursor(9), 6, 13}, {rotate_cursor(12), 12, 13},
  };
  Frame frame;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.cursor.IsOk());
    const gui_test::ShownCursor shown = gui_test::shown_cursor(*frame, c.cursor);
    // The pointer difference is the index of the failing case.
    EXPECT_EQ(shown.hot_spot, wxPoint(c.x, c.y)) << &c - cases;
    EXPECT_EQ(shown.size, wxSize(32, 32)) << &c - cases;
  }
}

res::Resource damaged_node(std::string_view name)
{
  // Static, so the bytes outlive the call that hands them out.
  static const unsigned char garbage[] = "not a picture";
  if (name == "CURSOR_NODE") return {garbage, sizeof garbage};
  return res::find(name);
}

TEST_F(CursorsTest, DamagedPictureLeavesItsCursorEmpty)
{
  load_cursors(damaged_node);
  EXPECT_FALSE(cursor_node.IsOk());
  EXPECT_TRUE(cursor_moving.IsOk());
  // A window given the empty cursor shows the default one; no assert.
  Frame frame;
  const gui_test::ShownCursor standard = gui_test::shown_cursor(*frame, wxNullCursor);
  const gui_test::ShownCursor shown = gui_test::shown_cursor(*frame, cursor_node);
  EXPECT_EQ(shown.pixels, standard.pixels);
  EXPECT_EQ(shown.hot_spot, standard.hot_spot);
  // A later load with the good pictures fills the emptied cursor again.
  load_cursors();
  EXPECT_TRUE(cursor_node.IsOk());
}

}  // namespace
