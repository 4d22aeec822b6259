// What small krx files may cost: fonts, pictures and texts that would take gigabytes are cut
// down or refused before the memory is taken, and a large stream is parsed where it lies.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <gx/fmt/png.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <io/str.h>

#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>

#include <testing/peak_memory.h>
#include <testing/zip_claims.h>

#include "krx_samples.h"

namespace {

using Streams = std::vector<std::pair<std::wstring, std::string>>;

// A document whose header holds the blocks of the streams given (name, XML), in order.
Streams header_file(const Streams& blocks)
{
  std::string tree = R"(<b data="blocks/document_1.xml"><b data="blocks/head_1.xml">)";
  for (const auto& [name, xml] : blocks)
    tree += R"(<b data=")" + io::Encoding::wide_to_utf8(name) + R"("/>)";
  Streams file = {{L"version.xml", samples::version_xml()},
                  {L"document.xml", tree + "</b></b>"},
                  {L"blocks/document_1.xml", R"(<b type="document"/>)"},
                  {L"blocks/head_1.xml", R"(<b type="head"/>)"}};
  file.insert(file.end(), blocks.begin(), blocks.end());
  return file;
}

// A picture block holding a black square of side pixels.
std::string picture_block(std::uint32_t side)
{
  gx::Bitmap bitmap;
  bitmap.set_size(side, side, gx::Bitmap::Pixel());
  std::vector<unsigned char> png;
  gx::fmt::Png::write(png, bitmap);
  return R"(<b type="head_bitmap"><png>)" + io::Encoding::wide_to_utf8(io::Str::to_base64(png)) +
         "</png></b>";
}

// The message of opening path as a document; "(opened)" when it opens.
std::wstring open_error(const std::wstring& path)
{
  try {
    krb::Document doc(path, true);
  } catch (const io::Error& e) {
    return e.message();
  }
  return L"(opened)";
}

// The peak memory, in MB above what was held before, of f.
template <class F>
double peak_of(F f)
{
  testing_support::reset_peak();
  const double before = testing_support::resident_mb();
  f();
  return testing_support::peak_mb() - before;
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

}  // namespace

// A legend or group font of 65,536 points made a 10 KB document take seconds and most of a
// gigabyte to draw. Sizes read from a document take the largest the font dialog offers.
TEST(KrxMemory, FontSizesGoNoFurtherThanTheDialogOffers)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"fonts.krx");
  const std::string huge = R"(size="65536")";
  samples::make_container(
      path, header_file({{L"blocks/l.xml", R"(<b type="head_legend" name="L"><font )" + huge +
                                               R"(/><font-group )" + huge +
                                               R"(/><font-glyph size="-70000"/></b>)"},
                         {L"blocks/g.xml",
                          R"(<b type="head_group" name="Group caption"><font )" + huge + "/></b>"},
                         {L"rock/G/s.xml", R"(<g name="Sand" type="fill"/>)"}}));
  double sizes[4] = {};
  const double peak = peak_of([&] {
    krb::Document doc(path, true);
    const krb::Block& header = *doc.begin();
    const auto& legend = dynamic_cast<const krb::HeaderLegend&>(*header.begin());
    const auto& group = dynamic_cast<const krb::HeaderGroup&>(*std::next(header.begin()));
    sizes[0] = legend.font().size;
    sizes[1] = legend.group_font().size;
    sizes[2] = legend.glyph_font().size;
    sizes[3] = group.font().size;
    // Drawn whole, as the page shows it.
    doc.to_image(1.0);
  });
  EXPECT_EQ(sizes[0], 999);
  EXPECT_EQ(sizes[1], 999);
  EXPECT_EQ(sizes[2], -999);
  EXPECT_EQ(sizes[3], 999);
  if (!Sanitized) {
    EXPECT_LT(peak, 100) << "MB to open and draw";
  }
}

// Pictures and texts that would take more than the document's budget are refused with the
// document's path before their memory is taken.
// Ten pictures of 100 megapixels took 3.9 GB; a 200 MB header text 6.4 GB and nine
// "std::bad_alloc" boxes.
TEST(KrxMemory, PicturesAndTextsBeyondTheBudgetAreRefused)
{
  if (Sanitized) GTEST_SKIP() << "gigabytes under the sanitizer; the normal build runs this test";
  samples::FreshVersionMax fresh;
  const std::wstring folder = testing_support::scratch_dir("krx_budget").wstring() + L"/";
  const std::string too_large =
      "' is too large: its streams, pictures and texts take more than 1024 MB";

  // A picture of the largest size a picture may have.
  const std::string picture = picture_block(10000);
  std::string long_text(std::size_t(1) << 20, 'w');
  std::string cells;
  for (int i = 0; i < 33; ++i) cells += R"(<c t=")" + long_text + R"("/>)";

  struct Case {
    const wchar_t* file;
    Streams blocks;
    std::string error;  // after the path
    double most;        // MB the opening may take
  };
  const Case cases[] = {
      // two pictures take 800 MB, the third would take 400 more
      {L"pictures.krx",
       {{L"blocks/p1.xml", picture}, {L"blocks/p2.xml", picture}, {L"blocks/p3.xml", picture}},
       too_large,
       1024},
      // 33 texts of the longest length, at 32 MB each laid out
      {L"cells.krx",
       {{L"blocks/t.xml", R"(<b type="head_table"><data><r>)" + cells + "</r></data></b>"}},
       too_large,
       100},
      {L"text.krx",
       {{L"blocks/t.xml",
         R"(<b type="head_text"><text>)" + std::string(200'000'000, 'x') + "</text></b>"}},
       too_large,
       200 + 64},
  };
  for (const Case& c : cases) {
    const std::wstring path = folder + c.file;
    samples::make_container(path, header_file(c.blocks));
    std::wstring error;
    const double peak = peak_of([&] { error = open_error(path); });
    EXPECT_EQ(io::Encoding::wide_to_utf8(error),
              (c.error.rfind("': ", 0) == 0 ? "Can't read document '" : "Document '") +
                  io::Encoding::wide_to_utf8(path) + c.error);
    EXPECT_LT(peak, c.most) << "MB to refuse " << io::Encoding::wide_to_utf8(c.file);
  }
  // Within the budget the same pictures and texts open.
  const std::wstring path = folder + L"within.krx";
  samples::make_container(path, header_file({{L"blocks/p1.xml", picture},
                                             {L"blocks/t.xml", R"(<b type="head_text"><text>)" +
                                                                   long_text + "</text></b>"}}));
  EXPECT_EQ(open_error(path), L"(opened)");
}

// A 0.9 MB file whose one stream inflates to 900 MB peaked at 1.86 GB: the stream's XML was
// copied whole to be parsed. It is parsed where it is inflated now.
TEST(KrxMemory, AStreamIsParsedWhereItIsInflated)
{
  if (Sanitized) GTEST_SKIP() << "gigabytes under the sanitizer; the normal build runs this test";
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"stream.krx");
  const std::size_t size = 900'000'000;
  {
    io::Storage storage;
    for (const auto& [name, xml] : header_file({{L"blocks/t.xml", ""}}))
      storage.add_stream(name, std::string_view(xml));
    std::vector<unsigned char>& bytes = storage.add_stream(L"blocks/t.xml").bytes();
    const std::string head = R"(<b type="head_text"><text>)", tail = "</text></b>";
    bytes.reserve(size);
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.resize(size - tail.size(), 'x');
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    storage.save_zip(path);
  }
  ASSERT_LT(io::File::read(path).size(), 2'000'000u);
  std::wstring error;
  const double peak = peak_of([&] { error = open_error(path); });
  EXPECT_EQ(error, L"Document '" + path +
                       L"' is too large: its streams, pictures and texts take more than 1024 MB");
  EXPECT_LT(peak, 900 + 64) << "MB to read a stream of 900 MB";
}

// The streams inflated and the pictures and texts decoded share one budget: a file of about
// 1 MB that claimed 0.9 GB of streams and 1 GB of pictures took 2 GB before it was refused.
// Measured in a child process, whose peak is its own.
TEST(KrxMemory, StreamsPicturesAndTextsShareOneBudget)
{
  if (Sanitized) GTEST_SKIP() << "gigabytes under the sanitizer; the normal build runs this test";
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"claims.krx");
  {
    io::Storage storage;
    const std::string picture = picture_block(8000);  // 256 MB decoded
    for (const auto& [name, xml] :
         header_file({{L"blocks/s.xml", ""},
                      {L"blocks/t.xml", R"(<b type="head_text"><text>)" +
                                            std::string(std::size_t(2) << 20, 't') + "</text></b>"},
                      {L"blocks/p1.xml", picture},
                      {L"blocks/p2.xml", picture}}))
      if (name != L"blocks/s.xml") storage.add_stream(name, std::string_view(xml));
    // 600 MB of a comment: a stream that only takes memory to inflate.
    std::vector<unsigned char>& bytes = storage.add_stream(L"blocks/s.xml").bytes();
    const std::string head = R"(<b type="head_text"><!--)", tail = "--></b>";
    bytes.reserve(600'000'000);
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.resize(600'000'000 - tail.size(), 'c');
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    storage.save_zip(path);
  }
  EXPECT_LT(io::File::read(path).size(), 1'200'000u);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const std::string error = io::Encoding::wide_to_utf8(open_error(path));
    if (write(pipe_fds[1], error.data(), error.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string error;
  char buffer[512];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(error, "Document '" + io::Encoding::wide_to_utf8(path) +
                       "' is too large: its streams, pictures and texts take more than 1024 MB");
  EXPECT_LT(usage.ru_maxrss / 1024.0, 1300) << "MB at the child's peak";
}

// One flipped byte of a 9.7 KB file made its zip directory give an entry 1 GB: the program took
// 18 s and 1.1 GB before it said the package was damaged. A size the file cannot hold is
// refused from the directory, naming the entry, before anything is allocated on it.
TEST(KrxMemory, AnEntryClaimingMoreThanTheFileHoldsIsRefusedAtOnce)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"claims_1gb.krx");
  // Letters no deflating shrinks much: a file of about 10 KB.
  std::string text;
  for (std::uint32_t i = 0, seed = 1; i < 15000; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += char('a' + (seed >> 16) % 26);
  }
  samples::make_container(
      path,
      header_file({{L"blocks/t.xml", R"(<b type="head_text"><text>)" + text + "</text></b>"}}));
  const std::vector<unsigned char> sound = io::File::read(path);
  ASSERT_GT(sound.size(), 9000u);
  ASSERT_LT(sound.size(), 11000u);
  ASSERT_EQ(open_error(path), L"(opened)");

  for (const std::size_t field : {testing_support::CompressedSize, testing_support::InflatedSize}) {
    SCOPED_TRACE(field);
    std::vector<unsigned char> bytes = sound;
    ASSERT_TRUE(testing_support::claim_size(bytes, "blocks/t.xml", field, 1u << 30));
    io::File::write(path, bytes);
    std::wstring error;
    const auto start = std::chrono::steady_clock::now();
    const double peak = peak_of([&] { error = open_error(path); });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error, L"Damaged zip package '" + path +
                         L"': entry 'blocks/t.xml' claims more than the file holds");
    // What the refusal costs is measured by its memory: nothing is allocated on the size.
    EXPECT_LT(peak, 50) << "MB to refuse it";
    // A check of the directory takes microseconds; the bound is far above that, for a loaded
    // machine, and far below the 18 s the unchecked size took.
    EXPECT_LT(took.count(), 2.0) << "s to refuse it";
  }
}

// A text is bounded by the budget alone: a header text of 2 MB opens, as it did before a limit
// of its own refused it.
TEST(KrxMemory, ALongHeaderTextOpens)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"long_text.krx");
  const std::string text(std::size_t(2) << 20, 'w');
  samples::make_container(
      path,
      header_file({{L"blocks/t.xml", R"(<b type="head_text"><text>)" + text + "</text></b>"}}));
  krb::Document doc(path, true);
  const auto& block = dynamic_cast<const krb::HeaderText&>(*doc.begin()->begin());
  EXPECT_EQ(block.text().size(), text.size());
}

// Opens path with room for 64 MB more than the process holds, writes the error and ends.
[[noreturn]] void open_with_little_room(const std::wstring& path)
{
  const auto room = rlim_t((testing_support::status_mb("VmSize") + 64) * 1024 * 1024);
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  std::fprintf(stderr, "%s\n", io::Encoding::wide_to_utf8(open_error(path)).c_str());
  std::exit(0);
}

// Memory running out while a document is read gives the document's error with its path, never
// the library's "std::bad_alloc".
TEST(KrxMemoryDeathTest, RunningOutOfMemoryIsTheDocumentsError)
{
  if (Sanitized) GTEST_SKIP() << "the sanitizer reserves address space of its own";
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx_memory", L"memory.krx");
  const std::string picture = picture_block(5000);
  samples::make_container(path, header_file({{L"blocks/p.xml", picture}}));
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(open_with_little_room(path), testing::ExitedWithCode(0),
              "^Document '.*memory.krx' is too large to open\n$");
}
