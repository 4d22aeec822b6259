// The rock code search-and-replace dialog with its glyph choosers and the ruler marks dialog,
// opened by their real commands, driven as a user does and closed with their own buttons.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/collect_blocks.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/layers.h>
#include <krb/rock/rock.h>

#include "action/rock.h"
#include "action/undo.h"
#include "block_dialog_fixture.h"
#include "ctrl/rock/glyph_chooser.h"
#include "dialog/block/rock_rename_dlg.h"
#include "dialog/block/ruller_dlg.h"
#include "error.h"

namespace {

using namespace block_dialog_test;
using dialog::block::RockRenameDlg;
using dialog::block::RullerDlg;
using Names = std::vector<std::wstring>;

// Tests the rock search-and-replace dialog, the glyph list box it uses and the ruler marks dialog.
// rows and layers turn a list box and a track into plain name vectors, so expectations can be
// written as literals. Where a command is tested, its scripted answer is queued first and runs
// while the command has the dialog open, which lets it check the track and the history between two
// replacements. The chooser test and the refused ruler values work on the objects directly,
// without a command. RockDialogTest supplies the same catalogue, rock track and ruler to all of
// them.
Names rows(const ctrl::rock::ListBox2& list)
{
  Names out;
  for (std::size_t n = 0; n < list.row_count(); ++n) out.push_back(list.row_name(n));
  return out;
}

// The layer names of every interval, from the top.
std::vector<Names> layers(const krb::BodyRock& track)
{
  std::vector<Names> out;
  for (gx::floating::Iterator<gx::floating::Range> it(track.ranges().first_range()); it; ++it) {
    // The entry is added before the payload is looked at, so an interval without rock data still
    // appears, as an empty list, and indices match the intervals.
    out.emplace_back();
    if (const auto* rock = dynamic_cast<const krb::RockRange*>(it->data()))
      for (const krb::rock::Layer& layer : rock->layers()) out.back().push_back(layer.name());
  }
  return out;
}

// The payload is not deleted here; insert hands it to the track's ranges. Callers pass intervals
// that follow one another without overlap.
void add_rock(krb::BodyRock& track, const gx::Range& depths, const Names& names)
{
  auto* payload = new krb::RockRange;
  for (const std::wstring& name : names) payload->layers().append(krb::rock::Layer(name));
  track.ranges().insert(depths, gx::Range::EMPTY, payload);
}

// A catalogue of "Sand" (code "SND") and "Clay" (code "CL"); a rock track using the unknown code
// "XX" in three intervals (once spelt "xx"), "Sand" before it and "Clay"; a ruler of three tick
// rows.
class RockDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override
  {
    BlockDialogTest::SetUp();
    auto doc = std::make_unique<krb::Document>();
    krb::rock::Group& group = doc->rock().insert(L"Rocks");
    for (const auto& [name, code] : {std::pair(L"Sand", L"SND"), std::pair(L"Clay", L"CL")}) {
      // Declared with the base type because insert is given the variable itself, not a moved value
      // or a pointer to the derived class.
      std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
      glyph->set_code(code);
      group.insert(glyph, nullptr);
    }
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto& rock = static_cast<krb::BodyRock&>(body.append(std::make_unique<krb::BodyRock>()));
    add_rock(rock, {0, 10}, {L"Sand", L"XX"});
    add_rock(rock, {10, 20}, {L"XX"});
    add_rock(rock, {20, 30}, {L"XX", L"Clay"});
    add_rock(rock, {30, 40}, {L"xx"});
    auto& ruller = static_cast<krb::BodyRuller&>(body.append(std::make_unique<krb::BodyRuller>()));
    // Each row is step, size and tick mark. The dialog shows them in grid columns 0, 1 and 2.
    ruller.marks().rows = {{1, 2, false}, {5, 3, false}, {10, 4, true}};
    gx::Font font = ruller.marks().font();
    // Lets the ruler test notice if OK replaced the label font along with the rows.
    font.size = 14;
    ruller.marks().set_font(font);
    open(std::move(doc));
  }
  // Fetched from the document on each call, so it can be used again after a replacement or an
  // undo.
  krb::BodyRock& rock() { return *krb::collect_blocks<krb::BodyRock>(document()).at(0); }
  krb::BodyRuller& ruller() { return *krb::collect_blocks<krb::BodyRuller>(document()).at(0); }
};

// Makes one replacement that merges layers, one that changes nothing and one that removes a layer,
// then takes the two real ones back.
TEST_F(RockDialogTest, EveryReplacementIsOneStepAndTheUsedListFollows)
{
  ui.answer(drive<RockRenameDlg>([&](RockRenameDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Search and replace");
    // "xx" has no row of its own, since letter case does not count. "XX", which the catalogue
    // lacks, stands before the catalogue's names.
    EXPECT_EQ(rows(*d.used_list()), (Names{L"XX", L"Sand", L"Clay"}));
    EXPECT_EQ(rows(*d.replacement_list()), (Names{L"<Remove>", L"Sand", L"Clay"}));
    EXPECT_FALSE(d.replace_button()->IsEnabled());
    // Rows as high as a name above its code needs at the lists' own larger font.
    for (const ctrl::rock::ListBox2* list : {d.used_list(), d.replacement_list()})
      EXPECT_GE(list->row_height, ctrl::rock::glyph_texts_height(*list));
    gui_test::screenshot(d, "rock_search_and_replace");
    // A row must be selected in both lists before the button is enabled; one choice is not enough.
    select_row(*d.used_list(), 0);
    EXPECT_FALSE(d.replace_button()->IsEnabled());
    select_row(*d.replacement_list(), 2);
    EXPECT_TRUE(d.replace_button()->IsEnabled());

    // Clicked directly and not through press, because the dialog stays open. The third interval
    // {XX, Clay} becomes {Clay}, not {Clay, Clay}.
    panel_test::click(*d.replace_button());  // XX (and xx) by Clay
    // Counted while the dialog is still open: a replacement is recorded at once and does not wait
    // for the dialog to close.
    EXPECT_EQ(action::undo_count(), 1u);
    EXPECT_EQ(action::undo_name(), L"renaming");
    EXPECT_EQ(rows(*d.used_list()), (Names{L"Sand", L"Clay"}));
    // The used list was filled anew and the selection is gone, so another replacement needs
    // another choice.
    EXPECT_FALSE(d.replace_button()->IsEnabled());
    // A name that an interval holds already joins that layer.
    EXPECT_EQ(layers(rock()),
              (std::vector<Names>{{L"Sand", L"Clay"}, {L"Clay"}, {L"Clay"}, {L"Clay"}}));

    select_row(*d.used_list(), 0);  // Sand by itself: nothing
    select_row(*d.replacement_list(), 1);
    panel_test::click(*d.replace_button());
    EXPECT_EQ(action::undo_count(), 1u);
    // The selection is dropped even when the replacement changed nothing.
    EXPECT_EQ(d.used_list()->GetSelection(), wxNOT_FOUND);

    select_row(*d.used_list(), 0);  // Sand removed
    // Row 0 of this list is "<Remove>", so the first interval goes from {Sand, Clay} to {Clay}.
    select_row(*d.replacement_list(), 0);
    panel_test::click(*d.replace_button());
    EXPECT_EQ(action::undo_count(), 2u);
    EXPECT_EQ(rows(*d.used_list()), (Names{L"Clay"}));
    EXPECT_EQ(layers(rock()), (std::vector<Names>{{L"Clay"}, {L"Clay"}, {L"Clay"}, {L"Clay"}}));
    return press(d, wxID_CANCEL);
  }));

  // True although the dialog was left by Cancel: the replacements were already made, and Cancel
  // does not take them back.
  EXPECT_TRUE(action::replace_rock_codes(rock()));
  EXPECT_EQ(ui.unanswered(), 0u);
  // The first undo brings Sand back, the second the unknown codes. Each replacement is a step of
  // its own.
  action::undo();
  EXPECT_EQ(layers(rock()),
            (std::vector<Names>{{L"Sand", L"Clay"}, {L"Clay"}, {L"Clay"}, {L"Clay"}}));
  action::undo();
  EXPECT_EQ(layers(rock())[0], (Names{L"Sand", L"XX"}));
  // The old spelling returns, not the "XX" under which the dialog listed it.
  EXPECT_EQ(layers(rock())[3], (Names{L"xx"}));
}

// Uses the list box in a bare frame, with no dialog around it.
TEST_F(RockDialogTest, ChooserListsCatalogueAndUseOnceEachInOrder)
{
  auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
  auto* list = new ctrl::rock::ListBox2(frame, wxID_ANY);
  // 32 pixels, or what a name above its code needs at the list's font.
  EXPECT_EQ(list->row_height,
            std::max(list->FromDIP(wxSize(32, 32)).y, ctrl::rock::glyph_texts_height(*list)));
  // Added after the document was opened and before any layout, so the unnamed layers are still
  // there when the list is filled.
  add_rock(rock(), {40, 50}, {L"", L"XX"});  // an empty name: one remove row
  add_rock(rock(), {50, 60}, {L""});
  list->fill_used(rock());
  EXPECT_EQ(rows(*list), (Names{L"XX", L"<Remove>", L"Sand", L"Clay"}));
  // Unnamed layers go at the next layout, every one of them.
  document().update();
  EXPECT_EQ(layers(rock())[4], (Names{L"XX"}));
  // The interval itself stays, with no layer left in it.
  EXPECT_EQ(layers(rock())[5], (Names{}));
  list->add_catalog(document().rock());
  // The catalogue is appended to the 4 rows already there without merging, so Sand and Clay now
  // appear twice and row 5 is the catalogue's Clay.
  EXPECT_EQ(list->row_count(), 6u);
  select_row(*list, 0);
  EXPECT_EQ(list->selected_name(), L"XX");
  select_row(*list, 1);
  // The remove row is shown as "<Remove>" but its name is empty, which is what tells it from a
  // real name.
  EXPECT_EQ(list->selected_name(), L"");
  select_row(*list, 5);
  EXPECT_EQ(list->selected_name(), L"Clay");
  list->clear_rows();
  list->add_checkable(document().rock());
  select_row(*list, 0);
  EXPECT_EQ(list->selected_name(), L"");
  EXPECT_FALSE(list->checked(0));
  // Also destroys the list, which is the frame's child.
  frame->Destroy();
}

// Follows the rows through typing, a refused OK, an accepted OK and an undo.
TEST_F(RockDialogTest, RulerRowsFollowTypingAndOkStoresThemInOneStep)
{
  const gx::Font font = ruller().marks().font();
  ui.answer(drive<RullerDlg>([&](RullerDlg& d) {
    wxGrid& grid = *d.grid();
    EXPECT_EQ(d.GetTitle(), "Ruler");
    // The three stored rows and one blank row at the end for a new entry.
    EXPECT_EQ(grid.GetNumberRows(), 4);
    EXPECT_EQ(grid.GetCellValue(2, 0), "10");
    EXPECT_EQ(grid.GetCellValue(2, 2), "1");
    EXPECT_EQ(grid.GetCellValue(3, 0), "");
    EXPECT_EQ(d.chess_box()->GetValue(), "");

    edit_cell(grid, 3, 2, "1");  // a tick mark alone adds no row
    EXPECT_EQ(grid.GetNumberRows(), 4);
    // A step turns the blank row into a real one, and a new blank row is added below it.
    edit_cell(grid, 3, 0, "50");
    EXPECT_EQ(grid.GetNumberRows(), 5);
    edit_cell(grid, 3, 1, "6");
    edit_cell(grid, 0, 0, "");  // one of the two cleared keeps the row
    EXPECT_EQ(grid.GetNumberRows(), 5);
    edit_cell(grid, 0, 1, "");
    // With step and size both empty, row 0 goes and the rest move up: steps 5, 10 and 50, then the
    // blank row.
    EXPECT_EQ(grid.GetNumberRows(), 4);

    // Set without a change event, so it is OK itself that has to find the bad text. press returns
    // 0 because the dialog stays open.
    grid.SetCellValue(0, 0, "abc");
    EXPECT_EQ(press(d, wxID_OK), 0);
    EXPECT_EQ(ui.shown().back().kind, "error");
    EXPECT_TRUE(ui.shown().back().message.StartsWith("Error in row 0 '"))
        << ui.shown().back().message;
    // Puts back the step this row had, so the second OK is accepted.
    grid.SetCellValue(0, 0, "5");
    type(*d.chess_box(), "2.5");
    return press(d, wxID_OK);
  }));

  EXPECT_TRUE(action::edit_ruller(ruller()));
  const std::vector<krb::BodyRullerMark>& marks = ruller().marks().rows;
  // The blank entry row is not stored.
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].step, 5);
  EXPECT_EQ(marks[2].step, 50);
  EXPECT_EQ(marks[2].size, 6);
  EXPECT_TRUE(marks[2].t);
  EXPECT_EQ(ruller().chess().step, 2.5);
  EXPECT_TRUE(ruller().marks().font().equal(font));  // the label font stays
  EXPECT_EQ(action::undo_name(), L"changing ruler");
  EXPECT_EQ(events(), 1);

  action::undo();
  EXPECT_EQ(ruller().marks().rows.size(), 3u);
  EXPECT_EQ(ruller().marks().rows[0].step, 1);
  // One undo takes back the chess step as well as the rows.
  EXPECT_TRUE(std::isnan(ruller().chess().step));
}

// Checks build_marks and apply without showing the dialog, with a new dialog for each case so that
// no entry carries over.
TEST_F(RockDialogTest, RulerRefusesStepsThatNeverEndAndSizesThatAreNoNumber)
{
  struct Case {
    const char* step;
    const char* size;
    bool accepted;
  };
  // A step has to be finite and above 0, while a size only has to be a finite number: -2 passes,
  // an empty text does not. "1e400" is too large for a double.
  const Case cases[] = {{"-1", "2", false},  {"0", "2", false},     {"abc", "2", false},
                        {"inf", "2", false}, {"1e400", "2", false}, {"1", "nan", false},
                        {"1", "inf", false}, {"1", "", false},      {"0.001", "-2", true}};
  for (const Case& c : cases) {
    RullerDlg dlg;
    dlg.set_up(ruller());
    // The second row is changed so that the message shows the row being counted from 0.
    dlg.grid()->SetCellValue(1, 0, c.step);
    dlg.grid()->SetCellValue(1, 1, c.size);
    if (!c.accepted) {
      try {
        dlg.build_marks();
        ADD_FAILURE() << c.step << " / " << c.size << " accepted";
      } catch (const Error& e) {
        // rfind with start 0 can match only at the beginning, so this means "starts with".
        EXPECT_EQ(std::string(e.what()).rfind("Error in row 1 '", 0), 0u) << e.what();
      }
      continue;
    }
    EXPECT_EQ(dlg.build_marks().at(1).step, 0.001);
  }
  // A chess step that is not a number above 0 means no chess column.
  for (const char* text : {"0", "-3", "inf", "x", ""}) {
    RullerDlg dlg;
    dlg.set_up(ruller());
    type(*dlg.chess_box(), text);
    krb::BodyRuller target;
    dlg.apply(target);
    EXPECT_TRUE(std::isnan(target.chess().step)) << text;
  }
}

}  // namespace
