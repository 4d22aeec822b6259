#include "io/library.h"

#include <dlfcn.h>

namespace io {

Library::Library(const char* name) : m_name(name)
{
  m_handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = ::dlerror();
    m_error = why ? why : m_name + ": cannot be opened";
  }
}

void* Library::symbol(const char* name)
{
  if (!m_handle) return nullptr;
  ::dlerror();
  void* found = ::dlsym(m_handle, name);
  if (!found && m_error.empty()) m_error = m_name + ": no function " + name;
  return found;
}

}  // namespace io
