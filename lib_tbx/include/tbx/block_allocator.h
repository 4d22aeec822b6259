#pragma once
// An allocator for node containers of many small elements (the cells of a sheet): single
// elements are cut from large blocks that the container owns through its allocator, and all
// of them go back at once when the last container sharing the blocks is gone, rather than
// one heap block made and freed per element. Freed elements are kept for reuse. Anything
// else (arrays, other sizes) comes from the heap as usual. Containers that share blocks (one
// moved from and the one it moved to) are not for use on two threads at once.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include <io/memory.h>

namespace tbx {

class Blocks {
 public:
  Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  // Room for one element of size bytes (aligned as alignment asks); null when this size is
  // not the one the blocks serve.
  void* take(std::size_t size, std::size_t alignment)
  {
    if (m_size == 0 && alignment <= Alignment)
      m_size = (size + Alignment - 1) / Alignment * Alignment;
    if (!serves(size, alignment)) return nullptr;
    if (m_free) {
      Free* element = m_free;
      m_free = element->next;
      return element;
    }
    if (m_next == m_end) grow();
    void* element = m_next;
    m_next += m_size;
    return element;
  }

  // Gives back what take gave; false for anything else.
  bool give(void* element, std::size_t size, std::size_t alignment)
  {
    if (!serves(size, alignment)) return false;
    m_free = ::new (element) Free{m_free};
    return true;
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t Alignment = alignof(std::max_align_t);
  // Blocks double from this many elements up to one huge page, so that a small sheet stays
  // small and a large one takes whole huge pages: the kernel maps each at once, where small
  // pages would fault in one by one.
  static constexpr std::size_t FirstCount = 16;

  // Whether elements of this size and alignment come from the blocks.
  bool serves(std::size_t size, std::size_t alignment) const
  {
    return m_size != 0 && size <= m_size && m_size - size < Alignment && alignment <= Alignment;
  }

  void grow()
  {
    std::size_t bytes =
        std::min(m_blocks.empty() ? FirstCount * m_size : 2 * m_last_bytes, io::HugePage);
    bytes = std::max(bytes, m_size);
    const std::align_val_t alignment{bytes == io::HugePage ? io::HugePage : Alignment};
    m_blocks.emplace_back(static_cast<std::byte*>(::operator new(bytes, alignment)),
                          Release{alignment});
    m_next = m_blocks.back().get();
    m_end = m_next + bytes / m_size * m_size;
    io::prefault(m_next, bytes);  // filled from its start
    m_last_bytes = bytes;
  }

  struct Release {
    std::align_val_t alignment;
    void operator()(std::byte* block) const { ::operator delete(block, alignment); }
  };

  std::size_t m_size = 0;  // of one element, rounded up to the alignment of any type
  std::vector<std::unique_ptr<std::byte, Release>> m_blocks;
  std::size_t m_last_bytes = 0;
  std::byte* m_next = nullptr;
  std::byte* m_end = nullptr;
  Free* m_free = nullptr;
};

template <class T>
class BlockAllocator {
 public:
  using value_type = T;
  // A container keeps its blocks when it is assigned, moved or swapped, and a copy makes
  // blocks of its own.
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  BlockAllocator() : m_blocks(std::make_shared<Blocks>()) {}
  // A container moved from shares the blocks with the one it moved to, so that it stays
  // usable.
  BlockAllocator(const BlockAllocator&) noexcept = default;
  BlockAllocator& operator=(const BlockAllocator&) noexcept = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>& other) noexcept : m_blocks(other.m_blocks)
  {
  }

  BlockAllocator select_on_container_copy_construction() const { return BlockAllocator(); }

  T* allocate(std::size_t n)
  {
    if (n == 1)
      if (void* element = m_blocks->take(sizeof(T), alignof(T))) return static_cast<T*>(element);
    return std::allocator<T>().allocate(n);
  }

  void deallocate(T* p, std::size_t n) noexcept
  {
    if (n == 1 && m_blocks->give(p, sizeof(T), alignof(T))) return;
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const BlockAllocator<U>& other) const noexcept
  {
    return m_blocks == other.m_blocks;
  }
  template <class U>
  bool operator!=(const BlockAllocator<U>& other) const noexcept
  {
    return m_blocks != other.m_blocks;
  }

 private:
  template <class U>
  friend class BlockAllocator;

  std::shared_ptr<Blocks> m_blocks;
};

}  // namespace tbx
