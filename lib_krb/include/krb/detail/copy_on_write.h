#pragma once
// A value that copies share until one of them changes it. The program keeps whole-document
// undo snapshots, so a copied document must not copy its curves' samples or its pictures'
// pixels; to every reader a copy still behaves as a deep copy.
//
// get() reads without copying. edit() gives the value to change, first copying it when another
// holder shares it; the reference it returns is valid until the holder is next copied,
// assigned or destroyed. Used from the GUI thread only: the sharing count is not a lock.
//
// version() changes with every edit(), set() and assignment, so a holder can tell whether what
// it built from the value is still current without comparing the value itself.

#include <cstdint>
#include <memory>
#include <utility>

namespace krb::detail {

template <class T>
class CopyOnWrite {
 public:
  explicit CopyOnWrite(T value) : m_value(std::make_shared<T>(std::move(value))) {}
  // Copies share; a move copies too, so no holder is ever left empty.
  CopyOnWrite(const CopyOnWrite&) = default;
  CopyOnWrite& operator=(const CopyOnWrite& other)
  {
    m_value = other.m_value;
    ++m_version;
    return *this;
  }

  const T& get() const { return *m_value; }
  T& edit()
  {
    if (m_value.use_count() > 1) m_value = std::make_shared<T>(*m_value);
    ++m_version;
    return *m_value;
  }
  void set(T value)
  {
    m_value = std::make_shared<T>(std::move(value));
    ++m_version;
  }
  std::uint64_t version() const { return m_version; }

 private:
  std::shared_ptr<T> m_value;
  std::uint64_t m_version = 0;
};

}  // namespace krb::detail
