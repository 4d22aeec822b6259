#pragma once
// Fresh memory that is about to be filled from its start.

#include <cstddef>

namespace io {

// The size of the large pages the kernel can map at once.
constexpr std::size_t HugePage = std::size_t(2) << 20;

// Asks the kernel to map the whole pages inside [first, first + bytes) at once, the huge
// pages that fit whole inside the range as huge pages: one call rather than a fault at each
// small page, which on a virtual machine costs several times the page itself. Ranges under
// 256 KiB are left alone: their faults cost little, and they may well not fill. A kernel
// without the advice leaves the pages to fault in as before.
void prefault(void* first, std::size_t bytes) noexcept;

}  // namespace io
