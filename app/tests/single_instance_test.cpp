// The program started while a copy runs: it hands its request over through the private
// socket and ends without a window, with success; the running copy asks for attention and
// opens the path. Requests that are too long, malformed or never finished are dropped without
// harm, and the link keeps answering.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filename.h>

#include <testing/peak_memory.h>
#include <testing/testdata.h>

#include "dde/client.h"
#include "dde/link.h"
#include "dde/server.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_sample.h"

namespace {

// The exit code of a copy whose request the running copy took over.
constexpr int HandedOver = 0;
// The exit code of an application whose start-up declined to run (a bad command line).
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

// A client that does not use dde::Client: it sends bytes as they are and can read the answer.
// The server runs in this process and reads once the test handles events.
class RawClient {
 public:
  RawClient() : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dde::service_path().utf8_string();
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    m_connected = m_fd >= 0 &&
                  connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~RawClient() { close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // Whether the bytes were sent.
  bool send(const std::string& bytes)
  {
    return m_connected && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(bytes.size());
  }
  // The answer byte once the server has sent it or closed (0 when closed without one);
  // handles events meanwhile.
  char answer()
  {
    char byte = 0;
    gui_test::wait_until([&] {
      const ssize_t n = ::recv(m_fd, &byte, 1, MSG_DONTWAIT);
      return n == 1 || n == 0 || (n < 0 && errno != EAGAIN);
    });
    return byte;
  }
  // Ends the sending side: the server reads the end of the bytes.
  void close_writing() { ::shutdown(m_fd, SHUT_WR); }
  void close()
  {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
  bool m_connected = false;
};

// A later copy's request, from another thread: the server answers from this thread's events,
// which are handled while the client waits.
dde::Answer hand_over(const wxString& path)
{
  std::promise<dde::Answer> promise;
  std::future<dde::Answer> answer = promise.get_future();
  std::thread later([&promise, path] {
    dde::Client client;
    promise.set_value(!client.connect() ? dde::Answer::NoAnswer
                      : path.empty()    ? client.activate()
                                        : client.open(path));
    wxWakeUpIdle();  // the waiting loop looks again
  });
  gui_test::wait_until(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      dde::AnswerTimeoutMs + 2000);
  later.join();
  return answer.get();
}

// A whole request as the link carries it.
std::string request(const std::string& item)
{
  return dde::encode_request(item);
}

// A sample sheet saved as well.krx in a scratch folder of the test; its path.
std::wstring sheet_file(const std::string& folder)
{
  const std::wstring path = (testing_support::scratch_dir(folder) / "well.krx").wstring();
  gui_test::sample_sheet()->save_krx(path);
  return path;
}

TEST_F(SingleInstanceTest, ALaterCopyHandsItsPathOverAbsoluteAndEnds)
{
  const std::string folder = testing_support::scratch_dir("later").string();
  EXPECT_EQ(start_copy("sub/missing.krx", folder), HandedOver);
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
  EXPECT_EQ(start_copy(""), HandedOver);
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
  const std::string deep = testing_support::scratch_dir(std::string(120, 'd')).string();
  chmod(deep.c_str(), 0700);
  const gui_test::ScopedEnv runtime("XDG_RUNTIME_DIR", deep);
  EXPECT_THROW(dde::service_path(), std::exception);
}

TEST_F(SingleInstanceTest, AnOverlongPathIsRefusedWithoutBeingSent)
{
  EXPECT_EQ(hand_over(wxS("/") + wxString(100000, 'a') + wxS(".krx")), dde::Answer::Refused);
  gui_test::process_events();
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(frame->current_page(), nullptr);
}

// An item that is not UTF-8, or that holds a NUL (which would cut the path to another file's
// name), names no file: refused, with one error.
TEST_F(SingleInstanceTest, AnItemThatIsNotUtf8OrHoldsANulIsRefusedWithOneError)
{
  const std::string items[] = {"open:/tmp/\xff\xfe.krx", std::string("open:/tmp/a.krx\0.txt", 21)};
  for (const std::string& item : items) {
    SCOPED_TRACE(item.size());
    const std::size_t before = ui.shown().size();
    RawClient raw;
    ASSERT_TRUE(raw.send(request(item)));
    EXPECT_EQ(raw.answer(), dde::Refused);
    ASSERT_TRUE(gui_test::wait_until([&] { return ui.shown().size() > before; }));
    gui_test::process_events();
    ASSERT_EQ(ui.shown().size(), before + 1);
    EXPECT_EQ(ui.shown()[before].kind, "error");
    EXPECT_EQ(ui.shown()[before].message, "Can't read a request of another copy");
    EXPECT_EQ(frame->current_page(), nullptr);
  }
  EXPECT_EQ(hand_over(wxString()), dde::Answer::Accepted) << "the link still answers";
}

// Any process of the user can write to the socket: what it sends must neither stop the
// program nor make it hold more than a request's worth of memory, and a real request still
// goes through afterwards.
TEST_F(SingleInstanceTest, OversizedAndMalformedRequestsAreDroppedAndTheLinkAnswers)
{
  testing_support::reset_peak();
  const double before_mb = testing_support::peak_mb();
  std::string over(4, '\xff');  // a length of 4 GiB, then a few bytes
  over += "open:/a.krx";
  std::string beyond = request(std::string(dde::MaxRequest, 'a'));
  beyond[0] = static_cast<char>(beyond[0] + 1);  // one byte more than the link takes
  struct Case {
    const char* what;
    std::string bytes;
    char answer;
  };
  const Case cases[] = {
      {"a length of 0xFFFFFFFF and 11 bytes", over, dde::Refused},
      {"one byte over the largest request", beyond, dde::Refused},
      {"bytes after the request", request("activate") + "more", dde::Refused},
      {"an unknown command", request("delete:/home"), dde::Refused},
      {"a command in other letter case", request("OPEN:/a.krx"), dde::Refused},
      {"half a length, then the end", std::string("\x05\x00", 2), 0},
      {"a request cut short, then the end", request("activate").substr(0, 7), 0},
  };
  for (const Case& c : cases) {
    RawClient raw;
    ASSERT_TRUE(raw.send(c.bytes)) << c.what;
    raw.close_writing();
    EXPECT_EQ(raw.answer(), c.answer) << c.what;
  }
  // More connections than the link reads at once, each sending nothing: the oldest give way
  // to new ones, and a real request still gets through while they are held open.
  std::vector<std::unique_ptr<RawClient>> idle;
  for (std::size_t i = 0; i < 2 * dde::MaxConnections; ++i) {
    idle.push_back(std::make_unique<RawClient>());
    gui_test::process_events();
  }
  EXPECT_EQ(frame->link()->open_connections(), dde::MaxConnections);
  EXPECT_EQ(hand_over(wxString()), dde::Answer::Accepted);
  idle.clear();
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->link()->open_connections() == 0; }));

  EXPECT_LT(testing_support::peak_mb() - before_mb, 64) << "MB more at the peak";
  for (const auto& shown : ui.shown()) ADD_FAILURE() << shown.kind << ": " << shown.message;

  const std::wstring path = sheet_file("kerrin2-after-junk");
  EXPECT_EQ(hand_over(path), dde::Answer::Accepted);
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->current_page() != nullptr; }));
}

// A connection that sends part of a request and then nothing is dropped after its time.
TEST_F(SingleInstanceTest, ARequestNeverFinishedIsDroppedInTime)
{
  RawClient raw;
  ASSERT_TRUE(raw.send(request("activate").substr(0, 6)));
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->link()->open_connections() == 1; }));
  EXPECT_TRUE(gui_test::wait_until([&] { return frame->link()->open_connections() == 0; },
                                   dde::RequestTimeoutMs + 2000));
  EXPECT_EQ(raw.answer(), 0) << "closed without an answer";
}

// A later copy that gave up waiting opens the file itself: the running copy must not open it
// too once it gets to the request.
TEST_F(SingleInstanceTest, ARequestWhoseSenderLeftIsNotRun)
{
  RawClient raw;
  ASSERT_TRUE(raw.send(request("open:/tmp/kerrin2-nobody-waits.krx")));
  raw.close();
  gui_test::process_events();
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->link()->open_connections() == 0; }));
  gui_test::process_events();
  EXPECT_TRUE(ui.shown().empty()) << "the request was run";
}

TEST_F(SingleInstanceTest, TheSamePathTwiceSelectsItsTabAndReadsNothing)
{
  const std::wstring path = sheet_file("kerrin2-twice");
  EXPECT_EQ(hand_over(path), dde::Answer::Accepted);
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->current_page() != nullptr; }));
  pane::center::DocumentPage* page = frame->current_page();
  frame->center->SetSelection(0);
  // Gone from the disk: a second reading would fail.
  wxRemoveFile(path);
  EXPECT_EQ(hand_over(path), dde::Answer::Accepted);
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
  const std::wstring path = sheet_file("kerrin2-modal");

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
