// The harness itself: what later GUI tests rely on.

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "harness/gui_test.h"
#include "harness/watchdog.h"
#include "screen_dpi.h"

namespace {

TEST(HarnessTest, FixedEnvironment)
{
  EXPECT_EQ(screen_dpi(), 96);
  EXPECT_EQ(wxGetDisplaySize(), wxSize(1600, 1000));
  EXPECT_STREQ(std::getenv("LANG"), "C.UTF-8");
  EXPECT_STREQ(std::getenv("GTK_THEME"), "Adwaita");
  const std::string home = std::getenv("HOME");
  EXPECT_NE(home.find("test-scratch"), std::string::npos) << home;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    EXPECT_EQ(std::string(std::getenv(name)).rfind(home.substr(0, home.size() - 4), 0), 0u) << name;
  // The runtime folder is the test's own, private and short enough for a socket path.
  struct stat runtime {};
  ASSERT_EQ(stat(std::getenv("XDG_RUNTIME_DIR"), &runtime), 0);
  EXPECT_EQ(runtime.st_mode & 0777, 0700u);
  EXPECT_LT(std::string(std::getenv("XDG_RUNTIME_DIR")).size(), 64u);
}

TEST(HarnessTest, WindowManagerMaximises)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("maximised"));
  frame->Show();
  frame->Maximize();
  EXPECT_TRUE(gui_test::wait_until([&] { return frame->GetSize().x > 1000; }))
      << frame->GetSize().x;
  EXPECT_TRUE(frame->IsMaximized());
  frame->Destroy();
  gui_test::process_events();
}

// A process that lives on after its last test names what holds it: its watchdog prints the
// stacks of all its threads and ends it, also when every thread is stopped (as a leak
// checker's scan stops them). The child hangs through the test-only hook.
TEST(HarnessTest, AProcessThatOutlivesItsLastTestPrintsItsStacksAndEnds)
{
  for (const char* how : {"main thread", "stopped"}) {
    const gui_test::Run child =
        gui_test::run_self("--gtest_filter=HarnessTest.FixedEnvironment",
                           {{gui_test::HangAfterTestsVariable, how},
                            {gui_test::ExitGraceVariable, "2"},
                            // The killed child removes nothing: its folders go with ours.
                            {"TMPDIR", std::getenv("XDG_RUNTIME_DIR")}});
    EXPECT_NE(child.status, 0) << how << child.out << child.err;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << how << child.out;
    EXPECT_NE(child.err.find("the process still runs 2 s after its last test"), std::string::npos)
        << how << child.err;
    // The kernel's view of each thread, then the stacks: the hung main thread's by its function.
    EXPECT_NE(child.err.find("watchdog: thread "), std::string::npos) << how << child.err;
    EXPECT_NE(child.err.find("Thread 1 "), std::string::npos) << how << child.err;
    EXPECT_NE(child.err.find("hang_if_asked"), std::string::npos) << how << child.err;
    EXPECT_NE(child.err.find("watchdog: ending the process"), std::string::npos)
        << how << child.err;
  }
}

}  // namespace
