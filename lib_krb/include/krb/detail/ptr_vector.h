#pragma once
// An owning sequence of polymorphic items that tells every item who owns it. Owner is the
// object that embeds the container (a block for its children, a rock group for its glyphs);
// each item's parent becomes that owner when the container takes it.
//
// T must let PtrVector<T, Owner> call a member set_parent(Owner*), usually by befriending it,
// so that nothing else can rewrite a parent.
//
// Ownership: append and insert take the item, also when they fail for lack of memory (the
// item is deleted then). A null item is refused with boost::bad_pointer ("Null pointer in
// 'push_back()'" or "Null pointer in 'insert()'") and the container stays as it was. Removing
// an item deletes it; release hands it back instead. The destructor deletes the items in
// order.

#include <cstddef>
#include <memory>

#include <boost/ptr_container/ptr_vector.hpp>

namespace krb {

template <class T, class Owner>
class PtrVector {
  using Items = boost::ptr_vector<T>;

 public:
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;

  explicit PtrVector(Owner* owner) : m_owner(owner) {}
  PtrVector(const PtrVector&) = delete;
  PtrVector& operator=(const PtrVector&) = delete;

  std::size_t count() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  // Precondition: index < count().
  T& operator[](std::size_t index) { return m_items[index]; }
  const T& operator[](std::size_t index) const { return m_items[index]; }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

  // The position of that very item, or end().
  iterator find(const T* item)
  {
    iterator it = begin();
    while (it != end() && &*it != item) ++it;
    return it;
  }

  T& append(T* item)
  {
    m_items.push_back(item);
    return adopt(m_items.back());
  }
  T& append(std::unique_ptr<T> item) { return append(item.release()); }

  // Before the item at before (end() appends).
  T& insert(iterator before, T* item) { return adopt(*m_items.insert(before, item)); }
  T& insert(iterator before, std::unique_ptr<T> item) { return insert(before, item.release()); }

  // Deletes the item at pos; the position after it.
  iterator remove(iterator pos) { return m_items.erase(pos); }

  // Takes the item at pos out without deleting it; it has no parent afterwards.
  std::unique_ptr<T> release(iterator pos)
  {
    std::unique_ptr<T> item(m_items.release(pos).release());
    item->set_parent(nullptr);
    return item;
  }

 private:
  T& adopt(T& item)
  {
    item.set_parent(m_owner);
    return item;
  }

  Owner* m_owner;
  Items m_items;
};

}  // namespace krb
