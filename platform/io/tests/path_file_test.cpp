/*
 * Checks path splitting and the reading and writing of files against a real file system. The file
 * tests put known bytes or text into a scratch directory and read them back through the same
 * library; iconv supplies independent reference bytes for one code page. The last two tests make
 * writes fail on purpose, then look at the old contents and count the directory's entries. One of
 * them lowers a limit that holds for the whole process, so it has to restore it before it goes on.
 */
#include <io/error.h>
#include <io/file.h>
#include <io/file_reader.h>
#include <io/path.h>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <iconv.h>
#include <sys/resource.h>
#include <algorithm>
#include <csignal>

TEST(Path, Parts)
{
  struct Case {
    // ext keeps its dot, bare is name without ext, and dir drops the separator at its end unless
    // it is the root itself.
    const wchar_t *path, *ext, *name, *bare, *dir;
  };
  // Only the last dot of the last component starts an extension, so "a.tar.gz" gives ".gz" and
  // "a.tar". A dot in a directory name does not count, nor does one that opens the name, as in
  // ".profile". Backslashes separate components just as slashes do.
  const Case cases[] = {
      {L"/home/u/Скважина.KRX", L".KRX", L"Скважина.KRX", L"Скважина", L"/home/u"},
      {L"a.tar.gz", L".gz", L"a.tar.gz", L"a.tar", L""},
      {L"/dir.d/file", L"", L"file", L"file", L"/dir.d"},
      {L"/home/.profile", L"", L".profile", L".profile", L"/home"},
      {L"C:\\Docs\\well.krd", L".krd", L"well.krd", L"well", L"C:\\Docs"},
      {L"/top.xml", L".xml", L"top.xml", L"top", L"/"},
      {L"", L"", L"", L"", L""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(io::Path::get_ext(c.path), c.ext) << c.path;
    EXPECT_EQ(io::Path::get_name(c.path, true), c.name);
    EXPECT_EQ(io::Path::get_name(c.path, false), c.bare);
    EXPECT_EQ(io::Path::get_dir(c.path), c.dir);
  }
  // An empty extension removes the old one together with its dot.
  EXPECT_EQ(io::Path::change_ext(L"/a/b.xlsx", L""), L"/a/b");
  // The name "b" has no extension, so the new one is appended; the dot in "a.d" must not be taken
  // for its start.
  EXPECT_EQ(io::Path::change_ext(L"/a.d/b", L".png"), L"/a.d/b.png");
  EXPECT_EQ(io::Path::append_sep(L"/home/u"), L"/home/u/");
  EXPECT_EQ(io::Path::append_sep(L"/home/u/"), L"/home/u/");
  // An empty path still receives a separator, which makes it the root.
  EXPECT_EQ(io::Path::append_sep(L"", L'/'), L"/");
  EXPECT_TRUE(io::Path::equal(io::Path::get_ext(L"x.KRX"), L".krx"));
  EXPECT_TRUE(io::Path::equal(L"/Д/Файл.krx", L"/д/файл.KRX"));
  EXPECT_FALSE(io::Path::equal(L".krx", L".krd"));
}

namespace {
// Paths are UTF-8 on disk whatever the process locale; std::filesystem's wide form is not.
std::wstring wide(const std::filesystem::path& p)
{
  return io::Encoding::utf8_to_wide(p.string());
}
}  // namespace

// Whole reads take the file's size as a hint only: files whose size the system does not
// know (/proc) or that are larger than one read step still come back whole.
TEST(File, WholeReadsOfEverySize)
{
  auto dir = testing_support::scratch_dir("io_file_sizes");
  // The last size is 4 * 65536 + 37857, so it spans several 64 KiB blocks and ends in a partial
  // one.
  for (std::size_t size :
       {std::size_t(0), std::size_t(1), std::size_t(65536), std::size_t(300001)}) {
    std::vector<unsigned char> bytes(size);
    // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each block by one, so
    // neighbouring blocks differ and swapping them would show.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    const std::wstring path = wide(dir) + L"/f" + std::to_wstring(size);
    io::File::write(path, bytes);
    EXPECT_EQ(io::File::read(path), bytes) << size;
  }
  // The size is no help here, so the read has to go on until the system reports the end of the
  // data.
  const auto status = io::File::read(L"/proc/self/status");  // reports size 0
  EXPECT_NE(std::string(status.begin(), status.end()).find("Pid:"), std::string::npos);
}

// Pieces read in turn give the file back; rewinding starts over; what is no readable file
// is refused when opened.
TEST(FileReader, Pieces)
{
  const std::wstring path = wide(testing_support::scratch_dir("io_file_reader")) + L"/f";
  std::vector<unsigned char> bytes(300001);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 13);
  io::File::write(path, bytes);
  io::FileReader reader(path);
  EXPECT_EQ(reader.size(), bytes.size());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<unsigned char> back;
    unsigned char piece[65536];
    // A result of 0 marks the end of the file. Only the first n bytes of the piece are appended,
    // since the last read fills just part of the buffer.
    for (std::size_t n; (n = reader.read(piece, sizeof piece)) > 0;)
      back.insert(back.end(), piece, piece + n);
    EXPECT_EQ(back, bytes) << pass;
    // Without this the second pass would start at the end and read nothing. After that pass it
    // also sets the position to 0, on which the checks below the loop rely.
    reader.seek();
  }
  // Reads at a place leave the running read where it was; a seek moves it.
  unsigned char piece[1000];
  ASSERT_EQ(reader.read(piece, 10), 10u);
  // From 299500 only 300001 - 299500 = 501 bytes are left, so the count falls short of the 1000
  // asked for.
  ASSERT_EQ(reader.read_at(299500, piece, sizeof piece), 501u);
  EXPECT_TRUE(std::equal(piece, piece + 501, bytes.begin() + 299500));
  // An offset equal to the size is the end, not an error.
  EXPECT_EQ(reader.read_at(bytes.size(), piece, sizeof piece), 0u);
  // The running read stood at 10 before the two read_at calls, so the next byte must be bytes[10].
  ASSERT_EQ(reader.read(piece, 1), 1u);
  EXPECT_EQ(piece[0], bytes[10]);
  // Two bytes remain from here, at 299999 and 300000.
  reader.seek(299999);
  ASSERT_EQ(reader.read(piece, sizeof piece), 2u);
  EXPECT_EQ(piece[1], bytes[300000]);
  EXPECT_THROW(io::FileReader(path + L".missing"), io::Error);
  EXPECT_THROW(io::FileReader(wide(testing_support::scratch_dir("io_file_reader"))), io::Error);
}

TEST(File, WholeFiles)
{
  auto dir = testing_support::scratch_dir("io_file");
  std::wstring path = wide(dir) + L"/данные.bin";
  EXPECT_FALSE(io::File::exists(path));
  // exists answers false for an absent file, while size and read throw.
  EXPECT_THROW(io::File::size(path), io::Error);
  EXPECT_THROW(io::File::read(path), io::Error);
  // The length is passed because the data starts with a zero byte, where a C string would end.
  io::File::write(path, "\x00\x01\x02", 3);
  EXPECT_TRUE(io::File::exists(path));
  EXPECT_EQ(io::File::size(path), 3u);
  EXPECT_EQ(io::File::read(path), (std::vector<unsigned char>{0, 1, 2}));
  unsigned char buf[3];
  io::File::read(path, buf, 3);
  EXPECT_EQ(buf[2], 2);
  unsigned char more[4];
  // A read into a caller's buffer is all or nothing: four bytes from a file of three throw instead
  // of giving a short count.
  EXPECT_THROW(io::File::read(path, more, 4), io::Error);
  io::File::write(path, std::vector<unsigned char>{});  // replaces
  EXPECT_EQ(io::File::size(path), 0u);
  // File::exists and Dir::exists exclude each other: a directory is no file, and a file is no
  // directory.
  EXPECT_FALSE(io::File::exists(wide(dir)));
  EXPECT_TRUE(io::Dir::exists(wide(dir)));
  EXPECT_FALSE(io::Dir::exists(path));
  // A write does not create missing parent directories.
  EXPECT_THROW(io::File::write(wide(dir / "no" / "x"), "a", 1), io::Error);
  try {
    io::File::read(wide(dir / "absent.txt"));
    // Reached only if read did not throw; FAIL then ends the test.
    FAIL() << "no error";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"absent.txt"), std::wstring::npos);
  }
  EXPECT_TRUE(io::Path::same_file(path, wide(dir) + L"/./данные.bin"));
  // A path that names nothing is the same file as no other, and asking does not throw.
  EXPECT_FALSE(io::Path::same_file(path, wide(dir / "absent")));
}

namespace {

// UTF-8 text in code page through iconv; empty when iconv refuses it.
std::string iconv_bytes(const char* code_page, std::string text)
{
  iconv_t cd = iconv_open(code_page, "UTF-8");
  if (cd == iconv_t(-1)) return {};
  // Four output bytes for each input byte leave ample room for a single-byte code page, so lack of
  // space does not make iconv fail.
  std::string out(text.size() * 4, '\0');
  // iconv takes a pointer to non-const input and advances it, hence the by-value copy of the text.
  char* in = text.data();
  char* outp = out.data();
  size_t in_left = text.size(), out_left = out.size();
  const size_t r = iconv(cd, &in, &in_left, &outp, &out_left);
  iconv_close(cd);
  if (r == size_t(-1)) return {};
  // out_left counts the unused bytes at the end; cutting them leaves just what was converted.
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

TEST(Path, SameDocumentComparesFilesThenTexts)
{
  auto dir = testing_support::scratch_dir("io_same_document");
  const std::wstring base = wide(dir);
  io::File::write(base + L"/well.krx", "a", 1);
  // The two names must be separate files, so this test needs a file system that tells case apart.
  io::File::write(base + L"/WELL.krx", "b", 1);
  std::filesystem::create_symlink(dir / "well.krx", dir / "link.krx");
  struct Case {
    std::wstring a, b;
    bool same;
  };
  // When both paths exist, the files decide, so "/./" and a symbolic link still match. When one is
  // absent, only equal texts match: "/new.krx" and "/./new.krx" differ although they would name
  // one file.
  const Case cases[] = {
      {base + L"/well.krx", base + L"/./well.krx", true},
      {base + L"/well.krx", base + L"/link.krx", true},
      {base + L"/well.krx", base + L"/WELL.krx", false},
      {base + L"/new.krx", base + L"/new.krx", true},
      {base + L"/new.krx", base + L"/./new.krx", false},
      {base + L"/new.krx", base + L"/NEW.krx", false},
      {L"Document1", L"Document1", true},
      {base + L"/well.krx", base + L"/new.krx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(io::Path::same_document(c.a, c.b), c.same)
        << io::Encoding::wide_to_utf8(c.a) << " vs " << io::Encoding::wide_to_utf8(c.b);
}

TEST(File, AnsiTextsAreTheBytesIconvGives)
{
  auto dir = testing_support::scratch_dir("io_file_ansi");
  std::wstring path = wide(dir / "table.txt");
  const std::string utf8 = u8"Глубина\tЁж №5 «пласт»\r\n";
  io::File::write_string(path, io::Encoding::utf8_to_wide(utf8) + L"ß", io::Encoding::Ansi());
  // The "ß" is left out here because iconv would refuse it and the whole result would be empty.
  const std::string want = iconv_bytes("CP1251", utf8);
  ASSERT_FALSE(want.empty());
  // A character the code page cannot hold is written as '?'.
  EXPECT_EQ(testing_support::read_file(dir / "table.txt"), want + "?");
}

TEST(File, Texts)
{
  auto dir = testing_support::scratch_dir("io_file_text");
  std::wstring path = wide(dir / "a.las");
  io::File::write_string(path, L"Глубина\r\n1.5", io::Encoding::Oem());
  // One byte for each character: 7 letters, 2 for the line end and 3 for "1.5". In UTF-8 it would
  // be 19.
  EXPECT_EQ(io::File::size(path), 12u);
  EXPECT_EQ(io::File::read_string(path, io::Encoding::Oem()), L"Глубина\r\n1.5");
  EXPECT_NE(io::File::read_string(path, io::Encoding::Ansi()), L"Глубина\r\n1.5");
  // Without an encoding: UTF-8 when the bytes are UTF-8, else the ANSI code page.
  io::File::write_string(path, L"Лист", io::Encoding::utf8);
  EXPECT_EQ(io::File::read_string(path), L"Лист");
  io::File::write_string(path, L"Лист", io::Encoding::Ansi());
  // In this code page the text is CB E8 F1 F2. CB opens a two-byte UTF-8 sequence but E8 cannot
  // continue it, so the bytes are not UTF-8 and the fallback applies.
  EXPECT_EQ(io::File::read_string(path), L"Лист");
  io::File::write(path, "\xEF\xBB\xBF\xD0\x9B", 5);
  EXPECT_EQ(io::File::read_string(path), L"Л");
  // The three leading bytes are the UTF-8 mark. It is dropped from the text and outweighs the
  // encoding the caller names.
  EXPECT_EQ(io::File::read_string(path, io::Encoding::Oem()), L"Л");
  io::File::write_string(path, L"a€", io::Encoding::Oem());
  EXPECT_EQ(io::File::read_string(path, io::Encoding::Oem()), L"a?");
}

// A write that fails half-way must leave the previous file whole and no stray file beside it.
TEST(File, FailedWriteKeepsThePreviousFile)
{
  auto dir = testing_support::scratch_dir("io_file_replace");
  std::wstring path = wide(dir) + L"/лист.krx";
  io::File::write(path, "old", 3);

  // A file-size limit makes the kernel refuse the bytes past it, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error code; by default the signal
  // would end the process.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, because an unprivileged process may raise that again up to the
  // hard one.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::vector<unsigned char> big(100000, 'x');
  // EXPECT rather than ASSERT, so that a failure here still reaches the call that restores the
  // limit.
  EXPECT_THROW(io::File::write(path, big), io::Error);
  EXPECT_THROW(io::File::write_string(path, std::wstring(100000, L'ж'), io::Encoding::Ansi()),
               io::Error);
  // The limit has to be back before the large write below, which would otherwise fail as well.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

  EXPECT_EQ(io::File::read(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
  // A single entry means that the failed writes left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  io::File::write(path, big);
  EXPECT_EQ(io::File::size(path), big.size());
  // A write that succeeds leaves nothing extra beside the file either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// The injected faults stand for a disk that fills up and a rename that fails.
TEST(File, InjectedWriteFaultsKeepThePreviousFile)
{
  auto dir = testing_support::scratch_dir("io_file_fault");
  std::wstring path = wide(dir) + L"/old.krx";
  io::File::write(path, "old", 3);
  std::vector<unsigned char> next(5000, 'n');
  for (std::size_t fault : {std::size_t(0), std::size_t(100), io::File::FaultAtRename}) {
    // Set anew in every round, since the write that meets a fault uses it up.
    io::File::inject_write_fault(fault);
    EXPECT_THROW(io::File::write(path, next), io::Error) << fault;
    EXPECT_EQ(io::File::read(path), (std::vector<unsigned char>{'o', 'l', 'd'})) << fault;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << fault;
  }
  io::File::write(path, next);  // a fault applies once
  EXPECT_EQ(io::File::read(path), next);
}
