// "Document parameters", opened by the document-parameters command on the real main frame:
// the grid, its clipboard and file fills, the value templates and the column widths.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <io/file.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "command_test.h"
#include "control_steps.h"
#include "data/clipboard.h"
#include "dialog/document/values_dlg.h"
#include "dialog/provider.h"
#include "dialog/table/import_dlg.h"
#include "dialog/text_dlg.h"
#include "document_dialog_fixture.h"
#include "main_menu.h"

namespace {

namespace fs = std::filesystem;
using dialog::document::TemplateMenu;
using dialog::document::ValuesDlg;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Calls set_value once per pair in the order given, so a test can write its values as a literal
// list and later compare pairs() with a list of the same form.
krb::KeyValues values_of(const Pairs& pairs)
{
  krb::KeyValues values;
  for (const auto& [name, value] : pairs) values.set_value(name, value);
  return values;
}

// Reads the text shown in the cells, not dlg.values(), so rows with equal or empty names would
// appear here one by one. A grid without rows gives an empty list.
Pairs rows(const wxGrid& grid)
{
  Pairs out;
  for (int r = 0; r < grid.GetNumberRows(); ++r)
    out.emplace_back(grid.GetCellValue(r, 0).ToStdWstring(),
                     grid.GetCellValue(r, 1).ToStdWstring());
  return out;
}

// A tool of the dialog's tool bar as a click sends it.
void tool(ValuesDlg& dlg, const int id)
{
  // A command event travels from the tool bar up to its parents, so the dialog can handle it
  // without a real click. The call returns only after the handler has run, so the answers for a
  // menu or dialog which that handler opens must be queued before tool() is called.
  wxCommandEvent event(wxEVT_TOOL, id);
  event.SetEventObject(dlg.toolbar());
  dlg.toolbar()->ProcessWindowEvent(event);
}

// Fixture for tests that run the real command on an open document. The usual order is
// set_values(), then edit(), then checks on document().values(); the values must be in place
// before edit(), because the dialog is filled from them.
class ValuesDialogTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    open(std::make_unique<krb::Document>());
  }
  // The document's values as the command reads them, set after the layout (which drops
  // empty values).
  void set_values(const Pairs& pairs) { document().values() = values_of(pairs); }
  // Runs the document-parameters command; act drives the shown dialog, button ends it.
  void edit(const std::function<void(ValuesDlg&)>& act, const int button = wxID_OK)
  {
    // The answer is queued before the menu command, since the dialog is modal and the command does
    // not return while it is open. The cast to a reference throws if some other dialog comes up
    // first, so act never runs on the wrong one.
    ui.answer([&](wxDialog& shown) {
      auto& dlg = dynamic_cast<ValuesDlg&>(shown);
      EXPECT_EQ(dlg.GetTitle(), "Document parameters");
      return document_dialog_test::shown(
          dlg, [&] { act(dlg); }, button);
    });
    // Returns after the dialog has been closed, so code after edit() already sees the stored
    // values and the undo step.
    menu(ID_EDIT_PARAMETERS);
  }
};

TEST_F(ValuesDialogTest, EmptyDocumentShowsAnEmptyGridAndOkKeepsItEmpty)
{
  edit([](ValuesDlg& dlg) {
    EXPECT_EQ(dlg.grid()->GetNumberRows(), 0);
    EXPECT_EQ(dlg.grid()->GetNumberCols(), 2);
    EXPECT_EQ(dlg.grid()->GetColLabelValue(0), "Name");
    EXPECT_EQ(dlg.grid()->GetColLabelValue(1), "Value");
    EXPECT_EQ(dlg.grid()->GetRowLabelSize(), 0);
  });
  EXPECT_TRUE(document().values().pairs().empty());
  // OK records an undo step even when the values are the same as before.
  EXPECT_EQ(action::undo_name(), L"changing values");
}

TEST_F(ValuesDialogTest, KeysTypedIntoAValueCellAreKeptWhenOkIsPressedWhileEditing)
{
  // The test needs a real window activation and keyboard focus. Without a window manager it runs
  // again under one, and this run ends here.
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  set_values({{L"Well", L"1"}, {L"Field", L"North"}});
  edit([](ValuesDlg& dlg) {
    wxGrid& grid = *dlg.grid();
    // Only the value column can be edited, so the cursor has to leave column 0 before typing.
    EXPECT_TRUE(grid.IsReadOnly(0, 0));
    EXPECT_FALSE(grid.IsReadOnly(0, 1));
    dlg.Raise();
    // A real click on the row's name activates the dialog and gives the grid the focus the
    // way a user does (the window manager may not activate a new dialog by itself, and a focus
    // set in code may be taken again by a late activation); the cursor then moves to the value
    // beside it. The simulator is made first: making it runs the event loop, and the point is
    // taken once the grid has its final place.
    wxUIActionSimulator keys;
    // A failed ASSERT leaves only this lambda, not the whole test: the code after edit() still
    // runs and may then report a second failure.
    ASSERT_TRUE(gui_test::wait_until_laid_out(*grid.GetGridWindow()));
    // CellToRect counts from the top left of the whole table, while the click needs a point in the
    // visible window. CalcScrolledPosition takes off the scroll offset, and ClientToScreen below
    // turns the result into the screen position the simulator expects.
    wxRect cell = grid.CellToRect(0, 0);
    int x = 0, y = 0;
    grid.CalcScrolledPosition(cell.x + cell.width / 2, cell.y + cell.height / 2, &x, &y);
    // The click must have been handled whole before the cursor moves: a release handled
    // later would act on the cell the cursor moved to.
    const auto releases = std::make_shared<int>(0);
    // The counter is shared with the handler because the binding lives as long as the grid window,
    // longer than this lambda's locals. Skip passes the release on to the grid, which would
    // otherwise never finish its own handling of the click.
    grid.GetGridWindow()->Bind(wxEVT_LEFT_UP, [releases](wxMouseEvent& event) {
      ++*releases;
      event.Skip();
    });
    keys.MouseMove(grid.GetGridWindow()->ClientToScreen(wxPoint(x, y)));
    keys.MouseClick();
    // All three are needed: the release has been delivered, the dialog is active, and the grid
    // window has the focus that the simulated keys go to. The long message records the state if
    // the wait runs out.
    ASSERT_TRUE(gui_test::wait_until([&] {
      return *releases > 0 && dlg.IsActive() && grid.GetGridWindow()->HasFocus();
    })) << "releases "
        << *releases << " active " << dlg.IsActive() << " focus "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                  : wxS("none"))
        << " pointer " << wxGetMousePosition().x << "," << wxGetMousePosition().y << " cell "
        << grid.GetGridWindow()->ClientToScreen(wxPoint(x, y)).x << ","
        << grid.GetGridWindow()->ClientToScreen(wxPoint(x, y)).y;
    gui_test::process_events();
    EXPECT_EQ(grid.GetGridCursorRow(), 0);
    grid.SetGridCursor(0, 1);
    // The first key opens the cell's editor over the old text, as in any grid.
    keys.Char('w');
    // Keys arrive through the event loop, so the editor appears some time after Char returns.
    ASSERT_TRUE(gui_test::wait_until([&] { return grid.IsCellEditControlShown(); }))
        << grid.IsCellEditControlEnabled() << " " << grid.GetCellValue(0, 1) << " focus "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                  : wxS("none"));
    // GetCellEditor hands out a counted reference, which DecRef gives back. The grid keeps its own
    // reference, so the text control stays valid afterwards.
    wxGridCellEditor* cell_editor = grid.GetCellEditor(0, 1);
    auto* editor = dynamic_cast<wxTextCtrl*>(cell_editor->GetControl());
    cell_editor->DecRef();
    ASSERT_NE(editor, nullptr);
    // The text is "w" and not "1w": the first key replaces the old value. Waiting here before
    // sending the next key makes sure that the 7 is added to an editor that already holds the w.
    ASSERT_TRUE(gui_test::wait_until([&] { return editor->GetValue() == "w"; }));
    keys.Char('7');
    EXPECT_TRUE(gui_test::wait_until([&] { return editor->GetValue() == "w7"; }));
    // The editor is deliberately left open, so that OK itself has to bring the unfinished text
    // into the grid.
    EXPECT_TRUE(grid.IsCellEditControlEnabled());
  });
  EXPECT_EQ(document().values().pairs(), (Pairs{{L"Well", L"w7"}, {L"Field", L"North"}}));
}

// Builds the dialog directly, without the command, since only the step from grid to values
// matters. Row 0 is Well = 1 and row 1 is WELL = 2: the result keeps the first spelling and the
// last value. Field, whose value cell was never set, stays in the list with an empty value.
TEST_F(ValuesDialogTest, RowsDifferingInCaseCollapseIntoTheFirstName)
{
  ValuesDlg dlg(values_of({{L"Well", L"1"}}));
  dlg.grid()->AppendRows(2);
  dlg.grid()->SetCellValue(1, 0, "WELL");
  dlg.grid()->SetCellValue(1, 1, "2");
  dlg.grid()->SetCellValue(2, 0, "Field");
  EXPECT_EQ(dlg.values().pairs(), (Pairs{{L"Well", L"2"}, {L"Field", L""}}));
}

TEST_F(ValuesDialogTest, CopyGivesTabSeparatedLinesAndPasteTakesKnownNamesOnly)
{
  set_values({{L"Well", L"12"}, {L"Field", L""}});
  struct Case {
    const char* what;
    std::wstring clipboard;
    Pairs after;  // empty: the error box, grid kept
  };
  const Pairs same = {{L"Well", L"12"}, {L"Field", L""}};
  // The expected rows fix how a line is read. A cell that is no known name is passed over, and a
  // known name takes the cell after it: "x, Well, 13" sets Well to 13, and an empty next cell
  // empties the value. Text with a single column is an error, but an empty clipboard is not.
  const std::vector<Case> cases = {
      {"copied text back", L"Well\t12\nField\t\n", same},
      {"unknown name first", L"x\tWell\t13\n", {{L"Well", L"13"}, {L"Field", L""}}},
      {"two pairs in a row", L"Well\t14\tField\tNorth\n", {{L"Well", L"14"}, {L"Field", L"North"}}},
      {"empty second cell", L"Well\t\nField\tSouth\n", {{L"Well", L""}, {L"Field", L"South"}}},
      {"CR lines", L"Well\t1\rField\t2\r", {{L"Well", L"1"}, {L"Field", L"2"}}},
      {"CRLF lines and an empty one",
       L"Well\t3\r\n\r\nField\t4\r\n",
       {{L"Well", L"3"}, {L"Field", L"4"}}},
      {"LF lines and an empty one", L"Well\t5\n\nField\t6", {{L"Well", L"5"}, {L"Field", L"6"}}},
      {"empty clipboard", L"", same},
      {"one column", L"Well\nField\n", {}},
      {"one column, CRLF", L"Well\r\nField\r\n", {}},
  };
  edit([&](ValuesDlg& dlg) {
    // Copy comes before the loop overwrites the clipboard. Field has no value but still gets its
    // line, ending in the tab; the first case pastes this same text back.
    tool(dlg, wxID_COPY);
    EXPECT_EQ(data::paste_text(), L"Well\t12\nField\t\n");
    for (const Case& c : cases) {
      // Each case starts from the same rows, so no result depends on the case before it.
      dlg.fill_grid(values_of(same));
      data::copy_text(c.clipboard);
      // The list of errors grows through the whole test, so a case compares with the count just
      // before its own paste.
      const std::size_t errors_before = errors().size();
      tool(dlg, wxID_PASTE);
      if (c.after.empty()) {
        EXPECT_EQ(errors().size(), errors_before + 1) << c.what;
        EXPECT_EQ(rows(*dlg.grid()), same) << c.what;
      } else {
        EXPECT_EQ(errors().size(), errors_before) << c.what;
        EXPECT_EQ(rows(*dlg.grid()), c.after) << c.what;
      }
    }
    // Puts the starting rows back before OK, so the check on the document does not depend on which
    // case is last.
    dlg.fill_grid(values_of(same));
  });
  EXPECT_EQ(document().values().pairs(), same);
}

TEST_F(ValuesDialogTest, TemplatesListInCodeUnitOrderAndSurviveCancel)
{
  // A reference to the live options, so what the dialog saves or removes can be checked here
  // directly.
  auto& templates = krb::options().values.templates;
  // Added as b, Z, a but listed as Z, a, b: the code unit of Z (0x5A) is below that of a (0x61),
  // so upper case comes first.
  templates[L"b"] = values_of({{L"Well", L"from b"}});
  templates[L"Z"] = values_of({{L"Field", L""}, {L"Other", L"x"}});
  templates[L"a"] = values_of({{L"Well", L"from a"}});
  set_values({{L"Well", L"1"}, {L"Field", L"North"}});
  edit(
      [&](ValuesDlg& dlg) {
        // Load "Z" (the first item after the upper-case one): only matching rows change, an
        // empty value empties its row.
        ui.answer(TemplateMenu::FirstItemId);
        tool(dlg, ValuesDlg::ID_LOAD_TEMPLATE);
        EXPECT_EQ(ui.shown().back().message, "Load from Z\nLoad from a\nLoad from b");
        // Z has no Well, so that row keeps 1. Its empty Field clears North, and Other has no row
        // in the grid and adds none.
        EXPECT_EQ(rows(*dlg.grid()), (Pairs{{L"Well", L"1"}, {L"Field", L""}}));

        // "Save as..." under an existing name replaces it without a question.
        ui.answer(wxID_SAVEAS);
        ui.answer([](wxDialog& shown) {
          auto& ask = dynamic_cast<dialog::TextDlg&>(shown);
          EXPECT_EQ(ask.GetTitle(), "Enter template name");
          EXPECT_FALSE(ask.ok_ctrl()->IsEnabled());
          ask.text_ctrl()->SetValue("a");
          EXPECT_TRUE(ask.ok_ctrl()->IsEnabled());
          return wxID_OK;
        });
        tool(dlg, ValuesDlg::ID_SAVE_TEMPLATE);
        // Two things were shown, the menu and then the name dialog, so the menu is the last but
        // one. The answers above are queued in that same order.
        EXPECT_EQ(ui.shown()[ui.shown().size() - 2].message,
                  "Save as...\n-\nSave to Z\nSave to a\nSave to b");
        // Save to "b" (third item) and remove "Z" (first item): no question either.
        ui.answer(TemplateMenu::FirstItemId + 2);
        tool(dlg, ValuesDlg::ID_SAVE_TEMPLATE);
        // The menu text is recorded when it is shown, before the removal, so Z is still in the
        // list checked below.
        ui.answer(TemplateMenu::FirstItemId);
        tool(dlg, ValuesDlg::ID_REMOVE_TEMPLATE);
        EXPECT_EQ(ui.shown().back().message, "Remove Z\nRemove a\nRemove b");
      },
      wxID_CANCEL);
  // Cancel drops the grid's changes to the document, but templates belong to the options and were
  // changed at once, so they stay.
  EXPECT_EQ(action::undo_count(), 0u);
  // The rows as they stood when saved: Well untouched, Field cleared by loading Z. Saving replaces
  // a template whole, so "from a" and "from b" are gone.
  const Pairs saved = {{L"Well", L"1"}, {L"Field", L""}};
  EXPECT_EQ(templates.list(), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(templates[L"a"].pairs(), saved);
  EXPECT_EQ(templates[L"b"].pairs(), saved);

  // Written with the options and read back, the templates compare equal.
  const fs::path dir = testing_support::scratch_dir("options");
  const std::wstring file = (dir / "values.xml").wstring();
  // A name and a value outside ASCII, so the round trip also covers the encoding of the file.
  templates[L"\u0416"] = values_of({{L"Well", L"\u0436"}});
  krb::options().save_values(file);
  // A separate Options object, so the values compared below can only come from the file.
  krb::Options read;
  read.load_values(file);
  EXPECT_EQ(read.values.templates.list(), templates.list());
  for (const std::wstring& name : templates.list())
    EXPECT_EQ(read.values.templates[name].pairs(), templates[name].pairs());
}

TEST_F(ValuesDialogTest, ColumnsShareTheGridWidthEquallyAtAnySize)
{
  set_values({{L"Well", L"1"}});
  edit([](ValuesDlg& dlg) {
    for (const wxSize size :
         {wxSize(714, 518), wxSize(400, 300), wxSize(1000, 600), wxSize(60, 200)}) {
      dlg.SetSize(size);
      gui_test::process_events();
      const int client = dlg.grid()->GetClientSize().GetWidth();
      // The client width less 40 is halved, with a floor of 1: a width of 700 gives 330 for each
      // column, while 41 or less gives 0 or less and is raised to 1. The width is measured after
      // the resize, since the dialog's borders and layout take part of the size.
      EXPECT_EQ(dlg.grid()->GetColSize(0), std::max(1, (client - 40) / 2)) << size.x;
      EXPECT_EQ(dlg.grid()->GetColSize(1), dlg.grid()->GetColSize(0)) << size.x;
    }
  });
}

// Adds a folder for the files and a provider that creates the table import dialog on request. As a
// member, the provider is in place before SetUp and lasts until the fixture is destroyed.
class ValuesDialogFileTest : public ValuesDialogTest {
 protected:
  fs::path dir;
  dialog::ScopedProvider<dialog::TableImport> import{
      [](wxWindow*) { return std::make_unique<dialog::table::TableImportDialog>(); }};
};

TEST_F(ValuesDialogFileTest, OpenFileSetsKnownNamesFromADocumentAndAWorkbook)
{
  dir = testing_support::scratch_dir("files");
  set_values({{L"Well", L"1"}, {L"Field", L"North"}});

  krb::Document source;
  source.values() = values_of({{L"Field", L"South"}, {L"Extra", L"x"}});
  const std::wstring krx = (dir / "source.krx").wstring();
  source.save_krx(krx);

  const fs::path xlsx = dir / "values.xlsx";
  // The first sheet holds a single cell and the second the name and value pairs, so the import has
  // a reason to prefer a sheet other than the first. The shell wraps the script in single quotes,
  // so the Python inside uses only double quotes; the path arrives as sys.argv[1].
  const gui_test::Run made = gui_test::run(
      "/usr/bin/python3 -c 'import openpyxl, sys\n"
      "book = openpyxl.Workbook()\n"
      "book.active.title = \"Notes\"\n"
      "book.active[\"A1\"] = \"nothing\"\n"
      "sheet = book.create_sheet(\"Params\")\n"
      "sheet.append([\"Well\", \"W-9\"])\n"
      "sheet.append([\"Field\", \"East\"])\n"
      "sheet.append([\"Unknown\", \"u\"])\n"
      "book.save(sys.argv[1])' '" +
      xlsx.string() + "'");
  // A machine without the Python library skips the test instead of failing it, and the part that
  // opens the document is then skipped too.
  if (made.status != 0)
    GTEST_SKIP() << "python3-openpyxl could not write the workbook: " << made.err;

  edit([&](ValuesDlg& dlg) {
    ui.answer_paths({krx});
    tool(dlg, wxID_OPEN);
    // The source has no Well, so that row keeps 1, and Extra has no row to go to.
    EXPECT_EQ(rows(*dlg.grid()), (Pairs{{L"Well", L"1"}, {L"Field", L"South"}}));

    ui.answer_paths({xlsx.wstring()});
    ui.answer([](wxDialog& shown) {
      auto& import = dynamic_cast<dialog::table::ImportDlg&>(shown);
      auto* sheets = control_steps::find_child<wxListBox>(&import);
      // An ASSERT cannot be used in a lambda that returns a value, so the check is an EXPECT with
      // an if guarding the pointer.
      EXPECT_NE(sheets, nullptr);
      if (sheets) {
        EXPECT_EQ(sheets->GetStringSelection(), "Params");
      }
      gui_test::process_events();
      EXPECT_TRUE(import.import_button()->IsEnabled());
      return wxID_OK;
    });
    tool(dlg, wxID_OPEN);
    EXPECT_EQ(rows(*dlg.grid()), (Pairs{{L"Well", L"W-9"}, {L"Field", L"East"}}));
  });
  EXPECT_EQ(document().values().pairs(), (Pairs{{L"Well", L"W-9"}, {L"Field", L"East"}}));
}

TEST_F(ValuesDialogTest, ScreenshotShowsEveryRowInTwoEqualColumns)
{
  set_values({{L"Well", L"W-12"}, {L"Field", L"Northern"}, {L"Area", L"East 7"}});
  edit([](ValuesDlg& dlg) {
    wxGrid& grid = *dlg.grid();
    // Selected cells are painted in highlight colours, which would change the count of dark
    // pixels.
    grid.ClearSelection();
    grid.SetGridCursor(0, 0);
    gui_test::process_events();
    const wxImage shot = gui_test::screenshot(grid, "document_parameters");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(grid.GetColSize(0), grid.GetColSize(1));
    // Dark text pixels inside every cell, away from the grid lines.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 2; ++col) {
        // The cell's position is relative to the grid's inner window, but the picture shows the
        // whole grid with its column header, so the position of that window is added.
        const wxRect cell = grid.CellToRect(row, col);
        const wxPoint origin = grid.GetGridWindow()->GetPosition();
        int dark = 0;
        for (int y = cell.y + 3; y < cell.GetBottom() - 2; ++y)
          for (int x = cell.x + 3; x < cell.GetRight() - 2; ++x) {
            const int px = origin.x + x, py = origin.y + y;
            // Points outside the picture are skipped, so a cell that is cut off entirely counts no
            // dark pixels and fails the check.
            if (px >= shot.GetWidth() || py >= shot.GetHeight()) continue;
            // The three channels must add up to less than 300: a grey of 99 gives 297 and counts,
            // one of 100 does not.
            if (shot.GetRed(px, py) + shot.GetGreen(px, py) + shot.GetBlue(px, py) < 3 * 100)
              ++dark;
          }
        EXPECT_GT(dark, 0) << "row " << row << " column " << col;
      }
  });
}

}  // namespace
