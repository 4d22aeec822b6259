/*
 * Checks how blocks hand themselves to visitors and how the simple visitors walk the block tree. A
 * block's accept calls the one operation for its kind; a plain visitor stops there, while the
 * simple visitor's defaults go on into the children. More specific operations fall back to more
 * general ones, so an override may catch several kinds, and it ends the descent unless it calls
 * the default. The tests share one sample document with a block of every kind and compare the
 * calls or blocks seen with a fixed pre-order list.
 */
#include <krb/visitor/visitor.h>

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "block_samples.h"

namespace {

// Implements every operation of a visitor interface by recording its name.
template <class Base, bool Const>
struct Recorder : Base {
  // Const has to match the interface given as Base: with the wrong reference type the override
  // markers below would not compile.
  template <class T>
  using Ref = std::conditional_t<Const, const T&, T&>;

  // Calls are kept in the order they arrive, so a second or a wrong call shows up as well as a
  // missing one.
  std::vector<std::string> calls;
  void document(Ref<krb::Document>) override { calls.push_back("document"); }
  void header(Ref<krb::Header>) override { calls.push_back("header"); }
  void body(Ref<krb::Body>) override { calls.push_back("body"); }
  void header_table(Ref<krb::HeaderTable>) override { calls.push_back("header_table"); }
  void header_text(Ref<krb::HeaderText>) override { calls.push_back("header_text"); }
  void header_bitmap(Ref<krb::HeaderBitmap>) override { calls.push_back("header_bitmap"); }
  void header_glyph(Ref<krb::HeaderGlyph>) override { calls.push_back("header_glyph"); }
  void header_legend(Ref<krb::HeaderLegend>) override { calls.push_back("header_legend"); }
  void header_group(Ref<krb::HeaderGroup>) override { calls.push_back("header_group"); }
  void body_colors(Ref<krb::BodyColors>) override { calls.push_back("body_colors"); }
  void body_curves(Ref<krb::BodyCurves>) override { calls.push_back("body_curves"); }
  void body_graphics(Ref<krb::BodyGraphics>) override { calls.push_back("body_graphics"); }
  void body_rock(Ref<krb::BodyRock>) override { calls.push_back("body_rock"); }
  void body_ruller(Ref<krb::BodyRuller>) override { calls.push_back("body_ruller"); }
  void body_table(Ref<krb::BodyTable>) override { calls.push_back("body_table"); }
  void body_text(Ref<krb::BodyText>) override { calls.push_back("body_text"); }
  void empty_block(Ref<krb::EmptyBlock>) override { calls.push_back("empty_block"); }
};

// Every block of the sample document with the operation its accept must call, pre-order.
struct Expected {
  const krb::Block* block;
  const char* call;
};

std::vector<Expected> expected(const krb::Document& doc)
{
  const krb::Block& header = doc[0];
  const krb::Block& body = doc[1];
  // The indexes rely on the layout of the sample: the header is child 0 and the body child 1. The
  // legend is nested in the group at header[4], so it follows the group and comes before the body.
  // A block added to the sample needs its row at the matching place.
  return {{&doc, "document"},
          {&header, "header"},
          {&header[0], "header_table"},
          {&header[1], "header_text"},
          {&header[2], "header_bitmap"},
          {&header[3], "header_glyph"},
          {&header[4], "header_group"},
          {&header[4][0], "header_legend"},
          {&body, "body"},
          {&body[0], "body_colors"},
          {&body[1], "body_curves"},
          {&body[2], "body_graphics"},
          {&body[3], "body_rock"},
          {&body[4], "body_ruller"},
          {&body[5], "body_table"},
          {&body[6], "body_text"},
          {&body[7], "empty_block"}};
}

}  // namespace

TEST(Visitor, EachKindAcceptsWithItsOwnOperationOnly)
{
  auto doc = samples::every_kind();
  for (const Expected& e : expected(*doc)) {
    // A fresh recorder for each block keeps the calls apart. Its operations do not descend, so
    // even the document, which has children, must yield exactly one call.
    Recorder<krb::Visitor, false> mutable_visitor;
    // The list holds const pointers, but the document itself is not const, so the cast is valid
    // here.
    const_cast<krb::Block*>(e.block)->accept(mutable_visitor);
    EXPECT_EQ(mutable_visitor.calls, std::vector<std::string>{e.call});
    Recorder<krb::ConstVisitor, true> const_visitor;
    e.block->accept(const_visitor);
    EXPECT_EQ(const_visitor.calls, std::vector<std::string>{e.call});
  }
}

TEST(SimpleVisitor, WalksTheTreePreOrderInChildOrder)
{
  auto doc = samples::every_kind();
  samples::Walk<krb::SimpleVisitor, false> walk;
  doc->accept(walk);
  samples::Walk<krb::ConstSimpleVisitor, true> const_walk;
  // The cast makes the second walk start from a const document, so the const accept is the one
  // tested.
  static_cast<const krb::Document&>(*doc).accept(const_walk);

  std::vector<const krb::Block*> want;
  for (const Expected& e : expected(*doc)) want.push_back(e.block);
  EXPECT_EQ(walk.seen, want);
  EXPECT_EQ(const_walk.seen, want);
}

TEST(SimpleVisitor, LegendsFallBackToGroupsAndTracksToBodyBlock)
{
  auto doc = samples::every_kind();
  // Overrides only the general operations, to show which kinds arrive there when the specific ones
  // are left at their defaults.
  struct Groups : krb::ConstSimpleVisitor {
    std::vector<std::wstring> groups, legends, tracks;
    void header_group(const krb::HeaderGroup& b) override
    {
      groups.push_back(b.name());
      // The default is what visits the group's children; without this call the legend inside the
      // group would never be reached.
      ConstSimpleVisitor::header_group(b);
    }
    void body_block(const krb::BodyBlock& b) override { tracks.push_back(b.name()); }
  } groups;
  doc->accept(groups);
  // The legend is listed as a group because its own operation falls back to header_group. It comes
  // second, as the group records its name before descending.
  EXPECT_EQ(groups.groups, (std::vector<std::wstring>{L"Group", L"Rock legend"}));
  // The empty block counts as a track here, so eight names arrive through body_block.
  EXPECT_EQ(groups.tracks,
            (std::vector<std::wstring>{L"Colors", L"Curves", L"Graphics", L"Rock", L"Ruler",
                                       L"Table", L"Text", L"Empty block"}));

  // With header_legend overridden the fallback no longer runs, so the legend leaves the groups
  // list and appears only among the legends.
  struct Legends : Groups {
    void header_legend(const krb::HeaderLegend& b) override { legends.push_back(b.name()); }
  } legends;
  doc->accept(legends);
  EXPECT_EQ(legends.groups, std::vector<std::wstring>{L"Group"});
  EXPECT_EQ(legends.legends, std::vector<std::wstring>{L"Rock legend"});
}

TEST(SimpleVisitor, AnOverrideWithoutTheDefaultStopsTheDescent)
{
  auto doc = samples::every_kind();
  struct NoHeader : krb::SimpleVisitor {
    int blocks = 0;
    // An empty override visits neither the header as a block nor anything below it.
    void header(krb::Header&) override {}
    void block(krb::Block& b) override
    {
      ++blocks;
      // Calling the default keeps the walk going; without it the count would stop at the document.
      SimpleVisitor::block(b);
    }
  } visitor;
  doc->accept(visitor);
  // One document, one body and eight tracks make 10.
  EXPECT_EQ(visitor.blocks, 1 + 1 + 8) << "the document, the body and its tracks";
}

namespace {

// Answers every track kind by recording its name; the other slots keep the simple defaults.
template <class Base, bool Const>
struct TrackNames : Base {
  // As in Recorder, Const must agree with Base or the overrides do not compile.
  template <class T>
  using Ref = std::conditional_t<Const, const T&, T&>;

  std::vector<std::string> names;
  void body_colors(Ref<krb::BodyColors>) override { names.push_back("body_colors"); }
  void body_curves(Ref<krb::BodyCurves>) override { names.push_back("body_curves"); }
  void body_graphics(Ref<krb::BodyGraphics>) override { names.push_back("body_graphics"); }
  void body_rock(Ref<krb::BodyRock>) override { names.push_back("body_rock"); }
  void body_ruller(Ref<krb::BodyRuller>) override { names.push_back("body_ruller"); }
  void body_table(Ref<krb::BodyTable>) override { names.push_back("body_table"); }
  void body_text(Ref<krb::BodyText>) override { names.push_back("body_text"); }
};

// Leaves one kind unanswered.
struct NoColors : krb::ConstTrackVisitor {
  void body_curves(const krb::BodyCurves&) override {}
  void body_graphics(const krb::BodyGraphics&) override {}
  void body_rock(const krb::BodyRock&) override {}
  void body_ruller(const krb::BodyRuller&) override {}
  void body_table(const krb::BodyTable&) override {}
  void body_text(const krb::BodyText&) override {}
};

}  // namespace

TEST(TrackVisitor, MustAnswerEveryTrackKindAndKeepsTheOtherDefaults)
{
  // These conditions are checked while compiling, so breaking one stops the build of the tests
  // instead of failing a run.
  static_assert(std::is_abstract_v<NoColors>, "a kind left out must refuse the visitor");
  static_assert(!std::is_abstract_v<TrackNames<krb::TrackVisitor, false>>);
  static_assert(std::is_base_of_v<krb::ConstSimpleVisitor, krb::ConstTrackVisitor>);

  auto doc = samples::every_kind();
  TrackNames<krb::TrackVisitor, false> visitor;
  doc->accept(visitor);
  TrackNames<krb::ConstTrackVisitor, true> const_visitor;
  static_cast<const krb::Document&>(*doc).accept(const_visitor);
  // Seven names for eight tracks: the empty block is not a kind that a track visitor must answer,
  // so it goes to a default and records nothing.
  const std::vector<std::string> want{"body_colors", "body_curves", "body_graphics", "body_rock",
                                      "body_ruller", "body_table",  "body_text"};
  EXPECT_EQ(visitor.names, want) << "the walk reaches every track through the defaults";
  EXPECT_EQ(const_visitor.names, want);
}
