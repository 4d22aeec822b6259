#pragma once
// What a process's heap holds in transparent huge pages, for the tests of the heap setting
// that the program and the benchmarks' drivers start with.

#include <gnu/libc-version.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// Why this system cannot give a heap huge pages on request; empty when it can.
inline std::string huge_heap_unsupported()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return "a sanitizer build, whose allocator is the sanitizer's";
#endif
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(file, modes);
  if (modes.find("[always]") == std::string::npos && modes.find("[madvise]") == std::string::npos)
    return "the system offers no transparent huge pages on request (" + modes + ")";
  int major = 0, minor = 0;
  if (std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) != 2 ||
      (major == 2 && minor < 35))
    return std::string("glibc ") + gnu_get_libc_version() + " has no huge-page tunable";
  return {};
}

struct HeapPages {
  bool advised = false;   // some [heap] mapping carries the huge-page advice (VmFlags hg)
  long long huge_kb = 0;  // AnonHugePages of the [heap] mappings
  long long heap_kb = 0;  // their size
};

// The [heap] mappings of a process ("self" or a process id).
inline HeapPages heap_pages(const std::string& pid = "self")
{
  HeapPages pages;
  std::ifstream smaps("/proc/" + pid + "/smaps");
  bool heap = false;
  for (std::string line; std::getline(smaps, line);) {
    // A mapping's first line: "start-end perms offset dev inode [name]"; the others "Key: ...".
    const std::size_t space = line.find(' ');
    if (line.find('-') < space && line.find(':') > space) {
      heap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
      continue;
    }
    if (!heap) continue;
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    long long kb = 0;
    if (key == "Size:" && fields >> kb) pages.heap_kb += kb;
    if (key == "AnonHugePages:" && fields >> kb) pages.huge_kb += kb;
    if (key == "VmFlags:")
      for (std::string flag; fields >> flag;) pages.advised = pages.advised || flag == "hg";
  }
  return pages;
}

}  // namespace testing_support
