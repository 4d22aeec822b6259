#include "gui/font_face.h"

#include <gtest/gtest.h>

using gx::gui::detail::find_face;
using gx::gui::detail::find_truetype_face;

TEST(FontFace, ArialResolvesToItsMetricCompatibleFace)
{
  const auto& regular = find_face(L"Arial", false, false);
  EXPECT_NE(regular.file.find("LiberationSans-Regular"), std::string::npos) << regular.file;
  EXPECT_TRUE(regular.scalable);
  EXPECT_TRUE(regular.truetype);
  EXPECT_EQ(regular.units_per_em, 2048);
  EXPECT_EQ(regular.win_ascent, 1854);
  EXPECT_EQ(regular.win_descent, 434);
  EXPECT_EQ(regular.cell_px(160), 145 + 34);
  EXPECT_NE(find_face(L"Arial", true, true).file.find("LiberationSans-BoldItalic"),
            std::string::npos);
  // The cache hands out the same face for the same request.
  EXPECT_EQ(&find_face(L"Arial", false, false), &regular);
}

TEST(FontFace, WholePixelAdvancesWithoutKerning)
{
  const auto& f = find_face(L"Arial", false, false);
  // "A" is 1366 units wide: 106.7 pixels at 160 per em, 107 whole pixels.
  EXPECT_EQ(f.advance_px(U'A', 160), 107);
  EXPECT_EQ(f.width_px(L"AV", 160), f.advance_px(U'A', 160) + f.advance_px(U'V', 160));
  EXPECT_EQ(f.width_px(L"", 160), 0);
  EXPECT_GT(f.advance_px(U'Ж', 160), 0);
  int a = f.advance_px(U'A', 160);
  EXPECT_EQ(f.fit(L"AAAA", 160, 2 * a), 2);
  EXPECT_EQ(f.fit(L"AAAA", 160, 2 * a - 1), 1);
  EXPECT_EQ(f.fit(L"AAAA", 160, 0), 0);
}

TEST(FontFace, TrueTypeFallback)
{
  const gx::gui::detail::Face* face = find_truetype_face(L"No Such Family Here", false, false);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->truetype);
  EXPECT_FALSE(face->read_file().empty());
}
