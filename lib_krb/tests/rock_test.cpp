#include <krb/rock/rock.h>

#include <io/error.h>

#include <gtest/gtest.h>

#include "block_samples.h"

TEST(Rock, LooksNamesUpWithoutRegardToCaseFirstMatchFirst)
{
  krb::rock::Rock rock;
  samples::fill_rock(rock);
  auto& second = rock.insert(L"Other");
  samples::add_glyph(second, L"Gravel");
  rock.insert(L"");
  EXPECT_EQ(rock.find_glyph(L"CLAY"), &*std::next(rock[0].begin()));
  EXPECT_EQ(rock.find_glyph(L"gravel")->group(), &second);
  EXPECT_EQ(rock.find_glyph(L"Basalt"), nullptr);
  EXPECT_EQ(rock.find_glyph(L""), nullptr);
  EXPECT_EQ(rock.find_group(L"other"), &second);
  EXPECT_EQ(rock.find_group(L""), nullptr) << "even with a group of the empty name";
  EXPECT_EQ(&second.rock(), &rock);
}

TEST(Rock, RefusesNamesTaken)
{
  krb::rock::Rock rock;
  samples::fill_rock(rock);
  krb::rock::Group& other = rock.insert(L"Other");
  std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<samples::Glyph>(L"sand");
  try {
    other.insert(glyph, nullptr);
    ADD_FAILURE() << "inserted";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Glyph 'sand' already exists");
  }
  ASSERT_NE(glyph, nullptr) << "still the caller's";
  EXPECT_EQ(other.count(), 0u);
  try {
    rock.insert(L"ROCKS");
    ADD_FAILURE() << "inserted";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Group 'ROCKS' already exists");
  }
  rock.insert(L"");
  rock.insert(L"");
  EXPECT_EQ(rock.count(), 4u) << "any number of groups may have the empty name";
}

TEST(Rock, InsertsBeforeAGlyphOfTheGroupOrAtTheEnd)
{
  krb::rock::Rock rock;
  samples::fill_rock(rock);
  krb::rock::Group& rocks = rock[0];
  krb::rock::Group& other = rock.insert(L"Other");
  auto& gravel = samples::add_glyph(other, L"Gravel");
  samples::add_glyph(rocks, L"Silt", rocks.find(L"Clay"));
  samples::add_glyph(rocks, L"Marl", &gravel);
  std::wstring order;
  for (const auto& g : rocks) order += g.name() + L" ";
  EXPECT_EQ(order, L"Sand Silt Clay Marl ");
}

TEST(Rock, AssignMakesADeepCopy)
{
  krb::rock::Rock source;
  samples::fill_rock(source);
  source.find_glyph(L"Clay")->set_code(L"C1");
  source.find_glyph(L"Clay")->set_legend(false);
  krb::rock::Rock copy;
  copy.insert(L"Old");
  copy.assign(source);
  copy.assign(copy);
  ASSERT_EQ(copy.count(), 1u);
  EXPECT_EQ(copy[0].name(), L"Rocks");
  EXPECT_EQ(&copy[0].rock(), &copy);
  const krb::rock::Glyph* clay = copy.find_glyph(L"Clay");
  ASSERT_NE(clay, nullptr);
  EXPECT_NE(clay, source.find_glyph(L"Clay"));
  EXPECT_EQ(clay->group(), &copy[0]);
  EXPECT_EQ(clay->code(), L"C1");
  EXPECT_FALSE(clay->legend());
}
