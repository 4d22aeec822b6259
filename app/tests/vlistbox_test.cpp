/*
 * Sends mouse, key and drag input to the two virtual list boxes and checks which row hears of it
 * and in which coordinates. The recording lists turn row calls into strings, and a test compares
 * that log with the expected one, so order and missing calls count too. With rows 20 pixels high,
 * a press at y belongs to row y / 20 and reaches it at y % 20. Drops run without a real drag: a
 * scripted target supplies the data, and drawing into a bitmap shows the drop marker.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "ctrl/vlistbox.h"
#include "data/data_objects.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using gui_test::GuiTest;

// The expected coordinates in the tests are worked out from 20 and do not follow a change of this
// constant.
constexpr int RowHeight = 20;

// A list whose rows record every call in one log, and which records its own scrolls, context
// menus and drops.
class RecordingList : public ctrl::VListBox {
 public:
  class Row : public Item {
   public:
    Row(RecordingList& list, int index) : Item(list), m_index(index) {}
    int height() const override { return RowHeight; }
    void draw(wxDC&, const wxRect&, bool) override {}
    void on_left_down(int x, int y) override
    {
      // Recorded before the throw, so the log shows that the press arrived; the click missing
      // after it shows that the list went no further with this row.
      record("left_down", x, y);
      if (log().throw_on_left_down) throw std::runtime_error("row refused");
    }
    void on_click(int x, int y) override { record("click", x, y); }
    void on_double_click(int x, int y) override { record("double_click", x, y); }
    void remove() override { record("remove", 0, 0); }

   private:
    // The cast holds because these rows are made only by RecordingList, which passes itself as the
    // list.
    RecordingList& log() const { return static_cast<RecordingList&>(m_list); }
    void record(const char* what, int x, int y) const
    {
      // A press at 7,0 in row 1 becomes "left_down 1 7,0".
      log().calls.push_back(std::string(what) + " " + std::to_string(m_index) + " " +
                            std::to_string(x) + "," + std::to_string(y));
    }
    int m_index;
  };

  RecordingList(wxWindow* parent, int rows) : VListBox(parent, wxID_ANY)
  {
    // The rows go straight into m_rows, so the list is told of them afterwards with
    // update_items().
    for (int i = 0; i < rows; ++i) m_rows.push_back(std::make_unique<Row>(*this, i));
    update_items();
  }

  bool ScrollRows(int rows) override
  {
    // Noted before the base class acts, so a request counts even when the list already stands at
    // its end and cannot move.
    scrolls.push_back(rows);
    return VListBox::ScrollRows(rows);
  }
  // The item is null when the press hit no row.
  void on_context_menu(Item* item) override { calls.push_back(item ? "menu row" : "menu null"); }
  void on_drop(int, int, wxDataObject* received) override
  {
    // Kept only to compare addresses, and noted before the throw, so a refused drop still leaves
    // its trace.
    dropped = received;
    if (throw_on_drop) throw std::runtime_error("drop refused");
  }
  // Lets marked() call the list's drawing of one row directly, without a paint event.
  void draw_row(wxDC& dc, const wxRect& rect, size_t n) const { OnDrawItem(dc, rect, n); }

  std::vector<std::string> calls;
  std::vector<int> scrolls;
  wxDataObject* dropped = nullptr;
  bool throw_on_left_down = false;
  bool throw_on_drop = false;
};

// A drop target whose fetch fills the composite with one format, or fails.
class ScriptedDropTarget : public ctrl::VListBox::DropTarget {
 public:
  using DropTarget::DropTarget;
  // Has to be set before OnData() is called: an empty function would throw when fetch() calls it.
  std::function<bool(wxDataObject&)> fill;

 protected:
  bool fetch() override { return fill(*GetDataObject()); }
};

// A frame holding a list of rows, 200 x height pixels.
struct ListOnScreen {
  // Declared before list, because members are built in this order and the list needs the frame as
  // its parent. The frame deletes the list as its child window.
  list_test::Frame frame;
  RecordingList* list;
  explicit ListOnScreen(int rows, int height = 100) : list(new RecordingList(frame.get(), rows))
  {
    list->SetSize(0, 0, 200, height);
    // Sets the inner area exactly, so that a border does not shift the edge distances the tests
    // count on.
    list->SetClientSize(200, height);
    gui_test::process_events();
  }
};

TEST_F(GuiTest, VListBoxRoutesPressesToTheirRows)
{
  struct Case {
    const char* what;
    int y;
    bool throws;
    std::vector<std::string> calls;
    int selection;
    int errors;
  };
  // Three rows end at y 60. So y 20 is row 1 at 0, y 59 is row 2 at 19, and y 70 hits nothing and
  // leaves the selection at -1. The throwing row at y 25 is still selected, but gets no click.
  const Case cases[] = {
      {"first pixel line of row 1", 20, false, {"left_down 1 7,0", "click 1 7,0"}, 1, 0},
      {"last pixel line of row 2", 59, false, {"left_down 2 7,19", "click 2 7,19"}, 2, 0},
      {"below the last row", 70, false, {}, -1, 0},
      {"a throwing row", 25, true, {"left_down 1 7,5"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListOnScreen screen(3);
    RecordingList& list = *screen.list;
    list.throw_on_left_down = c.throws;
    // The messages pile up over the cases of the loop, so only the growth during this press is
    // compared.
    const std::size_t shown_before = ui.shown().size();
    EXPECT_FALSE(list_test::mouse(list, wxEVT_LEFT_DOWN, 7, c.y));
    EXPECT_EQ(list.calls, c.calls);
    EXPECT_EQ(list.GetSelection(), c.selection);
    EXPECT_EQ(list.HasFocus(), c.selection >= 0);
    EXPECT_EQ(ui.shown().size() - shown_before, static_cast<std::size_t>(c.errors));
    if (c.errors) {
      EXPECT_EQ(ui.shown().back().kind, "error");
      EXPECT_EQ(ui.shown().back().message, wxS("row refused"));
    }
  }
}

TEST_F(GuiTest, VListBoxRoutesRightPressesDoubleClicksAndKeys)
{
  ListOnScreen screen(3);
  RecordingList& list = *screen.list;
  // y 90 lies below the 60 pixels of rows, so the menu is asked for without an item and no row
  // becomes selected.
  EXPECT_TRUE(list_test::mouse(list, wxEVT_RIGHT_DOWN, 5, 90));
  EXPECT_FALSE(list_test::key_up(list, WXK_DELETE));  // nothing selected: nothing called
  EXPECT_TRUE(list_test::key_up(list, 'A'));          // reaches the toolkit
  // y 45 falls in row 2 and selects it, which is why the next Delete logs "remove 2 0,0".
  EXPECT_TRUE(list_test::mouse(list, wxEVT_RIGHT_DOWN, 5, 45));
  EXPECT_FALSE(list_test::key_up(list, WXK_DELETE));
  int toolkit_double_clicks = 0;
  list.Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent&) { ++toolkit_double_clicks; });
  list_test::mouse(list, wxEVT_LEFT_DCLICK, 3, 4);
  // The row's own double_click call does not replace the toolkit's list event: both happen, once
  // each.
  EXPECT_EQ(toolkit_double_clicks, 1);
  EXPECT_EQ(list.calls, (std::vector<std::string>{"menu null", "menu row", "remove 2 0,0",
                                                  "double_click 0 3,4"}));
}

TEST_F(GuiTest, VListBoxScrollsWhileDraggingNearItsEdges)
{
  struct Case {
    int height, y;
    std::vector<int> scrolls;
  };
  // The scroll zones are 30 pixels deep: at height 100, y 29 scrolls up and 30 does not, 71
  // scrolls down and 70 does not. At height 50 the zones overlap, so y 25 is below 30 and above 20
  // and asks for both, up first.
  const Case cases[] = {
      {100, 0, {-1}}, {100, 29, {-1}}, {100, 30, {}},
      {100, 71, {1}}, {100, 70, {}},   {50, 25, {-1, 1}},
  };
  for (const Case& c : cases) {
    // A new list for each case, so its scroll log starts empty; 20 rows make 400 pixels, far more
    // than either height shows.
    ListOnScreen screen(20, c.height);
    EXPECT_TRUE(screen.list->on_drag_over(10, c.y));
    EXPECT_EQ(screen.list->scrolls, c.scrolls) << c.height << " " << c.y;
  }
}

// Whether the row's top line is black from its left end (the line's last point is not drawn,
// as on any device context), and the line below is white.
bool marked(const RecordingList& list, size_t n)
{
  // The rows draw nothing themselves, so on the white bitmap a black pixel can only come from the
  // list's marker.
  wxBitmap bitmap = list_test::white_bitmap(200, RowHeight);
  {
    // The block ends the device context, which lets go of the bitmap before it is converted.
    wxMemoryDC dc(bitmap);
    dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);  // pixels are compared
    list.draw_row(dc, wxRect(0, 0, 200, RowHeight), n);
  }
  const wxImage image = bitmap.ConvertToImage();
  bool black = true;
  for (int x = 0; x < 199; ++x) {
    black =
        black && image.GetRed(x, 0) == 0 && image.GetGreen(x, 0) == 0 && image.GetBlue(x, 0) == 0;
    EXPECT_EQ(image.GetRed(x, 1), 255);
  }
  return black;
}

TEST_F(GuiTest, VListBoxMarksTheRowUnderADragUntilItLeavesOrDrops)
{
  ListOnScreen screen(3);
  RecordingList& list = *screen.list;
  // Nothing here is deleted by hand: the composite owns its components, the drop target owns the
  // composite, and the window owns the target. The raw pointers stay usable as long as the list
  // lives.
  auto* composite = new wxDataObjectComposite;
  composite->Add(new wxTextDataObject, true);
  auto* group = new data::RockGroupObject;
  composite->Add(group);
  auto* target = new ScriptedDropTarget(composite, list);
  list.SetDropTarget(target);

  // y 45 is in row 2, so that row carries the marker and row 0 does not.
  list.on_drag_over(10, 45);
  EXPECT_FALSE(marked(list, 0));
  EXPECT_TRUE(marked(list, 2));
  list.on_drag_leave();
  EXPECT_FALSE(marked(list, 2));

  // A failed fetch: no drop, the marker stays until the drag leaves.
  list.on_drag_over(10, 45);
  target->fill = [](wxDataObject&) { return false; };
  EXPECT_EQ(target->OnData(10, 45, wxDragCopy), wxDragNone);
  EXPECT_EQ(list.dropped, nullptr);
  EXPECT_TRUE(marked(list, 2));

  // The component of the received format reaches on_drop, and the marker goes.
  const std::wstring payload = L"Sand";
  target->fill = [&](wxDataObject& data) {
    // A second object of the same type produces the bytes, which then enter the composite under
    // the group's format, as data from another program would.
    data::RockGroupObject source;
    source.text = payload;
    std::vector<char> buffer(source.GetDataSize());
    source.GetDataHere(buffer.data());
    return data.SetData(group->GetFormat(), buffer.size(), buffer.data());
  };
  EXPECT_EQ(target->OnData(10, 45, wxDragCopy), wxDragCopy);
  // Comparing addresses shows that the list got the component itself, not the composite around it.
  EXPECT_EQ(list.dropped, group);
  EXPECT_EQ(group->text, payload);
  EXPECT_FALSE(marked(list, 2));

  // A throwing drop is reported once and ends the drag all the same.
  list.on_drag_over(10, 45);
  list.throw_on_drop = true;
  EXPECT_EQ(target->OnData(10, 45, wxDragCopy), wxDragCopy);
  // A total of one message also proves that the failed fetch further up reported nothing.
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message, wxS("drop refused"));
  EXPECT_FALSE(marked(list, 2));
}

// A VListBox2 whose rows record the releases that reach them.
class ClickList : public ctrl::VListBox2 {
 public:
  class Row : public Item {
   public:
    // This list takes the row height through the constructor, where the other one asks a height()
    // override.
    Row(ClickList& list, int index) : Item(list, RowHeight), m_index(index) {}
    void draw(wxDC&, const wxRect&, bool) override {}
    // hit is counted from the row's own top, rect from the top of the list: a release at y 39
    // gives hit.y 19 and rect.y 20.
    void on_click(const wxPoint& hit, const wxRect& rect) override
    {
      // Row 2 throws before it records, so a release on it shows up only as a message.
      if (m_index == 2) throw std::runtime_error("click refused");
      static_cast<ClickList&>(m_list).clicks.push_back(
          std::to_string(m_index) + " " + std::to_string(hit.x) + "," + std::to_string(hit.y) +
          " top " + std::to_string(rect.y));
    }

   private:
    int m_index;
  };

  explicit ClickList(wxWindow* parent) : VListBox2(parent, wxID_ANY)
  {
    for (int i = 0; i < 3; ++i) m_rows.push_back(std::make_unique<Row>(*this, i));
    // The control draws and hit-tests by its item count, which starts at 0 and does not follow
    // m_rows by itself.
    SetItemCount(m_rows.size());
  }
  std::vector<std::string> clicks;
};

TEST_F(GuiTest, VListBox2ReleasesReachTheRowAtAnyX)
{
  list_test::Frame frame;
  auto* list = new ClickList(frame.get());
  list->SetSize(0, 0, 200, 100);
  gui_test::process_events();
  EXPECT_FALSE(list_test::mouse(*list, wxEVT_LEFT_UP, 0, 20));
  EXPECT_FALSE(list_test::mouse(*list, wxEVT_LEFT_UP, 190, 39));
  // x 5000 is far outside the 200 pixel width and still counts as a release on row 0, since only y
  // chooses the row.
  EXPECT_FALSE(list_test::mouse(*list, wxEVT_LEFT_UP, 5000, 5));
  EXPECT_FALSE(list_test::mouse(*list, wxEVT_LEFT_UP, 50, 60));  // below the last row
  EXPECT_EQ(list->clicks,
            (std::vector<std::string>{"1 0,0 top 20", "1 190,19 top 20", "0 5000,5 top 0"}));
  // Also makes sure that the single message expected below comes from the throwing row.
  EXPECT_TRUE(ui.shown().empty());
  list_test::mouse(*list, wxEVT_LEFT_UP, 50, 45);  // a throwing row is reported
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message, wxS("click refused"));
}

}  // namespace
