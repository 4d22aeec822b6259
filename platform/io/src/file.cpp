#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/handle.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "links.h"

namespace io {

namespace {

using FilePtr = Handle<std::FILE, std::fclose>;

FilePtr open_file(const std::wstring& path, const char* mode)
{
  FilePtr f(std::fopen(Path::to_native(path).c_str(), mode));
  if (!f) throw Error(Translator::tr("Can't open file '%s'"), path);
  return f;
}

bool stat_path(const std::wstring& path, struct stat& st)
{
  return ::stat(Path::to_native(path).c_str(), &st) == 0;
}

std::wstring decode_text(const std::vector<unsigned char>& bytes, const Encoding* encoding)
{
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return Encoding::utf8_to_wide(text.substr(3));
  if (!encoding) encoding = Encoding::is_utf8(text) ? &Encoding::utf8 : &Encoding::Ansi();
  return Encoding::narrow_to_wide(text, *encoding);
}

}  // namespace

std::wstring File::reason(int error)
{
  // English, as every library text, so that the program's catalogue can translate it.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  const char* text = c_locale ? strerror_l(error, c_locale) : std::strerror(error);
  return Translator::tr(text);
}

std::wstring File::keep_aside(const std::wstring& path, std::wstring_view suffix)
{
  // A file reached through a link is set aside as its target: the link stays where the user
  // put it, and the next save writes through it again.
  std::string native = Path::to_native(path);
  if (const int error = resolve_links(native))
    throw Error(Str::format(Translator::tr("Can't rename file '%s': %s"), path, reason(error)));
  const std::wstring source =
      native == Path::to_native(path) ? path : Encoding::utf8_to_wide(native);
  for (int n = 1; n <= 1000; ++n) {
    const std::wstring aside =
        source + std::wstring(suffix) + (n > 1 ? L"-" + std::to_wstring(n) : std::wstring());
    const std::string target = Path::to_native(aside);
    // Never over another file: an older copy kept aside stays too.
    int result = ::renameat2(AT_FDCWD, native.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      struct stat st;
      if (::lstat(target.c_str(), &st) == 0) continue;
      result = std::rename(native.c_str(), target.c_str());
    }
    if (result == 0) return aside;
    if (errno != EEXIST) break;
  }
  throw Error(Str::format(Translator::tr("Can't rename file '%s': %s"), path, reason(errno)));
}

bool File::exists(const std::wstring& path)
{
  struct stat st;
  return stat_path(path, st) && S_ISREG(st.st_mode);
}

std::uint64_t File::size(const std::wstring& path)
{
  struct stat st;
  if (!stat_path(path, st) || !S_ISREG(st.st_mode))
    throw Error(Translator::tr("Can't open file '%s'"), path);
  return std::uint64_t(st.st_size);
}

std::vector<unsigned char> File::read(const std::wstring& path)
{
  FilePtr f = open_file(path, "rb");
  // One allocation of the file's size: growing the buffer as it fills costs a third more
  // time and peak memory on large logs. Reading goes on past that size, since the size of
  // a pipe or a file still being written is only a hint.
  struct stat st {};
  std::size_t expected = 0;
  if (::fstat(::fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    expected = std::size_t(st.st_size);
  std::vector<unsigned char> bytes(expected + 1);
  std::size_t filled = 0;
  while (true) {
    filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, f.get());
    if (filled < bytes.size()) break;
    bytes.resize(bytes.size() + std::max<std::size_t>(bytes.size() / 2, 65536));
  }
  if (std::ferror(f.get())) throw Error(Translator::tr("Can't read file '%s'"), path);
  bytes.resize(filled);
  return bytes;
}

void File::read_pieces(const std::wstring& path, std::size_t piece,
                       const std::function<void(std::string_view)>& on_piece)
{
  FilePtr f = open_file(path, "rb");
  std::vector<char> buffer(std::max<std::size_t>(piece, 1));
  while (true) {
    const std::size_t filled = std::fread(buffer.data(), 1, buffer.size(), f.get());
    if (filled > 0) on_piece(std::string_view(buffer.data(), filled));
    if (filled < buffer.size()) break;
  }
  if (std::ferror(f.get())) throw Error(Translator::tr("Can't read file '%s'"), path);
}

void File::read(const std::wstring& path, void* buffer, std::size_t size)
{
  FilePtr f = open_file(path, "rb");
  if (size && std::fread(buffer, 1, size, f.get()) != size)
    throw Error(Translator::tr("Can't read file '%s'"), path);
}

void File::write(const std::wstring& path, const void* data, std::size_t size)
{
  FileWriter writer(path);
  writer.write(data, size);
  writer.commit();
}

void File::write(const std::wstring& path, const std::vector<unsigned char>& data)
{
  write(path, data.data(), data.size());
}

std::wstring File::read_string(const std::wstring& path, const Encoding& encoding)
{
  return decode_text(read(path), &encoding);
}

std::wstring File::read_string(const std::wstring& path)
{
  return decode_text(read(path), nullptr);
}

void File::write_string(const std::wstring& path, std::wstring_view text, const Encoding& encoding)
{
  std::string bytes = Encoding::wide_to_narrow(text, encoding);
  write(path, bytes.data(), bytes.size());
}

bool Dir::exists(const std::wstring& path)
{
  struct stat st;
  return stat_path(path, st) && S_ISDIR(st.st_mode);
}

}  // namespace io
