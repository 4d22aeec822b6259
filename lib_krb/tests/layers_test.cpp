/*
 * Checks how named layers bind to a glyph catalogue, how their pictures are fitted into an area,
 * and how spreading generates positions and pushes overlapping pictures apart. The fixture builds
 * a small catalogue, and the tests look layers up in it through update, which must run before
 * anything that depends on a glyph or an area. Positions are picture centres in millimetres, with
 * y growing downwards. Spreading draws on a seeded random generator, so tests that need a
 * repeatable result seed it first, while the others check only bounds, counts or positions that
 * are kept.
 */
#include <krb/rock/layers.h>

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <krb/rock/glyph.h>
#include <krb/rock/random.h>
#include <krb/rock/rock.h>

#include "glyph_samples.h"

namespace {

using krb::rock::FillGlyph;
using krb::rock::HatchGlyph;
using krb::rock::Layer;
using krb::rock::Layers;
using krb::rock::Layout;
using krb::rock::ShapeGlyph;
using Style = krb::rock::ImageGlyph::Style;

// A catalogue of one group: fill "Sand" (code S), hatch "Lime", and pictures 6 x 4 mm:
// "Shell" (random, count 2), "Pebble" (movable), "Tiles" (grid), "Dot" (random, 0.5 mm).
struct GlyphLayers : ::testing::Test {
  // Bound layers point at glyphs held here, so the catalogue has to outlive them. GoogleTest
  // builds a new fixture for each test, so a glyph changed in one test does not affect another.
  krb::rock::Rock rock;
  krb::rock::Group* group = nullptr;

  void SetUp() override
  {
    // Must come first, because add inserts through this pointer.
    group = &rock.insert(L"Rocks");
    add(std::make_unique<FillGlyph>(L"Sand")).set_code(L"S");
    add(std::make_unique<HatchGlyph>(L"Lime"));
    add(picture(L"Shell", Style::random, 6, 4));
    add(picture(L"Pebble", Style::movable, 6, 4));
    add(picture(L"Tiles", Style::grid, 6, 4));
    add(picture(L"Dot", Style::random, 0.5, 0.5));
  }

  static std::unique_ptr<ShapeGlyph> picture(const wchar_t* name, Style style, double w, double h)
  {
    auto glyph = std::make_unique<ShapeGlyph>(name);
    glyph->set_image(samples::rect_picture({0, 0, w, h}));
    glyph->set_style(style);
    return glyph;
  }

  // Returns the inserted glyph so that a caller can go on configuring it, as SetUp does with the
  // code of "Sand".
  krb::rock::Glyph& add(std::unique_ptr<krb::rock::Glyph> glyph)
  {
    return group->insert(glyph, nullptr);
  }

  // Layers named as given, bound over the area.
  Layers bound(std::initializer_list<const wchar_t*> names, const gx::Rect& area)
  {
    Layers layers;
    for (const wchar_t* name : names) layers.append(Layer(name));
    layers.update(rock, area);
    // Tests use the result as bound, so the glyphs must survive this return. Copying a Layers is
    // different: the copy is unbound until its own update.
    return layers;
  }
};

// Names in iteration order, so comparing the result checks order, spelling and number of layers at
// once.
std::vector<std::wstring> names(const Layers& layers)
{
  std::vector<std::wstring> out;
  for (const Layer& l : layers) out.push_back(l.name());
  return out;
}

TEST_F(GlyphLayers, UpdateBindsRecasesAndKeepsUnboundLayers)
{
  Layers layers;
  Layer missing(L"Missing");
  missing.push_back({1, 2});
  layers.append(Layer(L"sand"));
  layers.append(Layer(L""));
  layers.append(missing);
  layers.update(rock, {-10, -5, 20, 10});

  EXPECT_EQ(names(layers), (std::vector<std::wstring>{L"Sand", L"Missing"}))
      << "the empty-named layer dropped, the glyph's spelling taken";
  // Lookup ignores letter case: "SAND" finds the layer appended as "sand" and now spelled "Sand".
  const Layer& sand = *layers.find(L"SAND");
  EXPECT_EQ(sand.glyph(), rock.find_glyph(L"Sand"));
  EXPECT_EQ(sand.code(), L"S");
  const Layer& unbound = *layers.find(L"missing");
  EXPECT_EQ(unbound.glyph(), nullptr);
  // Without a glyph to supply a code, the layer falls back to its own name.
  EXPECT_EQ(unbound.code(), L"Missing");
  EXPECT_EQ(unbound, Layout({{1, 2}})) << "an unbound layer keeps its positions";
  EXPECT_EQ(layers.area(), gx::Rect(-10, -5, 20, 10));

  // A copy binds again at its own update.
  const Layers copy = layers;
  // The copy keeps the recased name but not the glyph, so its code goes from "S" back to "Sand".
  EXPECT_EQ(copy.find(L"Sand")->glyph(), nullptr);
  EXPECT_EQ(copy.find(L"Sand")->code(), L"Sand");
}

TEST_F(GlyphLayers, TileSizeIsTheLargestCellWithA1mmFloor)
{
  struct Case {
    std::initializer_list<const wchar_t*> layers;
    gx::Point2 tile;
  };
  // Each axis takes the largest cell. The hatch contributes 2 x 2 and a random picture its own
  // size, 6 x 4 for "Shell". A grid picture adds nothing, so "Tiles" with "Lime" stays at 2 x 2.
  // The 0.5 mm "Dot", a fill and an unbound name all end at the 1 mm floor.
  const Case cases[] = {
      {{L"Sand"}, {1, 1}},           {{L"Sand", L"Lime"}, {2, 2}}, {{L"Shell"}, {6, 4}},
      {{L"Tiles", L"Lime"}, {2, 2}}, {{L"Dot"}, {1, 1}},           {{L"Missing"}, {1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(bound(c.layers, {-50, -50, 100, 100}).tile_size(), c.tile);
}

TEST_F(GlyphLayers, AppendMergesNamesInOtherLetterCase)
{
  Layers layers;
  Layer sand(L"Sand", true);
  sand.push_back({1, 1});
  Layer again(L"SAND");
  again.push_back({2, 2});
  layers.append(sand);
  layers.append(again);
  ASSERT_EQ(names(layers), std::vector<std::wstring>{L"Sand"});
  EXPECT_EQ(*layers.begin(), Layout({{1, 1}, {2, 2}}));
  EXPECT_TRUE(layers.begin()->cut()) << "the layer's own flag stays";

  Layers other;
  other.append(Layer(L"sand"));
  other.begin()->push_back({3, 3});
  other.append(Layer(L"Lime"));
  // Appending a whole Layers differs from appending one Layer: "sand" is already present, so its
  // position {3, 3} is not merged, and only "Lime" is added.
  layers.append(other);
  EXPECT_EQ(names(layers), (std::vector<std::wstring>{L"Sand", L"Lime"}));
  EXPECT_EQ(layers.begin()->size(), 2u) << "namesakes of a whole Layers are skipped";

  // The argument refers to an element of the container being changed, so append must cope with
  // reading and growing the same positions: 2 become 4.
  layers.append(*layers.begin());
  EXPECT_EQ(layers.begin()->size(), 4u) << "a layer appended to itself";
}

TEST_F(GlyphLayers, RemoveAndRenameKeepNamesUnique)
{
  Layers layers = bound({L"Sand", L"Lime", L"Shell"}, {-50, -50, 100, 100});
  layers.remove(L"LIME");
  // Removing a name that is not there does nothing.
  layers.remove(L"Missing");
  EXPECT_EQ(names(layers), (std::vector<std::wstring>{L"Sand", L"Shell"}));

  // Changing only the letter case must not treat the layer as its own namesake and merge it.
  layers.rename(L"sand", L"SAND");
  EXPECT_EQ(names(layers), (std::vector<std::wstring>{L"SAND", L"Shell"}));
  layers.begin()->push_back({5, 5});
  // "Shell" already holds one position, given by the update in bound to a movable layer that had
  // none. The {5, 5} moved over from "SAND" makes two.
  layers.rename(L"Sand", L"shell");
  EXPECT_EQ(names(layers), std::vector<std::wstring>{L"Shell"}) << "merged into the namesake";
  EXPECT_EQ(layers.begin()->size(), 2u) << "its own position and the merged one";
}

TEST_F(GlyphLayers, LayerKinds)
{
  const Layers layers =
      bound({L"Sand", L"Lime", L"Shell", L"Pebble", L"Tiles", L"Missing"}, {-50, -50, 100, 100});
  std::vector<bool> movable;
  for (const Layer& l : layers) movable.push_back(l.movable());
  // Both the random "Shell" and the movable "Pebble" count as movable; the grid picture, fill,
  // hatch and unbound layer do not.
  EXPECT_EQ(movable, (std::vector<bool>{false, false, true, true, false, false}));
  const Layer& sand = *layers.find(L"Sand");
  const Layer& shell = *layers.find(L"Shell");
  const Layer& missing = *layers.find(L"Missing");
  EXPECT_TRUE(sand.less(shell));
  EXPECT_FALSE(shell.less(sand));
  EXPECT_FALSE(sand.less(sand));
  EXPECT_FALSE(missing.less(shell));
  EXPECT_FALSE(sand.less(missing));
}

TEST_F(GlyphLayers, FitPullsPicturesInsideOrCentresThem)
{
  struct Case {
    const char* what;
    gx::Rect area;
    gx::Point2 from, to;
    bool cut;
  };
  // The 6 x 4 picture reaches 3 mm across and 2 mm up and down from its centre. In the area from
  // -10 to 10, x = 9 would end at 12 and is pulled to 7, and y = -9.5 would start at -11.5 and is
  // pulled to -8. In the 4 mm wide area the picture cannot fit, so x becomes the middle, 0, while
  // y = 3 already fits and stays.
  const Case cases[] = {
      {"inside stays", {-10, -10, 20, 20}, {1, 2}, {1, 2}, false},
      {"past the right and top edges", {-10, -10, 20, 20}, {9, -9.5}, {7, -8}, false},
      {"past the left and bottom edges", {-10, -10, 20, 20}, {-20, 30}, {-7, 8}, false},
      {"wider than the area: centred across", {-2, -10, 4, 20}, {1, 3}, {0, 3}, false},
      {"cut: left alone", {-2, -10, 4, 20}, {1, 30}, {1, 30}, true},
  };
  for (const auto& c : cases) {
    Layer layer(L"Pebble", c.cut);
    layer.push_back(c.from);
    Layers layers;
    layers.append(layer);
    layers.update(rock, c.area);
    EXPECT_EQ(*layers.begin(), Layout({c.to})) << c.what;
  }
  Layers empty = bound({L"Pebble"}, {-10, -10, 20, 20});
  EXPECT_EQ(*empty.begin(), Layout({{0, 0}})) << "a movable layer without positions";
  Layers fill = bound({L"Sand"}, {-10, -10, 20, 20});
  EXPECT_TRUE(fill.begin()->empty());
}

TEST_F(GlyphLayers, SpreadByStyleRepeatableWithASeed)
{
  // Shell: n = 120 / (2 x 4 x 5) = 3 bands of 40 mm.
  const gx::Rect area{-30, -60, 60, 120};
  auto spread = [&] {
    // Reseeding inside the lambda makes both runs draw the same numbers.
    krb::rock::seed_random(7);
    Layers layers = bound({L"Shell", L"Tiles", L"Sand"}, area);
    layers.spread();
    return layers;
  };
  const Layers first = spread();
  const Layers second = spread();
  auto shell = *first.find(L"Shell");
  EXPECT_EQ(shell, *second.find(L"Shell")) << "the same seed, the same spread";
  ASSERT_EQ(shell.size(), 3u);
  // The band centres are -40, 0 and 40. A position may stray by a third of the band height, 13.3
  // mm, and by a third of the area width, 20 mm, from the middle.
  for (std::size_t i = 0; i < shell.size(); ++i) {
    const double band = -60 + (i + 0.5) * 40;
    EXPECT_LE(std::fabs(shell[i].y - band), 40.0 / 3 + 1e-9) << i;
    EXPECT_LE(std::fabs(shell[i].x), 20 + 1e-9) << i;
  }
  EXPECT_TRUE(first.find(L"Tiles")->empty());
  EXPECT_TRUE(first.find(L"Sand")->empty());

  // An equal count keeps the positions; another height regenerates them.
  Layers again = first;
  // The copy lost its glyphs, so it has to be bound again before spreading.
  again.update(rock, area);
  again.spread();
  EXPECT_EQ(*again.find(L"Shell"), shell);
  // 200 / 40 gives 5 bands against 3 stored positions, so the layer is generated anew.
  again.update(rock, {-30, -100, 60, 200});
  again.spread();
  EXPECT_EQ(again.find(L"Shell")->size(), 5u);
}

TEST_F(GlyphLayers, SpreadOfAMovableLayer)
{
  Layers placed = bound({L"Pebble"}, {-30, -15, 60, 30});
  // Writing to front relies on update having given the uncut layer a position.
  placed.begin()->front() = {4, 5};
  placed.spread();
  EXPECT_EQ(*placed.begin(), Layout({{4, 5}})) << "its position is kept";

  krb::rock::seed_random(3);
  Layer pebble(L"Pebble", true);  // cut: fit gives it no position
  Layers layers;
  layers.append(pebble);
  layers.update(rock, {-30, -15, 60, 30});
  ASSERT_TRUE(layers.begin()->empty());
  layers.spread();
  ASSERT_EQ(layers.begin()->size(), 1u);
  const gx::Point2 p = (*layers.begin())[0];
  EXPECT_LE(std::fabs(p.x), 20.0) << "within a third of the width";
  EXPECT_LE(std::fabs(p.y), 10.0) << "within a third of the height";
}

TEST_F(GlyphLayers, SpreadCountsThatCannotMakeBandsGiveOnePosition)
{
  auto dot = static_cast<ShapeGlyph*>(rock.find_glyph(L"Dot"));
  struct Case {
    const char* what;
    double area_h;
    double picture_h;
    int count;
    std::size_t positions;
  };
  // The number of bands is the area height / (count x picture height x 5): the ordinary case gives
  // 100 / (2 x 0.5 x 5) = 20, and 1e9 / (1 x 0.5 x 5) = 4e8 is capped at 1000. Zero, negative, NaN
  // or infinite inputs leave no usable quotient and fall back to one position.
  const Case cases[] = {
      {"a count of 0", 100, 0.5, 0, 1},
      {"a negative count", 100, 0.5, -4, 1},
      {"an area of no height", 0, 0.5, 2, 1},
      {"an area of NaN height", NAN, 0.5, 2, 1},
      {"an infinite area", INFINITY, 0.5, 2, 1},
      {"a picture of no height", 100, 0, 2, 1},
      {"at most 1000 per layer", 1e9, 0.5, 1, 1000},
      {"an ordinary spread", 100, 0.5, 2, 20},
  };
  for (const auto& c : cases) {
    // The glyph is shared through the catalogue, so each case sets both picture and count before
    // binding.
    dot->set_image(samples::rect_picture({0, 0, 0.5, c.picture_h}));
    dot->set_count(c.count);
    // An infinite height makes the top edge minus infinity, and adding the height to that gives
    // NaN, which is why the positions are checked for being finite as well as counted.
    Layers layers = bound({L"Dot"}, {-5, -c.area_h / 2, 10, c.area_h});
    layers.spread();
    EXPECT_EQ(layers.begin()->size(), c.positions) << c.what;
    for (const gx::Point2& p : *layers.begin())
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
  }
}

TEST_F(GlyphLayers, OneOverlapPassPushesPicturesApart)
{
  // A second name is needed for two random layers, since appending another "Shell" would merge
  // into the first.
  add(picture(L"Shell2", Style::random, 6, 4));
  struct Case {
    const char* what;
    const wchar_t* first;
    gx::Point2 a;
    const wchar_t* second;
    gx::Point2 b;
    gx::Point2 a_after, b_after;
  };
  const Case cases[] = {
      // Both random at one point: that point is the centre of both, so neither moves.
      {"same point", L"Shell", {0, 0}, L"Shell2", {0, 0}, {0, 0}, {0, 0}},
      // Both random: each edge nearer to the midpoint (0.5, 0) comes onto it.
      {"both random", L"Shell", {0, 0}, L"Shell2", {1, 0}, {-3, 0}, {4, 0}},
      // A movable picture pushes a random one below it out of its rectangle.
      {"movable first", L"Pebble", {0, 0}, L"Shell", {0, 3}, {0, 0}, {0, 5}},
      {"apart", L"Shell", {0, 0}, L"Shell2", {10, 0}, {0, 0}, {10, 0}},
  };
  for (const auto& c : cases) {
    Layers layers;
    Layer first(c.first);
    first.push_back(c.a);
    Layer second(c.second);
    second.push_back(c.b);
    layers.append(first);
    layers.append(second);
    // One random picture fits 10 mm (count 2 x 4 mm x 5 is 40 mm per band): counts stay.
    layers.update(rock, {-50, -5, 100, 10});
    // The stored count already matches, so spreading keeps the given positions and runs only the
    // overlap pass on them. No random number is needed, hence no seed.
    layers.spread();
    EXPECT_EQ((*layers.begin())[0], c.a_after) << c.what;
    EXPECT_EQ((*std::next(layers.begin()))[0], c.b_after) << c.what;
  }
}

}  // namespace
