// The GUI test program's entry: the fixed environment, the wx application, then the tests
// (or one helper mode, see gui_test.h).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include <gdk/gdk.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "dialog/install.h"
#include "harness/gui_test.h"
#include "harness/watchdog.h"
#include "icons.h"

namespace fs = std::filesystem;

namespace gui_test {

namespace {

// Turns a test filter into a folder name.
std::string folder_name(std::string name)
{
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
  return name.empty() ? "all" : name;
}

// The folders a run makes for itself, removed at its end: thousands of runs would otherwise
// fill the disk, and every save into the temporary folder lists it.
struct Scratch {
  fs::path root;     // HOME and the XDG folders; empty when the parent run owns them
  fs::path runtime;  // XDG_RUNTIME_DIR

  ~Scratch()
  {
    std::error_code ignored;
    fs::remove_all(runtime, ignored);
    if (!root.empty()) fs::remove_all(root, ignored);
  }
};

// A new folder of this process alone, from a template ending in XXXXXX.
fs::path make_unique_folder(const fs::path& pattern)
{
  std::string name = pattern.string();
  if (!mkdtemp(name.data()))
    throw fs::filesystem_error("no scratch folder", pattern,
                               std::error_code(errno, std::generic_category()));
  return name;
}

// Everything the toolkit reads from the environment is fixed here, before GTK starts: the
// folders of this process alone (another run of the same test beside it has its own), the
// language, the theme, no desktop services.
void prepare_environment(const std::string& filter, Scratch& scratch)
{
  fs::path root;
  if (const char* given = std::getenv("KERRIN_GUI_HOME")) {
    root = given;
  } else {
    const fs::path folder = fs::path(KERRIN_BINARY_DIR) / "test-scratch" / "gui";
    fs::create_directories(folder);
    root = scratch.root = make_unique_folder(folder / (folder_name(filter) + "-XXXXXX"));
  }
  const fs::path home = root / "home";
  // Short, so that the program's socket path fits a socket address.
  scratch.runtime = make_unique_folder(fs::temp_directory_path() / "kerrin-run-XXXXXX");
  for (const fs::path& dir : {home / ".config", home / ".local" / "share", home / ".cache"})
    fs::create_directories(dir);
  chmod(scratch.runtime.c_str(), 0700);

  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", scratch.runtime.c_str(), 1);
  setenv("LANG", "C.UTF-8", 1);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) unsetenv(name);
  setenv("GTK_THEME", "Adwaita", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("GIO_USE_VFS", "local", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
  ADD_FAILURE() << "wx assert at " << file.utf8_string() << ":" << line << " in "
                << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
  std::fprintf(stderr, "wx assert: %s\n", msg.utf8_string().c_str());
}

class GuiTestApp : public wxApp {
 public:
  bool OnInit() override
  {
    // As the program's start-up does.
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    register_memory_images();  // the start page's pictures
    dialog::install_table_export();
    dialog::install_document_dialogs();
    dialog::install_glyph_editors();
    // Log messages go to the test's output, never into a box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
  }
};

std::map<std::string, Helper>& helpers()
{
  static std::map<std::string, Helper> registered;
  return registered;
}

std::string shell_quote(const std::string& text)
{
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string read_all(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name)
{
  if (const char* old = std::getenv(name)) m_old = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
  if (m_old)
    setenv(m_name.c_str(), m_old->c_str(), 1);
  else
    unsetenv(m_name.c_str());
}

Run run(const std::string& command, const std::map<std::string, std::string>& env)
{
  const fs::path out = wxFileName::CreateTempFileName(wxS("kerrin-run")).utf8_string();
  const fs::path err = out.string() + ".err";
  wxExecuteEnv execute_env;
  wxGetEnvMap(&execute_env.env);
  for (const auto& [name, value] : env)
    execute_env.env[wxString::FromUTF8(name)] = wxString::FromUTF8(value);
  const std::string shell =
      "exec >" + shell_quote(out.string()) + " 2>" + shell_quote(err.string()) + "; " + command;
  const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
  // Synchronous, but the event loop keeps running, so a peer that asks us for the clipboard
  // gets its answer.
  Run result;
  result.status = static_cast<int>(wxExecute(argv, wxEXEC_SYNC, nullptr, &execute_env));
  result.out = read_all(out);
  result.err = read_all(err);
  fs::remove(out);
  fs::remove(err);
  return result;
}

Run run_self(const std::string& args, std::map<std::string, std::string> env,
             const std::string& command_prefix)
{
  static int children = 0;
  const fs::path home =
      fs::path(std::getenv("HOME")).parent_path() / "children" / std::to_string(++children);
  env["KERRIN_GUI_HOME"] = home.string();
  const std::string exe = wxStandardPaths::Get().GetExecutablePath().utf8_string();
  return run(command_prefix + shell_quote(exe) + " " + args, env);
}

void rerun_current_test(const std::map<std::string, std::string>& env)
{
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(info, nullptr);
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  const Run child =
      run_self("--gtest_filter=" + shell_quote(filter), env, shell_quote(KERRIN_ON_XVFB) + " ");
  EXPECT_EQ(child.status, 0) << "the run on its own screen failed:\n" << child.out << child.err;
}

bool has_window_manager()
{
  const char* wm = std::getenv("KERRIN_XVFB_WM");
  return wm && std::string(wm) == "openbox";
}

bool register_helper(const std::string& name, Helper helper)
{
  return helpers().emplace(name, std::move(helper)).second;
}

int run_helper(const std::string& name)
{
  const auto it = helpers().find(name);
  if (it == helpers().end()) {
    std::fprintf(stderr, "no helper named %s\n", name.c_str());
    return 2;
  }
  return it->second();
}

void process_events()
{
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
  wxTheApp->ProcessPendingEvents();
  wxYield();
}

bool wait_until(const std::function<bool()>& done, int timeout_ms)
{
  process_events();
  if (done()) return true;
  // The timer's event wakes the loop when nothing else comes.
  bool timed_out = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { timed_out = true; });
  timer.StartOnce(timeout_ms);
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (!done() && !timed_out) {
    loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
  }
  return done();
}

}  // namespace gui_test

int main(int argc, char** argv)
{
  std::string helper;
  std::string filter;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--helper=", 0) == 0) {
      helper = arg.substr(9);
      continue;
    }
    if (arg.rfind("--gtest_filter=", 0) == 0) filter = arg.substr(15);
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;

  gui_test::Scratch scratch;
  gui_test::prepare_environment(helper.empty() ? filter : "helper-" + helper, scratch);
  ::testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests before every run: no toolkit is needed for that.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  wxSetAssertHandler(gui_test::fail_on_assert);

  wxApp::SetInstance(new gui_test::GuiTestApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "the toolkit did not start (no display?)\n");
    return 2;
  }
  int result = 2;
  if (wxTheApp->CallOnInit()) {
    // An active loop, so the tests can let the toolkit handle its events.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    result = helper.empty() ? RUN_ALL_TESTS() : gui_test::run_helper(helper);
    // From here on nothing is tested: whatever keeps the process alive now is a fault.
    gui_test::arm_exit_watchdog();
    gui_test::hang_if_asked();
    wxTheApp->OnExit();
  }
  wxEntryCleanup();
  return result;
}
