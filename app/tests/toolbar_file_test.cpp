// The file tool bar on the real main frame: its states with the start page and with a
// document, Create, Undo and Redo, the pane tools, the recent files behind the Open arrow
// and the "Paste into" / "Import into" menus of the blocks that take a table.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/collect_blocks.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/fmt/krx/krx.h>

#include "action/current.h"
#include "action/undo.h"
#include "command_test.h"
#include "dialog/iface/table_import.h"
#include "dialog/provider.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/center/welcome_page.h"
#include "pane/doc_pane.h"
#include "pane/stats_pane.h"
#include "tool/file/block_menu.h"
#include "tool/file/file_toolbar.h"
#include "tool/file/recent_files.h"
#include "tool/pen_toolbar.h"
#include "toolbar_fixture.h"
#include "ui_service.h"

namespace {

namespace fs = std::filesystem;
using tool::file::FileToolbar;
using toolbar_test::press;

// Runs on the real main frame with a scripted UI service. Tests either read a tool's state through
// enabled() or press a tool and look at the document, the panes or the requests recorded by the
// script.
class FileToolbarTest : public gui_test::DocumentFrameTest {
 protected:
  void TearDown() override
  {
    // The frame and its documents are torn down before the directory is removed, so the files go
    // last. A test that made no file left dir empty and has nothing to remove.
    DocumentFrameTest::TearDown();
    if (!dir.empty()) fs::remove_all(dir);
  }
  FileToolbar& bar() { return *frame->file_toolbar; }
  // Reads a tool's state after refreshing the tools by hand. Without update_tools() the answer
  // could be the state from before the last edit or page change.
  bool enabled(const int id)
  {
    frame->update_tools();
    return bar().GetToolEnabled(id);
  }
  // Saves an empty document in the krx format under the test's own directory and returns its full
  // path. The relative name may hold subdirectories, which are created on the way, so "a/one.krx"
  // and "b/one.krx" give two files of one name. Calling it twice with the same name writes the
  // same path again.
  std::wstring make_file(const std::string& relative)
  {
    if (dir.empty()) {
      // The process id keeps test processes running side by side out of each other's directory.
      dir = fs::temp_directory_path() / ("file-toolbar-" + std::to_string(::getpid()));
      fs::create_directories(dir);
    }
    const fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    krb::Document document;
    krb::fmt::krx::Writer writer;
    writer.document(document);
    writer.save(path.wstring());
    return path.wstring();
  }

  // Empty until the first make_file() call; TearDown takes a non-empty path as the sign that there
  // is a directory to delete.
  fs::path dir;
};

TEST_F(FileToolbarTest, StartPageDisablesTheDocumentTools)
{
  struct Case {
    int id;
    bool on_start_page;
  };
  // New and Open need no document, so they stay enabled on the start page; the other six act on a
  // document or its history and must be greyed.
  const Case cases[] = {
      {wxID_NEW, true},   {wxID_OPEN, true},   {wxID_SAVE, false}, {wxID_UNDO, false},
      {wxID_REDO, false}, {wxID_PASTE, false}, {wxID_EDIT, false}, {FileToolbar::ID_IMPORT, false}};
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.on_start_page) << c.id;
  add_page(toolbar_test::curves_sheet());
  // The casts give the list one element type: wx ids and the tool bar's own ids belong to
  // different enums, from which no common type could be deduced.
  for (const int id : {int(wxID_PASTE), int(wxID_EDIT), int(FileToolbar::ID_IMPORT)})
    EXPECT_TRUE(enabled(id)) << id;
  // Adding a page records no undo step, so Undo stays greyed although a document is now open.
  EXPECT_FALSE(enabled(wxID_UNDO));

  // Create: the start page in its create view.
  press(bar(), wxID_NEW);
  gui_test::process_events();
  pane::center::WelcomePage* start = frame->center->find_welcome_page();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->open_view);
  EXPECT_EQ(frame->center->GetCurrentPage(), start);
}

// Compares serialised forms rather than objects: undo swaps the document for another one, so
// pointers taken before it say nothing about the state after it.
TEST_F(FileToolbarTest, UndoAndRedoToolsUndoACanvasEdit)
{
  add_page(toolbar_test::curves_sheet());
  gui_test::process_events();
  // This reference is good only up to the undo below. Later checks ask for the current document
  // again instead of using it.
  auto& track = *krb::collect_blocks<krb::BodyCurves>(*action::current_document()).at(0);
  const std::string before = command_test::krx_form(*action::current_document());
  // The handler is set directly instead of by a click on the canvas, and the canvas takes it over.
  // The events processed next let the pen bar bind to it; before that its style tool has nothing
  // to act on.
  action::current_page()->editor().canvas->set_handler(
      new toolbar_test::CurveHandler(track, track.curves()[0]));
  gui_test::process_events();
  ui.answer(tool::PenToolbar::ID_STYLE_DASH);
  press(*frame->pen_toolbar, tool::PenToolbar::ID_STYLE, true);
  gui_test::process_events();
  const std::string after = command_test::krx_form(*action::current_document());
  // Stops here if the edit changed nothing, since the undo and redo comparisons below would then
  // pass without proving anything.
  ASSERT_NE(before, after);
  EXPECT_TRUE(enabled(wxID_UNDO));
  EXPECT_TRUE(enabled(wxID_SAVE));

  press(bar(), wxID_UNDO);
  gui_test::process_events();
  EXPECT_EQ(command_test::krx_form(*action::current_document()), before);
  EXPECT_TRUE(enabled(wxID_REDO));
  press(bar(), wxID_REDO);
  gui_test::process_events();
  EXPECT_EQ(command_test::krx_form(*action::current_document()), after);
}

// Starts from whatever state a pane is in and expects the opposite after one press. The second
// press restores it, so neither pane's result depends on the other's.
TEST_F(FileToolbarTest, PaneToolsToggleTheirPanes)
{
  add_page(toolbar_test::curves_sheet());
  for (wxWindow* pane : {frame->doc_pane.host(), frame->stats_pane.host()}) {
    const int id =
        pane == frame->doc_pane.host() ? FileToolbar::ID_PANE_STRUCT : FileToolbar::ID_PANE_STATS;
    const bool shown = frame->is_pane_shown(pane);
    // A tool's check mark follows its pane only when the tools are updated, hence a refresh before
    // both reads of the toggled state.
    frame->update_tools();
    EXPECT_EQ(bar().GetToolToggled(id), shown);
    press(bar(), id);
    EXPECT_EQ(frame->is_pane_shown(pane), !shown);
    frame->update_tools();
    EXPECT_EQ(bar().GetToolToggled(id), !shown);
    press(bar(), id);
    EXPECT_EQ(frame->is_pane_shown(pane), shown);
  }
}

// A command offered by both bars shows one state in both: enabled, checked and label, from the
// start page through an undo step and the pane tools.
TEST_F(FileToolbarTest, MenuItemAndToolOfOneCommandShowOneState)
{
  // Pairs of menu id and tool id. Save, Undo, Redo and Print share one id in both bars; Parameters
  // and the panes have different ids, so nothing but this table ties them together.
  const std::pair<int, int> shared[] = {{wxID_SAVE, wxID_SAVE},
                                        {wxID_UNDO, wxID_UNDO},
                                        {wxID_REDO, wxID_REDO},
                                        {ID_EDIT_PARAMETERS, wxID_EDIT},
                                        {wxID_PRINT, wxID_PRINT},
                                        {ID_STRUCTURE_PANEL, FileToolbar::ID_PANE_STRUCT},
                                        {ID_ROCK_PANEL, FileToolbar::ID_PANE_ROCK},
                                        {ID_STATS_PANEL, FileToolbar::ID_PANE_STATS}};
  // Sends a fresh update event to the menu bar and another to the tool bar and compares what the
  // two handlers wrote into them. The widgets themselves are not read, so no refresh is needed
  // between steps.
  const auto expect_one_state = [&](const char* when) {
    for (const auto& [menu_id, tool_id] : shared) {
      wxUpdateUIEvent item(menu_id);
      frame->menu_bar->on_update_ui(item);
      wxUpdateUIEvent tool(tool_id);
      bar().GetEventHandler()->ProcessEvent(tool);
      // The "set" flags are compared along with the values: a handler that leaves the check mark
      // alone must not pass for one that sets it to unchecked.
      const auto state = [](const wxUpdateUIEvent& e) {
        return std::make_tuple(e.GetSetEnabled(), e.GetEnabled(), e.GetSetChecked(), e.GetChecked(),
                               e.GetSetText(), e.GetText());
      };
      EXPECT_EQ(state(item), state(tool)) << when << ": menu " << menu_id << ", tool " << tool_id;
    }
  };
  expect_one_state("start page");
  add_page(toolbar_test::curves_sheet());
  expect_one_state("a page");
  // Records a step without touching the document, which is enough to change the state and the
  // label of Undo and, after the undo, of Redo.
  action::push_undo(L"changing values");
  expect_one_state("an undo step");
  action::undo();
  expect_one_state("a redo step");
  for (const int id : {int(wxID_PRINT), int(FileToolbar::ID_PANE_STRUCT),
                       int(FileToolbar::ID_PANE_ROCK), int(FileToolbar::ID_PANE_STATS)})
    press(bar(), id);
  expect_one_state("the panes toggled");
}

TEST_F(FileToolbarTest, RecentFilesListExistingFilesOnce)
{
  const std::wstring one = make_file("a/one.krx");
  const std::wstring other_one = make_file("b/one.krx");
  const std::wstring rnd = make_file("a/R&D.krx");
  const std::wstring gone = (dir / "a" / "gone.krx").wstring();
  // Five entries give three items: "gone" was never written to disk, and the second "one" repeats
  // the first. The rest keep their order: one, other_one, rnd. The two files called one.krx both
  // stay, as duplicates are judged by path and not by file name.
  krb::options().recent_files.files = {one, gone, other_one, one, rnd};

  tool::file::RecentFilesMenu menu;
  menu.fill();
  ASSERT_EQ(menu.GetMenuItemCount(), 3u);
  const std::wstring paths[] = {one, other_one, rnd};
  for (int i = 0; i < 3; ++i) {
    // Item ids count up from FirstId in list order, without gaps for the entries left out. The
    // help text holds the full path, which is what tells the two one.krx items apart.
    const wxMenuItem* item = menu.FindItem(tool::file::RecentFilesMenu::FirstId + i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->GetHelp(), wxString(paths[i])) << i;
  }

  // The arrow shows the files; the one holding "&" opens as it is named.
  ui.answer(tool::file::RecentFilesMenu::FirstId + 2);
  // The third argument presses the arrow instead of the button. The answer is queued beforehand
  // because the popup is answered while the press is still running; FirstId + 2 is the third item,
  // R&D.krx.
  press(bar(), wxID_OPEN, true);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "popup");
  EXPECT_EQ(ui.shown()[0].message, wxS("one.krx\none.krx\nR&D.krx"));
  ASSERT_NE(action::current_document(), nullptr);
  EXPECT_EQ(action::current_document()->name(), rnd);

  // The button only asks for files.
  ui.answer(wxID_CANCEL);
  press(bar(), wxID_OPEN);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].kind, "files");
}

// The desktop service's real popup menu, answered by keys once the toolkit has shown it, with
// the current document's name seen the moment the popup returns; every other request goes to
// the script.
class RealPopups : public UiService {
 public:
  // Both services are borrowed, not owned, and must outlive this object.
  RealPopups(UiService& script, UiService& desktop) : m_script(script), m_desktop(desktop) {}

  void show_error(const wxString& message) override { m_script.show_error(message); }
  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override
  {
    return m_script.message_box(message, caption, style, parent);
  }
  int show_modal(wxDialog& dialog) override { return m_script.show_modal(dialog); }
  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) override
  {
    return m_script.choose_files(dialog, paths);
  }
  wxDragResult drag(wxDataObject& data, wxWindow* source, int flags) override
  {
    return m_script.drag(data, source, flags);
  }
  // The open handler is bound before the desktop call because that call does not return until the
  // menu closes. Down then highlights the first item and Return chooses it, from inside the menu's
  // own event loop. The document name is read straight after the call, before queued events can
  // run, so a command merely posted for later would show up as the old name or "(none)".
  void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) override
  {
    // The toolkit has grabbed the keyboard for the menu by the time it reports it open.
    menu.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
      ++opened;
      wxUIActionSimulator keys;
      keys.Char(WXK_DOWN);
      keys.Char(WXK_RETURN);
      event.Skip();
    });
    m_desktop.popup_menu(menu, window, pos);
    const krb::Document* document = action::current_document();
    at_return = document ? document->name() : L"(none)";
  }

  int opened = 0;
  std::wstring at_return;

 private:
  UiService& m_script;
  UiService& m_desktop;
};

TEST_F(FileToolbarTest, ARealPopupRunsTheChosenCommandBeforeItReturns)
{
  // The recent-files and target menus live only while they pop up: their command must have
  // run by the time the toolkit's PopupMenu returns.
  const std::wstring file = make_file("real/only.krx");
  // A single entry, so the one Down key is bound to land on it.
  krb::options().recent_files.files = {file};
  // Clearing the service makes ui_service() give the desktop one, which RealPopups needs for its
  // menus. The order matters: the desktop service is fetched first, and only then is the wrapper
  // installed.
  set_ui_service(nullptr);
  RealPopups popups(ui, ui_service());
  set_ui_service(&popups);
  frame->Raise();
  ASSERT_TRUE(gui_test::wait_until([&] { return bar().IsShownOnScreen(); }));
  // The press as the tool bar reports it (a real button release would land on the menu).
  press(bar(), wxID_OPEN, true);
  EXPECT_EQ(popups.opened, 1);
  EXPECT_EQ(popups.at_return, file);
  // The script goes back in while popups still exists, because the registered pointer is to a
  // local object and the fixture's teardown runs after it is gone.
  set_ui_service(&ui);
}

// Records which block each table dialog was set up for.
struct RecordingImport : dialog::TableImport {
  // Keeps a pointer to the caller's list, so the list must outlive the dialog. Entries are untyped
  // addresses because a target may be a block or a set of key values; they serve for comparison
  // and are not dereferenced.
  explicit RecordingImport(std::vector<const void*>& targets) : targets(&targets) {}
  void set_up(const std::wstring&, krb::Block& block) override { targets->push_back(&block); }
  void set_up(const krb::Table&, krb::Block& block) override { targets->push_back(&block); }
  void set_up(const std::wstring&, krb::KeyValues& values) override { targets->push_back(&values); }
  void set_up(const krb::Table&, krb::KeyValues& values) override { targets->push_back(&values); }
  // Always cancelled, so a test can see which target was chosen without the document being
  // changed.
  int show_modal() override { return wxID_CANCEL; }
  void do_import() override {}
  std::vector<const void*>* targets;
};

class TargetMenuTest : public FileToolbarTest {
 protected:
  // A header of a text, a picture, a legend and a group holding a table; a body of every
  // track kind, two text tracks of one name among them.
  void SetUp() override
  {
    FileToolbarTest::SetUp();
    auto document = std::make_unique<krb::Document>();
    auto& header = document->append(std::make_unique<krb::Header>());
    header.append(std::make_unique<krb::HeaderText>());
    header.append(std::make_unique<krb::HeaderBitmap>(L"logo"));
    header.append(std::make_unique<krb::HeaderLegend>());
    auto& group = header.append(std::make_unique<krb::HeaderGroup>(L"box", krb::HeaderGroup::Free));
    // The ampersand is there on purpose: menus read a bare one as a mnemonic mark, and the test
    // expects the name to appear whole in the item's label.
    group.append(std::make_unique<krb::HeaderTable>()).set_name(L"Tops & bottoms");
    auto& body = document->append(std::make_unique<krb::Body>());
    // append() returns a reference to a more general type; the cast is valid because the object
    // just appended is a Body.
    static_cast<krb::Body&>(body).set_depth(gx::Range{0, 20});
    // The order of these calls fixes the indexes the tests use: 0 curves, 1 graphics, 2 rock, 3
    // ruler, 4 colours, 5 empty, 6 table, 7 and 8 the two texts. A track inserted in between
    // shifts them and the menu ids.
    body.append(std::make_unique<krb::BodyCurves>());
    body.append(std::make_unique<krb::BodyGraphics>());
    body.append(std::make_unique<krb::BodyRock>());
    body.append(std::make_unique<krb::BodyRuller>());
    body.append(std::make_unique<krb::BodyColors>());
    body.append(std::make_unique<krb::EmptyBlock>());
    body.append(std::make_unique<krb::BodyTable>());
    body.append(std::make_unique<krb::BodyText>()).set_name(L"Notes");
    body.append(std::make_unique<krb::BodyText>()).set_name(L"Notes");
    document->update();
    add_page(std::move(document));
    gui_test::process_events();
  }
  krb::Document& doc() { return *action::current_document(); }
  // The body's tracks in document order, taken from the second top-level block. The pointers
  // belong to the current document and are stale once another replaces it.
  std::vector<krb::Block*> body_tracks()
  {
    std::vector<krb::Block*> tracks;
    for (krb::Block& b : doc()[1]) tracks.push_back(&b);
    return tracks;
  }
};

TEST_F(TargetMenuTest, PasteIntoListsTargetsAndActsOnTheChosenOne)
{
  std::vector<const void*> targets;
  // Puts the recording dialog in place of the real one for this scope. The factory captures
  // targets by reference, which works because targets is declared first and so destroyed last.
  const dialog::ScopedProvider<dialog::TableImport> provider(
      [&](wxWindow*) { return std::make_unique<RecordingImport>(targets); });
  const std::vector<krb::Block*> tracks = body_tracks();
  const wxString header = doc()[0].name();
  const wxString body = doc()[1].name();
  // Tracks 3, 4 and 5 (ruler, colours, empty) take no table and are missing from the list, as are
  // the header's text, picture and legend. The table inside the group is listed directly under the
  // header.
  const wxString expected =
      wxS("Paste into 'Parameters'\n") + header + wxS("\n  Paste into 'Tops & bottoms'\n") + body +
      wxS("\n") + wxS("  Paste into '") + tracks[0]->name() + wxS("'\n") + wxS("  Paste into '") +
      tracks[1]->name() + wxS("'\n") + wxS("  Paste into '") + tracks[2]->name() + wxS("'\n") +
      wxS("  Paste into '") + tracks[6]->name() + wxS("'\n") +
      wxS("  Paste into 'Notes'\n  Paste into 'Notes'");

  // Dismissed: nothing runs and the canvas keeps its handler.
  struct Plain : editor::Handler {};
  auto* handler = new Plain;
  action::current_page()->editor().canvas->set_handler(handler);
  ui.answer(wxID_NONE);
  press(bar(), wxID_PASTE);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message, expected);
  EXPECT_TRUE(targets.empty());
  EXPECT_EQ(action::current_page()->editor().canvas->active, handler);

  // Ids run across the submenus: 5999 the values, 6000 the header table, 6001 the curves ...
  struct Case {
    int id;
    const void* target;
  };
  // Continuing the count, 6002 is the graphics, 6003 the rock, 6004 the body table, and 6005 and
  // 6006 the two texts. Both texts are called Notes, so hitting the right one shows that the id
  // decides and not the name. A null target means just the number of dialogs is checked. The
  // header table's address matches the recorded one only while its Block part lies at the start of
  // the object.
  const Case cases[] = {{5999, nullptr},
                        {6000, krb::collect_blocks<krb::HeaderTable>(doc()).at(0)},
                        {6001, tracks[0]},
                        {6006, tracks[8]},
                        {6005, tracks[7]}};
  for (const Case& c : cases) {
    targets.clear();
    ui.answer(c.id);
    press(bar(), wxID_PASTE);
    ASSERT_EQ(targets.size(), 1u) << c.id;
    if (c.target) {
      EXPECT_EQ(targets[0], c.target) << c.id;
    }
    // In the first round the Plain handler from the dismissed menu is still active, so this shows
    // that choosing a target drops it, unlike dismissing the menu.
    EXPECT_EQ(action::current_page()->editor().canvas->active, nullptr);
  }
  EXPECT_EQ(action::undo_count(), 0u);
  gui_test::process_events();
}

TEST_F(TargetMenuTest, ImportIntoRunsTheImportOfTheChosenKind)
{
  // Each kind's import asks for its own file types; cancelled, nothing changes.
  struct Case {
    int id;
    const char* type;  // a pattern only that kind's import offers
  };
  const Case cases[] = {{6001, "*.las"}, {6000, "*.xlsx"}};
  for (const Case& c : cases) {
    // Two answers are consumed in order: the first picks the menu item, the second cancels the
    // file dialog that the chosen import opens.
    ui.answer(c.id);
    ui.answer(wxID_CANCEL);
    press(bar(), FileToolbar::ID_IMPORT);
    ASSERT_EQ(ui.shown().back().kind, "files") << c.id;
    EXPECT_NE(ui.shown().back().wildcard.Find(c.type), wxNOT_FOUND) << ui.shown().back().wildcard;
  }
  EXPECT_EQ(ui.shown()[0].message.BeforeFirst('\n'), wxS("Import into 'Parameters'"));
  // Every round records a popup and then a file dialog, so index 3 is the dialog of the second
  // round, the header table's, which must not offer the curves' file type.
  EXPECT_EQ(ui.shown()[3].wildcard.Find(wxS("*.las")), wxNOT_FOUND);
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace
