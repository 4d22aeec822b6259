#include <io/compound_stream.h>
#include <io/error.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(CompoundStream, TypedGettersAndFallbacks)
{
  io::CompoundStreamWriter nested;
  nested.put_string(1, L"Песок");
  nested.put_bin(2, "EMF!", 4);

  io::CompoundStreamWriter w;
  w.put_int(7, -5);
  w.put_uint(0x10000, 4000000000u);
  w.put_float(-37000, 2.5f);
  w.put_double(16, 0.1);
  w.put_string(-40000, L"Глина 😀");
  w.put_ansi_string(3, L"Arial Cyr Ё");
  w.put_bin(4, "\x01\x02\x03", 3);
  w.put_stream(0, nested);
  w.put_int(7, 99);  // a repeated tag: the first one counts

  io::CompoundStream s(w.bytes());
  EXPECT_EQ(s.get_int(7), -5);
  EXPECT_EQ(s.get_int(8, 42), 42);
  EXPECT_EQ(s.get_uint(0x10000), 4000000000u);
  EXPECT_EQ(s.get_float(-37000, NAN), 2.5);
  EXPECT_EQ(s.get_float(16, NAN), 0.1);
  EXPECT_TRUE(std::isnan(s.get_float(-36900, NAN)));
  EXPECT_EQ(s.get_string(-40000), L"Глина 😀");
  EXPECT_EQ(s.get_string(-40001, L"dflt"), L"dflt");
  EXPECT_EQ(s.get_ansi_string(3), L"Arial Cyr Ё");
  // A value of the wrong size for its getter gives the fallback.
  EXPECT_EQ(s.get_int(4, -1), -1);
  EXPECT_TRUE(std::isnan(s.get_float(4, NAN)));

  unsigned char buf[5] = {9, 9, 9, 9, 9};
  EXPECT_TRUE(s.get_bin(4, buf, sizeof buf));
  EXPECT_EQ(std::vector<unsigned char>(buf, buf + 5), (std::vector<unsigned char>{1, 2, 3, 0, 0}));
  unsigned char small[2];
  EXPECT_TRUE(s.get_bin(4, small, sizeof small));
  EXPECT_EQ(small[1], 2);
  EXPECT_FALSE(s.get_bin(5, buf, sizeof buf));
  ASSERT_NE(s.find(4), nullptr);
  EXPECT_EQ(s.find(4)->size, 3u);
  EXPECT_EQ(s.find(1234), nullptr);

  io::CompoundStream inner = s.get_stream(0);
  EXPECT_EQ(inner.get_string(1), L"Песок");
  std::vector<unsigned char> emf;
  EXPECT_TRUE(inner.get_bin(2, emf));
  EXPECT_EQ(emf.size(), 4u);
  EXPECT_TRUE(s.get_stream(1234).items().empty());
}

TEST(CompoundStream, StringsDropTrailingZero)
{
  io::CompoundStreamWriter w;
  w.put_bin(1, "a\0b\0\0\0", 6);  // UTF-16LE "ab" and its terminating zero
  w.put_bin(2, "abc\0", 4);
  w.put_bin(3, "a\0b", 3);  // odd length: the lone byte is ignored
  io::CompoundStream s(w.bytes());
  EXPECT_EQ(s.get_string(1), L"ab");
  EXPECT_EQ(s.get_ansi_string(2), L"abc");
  EXPECT_EQ(s.get_string(3), L"a");
}

TEST(CompoundStream, DamagedStreamsAreRejected)
{
  io::CompoundStreamWriter w;
  w.put_int(1, 5);
  w.put_string(2, L"text");
  const auto& good = w.bytes();
  for (size_t cut = 1; cut < good.size(); ++cut) {
    std::vector<unsigned char> part(good.begin(), good.begin() + cut);
    if (cut == 12) continue;  // exactly the first item: a whole stream
    EXPECT_THROW(io::CompoundStream{part}, io::Error) << "cut at " << cut;
  }
  std::vector<unsigned char> huge = {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0};
  EXPECT_THROW(io::CompoundStream{huge}, io::Error);
  EXPECT_TRUE(io::CompoundStream(std::vector<unsigned char>{}).items().empty());
}
