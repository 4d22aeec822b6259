#include <io/encoding.h>
#include <io/path.h>
#include <io/str.h>

#include <filesystem>
#include <system_error>

namespace io {

namespace {

constexpr std::wstring_view Separators = L"/\\";

// Start of the last component.
std::size_t name_start(std::wstring_view path)
{
  auto sep = path.find_last_of(Separators);
  return sep == std::wstring_view::npos ? 0 : sep + 1;
}

// Position of the extension's dot in the last component, npos when none. A leading dot
// (".profile") starts a name, not an extension.
std::size_t ext_dot(std::wstring_view path)
{
  std::size_t start = name_start(path);
  auto dot = path.find_last_of(L'.');
  if (dot == std::wstring_view::npos || dot <= start) return std::wstring_view::npos;
  return dot;
}

}  // namespace

std::wstring Path::get_ext(std::wstring_view path)
{
  auto dot = ext_dot(path);
  return dot == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(dot));
}

std::wstring Path::get_name(std::wstring_view path, bool with_ext)
{
  std::size_t start = name_start(path);
  if (with_ext) return std::wstring(path.substr(start));
  auto dot = ext_dot(path);
  return std::wstring(path.substr(start, dot == std::wstring_view::npos ? dot : dot - start));
}

std::wstring Path::get_dir(std::wstring_view path)
{
  auto sep = path.find_last_of(Separators);
  if (sep == std::wstring_view::npos) return {};
  if (sep == 0) return std::wstring(path.substr(0, 1));
  return std::wstring(path.substr(0, sep));
}

std::wstring Path::change_ext(std::wstring_view path, std::wstring_view ext)
{
  auto dot = ext_dot(path);
  std::wstring out(path.substr(0, dot));
  out.append(ext);
  return out;
}

std::wstring Path::append_sep(std::wstring_view path, wchar_t sep)
{
  std::wstring out(path);
  if (out.empty() || Separators.find(out.back()) == std::wstring_view::npos) out += sep;
  return out;
}

bool Path::equal(std::wstring_view a, std::wstring_view b)
{
  return Str::equal_nocase(a, b);
}

bool Path::same_file(std::wstring_view a, std::wstring_view b)
{
  std::error_code ec;
  bool same = std::filesystem::equivalent(to_native(a), to_native(b), ec);
  return !ec && same;
}

bool Path::same_document(std::wstring_view a, std::wstring_view b)
{
  std::error_code ec;
  const bool both_exist = std::filesystem::exists(to_native(a), ec) && !ec &&
                          std::filesystem::exists(to_native(b), ec) && !ec;
  return both_exist ? same_file(a, b) : a == b;
}

std::string Path::to_native(std::wstring_view path)
{
  return Encoding::wide_to_utf8(path);
}

}  // namespace io
