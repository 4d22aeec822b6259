#include <gx/shape2/shape.h>
#include <gx/shape2/visitor.h>

#include "shape_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gx::shape2;

using namespace shape_samples;

std::unique_ptr<Rect> rect(double x, double y, double w, double h)
{
  return std::make_unique<Rect>(gx::Rect{x, y, w, h}, red, green);
}

std::unique_ptr<Polyline> line(gx::Point2 a, gx::Point2 b)
{
  return std::make_unique<Polyline>(a, b, red);
}

// The members of a group as raw pointers, for checking order.
std::vector<const Shape*> order(const Group& g)
{
  std::vector<const Shape*> out;
  for (const auto& m : g) out.push_back(m.get());
  return out;
}

TEST(Shape, ConstructorsAndBounds)
{
  const gx::Points2 pts{{1, 5}, {4, 2}};
  Polyline kept(pts, true, true, red, green);
  EXPECT_TRUE(kept.closed) << "the constructor keeps the flags for two points";
  EXPECT_TRUE(kept.curved);
  EXPECT_EQ(kept.bounds(), (gx::Rect{1, 2, 3, 3}));

  kept.set_points(pts);
  EXPECT_FALSE(kept.closed) << "set_points with fewer than 3 points opens the polyline";
  EXPECT_FALSE(kept.curved);

  Polyline outline(gx::Rect{1, 2, 10, 5}, red, green);
  EXPECT_TRUE(outline.closed);
  EXPECT_FALSE(outline.curved);
  EXPECT_EQ(outline.points(), (gx::Points2{{1, 2}, {11, 2}, {11, 7}, {1, 7}}));
  EXPECT_EQ(outline.bounds(), (gx::Rect{1, 2, 10, 5}));

  Polyline segment({3, 4}, {1, 1}, dashed);
  EXPECT_FALSE(segment.closed);
  EXPECT_EQ(segment.brush.style, 1);

  Arrow arrow({5, 1}, {2, 3}, red, gx::ArrowEnd{});
  EXPECT_EQ(arrow.bounds(), (gx::Rect{2, 1, 3, 2}));
  EXPECT_EQ(arrow.brush.style, 1) << "an arrow is never filled";

  Ellipse ellipse({1, 2, -3, 4}, red, green);
  EXPECT_EQ(ellipse.bounds(), (gx::Rect{1, 2, -3, 4})) << "bounds are the rectangle as given";
}

// A new group has zero bounds; a group that has lost its members has EMPTY bounds. The
// difference shows in an enclosing group, where zero bounds pull in the origin.
TEST(Shape, BoundsThroughNestedGroups)
{
  struct Case {
    const char* what;
    std::function<void(Group& outer)> build;
    gx::Rect expected;
  };
  const Case cases[] = {
      {"new group", [](Group&) {}, {0, 0, 0, 0}},
      {"one rect", [](Group& g) { g.push_back(rect(10, 10, 5, 5)); }, {10, 10, 5, 5}},
      {"rect then a new empty group",
       [](Group& g) {
         g.push_back(rect(10, 10, 5, 5));
         g.push_back(std::make_unique<Group>());
       },
       {0, 0, 15, 15}},
      {"rect then an emptied group",
       [](Group& g) {
         g.push_back(rect(10, 10, 5, 5));
         auto inner = std::make_unique<Group>();
         auto member = rect(0, 0, 1, 1);
         Shape& m = *member;
         inner->push_back(std::move(member));
         Group& in = *inner;
         g.push_back(std::move(inner));
         in.extract(m);
       },
       {10, 10, 5, 5}},
      {"an emptied group first",
       [](Group& g) {
         auto inner = std::make_unique<Group>();
         inner->push_back(rect(0, 0, 1, 1));
         Shape& m = **inner->begin();
         Group& in = *inner;
         g.push_back(std::move(inner));
         g.push_back(rect(10, 10, 5, 5));
         in.extract(m);
       },
       {10, 10, 5, 5}},
      {"only member extracted",
       [](Group& g) {
         g.push_back(rect(1, 1, 1, 1));
         g.extract(**g.begin());
       },
       gx::Rect::EMPTY},
      {"copy of a new group", [](Group& g) { g = Group(Group()); }, gx::Rect::EMPTY},
      {"two levels, member moved",
       [](Group& g) {
         auto mid = std::make_unique<Group>();
         auto inner = std::make_unique<Group>();
         inner->push_back(rect(0, 0, 2, 2));
         Shape& r = **inner->begin();
         mid->push_back(std::move(inner));
         g.push_back(std::move(mid));
         g.push_back(rect(0, 0, 1, 1));
         move(r, {10, 20});
       },
       {0, 0, 12, 22}},
  };
  for (const auto& c : cases) {
    Group outer;
    c.build(outer);
    EXPECT_EQ(outer.bounds(), c.expected) << c.what << ": " << outer.bounds();
  }

  Group copy_of_new{Group()};
  EXPECT_EQ(copy_of_new.bounds(), (gx::Rect{0, 0, 0, 0})) << "a copy without members";
}

TEST(Shape, NestedBoundsFollowEveryLevel)
{
  Group root;
  auto mid = std::make_unique<Group>();
  auto leaf = rect(0, 0, 2, 2);
  Rect& r = *leaf;
  mid->push_back(std::move(leaf));
  Group& m = *mid;
  root.push_back(std::move(mid));
  EXPECT_EQ(r.parent(), &m);
  EXPECT_EQ(m.parent(), &root);
  EXPECT_EQ(root.parent(), nullptr);

  r._set_bounds({5, 6, 1, 1});
  EXPECT_EQ(m.bounds(), (gx::Rect{5, 6, 1, 1}));
  EXPECT_EQ(root.bounds(), (gx::Rect{5, 6, 1, 1}));

  std::unique_ptr<Shape> taken = m.extract(r);
  EXPECT_EQ(taken.get(), &r);
  EXPECT_EQ(r.parent(), nullptr);
  EXPECT_EQ(m.bounds(), gx::Rect::EMPTY);
  // EMPTY expanded by EMPTY takes the NaN corner with size 0.
  EXPECT_EQ(root.bounds(), (gx::Rect{NAN, NAN, 0, 0}));
}

TEST(Shape, ReorderingAtTheEnds)
{
  struct Case {
    const char* what;
    int member;  // index of the member moved, -1 for a shape outside the group
    bool up;
    bool result;
    std::vector<int> order;  // indexes of the original members afterwards
  };
  const Case cases[] = {
      {"up the last", 2, true, false, {0, 1, 2}},
      {"up the second to last", 1, true, true, {0, 2, 1}},
      {"up the first", 0, true, true, {1, 0, 2}},
      {"down the first", 0, false, false, {0, 1, 2}},
      {"down the last", 2, false, true, {0, 2, 1}},
      {"up a non-member", -1, true, false, {0, 1, 2}},
      {"down a non-member", -1, false, false, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Group g;
    std::vector<Shape*> shapes;
    for (int i = 0; i < 3; ++i) {
      auto r = rect(i, i, 1, 1);
      shapes.push_back(r.get());
      g.push_back(std::move(r));
    }
    Rect outsider({0, 0, 1, 1}, red, green);
    Shape& moved = c.member < 0 ? static_cast<Shape&>(outsider) : *shapes[c.member];
    EXPECT_EQ(c.up ? g.move_up(moved) : g.move_down(moved), c.result) << c.what;
    std::vector<const Shape*> expected;
    for (int i : c.order) expected.push_back(shapes[i]);
    EXPECT_EQ(order(g), expected) << c.what;
    for (const auto& m : g) EXPECT_EQ(m->parent(), &g) << c.what;
    EXPECT_EQ(outsider.parent(), nullptr);
  }

  Group empty;
  Rect lone({0, 0, 1, 1}, red, green);
  EXPECT_FALSE(empty.move_up(lone));
  EXPECT_FALSE(empty.move_down(lone));
}

TEST(Shape, InsertFindExtract)
{
  Group g;
  auto a = rect(0, 0, 1, 1);
  auto b = rect(1, 1, 1, 1);
  Shape* pa = a.get();
  Shape* pb = b.get();
  g.push_back(std::move(a));
  g.insert(std::move(b), pa);
  EXPECT_EQ(order(g), (std::vector<const Shape*>{pb, pa}));
  Rect outsider({0, 0, 1, 1}, red, green);
  auto c = rect(2, 2, 1, 1);
  Shape* pc = c.get();
  g.insert(std::move(c), &outsider);
  auto d = rect(3, 3, 1, 1);
  Shape* pd = d.get();
  g.insert(std::move(d), nullptr);
  EXPECT_EQ(order(g), (std::vector<const Shape*>{pb, pa, pc, pd}));
  EXPECT_EQ(g.find(*pc) - g.begin(), 2);
  EXPECT_EQ(g.find(outsider), g.end());
  EXPECT_EQ(g.bounds(), (gx::Rect{0, 0, 4, 4}));
}

TEST(Shape, CopiesAreDeepAndDetached)
{
  Group inner;
  inner.push_back(rect(1, 1, 1, 1));
  Group g;
  g.push_back(std::make_unique<Group>(inner));
  g.push_back(line({0, 0}, {5, 5}));

  Group copy(g);
  EXPECT_EQ(copy.parent(), nullptr);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_NE(copy.begin()->get(), g.begin()->get());
  EXPECT_EQ((*copy.begin())->parent(), &copy);
  EXPECT_EQ(copy.bounds(), g.bounds());
  move(copy, {1, 0});
  EXPECT_EQ(g.bounds(), (gx::Rect{0, 0, 5, 5})) << "moving the copy leaves the original";

  // Assigning from a member of the group itself must copy before it destroys.
  Group& nested = static_cast<Group&>(**g.begin());
  g.assign(nested);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g.bounds(), (gx::Rect{1, 1, 1, 1}));
  EXPECT_EQ((*g.begin())->parent(), &g);
  g.assign(g);
  EXPECT_EQ(g.size(), 1u);
  g.assign(Group());
  EXPECT_EQ(g.bounds(), gx::Rect::EMPTY);
}

TEST(Shape, SetPenIntoGroupsOrNot)
{
  for (bool into_groups : {false, true}) {
    Group g;
    auto top = rect(0, 0, 1, 1);
    Rect& t = *top;
    g.push_back(std::move(top));
    auto text_free = std::make_unique<Group>();
    auto deep = std::make_unique<Arrow>(gx::Point2{0, 0}, gx::Point2{1, 1}, red, gx::ArrowEnd{});
    Arrow& d = *deep;
    auto mid = std::make_unique<Group>();
    mid->push_back(std::move(deep));
    text_free->push_back(std::move(mid));
    g.push_back(std::move(text_free));
    const gx::Rect before = g.bounds();

    // A group given directly passes the pen on only with the flag, then to every depth.
    set_pen(g, dashed, into_groups);
    EXPECT_EQ(t.pen == dashed, into_groups);
    EXPECT_EQ(d.pen == dashed, into_groups);
    EXPECT_EQ(g.bounds(), before);

    set_pen(d, dashed, false);
    EXPECT_EQ(d.pen, dashed) << "a single shape takes the whole pen";
  }
}

TEST(Shape, TransformToScalesAndMoves)
{
  Group g;
  g.push_back(rect(0, 0, 10, 5));
  g.push_back(
      std::make_unique<Polyline>(gx::Points2{{0, 0}, {10, 5}, {5, 5}}, true, false, red, green));
  g.transform_to({100, 200, 20, 10});
  EXPECT_EQ(g.bounds(), (gx::Rect{100, 200, 20, 10}));
  auto it = g.begin();
  EXPECT_EQ((*it)->bounds(), (gx::Rect{100, 200, 20, 10}));
  const auto& poly = static_cast<const Polyline&>(**++it);
  EXPECT_EQ(poly.points(), (gx::Points2{{100, 200}, {120, 210}, {110, 210}}));
  EXPECT_TRUE(poly.closed);
}

// A source without extent on an axis keeps scale 1 there and is only moved; a group without
// bounds stays as it was.
TEST(Shape, TransformToDegenerateBounds)
{
  struct Case {
    const char* what;
    gx::Points2 points;  // of one open polyline, or none for an empty group
    gx::Rect target;
    gx::Points2 expected;
  };
  const double inf = INFINITY;
  const Case cases[] = {
      {"horizontal line", {{0, 5}, {10, 5}}, {1, 2, 20, 30}, {{1, 2}, {21, 2}}},
      {"vertical line", {{5, 0}, {5, 10}}, {1, 2, 20, 30}, {{1, 2}, {1, 32}}},
      {"single point", {{3, 4}}, {1, 2, 20, 30}, {{1, 2}}},
      {"infinite extent", {{0, 0}, {inf, 10}}, {1, 2, 20, 5}, {{1, 2}, {inf, 7}}},
  };
  for (const auto& c : cases) {
    Group g;
    g.push_back(std::make_unique<Polyline>(c.points, false, false, red, no_brush));
    g.transform_to(c.target);
    const auto& poly = static_cast<const Polyline&>(**g.begin());
    ASSERT_EQ(poly.points().size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(poly.points()[i].x, c.expected[i].x) << c.what << " point " << i;
      EXPECT_EQ(poly.points()[i].y, c.expected[i].y) << c.what << " point " << i;
    }
  }

  Group emptied;
  emptied.push_back(std::make_unique<Group>());
  emptied.calc_bounds();
  Group& inner = static_cast<Group&>(**emptied.begin());
  inner.calc_bounds();  // EMPTY now
  inner.transform_to({0, 0, 10, 10});
  EXPECT_EQ(inner.bounds(), gx::Rect::EMPTY);
}

TEST(Shape, HitTests)
{
  Polyline open(gx::Points2{{0, 0}, {10, 0}, {10, 10}}, false, false, red, green);
  Polyline closed(gx::Points2{{0, 0}, {10, 0}, {10, 10}}, true, false, red, green);
  struct Case {
    gx::Point2 p;
    double tolerance;
    bool open_hit, closed_hit;
  };
  const Case cases[] = {
      {{5, 0.4}, 0.25, true, true},   // on the first segment (0.16 ≤ 0.25 squared)
      {{5, 0.6}, 0.25, false, true},  // inside the triangle, off the segment
      {{5, 4.9}, 0.25, false, true},  // by the closing segment: the open one ignores it
      {{4, 5}, 1, false, false},      // outside the triangle
      {{4, 5}, 100, true, false},     // ... whatever the tolerance; the open one is near
      {{8, 2}, 0, false, true},       // inside, tolerance plays no part
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open.hit_test(c.p, c.tolerance), c.open_hit) << c.p;
    EXPECT_EQ(closed.hit_test(c.p, c.tolerance), c.closed_hit) << c.p;
  }

  Polyline vertices(gx::Points2{{0, 0}, {1, 0}, {0.5, 0}, {NAN, 3}}, false, false, red, green);
  struct VCase {
    gx::Point2 p;
    double tolerance;
    int index;
  };
  const VCase vcases[] = {
      {{1, 0}, 1.0, 1},    // exactly one tolerance from (0, 0) in x: not a hit; (1, 0) is
      {{0.6, 0}, 1.0, 0},  // (0, 0) and (0.5, 0) both within: lower index wins
      {{0.9, 0}, 0.2, 1},  {{NAN, 3}, 0.1, 3},  // NaN matches only NaN
      {{NAN, 0}, 0.1, -1}, {{5, 5}, 0.1, -1},
  };
  for (const auto& c : vcases)
    EXPECT_EQ(vertices.hit_test_vertex(c.p, c.tolerance), c.index) << c.p;
  EXPECT_EQ(Polyline(gx::Points2{}, false, false, red, green).hit_test_vertex({0, 0}, 1), -1);

  struct SCase {
    bool closed;
    gx::Point2 p;
    int index;
  };
  const SCase scases[] = {
      {false, {5, 0}, 0},   {false, {10, 5}, 1},
      {false, {5, 5}, -1},  {true, {5, 5}, 2},  // the closing segment comes last as n − 1
      {true, {20, 20}, -1},
  };
  for (const auto& c : scases) {
    Polyline p(gx::Points2{{0, 0}, {10, 0}, {10, 10}}, c.closed, false, red, green);
    EXPECT_EQ(p.hit_test_segment(c.p, 0.01), c.index) << c.p << " closed " << c.closed;
  }
  EXPECT_EQ(Polyline(gx::Points2{{0, 0}}, false, false, red, green).hit_test_segment({0, 0}, 1),
            -1);

  Arrow arrow({0, 0}, {10, 0}, red, gx::ArrowEnd{});
  EXPECT_TRUE(arrow.hit_test({5, 0.5}, 0.25));
  EXPECT_FALSE(arrow.hit_test({5, 0.5}, 0.2));
}

// A visitor that names the operations it reaches, to check the simple visitors' fall-backs.
struct Trace : SimpleVisitor {
  std::string log;
  void rect_shape(RectShape& s) override
  {
    log += "rect_shape ";
    SimpleVisitor::rect_shape(s);
  }
  void line_shape(LineShape& s) override
  {
    log += "line_shape ";
    SimpleVisitor::line_shape(s);
  }
  void shape(Shape&) override { log += "shape | "; }
};

TEST(Shape, SimpleVisitorFallsBackByLevel)
{
  Group g;
  g.push_back(rect(0, 0, 1, 1));
  g.push_back(std::make_unique<Ellipse>(gx::Rect{0, 0, 1, 1}, red, green));
  g.push_back(line({0, 0}, {1, 1}));
  g.push_back(std::make_unique<Arrow>(gx::Point2{0, 0}, gx::Point2{1, 1}, red, gx::ArrowEnd{}));
  auto inner = std::make_unique<Group>();
  inner->push_back(rect(0, 0, 1, 1));
  g.push_back(std::move(inner));
  Trace trace;
  g.accept(trace);
  EXPECT_EQ(trace.log,
            "rect_shape line_shape shape | rect_shape line_shape shape | line_shape shape | "
            "line_shape shape | rect_shape line_shape shape | ");
}

}  // namespace

namespace {

const gx::Font& member_font(const Group& g)
{
  return static_cast<const Text&>(**g.begin()).font;
}

gx::Rect shifted(gx::Rect r, gx::Point2 d)
{
  r.x += d.x;
  r.y += d.y;
  return r;
}

TEST(ShapeText, FontMoveAndScale)
{
  gx::Font small;
  small.size = 10;
  Text text({10, 20}, L"Глина", small);
  const gx::Rect before = text.bounds();
  EXPECT_GT(before.w, 0);
  EXPECT_EQ(before.x, 10) << "alignment 0/0 anchors the top-left corner";

  gx::Font big = small;
  big.size = 20;
  big.align = gx::Align2(1, 1);
  big.angle = 90;
  big.italic = true;
  set_font(text, big, false);
  EXPECT_EQ(text.font, big);
  EXPECT_EQ(text.font.charset, big.charset);
  const gx::Point2 size = big.measure(L"Глина");
  // Centred on the anchor and turned a quarter: the box stands upright around (10, 20).
  EXPECT_NEAR(text.bounds().w, size.y, 1e-9);
  EXPECT_NEAR(text.bounds().h, size.x, 1e-9);
  EXPECT_NEAR(text.bounds().x + text.bounds().w / 2, 10, 1e-9);
  EXPECT_NEAR(text.bounds().y + text.bounds().h / 2, 20, 1e-9);

  Rect r({0, 0, 1, 1}, red, green);
  set_font(r, big, true);
  EXPECT_EQ(r.bounds(), (gx::Rect{0, 0, 1, 1}));

  // A group passes the font on only with the flag.
  Group g;
  g.push_back(std::make_unique<Text>(gx::Point2{0, 0}, L"a", small));
  set_font(g, big, false);
  EXPECT_EQ(member_font(g), small);
  set_font(g, big, true);
  EXPECT_EQ(member_font(g), big);

  const gx::Rect turned = text.bounds();
  move(text, {1.5, -2});
  EXPECT_EQ(text.position, (gx::Point2{11.5, 18}));
  EXPECT_EQ(text.bounds(), shifted(turned, {1.5, -2}));
}

TEST(ShapeText, TransformToLeavesTextSize)
{
  gx::Font font;
  Group g;
  g.push_back(rect(0, 0, 10, 10));
  g.push_back(std::make_unique<Polyline>(gx::Points2{{0, 0}, {10, 10}, {0, 10}}, false, false, red,
                                         no_brush));
  g.push_back(std::make_unique<Text>(gx::Point2{2, 2}, L"x", font));
  const gx::Rect text_before = (*(g.begin() + 2))->bounds();
  const gx::Rect b = g.bounds();
  g.transform_to({b.x, b.y, 2 * b.w, 2 * b.h});
  EXPECT_EQ((*g.begin())->bounds(), (gx::Rect{2 * b.x, 2 * b.y, 20, 20}));
  EXPECT_EQ((*(g.begin() + 1))->bounds().w, 20);
  const auto& text = static_cast<const Text&>(**(g.begin() + 2));
  EXPECT_NEAR(text.bounds().w, text_before.w, 1e-9);
  EXPECT_NEAR(text.bounds().h, text_before.h, 1e-9);
  EXPECT_EQ(text.font.size, 12);
}

}  // namespace
