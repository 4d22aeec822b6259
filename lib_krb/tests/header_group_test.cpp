// Header groups arranging their children, and the rock legend built from the glyphs in use.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/range/rock_range.h>

#include "block_samples.h"

using samples::add;

namespace {

// A child that keeps its rectangle on update: a free group without children.
krb::Block& fixed(krb::Block& parent, double w, double h)
{
  auto& b = add<krb::HeaderGroup>(parent, L"", krb::HeaderGroup::Free);
  b.set_bounds({0, 0, w, h});
  return b;
}

}  // namespace

TEST(HeaderGroup, ArrangesARowOrAColumn)
{
  struct Case {
    krb::HeaderGroup::Mode mode;
    gx::Rect expected;
    gx::Point2 first, second;
  };
  const Case cases[] = {
      {krb::HeaderGroup::Horizontal, {3, 4, 33, 8}, {4, 4}, {15, 4}},
      {krb::HeaderGroup::Vertical, {3, 4, 20, 15}, {3, 4}, {3, 10}},
      // Free: the children only moved with the group.
      {krb::HeaderGroup::Free, {3, 4, 50, 60}, {10, 11}, {10, 11}},
      {krb::HeaderGroup::Mode(7), {3, 4, 50, 60}, {10, 11}, {10, 11}},  // as read from a file
  };
  for (const Case& c : cases) {
    krb::HeaderGroup group(L"", c.mode);
    fixed(group, 10, 5).set_bounds({7, 7, 10, 5});
    fixed(group, 20, 8).set_bounds({7, 7, 20, 8});
    group.set_bounds({3, 4, 50, 60});
    group.update();
    EXPECT_EQ(group.bounds(), c.expected) << c.mode;
    EXPECT_EQ(gx::Point2(group[0].bounds().x, group[0].bounds().y), c.first) << c.mode;
    EXPECT_EQ(gx::Point2(group[1].bounds().x, group[1].bounds().y), c.second) << c.mode;
  }
}

TEST(HeaderGroup, ACaptionTakesItsBandAndMayWidenTheGroup)
{
  const std::wstring caption = L"A caption much wider than the row";
  krb::HeaderGroup group(caption, krb::HeaderGroup::Horizontal);
  fixed(group, 2, 5);
  group.update();
  const gx::Point2 size = group.font().measure(caption);
  EXPECT_DOUBLE_EQ(group.bounds().w, size.x);
  EXPECT_DOUBLE_EQ(group.bounds().h, 5 + size.y + 1);
  EXPECT_DOUBLE_EQ(group[0].bounds().y, size.y + 1);
}

namespace {

// A document whose catalogue has groups "Rocks" (Sand, Clay not in legends, Песок) and
// "Other" (Lime, used only by a header glyph), a rock track naming sand and ПЕСОК in other
// letter cases and Clay, and a legend in the header.
struct LegendDoc {
  krb::Document doc;
  krb::HeaderLegend* legend = nullptr;
  krb::BodyRock* rock = nullptr;

  LegendDoc()
  {
    krb::rock::Group& rocks = doc.rock().insert(L"Rocks");
    samples::add_glyph(rocks, L"Sand");
    samples::add_glyph(rocks, L"Clay").set_legend(false);
    samples::add_glyph(rocks, L"Песок");
    samples::add_glyph(doc.rock().insert(L"Other"), L"Lime");
    auto& header = add<krb::Header>(doc);
    add<krb::HeaderGlyph>(header, L"Lime", gx::Point2(15, 10));
    legend = &add<krb::HeaderLegend>(header);
    auto& body = add<krb::Body>(doc);
    rock = &add<krb::BodyRock>(body);
  }

  void use(const wchar_t* name, double depth)
  {
    auto* payload = new krb::RockRange;
    payload->layers().append(krb::rock::Layer(name));
    rock->ranges().insert({depth, depth + 1}, gx::Range::EMPTY, payload);
  }
};

std::vector<std::wstring> names(const krb::Block& b)
{
  std::vector<std::wstring> out;
  for (const krb::Block& child : b) out.push_back(child.name());
  return out;
}

}  // namespace

TEST(HeaderLegend, NoGlyphInUseLeavesTheCaptionAlone)
{
  LegendDoc d;
  d.doc.update();
  EXPECT_EQ(d.legend->count(), 0u);
  const gx::Point2 caption = d.legend->font().measure(d.legend->name());
  EXPECT_DOUBLE_EQ(d.legend->bounds().w, std::max(caption.x, 1.0));
  EXPECT_DOUBLE_EQ(d.legend->bounds().h, caption.y + 1);
}

TEST(HeaderLegend, ListsGlyphsInUseAndInLegendsByCatalogueGroup)
{
  LegendDoc d;
  d.use(L"Clay", 0);
  d.use(L"песок", 1);
  d.use(L"sand", 2);
  d.doc.update();
  ASSERT_EQ(names(*d.legend), std::vector<std::wstring>{L"Rocks"});
  const krb::Block& column = (*d.legend)[0];
  EXPECT_EQ(names(column), (std::vector<std::wstring>{L"Sand", L"Песок"}));
  EXPECT_FALSE(column.border());
  const auto& entry = static_cast<const krb::HeaderGlyph&>(column[0]);
  EXPECT_NE(entry.glyph(), nullptr);
  EXPECT_TRUE(entry.border());
  EXPECT_EQ(entry.font().align, gx::Align2(0, 1));

  d.doc.update();  // rebuilt, not added to
  EXPECT_EQ(names((*d.legend)[0]), (std::vector<std::wstring>{L"Sand", L"Песок"}));
}

TEST(HeaderLegend, OutsideADocumentItHasNoChildrenAndKeepsItsRectangle)
{
  krb::HeaderLegend legend;
  add<krb::HeaderText>(legend);
  legend.update();
  EXPECT_EQ(legend.count(), 0u);
  EXPECT_EQ(legend.bounds(), (gx::Rect{0, 0, 100, 50}));
}

TEST(HeaderLegend, ACopiedDocumentShowsTheSameLegendAtOnce)
{
  LegendDoc d;
  d.use(L"sand", 0);
  d.doc.update();
  const krb::Document copy(d.doc);
  const krb::Block& legend = copy[0][1];
  ASSERT_EQ(legend.count(), 1u);
  EXPECT_EQ(names(legend[0]), std::vector<std::wstring>{L"Sand"});
}
