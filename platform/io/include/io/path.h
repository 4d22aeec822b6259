#pragma once

#include <string>
#include <string_view>

namespace io {

// Path texts. Both '/' and '\' separate folders (paths stored by the Windows
// generation of the program use '\').
class Path {
 public:
  // Characters that may not appear in a file or folder name.
  static constexpr const wchar_t* RestrictedSymbols = L"\\/:*?\"<>|";

  // The extension with its dot (".krx"), empty when the name has none.
  static std::wstring get_ext(std::wstring_view path);
  // The last component; without its extension unless with_ext.
  static std::wstring get_name(std::wstring_view path, bool with_ext = true);
  // The folder part without the trailing separator ("/" for a file in the root);
  // empty when the path has no folder.
  static std::wstring get_dir(std::wstring_view path);
  // The path with its extension replaced by ext (with its dot, or empty to remove it).
  static std::wstring change_ext(std::wstring_view path, std::wstring_view ext);
  // The path with sep appended unless it already ends with a separator.
  static std::wstring append_sep(std::wstring_view path, wchar_t sep = L'/');
  // Two path texts equal without regard to case (extensions such as ".KRX").
  static bool equal(std::wstring_view a, std::wstring_view b);
  // Whether both paths name one existing file (links and relative forms resolved).
  static bool same_file(std::wstring_view a, std::wstring_view b);
  // Whether two document paths name one document: the files themselves when both exist
  // (same_file), else the texts character for character (file names are case-sensitive here;
  // a document not yet saved has only its text).
  static bool same_document(std::wstring_view a, std::wstring_view b);
  // The path as the file system takes it (UTF-8).
  static std::string to_native(std::wstring_view path);
};

}  // namespace io
