/*
 * Checks a tree of named streams and folders in memory and its passage through zip packages and
 * compound files. The zip tests share one sample tree, save it, and compare what comes back;
 * unzip, zip, Python and libgsf serve as independent readers and writers. Packing replaces a
 * stream's plain bytes with deflated ones until something reads or writes it, so the order of
 * checks matters: packed() has to be asked before the bytes are. Damaged input must raise an
 * error, and a failed zip load must leave the storage's earlier content in place.
 */
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>

#include <gtest/gtest.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

std::wstring wide(const std::filesystem::path& p)
{
  return p.wstring();
}

std::string text_of(const io::Stream* s)
{
  return s ? std::string(s->bytes().begin(), s->bytes().end()) : "<none>";
}

// Builds a tree with the awkward cases: nested folders, a Cyrillic name, a blank in a name, a
// stream without bytes, a large binary one and a folder that holds nothing. Only two streams lie
// at the top, and "xl" is the first folder made; the name test counts on both.
void fill(io::Storage& storage)
{
  storage.add_stream(L"[Content_Types].xml", std::string_view("<Types/>"));
  storage.add_stream(L"xl/worksheets/sheet1.xml", std::string_view("<worksheet/>"));
  storage.add_stream(L"rock/Песок/Sand 1.xml", std::string_view("<glyph/>"));
  storage.add_stream(L"empty");
  // 70000 bytes exceed 65536, so the stream is longer than a 16-bit length can tell.
  std::vector<unsigned char> binary(70000);
  for (size_t i = 0; i < binary.size(); ++i)
    binary[i] = static_cast<unsigned char>(i * 7 + i / 300);
  storage.add_stream(L"bin/data", binary);
  // No stream lies below this folder, so it survives a save only if folders are written in their
  // own right.
  storage.add_storage(L"folder/inner");
}

}  // namespace

TEST(Storage, NamesWithSlashesResolveAlike)
{
  io::Storage s;
  fill(s);
  // These two are ASSERTs because the chained lookups that follow would go through a null pointer.
  ASSERT_NE(s.find_storage(L"rock"), nullptr);
  ASSERT_NE(s.find_storage(L"rock/Песок"), nullptr);
  EXPECT_EQ(s.find_storage(L"rock")->find_storage(L"Песок")->find_stream(L"Sand 1.xml"),
            s.find_stream(L"rock/Песок/Sand 1.xml"));
  EXPECT_EQ(text_of(s.find_stream(L"xl/worksheets/sheet1.xml")), "<worksheet/>");
  EXPECT_EQ(s.find_stream(L"xl/worksheets/sheet2.xml"), nullptr);
  // A missing folder on the way gives null, just as a missing stream does.
  EXPECT_EQ(s.find_stream(L"nothing/here"), nullptr);
  EXPECT_EQ(s.find_storage(L"xl/nothing"), nullptr);
  EXPECT_EQ(s.find_stream(L"XL/worksheets/sheet1.xml"), nullptr);  // names are exact
  // Order of adding is kept; adding an existing name empties and reuses it.
  ASSERT_EQ(s.streams().size(), 2u);
  EXPECT_EQ(s.streams()[0]->name(), L"[Content_Types].xml");
  EXPECT_EQ(s.storages()[0]->name(), L"xl");
  // The same object comes back and keeps its place, so the count stays at two.
  io::Stream& again = s.add_stream(L"empty");
  EXPECT_EQ(&again, s.find_stream(L"empty"));
  EXPECT_EQ(s.streams().size(), 2u);
  // A name made only of a separator leaves nothing to call the stream.
  EXPECT_THROW(s.add_stream(L"/"), io::Error);
  // Reading never passes the end of a stream.
  unsigned char buf[8] = {};
  // The arguments are buffer, count and offset. "<glyph/>" has 8 bytes, so 3 are left from offset
  // 5.
  EXPECT_EQ(s.find_stream(L"rock/Песок/Sand 1.xml")->read(buf, sizeof buf, 5), 3u);
  // An offset beyond the end gives 0 bytes and no error.
  EXPECT_EQ(s.find_stream(L"empty")->read(buf, sizeof buf, 100), 0u);
}

TEST(Storage, ZipWrittenIsValidAndReadsBack)
{
  auto dir = testing_support::scratch_dir("io_storage_zip");
  auto path = dir / "package.krx";
  io::Storage out;
  fill(out);
  out.save_zip(wide(path));
  // The quotes keep the shell from splitting the path; the output is discarded because only the
  // exit status counts.
  std::string cmd = "unzip -tq '" + path.string() + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "unzip -t rejects the package";

  io::Storage in;
  // Loading replaces the content, so this stream has to be gone afterwards.
  in.add_stream(L"stale");
  in.load_zip(wide(path));
  // A loaded storage takes the path of its file as its name.
  EXPECT_EQ(in.name(), wide(path));
  EXPECT_EQ(in.find_stream(L"stale"), nullptr);
  for (const wchar_t* name : {L"[Content_Types].xml", L"xl/worksheets/sheet1.xml",
                              L"rock/Песок/Sand 1.xml", L"empty", L"bin/data"}) {
    ASSERT_NE(in.find_stream(name), nullptr) << std::filesystem::path(name).string();
    EXPECT_EQ(in.find_stream(name)->bytes(), out.find_stream(name)->bytes());
  }
  EXPECT_NE(in.find_storage(L"folder/inner"), nullptr);

  // An empty storage writes an empty package that reads back empty.
  io::Storage none;
  auto empty_path = dir / "empty.zip";
  none.save_zip(wide(empty_path));
  std::string cmd2 = "unzip -tq '" + empty_path.string() + "' > /dev/null 2>&1";
  // std::system returns a wait status with the exit code in its second byte: exit 1 arrives as
  // 256, and 256 >> 8 is 1.
  EXPECT_EQ(std::system(cmd2.c_str()) >> 8, 1)
      << "zip(1) warns (exit 1) on an empty archive, not fails";
  io::Storage back;
  back.load_zip(wide(empty_path));
  EXPECT_TRUE(back.empty());
}

// A packed stream holds its bytes deflated and gives them back unchanged; written to a zip, its
// deflated bytes go in as they are, beside streams packed only by the save, and every zip
// reader (libzip, unzip, Python's zipfile) gets the same bytes back.
TEST(Storage, PackedStreamsReadBackAndWriteAsTheyAre)
{
  std::string text;
  // std::to_string writes six decimals, so every number takes at least nine characters with its
  // colon, and the text comes to 1.8 million characters or more.
  for (int i = 0; i < 200000; ++i) text += std::to_string(i * 0.37) + ":";
  io::Storage out;
  fill(out);
  io::Stream& long_text = out.add_stream(L"blocks/long.xml", std::string_view(text));
  long_text.pack();
  io::Stream& empty = out.add_stream(L"blocks/empty.xml");
  empty.pack();
  EXPECT_TRUE(long_text.packed());
  // size() counts the plain bytes, whether or not the stream is packed.
  EXPECT_EQ(long_text.size(), text.size());
  EXPECT_EQ(empty.size(), 0u);

  auto dir = testing_support::scratch_dir("io_storage_packed");
  auto path = dir / "packed.krx";
  out.save_zip(wide(path));
  EXPECT_TRUE(long_text.packed()) << "saving does not unpack";
  EXPECT_EQ(std::system(("unzip -tq '" + path.string() + "' > /dev/null 2>&1").c_str()), 0);
  // Deflated in the file: stored entries would list a ratio of 0%.
  const auto list = testing_support::run("unzip -v '" + path.string() + "' | grep long.xml");
  // unzip names the method beside each entry, and grep has kept only the line of the long stream.
  EXPECT_NE(list.out.find("Defl:"), std::string::npos) << list.out;
  const auto python = testing_support::run(
      "/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
      "print(len(z.read('blocks/long.xml')), z.testzip())\" '" +
      path.string() + "'");
  // testzip() returns None when the checksum of every entry matches, so the line confirms both the
  // length and the whole package.
  EXPECT_EQ(python.out, std::to_string(text.size()) + " None\n");

  io::Storage in;
  in.load_zip(wide(path));
  EXPECT_EQ(text_of(in.find_stream(L"blocks/long.xml")), text);
  EXPECT_EQ(text_of(in.find_stream(L"blocks/empty.xml")), "");
  EXPECT_EQ(text_of(in.find_stream(L"rock/Песок/Sand 1.xml")), "<glyph/>");

  // Read, written to or read in part, a packed stream is its bytes again.
  EXPECT_EQ(text_of(&long_text), text);
  EXPECT_FALSE(long_text.packed());
  // The read just above unpacked the stream, so it is packed again to try a partial read.
  long_text.pack();
  char piece[4] = {};
  EXPECT_EQ(long_text.read(piece, 4, 2), 4u);
  // The text starts "0.000000:", so the four bytes from offset 2 are "0000".
  EXPECT_EQ(std::string(piece, 4), text.substr(2, 4));
  long_text.pack();
  // write appends at the end, and it has to append to the plain bytes, not to the deflated ones.
  long_text.write("end", 3);
  EXPECT_EQ(text_of(&long_text), text + "end");
}

// Streams handed to a packer on threads come out as packed on the caller's thread, and wait()
// returns once every one is done.
TEST(Storage, PackerPacksOnItsThreads)
{
  io::Storage threaded, alone;
  std::vector<std::string> texts;
  // The lengths grow from 20000 numbers to 240000, so the jobs take unequal time and need not
  // finish in the order they were given.
  for (int s = 0; s < 12; ++s) {
    std::string text;
    for (int i = 0; i < 20000 * (s + 1); ++i) text += std::to_string(i * s) + ",";
    texts.push_back(text);
  }
  {
    io::StreamPacker packer(3);
    // Threads may be working on earlier streams while later ones are added, so adding must leave
    // the references already handed out valid.
    for (std::size_t s = 0; s < texts.size(); ++s)
      packer.pack(threaded.add_stream(L"s" + std::to_wstring(s), std::string_view(texts[s])));
    // The streams must not be examined before this returns, as a thread may still be changing
    // them.
    packer.wait();
  }
  // With no threads, pack() does the work before it returns, so no wait() is needed here.
  io::StreamPacker inline_packer(0);
  for (std::size_t s = 0; s < texts.size(); ++s)
    inline_packer.pack(alone.add_stream(L"s" + std::to_wstring(s), std::string_view(texts[s])));
  for (std::size_t s = 0; s < texts.size(); ++s) {
    const io::Stream* a = threaded.find_stream(L"s" + std::to_wstring(s));
    const io::Stream* b = alone.find_stream(L"s" + std::to_wstring(s));
    ASSERT_TRUE(a && b);
    // Asked before the texts are compared, because text_of unpacks both streams.
    EXPECT_TRUE(a->packed() && b->packed());
    EXPECT_EQ(text_of(a), texts[s]);
    EXPECT_EQ(text_of(b), texts[s]);
  }
}

// A process that taskset keeps to some processors deflates on those alone.
TEST(Storage, PackerTakesTheProcessorsTheProcessMayUse)
{
  cpu_set_t all;
  // Process id 0 means the caller; the set found here also serves to undo the change at the end.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor only";
  for (int kept : {1, 2}) {
    cpu_set_t some;
    CPU_ZERO(&some);
    // Takes the first processors the process is already allowed, since their numbers need not
    // start at 0 or be consecutive.
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < kept; ++cpu)
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &some);
        ++n;
      }
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    // With one processor the default is 0 threads, so packing happens on the caller's thread; with
    // two it is 2.
    EXPECT_EQ(io::StreamPacker::default_threads(), kept == 1 ? 0u : 2u) << kept;
  }
  // Without this, later tests in the same process would stay confined to two processors.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(Storage, ReadsZipOfOtherWriters)
{
  auto dir = testing_support::scratch_dir("io_storage_foreign");
  std::filesystem::create_directories(dir / "src" / "a" / "b");
  io::File::write(wide(dir / "src" / "a" / "b" / "c.txt"), "hello", 5);
  io::File::write(wide(dir / "src" / "top.txt"), "top", 3);
  // Changing into src first makes the entry names relative, such as "a/b/c.txt"; the recursive
  // option also writes entries for the folders.
  std::string cmd = "cd '" + (dir / "src").string() + "' && zip -qr ../foreign.zip a top.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  io::Storage in;
  in.load_zip(wide(dir / "foreign.zip"));
  EXPECT_EQ(text_of(in.find_stream(L"a/b/c.txt")), "hello");
  EXPECT_EQ(text_of(in.find_stream(L"top.txt")), "top");
}

TEST(Storage, DamagedZipRaisesError)
{
  auto dir = testing_support::scratch_dir("io_storage_damaged");
  io::Storage out;
  fill(out);
  std::vector<unsigned char> good = out.save_zip_data();
  // The cuts and the damaged range below are fixed offsets, so the package has to be longer than
  // they reach.
  ASSERT_GT(good.size(), 200u);

  std::vector<std::vector<unsigned char>> bad;
  bad.push_back({});  // empty
  bad.push_back(
      std::vector<unsigned char>(good.begin(), good.begin() + 21));  // shorter than an end record
  bad.push_back(
      std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));  // truncated
  bad.push_back(std::vector<unsigned char>(good.begin(), good.end() - 10));       // end record cut
  auto flipped = good;  // compressed data damaged: the CRC check must catch it
  // Exclusive or with a non-zero value changes every one of these 40 bytes, whatever they held.
  for (size_t i = 100; i < 140; ++i) flipped[i] ^= 0x5A;
  bad.push_back(flipped);
  // Central directory sizes forged: beyond the load bound, and merely wrong.
  for (std::uint32_t forged : {0xFFFFFFF0u, 100000u}) {
    auto lying = good;
    // A central directory record has 46 fixed bytes; stopping that far from the end keeps the
    // writes below inside the data.
    for (size_t i = 0; i + 46 <= lying.size(); ++i) {
      if (lying[i] == 'P' && lying[i + 1] == 'K' && lying[i + 2] == 1 && lying[i + 3] == 2) {
        // Offset 24 of the record holds the uncompressed size, lowest byte first: 100000 becomes
        // A0 86 01 00.
        for (int k = 0; k < 4; ++k)
          lying[i + 24 + k] = static_cast<unsigned char>(forged >> (8 * k));
      }
    }
    bad.push_back(lying);
  }
  {
    // An entry nested 32,000 folders deep (a 65,001-character name written flat, then
    // turned into "a/a/.../x" in place): refused, not a stack overflow.
    io::Storage flat;
    // 65001 = 32500 * 2 + 1, exactly the length of the nested name built below. Equal lengths let
    // it be replaced without touching any length field or offset in the package.
    std::string name(65001, 'x');
    flat.add_stream(std::wstring(name.begin(), name.end()), std::string_view("1"));
    auto deep = flat.save_zip_data();
    std::string nested;
    for (int i = 0; i < 32500; ++i) nested += "a/";
    nested += 'x';
    auto it = deep.begin();
    // The name stands both in the entry's local header and in the central directory, so every
    // occurrence is replaced. std::copy returns the end of what it wrote, and the search goes on
    // from there.
    while ((it = std::search(it, deep.end(), name.begin(), name.end())) != deep.end())
      it = std::copy(nested.begin(), nested.end(), it);
    bad.push_back(deep);
  }
  std::vector<unsigned char> garbage(4096);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 31 + 7);
  bad.push_back(garbage);
  int n = 0;
  for (auto& bytes : bad) {
    auto path = dir / ("bad" + std::to_string(n++) + ".zip");
    io::File::write(wide(path), bytes);
    io::Storage in;
    // Put in before the load, so that the check below can tell an untouched storage from one
    // emptied by a failed attempt.
    in.add_stream(L"kept");
    EXPECT_THROW(in.load_zip(wide(path)), io::Error) << path;
    EXPECT_NE(in.find_stream(L"kept"), nullptr) << "a failed load leaves the storage as it was";
  }
  io::Storage in;
  EXPECT_THROW(in.load_zip(wide(dir / "missing.zip")), io::Error);
  EXPECT_THROW(out.save_zip(wide(dir / "no" / "such" / "folder.zip")), io::Error);
}

TEST(Storage, ReadsCompoundFiles)
{
  auto dir = testing_support::scratch_dir("io_storage_com");
  auto path = dir / "doc.krd";
  // libgsf has to be initialised before any of its objects are made.
  gsf_init();
  {
    GError* err = nullptr;
    GsfOutput* file = gsf_output_stdio_new(path.c_str(), &err);
    ASSERT_NE(file, nullptr);
    GsfOutfile* root = gsf_outfile_msole_new(file);
    GsfOutput* index = gsf_outfile_new_child(root, "index", FALSE);
    gsf_output_write(index, 4, reinterpret_cast<const guint8*>("\x01\x02\x03\x04"));
    // Every output is closed before its reference is dropped, and children are closed before the
    // container that holds them.
    gsf_output_close(index);
    g_object_unref(index);
    // TRUE makes this child a folder, and its name is given as UTF-8.
    GsfOutput* child = gsf_outfile_new_child(root, "Объект 1", TRUE);
    GsfOutput* big = gsf_outfile_new_child(GSF_OUTFILE(child), "data", FALSE);
    // Compound files keep streams below 4096 bytes in a shared area of small sectors. The 4-byte
    // "index" falls under that and these 10000 bytes do not, so both ways of storing are read.
    std::vector<guint8> bytes(10000);
    // A period of 251 does not line up with 512-byte sectors, so a sector out of place would
    // change the data.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<guint8>(i % 251);
    gsf_output_write(big, bytes.size(), bytes.data());
    gsf_output_close(big);
    g_object_unref(big);
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    g_object_unref(file);
  }
  io::Storage in;
  in.load_com(wide(path));
  EXPECT_EQ(in.name(), wide(path));
  ASSERT_NE(in.find_stream(L"index"), nullptr);
  EXPECT_EQ(in.find_stream(L"index")->bytes(), (std::vector<unsigned char>{1, 2, 3, 4}));
  const io::Stream* data = in.find_stream(L"Объект 1/data");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->size(), 10000u);
  // 9999 = 39 * 251 + 210, so the last byte is 210.
  EXPECT_EQ(data->bytes()[9999], 9999 % 251);

  // Not a compound file, truncated, empty or missing: io::Error.
  auto whole = io::File::read(wide(path));
  // Half of the real file keeps a valid header while data it refers to is cut off.
  io::File::write(wide(dir / "half.krd"), whole.data(), whole.size() / 2);
  io::File::write(wide(dir / "zero.krd"), "", 0);
  io::File::write(wide(dir / "text.krd"), "not a compound document at all", 30);
  for (const char* name : {"half.krd", "zero.krd", "text.krd", "missing.krd"}) {
    io::Storage s;
    EXPECT_THROW(s.load_com(wide(dir / name)), io::Error) << name;
  }
  // kvx layouts are read the same way.
  io::Storage kvx;
  kvx.load_kvx(wide(path));
  ASSERT_NE(kvx.find_stream(L"index"), nullptr);
  EXPECT_EQ(kvx.find_stream(L"index")->bytes(), in.find_stream(L"index")->bytes());
  for (const char* name : {"half.krd", "zero.krd", "missing.krd"}) {
    io::Storage s;
    EXPECT_THROW(s.load_kvx(wide(dir / name)), io::Error) << name;
  }
}

TEST(Storage, ReadsWorkbookCompoundFile)
{
  auto path = testing_support::testdata("excel/datasets.xls");
  KERRIN_REQUIRE_TESTDATA(path);
  io::Storage in;
  in.load_com(wide(path));
  // Older workbooks call their main stream "Book" and newer ones "Workbook", so either name will
  // do.
  EXPECT_TRUE(in.find_stream(L"Workbook") || in.find_stream(L"Book"));
}
