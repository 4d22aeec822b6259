/*
 * Checks what blocks have in common: the state of a new one, moves that carry the subtree along,
 * the search for the document, refusal of null children, deep nesting, and the defaults of the
 * various kinds. Each test builds its own small tree, mostly with add() from the samples, then
 * changes or copies it and compares the outcome, rectangles through near(). The last test also
 * replaces the global translator and must put it back.
 */
#include <krb/block/block.h>

#include <cmath>
#include <memory>

#include <io/translator.h>

#include <gtest/gtest.h>

#include "block_samples.h"

using samples::add;

namespace {

const double NaN = gx::NaN;

bool near(double a, double b)
{
  // The NaN case further down needs two NaNs to count as the same here.
  return gx::same(a, b, 1e-9);
}

// Field by field, far below the 0.001 mm tolerance of the blocks.
::testing::AssertionResult near(const gx::Rect& got, const gx::Rect& want)
{
  if (near(got.x, want.x) && near(got.y, want.y) && near(got.w, want.w) && near(got.h, want.h))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "{" << got.x << ", " << got.y << ", " << got.w << ", " << got.h << "} instead of {"
         << want.x << ", " << want.y << ", " << want.w << ", " << want.h << "}";
}

// A block whose clone fails.
class NullClone : public krb::HeaderBitmap {
 public:
  krb::Block* clone() const override { return nullptr; }
};

}  // namespace

TEST(Block, NewBlock)
{
  krb::HeaderGroup b(L"name", krb::HeaderGroup::Free);
  EXPECT_EQ(b.name(), L"name");
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_TRUE(near(b.bounds(), {0, 0, 0, 0}));
  EXPECT_TRUE(b.border());
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.document(), nullptr);
}

TEST(Block, SetBoundsMovesTheSubtreeAndNeverResizesIt)
{
  struct Case {
    const char* what;
    gx::Rect start, to;
    gx::Rect block, child, grandchild;  // expected
  };
  const gx::Rect start{10, 20, 30, 40};
  const gx::Rect child{12, 25, 5, 5};
  const gx::Rect grandchild{13, 26, 1, 1};
  // In "a move" the block goes from {10, 20} to {15, 10}, a shift of +5 and -10, so the child at
  // {12, 25} lands on {17, 15} and the grandchild at {13, 26} on {18, 16}. Only the block takes
  // the new 1 by 1 size. With a NaN old x the shift in x is NaN too and spreads to the
  // descendants, while their y stays.
  const Case cases[] = {
      {"below 0.001 in every field",
       start,
       {10.0009, 19.9991, 30.0009, 39.9991},
       start,
       child,
       grandchild},
      {"a new size only", start, {10, 20, 50, 60}, {10, 20, 50, 60}, child, grandchild},
      {"a move", start, {15, 10, 1, 1}, {15, 10, 1, 1}, {17, 15, 5, 5}, {18, 16, 1, 1}},
      {"a move just over 0.001",
       start,
       {10.0011, 20, 30, 40},
       {10.0011, 20, 30, 40},
       {12.0011, 25, 5, 5},
       {13.0011, 26, 1, 1}},
      {"a NaN old x", {NaN, 20, 30, 40}, start, start, {NaN, 25, 5, 5}, {NaN, 26, 1, 1}},
  };
  // Each block gets its bounds before its child is added, so the setup itself shifts nothing below
  // it.
  for (const Case& c : cases) {
    krb::HeaderGroup block(L"", krb::HeaderGroup::Free);
    block.set_bounds(c.start);
    auto& b1 = add<krb::HeaderBitmap>(block);
    b1.set_bounds(child);
    auto& b2 = add<krb::HeaderBitmap>(b1);
    b2.set_bounds(grandchild);
    block.set_bounds(c.to);
    EXPECT_TRUE(near(block.bounds(), c.block)) << c.what;
    EXPECT_TRUE(near(b1.bounds(), c.child)) << c.what;
    EXPECT_TRUE(near(b2.bounds(), c.grandchild)) << c.what;
  }
}

TEST(Block, DocumentIsFoundThroughTheParents)
{
  krb::HeaderGroup detached(L"", krb::HeaderGroup::Free);
  // The topmost parent here is a group and not a document, so the search runs out and gives null.
  auto& inner =
      add<krb::HeaderBitmap>(add<krb::HeaderGroup>(detached, L"", krb::HeaderGroup::Free));
  EXPECT_EQ(inner.document(), nullptr);

  krb::Document doc;
  auto& deep = add<krb::HeaderBitmap>(add<krb::Header>(doc));
  EXPECT_EQ(deep.document(), &doc);
  EXPECT_EQ(static_cast<const krb::Block&>(deep).document(), &doc);
}

TEST(Block, ANullChildOrCloneIsRefused)
{
  krb::HeaderGroup group(L"", krb::HeaderGroup::Free);
  add<krb::HeaderBitmap>(group);
  // The cast selects the overload that takes a raw pointer.
  EXPECT_THROW(group.append(static_cast<krb::Block*>(nullptr)), boost::bad_pointer);
  EXPECT_EQ(group.count(), 1u);

  add<NullClone>(group);
  try {
    std::unique_ptr<krb::Block> copy(group.clone());
    ADD_FAILURE() << "a null clone was taken";
  } catch (const std::exception& e) {
    // The message is compared too, so that an unrelated exception does not pass for the refusal.
    EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
  }
  // The failed copy must leave the source group with both its children.
  EXPECT_EQ(group.count(), 2u);
}

// The tree has no depth limit of its own: 256 levels lay out, copy, visit, move and go.
TEST(Block, ADeepChainWorks)
{
  constexpr int Levels = 256;
  auto doc = std::make_unique<krb::Document>();
  krb::Block* b = &add<krb::Header>(*doc);
  for (int i = 0; i < Levels; ++i) {
    b = &add<krb::HeaderGroup>(*b, L"", krb::HeaderGroup::Free);
    b->set_bounds({1, 1, 2, 2});
  }
  doc->update();
  auto copy = std::make_unique<krb::Document>(*doc);
  // The original goes before the copy is used, so anything the copy still shared with it would
  // show up below.
  doc.reset();

  samples::Walk<krb::ConstSimpleVisitor, true> walk;
  copy->accept(walk);
  // The walk sees the 256 groups plus the document and the header, 258 blocks.
  EXPECT_EQ(walk.seen.size(), Levels + 2u);

  (*copy)[0].set_bounds({0, 100, 20, 20});
  const krb::Block* last = &(*copy)[0];
  while (!last->empty()) last = &(*last)[0];
  // The last block must lie 1 right of and 1 below the header's new corner {0, 100}: the shift
  // reaches it once, not once for every level.
  EXPECT_TRUE(near(last->bounds(), {1, 101, 2, 2}));
}

TEST(Block, NewKindsNamesSizesAndBorders)
{
  // The "~" shows which default names pass through the translator; an empty name without it was
  // never translated.
  struct Marking : io::Translator {
    std::wstring translate(const char* text) const override
    {
      return L"~" + io::Translator::translate(text);
    }
  } marking;
  // Has to come before the blocks are made, since their names are translated on construction.
  io::Translator::set(&marking);
  struct Case {
    std::unique_ptr<krb::Block> block;
    const wchar_t* name;
    double size;  // NaN: not a track
  };
  Case cases[] = {
      {std::make_unique<krb::Header>(), L"~Header", NaN},
      {std::make_unique<krb::Body>(), L"~Body", NaN},
      {std::make_unique<krb::HeaderTable>(), L"~Table", NaN},
      {std::make_unique<krb::HeaderText>(), L"", NaN},
      {std::make_unique<krb::HeaderBitmap>(), L"", NaN},
      {std::make_unique<krb::HeaderLegend>(), L"~Rock legend", NaN},
      {std::make_unique<krb::EmptyBlock>(), L"~Empty block", 20},
      {std::make_unique<krb::BodyColors>(), L"~Colors", 1},
      {std::make_unique<krb::BodyCurves>(), L"~Curves", 20},
      {std::make_unique<krb::BodyGraphics>(), L"~Graphics", 20},
      {std::make_unique<krb::BodyRock>(), L"~Rock", 20},
      {std::make_unique<krb::BodyRuller>(), L"~Ruler", 20},
      {std::make_unique<krb::BodyTable>(), L"~Table", 20},
      {std::make_unique<krb::BodyText>(), L"~Text", 20},
  };
  // Reset before the checks, so the names compared are those the blocks stored, and no pointer to
  // the local translator outlives the test.
  io::Translator::set(nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(c.block->name(), c.name);
    EXPECT_EQ(c.block->border(), std::wstring(c.name) != L"~Empty block") << c.name;
    if (!std::isnan(c.size)) {
      // The cast is unchecked, so a size may be given in the table only for kinds derived from
      // BodyBlock.
      EXPECT_EQ(static_cast<const krb::BodyBlock&>(*c.block).size(), c.size) << c.name;
    }
  }
  EXPECT_EQ(krb::HeaderLegend().bounds(), gx::Rect(0, 0, 100, 50));
  EXPECT_EQ(krb::HeaderLegend().mode(), krb::HeaderGroup::Horizontal);
}
