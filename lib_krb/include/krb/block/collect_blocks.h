#pragma once
// The blocks of one kind under a block, in document order (depth first, pre-order): a block of
// kind T is listed and not looked into, so a T inside a T is never listed; the block itself is
// never tested. Kind T means a dynamic downcast to T succeeds. The pointers do not own and
// stay valid while the tree lives.

#include <type_traits>
#include <vector>

#include <krb/block/block.h>

namespace krb {

namespace detail {

template <class T, class B>
void collect_blocks(B& block, std::vector<T*>& found)
{
  for (auto& child : block) {
    if (auto* kind = dynamic_cast<T*>(&child))
      found.push_back(kind);
    else
      collect_blocks<T>(child, found);
  }
}

}  // namespace detail

template <class T>
std::vector<T*> collect_blocks(Block& block)
{
  std::vector<T*> found;
  detail::collect_blocks<T>(block, found);
  return found;
}

template <class T>
std::vector<const T*> collect_blocks(const Block& block)
{
  std::vector<const T*> found;
  detail::collect_blocks<const T>(block, found);
  return found;
}

}  // namespace krb
