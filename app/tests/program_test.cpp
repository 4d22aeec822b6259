// The program as a process on the test's screen, with a window manager: the maximised frame
// with a document of the working folder, a missing document reported once while the program
// runs on, a socket left by a killed copy, two copies started together, junk sent to the link
// of a running copy, and a running copy that is stopped. Boxes go to the
// program's recording seam (KERRIN2_RECORD_UI), so none of them blocks; KERRIN2_QUIT_AT_IDLE
// ends a run once the program is idle, which proves that it got through its start-up;
// KERRIN2_MENU_TITLES shows the menu bar as the user reads it.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/timer.h>

#include <testing/peak_memory.h>
#include <testing/testdata.h>

#include "dde/client.h"
#include "dde/link.h"
#include "harness/gui_test.h"
#include "sheet_sample.h"

namespace {

namespace fs = std::filesystem;

class ProgramTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // Of this test and this build alone: the same test of another build may run meanwhile.
    folder = testing_support::scratch_dir("work");
    record = (folder / "shown.txt").string();
  }

  // The environment of the program's runs.
  std::string env() const { return "KERRIN2_RECORD_UI='" + record + "' "; }
  // Starts the program in the background from the test's folder; its process id.
  std::string start(const std::string& args, const std::string& launcher = {})
  {
    const gui_test::Run run =
        gui_test::run("cd '" + folder.string() + "' && " + env() + launcher +
                      "setsid '" KERRIN2_EXE "' " + args + " >>program.log 2>&1 & echo $!");
    return trimmed(run.out);
  }
  // Runs the program from the test's folder to its end (it ends itself at its first idle
  // event); its exit code.
  int run_to_idle(const std::string& args)
  {
    const gui_test::Run run =
        gui_test::run("cd '" + folder.string() + "' && " + env() +
                      "KERRIN2_QUIT_AT_IDLE=1 timeout 60 '" KERRIN2_EXE "' " + args + "; echo $?");
    return std::stoi(run.out);
  }
  // The window of the process's main frame once it is shown; empty when none comes.
  static std::string wait_for_frame(const std::string& pid)
  {
    // xdotool gives up at once on an X error (a window of the program going away while it
    // looks), so the search starts again until it finds the frame or the time is up.
    return trimmed(gui_test::run("timeout 30 bash -c 'until w=$(xdotool search --sync --all "
                                 "--onlyvisible --pid " +
                                 pid +
                                 " --name \"^Kerrin 2$\" 2>/dev/null | head -n 1); "
                                 "[ -n \"$w\" ]; do :; done; echo $w'")
                       .out);
  }
  // Closes the frame as a user does (Alt+F4 through the window manager); whether the process
  // ended.
  ::testing::AssertionResult close(const std::string& pid, const std::string& window) const
  {
    // xdotool stops at its first failed step (an X error while the window changes) without
    // sending the keys: they are sent again then, at most three times.
    gui_test::Run keys;
    for (int attempt = 0; attempt < 3; ++attempt) {
      keys = gui_test::run("xdotool windowactivate --sync " + window + " key alt+F4");
      if (keys.status == 0) break;
    }
    if (gui_test::run("timeout 30 tail --pid=" + pid + " -f /dev/null").status == 0)
      return ::testing::AssertionSuccess();
    // What the screen and the program showed, to tell a lost key from a program that stayed.
    const gui_test::Run screen = gui_test::run(
        "echo active: $(xdotool getactivewindow getwindowname); for w in $(xdotool search "
        "--all --pid " +
        pid + "); do echo window $w: $(xdotool getwindowname $w); done; tail -n 40 '" +
        (folder / "program.log").string() + "'");
    return ::testing::AssertionFailure()
           << "still running; xdotool ended with " << keys.status << " " << keys.err << "\n"
           << screen.out << screen.err;
  }
  // The boxes the program recorded, one line each.
  std::vector<std::string> shown() const
  {
    std::vector<std::string> lines;
    std::ifstream file(record);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  // The recent files that the program saved in its options at its end, newest first.
  static std::vector<std::string> recent_files()
  {
    std::ifstream options(std::string(std::getenv("XDG_DATA_HOME")) + "/kerrin2/options.xml");
    std::stringstream xml;
    xml << options.rdbuf();
    std::vector<std::string> paths;
    const std::string text = xml.str();
    for (size_t at = text.find("<path>"); at != std::string::npos; at = text.find("<path>", at))
      paths.push_back(text.substr(at + 6, text.find("</path>", at) - at - 6)), ++at;
    return paths;
  }
  static std::string trimmed(std::string text)
  {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }

  fs::path folder;
  std::string record;
};

TEST_F(ProgramTest, StartsMaximisedWithTheDocumentOfItsWorkingFolder)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  gui_test::sample_sheet()->save_krx((folder / "well.krx").wstring());
  const std::string pid = start("well.krx");
  const std::string window = wait_for_frame(pid);
  ASSERT_FALSE(window.empty()) << "no frame";
  // Maximised on the 1600 x 1000 screen: the window manager's frame takes a little.
  const gui_test::Run geometry =
      gui_test::run("xdotool getwindowgeometry --shell " + window + " | grep WIDTH");
  EXPECT_GE(std::stoi(geometry.out.substr(geometry.out.find('=') + 1)), 1500) << geometry.out;

  const std::string shot = (folder / "frame.png").string();
  ASSERT_EQ(gui_test::run("import -window root '" + shot + "'").status, 0);
  // Not blank: a frame with menus, tool bars, tabs and a page shows many colours.
  const gui_test::Run colours = gui_test::run("identify -format %k '" + shot + "'");
  EXPECT_GT(std::stoi(colours.out), 16) << colours.out;

  ASSERT_TRUE(close(pid, window));
  std::ifstream options(std::string(std::getenv("XDG_DATA_HOME")) + "/kerrin2/options.xml");
  std::stringstream xml;
  xml << options.rdbuf();
  const std::string first = "<recent-files";
  const size_t recent = xml.str().find(first);
  ASSERT_NE(recent, std::string::npos) << xml.str();
  const size_t path = xml.str().find("<path>", recent);
  ASSERT_NE(path, std::string::npos) << xml.str();
  EXPECT_EQ(xml.str().substr(path + 6, xml.str().find("</path>", path) - path - 6),
            (folder / "well.krx").string());
  for (const std::string& line : shown()) ADD_FAILURE() << line;
  // Shown under a window manager without the toolkit's complaints about negative room.
  std::ifstream log(folder / "program.log");
  std::stringstream output;
  output << log.rdbuf();
  EXPECT_EQ(output.str().find("CRITICAL"), std::string::npos) << output.str();
}

TEST_F(ProgramTest, AMissingDocumentIsReportedOnceAndTheProgramRunsOn)
{
  EXPECT_EQ(run_to_idle("missing.krx"), 0) << "ended before its event loop ran";
  const std::vector<std::string> lines = shown();
  ASSERT_EQ(lines.size(), 1u) << "one report, no version reminder";
  EXPECT_EQ(lines[0].rfind("error\tError\t", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("missing.krx"), std::string::npos) << lines[0];
}

TEST_F(ProgramTest, ACatalogueInTheProgramFolderTranslatesMenusAndLibraryTexts)
{
  // A program folder of the test's own: a copy of the program (its libraries are found by
  // their absolute run path), the help folder that marks a program folder, and the catalogue.
  const fs::path program = folder / "program";
  const fs::path messages = program / "locale" / "ru" / "LC_MESSAGES";
  fs::create_directories(messages);
  fs::create_directories(program / "help");
  fs::copy_file(KERRIN2_EXE, program / "kerrin2");
  std::ofstream(folder / "kerrin2.po")
      << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
         "msgid \"File\"\nmsgstr \"Файл\"\n\n"
         "msgid \"Help\"\nmsgstr \"Справка\"\n\n"
         "msgid \"Can't open document '%s'\"\nmsgstr \"Не удалось открыть документ '%s'\"\n";
  ASSERT_EQ(gui_test::run("msgfmt --check -o '" + (messages / "kerrin2.mo").string() + "' '" +
                          (folder / "kerrin2.po").string() + "'")
                .status,
            0);

  const std::string titles = (folder / "titles.txt").string();
  const gui_test::Run run =
      gui_test::run("cd '" + folder.string() + "' && " + env() + "KERRIN2_MENU_TITLES='" + titles +
                    "' KERRIN2_QUIT_AT_IDLE=1 LANGUAGE=ru LANG=ru_RU.UTF-8 LC_ALL= timeout 60 '" +
                    (program / "kerrin2").string() + "' missing.krx; echo $?");
  EXPECT_EQ(std::stoi(run.out), 0) << run.err;

  // The first of the user's languages that the program speaks wins: one without a catalogue
  // gives way to the next, and English, which needs none, to nothing after it.
  const auto first_menu = [&](const std::string& languages) {
    const std::string path = (folder / "languages.txt").string();
    gui_test::run("cd '" + folder.string() + "' && KERRIN2_RECORD_UI='" + path +
                  ".ui' KERRIN2_MENU_TITLES='" + path + "' KERRIN2_QUIT_AT_IDLE=1 " + languages +
                  " LC_ALL= timeout 60 '" + (program / "kerrin2").string() + "'");
    std::ifstream file(path);
    std::string menu;
    std::getline(file, menu);
    return menu;
  };
  EXPECT_EQ(first_menu("LANGUAGE=fr:ru LANG=fr_FR.UTF-8"), "Файл");
  EXPECT_EQ(first_menu("LANGUAGE=en:ru LANG=en_US.UTF-8"), "File");
  fs::remove_all(program);  // the copy of the program is large

  std::ifstream file(titles);
  std::vector<std::string> menus;
  for (std::string line; std::getline(file, line);) menus.push_back(line);
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus.front(), "Файл");
  EXPECT_EQ(menus.back(), "Справка");
  const std::vector<std::string> lines = shown();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(
      lines[0].find("Не удалось открыть документ '" + (folder / "missing.krx").string() + "'"),
      std::string::npos)
      << lines[0];
}

TEST_F(ProgramTest, TwoParametersEndTheProgramBeforeAnyWindow)
{
  const gui_test::Run run = gui_test::run("cd '" + folder.string() + "' && " + env() +
                                          "timeout 20 '" KERRIN2_EXE "' a b; echo $?");
  EXPECT_EQ(std::stoi(run.out), 255) << run.err;
  // Neither a frame nor a box: the toolkit's usage text on stderr is all the user gets.
  EXPECT_NE(run.err.find("Unexpected parameter"), std::string::npos) << run.err;
  const gui_test::Run windows = gui_test::run(
      "xdotool search --name '^Kerrin 2$' | wc -l; xdotool search --class "
      "'^kerrin2$' | wc -l");
  EXPECT_EQ(windows.out, "0\n0\n");
  for (const std::string& line : shown()) ADD_FAILURE() << line;
}

TEST_F(ProgramTest, ASocketLeftByAKilledCopyDoesNotBlockTheNextStart)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::string pid = start("");
  ASSERT_FALSE(wait_for_frame(pid).empty());
  gui_test::run("kill -9 " + pid + "; timeout 30 tail --pid=" + pid + " -f /dev/null");
  struct stat st {};
  ASSERT_EQ(lstat(dde::service_path().utf8_str(), &st), 0) << "the killed copy left its socket";
  EXPECT_EQ(run_to_idle(""), 0) << "the next copy did not start";
  for (const std::string& line : shown()) ADD_FAILURE() << line;
}

TEST_F(ProgramTest, TwoCopiesStartedTogetherLeaveOne)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  // The first to end gives its exit code; the other one's id follows.
  const gui_test::Run both = gui_test::run(
      "cd '" + folder.string() + "' && " + env() +
      "bash -c '\"" KERRIN2_EXE "\" >a.log 2>&1 & a=$!; \"" KERRIN2_EXE
      "\" >b.log 2>&1 & b=$!; wait -n $a $b; echo $?; kill -0 $a 2>/dev/null && echo $a || echo "
      "$b'");
  std::istringstream out(both.out);
  int status = -1;
  std::string survivor;
  out >> status >> survivor;
  EXPECT_EQ(status, 0) << "the later copy hands over, a success, and starts no window";
  const std::string window = wait_for_frame(survivor);
  ASSERT_FALSE(window.empty());
  const gui_test::Run frames =
      gui_test::run("xdotool search --onlyvisible --name '^Kerrin 2$' | wc -l");
  EXPECT_EQ(std::stoi(frames.out), 1);
  EXPECT_TRUE(close(survivor, window));
}

// Printing, metafiles, compound files, zip packages, PDF and Access databases open their
// libraries when first used: a start without them maps none of these libraries, nor what they
// pull in.
TEST_F(ProgramTest, AStartLoadsNoLibraryItDoesNotUse)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::string pid = start("");
  const std::string window = wait_for_frame(pid);
  ASSERT_FALSE(window.empty());
  std::ifstream maps("/proc/" + pid + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  ASSERT_FALSE(text.str().empty());
  for (const char* library : {"libcups", "libgnutls", "librsvg", "libemf2svg", "libgsf", "libzip",
                              "libcrypto", "libbz2", "libhpdf", "libmdb"})
    EXPECT_EQ(text.str().find(library), std::string::npos) << library << " is loaded";
  ASSERT_TRUE(close(pid, window));
  for (const std::string& line : shown()) ADD_FAILURE() << line;
}

// Bytes sent to the link as any process of the user could: a length of 4 GiB with a few
// bytes, requests too long or with junk after them, many connections that send nothing. The
// running copy must keep answering, opening the next real request, and stay small.
TEST_F(ProgramTest, JunkOnTheLinkLeavesTheRunningCopyAnswering)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::string pid = start("");
  const std::string window = wait_for_frame(pid);
  ASSERT_FALSE(window.empty());
  const double before_mb = testing_support::peak_mb(pid);
  const auto send_raw = [](const std::string& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dde::service_path().utf8_string();
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool sent =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    return sent ? fd : (::close(fd), -1);
  };
  std::vector<int> open_fds;
  for (int round = 0; round < 3; ++round) {
    open_fds.push_back(send_raw(std::string(4, '\xff') + "open:/a.krx"));
    open_fds.push_back(send_raw(std::string("\x01\x40\x00\x00", 4) + std::string(16385, 'a')));
    open_fds.push_back(send_raw(dde::encode_request("activate") + "junk"));
    for (int i = 0; i < 40; ++i) open_fds.push_back(send_raw(""));
  }
  for (int fd : open_fds) EXPECT_GE(fd, 0);

  gui_test::sample_sheet()->save_krx((folder / "well.krx").wstring());
  const gui_test::Run later = gui_test::run("cd '" + folder.string() + "' && " + env() +
                                            "timeout 30 '" KERRIN2_EXE "' well.krx; echo $?");
  EXPECT_EQ(std::stoi(later.out), 0) << "the running copy did not take the file: " << later.err;
  for (int fd : open_fds)
    if (fd >= 0) ::close(fd);
  EXPECT_LT(testing_support::peak_mb(pid) - before_mb, 64) << "MB more at the peak";
  ASSERT_TRUE(close(pid, window));
  const std::vector<std::string> recent = recent_files();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), (folder / "well.krx").string()) << "the file was not opened";
  for (const std::string& line : shown()) ADD_FAILURE() << line;
}

// A running copy that is stopped (or too busy to answer) does not hold the next start back:
// after the answer's time-out the new copy opens its own window with the file and says why.
TEST_F(ProgramTest, AStoppedCopyDoesNotHoldTheNextStartBack)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::string first = start("");
  const std::string first_window = wait_for_frame(first);
  ASSERT_FALSE(first_window.empty());
  ASSERT_EQ(gui_test::run("kill -STOP " + first).status, 0);

  gui_test::sample_sheet()->save_krx((folder / "well.krx").wstring());
  const auto started = std::chrono::steady_clock::now();
  const std::string second = start("well.krx");
  const std::string second_window = wait_for_frame(second);
  const auto waited = std::chrono::steady_clock::now() - started;
  gui_test::run("kill -CONT " + first);
  ASSERT_FALSE(second_window.empty()) << "no window of the second copy";
  EXPECT_LT(waited, std::chrono::milliseconds(dde::AnswerTimeoutMs + 10000));
  // The copy says why once its frame shows: the record may come a moment after the frame,
  // and its file gives this loop no event, so a timer wakes the loop to look again.
  wxTimer look;
  look.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
  look.Start(20);
  gui_test::wait_until([&] { return !shown().empty(); }, 10000);
  look.Stop();
  const std::vector<std::string> lines = shown();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("message\tKerrin 2\tAnother copy of the program is running but did "
                           "not answer",
                           0),
            0u)
      << lines[0];

  // The first copy, going on, neither opens the file nor takes the link back: a third start
  // reaches the second copy, and ending the first leaves the second's socket in place.
  ASSERT_TRUE(close(first, first_window));
  const gui_test::Run third = gui_test::run("cd '" + folder.string() + "' && " + env() +
                                            "timeout 30 '" KERRIN2_EXE "'; echo $?");
  EXPECT_EQ(std::stoi(third.out), 0) << third.err;
  ASSERT_TRUE(close(second, second_window));
  const std::vector<std::string> recent = recent_files();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), (folder / "well.krx").string());
  EXPECT_EQ(shown().size(), 1u);
}

// A folder where options.xml should be: the start says which settings start from their
// defaults, and the end saves the other files and names the one it cannot write, once.
TEST_F(ProgramTest, AFolderInPlaceOfAnOptionsFileIsNamedAtStartAndAtEnd)
{
  const fs::path options = fs::path(std::getenv("XDG_DATA_HOME")) / "kerrin2";
  fs::create_directories(options / "options.xml");
  EXPECT_EQ(run_to_idle(""), 0);
  const std::vector<std::string> lines = shown();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "error\tError\tSome settings could not be read and start from their "
            "defaults:\\nrecent files, panes, editor and print settings: '" +
                (options / "options.xml").string() + "' is a folder");
  EXPECT_EQ(lines[1], "error\tError\tSome settings could not be saved:\\nCan't write file '" +
                          (options / "options.xml").string() + "': Is a directory");
  for (const char* name : {"catalog.xml", "curves.xml", "values.xml", "table.xml"})
    EXPECT_TRUE(fs::is_regular_file(options / name)) << name;
}

}  // namespace
