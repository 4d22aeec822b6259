#pragma once
// Fresh memory that is about to be filled from its start.

#include <cstddef>
#include <vector>

namespace io {

// The size of the large pages the kernel can map at once.
constexpr std::size_t HugePage = std::size_t(2) << 20;

// Asks the kernel to map the whole pages inside [first, first + bytes) at once, the huge
// pages that fit whole inside the range as huge pages: one call rather than a fault at each
// small page, which on a virtual machine costs several times the page itself. Ranges under
// 256 KiB are left alone: their faults cost little, and they may well not fill. A kernel
// without the advice leaves the pages to fault in as before.
void prefault(void* first, std::size_t bytes) noexcept;
// Asks the kernel to back the huge pages that fit whole inside [first, first + bytes) with huge
// pages as they are first written, mapping nothing now: for fresh memory of which only a part
// may be written. A fault at each small page costs far more than the page on a virtual machine.
void map_huge(void* first, std::size_t bytes) noexcept;

// Room in list for count elements in all, the room past its size mapped at once: for a list
// about to be filled that far.
template <class T, class Allocator>
void reserve_mapped(std::vector<T, Allocator>& list, const std::size_t count)
{
  const std::size_t size = list.size();
  list.reserve(count);
  if (count > size) prefault(list.data() + size, (count - size) * sizeof(T));
}

}  // namespace io
