/*
 * Checks a container that owns its items through pointers and tells each of them who its parent
 * is. Items enter by append() or insert() and leave by remove(), which deletes them, or by
 * release(), which hands them back without a parent. The items write their names into a log when
 * they are deleted, and the tests read that log to see what was deleted and in which order. The
 * log has to outlive the items, which fixes the order of declarations throughout.
 */
#include <krb/detail/ptr_vector.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Owner;

// Records its deletion in a shared log.
class Item {
 public:
  // The log is kept by reference, so it must still exist when the item is deleted.
  Item(std::string name, std::vector<std::string>& deleted)
      : m_name(std::move(name)), m_deleted(deleted)
  {
  }
  ~Item() { m_deleted.push_back(m_name); }
  Owner* parent() const { return m_parent; }
  const std::string& name() const { return m_name; }

 private:
  // set_parent() is private, so the container can reach it only through this friendship.
  friend class krb::PtrVector<Item, Owner>;
  void set_parent(Owner* parent) { m_parent = parent; }

  std::string m_name;
  std::vector<std::string>& m_deleted;
  Owner* m_parent = nullptr;
};

struct Owner {
  std::vector<std::string> deleted;  // declared first: outlives the items
  krb::PtrVector<Item, Owner> items{this};

  Item* make(const char* name) { return new Item(name, deleted); }
  std::string names() const
  {
    std::string s;
    for (const Item& i : items) s += i.name();
    return s;
  }
};

}  // namespace

TEST(PtrVector, AppendAndInsertSetTheParentInOrder)
{
  Owner owner;
  Item& b = owner.items.append(owner.make("b"));
  owner.items.insert(owner.items.begin(), owner.make("a"));
  owner.items.append(std::unique_ptr<Item>(owner.make("d")));
  // The container now holds a, b, d. Index 2 is d, and inserting before it gives abcd.
  owner.items.insert(owner.items.find(&owner.items[2]), owner.make("c"));
  EXPECT_EQ(owner.names(), "abcd");
  EXPECT_EQ(owner.items.count(), 4u);
  EXPECT_EQ(b.parent(), &owner);
  for (const Item& i : owner.items) EXPECT_EQ(i.parent(), &owner) << i.name();
}

TEST(PtrVector, RemoveDeletesReleaseHandsBack)
{
  Owner owner;
  for (const char* n : {"a", "b", "c"}) owner.items.append(owner.make(n));
  // remove() returns the iterator to the item after the deleted one.
  auto next = owner.items.remove(owner.items.begin());
  EXPECT_EQ(next->name(), "b");
  EXPECT_EQ(owner.deleted, std::vector<std::string>{"a"});

  std::unique_ptr<Item> c = owner.items.release(owner.items.find(&owner.items[1]));
  EXPECT_EQ(c->name(), "c");
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(owner.names(), "b");
  EXPECT_EQ(owner.deleted.size(), 1u);

  // A released item moves to another container.
  Owner other;
  // The item still logs to the first owner. 'other' is declared later and so destroyed earlier,
  // while that log exists.
  other.items.append(std::move(c));
  EXPECT_EQ(other.items[0].parent(), &other);
}

TEST(PtrVector, DestructorDeletesInOrder)
{
  // The log stands outside the block because the owner's own log would be gone along with the
  // items.
  std::vector<std::string> deleted;
  {
    Owner owner;
    for (const char* n : {"a", "b", "c"}) owner.items.append(new Item(n, deleted));
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(PtrVector, FindOfAForeignItemIsTheEnd)
{
  Owner owner;
  owner.items.append(owner.make("a"));
  std::vector<std::string> log;
  // Lives on the stack and must not be added to a container, which would delete it.
  Item stranger("x", log);
  EXPECT_EQ(owner.items.find(&stranger), owner.items.end());
  EXPECT_EQ(owner.items.find(nullptr), owner.items.end());
}

// Null items are refused with the container's own error, and nothing changes.
TEST(PtrVector, NullItemsAreRefused)
{
  Owner owner;
  owner.items.append(owner.make("a"));
  struct Case {
    const char* message;
    std::function<void()> add;
  };
  const Case cases[] = {
      {"Null pointer in 'push_back()'", [&] { owner.items.append(nullptr); }},
      {"Null pointer in 'push_back()'", [&] { owner.items.append(std::unique_ptr<Item>()); }},
      {"Null pointer in 'insert()'", [&] { owner.items.insert(owner.items.begin(), nullptr); }},
  };
  for (const Case& c : cases) {
    try {
      c.add();
      ADD_FAILURE() << c.message << " was not raised";
    } catch (const boost::bad_pointer& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The refused call must leave the one existing item in place.
    EXPECT_EQ(owner.names(), "a");
  }
}
