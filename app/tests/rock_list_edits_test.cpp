// The glyph library list of the "Rocks" pane on a real document page: its menus, adding
// through the glyph editor, moves by drop, copy and paste, the legend flag, open and closed
// groups, icon sizes, drags that wait for the drag threshold, and input that is not ours.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <gx/core/geometry.h>
#include <gx/shape2/shape.h>
#include <io/encoding.h>
#include <krb/fmt/serialize.h>
#include <krb/options/options.h>
#include <testing/testdata.h>

#include <wx/clrpicker.h>
#include <wx/textctrl.h>

#include "data/data_objects.h"
#include "dialog/rock/fill_dialog.h"
#include "rock_list_fixture.h"

namespace {

using rock_list_test::add_fill;
using rock_list_test::add_glyph;
using rock_list_test::RockListTest;
using rock_list_test::sample_document;
namespace rock = ctrl::rock;

using Rows = std::vector<std::wstring>;

// Drops text on the list at the point: a "kerrin2_rockgroup" payload with group, else a
// "kerrin2_glyph" one.
void drop(rock::ListBox& list, const wxPoint& at, const std::wstring& text, const bool group)
{
  // The class of the object tells the list which kind of payload it gets, so the same text can be
  // tried as either.
  if (group) {
    data::RockGroupObject object;
    object.text = text;
    list.on_drop(at.x, at.y, &object);
  } else {
    data::GlyphObject object;
    object.text = text;
    list.on_drop(at.x, at.y, &object);
  }
}

TEST_F(RockListTest, EachRowOffersItsOwnMenu)
{
  // Without a catalogue: no rows and no menu.
  EXPECT_EQ(list().row_count(), 0u);
  list_test::mouse(list(), wxEVT_RIGHT_DOWN, 10, 10);
  EXPECT_TRUE(ui.shown().empty());

  show_document(sample_document());
  EXPECT_EQ(rows(), (Rows{L"[Rocks]", L"Sand", L"Clay", L"[Other]", L"Coal"}));
  struct Case {
    std::wstring row;
    const char* items;
  };
  // Submenu entries are indented by two spaces, "-" is a separator and "[x]" a checked entry. A
  // group row offers Rename where a glyph row offers Edit, and the legend flag, Cut and Copy
  // belong to glyph rows. The empty row text stands for the space below the last row.
  const Case cases[] = {
      {L"", "Import\nAdd group"},
      {L"[Rocks]",
       "Add\n  Add fill\n  Add hatch\n  Add image\n  Add emf\n  -\n  Add group\n"
       "Rename\n-\nPaste\n-\n[x] Small icons\n[ ] Large icons\n-\nDelete"},
      {L"Sand",
       "Add\n  Add fill\n  Add hatch\n  Add image\n  Add emf\n  -\n  Add group\n"
       "[x] Show in legend\nEdit\n-\nCut\nCopy\nPaste\n-\n"
       "[x] Small icons\n[ ] Large icons\n-\nDelete"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(popup(c.row, wxID_NONE), wxString::FromUTF8(c.items))
        << io::Encoding::wide_to_utf8(c.row);
}

TEST_F(RockListTest, AddFillKeepsTheEditorsGlyphOnlyAfterOk)
{
  struct Case {
    int button;
    Rows group;
    std::vector<std::wstring> history;  // newest first
  };
  // Added from a group row, the glyph goes to the end: Clay, then Sand. OK leaves two steps,
  // "changing glyph" first and "adding" after it; Cancel leaves neither a glyph nor a step.
  const Case cases[] = {
      {wxID_OK, {L"Clay", L"Sand"}, {L"adding", L"changing glyph"}},
      {wxID_CANCEL, {L"Clay"}, {}},
  };
  for (const Case& c : cases) {
    auto doc = std::make_unique<krb::Document>();
    add_fill(doc->rock().insert(L"Rocks"), L"Clay");
    add_fill(doc->rock().insert(L"Other"), L"Coal");
    show_document(std::move(doc));
    // The fill editor as a user fills it: name, colour, then the button.
    std::wstring default_name;
    // Name and colour are set in both cases, so the Cancel case shows that typed values are
    // dropped. The cast is by reference and throws if another dialog opens. The return code is
    // read after the button event has been handled, as that is what sets it.
    const auto fill_in = [&](wxDialog& dialog) {
      auto& fill = dynamic_cast<dialog::rock::FillDialog&>(dialog);
      default_name = fill.name_field()->GetValue().ToStdWstring();
      fill.name_field()->SetValue(wxS("Sand"));
      fill.color_picker()->SetColour(wxColour(0, 0, 255));
      wxCommandEvent press(wxEVT_BUTTON, c.button);
      press.SetEventObject(fill.FindWindow(c.button));
      fill.GetEventHandler()->ProcessEvent(press);
      return fill.GetReturnCode();
    };
    popup(L"[Rocks]", rock::ID_ADD_FILL, [&] { ui.answer(fill_in); });
    EXPECT_EQ(default_name, L"Fill");
    EXPECT_EQ(names(group(L"Rocks")), c.group);
    // The list shows the catalogue at once, before the frame hands it over again.
    EXPECT_EQ(rows()[2], c.button == wxID_OK ? L"Sand" : L"[Other]");
    std::vector<std::wstring> history;
    const auto& recorded = page->history().steps();
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
      history.push_back(it->description);
    EXPECT_EQ(history, c.history);
    if (c.button == wxID_OK) {
      EXPECT_EQ(static_cast<const krb::rock::FillGlyph*>(rock().find_glyph(L"Sand"))->color(),
                gx::Color(0, 0, 255));
    }
  }
}

TEST_F(RockListTest, AddEmfAndAddGroupAskThroughTheirDialogs)
{
  show_document(sample_document());
  // Before the glyph row's glyph.
  const auto fixture = testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf";
  popup(L"Clay", rock::ID_ADD_EMF, [&] { ui.answer_paths({fixture.wstring()}); });
  EXPECT_EQ(rows(), (Rows{L"[Rocks]", L"Sand", L"picture", L"Clay", L"[Other]", L"Coal"}));
  EXPECT_EQ(action::undo_name(), L"adding");
  // Cancelled: nothing.
  popup(L"Clay", rock::ID_ADD_EMF, [&] { ui.answer(wxID_CANCEL); });
  // From the menu below the rows: a group at the end.
  popup(L"", rock::ID_ADD_GROUP, [&] { ui.answer(command_test::type_text(wxS("Stones"))); });
  EXPECT_EQ(rows().back(), L"[Stones]");
  EXPECT_EQ(action::undo_name(), L"adding group");
  EXPECT_EQ(steps(), 2u);
}

TEST_F(RockListTest, ShowInLegendTwiceIsTwoStepsAndTheFlagAsItWas)
{
  show_document(sample_document());
  popup(L"Clay", rock::ID_SHOW_IN_LEGEND);
  EXPECT_FALSE(rock().find_glyph(L"Clay")->legend());
  // popup() returns the menu as it stood before its command ran. So this one call shows the mark
  // cleared by the first toggle and then sets the flag again, which the next line reads.
  EXPECT_NE(popup(L"Clay", rock::ID_SHOW_IN_LEGEND).Find(wxS("[ ] Show in legend")), wxNOT_FOUND);
  EXPECT_TRUE(rock().find_glyph(L"Clay")->legend());
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(action::undo_name(), L"changing glyph");
}

TEST_F(RockListTest, TheToggleClosesAGroupWithoutAStep)
{
  show_document(sample_document());
  const int n = row_of(L"[Rocks]");
  const wxRect rect = list().GetItemRect(n);
  list().Update();  // the draw places the toggle
  // A press beside the toggle selects the group and changes nothing.
  list_test::mouse(list(), wxEVT_LEFT_DOWN, rect.x + 20, rect.y + rect.height / 2);
  list_test::mouse(list(), wxEVT_LEFT_UP, rect.x + 20, rect.y + rect.height / 2);
  EXPECT_EQ(rows().size(), 5u);
  // The toggle is found from the row's right edge: in a row at x 0 that is 200 wide, the press
  // lands at 200 - 10 - 12 = 178.
  const wxPoint toggle(rect.x + rect.width - 10 - 12, rect.y + rect.height / 2);
  list_test::mouse(list(), wxEVT_LEFT_DOWN, toggle.x, toggle.y);
  list_test::mouse(list(), wxEVT_LEFT_UP, toggle.x, toggle.y);
  EXPECT_EQ(rows(), (Rows{L"[Rocks]", L"[Other]", L"Coal"}));
  // The closed state is kept in the catalogue's own group, yet it counts as no change: no step, no
  // event, and the page is not marked as modified.
  EXPECT_FALSE(group(L"Rocks").expanded());
  EXPECT_EQ(steps(), 0u);
  EXPECT_EQ(events(), 0);
  EXPECT_FALSE(page->history().modified());
}

TEST_F(RockListTest, IconSizesSetTheRowHeightAndTheChecks)
{
  show_document(sample_document());
  struct Case {
    int command;
    int height;
    const char* small;
  };
  // A row is as high as its icons plus 2: 66 for icons of 64, 50 for icons of 48. Large comes
  // first, so the small case has to bring the height back down.
  const Case cases[] = {{rock::ID_LARGE_ICONS, 66, "[ ] Small icons"},
                        {rock::ID_SMALL_ICONS, 50, "[x] Small icons"}};
  for (const Case& c : cases) {
    popup(L"Sand", c.command);
    EXPECT_EQ(list().row(row_of(L"Sand"))->height(), c.height);
    EXPECT_NE(popup(L"Sand", wxID_NONE).Find(wxString::FromUTF8(c.small)), wxNOT_FOUND);
  }
  EXPECT_EQ(steps(), 0u);
  // A size from a damaged options file stays within bounds.
  for (const auto& [size, height] : {std::pair{0u, 3}, {4000000000u, 514}}) {
    // By the same rule of size plus 2, a size of 0 is drawn as 1 (height 3) and 4000000000 as 512
    // (height 514). The option is written without telling the list, so update_items() has to run
    // before the height is read.
    krb::options().gui.icon_size = size;
    list().update_items();
    EXPECT_EQ(list().row(row_of(L"Sand"))->height(), height) << size;
  }
  // Stored sizes: 50 counts as small, 51 as large.
  for (const auto& [size, small] : {std::pair{50u, "[x] Small icons"}, {51u, "[ ] Small icons"}}) {
    // There is no update_items() here: the marks follow the stored option when the menu opens and
    // do not depend on the last command.
    krb::options().gui.icon_size = size;
    EXPECT_NE(popup(L"[Rocks]", wxID_NONE).Find(wxString::FromUTF8(small)), wxNOT_FOUND) << size;
  }
}

TEST_F(RockListTest, DroppedGlyphsAndGroupsMoveToTheTarget)
{
  struct Case {
    const char* what;
    bool group;          // a group payload
    std::wstring moved;  // the dragged glyph or group
    std::wstring target;
    Rows rows;
    unsigned steps;
  };
  // A glyph dropped on a glyph goes in front of it, on a group row to the end of that group. A
  // group dropped on a glyph row goes in front of the group that holds the glyph. The first case
  // empties Other, whose row stays. Drops that would change nothing record no step.
  const Case cases[] = {
      {"glyph on a glyph of another group",
       false,
       L"Coal",
       L"Clay",
       {L"[Rocks]", L"Sand", L"Coal", L"Clay", L"[Other]"},
       1},
      {"glyph on a group row",
       false,
       L"Sand",
       L"[Other]",
       {L"[Rocks]", L"Clay", L"[Other]", L"Coal", L"Sand"},
       1},
      {"group on a glyph row",
       true,
       L"Other",
       L"Clay",
       {L"[Other]", L"Coal", L"[Rocks]", L"Sand", L"Clay"},
       1},
      {"glyph on its own row",
       false,
       L"Clay",
       L"Clay",
       {L"[Rocks]", L"Sand", L"Clay", L"[Other]", L"Coal"},
       0},
      {"group on its own row",
       true,
       L"Rocks",
       L"[Rocks]",
       {L"[Rocks]", L"Sand", L"Clay", L"[Other]", L"Coal"},
       0},
      {"group on a row of its own glyphs",
       true,
       L"Rocks",
       L"Sand",
       {L"[Rocks]", L"Sand", L"Clay", L"[Other]", L"Coal"},
       0},
  };
  for (const Case& c : cases) {
    show_document(sample_document());
    const wxPoint at = in_row(row_of(c.target));
    // A group travels as its bare name, a glyph as its whole serialized text. The catalogue
    // already holds a glyph of that name, so the drop has to take the old one out, or Coal would
    // stand in both groups.
    drop(list(), at, c.group ? c.moved : krb::fmt::Serialize::glyph(*rock().find_glyph(c.moved)),
         c.group);
    EXPECT_EQ(rows(), c.rows) << c.what;
    EXPECT_EQ(steps(), c.steps) << c.what;
    if (c.steps) {
      EXPECT_EQ(action::undo_name(), L"moving") << c.what;
    }
  }
}

TEST_F(RockListTest, AGlyphNamedAsTheTargetButForCaseTakesItsPlace)
{
  // From another copy of the program: "clay" dropped on the row of "Clay", and on the row of
  // the last glyph of a group.
  struct Case {
    std::wstring target;
    std::wstring dropped;
    Rows rows;
  };
  // Names are matched without regard to case, and the glyph already there makes way for the
  // dropped one. "sand" on Clay removes Sand and goes in front of Clay, which is Sand's old place.
  // "CLAY" and "coal" replace the last glyph of their group, where no following glyph is left to
  // insert before, so they end up last.
  const Case cases[] = {
      {L"Clay", L"sand", {L"[Rocks]", L"sand", L"Clay", L"[Other]", L"Coal"}},
      {L"Sand", L"SAND", {L"[Rocks]", L"SAND", L"Clay", L"[Other]", L"Coal"}},
      {L"Clay", L"CLAY", {L"[Rocks]", L"Sand", L"CLAY", L"[Other]", L"Coal"}},
      {L"Coal", L"coal", {L"[Rocks]", L"Sand", L"Clay", L"[Other]", L"coal"}},
  };
  for (const Case& c : cases) {
    show_document(sample_document());
    krb::rock::FillGlyph other(c.dropped);
    // None of the sample's fills has this colour, so finding it later proves that the dropped
    // glyph came in and the old one was not just renamed.
    other.set_color(gx::Color(1, 2, 3));
    drop(list(), in_row(row_of(c.target)), krb::fmt::Serialize::glyph(other), false);
    EXPECT_EQ(rows(), c.rows) << io::Encoding::wide_to_utf8(c.dropped);
    EXPECT_EQ(static_cast<const krb::rock::FillGlyph*>(rock().find_glyph(c.dropped))->color(),
              gx::Color(1, 2, 3));
    EXPECT_EQ(steps(), 1u);
    list().Update();  // the rows draw what the catalogue holds now
  }
}

TEST_F(RockListTest, PayloadsThatAreNotOursDropNothing)
{
  show_document(sample_document());
  const std::string before = command_test::krx_form(page->document());
  const wxPoint at = in_row(row_of(L"Clay"));
  for (const wchar_t* text : {L"", L"not xml at all", L"<glyph type=\"sparkle\" name=\"X\"/>",
                              L"<glyph type=\"fill\"/>", L"\xFFFD\xFFFD<"}) {
    // Each text is tried as both kinds. As a glyph it is empty, no XML, of an unknown type,
    // without a name or broken off; as a group it names none that the catalogue has.
    drop(list(), at, text, false);
    drop(list(), at, text, true);
  }
  // Below the last row nothing is a target.
  drop(list(), wxPoint(10, list().GetClientSize().y - 2),
       krb::fmt::Serialize::glyph(*rock().find_glyph(L"Coal")), false);
  drop(list(), wxPoint(10, list().GetClientSize().y - 2), L"Other", true);
  expect_nothing(before);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(RockListTest, CopyThenPasteTwiceNumbersTheCopies)
{
  show_document(sample_document());
  popup(L"Sand", wxID_COPY);
  // What another program reads: UTF-16LE code units, no terminator.
  const gui_test::Run run =
      gui_test::run("xclip -selection clipboard -t kerrin2_glyph -o | xxd -p | tr -d '\\n'");
  ASSERT_EQ(run.status, 0) << run.err;
  // Each UTF-16 unit is written low byte first: "S" is 0x0053 and becomes "5300". The buffer holds
  // four digits and the ending null. xxd breaks its plain output into lines, which is why the
  // command above strips the newlines.
  std::string expected;
  for (const char16_t unit :
       io::Encoding::wide_to_utf16(krb::fmt::Serialize::glyph(*rock().find_glyph(L"Sand")))) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%02x%02x", unit & 0xFF, unit >> 8);
    expected += hex;
  }
  EXPECT_EQ(run.out, expected);

  // The name Sand is taken in Rocks, not in Other, so the numbering looks at the whole catalogue:
  // the first paste finds (1) free, the second (2). The clipboard still holds the text after the
  // first paste.
  popup(L"[Other]", wxID_PASTE);
  popup(L"[Other]", wxID_PASTE);
  EXPECT_EQ(names(group(L"Other")), (Rows{L"Coal", L"Sand (1)", L"Sand (2)"}));
  EXPECT_EQ(rows().back(), L"Sand (2)");
  EXPECT_EQ(steps(), 2u);
}

TEST_F(RockListTest, DoubleClicksEditGlyphsAndRenameGroups)
{
  show_document(sample_document());
  std::wstring edited;
  ui.answer([&](wxDialog& dialog) {
    edited =
        dynamic_cast<dialog::rock::FillDialog&>(dialog).name_field()->GetValue().ToStdWstring();
    return wxID_CANCEL;
  });
  wxPoint at = in_row(row_of(L"Clay"));
  list_test::mouse(list(), wxEVT_LEFT_DCLICK, at.x, at.y);
  EXPECT_EQ(edited, L"Clay");

  ui.answer(command_test::type_text(wxS("Stones")));
  at = in_row(row_of(L"[Other]"));
  list_test::mouse(list(), wxEVT_LEFT_DCLICK, at.x, at.y);
  EXPECT_EQ(rows()[3], L"[Stones]");
  EXPECT_EQ(action::undo_name(), L"renaming");
}

TEST_F(RockListTest, TheDeleteKeyRemovesTheSelectedRowAfterTheQuestion)
{
  show_document(sample_document());
  select(L"Clay");
  ui.answer(wxYES);
  list_test::key_up(list(), WXK_DELETE);
  EXPECT_EQ(rows(), (Rows{L"[Rocks]", L"Sand", L"[Other]", L"Coal"}));
  select(L"[Rocks]");
  ui.answer(wxYES);
  list_test::key_up(list(), WXK_DELETE);
  // A group takes its glyphs with it: Sand goes along with [Rocks], in one step.
  EXPECT_EQ(rows(), (Rows{L"[Other]", L"Coal"}));
  list().Update();
  EXPECT_EQ(steps(), 2u);
}

TEST_F(RockListTest, ADragStartsOnlyBeyondTheThresholdWithTheButtonHeld)
{
  show_document(sample_document());
  frame->Raise();
  gui_test::process_events();
  // GetMetric() gives -1 where the system has no such value; the lower bound keeps the threshold
  // at 1 or more.
  const int threshold = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_X, &list()), 1);
  const wxPoint sand = list().ClientToScreen(in_row(row_of(L"Sand")));
  const auto drags = [&] {
    int n = 0;
    for (const auto& s : ui.shown()) n += s.kind == "drag";
    return n;
  };
  wxUIActionSimulator pointer;
  pointer.MouseMove(sand);
  gui_test::process_events();
  // A press, a small move and the release: a click, no drag.
  pointer.MouseDown();
  pointer.MouseMove(sand + wxPoint(threshold / 2, 0));
  pointer.MouseUp();
  // The selection shows that the press has arrived. Without this wait the count below could be 0
  // just because the events were still on their way.
  gui_test::wait_until([&] { return list().GetSelection() == row_of(L"Sand"); });
  gui_test::process_events();
  EXPECT_EQ(drags(), 0);
  // Moving on without the button: nothing either.
  pointer.MouseMove(sand + wxPoint(threshold + 10, 0));
  gui_test::process_events();
  EXPECT_EQ(drags(), 0);
  // Held and moved beyond the threshold: one copy-only drag of the glyph's text. (Another
  // row, so that the press is no double click.)
  const wxPoint clay = list().ClientToScreen(in_row(row_of(L"Clay")));
  ui.answer(wxDragCancel);
  pointer.MouseMove(clay);
  pointer.MouseDown();
  pointer.MouseMove(clay + wxPoint(0, threshold + 3));
  ASSERT_TRUE(gui_test::wait_until([&] { return drags() == 1; }));
  pointer.MouseUp();
  gui_test::process_events();
  EXPECT_EQ(ui.shown().back().message,
            wxString(krb::fmt::Serialize::glyph(*rock().find_glyph(L"Clay"))));
  // Style 0 is wxDrag_CopyOnly, so the target is not offered a move.
  EXPECT_EQ(ui.shown().back().style, 0);
  EXPECT_EQ(drags(), 1);
  EXPECT_EQ(steps(), 0u);
}

// Drops what is dragged onto a row of the list itself, then paints the list, before the drag
// returns.
class DropOnList : public gui_test::ScriptedUiService {
 public:
  // The list is held by reference and must outlive the service. The point is fixed beforehand, so
  // the list must not scroll between here and the drop.
  DropOnList(rock::ListBox& list, const wxPoint& at) : m_list(list), m_at(at) {}
  wxDragResult drag(wxDataObject& data, wxWindow*, const int flags) override
  {
    EXPECT_EQ(flags, 0);
    // The drop runs inside the list's own mouse handler, which is still waiting for drag() to
    // return, so the rows change under a handler that has yet to finish.
    m_list.on_drop(m_at.x, m_at.y, &data);
    m_list.Refresh();
    m_list.Update();
    return wxDragCopy;
  }

 private:
  rock::ListBox& m_list;
  wxPoint m_at;
};

TEST_F(RockListTest, AMoveWithinTheListRebuildsTheRowsBeforeTheyDrawAgain)
{
  show_document(sample_document());
  DropOnList service(list(), in_row(row_of(L"Coal")));
  // The service is a local object, so ui has to be put back before the test ends, or the program
  // would keep a pointer to something gone.
  set_ui_service(&service);
  // A press on Sand and a move beyond the threshold with the button held.
  const wxPoint sand = in_row(row_of(L"Sand"));
  list_test::mouse(list(), wxEVT_LEFT_DOWN, sand.x, sand.y);
  wxMouseEvent motion(wxEVT_MOTION);
  motion.m_x = sand.x + 40;
  // With rows 50 high, 40 down from the middle is already on the next row, Clay. The glyph that
  // moves must still be Sand, the one pressed. The button flag is set by hand, because a move
  // without it starts no drag.
  motion.m_y = sand.y + 40;
  motion.m_leftDown = true;
  motion.SetEventObject(&list());
  list().GetEventHandler()->ProcessEvent(motion);
  set_ui_service(&ui);
  EXPECT_EQ(rows(), (Rows{L"[Rocks]", L"Clay", L"[Other]", L"Sand", L"Coal"}));
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(action::undo_name(), L"moving");
  list().Refresh();
  list().Update();
}

TEST_F(RockListTest, BadGlyphValuesStillDrawTheirRows)
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& odd = doc->rock().insert(L"Odd");
  // Zero, a negative number, NaN and a number barely above zero. The last one passes a plain test
  // for positive values, so it needs its own case.
  for (const double d : {0.0, -3.0, std::nan(""), 1e-300}) {
    auto hatch = std::make_unique<krb::rock::HatchGlyph>(L"Hatch " + std::to_wstring(odd.count()));
    hatch->set_d(d);
    add_glyph(odd, std::move(hatch));
  }
  auto shape = std::make_unique<krb::rock::ShapeGlyph>(L"NaN picture");
  gx::shape2::Group picture;
  picture.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{std::nan(""), 0, 5, std::nan("")},
                                                       gx::Pen(), gx::Brush()));
  picture.push_back(std::make_unique<gx::shape2::Polyline>(
      gx::Points2{{0, 0}, {std::nan(""), 1}, {2, 2}}, true, true, gx::Pen(), gx::Brush()));
  shape->set_image(picture);
  add_glyph(odd, std::move(shape));
  show_document(std::move(doc));
  list().Refresh();
  list().Update();
  EXPECT_EQ(rows().size(), 6u);
  // Every preview is white: the hatches draw nothing.
  for (std::size_t n = 1; n < 5; ++n) {
    // Rows 1 to 4 are the hatches. Row 0 is the group, which this cast would not fit, and row 5 is
    // the picture, whose preview is not compared.
    const wxImage preview =
        static_cast<rock::ListBox::GlyphItem*>(list().row(n))->preview().ConvertToImage();
    // A sum of 765 needs all three channels at 255. The assertion leaves the test at the first
    // other pixel instead of reporting thousands.
    for (int y = 0; y < preview.GetHeight(); ++y)
      for (int x = 0; x < preview.GetWidth(); ++x)
        ASSERT_EQ(preview.GetRed(x, y) + preview.GetGreen(x, y) + preview.GetBlue(x, y), 3 * 255)
            << n << ": " << x << ", " << y;
  }
}

TEST_F(RockListTest, PreviewsAreDrawnAgainOnlyForChangedGlyphs)
{
  show_document(sample_document());
  rock::PreviewCache& cache = list().previews();
  const std::size_t first = cache.renders();
  frame->update_panes();
  EXPECT_EQ(cache.renders(), first);
  // The colour is set on the glyph directly, without a command, so the cache has to find the
  // change by itself when the catalogue is handed over.
  static_cast<krb::rock::FillGlyph*>(rock().find_glyph(L"Clay"))->set_color(gx::Color(9, 9, 9));
  frame->update_panes();
  EXPECT_EQ(cache.renders(), first + 1);
  // The new preview of Clay replaces the old one: three glyphs, three entries, not four.
  EXPECT_EQ(cache.size(), 3u);
}

}  // namespace
