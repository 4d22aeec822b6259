// The main window: its panes at start, showing and hiding them, the menu's update-UI and
// dispatch, the change bracket and the undo history of a page, the options written at the end.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/options/options.h>
#include <testing/testdata.h>

#include "action/current.h"
#include "action/document.h"
#include "action/undo.h"
#include "app_paths.h"
#include "dialog/document/split_dlg.h"
#include "dialog/document/structure_dlg.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "sheet_sample.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"
#include "ui_service.h"

namespace {

// Fixture and tests for the main window's own behaviour. A test opens the frame with open_frame,
// acts on it through menu_bar, show_pane or the action functions, and reads the result back from
// the panes, the tab titles, the undo counts or the dialogs recorded by ui. Answers to dialogs
// have to be queued with ui.answer before the command that shows them. News of a document change
// is queued and not sent at once, so a test calls process_events before it checks a count or a
// title that depends on it. The helper update reads frame, so the frame must be open first.
class MainFrameTest : public gui_test::FrameTest {
 protected:
  // What the menu's update-UI gives the item id: enabled, checked and its text.
  wxUpdateUIEvent update(const int id)
  {
    // The event is made by hand and given straight to the menu bar, so no menu has to open and no
    // idle time has to pass. Until the handler sets them, a new event reads as not enabled and has
    // an empty text.
    wxUpdateUIEvent event(id);
    frame->menu_bar->on_update_ui(event);
    return event;
  }
  // Counts in document_changes the EVT_DOCUMENT_CHANGED that f handles from now on.
  void count_document_changes(MainForm& f)
  {
    // A handler bound later runs before those bound earlier, so without Skip the frame's own
    // handling of the event would stop here and the test would change what it counts.
    f.Bind(EVT_DOCUMENT_CHANGED, [this](wxCommandEvent& event) {
      ++document_changes;
      event.Skip();
    });
  }
  // Starts at zero for each test, since the test library makes a new fixture object every time,
  // and adds up within one test.
  int document_changes = 0;
};

TEST_F(MainFrameTest, FirstStartShowsTheToolbarsAndHidesTheSidePanes)
{
  MainForm& f = open_frame();
  // The casts give the braced list one element type; pointers to different toolbar classes would
  // not deduce to one.
  for (wxWindow* bar :
       {static_cast<wxWindow*>(f.file_toolbar), static_cast<wxWindow*>(f.mode_toolbar),
        static_cast<wxWindow*>(f.font_toolbar), static_cast<wxWindow*>(f.pen_toolbar),
        static_cast<wxWindow*>(f.brush_toolbar), static_cast<wxWindow*>(f.curve_toolbar)})
    EXPECT_TRUE(f.is_pane_shown(bar)) << bar->GetClassInfo()->GetClassName();
  // The hosts stand for the panes here because a pane itself is made only when first shown or
  // asked for, and asking would make it.
  for (wxWindow* pane :
       {f.doc_pane.host(), f.rock_pane.host(), f.print_pane.host(), f.stats_pane.host()})
    EXPECT_FALSE(f.is_pane_shown(pane));
  EXPECT_EQ(f.font_toolbar->GetId(), 1000);
  EXPECT_EQ(f.GetMenuBar()->GetMenuCount(), 4u);
  EXPECT_EQ(f.GetMenuBar()->GetMenuLabelText(0), "File");
  EXPECT_EQ(f.GetMenuBar()->GetMenuLabelText(3), "Help");
  EXPECT_NE(f.GetStatusBar(), nullptr);
}

TEST_F(MainFrameTest, PrintFlagShowsThePrintPaneAndExitWritesOnlyTrueFlags)
{
  // The flag goes through the file: it is saved, then the options in memory are reset to their
  // defaults, so the print pane shown below can only come from what was written.
  krb::options().gui.pane_print = true;
  krb::options().save_common(paths().user_dir.ToStdWstring() + L"/options.xml");
  krb::options() = krb::Options();
  MainForm& f = open_frame();
  EXPECT_TRUE(f.is_pane_shown(f.print_pane.host()));
  EXPECT_FALSE(f.is_pane_shown(f.doc_pane.host()));
  // Shown in the running frame without touching the options, so that its flag in the file proves
  // that closing records the state of the panes and does not just write back what was read.
  f.show_pane(f.stats_pane.host(), true);
  close_frame();
  // Read after close_frame, because closing is what writes the options. The whole text is added to
  // each failure message below.
  std::ifstream file((paths().user_dir + "/options.xml").utf8_string());
  std::stringstream text;
  text << file.rdbuf();
  const std::string xml = text.str();
  EXPECT_NE(xml.find("pane-print"), std::string::npos) << xml;
  EXPECT_NE(xml.find("pane-stats"), std::string::npos) << xml;
  // The structure pane was never shown, so its flag is false and must leave no trace in the file,
  // not even a false value.
  EXPECT_EQ(xml.find("pane-doc"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("visible"), std::string::npos) << xml;
}

// The pane manager's own look, noting when the manager asks it for its sizes: it does so at
// each layout, and show_pane asks it for nothing else.
class NotingDockArt : public wxAuiDefaultDockArt {
 public:
  // Notes the question and passes it on, so the layout gets the same sizes as with the default
  // look.
  int GetMetric(int id) override
  {
    asked = true;
    return wxAuiDefaultDockArt::GetMetric(id);
  }
  // Stays set until lays_out clears it; one layout may ask many times.
  bool asked = false;
};

// Uses the art provider as a probe: a call of show_pane that changes nothing must return without a
// layout, and one that changes the state must make one.
TEST_F(MainFrameTest, ShowPaneWithItsOwnStateDoesNotLayOutAndSidePanesKeepTheirSize)
{
  MainForm& f = open_frame();
  auto* art = new NotingDockArt;
  f.aui.SetArtProvider(art);  // the manager owns it
  // Whether showing or hiding the window's pane laid the frame out.
  const auto lays_out = [&](wxWindow* window, bool show) {
    // Cleared right before the call, so that a layout made earlier, for example while the frame
    // opened, does not count as one made by show_pane.
    art->asked = false;
    f.show_pane(window, show);
    return art->asked;
  };
  // Both calls ask for the state the panes have at first start: the structure pane hidden and the
  // file toolbar shown.
  EXPECT_FALSE(lays_out(f.doc_pane.host(), false));
  EXPECT_FALSE(lays_out(f.file_toolbar, true));

  EXPECT_TRUE(lays_out(f.doc_pane.host(), true));
  gui_test::process_events();
  // Taken after the events are processed, when the pane has got its size; the same is done before
  // the comparison below, so both sizes are settled ones.
  const wxSize shown = f.doc_pane.pane().GetSize();
  EXPECT_TRUE(lays_out(f.doc_pane.host(), false));
  EXPECT_TRUE(lays_out(f.doc_pane.host(), true));
  gui_test::process_events();
  EXPECT_EQ(f.doc_pane.pane().GetSize(), shown);
}

// made() only reports whether a pane exists, while pane() makes it when needed. The checks of
// made() therefore come before the first call of pane() for the same pane.
TEST_F(MainFrameTest, SidePanesAreMadeWhenFirstShownOrAskedFor)
{
  MainForm& f = open_frame();
  EXPECT_FALSE(f.doc_pane.made());
  EXPECT_FALSE(f.rock_pane.made());
  EXPECT_FALSE(f.print_pane.made());
  EXPECT_FALSE(f.stats_pane.made());

  f.show_pane(f.stats_pane.host(), true);
  ASSERT_TRUE(f.stats_pane.made());
  // Showing one side pane must not make the others.
  EXPECT_FALSE(f.rock_pane.made());
  gui_test::process_events();
  EXPECT_EQ(f.stats_pane.pane().GetSize(), f.stats_pane.host()->GetClientSize())
      << "fills its host";

  // Asked for while hidden, the structure pane shows the current document at once.
  pane::center::DocumentPage& page = add_page(L"well.krx");
  // Adding a page is not enough to make the hidden pane; the call of pane() on the next line does
  // that, and it must then find the current document without a further change event.
  EXPECT_FALSE(f.doc_pane.made());
  EXPECT_EQ(f.doc_pane.pane().document(), &page.document());
  // Making the pane leaves its host hidden.
  EXPECT_FALSE(f.is_pane_shown(f.doc_pane.host()));
}

TEST_F(MainFrameTest, ToolStatesRepaintTheBarsWithoutResizingThem)
{
  // Sizes still on their way from opening the frame are delivered now, before the counters are
  // bound, or they would be counted as resizes.
  MainForm& f = open_frame();
  gui_test::process_events();
  int resized = 0;
  std::vector<std::pair<wxWindow*, wxSize>> sizes;
  for (wxWindow* bar :
       {static_cast<wxWindow*>(f.font_toolbar), static_cast<wxWindow*>(f.pen_toolbar),
        static_cast<wxWindow*>(f.brush_toolbar)}) {
    sizes.emplace_back(bar, bar->GetSize());
    // The counter catches a bar that is resized and then set back, which the comparison of sizes
    // at the end would miss. Skip lets the bar lay itself out as usual.
    bar->Bind(wxEVT_SIZE, [&resized](wxSizeEvent& event) {
      ++resized;
      event.Skip();
    });
  }
  f.update_tools();
  f.pen_toolbar->set_pen(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid));
  f.pen_toolbar->set_handler(nullptr);
  gui_test::process_events();
  EXPECT_EQ(resized, 0);
  for (const auto& [bar, size] : sizes) EXPECT_EQ(bar->GetSize(), size);
}

TEST_F(MainFrameTest, APaintHeldForTheFirstLayoutIsReleasedByIt)
{
  // Built by hand and not by open_frame, because hold_paint_until_laid_out has to be called before
  // the frame is shown. The global main_form is set as well, for code that reaches the frame
  // through it.
  frame = new MainForm;
  main_form = frame;
  frame->hold_paint_until_laid_out();
  EXPECT_TRUE(frame->IsFrozen());
  EXPECT_TRUE(frame->file_toolbar->IsFrozen()) << "the bars are held with their frame";
  frame->Show();
  // The result of the wait is not used: if the time runs out, the check on the next line fails.
  gui_test::wait_until([&] { return !frame->IsFrozen(); });
  EXPECT_FALSE(frame->IsFrozen());
  EXPECT_FALSE(frame->file_toolbar->IsFrozen());
}

TEST_F(MainFrameTest, MenuStatesWithoutAndWithAPage)
{
  open_frame();
  // The ids come from different enums, and int() gives the braced list one type.
  for (const int id :
       {int(wxID_SAVE), int(wxID_SAVEAS), int(ID_EXPORT_PDF), int(ID_EDIT_PARAMETERS)})
    EXPECT_FALSE(update(id).GetEnabled()) << id;
  EXPECT_FALSE(update(wxID_UNDO).GetEnabled());
  // The text is the verb, a space, the name of the step and the accelerator after a tab. With no
  // step the name is empty, which leaves the space before the tab.
  EXPECT_EQ(update(wxID_UNDO).GetText(), "Undo \tCTRL+Z");
  EXPECT_EQ(update(wxID_REDO).GetText(), "Redo \tCTRL+Y");

  // The path names no file. Save as needs just a page, while Save stays disabled until there is a
  // change to save.
  add_page(L"/no/such/well.krx");
  EXPECT_TRUE(update(wxID_SAVEAS).GetEnabled());
  EXPECT_FALSE(update(wxID_SAVE).GetEnabled());
  // Recording a step is enough to count as a change: the document itself is not touched here, yet
  // Save and Undo become enabled.
  action::push_undo(L"changing values");
  EXPECT_TRUE(update(wxID_SAVE).GetEnabled());
  EXPECT_TRUE(update(wxID_UNDO).GetEnabled());
  EXPECT_EQ(update(wxID_UNDO).GetText(), "Undo changing values\tCTRL+Z");
  // The step moves from the undo side to the redo side and takes its name along, so the two texts
  // swap.
  action::undo();
  EXPECT_EQ(update(wxID_REDO).GetText(), "Redo changing values\tCTRL+Y");
  EXPECT_EQ(update(wxID_UNDO).GetText(), "Undo \tCTRL+Z");
}

// Export Png, Split to pages and Document structure: items of the File and View menus, enabled
// by the menu's own update only with a page, each running its command as a click does.
TEST_F(MainFrameTest, PngSplitAndStructureItemsNeedAPageAndRunTheirCommands)
{
  MainForm& f = open_frame();
  struct Item {
    wxMenu* menu;
    int id;
    const char* label;
    int after;  // the id of the item just above it
  };
  // The last field checks the order within the menu: Split to pages stands right below Export Png,
  // and the structure item right below a separator, whose id is wxID_SEPARATOR.
  const Item items[] = {
      {f.menu_bar->file_menu, ID_EXPORT_PNG, "Export Png...", ID_EXPORT_PDF},
      {f.menu_bar->file_menu, ID_SPLIT_DOCUMENT, "Split to pages...", ID_EXPORT_PNG},
      {f.menu_bar->view_menu, ID_SHOW_STRUCTURE, "Document structure...", wxID_SEPARATOR},
  };
  // FindChildItem looks in the menu itself and not in its submenus; -1 means that the item is not
  // there.
  const auto position = [](wxMenu* menu, const int id) {
    size_t pos = 0;
    return menu->FindChildItem(id, &pos) ? int(pos) : -1;
  };
  const auto enabled = [](wxMenu* menu, const int id) {
    // Sends the update events for the menu's items, as opening the menu does, so that IsEnabled
    // reads a fresh state.
    menu->UpdateUI();
    return menu->IsEnabled(id);
  };
  for (const Item& item : items) {
    const int pos = position(item.menu, item.id);
    // Position 0 would have no item above it and -1 means not found. The assertion stops the test
    // before pos - 1 is used as an index.
    ASSERT_GE(pos, 1) << item.label;
    EXPECT_EQ(item.menu->GetLabelText(item.id), item.label);
    EXPECT_EQ(item.menu->FindItemByPosition(pos - 1)->GetId(), item.after) << item.label;
    EXPECT_FALSE(enabled(item.menu, item.id)) << item.label << " without a page";
  }

  auto document = std::make_unique<krb::Document>();
  document->append(std::make_unique<krb::Header>());
  document->update();
  add_page(L"well.krx", std::move(document));
  for (const Item& item : items) EXPECT_TRUE(enabled(item.menu, item.id)) << item.label;

  // A path in a scratch directory, queued as the answer to the file question before the command
  // runs.
  const std::filesystem::path png = testing_support::scratch_dir("menu-png") / "well.png";
  ui.answer_paths({png.wstring()});
  f.menu_bar->file_menu->SendEvent(ID_EXPORT_PNG);
  EXPECT_TRUE(std::filesystem::is_regular_file(png));
  bool split_shown = false, structure_shown = false;
  // The answer looks at the class of the dialog and cancels it, so the command ends without a
  // change. The flags stay false if no dialog is shown or if it is another one.
  ui.answer([&](wxDialog& shown) {
    split_shown = dynamic_cast<dialog::document::SplitDlg*>(&shown) != nullptr;
    return wxID_CANCEL;
  });
  f.menu_bar->file_menu->SendEvent(ID_SPLIT_DOCUMENT);
  ui.answer([&](wxDialog& shown) {
    structure_shown = dynamic_cast<dialog::document::StructureDlg*>(&shown) != nullptr;
    return wxID_CANCEL;
  });
  f.menu_bar->view_menu->SendEvent(ID_SHOW_STRUCTURE);
  EXPECT_TRUE(split_shown);
  EXPECT_TRUE(structure_shown);
  EXPECT_TRUE(errors().empty());
}

TEST_F(MainFrameTest, CtrlPTogglesThePrintPane)
{
  MainForm& f = open_frame();
  // One event object serves for both calls; the same command shows the pane and then hides it.
  wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
  f.menu_bar->on_menu(print);
  EXPECT_TRUE(f.is_pane_shown(f.print_pane.host()));
  EXPECT_TRUE(update(wxID_PRINT).GetChecked());
  f.menu_bar->on_menu(print);
  EXPECT_FALSE(f.is_pane_shown(f.print_pane.host()));
}

TEST_F(MainFrameTest, APaneClosedByItsOwnButtonReadsUncheckedAtTheNextUpdate)
{
  MainForm& f = open_frame();
  f.show_pane(f.doc_pane.host(), true);
  EXPECT_TRUE(update(ID_STRUCTURE_PANEL).GetChecked());
  // What the pane's close button does: the event to the frame, then the pane hidden.
  wxAuiPaneInfo& pane = f.aui.GetPane(f.doc_pane.host());
  // The two steps of the button are done by hand, the event first. A veto would mean that the pane
  // has to stay, hence the assertion before ClosePane.
  wxAuiManagerEvent closing(wxEVT_AUI_PANE_CLOSE);
  closing.SetManager(&f.aui);
  closing.SetPane(&pane);
  f.aui.ProcessEvent(closing);
  ASSERT_FALSE(closing.GetVeto());
  // This hides the pane without show_pane, so a check mark that was kept up to date by show_pane
  // alone would still be set below.
  f.aui.ClosePane(pane);
  gui_test::process_events();
  EXPECT_FALSE(update(ID_STRUCTURE_PANEL).GetChecked());
  EXPECT_FALSE(f.is_pane_shown(f.doc_pane.host()));
}

// Undo back to the state the page was opened (or last saved) in takes the tab's "*" away;
// redo, or undo past it, sets it again.
TEST_F(MainFrameTest, UndoAndRedoInstallCopiesAndTheMarkFollowsTheSavedState)
{
  MainForm& f = open_frame();
  pane::center::DocumentPage& page = add_page(L"well.krx");
  // The title follows from a queued event, so the events are processed before it is read.
  const auto tab = [&] {
    gui_test::process_events();
    return f.center->GetPageText(f.center->GetPageIndex(&page));
  };
  EXPECT_EQ(tab(), wxS("well.krx"));
  // Kept to compare addresses, never to read the document through it.
  const krb::Document* original = &page.document();
  // Each pass makes one step: the constructor of Change records it before the value is set, and
  // the destructor at the end of the pass queues the news.
  for (const wchar_t* value : {L"7", L"8"}) {
    const action::Change change(wxS("d"));
    page.document().values().set_value(L"well", value);
  }
  EXPECT_TRUE(action::is_modified());
  EXPECT_EQ(tab(), wxS("well.krx *"));
  struct Row {
    void (*move)();
    bool modified;
  };
  // Two steps are recorded at the start. The moves leave 1, 0, 1, 0, 1 and 2 of them applied, and
  // the page is unmodified exactly where that number is 0, the state in which it was opened.
  const Row rows[] = {{action::undo, true},  {action::undo, false}, {action::redo, true},
                      {action::undo, false}, {action::redo, true},  {action::redo, true}};
  int row = 0;
  for (const Row& r : rows) {
    r.move();
    if (row == 0) {
      EXPECT_NE(&page.document(), original) << "a copy is installed";
    }
    EXPECT_EQ(action::is_modified(), r.modified) << "row " << row;
    EXPECT_EQ(tab(), r.modified ? wxS("well.krx *") : wxS("well.krx")) << "row " << row;
    ++row;
  }
  // The index is 0 when the value exists, as after the two redone steps; a document without it
  // gives -1.
  EXPECT_EQ(page.document().values().get_index(L"well"), 0);
  EXPECT_EQ(action::undo_count(), 2u);
  EXPECT_EQ(action::redo_count(), 0u);
}

TEST_F(MainFrameTest, BracketsQueueOneEventEach)
{
  MainForm& f = open_frame();
  count_document_changes(f);
  // Without a page: no step, one event.
  action::push_undo(L"nothing");
  // Closes the bracket that push_undo opened. The event is sent although there is no document to
  // change.
  action::notify_changed();
  gui_test::process_events();
  EXPECT_EQ(document_changes, 1);

  add_page(L"well.krx");
  // Closes the bracket when its scope ends, here by an exception.
  struct Closing {
    ~Closing() { action::notify_changed(); }
  };
  try {
    action::push_undo(L"failing");
    // Declared after push_undo, so the exception on the next line destroys it during unwinding and
    // the bracket is closed all the same.
    const Closing closing;
    throw std::runtime_error("midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(document_changes, 1) << "queued, not sent";
  gui_test::process_events();
  EXPECT_EQ(document_changes, 2);
  // One step and not two: the push made before there was a page left nothing behind.
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"failing");
}

TEST_F(MainFrameTest, AChangeRecordsItsStepAndQueuesItsNewsAlsoWhenItFails)
{
  MainForm& f = open_frame();
  count_document_changes(f);
  pane::center::DocumentPage& page = add_page(L"well.krx");
  {
    const action::Change change(L"d1");
    EXPECT_EQ(action::undo_count(), 1u) << "recorded before the document changes";
    page.document().values().set_value(L"well", L"7");
  }
  // The Change object is destroyed while the exception leaves the block, before EXPECT_THROW
  // catches it. Its step stays recorded, though nothing was changed under it.
  EXPECT_THROW(
      {
        const action::Change change(L"failing");
        throw std::runtime_error("midway");
      },
      std::runtime_error);
  EXPECT_EQ(document_changes, 0) << "queued, not sent";
  gui_test::process_events();
  EXPECT_EQ(document_changes, 2);
  EXPECT_EQ(action::undo_count(), 2u);
  EXPECT_EQ(action::undo_name(), L"failing");
  // The first undo takes back the failed step, which had changed nothing, and the second the one
  // that set the value, so the name is unknown again and the index is -1.
  action::undo();
  action::undo();
  EXPECT_EQ(action::current_document()->values().get_index(L"well"), -1);
}

TEST_F(MainFrameTest, ExitAsksForAModifiedDocumentAndCancelKeepsItOpen)
{
  MainForm& f = open_frame();
  add_page(L"changed.krx");
  // An empty bracket: the page counts as modified though no value differs.
  action::push_undo(L"d1");
  action::notify_changed();
  gui_test::process_events();
  // Added after the changed page and left unmodified, so Exit can close it without a question.
  add_page(L"plain.krx");

  // Queued before Exit runs; Cancel ends the closing at the question for the changed page.
  ui.answer(wxCANCEL);
  wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
  f.menu_bar->on_menu(exit);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Closing file");
  // The unmodified page, closed before the question, stays closed; the start page stays.
  ASSERT_EQ(f.center->GetPageCount(), 2u);
  EXPECT_EQ(f.center->GetPageText(1), "changed.krx *");
  EXPECT_TRUE(f.IsShown());
}

// Page documents exist nowhere but in their tabs: Exit asks for each by its tab's name, never
// by a path that names no file, and Cancel keeps them all.
TEST_F(MainFrameTest, SplitPagesAreUnsavedAndExitAsksForEachByItsTabTitle)
{
  MainForm& f = open_frame();
  std::unique_ptr<krb::Document> sheet = gui_test::sample_sheet();
  // Block 1 of the sample is its body, and the reference cast throws if it is not. The range of
  // 400 m makes the sheet long enough for several pages, and update then lays it out again.
  dynamic_cast<krb::Body&>((*sheet)[1]).set_depth(gx::Range{0, 400});
  sheet->update();
  add_page(L"/data/well.krx", std::move(sheet));
  // The sheet was added last, so the pages made by the split have the tabs after this one.
  const std::size_t source = f.center->GetPageCount() - 1;
  ui.answer(wxID_OK);  // the split dialog with the settings it shows
  f.menu_bar->file_menu->SendEvent(ID_SPLIT_DOCUMENT);
  ASSERT_TRUE(errors().empty());
  std::set<wxString> made;  // the tab titles, less the mark of a change
  for (std::size_t i = source + 1; i < f.center->GetPageCount(); ++i) {
    auto* page = dynamic_cast<pane::center::DocumentPage*>(f.center->GetPage(i));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->history().modified());
    const wxString tab = f.center->GetPageText(i);
    // Checked before the cut below, which takes off the last two characters, the space and the
    // star.
    ASSERT_TRUE(tab.EndsWith(" *")) << tab;
    made.insert(tab.substr(0, tab.length() - 2));
  }
  ASSERT_GE(made.size(), 2u);
  EXPECT_EQ(*made.begin(), "well (1)");
  const auto question = [](const wxString& name) {
    return wxString::Format("File '%s' modified\nDo you want to save the changes?", name);
  };
  const auto exit = [&] {
    wxCommandEvent event(wxEVT_MENU, wxID_EXIT);
    f.menu_bar->on_menu(event);
  };
  const std::size_t tabs = f.center->GetPageCount();
  // Counts the dialogs shown so far, so it is also the index in ui.shown() of the first question
  // that Exit asks.
  const std::size_t before = ui.shown().size();  // the split dialog

  ui.answer(wxCANCEL);
  exit();
  ASSERT_EQ(ui.shown().size(), before + 1);
  EXPECT_EQ(ui.shown()[before].caption, "Closing file");
  // The set sorts its titles as text, so its last entry is the page with the highest number as
  // long as the numbers have one digit.
  EXPECT_EQ(ui.shown()[before].message, question(*made.rbegin())) << "the selected page first";
  EXPECT_EQ(f.center->GetPageCount(), tabs);
  EXPECT_TRUE(f.IsShown());

  // Every page is asked for, by its own name; the unchanged source closes without a word.
  for (std::size_t i = 1; i < made.size(); ++i) ui.answer(wxNO);
  // With three pages, for example, the loop queues two No answers and this is the third. The
  // Cancel on the last question keeps the program open, so the window can still be checked.
  ui.answer(wxCANCEL);
  exit();
  ASSERT_EQ(ui.shown().size(), before + 1 + made.size());
  std::set<wxString> asked;
  // Starts after the split dialog and the one question of the first Exit.
  for (std::size_t i = before + 1; i < ui.shown().size(); ++i) asked.insert(ui.shown()[i].message);
  std::set<wxString> expected;
  for (const wxString& name : made) expected.insert(question(name));
  // Compared as sets, since the order does not matter here. Together with the count above this
  // means that each page was asked for once.
  EXPECT_EQ(asked, expected);
  EXPECT_TRUE(f.IsShown());
}

// A dialog shown through the desktop's service opens centred on the main window, whether it
// was made with the frame as parent or with none, wherever the frame has moved since.
TEST_F(MainFrameTest, DialogsOpenCentredOnTheMainWindow)
{
  open_frame();
  // Moves the frame to a known place. With exactly this position and size its centre is at (490,
  // 380).
  frame->SetSize(40, 60, 900, 640);
  ASSERT_TRUE(gui_test::wait_until_laid_out(*frame));
  // Takes the test's service away so that ui_service() gives the desktop's; the last line of the
  // test puts the fixture's back.
  set_ui_service(nullptr);
  for (wxWindow* parent : {static_cast<wxWindow*>(frame), static_cast<wxWindow*>(nullptr)}) {
    SCOPED_TRACE(parent ? "parent" : "none");
    wxDialog dialog(parent, wxID_ANY, wxS("Centred"), wxDefaultPosition, wxSize(300, 200));
    // Places the dialog by the screen first, so that a right position later is the work of
    // show_modal.
    dialog.CentreOnScreen();
    wxRect shown;
    // Queued before the modal loop starts and run inside it, when the dialog is on screen. It
    // reads the position and ends the loop, without which show_modal would not return.
    dialog.CallAfter([&] {
      shown = dialog.GetScreenRect();
      dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(ui_service().show_modal(dialog), wxID_OK);
    const wxPoint centre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
    // One pixel of play, because halving odd sizes rounds down.
    EXPECT_NEAR(shown.x + shown.width / 2, centre.x, 1);
    EXPECT_NEAR(shown.y + shown.height / 2, centre.y, 1);
  }
  set_ui_service(&ui);
}

TEST_F(MainFrameTest, VersionReminder)
{
  struct Case {
    krb::Version recorded;
    const char* recorded_after;
    bool reminded;
  };
  // A recorded version that is lower or was never set is raised to the one of the program, without
  // a reminder. A higher one is kept and brings up the message.
  const Case cases[] = {
      {krb::Version(2, 11, 0, L""), "2.12.8 (07.04.2026)", false},
      {krb::Version(), "2.12.8 (07.04.2026)", false},
      {krb::Version(2, 13, 0, L""), "2.13.0", true},
  };
  open_frame();
  for (const Case& c : cases) {
    krb::options().max_version = c.recorded;
    if (c.reminded) ui.answer(wxOK);
    // The list of shown dialogs grows over the cases, so each case looks at the difference.
    const std::size_t before = ui.shown().size();
    action::check_newer_version();
    EXPECT_EQ(krb::options().max_version.as_string(), wxString(c.recorded_after).ToStdWstring());
    ASSERT_EQ(ui.shown().size() - before, c.reminded ? 1u : 0u) << c.recorded_after;
    if (c.reminded) {
      EXPECT_EQ(ui.shown().back().message,
                "Version 2.13.0 already exists.\nPlease update the program");
    }
  }
}

}  // namespace
