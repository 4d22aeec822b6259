#include <krb/visitor/glyph_visitors.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/range/rock_range.h>

#include "block_samples.h"

namespace {

using krb::rock::Layer;
using samples::add;

// Header: glyph blocks "sand" and "Clay", and a group holding a glyph block "SAND". Body: a
// rock track of two intervals, each with layers Sand and Clay, the first also "Ghost" (no
// glyph of the catalogue). Catalogue: Sand and Clay.
struct GlyphUses : ::testing::Test {
  krb::Document doc;
  krb::Header* header = nullptr;
  krb::HeaderGroup* group = nullptr;
  krb::BodyRock* track = nullptr;

  void SetUp() override
  {
    samples::fill_rock(doc.rock());
    header = &add<krb::Header>(doc);
    add<krb::HeaderGlyph>(*header, L"sand", gx::Point2(10, 5));
    add<krb::HeaderGlyph>(*header, L"Clay", gx::Point2(10, 5));
    group = &add<krb::HeaderGroup>(*header, L"Group", krb::HeaderGroup::Vertical);
    add<krb::HeaderGlyph>(*group, L"SAND", gx::Point2(10, 5));
    track = &add<krb::BodyRock>(add<krb::Body>(doc));
    interval(10, 20, {L"Sand", L"Clay", L"Ghost"});
    interval(20, 30, {L"Clay", L"Sand"});
  }

  void interval(double min, double max, std::initializer_list<const wchar_t*> names)
  {
    auto payload = std::make_unique<krb::RockRange>();
    for (const wchar_t* name : names) {
      Layer layer(name);
      layer.push_back({min, max});  // positions that tell the layers apart
      payload->layers().append(layer);
    }
    track->ranges().insert({min, max}, gx::Range::EMPTY, payload.get());
    payload.release();
  }

  static std::wstring names(const krb::Block& parent)
  {
    std::wstring out;
    for (const krb::Block& b : parent) out += b.name() + L" ";
    return out;
  }

  // The layer names of each interval, each list closed by "|".
  std::wstring layers() const
  {
    std::wstring out;
    for (gx::floating::Iterator<gx::floating::Range> it(track->ranges().first_range()); it; ++it) {
      for (const Layer& l : static_cast<const krb::RockRange&>(*it->data()).layers())
        out += l.name() + L" ";
      out += L"|";
    }
    return out;
  }
};

TEST_F(GlyphUses, RemoverTakesTheUsesAndThenTheGlyph)
{
  krb::GlyphRemover remover(L"SAND");
  doc.accept(remover);
  EXPECT_EQ(names(*header), L"Clay Group ") << "top-level glyph blocks of the name go";
  EXPECT_EQ(names(*group), L"SAND ") << "a glyph block inside a group stays";
  EXPECT_EQ(layers(), L"Clay Ghost |Clay |");
  EXPECT_EQ(doc.rock().find_glyph(L"Sand"), nullptr);
  EXPECT_NE(doc.rock().find_glyph(L"Clay"), nullptr);

  krb::GlyphRemover ghost(L"ghost");
  doc.accept(ghost);
  EXPECT_EQ(layers(), L"Clay |Clay |") << "a name the catalogue lacks still loses its uses";
  EXPECT_EQ(doc.rock()[0].count(), 1u);
}

TEST_F(GlyphUses, RenamerFollowsTheGlyphEverywhere)
{
  doc.rock().find_glyph(L"Sand")->set_name(L"Loam");
  krb::GlyphRenamer renamer(L"Sand", L"Loam");
  doc.accept(renamer);
  EXPECT_EQ(names(*header), L"Loam Clay Group ");
  EXPECT_EQ(names(*group), L"Loam ") << "inside groups too";
  EXPECT_EQ(layers(), L"Loam Clay Ghost |Clay Loam |");
  doc.update();
  EXPECT_EQ(static_cast<const krb::HeaderGlyph&>((*header)[0]).glyph(),
            doc.rock().find_glyph(L"Loam"));
}

TEST_F(GlyphUses, RenamingOntoALayerOfTheIntervalJoinsThePositions)
{
  krb::GlyphRenamer renamer(L"clay", L"ghost");
  doc.accept(renamer);
  EXPECT_EQ(layers(), L"Sand Ghost |ghost Sand |");
  const auto& first = static_cast<const krb::RockRange&>(*track->ranges().first_range()->data());
  const Layer& ghost = *first.layers().find(L"Ghost");
  EXPECT_EQ(ghost.size(), 2u) << "its own position and the renamed layer's";

  // One layer of the name: the remover's "every layer" and "the first layer" agree.
  krb::GlyphRemover remover(L"ghost");
  doc.accept(remover);
  EXPECT_EQ(layers(), L"Sand |Sand |");
}

TEST_F(GlyphUses, ADocumentCopyBindsToItsOwnCatalogue)
{
  doc.update();
  const krb::Document copy(doc);
  const auto& glyph = static_cast<const krb::HeaderGlyph&>(copy[0][0]);
  ASSERT_NE(glyph.glyph(), nullptr);
  EXPECT_EQ(glyph.glyph(), copy.rock().find_glyph(L"Sand"));
  EXPECT_NE(glyph.glyph(), doc.rock().find_glyph(L"Sand"));

  const auto& rock = static_cast<const krb::BodyRock&>(copy[1][0]);
  // The copy's own update (its constructor lays it out) binds the rock column's layers.
  const auto& payload = static_cast<const krb::RockRange&>(*rock.ranges().first_range()->data());
  EXPECT_EQ(payload.layers().begin()->glyph(), copy.rock().find_glyph(L"Sand"));
  EXPECT_NE(payload.layers().begin()->glyph(), doc.rock().find_glyph(L"Sand"));
}

}  // namespace
