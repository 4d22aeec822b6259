#pragma once
// Where tests find data. Outside data made by other programs lies in ../shared/testdata
// beside the checkout (KERRIN_TESTDATA overrides it) and is never copied into the project;
// a test that needs it skips, saying why, when it is absent.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

inline std::filesystem::path source_dir()
{
  return KERRIN_SOURCE_DIR;
}

inline std::filesystem::path testdata_dir()
{
  if (const char* env = std::getenv("KERRIN_TESTDATA")) return env;
  return source_dir().parent_path() / "shared" / "testdata";
}

// A path under the outside test data ("excel/datasets.xls").
inline std::filesystem::path testdata(const std::string& relative)
{
  return testdata_dir() / relative;
}

// The whole file as bytes (std::string, or a vector of a byte type); empty when it cannot
// be read.
template <class Bytes = std::string>
Bytes read_file(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace detail {

// The folder under which this process keeps its scratch folders, removed when it ends: two
// runs of one test side by side never share a folder, and thousands of runs leave nothing.
class ProcessScratch {
 public:
  ProcessScratch()
  {
    const auto base = std::filesystem::path(KERRIN_BINARY_DIR) / "test-scratch";
    std::filesystem::create_directories(base);
    std::string name = (base / "run-XXXXXX").string();
    if (!mkdtemp(name.data()))
      throw std::filesystem::filesystem_error("no scratch folder", base,
                                              std::error_code(errno, std::generic_category()));
    m_root = name;
  }
  ~ProcessScratch()
  {
    // A forked child that ends normally leaves its parent's folder alone.
    if (::getpid() != m_owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  ProcessScratch(const ProcessScratch&) = delete;
  ProcessScratch& operator=(const ProcessScratch&) = delete;

  const std::filesystem::path& root() const { return m_root; }

 private:
  std::filesystem::path m_root;
  pid_t m_owner = ::getpid();
};

}  // namespace detail

// A scratch folder of its own for one test, emptied first. It lies under this process's own
// folder and the running test's name.
inline std::filesystem::path scratch_dir(const std::string& name)
{
  static const detail::ProcessScratch process;
  auto dir = process.root();
  if (auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    dir /= std::string(test->test_suite_name()) + "." + test->name();
  dir /= name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing_support

// Skips the calling test when an outside data file is missing.
#define KERRIN_REQUIRE_TESTDATA(path)                                         \
  do {                                                                        \
    if (!std::filesystem::exists(path))                                       \
      GTEST_SKIP() << "outside test data not found: " << (path).string()      \
                   << " (set KERRIN_TESTDATA to the shared testdata folder)"; \
  } while (0)
