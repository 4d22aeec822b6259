#include <io/error.h>
#include <io/file.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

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

void close_fd(int& fd)
{
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Removes the new files that killed saves of name left in the folder: only ours (our owner,
// a regular file of our pattern) and only when no save holds its lock on it.
void remove_stale(int dir_fd, const std::string& name)
{
  const int list_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list_fd < 0) return;
  DIR* dir = ::fdopendir(list_fd);
  if (!dir) {
    ::close(list_fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir))
    if (is_temp_of(entry->d_name, name)) stale.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& entry : stale) {
    int fd = ::openat(dir_fd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dir_fd, entry.c_str(), 0);
    close_fd(fd);
  }
}

}  // namespace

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
  try {
    // A link is written through: its target gets the new contents and the link stays.
    std::string target = Path::to_native(path);
    for (int hops = 0;; ++hops) {
      struct stat st {};
      if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
      if (hops == MaxLinks) fail(ELOOP);
      std::vector<char> link(std::size_t(PATH_MAX) + 1);
      const ssize_t n = ::readlink(target.c_str(), link.data(), link.size() - 1);
      if (n < 0) fail(errno);
      const std::string to(link.data(), std::size_t(n));
      const std::size_t slash = target.rfind('/');
      target =
          to.front() == '/' || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
    }
    const std::size_t slash = target.rfind('/');
    m_dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    m_name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (m_name.empty() || m_name == "." || m_name == "..") fail(EISDIR);

    m_dir_fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir_fd < 0) fail(errno);
    struct stat st {};
    if (::fstatat(m_dir_fd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISDIR(st.st_mode)) fail(EISDIR);
      if (!S_ISREG(st.st_mode)) fail(Translator::tr("it is not a regular file"));
      // The mode bits, not access(): they hold for root too, as editors treat them.
      if ((st.st_mode & 0222) == 0) fail(Translator::tr("the file is read-only"));
      if (::faccessat(m_dir_fd, m_name.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);
      m_exists = true;
      const bool root = ::geteuid() == 0;
      m_old = {unsigned(st.st_mode & 07777), unsigned(st.st_uid), unsigned(st.st_gid),
               st.st_nlink > 1 || (st.st_uid != ::geteuid() && !root)};
    } else if (errno != ENOENT) {
      fail(errno);
    }

    remove_stale(m_dir_fd, m_name);
    if (g_unnamed) {
      m_fd = ::openat(m_dir_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
      if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
      // Linked in later through /proc; without it the file could never get a name.
      if (m_fd >= 0 && ::access(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), F_OK) != 0)
        close_fd(m_fd);
    }
    if (m_fd < 0) create_named();
    // A save of the same file by another process must not take this file for stale.
    ::flock(m_fd, LOCK_EX);
  } catch (...) {
    close_fd(m_fd);
    close_fd(m_dir_fd);
    throw;
  }
  observe(Step::Created);
}

void FileWriter::create_named()
{
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = temp_name(m_name);
    // Private while it is written; it gets the file's mode at commit.
    m_fd = ::openat(m_dir_fd, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
      m_temp = name;
      return;
    }
    if (errno != EEXIST) fail(errno);
  }
  fail(EEXIST);
}

FileWriter::~FileWriter()
{
  const int saved = errno;  // the caller may still read why it failed
  close_fd(m_fd);
  if (!m_temp.empty()) ::unlinkat(m_dir_fd, m_temp.c_str(), 0);
  close_fd(m_dir_fd);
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
      const ssize_t n = ::write(m_fd, bytes + done, piece - done);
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
  if (::fstat(m_fd, &now) != 0) fail(errno);
  if (m_exists && (now.st_uid != m_old.uid || now.st_gid != m_old.gid) &&
      ::fchown(m_fd, m_old.uid, m_old.gid) != 0 && ::fchown(m_fd, uid_t(-1), m_old.gid) != 0) {
    // The file is in our group, not its own: that group may not do more than others.
    mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
  }
  if (::fchmod(m_fd, mode) != 0) fail(errno);
}

void FileWriter::commit()
{
  if (m_fault < File::FaultAtRename) fail(ENOSPC);
  if (!(m_exists && m_old.in_place)) keep_attributes();
  if (::fsync(m_fd) != 0) fail(errno);
  observe(Step::Synced);
  if (m_fault == File::FaultAtRename) fail(EIO);
  if (m_exists && m_old.in_place)
    copy_in_place();
  else
    replace();
  close_fd(m_fd);
  if (!m_temp.empty()) ::unlinkat(m_dir_fd, m_temp.c_str(), 0);
  m_temp.clear();
}

void FileWriter::replace()
{
  if (m_temp.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    // A new file appears whole under its name in one step.
    if (!m_exists &&
        ::linkat(AT_FDCWD, self.c_str(), m_dir_fd, m_name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      observe(Step::Replaced);
      if (::fsync(m_dir_fd) != 0) fail(errno);
      return;
    }
    // A name cannot be linked over another: name the file beside it, then rename.
    for (int tries = 0; m_temp.empty(); ++tries) {
      const std::string name = temp_name(m_name);
      if (::linkat(AT_FDCWD, self.c_str(), m_dir_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        m_temp = name;
      else if (errno != EEXIST || tries == 100)
        fail(errno);
    }
    observe(Step::Linked);
  }
  if (::renameat(m_dir_fd, m_temp.c_str(), m_dir_fd, m_name.c_str()) != 0) fail(errno);
  m_temp.clear();
  observe(Step::Replaced);
  if (::fsync(m_dir_fd) != 0) fail(errno);
}

void FileWriter::copy_in_place()
{
  int out = ::openat(m_dir_fd, m_name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (out < 0) fail(errno);
  struct Closer {
    int& fd;
    ~Closer() { close_fd(fd); }
  } closer{out};
  const off_t size = off_t(m_written);
  // The blocks first: a disk too full for the new contents fails before the old are touched.
  if (size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    fail(errno);
  std::vector<char> buffer(std::min<std::size_t>(Piece, std::max<std::size_t>(m_written, 1)));
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(m_fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) fail(got == 0 ? EIO : errno);
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(out, buffer.data() + done, std::size_t(got - done), at + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n == 0 ? ENOSPC : errno);
      done += n;
    }
    at += got;
  }
  if (::ftruncate(out, size) != 0 || ::fsync(out) != 0) fail(errno);
  const int fd = out;
  out = -1;
  if (::close(fd) != 0) fail(errno);
  observe(Step::Replaced);
}

}  // namespace io
