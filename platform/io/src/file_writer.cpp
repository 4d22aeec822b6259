#include <io/encoding.h>
#include <io/error.h>
#include <io/fd.h>
#include <io/file.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

#include "links.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <tuple>
#include <utility>
#include <vector>

namespace io {

namespace {

constexpr std::size_t Piece = std::size_t(1) << 20;
constexpr int MaxLinks = 40;  // as the kernel follows them
// A named new file: ".<stem>.XXXXXX.kerrin-save", the stem cut so that the name fits NAME_MAX.
constexpr std::string_view TempSuffix = ".kerrin-save";
constexpr std::size_t TempRandom = 6;
constexpr std::size_t TempExtra = 1 + 1 + TempRandom + TempSuffix.size();
constexpr std::size_t MaxStem = NAME_MAX - TempExtra;
constexpr std::string_view TempChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The previous contents of a file written in place: ".<stem>.kerrin-backup", then "-2" ...
// where a backup a killed save left is kept.
constexpr std::string_view BackupSuffix = ".kerrin-backup";
constexpr int MaxBackups = 1000;
constexpr std::size_t MaxBackupStem = NAME_MAX - (1 + BackupSuffix.size() + 5);

std::atomic<std::size_t> g_write_fault{File::NoFault};
std::atomic<void (*)(FileWriter::Step)> g_observer{nullptr};
std::atomic<bool> g_unnamed{true};

void observe(FileWriter::Step step)
{
  if (auto* observer = g_observer.load()) observer(step);
}

mode_t current_umask()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, 6, "Umask:") == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::string temp_stem(const std::string& name)
{
  return name.substr(0, std::min(name.size(), MaxStem));
}

std::string temp_name(const std::string& name)
{
  unsigned char random[TempRandom];
  if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
    for (std::size_t i = 0; i < TempRandom; ++i)
      random[i] = static_cast<unsigned char>(std::rand());
  std::string out = "." + temp_stem(name) + ".";
  for (unsigned char r : random) out += TempChars[r % TempChars.size()];
  return out + std::string(TempSuffix);
}

bool is_temp_of(std::string_view entry, const std::string& name)
{
  const std::string head = "." + temp_stem(name) + ".";
  if (entry.size() != head.size() + TempRandom + TempSuffix.size()) return false;
  if (entry.compare(0, head.size(), head) != 0) return false;
  if (entry.substr(entry.size() - TempSuffix.size()) != TempSuffix) return false;
  const std::string_view random = entry.substr(head.size(), TempRandom);
  return random.find_first_not_of(TempChars) == std::string_view::npos;
}

std::string backup_head(const std::string& name)
{
  return "." + name.substr(0, std::min(name.size(), MaxBackupStem)) + std::string(BackupSuffix);
}

std::string backup_name(const std::string& name, int number)
{
  return backup_head(name) + (number > 1 ? "-" + std::to_string(number) : std::string());
}

// The number of the backup of name that entry is, 0 when it is none.
int backup_number(std::string_view entry, const std::string& name)
{
  const std::string head = backup_head(name);
  if (entry.substr(0, head.size()) != head) return 0;
  const std::string_view tail = entry.substr(head.size());
  if (tail.empty()) return 1;
  if (tail.size() < 2 || tail.size() > 4 || tail[0] != '-' || tail[1] == '0' ||
      tail.find_first_not_of("0123456789", 1) != std::string_view::npos)
    return 0;
  const int number = std::stoi(std::string(tail.substr(1)));
  return number >= 2 && number <= MaxBackups ? number : 0;
}

// The target's folder and its name in it.
std::pair<std::string, std::string> split_path(const std::string& target)
{
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return {".", target};
  return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

// The entries of the folder that keep says to keep.
template <class Keep>
std::vector<std::string> entries_of(int dir_fd, Keep keep)
{
  std::vector<std::string> out;
  Fd list(::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!list) return out;
  DIR* dir = ::fdopendir(list.get());
  if (!dir) return out;
  list.release();  // the stream owns it now
  while (const dirent* entry = ::readdir(dir))
    if (keep(std::string_view(entry->d_name))) out.emplace_back(entry->d_name);
  ::closedir(dir);
  return out;
}

// A regular file of the folder on which no save holds its lock, opened for reading; owns
// nothing otherwise. The lock, shared or exclusive, stays with the descriptor.
Fd open_unlocked(int dir_fd, const std::string& entry, int lock)
{
  Fd fd(::openat(dir_fd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
             ::flock(fd.get(), lock | LOCK_NB) != 0))
    fd.reset();
  return fd;
}

// Removes the new files that killed saves of name left in the folder: only ours (our owner,
// a regular file of our pattern) and only when no save holds its lock on it. The names removed.
std::vector<std::string> remove_stale(int dir_fd, const std::string& name)
{
  const auto stale =
      entries_of(dir_fd, [&](std::string_view entry) { return is_temp_of(entry, name); });
  std::vector<std::string> removed;
  for (const std::string& entry : stale) {
    const Fd fd = open_unlocked(dir_fd, entry, LOCK_EX);
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0 && st.st_uid == ::geteuid() &&
        ::unlinkat(dir_fd, entry.c_str(), 0) == 0)
      removed.push_back(entry);
  }
  return removed;
}

// Reads size bytes at offset at of the file; false when it holds fewer.
bool read_at(int fd, char* buffer, std::size_t size, off_t at)
{
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = ::pread(fd, buffer + got, size - got, at + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += std::size_t(n);
  }
  return true;
}

// Whether two open files hold the same bytes.
bool same_bytes(int a, int b)
{
  struct stat sa {};
  struct stat sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
  std::vector<char> one(Piece), two(Piece);
  for (off_t at = 0; at < sa.st_size;) {
    const std::size_t size = std::size_t(std::min<off_t>(off_t(Piece), sa.st_size - at));
    if (!read_at(a, one.data(), size, at) || !read_at(b, two.data(), size, at) ||
        std::memcmp(one.data(), two.data(), size) != 0)
      return false;
    at += off_t(size);
  }
  return true;
}

// The target of path, links followed as a save follows them, its folder and name, with the
// folder opened; false when that cannot be.
bool locate(const std::wstring& path, std::string& target, std::string& dir, std::string& name,
            Fd& dir_fd)
{
  target = Path::to_native(path);
  if (resolve_links(target) != 0) return false;
  std::tie(dir, name) = split_path(target);
  dir_fd.reset(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return bool(dir_fd);
}

// An entry of the target's folder, named as the target is (a bare name for a bare name).
std::wstring path_of(const std::string& target, const std::string& dir, const std::string& entry)
{
  return Encoding::utf8_to_wide(target.find('/') == std::string::npos ? entry : dir + "/" + entry);
}

// Copies size bytes from one descriptor to another, both from their start; 0 or the errno.
// observed: each piece is a Step::Copying.
int copy_bytes(int from, int to, off_t size, bool observed)
{
  std::vector<char> buffer(
      std::size_t(std::min<off_t>(off_t(Piece), std::max<off_t>(size, off_t(1)))));
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(from, buffer.data(),
                                std::size_t(std::min<off_t>(off_t(buffer.size()), size - at)), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 ? EIO : errno;
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(to, buffer.data() + done, std::size_t(got - done), at + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0 ? ENOSPC : errno;
      done += n;
    }
    at += got;
    if (observed) observe(FileWriter::Step::Copying);
  }
  return 0;
}

// Makes the file hold exactly size bytes copied from source, durably; 0 or the errno.
int overwrite(int file, int source, off_t size, bool observed)
{
  // The blocks first: a disk too full for the new contents fails before the old are touched.
  if (size > 0 && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    return errno;
  if (const int error = copy_bytes(source, file, size, observed)) return error;
  if (::ftruncate(file, size) != 0 || ::fsync(file) != 0) return errno;
  return 0;
}

}  // namespace

int resolve_links(std::string& target)
{
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hops == MaxLinks) return ELOOP;
    std::vector<char> link(std::size_t(PATH_MAX) + 1);
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size() - 1);
    if (n < 0) return errno;
    const std::string to(link.data(), std::size_t(n));
    const std::size_t slash = target.rfind('/');
    target =
        to.front() == '/' || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
  }
}

void File::inject_write_fault(std::size_t bytes)
{
  g_write_fault = bytes;
}

void FileWriter::set_observer(void (*observer)(Step))
{
  g_observer = observer;
}

void FileWriter::use_unnamed_files(bool use)
{
  g_unnamed = use;
}

std::vector<std::wstring> FileWriter::backups_left(const std::wstring& path)
{
  std::string target, dir, name;
  Fd dir_fd;
  if (!locate(path, target, dir, name, dir_fd)) return {};
  std::vector<std::string> found = entries_of(
      dir_fd.get(), [&](std::string_view entry) { return backup_number(entry, name) > 0; });
  std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
    return backup_number(a, name) < backup_number(b, name);
  });
  std::vector<std::wstring> out;
  for (const std::string& entry : found)
    // A save that runs holds its backup's lock and removes the backup itself.
    if (open_unlocked(dir_fd.get(), entry, LOCK_SH)) out.push_back(path_of(target, dir, entry));
  return out;
}

namespace {

// Removes the backups of path's previous contents that killed saves left for which
// keep_nothing(file, its stat, backup, its stat) holds: only our own, never another name of the
// file itself, never one a running save holds. Their paths.
template <class KeepsNothing>
std::vector<std::wstring> remove_backups_if(const std::wstring& path, KeepsNothing keeps_nothing)
{
  std::string target, dir, name;
  Fd dir_fd;
  if (!locate(path, target, dir, name, dir_fd)) return {};
  const Fd file(::openat(dir_fd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat file_st {};
  if (!file || ::fstat(file.get(), &file_st) != 0 || !S_ISREG(file_st.st_mode)) return {};
  const auto found = entries_of(
      dir_fd.get(), [&](std::string_view entry) { return backup_number(entry, name) > 0; });
  std::vector<std::wstring> removed;
  for (const std::string& entry : found) {
    // Held while it is compared and removed, so that no save starts to use it meanwhile.
    const Fd backup = open_unlocked(dir_fd.get(), entry, LOCK_EX);
    struct stat st {};
    if (!backup || ::fstat(backup.get(), &st) != 0) continue;
    if (st.st_uid != ::geteuid() || (st.st_dev == file_st.st_dev && st.st_ino == file_st.st_ino))
      continue;
    if (keeps_nothing(file.get(), file_st, backup.get(), st) &&
        ::unlinkat(dir_fd.get(), entry.c_str(), 0) == 0)
      removed.push_back(path_of(target, dir, entry));
  }
  return removed;
}

bool earlier(const timespec& a, const timespec& b)
{
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

void FileWriter::remove_equal_backups(const std::wstring& path)
{
  remove_backups_if(path, [](int file, const struct stat&, int backup, const struct stat&) {
    return same_bytes(file, backup);
  });
}

std::vector<std::wstring> FileWriter::remove_older_backups(const std::wstring& path)
{
  return remove_backups_if(path, [](int, const struct stat& file, int, const struct stat& backup) {
    return earlier(backup.st_mtim, file.st_mtim);
  });
}

std::vector<std::wstring> FileWriter::remove_stale_copies(const std::wstring& path)
{
  std::string target, dir, name;
  Fd dir_fd;
  if (!locate(path, target, dir, name, dir_fd)) return {};
  std::vector<std::wstring> out;
  for (const std::string& entry : remove_stale(dir_fd.get(), name))
    out.push_back(path_of(target, dir, entry));
  return out;
}

void FileWriter::fail(int error) const
{
  fail(File::reason(error));
}

void FileWriter::fail(const std::wstring& reason) const
{
  throw Error(Str::format(Translator::tr("Can't write file '%s': %s"), m_path, reason));
}

FileWriter::FileWriter(const std::wstring& path)
    : m_path(path), m_fault(g_write_fault.exchange(File::NoFault))
{
  // A link is written through: its target gets the new contents and the link stays.
  std::string target = Path::to_native(path);
  if (const int error = resolve_links(target)) fail(error);
  std::tie(m_dir, m_name) = split_path(target);
  if (m_name.empty() || m_name == "." || m_name == "..") fail(EISDIR);

  m_dir_fd.reset(::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!m_dir_fd) fail(errno);
  struct stat st {};
  if (::fstatat(m_dir_fd.get(), m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (!S_ISREG(st.st_mode)) fail(Translator::tr("it is not a regular file"));
    // The mode bits, not access(): they hold for root too, as editors treat them.
    if ((st.st_mode & 0222) == 0) fail(Translator::tr("the file is read-only"));
    if (::faccessat(m_dir_fd.get(), m_name.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);
    m_exists = true;
    const bool root = ::geteuid() == 0;
    m_old = {unsigned(st.st_mode & 07777), unsigned(st.st_uid), unsigned(st.st_gid),
             st.st_nlink > 1 || (st.st_uid != ::geteuid() && !root)};
  } else if (errno != ENOENT) {
    fail(errno);
  }

  remove_stale(m_dir_fd.get(), m_name);
  if (g_unnamed) {
    m_fd.reset(::openat(m_dir_fd.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (!m_fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
    // Linked in later through /proc; without it the file could never get a name.
    if (m_fd && ::access(("/proc/self/fd/" + std::to_string(m_fd.get())).c_str(), F_OK) != 0)
      m_fd.reset();
  }
  if (!m_fd)
    m_fd = create_named(m_temp);
  else
    ::flock(m_fd.get(), LOCK_EX);  // it gets a temporary name for a moment at commit
  observe(Step::Created);
}

Fd FileWriter::create_named(std::string& name) const
{
  for (int tries = 0; tries < 100; ++tries) {
    name = temp_name(m_name);
    // Private while it is written; it gets the file's mode at commit.
    Fd fd(::openat(m_dir_fd.get(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
    if (fd) {
      // A save of the same file by another process must not take this file for stale.
      ::flock(fd.get(), LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  fail(errno);
}

FileWriter::~FileWriter()
{
  const int saved = errno;  // the caller may still read why it failed
  m_fd.reset();
  if (!m_temp.empty()) ::unlinkat(m_dir_fd.get(), m_temp.c_str(), 0);
  errno = saved;
}

void FileWriter::write(const void* data, std::size_t size)
{
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    std::size_t piece = std::min(size, Piece);
    const bool fault = m_fault < File::FaultAtRename && m_written + piece > m_fault;
    if (fault) piece = m_fault - m_written;
    for (std::size_t done = 0; done < piece;) {
      const ssize_t n = ::write(m_fd.get(), bytes + done, piece - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n == 0 ? ENOSPC : errno);
      done += std::size_t(n);
    }
    if (fault) fail(ENOSPC);  // as a disk that fills up here
    m_written += piece;
    bytes += piece;
    size -= piece;
    observe(Step::Writing);
  }
}

void FileWriter::keep_attributes()
{
  mode_t mode = m_exists ? mode_t(m_old.mode) : (0666 & ~current_umask());
  struct stat now {};
  if (::fstat(m_fd.get(), &now) != 0) fail(errno);
  if (m_exists && (now.st_uid != m_old.uid || now.st_gid != m_old.gid) &&
      ::fchown(m_fd.get(), m_old.uid, m_old.gid) != 0 &&
      ::fchown(m_fd.get(), uid_t(-1), m_old.gid) != 0) {
    // The file is in our group, not its own: that group may not do more than others.
    mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
  }
  if (::fchmod(m_fd.get(), mode) != 0) fail(errno);
}

void FileWriter::commit()
{
  if (m_fault < File::FaultAtRename) fail(ENOSPC);
  const bool in_place = m_exists && m_old.in_place;
  if (!in_place) keep_attributes();
  if (::fsync(m_fd.get()) != 0) fail(errno);
  observe(Step::Synced);
  if (m_fault == File::FaultAtRename) fail(EIO);
  if (in_place)
    write_in_place();
  else
    replace();
  m_fd.reset();
  if (!m_temp.empty()) ::unlinkat(m_dir_fd.get(), m_temp.c_str(), 0);
  m_temp.clear();
}

void FileWriter::replace()
{
  if (m_temp.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd.get());
    // A new file appears whole under its name in one step.
    if (!m_exists &&
        ::linkat(AT_FDCWD, self.c_str(), m_dir_fd.get(), m_name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      observe(Step::Replaced);
      if (::fsync(m_dir_fd.get()) != 0) fail(errno);
      return;
    }
    // A name cannot be linked over another: name the file beside it, then rename.
    for (int tries = 0; m_temp.empty(); ++tries) {
      const std::string name = temp_name(m_name);
      if (::linkat(AT_FDCWD, self.c_str(), m_dir_fd.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        m_temp = name;
      else if (errno != EEXIST || tries == 100)
        fail(errno);
    }
    observe(Step::Linked);
  }
  if (::renameat(m_dir_fd.get(), m_temp.c_str(), m_dir_fd.get(), m_name.c_str()) != 0) fail(errno);
  m_temp.clear();
  observe(Step::Replaced);
  if (::fsync(m_dir_fd.get()) != 0) fail(errno);
}

Fd FileWriter::keep_backup(int file, const struct stat& st, std::string& backup) const
{
  const off_t size = st.st_size;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  // Written under a temporary name, so that the backup's own name only ever holds the whole
  // of the old contents; the temporary name goes at once, or at the next save if killed.
  std::string temp;
  Fd copy = create_named(temp);
  struct Unlink {
    int dir_fd;
    const std::string& name;
    ~Unlink() { ::unlinkat(dir_fd, name.c_str(), 0); }
  } unlink_temp{m_dir_fd.get(), temp};
  if (const int error = copy_bytes(file, copy.get(), size, false)) fail(error);
  // The backup keeps the time of the contents it holds, so that a file found whole and newer
  // than it later is the one this save wrote after it.
  if (::futimens(copy.get(), times) != 0) fail(errno);
  if (::fsync(copy.get()) != 0) fail(errno);
  for (int number = 1;; ++number) {
    // Never over a backup a killed save left: that one may hold the only whole copy.
    backup = backup_name(m_name, number);
    if (::linkat(m_dir_fd.get(), temp.c_str(), m_dir_fd.get(), backup.c_str(), 0) == 0) break;
    if (errno != EEXIST || number == MaxBackups) {
      backup.clear();
      fail(errno);
    }
  }
  if (::fsync(m_dir_fd.get()) != 0) {
    const int error = errno;
    ::unlinkat(m_dir_fd.get(), backup.c_str(), 0);
    fail(error);
  }
  return copy;
}

void FileWriter::write_in_place()
{
  Fd file(::openat(m_dir_fd.get(), m_name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.get(), &st) != 0) fail(errno);
  // Every name of the file sees what is written here, so a kill half-way would leave no whole
  // copy under any name: the old contents are kept first, durably, and named at the next open.
  std::string backup;
  const Fd kept = keep_backup(file.get(), st, backup);
  observe(Step::BackedUp);
  const auto remove_backup = [&] {
    ::unlinkat(m_dir_fd.get(), backup.c_str(), 0);
    ::fsync(m_dir_fd.get());
  };
  if (const int error = overwrite(file.get(), m_fd.get(), off_t(m_written), true)) {
    // The old contents go back where they were; where even that fails, the backup keeps them.
    if (overwrite(file.get(), kept.get(), st.st_size, false) == 0) {
      remove_backup();
      fail(error);
    }
    fail(Str::format(Translator::tr("%s; the previous contents are kept in '%s'"),
                     File::reason(error), Encoding::utf8_to_wide(m_dir + "/" + backup)));
  }
  if (file.close() != 0) fail(errno);
  observe(Step::Replaced);
  remove_backup();
}

}  // namespace io
