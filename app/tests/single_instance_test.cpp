// The program started while a copy runs: it hands its request over through the private
// socket and ends without a window; the running copy asks for attention and opens the path.

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "dde/client.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_sample.h"

namespace {

// The exit code of an application whose start-up declined to run.
constexpr int DeclinedExit = 255;

class SingleInstanceTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    frame = new MainForm;
    main_form = frame;
    frame->start_link();
  }
  void TearDown() override
  {
    frame->Destroy();
    gui_test::process_events();
    main_form = nullptr;
    GuiTest::TearDown();
  }
  // Starts the program with args (shell words) from folder, to its end; its exit code (the
  // shell reports it, as wxExecute folds 255 into its own -1).
  int start_copy(const std::string& args, const std::string& folder = ".")
  {
    const gui_test::Run run =
        gui_test::run("cd '" + folder + "' && timeout 20 '" KERRIN2_EXE "' " + args + "; echo $?");
    EXPECT_EQ(run.err.find("rror"), std::string::npos) << run.err;
    return std::stoi(run.out);
  }

  MainForm* frame = nullptr;
};

TEST_F(SingleInstanceTest, ALaterCopyHandsItsPathOverAbsoluteAndEnds)
{
  const std::string folder = wxFileName::GetTempDir().utf8_string() + "/kerrin2-later";
  wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  EXPECT_EQ(start_copy("sub/missing.krx", folder), DeclinedExit);
  ASSERT_TRUE(gui_test::wait_until([&] { return !ui.shown().empty(); }));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "error");
  // The reader's message names the path the running copy tried: the later copy's folder.
  EXPECT_NE(ui.shown()[0].message.utf8_string().find(folder + "/sub/missing.krx"),
            std::string::npos)
      << ui.shown()[0].message;
  EXPECT_EQ(frame->current_page(), nullptr);
}

TEST_F(SingleInstanceTest, ALaterCopyWithoutPathOpensNothing)
{
  EXPECT_EQ(start_copy(""), DeclinedExit);
  gui_test::process_events();
  for (const auto& shown : ui.shown()) ADD_FAILURE() << shown.kind << ": " << shown.message;
  EXPECT_EQ(frame->current_page(), nullptr);
}

TEST_F(SingleInstanceTest, TwoParametersEndTheProgramBeforeAnyWindow)
{
  const gui_test::Run run = gui_test::run("timeout 20 '" KERRIN2_EXE "' a b; echo $?");
  EXPECT_EQ(std::stoi(run.out), DeclinedExit);
  EXPECT_NE(run.err.find("Unexpected parameter"), std::string::npos) << run.err;
  for (const auto& shown : ui.shown()) ADD_FAILURE() << shown.kind << ": " << shown.message;
}

TEST_F(SingleInstanceTest, TheSocketFolderIsPrivate)
{
  struct stat st {};
  ASSERT_EQ(lstat(dde::runtime_folder().utf8_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  ASSERT_EQ(lstat(dde::service_path().utf8_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(SingleInstanceTest, AFolderTooDeepForASocketIsRefused)
{
  // The toolkit would cut such a path into the one abstract name that every user shares.
  const std::string deep =
      wxFileName::GetTempDir().utf8_string() + "/kerrin2-" + std::string(120, 'd');
  wxFileName::Mkdir(deep, 0700, wxPATH_MKDIR_FULL);
  chmod(deep.c_str(), 0700);
  const gui_test::ScopedEnv runtime("XDG_RUNTIME_DIR", deep);
  EXPECT_THROW(dde::service_path(), std::exception);
}

TEST_F(SingleInstanceTest, AnOverlongPathIsRefusedWithOneError)
{
  dde::Client client;
  ASSERT_TRUE(client.connect());
  client.open(wxS("/") + wxString(100000, 'a') + wxS(".krx"));
  ASSERT_TRUE(gui_test::wait_until([&] { return !ui.shown().empty(); }));
  gui_test::process_events();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "error");
  EXPECT_EQ(frame->current_page(), nullptr);
}

TEST_F(SingleInstanceTest, TheSamePathTwiceSelectsItsTabAndReadsNothing)
{
  const std::string folder = wxFileName::GetTempDir().utf8_string() + "/kerrin2-twice";
  wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  const std::wstring path = wxString::FromUTF8(folder + "/well.krx").ToStdWstring();
  gui_test::sample_sheet()->save_krx(path);
  dde::Client first;
  ASSERT_TRUE(first.connect());
  first.open(path);
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->current_page() != nullptr; }));
  pane::center::DocumentPage* page = frame->current_page();
  frame->center->SetSelection(0);
  // Gone from the disk: a second reading would fail.
  wxRemoveFile(path);
  dde::Client second;
  ASSERT_TRUE(second.connect());
  second.open(path);
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->current_page() == page; }));
  EXPECT_EQ(frame->center->GetPageCount(), 2u) << "the start page and one document";
  for (const auto& shown : ui.shown()) ADD_FAILURE() << shown.kind << ": " << shown.message;
}

}  // namespace
