#pragma once
// Owners of C libraries' objects: a std::unique_ptr that releases through the library's own
// function, so each layer wraps a handle at its edge in one line.

#include <memory>

namespace io {

template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* object) const
  {
    Release(object);
  }
};

// Handle<zip_t, zip_discard> owns a zip_t and releases it by zip_discard.
template <class T, auto Release>
using Handle = std::unique_ptr<T, Releaser<Release>>;

}  // namespace io
