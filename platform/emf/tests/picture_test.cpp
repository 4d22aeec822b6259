#include <emf/picture.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <testing/testdata.h>

namespace {

std::vector<unsigned char> fixture()
{
  return testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
}

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(surface))
  {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~Surface()
  {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::uint32_t at(int x, int y)
  {
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

TEST(EmfPicture, ReadsTheFrameAndPlaysStretched)
{
  auto bytes = fixture();
  ASSERT_FALSE(bytes.empty());
  emf::Picture picture(bytes.data(), bytes.size());
  EXPECT_EQ(picture.frame().right - picture.frame().left, 2000);
  EXPECT_EQ(picture.frame().bottom - picture.frame().top, 1000);

  Surface s(200, 100);
  picture.play(s.cr, 0, 0, 200, 100);
  EXPECT_EQ(s.at(20, 10), 0xFF0000u);   // red, top left
  EXPECT_EQ(s.at(180, 90), 0x0000FFu);  // blue, bottom right
  EXPECT_EQ(s.at(180, 10), 0xFFFFFFu);
  EXPECT_EQ(s.at(20, 90), 0xFFFFFFu);
}

TEST(EmfPicture, NegativeHeightMirrors)
{
  auto bytes = fixture();
  emf::Picture picture(bytes.data(), bytes.size());
  Surface s(200, 100);
  picture.play(s.cr, 0, 100, 200, -100);
  EXPECT_EQ(s.at(20, 90), 0xFF0000u);
  EXPECT_EQ(s.at(180, 10), 0x0000FFu);
}

TEST(EmfPicture, RefusesDamagedBytes)
{
  const auto good = fixture();
  // Every cut of the file is refused: the end record is missing or a record is cut.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(emf::check(good.data(), n), emf::Error) << n;

  struct Case {
    std::size_t at;
    std::uint32_t value;
  };
  const Case cases[] = {
      {0, 2},              // not a header record
      {4, 4},              // header shorter than a header
      {4, 0x7FFFFFFC},     // header longer than the data
      {40, 0x12345678},    // no signature
      {32, 0},             // frame right left of left
      {72, 0},             // no reference device
      {0x98 + 4, 6},       // second record size not a multiple of 4
      {0x98 + 4, 4},       // second record shorter than a record
      {0x98 + 4, 100000},  // second record past the end
  };
  for (const auto& c : cases) {
    auto bad = good;
    put32(bad, c.at, c.value);
    EXPECT_THROW(emf::Picture(bad.data(), bad.size()), emf::Error) << c.at << " = " << c.value;
  }
  EXPECT_THROW(emf::check(nullptr, 0), emf::Error);
}

TEST(EmfPicture, PointCountsPastTheirRecordAreRefused)
{
  // A polyline record of 32 bytes that claims 100000 points, inserted before the end record.
  auto bytes = fixture();
  std::size_t end = 0;
  while (bytes[end] != 14) end += bytes[end + 4] | bytes[end + 5] << 8;
  std::vector<unsigned char> record(32, 0);
  for (auto [at, value] : {std::pair<std::size_t, std::uint32_t>{0, 87}, {4, 32}, {24, 100000}}) {
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), record.begin(), record.end());
  put32(bytes, 48, static_cast<std::uint32_t>(bytes.size()));
  EXPECT_THROW(emf::Picture(bytes.data(), bytes.size()), emf::Error);
}

// The fixture with one record inserted before its end record.
std::vector<unsigned char> with_record(const std::vector<unsigned char>& record)
{
  auto bytes = fixture();
  std::size_t end = 0;
  while (bytes[end] != 14) end += bytes[end + 4] | bytes[end + 5] << 8;
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), record.begin(), record.end());
  put32(bytes, 48, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

TEST(EmfPicture, RecordsShorterThanTheirFixedFieldsAreRefused)
{
  // The converter reads a record's fixed fields whatever its size says.
  struct Case {
    std::uint32_t type, fixed;
  };
  const Case cases[] = {
      {114, 108},  // alpha blend
      {81, 80},    // stretched device-independent bits
      {84, 76},    // wide text
      {91, 32},    // 16-bit poly-polygon
      {82, 104},   // font
      {35, 32},    // world transform
      {2, 28},     // Bezier curve
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> record(c.fixed - 4, 0);
    put32(record, 0, c.type);
    put32(record, 4, c.fixed - 4);
    const auto bytes = with_record(record);
    EXPECT_THROW(emf::Picture(bytes.data(), bytes.size()), emf::Error) << "type " << c.type;
  }
  std::vector<unsigned char> move_to(16, 0);  // complete: still plays
  put32(move_to, 0, 27);
  put32(move_to, 4, 16);
  const auto bytes = with_record(move_to);
  EXPECT_NO_THROW(emf::Picture(bytes.data(), bytes.size()));

  // Wide text of two characters whose options leave out the 16-byte clipping rectangle.
  for (std::uint32_t options : {0x100u, 0u}) {
    std::vector<unsigned char> text(68, 0);
    put32(text, 0, 84);
    put32(text, 4, 68);
    put32(text, 24, 1);           // advanced graphics mode
    put32(text, 28, 0x3F800000);  // scales 1.0
    put32(text, 32, 0x3F800000);
    put32(text, 44, 2);   // characters
    put32(text, 48, 60);  // where they are
    put32(text, 52, options);
    text[60] = 'A';
    text[62] = 'B';
    const auto with_text = with_record(text);
    if (options)
      EXPECT_NO_THROW(emf::Picture(with_text.data(), with_text.size()));
    else
      EXPECT_THROW(emf::Picture(with_text.data(), with_text.size()), emf::Error);
  }
}

TEST(EmfPicture, BitmapsOutsideTheirRecordAreRefused)
{
  // A mono brush of 32 fixed bytes and a 40-byte bitmap header: (offset, size) pairs of
  // the header and the bits that reach past the record are refused.
  struct Case {
    std::uint32_t bmi_offset, bmi_size, bits_offset, bits_size;
    bool good;
  };
  const Case cases[] = {
      {32, 40, 72, 8, true},   {32, 40, 72, 0, true},          {32, 52, 72, 8, false},
      {32, 40, 72, 12, false}, {0x7FFFFFF0, 40, 72, 8, false}, {32, 40, 0xFFFFFFFC, 8, false},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> record(80, 0);
    put32(record, 0, 93);
    put32(record, 4, 80);
    put32(record, 8, 5);  // brush slot
    put32(record, 16, c.bmi_offset);
    put32(record, 20, c.bmi_size);
    put32(record, 24, c.bits_offset);
    put32(record, 28, c.bits_size);
    put32(record, 32, 40);  // 1 x 1 pixel, 1 bit
    put32(record, 36, 1);
    put32(record, 40, 1);
    put32(record, 44, 1 | 1 << 16);
    const auto bytes = with_record(record);
    if (c.good)
      EXPECT_NO_THROW(emf::Picture(bytes.data(), bytes.size())) << c.bmi_size << " " << c.bits_size;
    else
      EXPECT_THROW(emf::Picture(bytes.data(), bytes.size()), emf::Error)
          << c.bmi_offset << " " << c.bmi_size << " " << c.bits_offset << " " << c.bits_size;
  }
}

TEST(EmfPicture, FrameOfAHeaderThatReads)
{
  const auto good = fixture();
  const auto frame = emf::read_frame(good.data(), good.size());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->right - frame->left, 2000);
  EXPECT_EQ(frame->bottom - frame->top, 1000);

  // Damage past the header leaves the frame readable while check() refuses the bytes.
  auto flipped = good;
  put32(flipped, 0x98 + 4, 6);
  auto cut = std::vector<unsigned char>(good.begin(), good.begin() + 0x98);
  put32(cut, 48, 0x98);
  for (const auto* bytes : {&flipped, &cut}) {
    EXPECT_TRUE(emf::read_frame(bytes->data(), bytes->size()));
    EXPECT_THROW(emf::check(bytes->data(), bytes->size()), emf::Error);
  }

  struct Case {
    std::size_t at;
    std::uint32_t value;
  };
  const Case unreadable[] = {
      {0, 2},            // not a header record
      {40, 0x12345678},  // no signature
      {48, 0x1000},      // byte count past the buffer
      {48, 8},           // byte count shorter than a header
  };
  for (const auto& c : unreadable) {
    auto bad = good;
    put32(bad, c.at, c.value);
    EXPECT_FALSE(emf::read_frame(bad.data(), bad.size())) << c.at << " = " << c.value;
  }
  EXPECT_FALSE(emf::read_frame(good.data(), 87)) << "cut inside the header";
  EXPECT_FALSE(emf::read_frame(nullptr, 0));
}

TEST(EmfPicture, NoisyBytesNeverCrash)
{
  const auto good = fixture();
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    auto bytes = good;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const std::size_t at = 88 + seed % (bytes.size() - 88);
      bytes[at] = static_cast<unsigned char>(seed >> 24);
    }
    try {
      emf::Picture picture(bytes.data(), bytes.size());
      Surface s(40, 20);
      picture.play(s.cr, 0, 0, 40, 20);
    } catch (const emf::Error&) {
    }
  }
}

}  // namespace
