#pragma once
// The GUI test harness: every GUI test runs inside a wx application on its own Xvfb screen
// (scripts/on-xvfb.sh, one process per test under CTest) with a fixed environment: its own
// HOME and XDG folders (made for this process alone and removed at its end), LANG=C.UTF-8, the
// Adwaita theme, no accessibility bus. A wx assert fails the running test. Modal boxes go to a
// ScriptedUiService, which records them and answers from a script, so nothing ever waits for a
// person. A process still running 20 s after its last test prints its threads' stacks and is
// ended (harness/watchdog.h).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "ui_service.h"

// Test messages show wx strings as text.
inline void PrintTo(const wxString& text, std::ostream* os)
{
  *os << '"' << text.utf8_string() << '"';
}

namespace gui_test {

// Records every request and answers message boxes, dialogs, drags and popup menus from its
// script, in order; the program sees each request as modal while it is being answered. A request
// without a scripted answer fails the test and gets wxCANCEL / wxID_CANCEL / wxDragCancel / no
// choice.
class ScriptedUiService : public UiService {
 public:
  struct Shown {
    std::string kind;  // "error", "message", "dialog", "files", "drag" or "popup"
    wxString caption;  // for a dialog: its title; for a popup: the menu's title
    // For a drag: the dragged text or private payload. For a popup: one line per item as
    // shown, "[x] " or "[ ] " before a check item's text, "-" for a separator.
    wxString message;
    long style = 0;              // boxes and dialogs: the style flags; drags: the drag flags
    wxWindow* parent = nullptr;  // of a box or dialog
    // File dialogs: the filter string and the selected filter.
    wxString wildcard;
    int filter = -1;
  };
  // Acts on a dialog as a user would (sets its controls, or shows it and drives it) and gives
  // the code that ends it (wxID_OK ...).
  using DialogAnswer = std::function<int(wxDialog&)>;

  // The answer to the next message box (wxYES ...), dialog (wxID_OK ..., the dialog left as it
  // is), drag (a wxDragResult) or popup menu (the id of the item chosen; an id the menu does
  // not hold, such as wxID_NONE, closes it without a choice).
  void answer(int code) { m_answers.push_back({code, nullptr, {}, {}}); }
  // The answer to the next dialog.
  void answer(DialogAnswer act) { m_answers.push_back({0, std::move(act), {}, {}}); }
  // The answer to the next message box, given once meanwhile has run: what happens while the
  // box is up.
  void answer(int code, std::function<void()> meanwhile)
  {
    m_answers.push_back({code, nullptr, {}, std::move(meanwhile)});
  }
  // The answer to the next file dialog: these paths chosen and confirmed.
  void answer_paths(std::vector<std::wstring> paths)
  {
    m_answers.push_back({wxID_OK, nullptr, std::move(paths), {}});
  }
  const std::vector<Shown>& shown() const { return m_shown; }
  std::size_t unanswered() const { return m_answers.size(); }

  void show_error(const wxString& message) override;
  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override;
  int show_modal(wxDialog& dialog) override;
  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) override;
  wxDragResult drag(wxDataObject& data, wxWindow* source, int flags) override;
  void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) override;

 private:
  struct Answer {
    int code;
    DialogAnswer act;                 // null: the code alone
    std::vector<std::wstring> paths;  // of a file dialog confirmed
    std::function<void()> meanwhile;  // runs before the code is given; may be null
  };

  std::optional<Answer> next_answer(const Shown& shown);
  // The code of an answer given as a code; an answer that acts on a dialog fails the test.
  std::optional<int> next_code(const Shown& shown);

  std::vector<Shown> m_shown;
  std::deque<Answer> m_answers;
};

// A test with the scripted UI service installed; it checks at the end that the script was
// used up.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScriptedUiService ui;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

struct Run {
  int status = -1;  // the exit code; -1 when it could not start
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a command through the shell to its end while this process keeps answering its
// events (a peer may be asking for our clipboard meanwhile).
Run run(const std::string& command, const std::map<std::string, std::string>& env = {});

// Runs this test program in a child process with args (shell words), on the same screen
// unless command_prefix puts it elsewhere; the child's folders lie inside this process's.
Run run_self(const std::string& args, std::map<std::string, std::string> env = {},
             const std::string& command_prefix = {});

// Runs the current test again in a child process on a screen of its own, set up by env for
// scripts/on-xvfb.sh (KERRIN_XVFB_DPI, KERRIN_XVFB_WM); the child's own checks decide, and
// its output comes back on failure. A test that needs such a screen starts with:
//   if (screen_dpi() != 120) return gui_test::rerun_current_test({{"KERRIN_XVFB_DPI", "120"}});
//   if (!gui_test::has_window_manager()) return gui_test::rerun_current_test(with_window_manager);
void rerun_current_test(const std::map<std::string, std::string>& env);
// Whether a window manager runs on this screen (openbox, for activation and maximising).
bool has_window_manager();
inline const std::map<std::string, std::string> with_window_manager = {
    {"KERRIN_XVFB_WM", "openbox"}};

// Helper modes of the test program: `kerrin2_gui_tests --helper=NAME` runs the function
// registered under NAME inside the wx application instead of the tests, and exits with its
// result. Tests use them as a second running copy of the program.
using Helper = std::function<int()>;
bool register_helper(const std::string& name, Helper helper);
int run_helper(const std::string& name);

// The cursor the X server shows while the pointer rests on window's centre, after the window
// was given cursor.
struct ShownCursor {
  wxPoint hot_spot{-1, -1};
  wxSize size;
  std::vector<std::uint32_t> pixels;  // ARGB, row by row
};
ShownCursor shown_cursor(wxWindow& window, const wxCursor& cursor);

// The window as the X server shows it, saved as PNG under the build folder
// (screenshots/<name>.png) and read back; an empty image, with a test failure, when the shot
// could not be taken.
wxImage screenshot(wxWindow& window, const std::string& name);
// A picture of the user's guide: taken as screenshot() takes it, kept as guide/<name>.png
// under the build folder, from where scripts/update-guide.sh copies every one into the help
// book's screenshots folder. The guide shows no picture that no test takes.
wxImage guide_shot(wxWindow& window, const std::string& name);

// Lets the toolkit handle what is pending (without waiting for anything new). A round trip to
// the X server first makes what earlier requests caused (input simulated by
// wxUIActionSimulator, a mapped window's expose) pending too, however slowly the server runs.
void process_events();
// Handles events as they come until done() holds or timeout_ms has passed (it never sleeps:
// it waits for the next event); whether done() held. The time limit only ends a wait for
// something that does not come: on a machine loaded by a parallel build the server and the
// window manager may take seconds to answer, so it is far longer than any answer takes.
constexpr int WaitLimitMs = 30000;
bool wait_until(const std::function<bool()>& done, int timeout_ms = WaitLimitMs);
// Waits until the X server shows the top-level window of window (its map notification has
// come): a window manager places a new window before that, so only then do its screen
// coordinates hold for simulated clicks. Whether it came.
bool wait_until_mapped(wxWindow& window);
// Waits until the toolkit has laid window out: its top-level is shown, and window and every
// window around it have been given the sizes wx set for them, so the size events that follow
// from those have been handled. wx sizes a window at once, but GTK gives it that size (and wx
// sends its size event) only at the toolkit's next layout, which a loaded machine may hold
// back. Whether it came.
bool wait_until_laid_out(wxWindow& window);

// Who holds the clipboard (the X selection CLIPBOARD), asked of the X server.
enum class ClipboardOwner { nobody, this_program, another_program };
ClipboardOwner clipboard_owner();
// Waits until another program (xclip started in the background, a peer) has taken the
// clipboard over; whether it did. The wait is for the server's notice that this program lost
// it, never for what a read of the clipboard gives: a read runs the toolkit's events itself and
// may swallow that notice.
bool wait_until_clipboard_taken();

}  // namespace gui_test
