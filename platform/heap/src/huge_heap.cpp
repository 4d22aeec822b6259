// Before anything else of the process runs, a process started without glibc's huge-page
// tunable starts itself again with it, and then gives its environment back as it found it,
// so that programs it starts in turn are not touched. glibc reads tunables only at a start
// and offers no call to set this one later; advising the heap by hand would be lost each
// time the heap grows.
//
// The new start is decided before the constructors of the libraries the program loads (the
// toolkit's take tens of milliseconds, which would then run twice). At that point the C
// library has not set up its environment yet: only the environment the kernel handed over is
// read, and the new one is built beside it; the old value is put back by a constructor of the
// new start, when the environment can be changed.
//
// Left alone: a process that has the tunable already (whatever its value), a system without
// transparent huge pages or with a glibc before 2.35 (no such tunable), a sanitizer build, and
// a start with a preloaded library (valgrind, heap profilers), which replaces or watches the
// allocator and could lose the process at the new start.

#include <gnu/libc-version.h>
#include <limits.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The value of name in an environment as the kernel hands it over; null when absent.
const char* find(char** env, const char* name)
{
  const std::size_t length = std::strlen(name);
  for (char** e = env; e && *e; ++e)
    if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=') return *e + length + 1;
  return nullptr;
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

// "NAME=" and the parts, in memory of its own; null when there is none.
char* entry(const char* name, const char* a, const char* b = "", const char* c = "")
{
  const std::size_t size = std::strlen(name) + std::strlen(a) + std::strlen(b) + std::strlen(c) + 2;
  char* text = static_cast<char*>(std::malloc(size));
  if (text) std::snprintf(text, size, "%s=%s%s%s", name, a, b, c);
  return text;
}

// The path of this program, so that the new start keeps its name in process lists;
// "/proc/self/exe" when the file has gone (a program replaced while it runs).
const char* program_path(char* buffer, std::size_t size)
{
  const ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
  if (n <= 0 || std::size_t(n) >= size - 1) return "/proc/self/exe";
  buffer[n] = '\0';
  if (std::strstr(buffer, " (deleted)") || access(buffer, X_OK) != 0) return "/proc/self/exe";
  return buffer;
}

// Called before every other initialiser, with the program's arguments and environment.
void start_with_huge_heap(int, char** argv, char** env)
{
  if (!argv || !env || find(env, Before)) return;
  const char* tunables = find(env, Tunables);
  if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb=")) return;
  const char* preload = find(env, "LD_PRELOAD");
  if ((preload && *preload) || sanitized() || !glibc_has_tunable() || !system_offers_huge_pages())
    return;

  std::size_t count = 0;
  while (env[count]) ++count;
  char** started = static_cast<char**>(std::malloc((count + 3) * sizeof(char*)));
  char* wanted =
      tunables && *tunables ? entry(Tunables, tunables, ":", HugeHeap) : entry(Tunables, HugeHeap);
  char* before = tunables ? entry(Before, "=", tunables) : entry(Before, "-");
  if (started && wanted && before) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (!tunables || env[i] + std::strlen(Tunables) + 1 != tunables) started[n++] = env[i];
    started[n++] = wanted;
    started[n++] = before;
    started[n] = nullptr;
    char path[PATH_MAX];
    execve(program_path(path, sizeof path), argv, started);
  }
  // Not started again: this start goes on as it is, its environment untouched.
  std::free(started);
  std::free(wanted);
  std::free(before);
}

__attribute__((section(".preinit_array"),
               used)) void (*const start_before_libraries)(int, char**,
                                                           char**) = start_with_huge_heap;

// In the new start, the environment as it was before it.
__attribute__((constructor(101))) void give_back_environment()
{
  const char* before = std::getenv(Before);
  if (!before) return;
  if (before[0] == '=')
    setenv(Tunables, before + 1, 1);
  else
    unsetenv(Tunables);
  unsetenv(Before);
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
