#include "io/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace io {

void prefault(void* first, std::size_t bytes) noexcept
{
  constexpr std::size_t Least = std::size_t(256) << 10;
  if (bytes < Least) return;
  static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  const std::uintptr_t from = (start + page - 1) & ~(page - 1);
  const std::uintptr_t to = (start + bytes) & ~(page - 1);
  if (to <= from) return;
  map_huge(first, bytes);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

void map_huge(void* first, std::size_t bytes) noexcept
{
  constexpr auto Huge = std::uintptr_t(HugePage);
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  const std::uintptr_t huge_from = (start + Huge - 1) & ~(Huge - 1);
  const std::uintptr_t huge_to = (start + bytes) & ~(Huge - 1);
  if (huge_to > huge_from)
    madvise(reinterpret_cast<void*>(huge_from), huge_to - huge_from, MADV_HUGEPAGE);
}

}  // namespace io
