// The menus of the body's frame: the structure menu (add tracks, remove, rename, border) of
// the body, its tracks and a table's sub-block, "Show edges" of the interval tracks, and the
// menu of a track whose body has no depth yet. Items are compared with their ids; the real
// popup goes through the UI service.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>

#include "body_fixture.h"
#include "editor/block/body/frame/no_data_handler.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "harness/answers.h"

namespace {

using body_test::Item;
using body_test::Separator;
namespace frame = editor::block::body::frame;

// Compares the menus the frame handlers build with lists of expected items, then runs commands by
// id and checks the tracks, the recorded step and which handler stays active. The expected lists
// are put together from a part for adding tracks and a part for the block's own commands, so a
// missing or misplaced group shows up as a difference. Commands act on the canvas's active
// handler, so a test activates one before choosing. A command that asks for a value needs its
// answer queued beforehand.
std::unique_ptr<krb::EmptyBlock> named(const wchar_t* name)
{
  auto track = std::make_unique<krb::EmptyBlock>();
  track->set_name(name);
  return track;
}

// Each item is an id, a label and its check mark. The order matters, because the vectors are
// compared element by element.
const std::vector<Item> add_items{{6999, "Add text", false},       {7000, "Add table", false},
                                  {7001, "Add curves", false},     {7002, "Add rock", false},
                                  {7003, "Add ruler", false},      {7004, "Add graphics", false},
                                  {7005, "Add empty block", false}};

// The leading separator parts these items from the "Add" group when the two are joined, and
// remains as the first item where a block has no such group. The list follows the order shown, in
// which 7009 comes before 7007.
std::vector<Item> own_items(bool border)
{
  return {Separator,
          {7009, "Remove", false},
          Separator,
          {7007, "Rename", false},
          {7008, "Border", border}};
}

// Takes the left list by value, so a chain of additions builds a new vector and leaves add_items
// unchanged.
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BodyMenus : public body_test::BodyTest {
 protected:
  krb::Body& show_abc()
  {
    return show_body(gx::Range{0, 100}, named(L"A"), named(L"B"), named(L"C"));
  }
  // A comma follows each name because default names such as "Empty block" contain spaces and would
  // run together.
  std::string order()
  {
    std::string names;
    for (krb::Block& b : body()) names += std::string(b.name().begin(), b.name().end()) + ",";
    return names;
  }
  gx::Point2 inside(const krb::Block& b) { return {b.bounds().x + 1, b.bounds().y + 1}; }
};

TEST_F(BodyMenus, EachFrameHandlerOffersTheStructureMenuOfItsBlock)
{
  auto table = std::make_unique<krb::BodyTable>();
  table->append(std::make_unique<krb::BodyColors>());
  auto rock = std::make_unique<krb::BodyRock>();
  // Cleared so the first comparison sees the item unchecked; it is set further down to see the
  // same item checked.
  rock->set_show_edges(false);
  show_body(gx::Range{0, 100}, named(L"A"), std::move(table), std::move(rock));
  track(0).set_border(true);
  auto& t = track<krb::BodyTable>(1);
  t.set_border(false);

  frame::StructBaseHandler on_body(&editor(), &body());
  frame::MoveBlockHandler on_track(&editor(), &track(0), inside(track(0)));
  // The handler gets both the table and its sub-block. Its menu shows the border of the sub-block
  // t[0], not that of the table.
  frame::MoveSubBlockHandler on_sub(&editor(), &t, &t[0], inside(t[0]));
  frame::RangesMoveHandler on_rock(&editor(), &track<krb::BodyRock>(2), inside(track(2)));
  EXPECT_EQ(items(on_body), add_items + own_items(body().border()));
  EXPECT_EQ(items(on_track), add_items + own_items(true));
  // A sub-block is no track of the body: no "Add" items, the separator first.
  EXPECT_EQ(items(on_sub), own_items(t[0].border()));
  const std::vector<Item> show_edges{{7011, "Show edges", false}};
  EXPECT_EQ(items(on_rock), add_items + own_items(track(2).border()) + show_edges);
  track<krb::BodyRock>(2).set_show_edges(true);
  // The same handler is asked again after the flag changed, so the check mark must be read
  // whenever a menu is built, not when the handler is made.
  EXPECT_EQ(items(on_rock).back(), (Item{7011, "Show edges", true}));
}

TEST_F(BodyMenus, AddItemsInsertLeftOfTheClickedTrackOrAtTheEndFromTheBody)
{
  show_abc();
  activate(new frame::MoveBlockHandler(&editor(), &track(1), inside(track(1))));
  choose(7001);
  // The clicked track is B at index 1. The new track takes that index and pushes B and C one place
  // to the right.
  EXPECT_EQ(order(), "A,Curves,B,C,");
  EXPECT_NE(dynamic_cast<krb::BodyCurves*>(&track(1)), nullptr);
  expect_one_step(L"adding column");

  // The body's own handler has no clicked track to insert before, so the new block goes after C.
  activate(new frame::StructBaseHandler(&editor(), &body()));
  choose(7005);
  EXPECT_EQ(order(), "A,Curves,B,C,Empty block,");
}

TEST_F(BodyMenus, RemoveFromThePopupRemovesTheTrackAndRunsNothingAfterIt)
{
  show_abc();
  const wxString shown =
      popup(new frame::MoveBlockHandler(&editor(), &track(1), inside(track(1))), 7009);
  EXPECT_EQ(shown,
            "Add text\nAdd table\nAdd curves\nAdd rock\nAdd ruler\nAdd graphics\nAdd empty "
            "block\n-\nRemove\n-\nRename\nBorder");
  EXPECT_EQ(order(), "A,C,");
  // The handler belonged to the removed track and must not remain active once that track is gone.
  EXPECT_EQ(canvas().active, nullptr);
  expect_one_step(L"removing");
  // The popup was the only thing shown: "Rename" asked nothing.
  EXPECT_EQ(ui.shown().size(), 1u);
}

TEST_F(BodyMenus, BorderIsCheckedWhenSetAndFlipsInOneStep)
{
  show_abc();
  // The first round starts with the border set and clears it, the second starts without it and
  // sets it again, so both directions of the flip are covered.
  for (const bool set : {true, false}) {
    track(0).set_border(set);
    auto* h = activate(new frame::MoveBlockHandler(&editor(), &track(0), inside(track(0))));
    EXPECT_EQ(items(*h).back(), (Item{7008, "Border", set}));
    // The undo list grows from round to round, so the count is compared with the one taken just
    // before the command.
    const unsigned before = steps();
    choose(7008);
    EXPECT_EQ(track(0).border(), !set);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(action::undo_name(), L"changing border");
  }
}

TEST_F(BodyMenus, ShowEdgesFlipsTheFlagInOneStep)
{
  show_body(gx::Range{0, 100}, std::make_unique<krb::BodyCurves>());
  auto& curves = track<krb::BodyCurves>(0);
  ASSERT_TRUE(curves.show_edges());
  activate(new frame::RangesMoveHandler(&editor(), &curves, inside(curves)));
  choose(7011);
  // The track is looked up again instead of read through the earlier reference.
  EXPECT_FALSE(track<krb::BodyCurves>(0).show_edges());
  expect_one_step(L"edges visibility");
  // "Rename" of the same menu runs the rename alone.
  ui.answer(gui_test::type_text("Logs"));
  choose(7007);
  EXPECT_EQ(track(0).name(), L"Logs");
  EXPECT_FALSE(track<krb::BodyCurves>(0).show_edges());
}

TEST_F(BodyMenus, TheNoDataMenuSetsTheMaxDepthAndThenGivesWay)
{
  show_body(gx::Range::EMPTY, std::make_unique<krb::BodyCurves>());
  // An empty depth range leaves the body practically without height, which is the state this menu
  // is meant for.
  ASSERT_LT(body().bounds().h, 0.001);
  auto* h = activate(new frame::NoDataHandler(&editor(), &track(0)));
  body_test::RecordingMenu m;
  h->menu(m);
  EXPECT_EQ(m.caption, "Curves");
  EXPECT_EQ(m.items, (std::vector<Item>{{5000, "Import", false},
                                        {5033, "Paste", false},
                                        Separator,
                                        {6000, "Set max depth", false}}));
  // The base knows no import.
  choose(5000);
  // Choosing the import here changes nothing: the handler stays active, and the step count checked
  // below is still zero.
  EXPECT_EQ(canvas().active, h);
  // A cancelled dialog must leave the handler in place and record no step.
  ui.answer(wxID_CANCEL);
  choose(6000);
  EXPECT_EQ(canvas().active, h);
  EXPECT_EQ(steps(), 0u);
  ui.answer(gui_test::type_text("50"));
  choose(6000);
  // Once 50 is stored the body has a depth, so the handler for a track without data is dropped
  // from the canvas.
  EXPECT_EQ(canvas().active, nullptr);
  expect_one_step(L"Changing max depth");
  EXPECT_EQ(body().depth().max, 50);
}

}  // namespace
