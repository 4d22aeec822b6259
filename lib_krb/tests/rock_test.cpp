/*
 * Exercises the glyph catalogue: a Rock holds ordered groups, and each group holds ordered glyphs.
 * Look-ups ignore letter case, and a glyph name is unique across the whole catalogue and not just
 * within its group. Renaming, inserting, replacing and assigning all keep that rule and refuse a
 * clash with an io::Error before anything changes. Glyphs are passed in through a unique_ptr that
 * is emptied only on success, so a refused glyph stays with the caller. Cases within one test
 * share the fixture's catalogue, so later ones build on what earlier ones left.
 */
#include <krb/rock/rock.h>

#include <functional>

#include <io/error.h>

#include <gtest/gtest.h>

#include <krb/rock/glyph.h>

#include "block_samples.h"

namespace {

using krb::rock::FillGlyph;
using krb::rock::Glyph;
using krb::rock::Group;
using krb::rock::Rock;

// The message of the io::Error that f throws; empty when it throws none.
std::wstring error_of(const std::function<void()>& f)
{
  // Only io::Error is turned into text; another exception leaves this function and fails the test.
  // An io::Error with an empty message would look the same as no error.
  try {
    f();
  } catch (const io::Error& e) {
    return e.message();
  }
  return L"";
}

// The names of the group's glyphs, each followed by a blank.
std::wstring names(const Group& group)
{
  std::wstring out;
  for (const Glyph& g : group) out += g.name() + L" ";
  return out;
}

std::wstring group_names(const Rock& rock)
{
  std::wstring out;
  // The blank after each name keeps empty names visible: "Rocks" and two unnamed groups give
  // "Rocks" followed by three blanks.
  for (const Group& g : rock) out += g.name() + L" ";
  return out;
}

// Groups "Rocks" (Sand, Clay) and "Other" (Gravel).
struct Catalogue : ::testing::Test {
  Rock rock;
  Group* rocks = nullptr;
  Group* other = nullptr;
  void SetUp() override
  {
    samples::fill_rock(rock);
    // Taken before "Other" is inserted and used afterwards, so the tests rely on an insert leaving
    // existing groups where they are.
    rocks = &rock[0];
    other = &rock.insert(L"Other");
    samples::add_glyph(*other, L"Gravel");
  }
  // The result of the look-up is dereferenced unchecked, so the name must exist at that moment, in
  // whatever letter case.
  Glyph& glyph(const wchar_t* name) { return *rock.find_glyph(name); }
};

TEST_F(Catalogue, NamingRulesWithTheirMessages)
{
  struct Case {
    const char* what;
    std::function<void()> change;
    std::wstring message;
  };
  // The changes run one by one in the loop below, each on the result of those before: Sand is
  // already SAND in the second case. A refused change leaves the catalogue as it was, so Clay is
  // still there to become Loam.
  const Case cases[] = {
      {"glyph, other letter case", [&] { glyph(L"Sand").set_name(L"SAND"); }, L""},
      {"glyph, a name of its own group", [&] { glyph(L"SAND").set_name(L"clay"); },
       L"Glyph 'clay' already exists"},
      {"glyph, a name of another group", [&] { glyph(L"Clay").set_name(L"GRAVEL"); },
       L"Glyph 'GRAVEL' already exists"},
      {"glyph, empty", [&] { glyph(L"Clay").set_name(L""); }, L"Name can't be empty"},
      {"glyph, a free name", [&] { glyph(L"Clay").set_name(L"Loam"); }, L""},
      {"group, another group's name", [&] { other->set_name(L"ROCKS"); },
       L"Group 'ROCKS' already exists"},
      {"group, other letter case", [&] { other->set_name(L"OTHER"); }, L""},
      {"group, empty", [&] { other->set_name(L""); }, L""},
      {"new group, a taken name", [&] { rock.insert(L"rocks"); }, L"Group 'rocks' already exists"},
      {"new group, empty beside an empty one", [&] { rock.insert(L""); }, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.change), c.message) << c.what;
  EXPECT_EQ(names(*rocks), L"SAND Loam ");
  EXPECT_EQ(group_names(rock), L"Rocks   ") << "two groups of the empty name";

  FillGlyph loose(L"Sand");
  // The catalogue holds a Gravel too, but uniqueness is checked only through a glyph's group, and
  // this one has none.
  loose.set_name(L"Gravel");
  EXPECT_EQ(loose.name(), L"Gravel") << "a glyph in no group takes any name";
  EXPECT_EQ(error_of([&] { loose.set_name(L""); }), L"Name can't be empty");
}

TEST_F(Catalogue, EmptyLookUpsGiveNullEvenWhenSomethingHasTheEmptyName)
{
  // The constructor and the insert accept the empty name that set_name refuses, which is how a
  // glyph comes to have it here.
  std::unique_ptr<Glyph> unnamed = std::make_unique<FillGlyph>(L"");
  other->insert(unnamed, nullptr);
  rock.insert(L"");
  // Shows that a glyph with an empty code exists, so the null from find_code below comes from the
  // rule and not from a lack of candidates.
  ASSERT_EQ(glyph(L"Sand").code(), L"");
  EXPECT_EQ(rock.find_glyph(L""), nullptr);
  EXPECT_EQ(rock.find_group(L""), nullptr);
  EXPECT_EQ(rock.find_code(L""), nullptr);

  // Codes, unlike names, may repeat. Clay and Gravel share one up to letter case: the catalogue
  // returns Clay because its group comes first, while the group's own search sees only Gravel.
  glyph(L"Clay").set_code(L"c-1");
  glyph(L"Gravel").set_code(L"C-1");
  EXPECT_EQ(rock.find_code(L"C-1"), &glyph(L"Clay")) << "first in catalogue order";
  EXPECT_EQ(other->find_code(L"c-1"), &glyph(L"Gravel"));
  EXPECT_EQ(rock.find_glyph(L"gravel")->group_name(), L"Other");
  EXPECT_EQ(rock.find_group(L"OTHER"), other);
}

TEST_F(Catalogue, InsertKeepsTheGlyphWithTheCallerOnAClash)
{
  std::unique_ptr<Glyph> glyph = std::make_unique<FillGlyph>(L"sand");
  // The clash is with Sand in the group "Rocks", although the insert goes into "Other".
  EXPECT_EQ(error_of([&] { other->insert(glyph, nullptr); }), L"Glyph 'sand' already exists");
  ASSERT_NE(glyph, nullptr) << "still the caller's";
  EXPECT_EQ(glyph->group(), nullptr);
  EXPECT_EQ(other->count(), 1u);
}

TEST_F(Catalogue, InsertBeforeAGlyphOfItsGroupOrAtTheEnd)
{
  samples::add_glyph(*rocks, L"Silt", rocks->find(L"Clay"));
  // Gravel belongs to the other group, so it gives no position in this one and Marl goes to the
  // end, just as with null.
  samples::add_glyph(*rocks, L"Marl", &glyph(L"Gravel"));
  samples::add_glyph(*rocks, L"Loam", nullptr);
  EXPECT_EQ(names(*rocks), L"Sand Silt Clay Marl Loam ");
}

TEST_F(Catalogue, ReplaceTakesThePlaceOfTheNamesakeInItsGroup)
{
  Glyph* clay = &glyph(L"Clay");
  std::unique_ptr<Glyph> fresh = std::make_unique<FillGlyph>(L"SAND");
  // The namesake is found without regard to letter case, so "SAND" takes the first place, which
  // Sand held. The old glyph is gone after this, and pointers to its neighbours, such as clay,
  // stay good.
  Glyph& taken = rocks->replace(fresh);
  EXPECT_EQ(fresh, nullptr);
  EXPECT_EQ(names(*rocks), L"SAND Clay ");
  EXPECT_EQ(&*rocks->begin(), &taken);
  EXPECT_EQ(rocks->find_iter(clay), std::next(rocks->begin()));

  std::unique_ptr<Glyph> loam = std::make_unique<FillGlyph>(L"Loam");
  // With no namesake in the catalogue, replace works as an append.
  Glyph& appended = other->replace(loam);
  EXPECT_EQ(names(*other), L"Gravel Loam ");
  EXPECT_EQ(appended.group_name(), L"Other");
  EXPECT_EQ(appended.rock(), &rock);
}

TEST_F(Catalogue, ReplaceRefusesANameThatAnotherGroupHolds)
{
  // Taken, the catalogue would hold "Gravel" twice and every copy of it would fail.
  std::unique_ptr<Glyph> glyph = std::make_unique<FillGlyph>(L"gravel");
  EXPECT_EQ(error_of([&] { rocks->replace(glyph); }), L"Glyph 'gravel' already exists");
  ASSERT_NE(glyph, nullptr);
  // The refusal comes before the group is touched, so order and content are unchanged.
  EXPECT_EQ(names(*rocks), L"Sand Clay ");
  Rock copy;
  EXPECT_NO_THROW(copy.assign(rock));
}

TEST_F(Catalogue, RemovesOnlyWhatItHolds)
{
  Glyph& gravel = glyph(L"Gravel");
  // A group removes only its own glyphs; the catalogue's remove, used for Clay below, finds the
  // group itself.
  EXPECT_EQ(error_of([&] { rocks->remove(gravel); }), L"Glyph 'Gravel' not found");
  FillGlyph loose(L"Loose");
  EXPECT_EQ(error_of([&] { rock.remove(loose); }), L"Glyph 'Loose' not found");
  Rock foreign;
  Group& stranger = foreign.insert(L"Stranger");
  EXPECT_EQ(error_of([&] { rock.remove(stranger); }), L"Group 'Stranger' not found");
  EXPECT_EQ(rock.find_iter(&stranger), rock.end());
  EXPECT_EQ(rock.find_iter(nullptr), rock.end());

  rock.remove(glyph(L"Clay"));
  EXPECT_EQ(names(*rocks), L"Sand ");
  // The group's glyphs go with it, and rocks no longer points to a group of this catalogue.
  rock.remove(*rocks);
  EXPECT_EQ(group_names(rock), L"Other ");
  EXPECT_EQ(rock.find_glyph(L"Sand"), nullptr);
}

// Look-ups go through an index of the names that every change of the catalogue keeps.
TEST_F(Catalogue, LookUpsFollowRenamesReplacementsAndRemovals)
{
  Glyph& clay = glyph(L"Clay");
  clay.set_name(L"Loam");
  EXPECT_EQ(rock.find_glyph(L"clay"), nullptr) << "the old name is free";
  EXPECT_EQ(rock.find_glyph(L"LOAM"), &clay);
  // The new name matches the glyph's own entry in the index. That must not count as a clash, and
  // the entry must still be there afterwards.
  clay.set_name(L"LOAM");
  EXPECT_EQ(rock.find_glyph(L"loam"), &clay) << "a change of letter case only";
  // Assignment carries the name over and so is a rename as well: the index has to drop Loam and
  // take Silt. The cast picks the assignment of FillGlyph, since glyph() returns the base type.
  static_cast<FillGlyph&>(clay) = FillGlyph(L"Silt");
  EXPECT_EQ(rock.find_glyph(L"Loam"), nullptr);
  EXPECT_EQ(rock.find_glyph(L"silt"), &clay);

  std::unique_ptr<Glyph> fresh = std::make_unique<FillGlyph>(L"SAND");
  Glyph& taken = rocks->replace(fresh);
  EXPECT_EQ(rock.find_glyph(L"sand"), &taken);

  // Takes Silt and the new Sand out of the index together with their group; clay and taken must
  // not be used from here on.
  rock.remove(*rocks);
  EXPECT_EQ(rock.find_glyph(L"Silt"), nullptr);
  EXPECT_EQ(rock.find_glyph(L"Sand"), nullptr);
  EXPECT_EQ(rock.find_glyph(L"Gravel"), &glyph(L"gravel"));
  EXPECT_NO_THROW(samples::add_glyph(*other, L"Silt")) << "the names of a removed group are free";

  Rock copy;
  copy.assign(rock);
  // Emptying the source after the copy shows that the copy has glyphs and an index of its own. Its
  // first group is the copy of "Other", the only group left by then.
  rock.assign(Rock());
  EXPECT_EQ(rock.find_glyph(L"Gravel"), nullptr);
  EXPECT_EQ(copy.find_glyph(L"silt")->group(), &copy[0]);
}

TEST_F(Catalogue, MoveReordersGroups)
{
  Group& third = rock.insert(L"Third");
  struct Case {
    Group* group;
    const Group* before;
    std::wstring order;
  };
  // Each case starts from the order the last one left, beginning with Rocks, Other, Third. Moving
  // Rocks before itself gives Other, Third, Rocks, and moving Other to the end then gives Third,
  // Rocks, Other.
  const Case cases[] = {
      {rocks, rocks, L"Other Third Rocks "},    // before itself: last
      {other, nullptr, L"Third Rocks Other "},  // no position: last
      {other, &third, L"Other Third Rocks "},   // just before another
      {&third, &third, L"Other Rocks Third "}, {rocks, other, L"Rocks Other Third "},
  };
  for (const auto& c : cases) {
    rock.move(*c.group, c.before);
    EXPECT_EQ(group_names(rock), c.order) << c.group->name();
  }
  EXPECT_EQ(&*rock.find_iter(other), other) << "groups keep their identity";
}

TEST_F(Catalogue, UniqueNameDerivesEachCandidateFromThePreviousOne)
{
  EXPECT_EQ(rock.unique_name(L"Loam"), L"Loam");
  EXPECT_EQ(rock.unique_name(L"clay"), L"clay1");
  samples::add_glyph(*other, L"Clay1");
  // The number at the end is counted up and not added to: after "clay1" comes "clay2", not
  // "clay11". The letter case of the requested name is kept.
  EXPECT_EQ(rock.unique_name(L"clay"), L"clay2");

  Group& many = rock.insert(L"Many");
  // The names go into another group than Sand, and they still block it, because the search covers
  // the whole catalogue.
  for (int i = 1; i < 100; ++i) samples::add_glyph(many, L"Sand" + std::to_wstring(i));
  EXPECT_EQ(error_of([&] { rock.unique_name(L"Sand"); }), L"Can't create unique name for 'Sand'")
      << "Sand and Sand1 to Sand99 are taken: 100 tries";
  rock.remove(glyph(L"Sand99"));
  // The name given first counts as one try, so "Sand99" is the hundredth and last candidate, and
  // it is free again.
  EXPECT_EQ(rock.unique_name(L"Sand"), L"Sand99");
}

TEST_F(Catalogue, AssignmentKeepsTheGroupAndTheNamingRule)
{
  FillGlyph edited(L"Loam");
  edited.set_code(L"L");
  edited.set_legend(false);
  edited.set_color(gx::Color(1, 2, 3));
  auto& clay = static_cast<FillGlyph&>(glyph(L"Clay"));
  // Name, code, legend flag and colour are copied, but the group is not: clay stays in its place
  // in "Rocks" and edited stays outside any group.
  clay = edited;
  EXPECT_EQ(clay.name(), L"Loam");
  EXPECT_EQ(clay.code(), L"L");
  EXPECT_FALSE(clay.legend());
  EXPECT_EQ(clay.color(), gx::Color(1, 2, 3));
  EXPECT_EQ(clay.group(), rocks);
  EXPECT_EQ(edited.group(), nullptr);

  // A name held by another glyph is refused before anything changes.
  FillGlyph clash(L"gravel");
  // A colour unlike clay's shows the order of steps: had the fields been copied before the name
  // was checked, clay would hold 9, 9, 9 after the refusal.
  clash.set_color(gx::Color(9, 9, 9));
  EXPECT_EQ(error_of([&] { clay = clash; }), L"Glyph 'gravel' already exists");
  EXPECT_EQ(clay.name(), L"Loam");
  EXPECT_EQ(clay.color(), gx::Color(1, 2, 3));

  // The clone bears the name of a glyph in the catalogue, which is allowed because it belongs to
  // no group.
  std::unique_ptr<Glyph> copy(clay.clone());
  EXPECT_EQ(copy->group(), nullptr);
  EXPECT_EQ(copy->rock(), nullptr);
  EXPECT_EQ(copy->group_name(), L"");
}

TEST_F(Catalogue, AssignMakesADeepCopy)
{
  // These settings differ from those of a new glyph or group, so the checks below fail if the copy
  // leaves them out.
  glyph(L"Clay").set_code(L"C1");
  glyph(L"Clay").set_legend(false);
  other->set_expanded(false);
  Rock copy;
  // The group "Old" must be gone after the assignment, which replaces the content and does not add
  // to it.
  copy.insert(L"Old");
  copy.assign(rock);
  // Assigning a catalogue to itself must leave it whole; clearing the target first would also
  // empty the source.
  copy.assign(copy);
  ASSERT_EQ(group_names(copy), L"Rocks Other ");
  // The copied groups have to point back to their new catalogue, as a glyph reaches its catalogue
  // through its group.
  EXPECT_EQ(&copy[0].rock(), &copy);
  EXPECT_FALSE(copy[1].expanded());
  EXPECT_TRUE(copy[0].expanded());
  const Glyph* clay = copy.find_glyph(L"Clay");
  ASSERT_NE(clay, nullptr);
  EXPECT_NE(clay, rock.find_glyph(L"Clay"));
  EXPECT_EQ(clay->group(), &copy[0]);
  EXPECT_EQ(clay->code(), L"C1");
  EXPECT_FALSE(clay->legend());
}

}  // namespace
