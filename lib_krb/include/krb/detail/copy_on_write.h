#pragma once
// A value that copies share until one of them changes it. The program keeps whole-document
// undo snapshots, so a copied document must not copy its curves' samples or its pictures'
// pixels; to every reader a copy still behaves as a deep copy.
//
// get() reads without copying. edit() gives the value to change, first copying it when another
// holder shares it; the reference it returns is valid until the holder is next copied,
// assigned or destroyed. Used from the GUI thread only: the sharing count is not a lock.

#include <memory>
#include <utility>

namespace krb::detail {

template <class T>
class CopyOnWrite {
 public:
  explicit CopyOnWrite(T value) : m_value(std::make_shared<T>(std::move(value))) {}
  // Copies share; a move copies too, so no holder is ever left empty.
  CopyOnWrite(const CopyOnWrite&) = default;
  CopyOnWrite& operator=(const CopyOnWrite&) = default;

  const T& get() const { return *m_value; }
  T& edit()
  {
    if (m_value.use_count() > 1) m_value = std::make_shared<T>(*m_value);
    return *m_value;
  }
  void set(T value) { m_value = std::make_shared<T>(std::move(value)); }

 private:
  std::shared_ptr<T> m_value;
};

}  // namespace krb::detail
