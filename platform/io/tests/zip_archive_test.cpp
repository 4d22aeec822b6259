// A zip file read in place: its entries as Storage::load_zip gives them, whole or in
// pieces, and damage found as each entry is read.
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <io/zip_archive.h>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <testing/zip_claims.h>

#include <cstdint>
#include <string>
#include <thread>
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

// Streams of one archive are read on several threads at once (a document's tracks), whole and
// in pieces, stored and deflated, sound and damaged.
TEST(ZipArchive, EntriesReadOnSeveralThreadsAtOnce)
{
  io::Storage out;
  std::vector<std::wstring> names;
  for (int i = 0; i < 8; ++i) {
    names.push_back(L"blocks/t" + std::to_wstring(i) + L".xml");
    out.add_stream(names.back(), binary(100000 + 7919 * std::size_t(i)));
  }
  // Bytes that do not get smaller are stored as they are.
  std::vector<unsigned char> noise(50000);
  std::uint32_t state = 12345;
  for (unsigned char& b : noise)
    b = static_cast<unsigned char>((state = state * 1103515245 + 12345) >> 24);
  names.push_back(L"noise");
  out.add_stream(names.back(), noise);
  const auto path = testing_support::scratch_dir("io_zip_archive_threads") / "a.zip";
  out.save_zip(wide(path));

  io::ZipArchive archive(wide(path));
  for (const std::wstring& name : names)
    EXPECT_EQ(archive.size(name), out.find_stream(name)->size());
  EXPECT_EQ(archive.size(L"missing.xml"), 0u);
  std::vector<std::vector<std::wstring>> mismatches(6);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < names.size(); ++k) {
        const std::wstring& name = names[(k + t) % names.size()];
        const std::vector<unsigned char>& expected = out.find_stream(name)->bytes();
        std::vector<unsigned char> whole;
        if (!archive.read(name, whole) || whole != expected) mismatches[t].push_back(name);
        if (in_pieces(*archive.open(name), 1000 + t) != expected) mismatches[t].push_back(name);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& wrong : mismatches) EXPECT_TRUE(wrong.empty()) << wrong.size();

  // Damage found on a thread is reported there, the other entries read on.
  std::vector<unsigned char> bytes = io::File::read(wide(path));
  // Inside the data of the first entry, the stored one: streams lie before folders.
  for (std::size_t i = 400; i < 440; ++i) bytes[i] ^= 0x5A;
  const auto flipped = path.parent_path() / "flipped.zip";
  io::File::write(wide(flipped), bytes);
  io::ZipArchive damaged(wide(flipped));
  std::vector<std::wstring> errors(names.size());
  threads.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    threads.emplace_back([&, i] {
      std::vector<unsigned char> whole;
      errors[i] = error_of([&] { damaged.read(names[i], whole); });
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(errors[i], names[i] == L"noise" ? L"Damaged zip package '" + wide(flipped) + L"'"
                                              : L"(no error)")
        << i;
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

// Sizes a directory gives that the file cannot hold are refused from the directory, naming the
// entry, by both ways of reading, before anything is allocated on them: compressed bytes beyond
// the file, a stored entry larger than its bytes, a deflated one larger than deflate makes.
TEST(ZipArchive, SizesTheFileCannotHoldAreRefusedNamingTheEntry)
{
  const auto dir = testing_support::scratch_dir("io_zip_claims");
  io::Storage out;
  const std::string text(5000, 't');  // deflated to a few bytes
  out.add_stream(L"text", std::string_view(text));
  std::vector<unsigned char> noise(3000);  // nothing to deflate: stored
  std::uint32_t seed = 1;
  for (unsigned char& byte : noise)
    byte = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
  out.add_stream(L"bin/data", noise);
  std::vector<unsigned char> sound = out.save_zip_data();
  const std::uint32_t file = std::uint32_t(sound.size());
  struct Case {
    const char* entry;
    std::size_t field;
    std::uint32_t size;
    bool refused;
  };
  const Case cases[] = {
      {"text", testing_support::CompressedSize, 1u << 30, true},
      {"text", testing_support::CompressedSize, file + 1, true},
      {"text", testing_support::InflatedSize, 1u << 30, true},
      {"text", testing_support::InflatedSize, 1u << 20, true},     // more than deflate makes
      {"bin/data", testing_support::InflatedSize, 3001, true},     // stored: no larger than it is
      {"bin/data", testing_support::CompressedSize, file, false},  // in the file: read to learn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.field) + " " +
                 std::to_string(c.size));
    std::vector<unsigned char> bytes = sound;
    ASSERT_TRUE(testing_support::claim_size(bytes, c.entry, c.field, c.size));
    const auto path = dir / "claims.zip";
    io::File::write(wide(path), bytes);
    const std::wstring refused = L"Damaged zip package '" + wide(path) + L"': entry '" +
                                 io::Encoding::utf8_to_wide(c.entry) +
                                 L"' claims more than the file holds";
    io::Storage in;
    const std::wstring loaded = error_of([&] { in.load_zip(wide(path)); });
    const std::wstring opened = error_of([&] { io::ZipArchive archive(wide(path)); });
    if (c.refused) {
      EXPECT_EQ(loaded, refused);
      EXPECT_EQ(opened, refused);
    } else {
      EXPECT_NE(loaded, refused);
      EXPECT_EQ(opened, L"(no error)");
    }
  }
}
