// The table structure and column colour rules dialogs, opened by their real commands, driven
// as a user does and closed with their own buttons.

#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/aui/auibar.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_table.h>
#include <krb/block/collect_blocks.h>
#include <krb/document/document.h>
#include <krb/options/options.h>
#include <krb/range/payloads.h>

#include "action/table.h"
#include "action/undo.h"
#include "block_dialog_fixture.h"
#include "ctrl/grid/color_value_grid.h"
#include "dialog/block/column_color_dlg.h"
#include "dialog/block/table_struct_dlg.h"
#include "main_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace block_dialog_test;
using dialog::block::BodyTableStructDlg;
using dialog::block::ColumnColorDlg;

// Tests the table structure dialog and the dialog that colours a column by rules, together with
// the rule matching and the stored colour templates behind it. Each test that needs a table calls
// open_table with its own texts. It then queues the scripted answer before running the command, or
// works on a dialog object directly. Answers for menus and name prompts opened from within the
// colour dialog are queued inside the running lambda, in the order they will be asked for.
// Templates live in the global options, not in the document, so tests that use them clear the list
// first.
const gx::Color Yellow(255, 255, 0);

// A table track of two 10 mm columns and one row per text (10 depth units each), the texts
// in column 1; the table font blue.
class TableDialogTest : public BlockDialogTest {
 protected:
  // Called by the tests and not by SetUp, because each needs other rows. Two texts give the depths
  // 0 to 10 and 10 to 20; an empty list gives a table without rows.
  void open_table(const std::vector<std::wstring>& texts)
  {
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto& table = static_cast<krb::BodyTable&>(body.append(std::make_unique<krb::BodyTable>()));
    gx::Font font = table.font();
    // Blue differs from the black of a new cell, so a cell given the font colour can be told from
    // one left alone.
    font.color = gx::Color::BLUE;
    table.set_font(font);
    double depth = 0;
    for (const std::wstring& text : texts) {
      std::vector<krb::ColorCell> cells{krb::ColorCell(L"n"), krb::ColorCell(text)};
      // The row object is not deleted here; insert hands it to the table's ranges.
      table.ranges().insert({depth, depth + 10}, gx::Range::EMPTY,
                            new krb::TableRowRange(std::move(cells)));
      depth += 10;
    }
    open(std::move(doc));
  }
  krb::BodyTable& live() { return *krb::collect_blocks<krb::BodyTable>(document()).at(0); }
  // Returns a copy of the cells, so call it again after a change. n must be below the number of
  // rows, as the iterator is not checked.
  std::vector<krb::ColorCell> row(std::size_t n)
  {
    gx::floating::Iterator<gx::floating::Range> it(live().ranges().first_range());
    for (std::size_t i = 0; i < n; ++i) ++it;
    return static_cast<krb::TableRowRange*>(it->data())->cells();
  }
  // Looks at the table's direct children only.
  std::size_t samples_lines()
  {
    std::size_t count = 0;
    for (const krb::Block& child : live())
      if (dynamic_cast<const krb::BodyColors*>(&child)) ++count;
    return count;
  }
};

// Covers the limits between the spin controls, the stored result, a save and reload, removal of
// the sample line, and Cancel.
TEST_F(TableDialogTest, StructureKeepsFromAndToApartAndOkResizesTheTable)
{
  open_table({L"a", L"b"});
  ui.answer(drive<BodyTableStructDlg>([](BodyTableStructDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Table properties");
    EXPECT_EQ(d.count_spin()->GetValue(), 2);
    EXPECT_EQ(d.from_spin()->GetValue(), 1);
    EXPECT_EQ(d.to_spin()->GetValue(), 2);
    EXPECT_FALSE(d.samples_box()->GetValue());
    EXPECT_EQ(d.sample_spin()->GetValue(), 1);
    EXPECT_EQ(d.chess_field()->GetValue(), "*");
    EXPECT_EQ(d.dots_field()->GetValue(), "");
    // The sample column and the chess mask can be edited only while the samples box is ticked.
    EXPECT_FALSE(d.sample_spin()->IsEnabled());
    EXPECT_FALSE(d.chess_field()->IsEnabled());
    EXPECT_TRUE(d.ok_button()->IsEnabled());

    // From and To are now both 1. OK needs To to be greater than From.
    spin(*d.to_spin(), 1);
    EXPECT_FALSE(d.ok_button()->IsEnabled());
    // The count goes up first to make room for column 5 in the other two controls.
    spin(*d.count_spin(), 5);
    spin(*d.from_spin(), 4);
    spin(*d.to_spin(), 5);
    EXPECT_TRUE(d.ok_button()->IsEnabled());
    spin(*d.count_spin(), 4);  // To follows the count down
    EXPECT_EQ(d.to_spin()->GetValue(), 4);
    // To has fallen to 4, which is also From, so OK goes off without either of them being touched.
    EXPECT_FALSE(d.ok_button()->IsEnabled());
    spin(*d.from_spin(), 1);
    EXPECT_TRUE(d.ok_button()->IsEnabled());

    set_check(*d.samples_box(), true);
    EXPECT_TRUE(d.chess_field()->IsEnabled());
    // Replaces the "*" shown at first. An empty mask is a value of its own and must not turn back
    // into "*".
    type(*d.chess_field(), "");
    return press(d, wxID_OK);
  }));

  EXPECT_TRUE(action::edit_table_struct(live()));
  EXPECT_EQ(events(), 1);  // laid out
  // The table grew from two columns to four, and the new ones are 10 wide like the old.
  EXPECT_EQ(live().cols().sizes, (std::vector<double>{10, 10, 10, 10}));
  // The dialog counts columns from 1 and the table from 0: From 1 and To 4 are stored as 0 and 3.
  EXPECT_EQ(live().column_range().min, 0);
  EXPECT_EQ(live().column_range().max, 3);
  EXPECT_EQ(live().chess_mask(), L"");
  // The cells of the existing rows grow along with the columns.
  EXPECT_EQ(row(0).size(), 4u);
  EXPECT_EQ(row(1).size(), 4u);
  EXPECT_EQ(action::undo_name(), L"changing table struct");
  ASSERT_EQ(samples_lines(), 1u);
  // The new line was appended, so it is the last child.
  const krb::Block& line = *std::prev(live().end());
  // The line stands one column width, 10, to the right of the table's left edge and runs over its
  // whole height.
  EXPECT_DOUBLE_EQ(line.bounds().x, live().bounds().x + 10);
  EXPECT_DOUBLE_EQ(line.bounds().w, 1.0);
  EXPECT_DOUBLE_EQ(line.bounds().h, live().bounds().h);

  // Empty masks stay empty through the file.
  const fs::path path = testing_support::scratch_dir("block_dialogs") / "table.krx";
  document().save_krx(path.wstring());
  const krb::Document reread(path.wstring(), true);
  const krb::BodyTable& stored = *krb::collect_blocks<const krb::BodyTable>(reread).at(0);
  EXPECT_EQ(stored.chess_mask(), L"");
  EXPECT_EQ(stored.dots_mask(), L"");

  // Clearing the box removes that one line; another child stays.
  live().append(std::make_unique<krb::BodyColors>());
  ui.answer(drive<BodyTableStructDlg>([](BodyTableStructDlg& d) {
    EXPECT_TRUE(d.samples_box()->GetValue());
    set_check(*d.samples_box(), false);
    return press(d, wxID_OK);
  }));
  EXPECT_TRUE(action::edit_table_struct(live()));
  // There were two such children before OK: the dialog's own line and the one appended by hand.
  EXPECT_EQ(samples_lines(), 1u);

  // Cancel leaves table and history alone.
  const unsigned steps = action::undo_count();
  ui.answer(drive<BodyTableStructDlg>([](BodyTableStructDlg& d) {
    spin(*d.count_spin(), 9);
    return press(d, wxID_CANCEL);
  }));
  EXPECT_FALSE(action::edit_table_struct(live()));
  EXPECT_EQ(live().cols().sizes.size(), 4u);
  EXPECT_EQ(action::undo_count(), steps);
}

// A spin control clamps a value outside its range, so a table of 150 columns would shrink on OK
// unless set_up widened the range. One column checks the lower end.
TEST_F(TableDialogTest, StructureCountRangeHoldsTheTablesOwnCount)
{
  open_table({});
  for (const std::size_t columns : {std::size_t(150), std::size_t(1)}) {
    live().cols().sizes.assign(columns, 5.0);
    BodyTableStructDlg dlg;
    dlg.set_up(live());
    EXPECT_EQ(dlg.count_spin()->GetValue(), static_cast<int>(columns));
    // Nothing was edited in between, so the count has to come out as it went in.
    dlg.apply(live());
    EXPECT_EQ(live().cols().sizes.size(), columns);
  }
}

// One rule with one text. NaN in from or to means that limit is not set, and an empty equal means
// there is no text to compare with.
struct RuleCase {
  double from;
  double to;
  const wchar_t* equal;
  const wchar_t* text;
  bool taken;
};

TEST_F(TableDialogTest, ColourRulesTakeTextsByIntervalOrEqualText)
{
  const double no = gx::NaN;
  // Both limits are included, so From 3 To 5 takes 3, 4 and 5. "> 7" is taken by that rule too,
  // and "> 6" even by From 5 To 3, where a plain 4 is not. Spaces around a number do not matter,
  // but the Equal text has to match exactly in case, spaces and digits. A rule with no condition
  // takes nothing, and "inf" does not count as a number.
  const RuleCase cases[] = {
      {3, 5, L"", L"3", true},          {3, 5, L"", L"4", true},
      {3, 5, L"", L"5", true},          {3, 5, L"", L"6", false},
      {3, 5, L"", L"> 7", true},        {5, 3, L"", L"4", false},
      {5, 3, L"", L"> 6", true},        {10, no, L"", L"10", true},
      {10, no, L"", L"> 10", true},     {10, no, L"", L"<1", false},
      {10, no, L"", L">>11", false},  // one '>' only
      {no, 3, L"", L"<3", true},        {no, 3, L"", L" 2 ", true},
      {no, 3, L"", L"<<2", false},      {no, no, L"abc", L"ABC", false},
      {no, no, L"abc", L"abc ", false}, {no, no, L"abc", L"abc", true},
      {no, no, L"5", L"5.0", false},    {3, 5, L"", L"", false},
      {no, 3, L"", L"", false},         {no, no, L"x", L"", false},
      {3, no, L"", L"inf", false},      {no, no, L"", L"1", false},
  };
  for (const RuleCase& c : cases) {
    // The order is text colour, background, From, To, Equal. The colours play no part in matching.
    const ColumnColorDlg::Rule rule{gx::Color::RED, Yellow, c.from, c.to, c.equal};
    EXPECT_EQ(ColumnColorDlg::matches(c.text, rule), c.taken)
        << "from " << c.from << " to " << c.to << " equal '" << wxString(c.equal) << "' text '"
        << wxString(c.text) << "'";
  }
}

// Runs the dialog twice: first with two overlapping rules, then with none.
TEST_F(TableDialogTest, ColourRulesColourTheColumnFromTheFirstMatchingRule)
{
  open_table({L"4", L"9", L"abc"});
  ui.answer(drive<ColumnColorDlg>([](ColumnColorDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Column color");
    ctrl::ColorValueGrid& grid = *d.grid();
    EXPECT_EQ(grid.GetNumberRows(), 1);
    // Columns 2, 3 and 4 of the grid are From, To and Equal. Editing the blank last row makes it a
    // rule and adds a new blank one, so two rules end with three rows.
    edit_cell(grid, 0, 2, "3");  // From 3 To 5: red on yellow
    edit_cell(grid, 0, 3, "5");
    grid.set_text_color(0, gx::Color::RED);
    grid.set_background_color(0, Yellow);
    edit_cell(grid, 1, 2, "0");  // From 0: green, also taking "4" but below the first
    grid.set_text_color(1, gx::Color::GREEN);
    EXPECT_EQ(grid.GetNumberRows(), 3);
    return press(d, wxID_OK);
  }));
  // The column is counted from 0, so 1 is the one holding the texts.
  EXPECT_TRUE(action::edit_column_colors(live(), 1));
  // "4" fits both rules and takes its colours from the upper one.
  EXPECT_EQ(row(0)[1].color, gx::Color::RED);
  EXPECT_EQ(row(0)[1].back_color, Yellow);
  EXPECT_EQ(row(1)[1].color, gx::Color::GREEN);
  // The second rule was given no background, which comes out as white.
  EXPECT_EQ(row(1)[1].back_color, gx::Color::WHITE);
  EXPECT_EQ(row(2)[1].color, gx::Color::BLUE);   // no rule: the table font on white
  EXPECT_EQ(row(0)[0].color, gx::Color::BLACK);  // other columns keep theirs
  EXPECT_EQ(action::undo_name(), L"changing color");

  // An empty grid: every cell the font colour on white.
  ui.answer(drive<ColumnColorDlg>([](ColumnColorDlg& d) { return press(d, wxID_OK); }));
  // The grid opens empty again, so OK also wipes the colours of the run before.
  EXPECT_TRUE(action::edit_column_colors(live(), 1));
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(row(n)[1].color, gx::Color::BLUE);
    EXPECT_EQ(row(n)[1].back_color, gx::Color::WHITE);
  }
}

// The tool of the dialog's tool bar, pressed.
void press_tool(ColumnColorDlg& d, const int id)
{
  // Tools of this kind of bar are not windows that could be clicked, so the event is sent to the
  // bar. The call returns after the handler has run, including any menu or prompt it opened.
  wxCommandEvent event(wxEVT_TOOL, id);
  event.SetEventObject(d.tools());
  d.tools()->ProcessWindowEvent(event);
}

// Saves two templates under one name, overwrites the first, loads the second, removes the first
// and then cancels the dialog.
TEST_F(TableDialogTest, ColourTemplatesChangeTheOptionsAtOnceWhateverClosesTheDialog)
{
  open_table({L"4"});
  // The options are global to the process. Starting empty makes the menu ids used below
  // predictable.
  krb::options().color_templates.clear();
  ui.answer(drive<ColumnColorDlg>([&](ColumnColorDlg& d) {
    ctrl::ColorValueGrid& grid = *d.grid();
    edit_cell(grid, 0, 4, "abc");
    grid.set_text_color(0, gx::Color::RED);
    edit_cell(grid, 1, 2, "1.5");
    edit_cell(grid, 1, 3, "2");

    // Saving under a new name asks twice, so two answers are queued: first the menu choice, then
    // the text for the name prompt.
    ui.answer(wxID_SAVEAS);  // Save as... "Rules"
    ui.answer(command_test::type_text("Rules"));
    press_tool(d, ColumnColorDlg::ID_SAVE);
    ui.answer(wxID_SAVEAS);  // the same name again: a second template
    ui.answer(command_test::type_text("Rules"));
    press_tool(d, ColumnColorDlg::ID_SAVE);
    EXPECT_EQ(ui.shown().back().kind, "dialog");

    // Equal was the only condition of row 0, so clearing it removes that rule.
    edit_cell(grid, 0, 4, "");  // one rule left, saved into the first template
    // Template ids in the menu count from 6000 in list order: 6000 is the first, 6001 the second.
    ui.answer(6000);
    press_tool(d, ColumnColorDlg::ID_SAVE);

    ui.answer(6001);  // the second template comes back with both rules
    press_tool(d, ColumnColorDlg::ID_LOAD);
    // Two rules and the blank entry row.
    EXPECT_EQ(grid.GetNumberRows(), 3);
    EXPECT_EQ(grid.get_equal(0), L"abc");
    EXPECT_EQ(grid.get_from(1), 1.5);

    ui.answer(6000);  // removed; the grid stays
    press_tool(d, ColumnColorDlg::ID_REMOVE);
    EXPECT_EQ(grid.GetNumberRows(), 3);
    // The menu is closed without a choice. It is opened only so that its recorded text can show
    // that a single "Rules" is left.
    ui.answer(wxID_NONE);
    press_tool(d, ColumnColorDlg::ID_LOAD);
    EXPECT_EQ(ui.shown().back().message, "Load Rules");
    return press(d, wxID_CANCEL);
  }));
  // False, because the table was not changed. The template changes are kept all the same.
  EXPECT_FALSE(action::edit_column_colors(live(), 1));

  const std::vector<krb::ColorTemplate>& templates = krb::options().color_templates;
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_EQ(templates[0].name, L"Rules");
  // Two rules identify the survivor as the second template, since the first had been overwritten
  // with one rule.
  ASSERT_EQ(templates[0].items.size(), 2u);
  EXPECT_EQ(templates[0].items[0].color, gx::Color::RED);
  EXPECT_EQ(templates[0].items[0].equal, L"abc");
  EXPECT_EQ(templates[0].items[1].range.min, 1.5);
  EXPECT_EQ(templates[0].items[1].range.max, 2);
  // A limit left blank is stored as NaN, not as 0.
  EXPECT_TRUE(std::isnan(templates[0].items[0].range.min));

  // table.xml written and read back holds the same templates.
  const fs::path path = testing_support::scratch_dir("block_dialogs") / "table.xml";
  krb::options().save_table(path.wstring());
  // A separate object, so the values can only come from the file and not from the global options.
  krb::Options read;
  read.load_table(path.wstring());
  ASSERT_EQ(read.color_templates.size(), 1u);
  EXPECT_EQ(read.color_templates[0].name, L"Rules");
  ASSERT_EQ(read.color_templates[0].items.size(), 2u);
  EXPECT_EQ(read.color_templates[0].items[0].equal, L"abc");
  EXPECT_EQ(read.color_templates[0].items[0].color, gx::Color::RED);
  EXPECT_EQ(read.color_templates[0].items[1].range.min, 1.5);
  EXPECT_EQ(read.color_templates[0].items[1].range.max, 2);
}

// Text in an open cell editor is not yet in the grid. Both the tool and OK have to take it over
// before they read the rules.
TEST_F(TableDialogTest, ARuleStillBeingTypedCountsForOkAndForTheTools)
{
  open_table({L"4", L"9"});
  krb::options().color_templates.clear();
  // Typed into the entry row's editor, which is still open when the button is pressed.
  const auto typing = [](ctrl::ColorValueGrid& grid, int row, int col, const wxString& text) {
    grid.SetGridCursor(row, col);
    grid.EnableCellEditControl();
    wxGridCellEditor* editor = grid.GetCellEditor(row, col);
    // The value goes into the editor's control and not into the cell, so no change event is sent.
    // The reference cast throws if the editor uses another kind of control.
    dynamic_cast<wxTextEntry&>(*editor->GetControl()).SetValue(text);
    // GetCellEditor returns the editor with an added reference, which the caller has to release.
    editor->DecRef();
  };
  ui.answer(drive<ColumnColorDlg>([&](ColumnColorDlg& d) {
    ctrl::ColorValueGrid& grid = *d.grid();
    typing(grid, 0, 4, "9");
    ui.answer(wxID_SAVEAS);
    ui.answer(command_test::type_text("Nines"));
    press_tool(d, ColumnColorDlg::ID_SAVE);
    // Saving turned the typed text into a rule, and a new blank row followed.
    EXPECT_EQ(grid.GetNumberRows(), 2);
    grid.set_text_color(0, gx::Color::RED);
    // This editor is still open when OK is pressed.
    typing(grid, 1, 2, "0");
    grid.set_text_color(1, gx::Color::GREEN);
    return press(d, wxID_OK);
  }));
  EXPECT_TRUE(action::edit_column_colors(live(), 1));
  // "4" fits only From 0 and turns green. "9" fits both rules, and the upper one, Equal "9", makes
  // it red.
  EXPECT_EQ(row(0)[1].color, gx::Color::GREEN);
  EXPECT_EQ(row(1)[1].color, gx::Color::RED);
  ASSERT_EQ(krb::options().color_templates.size(), 1u);
  // The template was saved before the second rule was typed, so it holds one.
  ASSERT_EQ(krb::options().color_templates[0].items.size(), 1u);
  EXPECT_EQ(krb::options().color_templates[0].items[0].equal, L"9");
}

// Runs the same steps for both dialogs: Help, read the opened page, then Cancel.
TEST_F(TableDialogTest, HelpOpensTheDialogsPageOfTheHelpBookAndTheDialogStaysOpen)
{
  open_table({L"4"});
  struct Case {
    const wchar_t* page;
    std::function<bool()> command;
  };
  const Case cases[] = {
      {L"body/table_options.html", [&] { return action::edit_table_struct(live()); }},
      {L"body/table_color.html", [&] { return action::edit_column_colors(live(), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.page));
    wxString opened;
    // With wxDialog as the type, drive accepts either dialog.
    ui.answer(drive<wxDialog>([&](wxDialog& d) {
      // 0 means that the dialog is still open after Help.
      EXPECT_EQ(press(d, wxID_HELP), 0);
      wxHtmlHelpWindow* help = frame->help().GetHelpWindow();
      // Without a help window the text stays empty, and the check of its ending below fails
      // instead of a null pointer being used.
      if (help) opened = help->GetHtmlWindow()->GetOpenedPage();
      return press(d, wxID_CANCEL);
    }));
    EXPECT_FALSE(c.command());
    // Only the ending is compared, so whatever path precedes the page's name does not matter.
    EXPECT_TRUE(opened.EndsWith(c.page)) << opened;
    EXPECT_TRUE(errors().empty());
  }
  // Neither Help nor Cancel may leave a step in the history.
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace
