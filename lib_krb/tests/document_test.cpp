/*
 * Checks how a document is created, laid out, loaded and copied. Blocks are added to a document
 * without positions of their own that matter, and update then works out the bounds from the
 * sections down. Loading picks the reader by file kind and throws for kinds it does not know, and
 * a copy is a separate, already laid out document.
 */
#include <krb/document/document.h>

#include <io/error.h>

#include <gtest/gtest.h>

#include "block_samples.h"

using samples::add;

TEST(Document, ANewDocument)
{
  krb::Document doc;
  EXPECT_TRUE(doc.empty());
  EXPECT_EQ(doc.name(), L"");
  EXPECT_EQ(doc.rock().count(), 0u);
  EXPECT_TRUE(doc.values().pairs().empty());
  EXPECT_TRUE(doc.guides().empty());
  EXPECT_EQ(doc.version().as_string(), krb::Version().as_string());
  EXPECT_EQ(doc.pen(), krb::Document::default_pen);
  EXPECT_EQ(doc.document(), &doc);
  // Bounds set by hand do not last: update works them out again from the sections, and with no
  // sections they are zero.
  doc.set_bounds({3, 4, 5, 6});
  doc.update();
  EXPECT_EQ(doc.bounds(), gx::Rect(0, 0, 0, 0));
}

TEST(Document, DefaultPenIsBlackHalfAMillimetreSolid)
{
  const gx::Pen& pen = krb::Document::default_pen;
  EXPECT_EQ(pen.color, gx::Color::BLACK);
  EXPECT_EQ(pen.width, 0.5);
  EXPECT_EQ(pen.style.count, 1u);
  EXPECT_EQ(pen.style, gx::Pen::Solid);
}

// A header picture of 150 x 40 mm over a body of two tracks of 50 and 70 mm showing 0 to 60
// at 1:200 (300 mm).
TEST(Document, StacksItsSectionsFromThePageOrigin)
{
  krb::Document doc;
  auto& header = add<krb::Header>(doc);
  auto& picture = add<krb::HeaderBitmap>(header);
  picture.set_bounds({0, 0, 150, 40});
  auto& body = add<krb::Body>(doc);
  body.set_depth({0, 60});
  add<krb::EmptyBlock>(body).set_size(50);
  auto& second = add<krb::EmptyBlock>(body);
  second.set_size(70);
  doc.update();
  EXPECT_EQ(header.bounds(), gx::Rect(0, 0, 150, 40));
  // The body starts below the header at y = 40 and is 60 * 1000 / 200 = 300 mm high. Its tracks
  // need 50 + 70 = 120 mm, but it takes the header's width of 150.
  EXPECT_EQ(body.bounds(), gx::Rect(0, 40, 150, 300));
  EXPECT_EQ(doc.bounds(), gx::Rect(0, 0, 150, 340));
  EXPECT_EQ(second.bounds(), gx::Rect(50, 40, 70, 300)) << "the wider body moves no track";

  // Sections placed anywhere come back to the origin; their blocks move with them.
  header.set_bounds({25, 30, 1, 1});
  doc.set_bounds({-5, 7, 0, 0});
  doc.update();
  EXPECT_EQ(picture.bounds(), gx::Rect(0, 0, 150, 40));
  EXPECT_EQ(doc.bounds(), gx::Rect(0, 0, 150, 340));
}

TEST(Document, UpdateDropsEmptyValues)
{
  krb::Document doc;
  doc.values().set_value(L"A", L"");
  doc.values().set_value(L"B", L"b");
  doc.update();
  ASSERT_EQ(doc.values().pairs().size(), 1u);
  EXPECT_EQ(doc.values().pairs()[0].first, L"B");
}

// Only krx and krd files are read: every other file kind is refused naming its path.
TEST(Document, FilesOfNoReadableKindAreRefused)
{
  for (const wchar_t* path : {L"a.txt", L"noext"}) {
    try {
      // The constructor must throw here. An exception of another type is not caught below and
      // fails the test as well.
      krb::Document doc(path, true);
      ADD_FAILURE() << "loaded";
    } catch (const io::FormatNotSupported& e) {
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.message(), io::Str::format(L"File format of '%s' is not supported", path));
    }
  }
  krb::Document doc;
  // A refused load leaves the existing document as it was: still empty, and without the path as
  // its name.
  EXPECT_THROW(doc.load(L"a.txt", true), io::FormatNotSupported);
  EXPECT_TRUE(doc.empty());
  EXPECT_EQ(doc.name(), L"");
}

TEST(Document, ACopyKeepsPathAndPenTakesTheRunningVersionAndIsLaidOut)
{
  krb::Document doc;
  doc.set_name(L"/data/well.krx");
  doc.set_pen({gx::Color::RED, 1.5, gx::Pen::Dash});
  doc.set_version(krb::Version(1, 9, 0, L"01.01.2001"));
  doc.values().set_value(L"WELL", L"7");
  doc.guides().push_back(gx::Guide(10, gx::NaN, gx::Pen()));
  samples::fill_rock(doc.rock());
  add<krb::HeaderBitmap>(add<krb::Header>(doc)).set_bounds({0, 0, 60, 30});

  const krb::Document copy(doc);
  EXPECT_EQ(copy.name(), L"/data/well.krx");
  EXPECT_EQ(copy.pen(), doc.pen());
  EXPECT_EQ(copy.version().as_string(), krb::Version().as_string());
  EXPECT_EQ(copy.values().get_value(L"WELL"), L"7");
  EXPECT_EQ(copy.guides().size(), 1u);
  // doc.update() is not called in this test, so the size shows that copying does the layout
  // itself.
  EXPECT_EQ(copy.bounds(), gx::Rect(0, 0, 60, 30)) << "laid out";
  // The copy must own its glyphs. Without this null check the pointer comparison below would also
  // pass when the glyph was not copied at all.
  ASSERT_NE(copy.rock().find_glyph(L"Clay"), nullptr);
  EXPECT_NE(copy.rock().find_glyph(L"Clay"), doc.rock().find_glyph(L"Clay"));
}
