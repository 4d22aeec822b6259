// Copies of curves and rulers, and the sharing of series and pictures between copies: a copy
// behaves as a deep copy while it shares the samples until one side changes them.

#include <krb/curve/kinds.h>

#include <malloc.h>

#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include <krb/block/header.h>

#include "curve_samples.h"

using samples::add_values;

namespace {

std::unique_ptr<krb::curve::Curve> clone(const krb::curve::Curve& c)
{
  return std::unique_ptr<krb::curve::Curve>(c.clone());
}

// Heap bytes in use (0 where a sanitizer replaces the allocator: the bound then holds trivially).
std::size_t heap_in_use()
{
  return mallinfo2().uordblks;
}

}  // namespace

class CurveCopy : public samples::CurveTest {};

TEST_F(CurveCopy, ClonesHoldTheSameDataAndStayApart)
{
  krb::curve::SDiagramm s(L"S", 0.5);
  s.edit_data().add(100, 1);
  s.edit_data().add(102, 3);
  krb::curve::DDiagramm d(L"D");
  d.edit_data().insert(10, 1);
  d.edit_data().insert(20, 2);
  krb::curve::Histogramm h(L"H");
  h.edit_data().add({{10, 20}, 5});
  s.set_unit(L"API");
  s.set_fill_value(7);
  s.label().set_visible(false);

  auto s2 = clone(s);
  auto d2 = clone(d);
  auto h2 = clone(h);
  EXPECT_EQ(typeid(*s2), typeid(s));
  EXPECT_EQ(typeid(*d2), typeid(d));
  EXPECT_EQ(typeid(*h2), typeid(h));
  EXPECT_EQ(s2->depth_range(), gx::Range(100, 102));
  EXPECT_EQ(s2->value_range(gx::Range::EMPTY), gx::Range(1, 3));
  EXPECT_EQ(s2->unit(), L"API");
  EXPECT_EQ(s2->fill_value(), 7);
  EXPECT_FALSE(s2->label().visible());
  EXPECT_EQ(d2->depth_range(), gx::Range(10, 20));
  EXPECT_EQ(h2->value_range(gx::Range::EMPTY), gx::Range(5, 5));

  // Later changes of the source's series do not reach the clones, nor the other way round.
  s.edit_data()[0] = 9;
  s.set_start_depth(200);
  d.edit_data().insert(30, 3);
  h.set_start_depth(0);
  EXPECT_EQ(s2->depth_range(), gx::Range(100, 102));
  EXPECT_EQ(s2->value_range(gx::Range::EMPTY), gx::Range(1, 3));
  EXPECT_EQ(d2->depth_range(), gx::Range(10, 20));
  EXPECT_EQ(h2->depth_range(), gx::Range(10, 20));
  static_cast<krb::curve::SDiagramm&>(*s2).edit_data()[4] = -1;
  EXPECT_EQ(s.value_range(gx::Range::EMPTY), gx::Range(3, 9));
}

TEST_F(CurveCopy, RulersAreClonedWithTheCurve)
{
  krb::BodyCurves track;
  auto& c = add_values(track, {12, 58});
  c.set_unit(L"ohm");
  auto& classic = dynamic_cast<krb::curve::ClassicRuller&>(*c.ruller());
  classic.set_marks({-1, 4});
  classic.set_precision(3);
  samples::lay_out(track, {0, 0, 100, 100});
  {
    auto copy = clone(c);
    const auto& r = dynamic_cast<const krb::curve::ClassicRuller&>(*copy->ruller());
    EXPECT_NE(&r, &classic);
    EXPECT_EQ(r.marks(), gx::IntRange(-1, 4));
    EXPECT_EQ(r.precision(), 3);
    EXPECT_EQ(r.label().text, L"ohm");
    EXPECT_TRUE(copy->view().lines.empty()) << "a copy has no view until its next layout";
  }
  // The deleted clone took its own ruler with it (the sanitizer build sees any use after free).
  EXPECT_EQ(classic.marks(), gx::IntRange(-1, 4));
  track.update();
  EXPECT_EQ(classic.label().text, L"ohm");

  c.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  track.update();
  auto copy = clone(c);
  const auto& r = dynamic_cast<const krb::curve::NoZeroRuller&>(*copy->ruller());
  EXPECT_EQ(r.label().text, L"-20 ohm");
  EXPECT_EQ(r.right_label().text, L"20 ohm");
  EXPECT_EQ(r.right_label().rows.size(), 1u);
}

TEST_F(CurveCopy, SettingTheHeldRulerKeepsIt)
{
  krb::curve::DDiagramm c(L"D");
  krb::curve::Ruller* held = c.ruller();
  ASSERT_NE(held, nullptr);
  c.set_ruller(std::unique_ptr<krb::curve::Ruller>(held));
  EXPECT_EQ(c.ruller(), held);
  held->set_precision(5);  // still alive
  c.set_ruller(nullptr);
  EXPECT_EQ(c.ruller(), nullptr);
}

// Whole-document undo snapshots copy every curve: a copy must not copy the samples.
TEST_F(CurveCopy, CopiesShareTheSamplesUntilOneChanges)
{
  constexpr std::size_t Samples = 1'000'000;
  krb::curve::SDiagramm big(L"BIG", 0.001);
  big.edit_data().resize({1000, 1000 + (Samples - 1) * 0.001});
  ASSERT_EQ(big.data().size(), Samples);
  for (std::size_t i = 0; i < Samples; ++i) big.edit_data()[i] = static_cast<double>(i % 100);

  const std::size_t before = heap_in_use();
  auto copy = clone(big);
  const std::size_t after = heap_in_use();
  EXPECT_LT(after - before, std::size_t(64) * 1024) << "the copy must not hold its own samples";
  auto& twin = static_cast<krb::curve::SDiagramm&>(*copy);
  EXPECT_EQ(&twin.data(), &big.data());

  twin.edit_data()[10] = -1;
  big.edit_data()[20] = -2;
  EXPECT_EQ(big.data()[10], 10);
  EXPECT_EQ(twin.data()[20], 20);
  EXPECT_EQ(twin.data()[10], -1);
  EXPECT_EQ(big.data()[20], -2);
  EXPECT_EQ(twin.data().size(), Samples);
}

TEST(HeaderBitmapCopy, CopiesShareThePixelsUntilOneChanges)
{
  krb::HeaderBitmap picture;
  picture.set_bitmap(gx::Bitmap(2000, 1000, gx::Bitmap::Pixel(1, 2, 3)));
  const std::size_t before = heap_in_use();
  std::unique_ptr<krb::HeaderBitmap> copy(static_cast<krb::HeaderBitmap*>(picture.clone()));
  EXPECT_LT(heap_in_use() - before, std::size_t(64) * 1024);
  EXPECT_EQ(&copy->bitmap(), &picture.bitmap());

  copy->set_bitmap(gx::Bitmap(1, 1));
  EXPECT_EQ(picture.bitmap().width, 2000u);
  EXPECT_EQ(picture.bitmap().get_pixel(5, 5), gx::Bitmap::Pixel(1, 2, 3));
  EXPECT_EQ(copy->bitmap().width, 1u);
}
