/*
 * Feeds offsets, view sizes and content sizes to a horizontal ctrl::ScrollBar through set_view and
 * checks its enabled state, range, thumb and position, and the offset that get_offset reads back.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "ctrl/scroll_bar.h"
#include "harness/gui_test.h"

namespace {

TEST(ScrollBarTest, OffsetsViewsAndContents)
{
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("scroll"), wxPoint(50, 50), wxSize(600, 100));
  auto* bar =
      new ctrl::ScrollBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  frame->Show();
  EXPECT_EQ(bar->GetRange(), 200);

  struct Case {
    int offset, view, content;
    bool enabled;
    int range, thumb, position, read_back;
  };
  // The content has a margin of 20 at both ends. If content + 40 exceeds the view, the range is
  // content + 40 and the position is 20 - offset: -100 gives 120. Otherwise the bar is disabled
  // and its position is half the spare room, rounded down: (501 - 300) / 2 = 100.
  const Case cases[] = {
      {0, 500, 300, false, 101, 1, 100, 100},  // fits: centred
      {0, 500, 460, false, 21, 1, 20, 20},     // content + margins equal the view
      {20, 500, 461, true, 501, 500, 0, 20},
      {19, 500, 461, true, 501, 500, 1, 19},
      {-100, 500, 1000, true, 1040, 500, 120, -100},
      {0, 501, 300, false, 101, 1, 100, 100},
      {0, 501, 301, false, 101, 1, 100, 100},
      {50, 500, 1000, true, 1040, 500, 0, 20},  // above the first position: kept at 0
  };
  for (const Case& c : cases) {
    bar->set_view(c.offset, c.view, c.content);
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.view << " " << c.content);
    EXPECT_EQ(bar->IsEnabled(), c.enabled);
    EXPECT_EQ(bar->GetRange(), c.range);
    EXPECT_EQ(bar->GetThumbSize(), c.thumb);
    EXPECT_EQ(bar->GetThumbPosition(), c.position);
    EXPECT_EQ(bar->get_offset(), c.read_back);
  }
  frame->Destroy();
  gui_test::process_events();
}

}  // namespace
