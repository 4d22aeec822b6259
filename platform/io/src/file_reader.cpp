#include <io/error.h>
#include <io/file_reader.h>
#include <io/path.h>
#include <io/translator.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace io {

FileReader::FileReader(const std::wstring& path)
    : m_path(path), m_file(std::fopen(Path::to_native(path).c_str(), "rb"))
{
  struct stat st {};
  if (!m_file || ::fstat(::fileno(m_file.get()), &st) != 0 || !S_ISREG(st.st_mode))
    throw Error(Translator::tr("Can't open file '%s'"), path);
  m_size = std::uint64_t(st.st_size);
  // Our own buffer is the only one needed.
  std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
}

std::size_t FileReader::read(void* buffer, std::size_t size)
{
  std::size_t filled = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (filled < size) {
    const std::size_t n = std::fread(bytes + filled, 1, size - filled, m_file.get());
    if (n == 0) break;
    filled += n;
  }
  if (std::ferror(m_file.get())) throw Error(Translator::tr("Can't read file '%s'"), m_path);
  return filled;
}

std::size_t FileReader::read_at(std::uint64_t offset, void* buffer, std::size_t size) const
{
  std::size_t filled = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (filled < size) {
    const ssize_t n = ::pread(::fileno(m_file.get()), bytes + filled, size - filled,
                              static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error(Translator::tr("Can't read file '%s'"), m_path);
    if (n == 0) break;
    filled += std::size_t(n);
  }
  return filled;
}

void FileReader::seek(std::uint64_t offset)
{
  if (::fseeko(m_file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
    throw Error(Translator::tr("Can't read file '%s'"), m_path);
}

}  // namespace io
