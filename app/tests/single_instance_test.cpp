// The program started while a copy runs: it hands its request over through the private
// socket and ends without a window; the running copy asks for attention and opens the path.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filename.h>

#include "dde/client.h"
#include "dde/server.h"
#include "frame_fixture.h"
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

// A string as the toolkit's link writes it: its length (32 bits, little-endian), then its bytes.
std::string link_string(const std::string& bytes)
{
  std::string out;
  for (int shift = 0; shift < 32; shift += 8)
    out += static_cast<char>((bytes.size() >> shift) & 0xff);
  return out + bytes;
}

// A client that does not use the toolkit: it opens a conversation and pokes the item's bytes
// as they are. The server's replies are not read (it runs in this process and answers once the
// test handles events); the socket stays open until the object goes.
class RawClient {
 public:
  RawClient() : m_fd(socket(AF_UNIX, SOCK_STREAM, 0)) {}
  ~RawClient()
  {
    if (m_fd >= 0) close(m_fd);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // Whether the bytes were sent.
  bool poke(const std::string& item)
  {
    constexpr char Connect = 10, Poke = 3, TextFormat = 1;
    const std::string message = Connect + link_string("kerrin2") + Poke + link_string(item) +
                                TextFormat + link_string(std::string(1, '\0'));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dde::service_path().utf8_string();
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return m_fd >= 0 &&
           connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
           write(m_fd, message.data(), message.size()) == static_cast<ssize_t>(message.size());
  }

 private:
  int m_fd;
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

TEST_F(SingleInstanceTest, AnItemThatIsNotUtf8IsRefusedWithOneError)
{
  RawClient raw;
  ASSERT_TRUE(raw.poke("open:/tmp/\xff\xfe.krx"));
  ASSERT_TRUE(gui_test::wait_until([&] { return !ui.shown().empty(); }));
  gui_test::process_events();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "error");
  EXPECT_EQ(frame->current_page(), nullptr);
  dde::Client client;
  EXPECT_TRUE(client.connect()) << "the link still answers";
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

// The running copy's queue, driven directly: a request arriving while a modal dialog runs.
class LinkQueueTest : public gui_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    open_frame();
    server = std::make_unique<dde::Server>(frame);
  }
  void TearDown() override
  {
    server.reset();
    FrameTest::TearDown();
  }

  std::unique_ptr<dde::Server> server;
};

TEST_F(LinkQueueTest, ARequestDuringAModalDialogWaitsUntilItCloses)
{
  const std::string folder = wxFileName::GetTempDir().utf8_string() + "/kerrin2-modal";
  wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  const std::wstring path = wxString::FromUTF8(folder + "/well.krx").ToStdWstring();
  gui_test::sample_sheet()->save_krx(path);

  wxDialog dialog(frame, wxID_ANY, wxS("Busy"));
  bool opened_while_modal = true;
  dialog.CallAfter([&] {
    EXPECT_TRUE(server->run_command(wxS("open"), path));
    // Whatever the request queued runs here, inside the modal loop.
    gui_test::process_events();
    opened_while_modal = frame->current_page() != nullptr;
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  EXPECT_FALSE(opened_while_modal);
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->current_page() != nullptr; }));
  for (const auto& shown : ui.shown()) ADD_FAILURE() << shown.kind << ": " << shown.message;
}

}  // namespace
