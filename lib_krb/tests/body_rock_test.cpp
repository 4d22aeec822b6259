// The rock column's levels: rebuilt on update, sorted by glyph level, absent in copies.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <krb/range/rock_range.h>

#include "block_samples.h"

using samples::add;

namespace {

// A rock track in a document whose catalogue holds a hatch "Lines" (level 1) and fills
// "Sand" and "Clay" (level 0); intervals 0-1 Lines, 1-2 Sand, 2-3 Clay.
struct Column {
  krb::Document doc;
  krb::BodyRock* rock = nullptr;

  Column()
  {
    krb::rock::Group& group = doc.rock().insert(L"Rocks");
    std::unique_ptr<krb::rock::Glyph> hatch = std::make_unique<krb::rock::HatchGlyph>(L"Lines");
    group.insert(hatch, nullptr);
    samples::add_glyph(group, L"Sand");
    samples::add_glyph(group, L"Clay");
    auto& body = add<krb::Body>(doc);
    rock = &add<krb::BodyRock>(body);
    const wchar_t* names[] = {L"Lines", L"Sand", L"Clay"};
    double depth = 0;
    for (const wchar_t* name : names) {
      auto* payload = new krb::RockRange;
      payload->layers().append(krb::rock::Layer(name));
      rock->ranges().insert({depth, depth + 1}, gx::Range::EMPTY, payload);
      depth += 1;
    }
  }
};

std::vector<std::wstring> level_names(const krb::BodyRock& rock)
{
  std::vector<std::wstring> out;
  for (const krb::RockLevel& level : rock.levels())
    out.push_back(level.glyph() ? level.glyph()->name() : L"-");
  return out;
}

}  // namespace

TEST(BodyRock, LevelsSortByGlyphLevelEqualOnesInChainOrder)
{
  Column c;
  c.doc.update();
  EXPECT_EQ(level_names(*c.rock), (std::vector<std::wstring>{L"Sand", L"Clay", L"Lines"}));
  c.doc.update();  // rebuilt, not added to
  EXPECT_EQ(c.rock->levels().count(), 3u);
}

TEST(BodyRock, NoLevelsOutsideADocumentOrInACopyBeforeItsUpdate)
{
  Column c;
  c.doc.update();
  std::unique_ptr<krb::Block> copy(c.rock->clone());
  auto& rock_copy = static_cast<krb::BodyRock&>(*copy);
  EXPECT_EQ(rock_copy.levels().count(), 0u);
  rock_copy.update();  // outside a document
  EXPECT_EQ(rock_copy.levels().count(), 0u);
  auto* payload = dynamic_cast<krb::RockRange*>(rock_copy.ranges().first_range()->data());
  EXPECT_EQ(payload->layers().begin()->glyph(), nullptr);
}

TEST(BodyRock, ACopiedDocumentBindsItsOwnGlyphs)
{
  Column c;
  c.doc.update();
  krb::Document copy(c.doc);
  const auto& rock = static_cast<const krb::BodyRock&>(copy[0][0]);
  ASSERT_EQ(rock.levels().count(), 3u);
  EXPECT_EQ(rock.levels()[0].glyph(), copy.rock().find_glyph(L"Sand"));
}
