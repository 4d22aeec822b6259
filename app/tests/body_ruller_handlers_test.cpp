// The depth ruler's handlers: the chess column's drag, its removal, the ruler's menu and its
// labels' font.

#include <cmath>
#include <memory>
#include <vector>

#include <krb/block/body_ruller.h>

#include "body_columns_fixture.h"
#include "body_fixture.h"
#include "dialog/iface/ruller.h"
#include "dialog/provider.h"
#include "editor/block/body/ruller/ruller_handlers.h"

namespace {

using namespace columns_test;
namespace ruller = editor::block::body::ruller;

// A 20 mm ruler whose 4 mm chess column starts 2 mm from its left edge (no column: step NaN).
std::unique_ptr<krb::Document> ruller_sheet(double step = 1)
{
  // empty_sheet() sets body through its parameter, so it has to run before the dereference that
  // adds the ruler.
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  auto& r = add<krb::BodyRuller>(*body);
  r.set_size(20);
  // The three values are the chess column's x within the ruler, its width and its step, so it
  // covers 2 to 6 mm of the 20 mm track. A NaN step means there is no column, although x and width
  // stay set.
  r.set_chess({2, 4, step});
  return doc;
}

class RullerHandlers : public ColumnsTest {
 protected:
  // The base set-up comes first because show() needs the page it prepares; ruler() is usable only
  // once a sheet is shown.
  void SetUp() override
  {
    ColumnsTest::SetUp();
    show(ruller_sheet());
  }
  // Looks the track up again on each call, so it returns the new ruler after a test shows another
  // sheet.
  krb::BodyRuller& ruler() { return track<krb::BodyRuller>(0); }
};

TEST_F(RullerHandlers, TheChessColumnIsHitOnlyWhereItLies)
{
  const gx::Rect b = ruler().bounds();
  const double y = b.y + b.h / 2;
  EXPECT_TRUE(ruller::hit_chess(ruler(), {b.x + 2, y}));
  // Both far edges count as inside: the right one at 2 + 4 = 6 mm and the ruler's bottom. The
  // misses below lie 0.1 mm beyond the right edge and the top.
  EXPECT_TRUE(ruller::hit_chess(ruler(), {b.x + 6, b.y + b.h}));
  EXPECT_FALSE(ruller::hit_chess(ruler(), {b.x + 6.1, y}));
  EXPECT_FALSE(ruller::hit_chess(ruler(), {b.x + 3, b.y - 0.1}));
  show(ruller_sheet(gx::NaN));
  // The x and width are unchanged and would be hit at 3 mm; the NaN step alone makes this a miss.
  EXPECT_FALSE(ruller::hit_chess(ruler(), {b.x + 3, y}));
}

TEST_F(RullerHandlers, TheDragSnapsAndStaysInsideTheRuler)
{
  const double y = ruler().bounds().y + 5;
  const double x0 = ruler().bounds().x + 3;
  struct Case {
    double by, previewed;
  };
  // Each drag starts from the stored x of 2: 3.3 snaps to 3.5, -38 stops at 0, 42 stops at 20 - 4
  // = 16 so that the whole column stays inside, and 2.2 snaps back to 2.
  const Case cases[] = {{1.3, 3.5}, {-40, 0}, {40, 16}, {0.2, 2}};
  for (const Case& c : cases) {
    // A fresh handler per case, never released, so the document keeps x = 2 and the cases don't
    // build on each other.
    ruller::ChessHandler h(&editor(), &ruler());
    EXPECT_TRUE(h.mouse(at(Mouse::DRAG, {x0 + c.by, y}, {x0, y})));
    EXPECT_DOUBLE_EQ(h.x, c.previewed) << c.by;
  }
  // Released where it was: no step; released elsewhere: one "moving".
  auto* h = activate(new ruller::ChessHandler(&editor(), &ruler()));
  const std::string before = command_test::krx_form(page->document());
  // 2.2 snaps back to the stored 2, so the release finds no change to record even though the
  // pointer moved.
  h->mouse(at(Mouse::DRAG, {x0 + 0.2, y}, {x0, y}));
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {x0 + 0.2, y}, {x0, y})));
  expect_nothing(before);
  // The same handler takes a second drag after a release that recorded nothing. The clamped 16 is
  // what gets stored, not the raw 42.
  h->mouse(at(Mouse::DRAG, {x0 + 40, y}, {x0, y}));
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {x0 + 40, y}, {x0, y})));
  expect_one_step(L"moving");
  EXPECT_DOUBLE_EQ(ruler().chess().x, 16);
}

TEST_F(RullerHandlers, DeleteRemovesTheChessColumnAndLeavesNoHandler)
{
  auto* h = activate(new ruller::ChessHandler(&editor(), &ruler()));
  EXPECT_TRUE(h->remove());
  expect_one_step(L"removing");
  // Removal is stored as a NaN step; the width survives it, as the next check shows.
  EXPECT_TRUE(std::isnan(ruler().chess().step));
  EXPECT_DOUBLE_EQ(ruler().chess().w, 4);
  EXPECT_EQ(active(), nullptr);
}

// A ruler dialog that counts its showings and is always cancelled.
struct CancelledRuller : dialog::Ruller {
  int show_modal(const krb::BodyRuller&) override
  {
    ++*shown;
    return wxID_CANCEL;
  }
  void apply(krb::BodyRuller&) override {}
  // Has no initial value: cancelled_ruller() must set it before show_modal() runs, since that
  // writes through it.
  int* shown;
};

// Installs CancelledRuller for the scope, counting into shown.
dialog::ScopedProvider<dialog::Ruller> cancelled_ruller(int& shown)
{
  // The lambda holds shown by reference, so the counter must outlive the returned provider. The
  // tests declare the counter first, which makes it the last to be destroyed.
  return dialog::ScopedProvider<dialog::Ruller>([&shown](wxWindow*) {
    auto d = std::make_unique<CancelledRuller>();
    d->shown = &shown;
    return d;
  });
}

TEST_F(RullerHandlers, TheDataMenuOnlyConfiguresTheRulerAndTheFontIsAlwaysAStep)
{
  int shown = 0;
  const auto scripted = cancelled_ruller(shown);
  // Choosing the item opens the dialog once; because it is cancelled, no step may follow.
  EXPECT_EQ(popup(new ruller::RullerHandler(&editor(), &ruler()), 5999), "Configure ruler");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(steps(), 0u);
  auto* h = activate(new ruller::RullerHandler(&editor(), &ruler()));
  gx::Font font = h->font();
  // The font is passed back unchanged and still has to make a step, so set_font() can't skip equal
  // values.
  h->set_font(font);
  expect_one_step(L"changing font");
  font.size = 20;
  font.align.x = 1;  // labels never centre horizontally
  h->set_font(font);
  EXPECT_EQ(ruler().marks().font().size, 20);
  // The size is taken over, but the requested horizontal alignment of 1 comes back as mode 0.
  EXPECT_EQ(ruler().marks().font().align.x.mode, 0);
}

TEST_F(RullerHandlers, TheStructurePopupStartsWithConfigureRuller)
{
  // 15 mm from the left edge lies inside the 20 mm ruler but clear of the chess column at 2 to 6
  // mm.
  const gx::Point2 inside{ruler().bounds().x + 15, ruler().bounds().y + 5};
  const wxString items = popup(new ruller::MoveHandler(&editor(), &ruler(), inside), wxID_NONE);
  EXPECT_TRUE(items.StartsWith("Configure ruler\n")) << items;
  // The check above would also pass with a separator right after the first item, so that case is
  // ruled out here.
  EXPECT_FALSE(items.StartsWith("Configure ruler\n-")) << items;
  auto* h = activate(new ruller::MoveHandler(&editor(), &ruler(), inside));
  h->set_font(h->font());
  expect_one_step(L"changing font");
}

TEST_F(RullerHandlers, EachHandlerOffersItsItemsWithTheirIds)
{
  using body_test::Item;
  using body_test::Separator;
  // Gives the "Border" item its expected true flag in the list below.
  ruler().set_border(true);
  const gx::Point2 inside{ruler().bounds().x + 15, ruler().bounds().y + 5};
  // The same label has two ids: 5999 in the data menus and 7010 in the structure popup.
  const std::vector<Item> configure{{5999, "Configure ruler", false}};
  // The structure popup: "Configure ruler", then the block structure menu without a
  // separator between.
  const std::vector<Item> structure{{7010, "Configure ruler", false},
                                    {6999, "Add text", false},
                                    {7000, "Add table", false},
                                    {7001, "Add curves", false},
                                    {7002, "Add rock", false},
                                    {7003, "Add ruler", false},
                                    {7004, "Add graphics", false},
                                    {7005, "Add empty block", false},
                                    Separator,
                                    {7009, "Remove", false},
                                    Separator,
                                    {7007, "Rename", false},
                                    {7008, "Border", true}};
  struct Case {
    const char* handler;
    std::unique_ptr<editor::Handler> h;
    std::vector<Item> items;
  };
  Case cases[] = {
      {"ruler", std::make_unique<ruller::RullerHandler>(&editor(), &ruler()), configure},
      {"chess", std::make_unique<ruller::ChessHandler>(&editor(), &ruler()), configure},
      {"move", std::make_unique<ruller::MoveHandler>(&editor(), &ruler(), inside), structure},
  };
  for (Case& c : cases) {
    // A new recorder for each handler keeps the items of one menu out of the next comparison.
    body_test::RecordingMenu m;
    c.h->menu(m);
    EXPECT_EQ(m.items, c.items) << c.handler;
  }

  // 7010 opens the ruler's dialog; nothing else of the structure menu runs.
  int shown = 0;
  const auto scripted = cancelled_ruller(shown);
  const std::string before = command_test::krx_form(page->document());
  popup(new ruller::MoveHandler(&editor(), &ruler(), inside), 7010);
  EXPECT_EQ(shown, 1);
  expect_nothing(before);
}

}  // namespace
