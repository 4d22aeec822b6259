// The program's commands: the update address, files below the program folder (and the names
// refused), the help book's sections and its window, the options command's pane refresh, the
// status-bar writer and the menu-command poster.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>

#include <krb/options/options.h>
#include <krb/version/version.h>

#include "action/program.h"
#include "app_paths.h"
#include "document_frame.h"
#include "entry_point.h"
#include "harness/gui_test.h"
#include "launcher.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/center/document_page.h"
#include "pane/doc_pane.h"
#include "recording_launcher.h"

namespace {

namespace fs = std::filesystem;

// Every page that the program's commands and dialogs open.
const wchar_t* const Sections[] = {
    L"index.html",
    L"_news.html",
    L"body/table_options.html",
    L"body/table_color.html",
    L"rock/emf.html",
    L"rock/fill.html",
    L"rock/hatch.html",
    L"rock/image.html",
    L"window/export.html",
    L"window/import.html",
    L"body/rock_import.html",
    L"body/text_import.html",
    L"head/table.html",
    L"head/head_import.html",
};

using gui_test::RecordingLauncher;

// Every command runs with the main frame up, as in the program.
class ProgramCommandsTest : public gui_test::DocumentFrameTest {
 protected:
  // Takes the place of the desktop's launcher: addresses and files are recorded in urls and files
  // and nothing is started. Setting starts to false makes it report a failed start, though the
  // request is still recorded.
  RecordingLauncher launched;
};

TEST_F(ProgramCommandsTest, UpdateAddressCarriesTheSecondAndThirdNumbers)
{
  // Of version 3.5.7 only the 5 and the 7 reach the address, as ver and build; the leading 3 and
  // the date do not appear in it.
  const std::wstring url = action::update_url(krb::Version(3, 5, 7, L"01.01.2030"));
  EXPECT_EQ(url, wxString::FromUTF8(KERRIN_UPDATE_SITE).ToStdWstring() +
                     L"/update.php?app=kr2&ver=5&build=7");
  EXPECT_EQ(url.rfind(L"http", 0), 0u);
  // Without an argument the address is built for the program's own version, so the numbers here
  // have to follow that version when it changes.
  EXPECT_EQ(action::update_url(), action::update_url(krb::Version(2, 12, 8, L"")));

  menu(ID_CHECK_UPDATES);
  ASSERT_EQ(launched.urls.size(), 1u);
  EXPECT_EQ(launched.urls[0], wxString(action::update_url()));
  EXPECT_TRUE(errors().empty());

  launched.starts = false;
  menu(ID_CHECK_UPDATES);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], wxS("Can't open ") + wxString(action::update_url()));
}

TEST_F(ProgramCommandsTest, ManualOpensBelowTheProgramFolderWithEitherSeparator)
{
  const wxString manual = paths().program_dir + wxS("/help/user_manual.pdf");
  ASSERT_TRUE(wxFileExists(manual)) << manual;
  menu(ID_QUICK_START);
  guarded([] { action::open_program_file(L"help/user_manual.pdf"); });
  // The menu command and the direct call must both hand the launcher the same full path below the
  // program folder, hence the same entry twice.
  EXPECT_EQ(launched.files, (std::vector<wxString>{manual, manual}));
  EXPECT_TRUE(errors().empty());
}

TEST_F(ProgramCommandsTest, NamesOutsideTheProgramFolderAreRefused)
{
  struct Case {
    const wchar_t* name;
    // The full message for a name that is refused outright. Null marks a name that is allowed but
    // leads to no file, for which the loop builds the "not found" message from the folder and the
    // name.
    const char* error;
  };
  const wxString dir = paths().program_dir;
  const Case cases[] = {
      {L"/etc/passwd", "Only files below the program folder can be opened: /etc/passwd"},
      {L"../kerrin2", "Only files below the program folder can be opened: ../kerrin2"},
      {L"help\\..\\..\\x.pdf",
       "Only files below the program folder can be opened: help\\..\\..\\x.pdf"},
      {L"\\\\server\\x.pdf",
       "Only files below the program folder can be opened: \\\\server\\x.pdf"},
      {L"", "Only files below the program folder can be opened: "},
      {L"help/none.pdf", nullptr},
      {L"help", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.name));
    // The errors pile up over the cases, so each one is measured against the count before it:
    // exactly one more, neither silence nor a second report.
    const std::size_t before = errors().size();
    EXPECT_FALSE(guarded([&] { action::open_program_file(c.name); }));
    ASSERT_EQ(errors().size(), before + 1);
    // The folder "help" exists and still counts as not found, since only files can be opened.
    // Refused names are repeated exactly as given, with their backslashes.
    const wxString want =
        c.error ? wxString::FromUTF8(c.error)
                : wxS("File '") + dir + wxS("/") + wxString(c.name) + wxS("' not found");
    EXPECT_EQ(errors().back(), want);
  }
  EXPECT_TRUE(launched.files.empty());
}

TEST_F(ProgramCommandsTest, MissingManualOrFailedStartIsOneError)
{
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path empty = fs::temp_directory_path() / ("no-manual-" + std::to_string(::getpid()));
  fs::create_directories(empty / "help");
  // The name is given with a backslash but the message shows a forward slash: separators are
  // converted before the file is looked up.
  EXPECT_FALSE(
      guarded([&] { action::open_program_file(empty.string(), L"help\\user_manual.pdf"); }));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0],
            wxS("File '") + wxString(empty.string()) + wxS("/help/user_manual.pdf' not found"));

  // With the file in place the look-up succeeds and the failure comes from the launcher instead.
  // One recorded file after two calls shows that the first call never got as far as the launcher.
  std::ofstream(empty / "help" / "user_manual.pdf") << "%PDF-1.4\n";
  launched.starts = false;
  EXPECT_FALSE(
      guarded([&] { action::open_program_file(empty.string(), L"help/user_manual.pdf"); }));
  EXPECT_EQ(errors().size(), 2u);
  EXPECT_EQ(launched.files.size(), 1u);
  fs::remove_all(empty);
}

// This machine's desktop without its applications: the system's data folders but their
// lists of applications (the type database, icons and themes stay) and no system-wide choices
// of application. The user's own folders are the test's, already empty.
std::map<std::string, std::string> desktop_without_applications()
{
  const fs::path root = fs::path(std::getenv("HOME")) / "desktop-without-applications";
  const fs::path share = root / "share";
  fs::remove_all(root);
  fs::create_directories(share);
  fs::create_directories(root / "xdg");
  // Links to the entries of the real folder keep the rest of the desktop's data usable, and
  // leaving out a single name is enough to hide every application listed there.
  for (const fs::directory_entry& entry : fs::directory_iterator("/usr/share"))
    if (entry.path().filename() != "applications")
      fs::create_directory_symlink(entry.path(), share / entry.path().filename());
  // The last variable is only a mark for the test itself: it tells the second run that its
  // surroundings are already prepared.
  return {{"XDG_DATA_DIRS", share.string()},
          {"XDG_CONFIG_DIRS", (root / "xdg").string()},
          {"KERRIN_TEST_NO_APPLICATIONS", "1"}};
}

// Quick start on a desktop with no PDF viewer: the desktop's own launcher starts nothing and
// the user is told which file could not be opened.
TEST_F(ProgramCommandsTest, QuickStartWithoutAViewerNamesTheManual)
{
  // The first run only starts the test again with the changed environment and returns; the lines
  // below belong to the second run. Without the mark the test would start itself over and over.
  if (!std::getenv("KERRIN_TEST_NO_APPLICATIONS"))
    return gui_test::rerun_current_test(desktop_without_applications());
  // The recording launcher has to go, because it reports a successful start whether or not the
  // desktop has a viewer.
  set_launcher(nullptr);
  menu(ID_QUICK_START);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], wxS("Can't open ") + paths().program_dir + wxS("/help/user_manual.pdf"));
}

TEST_F(ProgramCommandsTest, EverySectionIsInTheBookAndShowHelpOpensIt)
{
  MainForm& f = *frame;
  wxHtmlHelpData* data = f.help().GetHelpData();
  // A book that could not be loaded leaves the list empty, so the failure prints the path where it
  // was expected.
  ASSERT_EQ(data->GetBookRecArray().size(), 1u) << HelpFiles().chm_file;
  for (const wchar_t* section : Sections) {
    SCOPED_TRACE(wxString(section));
    EXPECT_FALSE(data->FindPageByName(section).empty());
    EXPECT_TRUE(guarded([&] { action::show_help(section); }));
    ASSERT_NE(f.help().GetHelpWindow(), nullptr);
    // Only the end of the address is compared, as the opened page's address also carries the place
    // of the book in front of the section's name.
    EXPECT_TRUE(f.help().GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(section))
        << f.help().GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
  }
  // Pages beside the sections: the quick start, and the contents and index files.
  EXPECT_FALSE(data->FindPageByName(L"quick_start.html").empty());
  EXPECT_GE(data->GetContentsArray().size(), std::size(Sections));
  EXPECT_FALSE(data->GetIndexArray().empty());

  // The single error counted after this call also proves that none of the sections opened above
  // reported one.
  EXPECT_FALSE(guarded([] { action::show_help(L"body/no_such_page.html"); }));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], wxS("The help has no page body/no_such_page.html"));
}

TEST_F(ProgramCommandsTest, HelpWindowShowsTheContentsPageTitle)
{
  MainForm& f = *frame;
  menu(wxID_HELP);
  ASSERT_NE(f.help().GetFrame(), nullptr);
  wxHtmlWindow* html = f.help().GetHelpWindow()->GetHtmlWindow();
  EXPECT_TRUE(html->GetOpenedPage().EndsWith(wxS("index.html")));
  EXPECT_EQ(html->GetOpenedPageTitle(), wxS("Kerrin 2"));
  // The screenshot reads what is on the screen, so the window must be shown first and then get its
  // pending paint events handled; otherwise the picture could be taken before the page is drawn.
  ASSERT_TRUE(gui_test::wait_until([&] { return html->IsShownOnScreen(); }));
  gui_test::process_events();

  const wxImage shot = gui_test::screenshot(*html, "help_index");
  ASSERT_TRUE(shot.IsOk());
  // The page is white with black text; its title, in large letters, is the first text.
  int dark_in_title = 0;
  int light = 0;
  const int title_rows = std::min(shot.GetHeight(), 60);
  for (int y = 0; y < shot.GetHeight(); ++y)
    for (int x = 0; x < shot.GetWidth(); ++x) {
      // The three channels add up to 0-765. A pixel of 240, 240, 240 gives 720 and counts as
      // light, one of 60, 60, 60 gives 180 and counts as dark, and the grey edges of letters fall
      // between the limits and count as neither.
      const int level = shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y);
      if (level > 700) ++light;
      if (y < title_rows && level < 200) ++dark_in_title;
    }
  // The two counts guard against opposite failures: a window left dark fails the first, and a
  // blank white page, with no dark pixels in its top 60 rows, fails the second.
  EXPECT_GT(light, shot.GetWidth() * shot.GetHeight() / 2);
  EXPECT_GT(dark_in_title, 150);
}

TEST_F(ProgramCommandsTest, MissingOrDamagedBookIsOneError)
{
  wxHtmlHelpController missing;
  EXPECT_FALSE(guarded([&] { action::show_help(missing, L"index.html"); }));

  const fs::path damaged =
      fs::temp_directory_path() / ("damaged-" + std::to_string(::getpid()) + ".htb");
  std::ofstream(damaged) << "not a zip";
  wxHtmlHelpController broken;
  {
    // Silences the toolkit's own log messages about the bad archive. The block ends before
    // show_help() runs, so that nothing is suppressed while the command reports its error.
    const wxLogNull quiet;
    broken.AddBook(wxString(damaged.string()));
  }
  EXPECT_FALSE(guarded([&] { action::show_help(broken, L"index.html"); }));
  fs::remove(damaged);

  const std::vector<wxString> shown = errors();
  ASSERT_EQ(shown.size(), 2u);
  for (const wxString& message : shown)
    EXPECT_TRUE(message.StartsWith(wxS("The help book "))) << message;
  // The book has to be checked before any window is made: a failed request must not leave an empty
  // help frame behind.
  EXPECT_EQ(missing.GetFrame(), nullptr);
  EXPECT_EQ(broken.GetFrame(), nullptr);
}

TEST_F(ProgramCommandsTest, OptionsRefreshThePanesOnlyAfterOk)
{
  // A refresh gives the document pane the current document again: one it has let go of
  // shows whether the panes were refreshed.
  pane::center::DocumentPage& page = add_page(L"sheet.krx");
  pane::DocPane& doc_pane = frame->doc_pane.pane();
  gui_test::process_events();
  frame->update_panes();
  ASSERT_EQ(doc_pane.document(), &page.document());
  // The document is taken away from the pane by hand, so that only a refresh can bring it back.
  // The check above makes sure that the pane had it in the first place.
  doc_pane.set_document(nullptr);
  // The answer has to be set before the menu command, because the command opens its dialog and
  // waits for the result.
  ui.answer(wxID_CANCEL);
  menu(wxID_PREFERENCES);
  EXPECT_EQ(doc_pane.document(), nullptr);

  // This answer clicks the dialog's real OK button, so the dialog's own handling of OK runs too;
  // the returned id is then the result that the command sees.
  ui.answer([](wxDialog& dialog) {
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
    return int(wxID_OK);
  });
  menu(wxID_PREFERENCES);
  EXPECT_EQ(doc_pane.document(), &page.document());
  // One dialog for each of the two commands, so the cancelled one was really opened and the
  // missing refresh is not due to a command that did nothing.
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].caption, wxS("Options"));
}

TEST_F(ProgramCommandsTest, StatusWriterAndMenuPoster)
{
  MainForm& f = *frame;
  action::show_status(wxS("ready"));
  EXPECT_TRUE(status_shows(wxS("ready")));

  std::vector<wxString> received;
  f.Bind(
      wxEVT_MENU, [&](wxCommandEvent& event) { received.push_back(event.GetString()); }, 4321);
  // The text travels as the event's string, and the handler gets it only when the event loop runs,
  // which the wait below takes care of.
  action::post_menu_command(4321, wxS("payload"));
  EXPECT_TRUE(received.empty());  // queued, not sent
  ASSERT_TRUE(gui_test::wait_until([&] { return !received.empty(); }));
  EXPECT_EQ(received, (std::vector<wxString>{wxS("payload")}));
}

}  // namespace
