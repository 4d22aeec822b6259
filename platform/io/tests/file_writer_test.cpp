// Replacing a file keeps what it was: mode, owner and group, links and hard links; refuses a
// read-only file; says why a write failed; and a save killed at any point, or one that meets a
// full disk, leaves the previous file whole and nothing of its own beside it.

#include <io/error.h>
#include <io/file.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

std::wstring wide(const fs::path& path)
{
  return path.wstring();
}

Bytes bytes_of(const std::string& text)
{
  return Bytes(text.begin(), text.end());
}

std::string read_text(const fs::path& path)
{
  const Bytes bytes = io::File::read(wide(path));
  return std::string(bytes.begin(), bytes.end());
}

// The names in dir.
std::set<std::string> names_in(const fs::path& dir)
{
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

struct stat stat_of(const fs::path& path)
{
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The message of the io::Error that write throws; empty when it does not throw.
std::string write_error(const fs::path& path, const std::string& text)
{
  try {
    io::File::write(wide(path), text.data(), text.size());
  } catch (const io::Error& e) {
    return e.what();
  }
  return {};
}

bool unnamed_files_offered(const fs::path& dir)
{
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class FileWriterTest : public ::testing::Test {
 protected:
  void TearDown() override
  {
    io::FileWriter::use_unnamed_files(true);
    io::FileWriter::set_observer(nullptr);
    io::File::inject_write_fault(io::File::NoFault);
  }
};

TEST_F(FileWriterTest, PermissionBitsOwnerAndGroupAreKept)
{
  const fs::path dir = testing_support::scratch_dir("modes");
  for (const bool unnamed : {true, false}) {
    io::FileWriter::use_unnamed_files(unnamed);
    for (const mode_t mode : {0600, 0640, 0604, 0755, 0700, 0664}) {
      SCOPED_TRACE(std::to_string(mode) + (unnamed ? " unnamed" : " named"));
      const fs::path path = dir / "sheet.krx";
      io::File::write(wide(path), bytes_of("old"));
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
      io::File::write(wide(path), bytes_of("new"));
      EXPECT_EQ(stat_of(path).st_mode & 07777, mode);
      EXPECT_EQ(read_text(path), "new");
    }
  }
  // A new file gets what the process's umask gives.
  const mode_t mask = ::umask(027);
  io::File::write(wide(dir / "fresh.krx"), bytes_of("x"));
  ::umask(mask);
  EXPECT_EQ(stat_of(dir / "fresh.krx").st_mode & 07777, 0640u);

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  const fs::path owned = dir / "owned.krx";
  io::File::write(wide(owned), bytes_of("old"));
  ASSERT_EQ(::chown(owned.c_str(), 4321, 5432), 0);
  io::File::write(wide(owned), bytes_of("new"));
  EXPECT_EQ(stat_of(owned).st_uid, 4321u);
  EXPECT_EQ(stat_of(owned).st_gid, 5432u);
  EXPECT_EQ(stat_of(owned).st_nlink, 1u);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"fresh.krx", "owned.krx", "sheet.krx"}));
}

TEST_F(FileWriterTest, ALinkIsWrittenThroughToItsTarget)
{
  const fs::path dir = testing_support::scratch_dir("links");
  fs::create_directories(dir / "real");
  io::File::write(wide(dir / "real" / "doc.krx"), bytes_of("old"));
  ASSERT_EQ(::chmod((dir / "real" / "doc.krx").c_str(), 0600), 0);
  fs::create_symlink("real/doc.krx", dir / "link.krx");  // relative to the link's folder
  fs::create_symlink(dir / "link.krx", dir / "chain.krx");
  fs::create_symlink("made.krx", dir / "dangling.krx");

  io::File::write(wide(dir / "link.krx"), bytes_of("through the link"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.krx"));
  EXPECT_EQ(fs::read_symlink(dir / "link.krx"), "real/doc.krx");
  EXPECT_EQ(read_text(dir / "real" / "doc.krx"), "through the link");
  EXPECT_EQ(stat_of(dir / "real" / "doc.krx").st_mode & 07777, 0600u);

  io::File::write(wide(dir / "chain.krx"), bytes_of("through two links"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.krx"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.krx"));
  EXPECT_EQ(read_text(dir / "real" / "doc.krx"), "through two links");

  // A link to nothing yet makes its target, as editors do.
  io::File::write(wide(dir / "dangling.krx"), bytes_of("made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.krx"));
  EXPECT_EQ(read_text(dir / "made.krx"), "made");
  EXPECT_EQ(names_in(dir),
            (std::set<std::string>{"chain.krx", "dangling.krx", "link.krx", "made.krx", "real"}));
  EXPECT_EQ(names_in(dir / "real"), (std::set<std::string>{"doc.krx"}));

  fs::create_symlink("loop.krx", dir / "loop.krx");
  EXPECT_NE(write_error(dir / "loop.krx", "x").find("Too many levels of symbolic links"),
            std::string::npos);
}

TEST_F(FileWriterTest, EveryNameOfAHardLinkedFileSeesTheNewContents)
{
  const fs::path dir = testing_support::scratch_dir("hard");
  for (const bool unnamed : {true, false}) {
    io::FileWriter::use_unnamed_files(unnamed);
    fs::remove_all(dir);
    fs::create_directories(dir);
    io::File::write(wide(dir / "a.krx"), bytes_of("a much longer old content"));
    ASSERT_EQ(::chmod((dir / "a.krx").c_str(), 0640), 0);
    fs::create_hard_link(dir / "a.krx", dir / "b.krx");
    const ino_t inode = stat_of(dir / "a.krx").st_ino;
    io::File::write(wide(dir / "a.krx"), bytes_of("new"));
    EXPECT_EQ(read_text(dir / "b.krx"), "new") << unnamed;
    EXPECT_EQ(stat_of(dir / "a.krx").st_ino, inode);
    EXPECT_EQ(stat_of(dir / "a.krx").st_nlink, 2u);
    EXPECT_EQ(stat_of(dir / "a.krx").st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"a.krx", "b.krx"}));
  }
}

TEST_F(FileWriterTest, FailuresSayWhyAndChangeNothing)
{
  const fs::path dir = testing_support::scratch_dir("refused");
  const fs::path file = dir / "doc.krx";
  io::File::write(wide(file), bytes_of("old"));
  fs::create_directories(dir / "folder.krx");
  struct Case {
    fs::path path;
    mode_t mode;  // 0: left as it is
    std::string reason;
  };
  const Case cases[] = {
      {file, 0444, "the file is read-only"},
      {file, 0400, "the file is read-only"},
      {dir / "folder.krx", 0, "Is a directory"},
      {dir / "missing" / "doc.krx", 0, "No such file or directory"},
      {file / "doc.krx", 0, "Not a directory"},  // a file where a folder should be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    if (c.mode) {
      ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
    }
    EXPECT_EQ(write_error(c.path, "new"),
              "Can't write file '" + c.path.string() + "': " + c.reason);
    EXPECT_EQ(read_text(file), "old");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.krx", "folder.krx"}));
    if (c.mode) {
      EXPECT_EQ(stat_of(c.path).st_mode & 07777, c.mode);
    }
    ::chmod(file.c_str(), 0644);
  }
  // The write-fault seam stands for a full disk.
  io::File::inject_write_fault(1);
  EXPECT_EQ(write_error(file, "new"),
            "Can't write file '" + file.string() + "': No space left on device");
  EXPECT_EQ(read_text(file), "old");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.krx", "folder.krx"}));
}

// The step at which the child process kills itself, and at which occurrence of it.
io::FileWriter::Step g_kill_step;
int g_kill_countdown = 0;

void kill_at_step(io::FileWriter::Step step)
{
  if (step == g_kill_step && --g_kill_countdown == 0) ::kill(::getpid(), SIGKILL);
}

// Runs body in a child process; its wait status.
int in_child(const std::function<void()>& body)
{
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(FileWriterTest, AKilledSaveLeavesThePreviousFileAndNoTemporaryFile)
{
  using Step = io::FileWriter::Step;
  const fs::path dir = testing_support::scratch_dir("killed");
  const std::string old_text = "the previous contents";
  const std::string new_text(3u << 20, 'n');  // three pieces: a kill lands between them
  struct Case {
    bool unnamed;
    Step step;
    int occurrence;
    bool replaced;     // the new contents have taken the file's place
    std::size_t left;  // files of ours beside it
  };
  const Case cases[] = {
      {true, Step::Created, 1, false, 0},  {true, Step::Writing, 2, false, 0},
      {true, Step::Synced, 1, false, 0},   {true, Step::Linked, 1, false, 1},
      {true, Step::Replaced, 1, true, 0},  {false, Step::Created, 1, false, 1},
      {false, Step::Writing, 2, false, 1}, {false, Step::Synced, 1, false, 1},
      {false, Step::Replaced, 1, true, 0},
  };
  if (!unnamed_files_offered(dir)) GTEST_SKIP() << "the file system offers no O_TMPFILE";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.step)) + (c.unnamed ? " unnamed" : " named"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "doc.krx";
    io::File::write(wide(path), bytes_of(old_text));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const int status = in_child([&] {
      io::FileWriter::use_unnamed_files(c.unnamed);
      g_kill_step = c.step;
      g_kill_countdown = c.occurrence;
      io::FileWriter::set_observer(kill_at_step);
      io::File::write(wide(path), bytes_of(new_text));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(read_text(path), c.replaced ? new_text : old_text);
    EXPECT_EQ(stat_of(path).st_mode & 07777, 0600u);
    EXPECT_EQ(names_in(dir).size(), 1 + c.left);
    // The next open removes what the killed one left, naming it (the next save would too).
    const std::vector<std::wstring> removed = io::FileWriter::remove_stale_copies(wide(path));
    EXPECT_EQ(removed.size(), c.left);
    for (const std::wstring& copy : removed)
      EXPECT_EQ(copy.rfind(wide(dir / ".doc.krx."), 0), 0u) << io::Encoding::wide_to_utf8(copy);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.krx"}));
    io::FileWriter::use_unnamed_files(c.unnamed);
    io::File::write(wide(path), bytes_of("next"));
    EXPECT_EQ(read_text(path), "next");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.krx"}));
  }
}

// A file with a second hard link is written in place. A kill at any step of that leaves, under
// both names, the old document or the new one whole, or else the old one whole in the backup
// that the next open is told of; a later save never writes over that backup.
TEST_F(FileWriterTest, AKilledSaveInPlaceLeavesAWholeDocumentOrANamedBackup)
{
  using Step = io::FileWriter::Step;
  const fs::path dir = testing_support::scratch_dir("killed_in_place");
  const std::string old_text(4u << 20, 'o');  // longer: no piece of the new one ends it
  const std::string new_text(3u << 20, 'n');  // three pieces: a kill lands between them
  enum Left { Old, New, Backup };
  struct Case {
    Step step;
    int occurrence;
    Left left;    // what the two names hold, or Backup: neither whole, the old one backed up
    bool backup;  // a backup is left (and named)
  };
  const Case cases[] = {
      {Step::Created, 1, Old, false},   {Step::Writing, 2, Old, false},
      {Step::Synced, 1, Old, false},    {Step::BackedUp, 1, Old, true},
      {Step::Copying, 1, Backup, true}, {Step::Copying, 2, Backup, true},
      {Step::Copying, 3, Backup, true}, {Step::Replaced, 1, New, true},
  };
  for (const bool unnamed : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(int(c.step)) + "/" + std::to_string(c.occurrence) +
                   (unnamed ? " unnamed" : " named"));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const fs::path path = dir / "doc.krx";
      io::File::write(wide(path), bytes_of(old_text));
      fs::create_hard_link(path, dir / "link.krx");
      const fs::file_time_type old_time = fs::last_write_time(path) - std::chrono::hours(1);
      fs::last_write_time(path, old_time);
      const int status = in_child([&] {
        io::FileWriter::use_unnamed_files(unnamed);
        g_kill_step = c.step;
        g_kill_countdown = c.occurrence;
        io::FileWriter::set_observer(kill_at_step);
        io::File::write(wide(path), bytes_of(new_text));
      });
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      const std::string text = read_text(path);
      EXPECT_EQ(read_text(dir / "link.krx"), text);
      EXPECT_EQ(stat_of(path).st_nlink, 2u);
      switch (c.left) {
        case Old:
          EXPECT_EQ(text, old_text);
          break;
        case New:
          EXPECT_EQ(text, new_text);
          break;
        case Backup:
          EXPECT_TRUE(text != old_text && text != new_text);
          break;
      }
      const std::vector<std::wstring> left = io::FileWriter::backups_left(wide(path));
      const std::wstring backup = wide(dir / ".doc.krx.kerrin-backup");
      ASSERT_EQ(left, c.backup ? std::vector<std::wstring>{backup} : std::vector<std::wstring>{});
      if (!c.backup) continue;
      // The backup keeps the time of the contents it holds: a file written after it is newer.
      EXPECT_EQ(fs::last_write_time(backup), old_time);
      // The next open removes a backup that holds the file's own bytes, and only that, with
      // the copies of ours.
      io::FileWriter::remove_equal_backups(wide(path));
      io::FileWriter::remove_stale_copies(wide(path));
      if (c.left == Old) {
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.krx", "link.krx"}));
        continue;
      }
      ASSERT_EQ(io::FileWriter::backups_left(wide(path)), left);
      EXPECT_EQ(read_text(backup), old_text);
      EXPECT_EQ(io::FileWriter::backups_left(wide(dir / "link.krx")).size(), 0u)
          << "named after the name the save was given";
      // The next save keeps it: its own backup takes another name and goes when it is done.
      io::File::write(wide(path), bytes_of("next"));
      EXPECT_EQ(read_text(dir / "link.krx"), "next");
      EXPECT_EQ(read_text(backup), old_text);
      EXPECT_EQ(io::FileWriter::backups_left(wide(path)), left);
      EXPECT_EQ(names_in(dir),
                (std::set<std::string>{"doc.krx", "link.krx", ".doc.krx.kerrin-backup"}));
    }
  }
}

TEST_F(FileWriterTest, BackupsLeftAreFoundThroughLinksAndOnlyForTheirFile)
{
  const fs::path dir = testing_support::scratch_dir("backups");
  fs::create_directories(dir / "real");
  std::ofstream(dir / "real" / "doc.krx") << "doc";
  fs::create_symlink("real/doc.krx", dir / "link.krx");
  const std::string head = ".doc.krx.kerrin-backup";
  for (const std::string& name :
       std::vector<std::string>{head + "-3", head, head + "-2", head + "-02", head + "-x",
                                head + "-", ".other.krx.kerrin-backup", "doc.krx.kerrin-backup"})
    std::ofstream(dir / "real" / name) << "old";
  const int held = ::open((dir / "real" / (head + "-3")).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a save in progress holds its own
  const std::wstring real = wide(dir / "real") + L"/";
  EXPECT_EQ(io::FileWriter::backups_left(wide(dir / "link.krx")),
            (std::vector<std::wstring>{real + L".doc.krx.kerrin-backup",
                                       real + L".doc.krx.kerrin-backup-2"}));
  ::close(held);
  EXPECT_EQ(io::FileWriter::backups_left(wide(dir / "real" / "doc.krx")).size(), 3u);
  EXPECT_EQ(io::FileWriter::backups_left(wide(dir / "missing" / "doc.krx")).size(), 0u);
}

// The next open removes a backup only where that loses nothing: one holding the file's own
// bytes, or, once the file read whole, one older than the file (a backup keeps the time of the
// contents it holds, so the file was written after it). Never one a save holds, the file
// itself under a backup's name, or another file's.
TEST_F(FileWriterTest, OnlyBackupsThatKeepNothingNewAreRemoved)
{
  const fs::path dir = testing_support::scratch_dir("removed_backups");
  fs::create_directories(dir / "real");
  const fs::path doc = dir / "real" / "doc.krx";
  std::ofstream(doc) << "doc";
  fs::create_symlink("real/doc.krx", dir / "link.krx");
  const fs::file_time_type now = fs::last_write_time(doc);
  const std::string head = ".doc.krx.kerrin-backup";
  struct Backup {
    std::string name;
    const char* text;
    int hours_older;
  };
  const Backup backups[] = {
      {head, "doc", 0},                        // equal: removed as equal
      {head + "-2", "old", 0},                 // the only old copy, as old as the file
      {head + "-3", "doc!", -1},               // longer and newer
      {head + "-5", "old", 1},                 // a save holds it
      {head + "-6", "old", 1},                 // older: removed once the file read whole
      {".other.krx.kerrin-backup", "doc", 1},  // another file's
  };
  for (const Backup& b : backups) {
    std::ofstream(dir / "real" / b.name) << b.text;
    fs::last_write_time(dir / "real" / b.name, now - std::chrono::hours(b.hours_older));
  }
  fs::create_hard_link(doc, dir / "real" / (head + "-4"));  // the file itself
  const int held = ::open((dir / "real" / (head + "-5")).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::set<std::string> kept{"doc.krx",   head + "-2", head + "-3",
                                   head + "-4", head + "-5", ".other.krx.kerrin-backup"};
  io::FileWriter::remove_equal_backups(wide(dir / "link.krx"));
  std::set<std::string> left = kept;
  left.insert(head + "-6");
  EXPECT_EQ(names_in(dir / "real"), left);
  EXPECT_EQ(io::FileWriter::remove_older_backups(wide(dir / "link.krx")),
            std::vector<std::wstring>{wide(dir / "real") + L"/" + wide(head + "-6")});
  ::close(held);
  EXPECT_EQ(names_in(dir / "real"), kept);
  EXPECT_EQ(read_text(doc), "doc");
  EXPECT_EQ(stat_of(doc).st_nlink, 2u);
}

TEST_F(FileWriterTest, OnlyStaleTemporaryFilesOfTheSameFileAreRemoved)
{
  const fs::path dir = testing_support::scratch_dir("stale");
  const std::string name(240, 'w');  // the temporary names are cut to fit
  for (const std::string& doc : {std::string("doc.krx"), name + ".krx"}) {
    SCOPED_TRACE(doc.size());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string stem = doc.substr(0, 235);
    const std::vector<std::string> kept = {
        doc,
        doc + ".backup",                     // the user's
        "." + stem + ".AbC12.kerrin-save",   // not our pattern
        ".other.krx.AbC123.kerrin-save",     // another file's
        "." + stem + ".Locked.kerrin-save",  // a save in progress holds it
    };
    for (const std::string& file : kept) std::ofstream(dir / file) << "x";
    std::ofstream(dir / ("." + stem + ".AbC123.kerrin-save")) << "stale";
    const int held = ::open((dir / kept.back()).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    io::FileWriter::use_unnamed_files(false);
    io::File::write(wide(dir / doc), bytes_of("new"));
    ::close(held);
    EXPECT_EQ(names_in(dir), std::set<std::string>(kept.begin(), kept.end()));
    EXPECT_EQ(read_text(dir / doc), "new");
  }
}

// Runs check in a child process in a mount namespace of its own, with a tmpfs of size bytes
// mounted at dir; the child's report ("" when every check held). Skips where mounting is not
// possible.
std::string on_small_tmpfs(const fs::path& dir, std::size_t size,
                           const std::function<std::string()>& check)
{
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const int status = in_child([&] {
    ::close(pipe_fds[0]);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(size)).c_str()) != 0)
      ::_exit(77);
    const std::string report = check();
    if (::write(pipe_fds[1], report.data(), report.size()) < 0) ::_exit(4);
  });
  ::close(pipe_fds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(pipe_fds[0]);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return "skip";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return report + " (child status " + std::to_string(status) + ")";
  return report;
}

TEST_F(FileWriterTest, AFullDiskIsNamedAndKeepsThePreviousFile)
{
  const fs::path dir = testing_support::scratch_dir("full");
  const std::string report = on_small_tmpfs(dir, 64 * 1024, [&]() -> std::string {
    std::string out;
    const auto expect = [&](bool held, const std::string& what) {
      if (!held) out += what + "; ";
    };
    const fs::path path = dir / "doc.krx";
    io::File::write(wide(path), bytes_of("old"));
    const std::string message = write_error(path, std::string(200 * 1024, 'n'));
    expect(message == "Can't write file '" + path.string() + "': No space left on device",
           "message: " + message);
    expect(read_text(path) == "old", "the old file changed");
    expect(names_in(dir) == std::set<std::string>{"doc.krx"}, "a file was left");

    // A hard-linked file is copied over in place: the blocks are taken before it is touched.
    const fs::path linked = dir / "linked.krx";
    io::File::write(wide(linked), bytes_of(std::string(4096, 'o')));
    fs::create_hard_link(linked, dir / "other.krx");
    const std::string in_place = write_error(linked, std::string(36 * 1024, 'n'));
    expect(in_place.find("No space left on device") != std::string::npos, "in place: " + in_place);
    expect(read_text(dir / "other.krx") == std::string(4096, 'o'), "the linked file changed");

    // A file system mounted read-only says so.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
      const std::string read_only = write_error(path, "new");
      expect(read_only.find("Read-only file system") != std::string::npos,
             "read-only: " + read_only);
    }
    return out;
  });
  if (report == "skip")
    GTEST_SKIP() << "no tmpfs can be mounted here (the write-fault seam "
                    "stands for a full disk in FailuresSayWhyAndChangeNothing)";
  EXPECT_EQ(report, "");
}

}  // namespace
