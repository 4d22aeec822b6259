#include "io/library.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

// The maths library this test already has loaded, by the file the loader found for it: the
// test names no library file of its own.
std::string math_library()
{
  Dl_info info{};
  void* const cosine = ::dlsym(RTLD_DEFAULT, "cos");
  return cosine && ::dladdr(cosine, &info) && info.dli_fname ? info.dli_fname : "";
}

// A library is opened by its file name and its functions are taken by name; what is missing
// is named in error() and leaves the function null, so that no caller reaches it.
TEST(Library, TakesFunctionsAndNamesWhatIsMissing)
{
  io::Library math(math_library().c_str());
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(math.take(cosine, "cos")) << math.error();
  EXPECT_DOUBLE_EQ(cosine(0), 1.0);
  EXPECT_TRUE(math.error().empty());

  void (*none)() = reinterpret_cast<void (*)()>(&cosine);
  EXPECT_FALSE(math.take(none, "no_such_function_here"));
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(math.error().find("no_such_function_here"), std::string::npos) << math.error();
  // The first fault stays the one named.
  EXPECT_FALSE(math.take(none, "another_missing_one"));
  EXPECT_EQ(math.error().find("another_missing_one"), std::string::npos) << math.error();

  io::Library missing("kerrin-absent-library");
  EXPECT_FALSE(missing.take(cosine, "cos"));
  EXPECT_EQ(cosine, nullptr);
  EXPECT_NE(missing.error().find("kerrin-absent-library"), std::string::npos) << missing.error();
}

// A table is there only when every function it takes was found.
TEST(Library, ATableIsWholeOrNone)
{
  struct Math {
    double (*cos)(double);
    double (*sin)(double);
  };
  const io::LibraryTable<Math> whole(math_library().c_str(), [](io::Library& l, Math& m) {
    l.take(m.cos, "cos");
    l.take(m.sin, "sin");
  });
  ASSERT_NE(whole.get(), nullptr) << whole.error();
  EXPECT_DOUBLE_EQ(whole.get()->sin(0), 0.0);

  const io::LibraryTable<Math> part(math_library().c_str(), [](io::Library& l, Math& m) {
    l.take(m.cos, "cos");
    l.take(m.sin, "sine_of_nothing");
  });
  EXPECT_EQ(part.get(), nullptr);
  EXPECT_NE(part.error().find("sine_of_nothing"), std::string::npos) << part.error();
}

}  // namespace
