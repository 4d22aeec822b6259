#pragma once
// A shared library opened when it is first needed rather than linked: the facilities a start
// does not use (printing, metafiles) then cost a start nothing, where each linked library and
// those it pulls in are mapped and bound at every start.

#include <string>

namespace io {

class Library {
 public:
  // Opens the library by the name the linker records for it (the build's <PREFIX>_SONAME, see
  // cmake/KerrinDeps.cmake); what failed is kept for error().
  explicit Library(const char* name);
  // The library stays loaded for the rest of the run: its functions may be in use anywhere.
  ~Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Sets function to the library's function of that name; false (and error() set) when the
  // library or the function is missing.
  template <class F>
  bool take(F& function, const char* name)
  {
    function = reinterpret_cast<F>(symbol(name));
    return function != nullptr;
  }
  // Empty while everything taken so far was found.
  const std::string& error() const { return m_error; }

 private:
  void* symbol(const char* name);

  std::string m_name;
  void* m_handle = nullptr;
  std::string m_error;
};

// A table of one library's functions, filled once: fill(library, table) takes each of them.
// Api is a struct with one member for each function, named and typed as in the library's own
// header (decltype(&::zip_close) zip_close;), and fill takes each by that name.
template <class Api>
class LibraryTable {
 public:
  template <class Fill>
  LibraryTable(const char* name, Fill fill) : m_library(name)
  {
    fill(m_library, m_api);
  }

  // The table; null when the library or one of its functions is missing.
  const Api* get() const { return m_library.error().empty() ? &m_api : nullptr; }
  const std::string& error() const { return m_library.error(); }

 private:
  Library m_library;
  Api m_api{};
};

}  // namespace io
