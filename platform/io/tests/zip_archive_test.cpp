// A zip file read in place: its entries as Storage::load_zip gives them, whole or in
// pieces, and damage found as each entry is read.
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <io/zip_archive.h>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <string>
#include <vector>

namespace {

std::wstring wide(const std::filesystem::path& p)
{
  return p.wstring();
}

std::vector<unsigned char> binary(std::size_t size)
{
  std::vector<unsigned char> bytes(size);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(i * 7 + i / 300);
  return bytes;
}

std::vector<unsigned char> in_pieces(io::ZipArchive::Entry& entry, std::size_t piece)
{
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> buffer(piece);
  while (std::size_t got = entry.read(buffer.data(), buffer.size()))
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got));
  return bytes;
}

std::wstring error_of(const std::function<void()>& f)
{
  try {
    f();
  } catch (const io::Error& e) {
    return e.message();
  }
  return L"(no error)";
}

}  // namespace

TEST(ZipArchive, EntriesReadAsALoadedStorageHoldsThem)
{
  io::Storage out;
  out.add_stream(L"xl/worksheets/sheet1.xml", std::string_view("<worksheet/>"));
  out.add_stream(L"rock/Песок/Sand 1.xml", std::string_view("<glyph/>"));
  out.add_stream(L"empty");
  out.add_stream(L"bin/data", binary(70000));
  auto path = testing_support::scratch_dir("io_zip_archive") / "a.zip";
  out.save_zip(wide(path));
  io::Storage loaded;
  loaded.load_zip(wide(path));

  io::ZipArchive archive(wide(path));
  for (const wchar_t* name :
       {L"xl/worksheets/sheet1.xml", L"rock/Песок/Sand 1.xml", L"empty", L"bin/data"}) {
    const std::vector<unsigned char>& expected = loaded.find_stream(name)->bytes();
    std::vector<unsigned char> whole;
    ASSERT_TRUE(archive.read(name, whole));
    EXPECT_EQ(whole, expected);
    for (std::size_t piece : {1, 4096, 100000}) {
      auto entry = archive.open(name);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->size(), expected.size());
      EXPECT_EQ(in_pieces(*entry, piece), expected) << piece;
    }
  }
  // Names resolve as a storage's do.
  EXPECT_TRUE(archive.contains(L"/xl//worksheets/sheet1.xml"));
  EXPECT_FALSE(archive.contains(L"XL/worksheets/sheet1.xml"));
  EXPECT_FALSE(archive.contains(L"xl/worksheets"));
  std::vector<unsigned char> none;
  EXPECT_FALSE(archive.read(L"missing.xml", none));
  EXPECT_EQ(archive.open(L"missing.xml"), nullptr);
}

TEST(ZipArchive, DamageShowsWhenTheEntryIsRead)
{
  auto dir = testing_support::scratch_dir("io_zip_archive_damaged");
  io::Storage out;
  out.add_stream(L"big", binary(200000));
  out.add_stream(L"small", std::string_view("<small/>"));
  std::vector<unsigned char> bytes = out.save_zip_data();
  // Inside the first entry's compressed data, past its local header.
  for (std::size_t i = 400; i < 440; ++i) bytes[i] ^= 0x5A;
  auto path = dir / "flipped.zip";
  io::File::write(wide(path), bytes);

  io::ZipArchive archive(wide(path));  // the directory is sound
  std::vector<unsigned char> small;
  EXPECT_TRUE(archive.read(L"small", small));
  auto entry = archive.open(L"big");
  ASSERT_TRUE(entry);
  std::wstring message = L"Damaged zip package '" + wide(path) + L"'";
  EXPECT_EQ(error_of([&] { in_pieces(*entry, 4096); }), message);
  EXPECT_EQ(error_of([&] { archive.read(L"big", small); }), message);

  // Entries never read are checked on demand, but for those named.
  io::ZipArchive again(wide(path));
  EXPECT_EQ(error_of([&] { again.check_unread({}); }), message);
  EXPECT_EQ(error_of([&] { again.check_unread({L"/big"}); }), L"(no error)");

  // What no zip is fails at once, as a storage's load does.
  io::File::write(wide(dir / "short.zip"), bytes.data(), 21);
  EXPECT_EQ(error_of([&] { io::ZipArchive(wide(dir / "short.zip")); }),
            L"Damaged zip package '" + wide(dir / "short.zip") + L"'");
  EXPECT_EQ(error_of([&] { io::ZipArchive(wide(dir / "missing.zip")); }),
            L"Can't open file '" + wide(dir / "missing.zip") + L"'");
}
