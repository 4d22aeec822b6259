// Before anything else of the process runs, a process started without glibc's huge-page
// tunable starts itself again with it, and then gives its environment back as it found it,
// so that programs it starts in turn are not touched. glibc reads tunables only at a start
// and offers no call to set this one later; advising the heap by hand would be lost each
// time the heap grows.
//
// Left alone: a process that has the tunable already (whatever its value), a system without
// transparent huge pages or with a glibc before 2.35 (no such tunable), a sanitizer build, and
// a start with a preloaded library (valgrind, heap profilers), which replaces or watches the
// allocator and could lose the process at the new start.

#include <gnu/libc-version.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* Tunables = "GLIBC_TUNABLES";
constexpr const char* HugeHeap = "glibc.malloc.hugetlb=1";
// Set only between the two starts: what GLIBC_TUNABLES held before ("-" for nothing, else "="
// and the value).
constexpr const char* Before = "KERRIN_TUNABLES_BEFORE";

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

bool preloaded()
{
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && *preload;
}

// Huge pages on request: the system's setting is "always" or "madvise".
bool system_offers_huge_pages()
{
  std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
  if (!file) return false;
  char text[128] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  return read && (std::strstr(text, "[always]") || std::strstr(text, "[madvise]"));
}

bool glibc_has_tunable()
{
  int major = 0, minor = 0;
  return std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) == 2 &&
         (major > 2 || (major == 2 && minor >= 35));
}

void restore(const char* before)
{
  if (before[0] == '=')
    setenv(Tunables, before + 1, 1);
  else
    unsetenv(Tunables);
  unsetenv(Before);
}

// glibc passes the program's arguments to its constructors.
__attribute__((constructor(101))) void start_with_huge_heap(int, char** argv, char**)
{
  if (const char* before = std::getenv(Before)) {
    restore(before);
    return;
  }
  const char* tunables = std::getenv(Tunables);
  if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb=")) return;
  if (!argv || sanitized() || preloaded() || !glibc_has_tunable() || !system_offers_huge_pages())
    return;
  const std::string saved = tunables ? std::string("=") + tunables : std::string("-");
  const std::string wanted =
      tunables && *tunables ? std::string(tunables) + ":" + HugeHeap : std::string(HugeHeap);
  if (setenv(Before, saved.c_str(), 1) != 0 || setenv(Tunables, wanted.c_str(), 1) != 0) {
    restore(saved.c_str());
    return;
  }
  execv("/proc/self/exe", argv);
  // Not started again: this start goes on as it is.
  restore(saved.c_str());
}

// Blocks of LargeBlock bytes and more (a long curve's samples or view, a stream of a document
// being saved) are mapped on their own and given back to the system as soon as they are freed.
// glibc would otherwise raise that limit each time such a block is freed and serve the next
// ones from its heap, where the memory of passing buffers stays with the process, in a thread's
// heap for good.
constexpr int LargeBlock = 4 << 20;

__attribute__((constructor(102))) void give_back_large_blocks()
{
  if (!sanitized()) mallopt(M_MMAP_THRESHOLD, LargeBlock);
}

}  // namespace
