// A process linked with the heap layer and started without GLIBC_TUNABLES (CTest removes it)
// has its heap advised for huge pages, and hands its environment on unchanged; a start with
// tunables of the user's own keeps them and gets the heap setting too.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <testing/command.h>
#include <testing/heap_pages.h>

namespace {

using testing_support::huge_heap_unsupported;

TEST(HugeHeap, AdvisedWithoutAnyEnvironment)
{
  if (const std::string why = huge_heap_unsupported(); !why.empty()) GTEST_SKIP() << why;
  // Started as CTest starts it: nothing asked for the setting.
  if (std::getenv("KERRIN_HEAP_CHILD") == nullptr) {
    ASSERT_EQ(std::getenv("GLIBC_TUNABLES"), nullptr) << "run without the tunable, as CTest does";
  }
  // 64 MB of small blocks, each below the size glibc maps on its own.
  constexpr std::size_t Block = 32 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < 2048; ++i) {
    blocks.emplace_back(new char[Block]);
    for (std::size_t k = 0; k < Block; k += 4096) blocks.back()[k] = char(i);
  }
  const testing_support::HeapPages pages = testing_support::heap_pages();
  EXPECT_GE(pages.heap_kb, 64 * 1024);
  EXPECT_TRUE(pages.advised) << "no heap mapping carries the huge-page advice";
  // Whether the kernel found free huge pages depends on the machine's memory at the time.
  std::printf("heap %lld kB, in huge pages %lld kB\n", pages.heap_kb, pages.huge_kb);
}

TEST(HugeHeap, EnvironmentHandedOnUnchanged)
{
  if (const std::string why = huge_heap_unsupported(); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(std::getenv("KERRIN_TUNABLES_BEFORE"), nullptr);
  const char* expected = std::getenv("KERRIN_HEAP_CHILD");
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (expected == nullptr)
    EXPECT_EQ(tunables, nullptr);
  else
    EXPECT_STREQ(tunables, expected);
  // A program this one starts sees the same.
  const testing_support::Run child = testing_support::run("echo \"${GLIBC_TUNABLES-none}\"");
  EXPECT_EQ(child.out, std::string(expected ? expected : "none") + "\n");
  // The rest of the environment came through the new start, and the process kept its name.
  EXPECT_NE(std::getenv("PATH"), nullptr);
  if (expected) {
    EXPECT_STREQ(std::getenv("KERRIN_HEAP_PROBE"), "kept");
  }
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  EXPECT_EQ(name, "pl_heap_tests");
}

// A large block freed goes back to the system, also after an earlier one of its size was
// freed (glibc would otherwise serve it from its heap from then on).
TEST(HugeHeap, LargeBlocksAreMappedAndGivenBack)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator";
#endif
  constexpr std::size_t Size = 8 << 20;
  for (int round = 0; round < 2; ++round) {
    const std::size_t before = mallinfo2().hblkhd;
    std::unique_ptr<char[]> block(new char[Size]);
    block[0] = 1;
    EXPECT_GE(mallinfo2().hblkhd, before + Size) << "round " << round;
    block.reset();
    EXPECT_EQ(mallinfo2().hblkhd, before) << "round " << round;
  }
}

// The user's own tunables are kept, and the heap still gets the setting; the rest of the
// environment comes through the new start.
TEST(HugeHeap, UsersTunablesKept)
{
  if (const std::string why = huge_heap_unsupported(); !why.empty()) GTEST_SKIP() << why;
  if (std::getenv("KERRIN_HEAP_CHILD")) GTEST_SKIP() << "the child run itself";
  const std::string tunables = "glibc.malloc.arena_max=2";
  const testing_support::Run child =
      testing_support::run("GLIBC_TUNABLES=" + tunables + " KERRIN_HEAP_CHILD=" + tunables +
                           " KERRIN_HEAP_PROBE=kept /proc/" + std::to_string(getpid()) +
                           "/exe --gtest_filter='HugeHeap.AdvisedWithoutAnyEnvironment:HugeHeap."
                           "EnvironmentHandedOnUnchanged' 2>&1");
  EXPECT_EQ(child.status, 0) << child.out;
  EXPECT_NE(child.out.find("[  PASSED  ] 2 tests"), std::string::npos) << child.out;
}

}  // namespace
