/*
 * Exercises a chain of edges and the ranges between them: inserting, removing, moving, finding,
 * spreading, copying and random editing. A test builds a chain, often with chain_of, acts on it,
 * then compares the edge values or a full Snapshot and lets check_chain walk the links. Payload
 * ownership is tracked through the shared counter g_live, which payload constructors raise and
 * destructors lower, so a leak or an early delete shows as a wrong count. An edge carries a value
 * and a delta, and its displayed border is their sum. An insert that throws must leave the chain
 * unchanged and the payload with the caller.
 */
#include <gx/floating/ranges.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <io/error.h>

namespace {

using gx::floating::Edge;
using gx::floating::EdgeData;
using gx::floating::Iterator;
using gx::floating::Range;
using gx::floating::RangeData;
using gx::floating::Ranges;

// Payloads that count how many of them are alive, so that a test sees who deleted what.
int g_live = 0;

// A countable range payload. The copy constructor is written out because an implicit one would not
// raise g_live while the destructor would still lower it, and the count would drift.
struct Rock : RangeData {
  int id;
  double size;
  explicit Rock(int id_, double size_ = 1.0) : id(id_), size(size_) { ++g_live; }
  Rock(const Rock& o) : RangeData(o), id(o.id), size(o.size) { ++g_live; }
  ~Rock() override { --g_live; }
  // The chain needs a payload copy when a range is split or a chain is copied; going through the
  // copy constructor keeps the clone counted.
  Rock* clone() const override { return new Rock(*this); }
  // This is the minimum thickness reported for the range; the random edits vary it so that
  // spreading and kicking meet unequal minimum sizes.
  double minsize() const override { return size; }
};

// The edge counterpart of Rock, counted in the same g_live, so one number covers both kinds of
// payload.
struct Pen : EdgeData {
  int id;
  explicit Pen(int id_) : id(id_) { ++g_live; }
  Pen(const Pen& o) : EdgeData(o), id(o.id) { ++g_live; }
  ~Pen() override { --g_live; }
  Pen* clone() const override { return new Pen(*this); }
};

// The static_cast holds because the range payloads in these tests are Rocks. An absent payload
// gives -1, which cannot clash with the positive ids used here.
int id_of(const RangeData* d)
{
  return d ? static_cast<const Rock*>(d)->id : -1;
}
int id_of(const EdgeData* d)
{
  return d ? static_cast<const Pen*>(d)->id : -1;
}

// Everything a caller can see of a chain, top to bottom.
struct Snapshot {
  std::vector<double> values, deltas;
  std::vector<int> edge_ids, range_ids;
  bool operator==(const Snapshot& o) const
  {
    // NaN compares unequal to itself, so a plain vector comparison would call a chain holding a
    // NaN different from its own copy. Here two NaNs in the same place count as equal.
    auto eq = [](const std::vector<double>& a, const std::vector<double>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
      return true;
    };
    return eq(values, o.values) && eq(deltas, o.deltas) && edge_ids == o.edge_ids &&
           range_ids == o.range_ids;
  }
};

// Walks the edges from the top and records the range below each one. The last edge has no range
// below it, so n edges give n - 1 range ids.
Snapshot snapshot(const Ranges& chain)
{
  Snapshot s;
  for (Iterator<Edge> e(chain.first_edge()); e; ++e) {
    s.values.push_back(e->value());
    s.deltas.push_back(e->delta());
    s.edge_ids.push_back(id_of(e->data()));
    if (e->next_range()) s.range_ids.push_back(id_of(e->next_range()->data()));
  }
  return s;
}

// The links hold both ways, ranges and edges alternate, the values do not decrease beyond the
// tolerance and every payload points back to its owner. Returns the number of payloads.
int check_chain(const Ranges& chain)
{
  int payloads = 0;
  const Edge* first = chain.first_edge();
  // An empty chain must be empty from both ends; a last edge without a first would mean a
  // half-finished removal.
  if (!first) {
    EXPECT_EQ(chain.last_edge(), nullptr);
    return 0;
  }
  EXPECT_EQ(first->prev_range(), nullptr);
  const Edge* e = first;
  for (;;) {
    if (e->data()) {
      EXPECT_EQ(e->data()->edge(), e);
      ++payloads;
    }
    const Range* r = e->next_range();
    if (!r) break;
    EXPECT_EQ(r->prev_edge(), e);
    const Edge* next = r->next_edge();
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(next->prev_range(), r);
    // A step back of up to 0.001 is allowed, because joining a range to an existing edge keeps
    // that edge's value and can leave a neighbour slightly out of order.
    EXPECT_GE(next->value(), e->value() - 0.001);
    if (r->data()) {
      EXPECT_EQ(r->data()->range(), r);
      ++payloads;
    }
    e = next;
  }
  // The walk follows the links downwards, so ending anywhere but at last_edge means the stored end
  // is stale.
  EXPECT_EQ(e, chain.last_edge());
  return payloads;
}

// Builds adjoining ranges without payloads: {0, 10, 20} inserts 0..10 and then 10..20, which share
// the edge at 10. Writing i + 1 < size() avoids unsigned underflow for an empty list; fewer than
// two values give an empty chain.
Ranges chain_of(std::vector<double> edges)
{
  Ranges chain;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    chain.insert(gx::Range{edges[i], edges[i + 1]}, gx::Range::EMPTY, nullptr);
  return chain;
}

std::vector<double> values(const Ranges& chain)
{
  return snapshot(chain).values;
}

// Gives displayed positions instead of stored values, which is what distribute and kick change.
std::vector<double> borders(const Ranges& chain)
{
  std::vector<double> out;
  for (Iterator<Edge> e(chain.first_edge()); e; ++e) out.push_back(e->value() + e->delta());
  return out;
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want)
{
  // The size check must be fatal, since the loop indexes want by got's length. It leaves this
  // helper but not the calling test.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "at " << i;
}

TEST(FloatingRanges, InsertsRangesAtBothEnds)
{
  {
    Ranges chain;
    EXPECT_EQ(chain.first_range(), nullptr);
    chain.insert(gx::Range{0, 10}, gx::Range::EMPTY, nullptr);
    chain.insert(gx::Range{10, 20}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{0, 10, 20}));
    // Starting at 10.0005 would overlap the existing 10..20, so it is refused. Below, 19.9996
    // overlaps the last edge by just 0.0004, within the tolerance, and joins it.
    EXPECT_THROW(chain.insert(gx::Range{10.0005, 30}, gx::Range::EMPTY, nullptr), io::FmtError);
    Range* joined = chain.insert(gx::Range{19.9996, 30}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(joined->min(), 20) << "the shared edge keeps its value";
    chain.insert(gx::Range{40, 50}, gx::Range::EMPTY, nullptr);
    chain.insert(gx::Range{-10, -5}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{-10, -5, 0, 10, 20, 30, 40, 50}));
    EXPECT_EQ(chain.first_range()->next_edge()->next_range()->data(), nullptr) << "gap -5..0";
    check_chain(chain);
  }
  {
    // The tolerance absorbs a small overlap but not a small gap: 20.0004 lies beyond the last
    // edge, so it becomes an edge of its own with a thin empty range before it.
    Ranges chain = chain_of({0, 10, 20});
    chain.insert(gx::Range{20.0004, 30}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{0, 10, 20, 20.0004, 30}));
  }
  {
    // The same rule at the upper end: a bottom of 5.0005 reaches past the first edge and joins it,
    // while 4.9995 stops short and stays a separate edge.
    Ranges chain = chain_of({5, 6});
    chain.insert(gx::Range{4, 5.0005}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{4, 5, 6}));
    Ranges other = chain_of({5, 6});
    other.insert(gx::Range{4, 4.9995}, gx::Range::EMPTY, nullptr);
    EXPECT_EQ(values(other), (std::vector<double>{4, 4.9995, 5, 6}));
  }
  {
    Ranges chain;
    // The second argument gives the displayed borders. An edge valued 1 and shown at 0.5 gets
    // delta -0.5, which makes it count as moved.
    Range* r = chain.insert(gx::Range{1, 2}, gx::Range{0.5, 2.5}, nullptr);
    EXPECT_EQ(r->borders().min, 0.5);
    EXPECT_EQ(r->borders().max, 2.5);
    EXPECT_TRUE(r->prev_edge()->moved());
    // Attaching: after the last edge up to range.max, before the first from range.min.
    chain.insert(5, gx::Range{0, 4}, nullptr);
    // The position just selects the end to extend. Here -5 lies before the first edge, so the new
    // range runs from -1 to the existing edge at 1, and the 7 is not used.
    chain.insert(-5, gx::Range{-1, 7}, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{-1, 1, 2, 4}));
  }
}

TEST(FloatingRanges, FailuresLeaveTheChainAndThePayloadAlone)
{
  Ranges chain = chain_of({0, 10, 20});
  chain.first_range()->set(new Rock(1));
  const Snapshot before = snapshot(chain);
  // Taken after the Rock above is set, so it includes that payload; the count must return to this
  // value once the refused payloads are gone.
  const int live = g_live;

  struct RangeCase {
    gx::Range range;
    double attach_at;  // NaN: insert the range itself
    std::wstring text;
    bool fmt;
  };
  // The last two rows attach at 5, inside the chain, and at 20, exactly on the last edge: a
  // position on the edge does not count as beyond it. The -5..0.0011 row overlaps by slightly more
  // than the 0.001 tolerance.
  const RangeCase range_cases[] = {
      {{5, 1}, NAN, L"Range is invalid", false},
      {{NAN, 15}, NAN, L"Range is invalid", false},
      {{5, 15}, NAN, L"Can't insert range (5.0 - 15.0) in a middle", true},
      {{-5, 0.0011}, NAN, L"Can't insert range (-5.0 - 0.0) in a middle", true},
      {{0, 100}, 5, L"Error on inserting data outside of range", false},
      {{0, 100}, 20, L"Error on inserting data outside of range", false},
  };
  for (const RangeCase& c : range_cases) {
    // The unique_ptr keeps ownership while the chain gets the raw pointer. If a failing insert
    // kept or deleted the payload, it would be destroyed twice.
    auto payload = std::make_unique<Rock>(9);
    try {
      if (std::isnan(c.attach_at))
        chain.insert(c.range, gx::Range::EMPTY, payload.get());
      else
        chain.insert(c.attach_at, c.range, payload.get());
      ADD_FAILURE() << "accepted " << c.range.min << ".." << c.range.max;
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), c.text);
      EXPECT_EQ(dynamic_cast<const io::FmtError*>(&e) != nullptr, c.fmt);
    }
    EXPECT_EQ(payload->range(), nullptr) << "still the caller's";
  }
  // Besides exact hits, 10.0005 and 19.9995 lie within the tolerance of an edge and count as
  // duplicates. NaN must be refused too, but its message is left open.
  for (double v : {0.0, 10.0, 10.0005, 19.9995, double(NAN)}) {
    auto payload = std::make_unique<Pen>(3);
    try {
      chain.insert(v, payload.get());
      ADD_FAILURE() << "edge at " << v << " accepted";
    } catch (const std::runtime_error& e) {
      if (!std::isnan(v)) {
        EXPECT_STREQ(e.what(), "Edge already exists");
      }
    }
    EXPECT_EQ(payload->edge(), nullptr);
  }
  EXPECT_EQ(snapshot(chain), before);
  EXPECT_EQ(g_live, live);

  // A chain may consist of one edge and no range at all; the duplicate check has to work there as
  // well.
  Ranges single;
  single.insert(3.0, nullptr);
  EXPECT_THROW(single.insert(3.0, nullptr), std::runtime_error);
  EXPECT_EQ(single.first_range(), nullptr);
}

TEST(FloatingRanges, EdgesSplitRangesAndRemovalsMerge)
{
  const int live = g_live;
  {
    Ranges chain = chain_of({0, 10});
    chain.first_range()->set(new Rock(1));
    // Splitting 0..10 at 5 leaves the Rock on one part and gives the other a clone. The later edge
    // at -1 adds a range without payload, so the final count is two Rocks and one Pen.
    Edge* e = chain.insert(5, new Pen(2));
    EXPECT_EQ(e->value(), 5);
    EXPECT_EQ(id_of(e->data()), 2);
    EXPECT_EQ(id_of(chain.first_range()->data()), 1);
    EXPECT_EQ(id_of(chain.last_range()->data()), 1) << "the new part gets a copy";
    EXPECT_NE(chain.first_range()->data(), chain.last_range()->data());
    EXPECT_THROW(chain.insert(5, nullptr), std::runtime_error);
    EXPECT_THROW(chain.insert(5.0005, nullptr), std::runtime_error);
    chain.insert(-1, nullptr);
    EXPECT_EQ(values(chain), (std::vector<double>{-1, 0, 5, 10}));
    EXPECT_EQ(check_chain(chain), 3);
  }
  {
    Ranges chain = chain_of({0, 5, 10});
    chain.first_range()->set(new Rock(1));
    chain.last_range()->set(new Rock(2));
    // Removing the edge at 5 merges both ranges. The upper range's payload survives and the lower
    // one's is deleted.
    chain.remove(chain.first_range()->next_edge());
    EXPECT_EQ(values(chain), (std::vector<double>{0, 10}));
    EXPECT_EQ(id_of(chain.first_range()->data()), 1);
    EXPECT_EQ(check_chain(chain), 1);
  }
  {
    Ranges chain = chain_of({0, 5, 10});
    chain.first_range()->set(new Rock(1));
    chain.last_range()->set(new Rock(2));
    chain.remove(chain.last_range());
    EXPECT_EQ(values(chain), (std::vector<double>{0, 5}));
    EXPECT_EQ(id_of(chain.first_range()->data()), 1);
  }
  {
    Ranges chain = chain_of({0, 5, 10, 15});
    Range* middle = chain.first_range()->next_edge()->next_range();
    chain.first_range()->set(new Rock(1));
    middle->set(new Rock(2));
    chain.remove(middle);
    EXPECT_EQ(values(chain), (std::vector<double>{0, 10, 15}));
    EXPECT_EQ(id_of(chain.first_range()->data()), 1) << "the range above extends";
    chain.remove(chain.first_edge());
    EXPECT_EQ(values(chain), (std::vector<double>{10, 15}));
    // Removing the sole remaining range takes both its edges with it, so the chain ends up empty
    // and not with a lone edge.
    chain.remove(chain.first_range());
    EXPECT_EQ(chain.first_edge(), nullptr);
    chain.insert(1.0, new Pen(1));
    chain.remove(chain.first_edge());
    EXPECT_EQ(chain.first_edge(), nullptr);
  }
  EXPECT_EQ(g_live, live) << "removals delete payloads";
}

TEST(FloatingRanges, FindsByValueAndByDisplayedBorder)
{
  Ranges chain = chain_of({0, 5, 5.004, 10});
  Edge* second = chain.first_range()->next_edge();
  Edge* third = second->next_edge();
  third->set_delta(2, false);  // displayed at 7.004
  // Both close edges are within 0.01 of 5.003, and 5.004 is nearer, yet the upper one is returned:
  // order decides, not distance. Narrowing to 0.002 excludes 5 and leaves the third edge.
  EXPECT_EQ(chain.find_edge_value(5.003, 0.01), second) << "the first from the top";
  EXPECT_EQ(chain.find_edge_value(5.003, 0.002), third);
  EXPECT_EQ(chain.find_edge_value(6, 0.01), nullptr);
  EXPECT_EQ(chain.find_edge_border(7, 0.01), third);
  // The edge valued 5.004 is displayed at 7.004, and the nearest border, 5, is 0.004 away, so a
  // border search finds nothing.
  EXPECT_EQ(chain.find_edge_border(5.004, 0.001), nullptr);
  EXPECT_EQ(chain.find_range_value(5), chain.first_range()) << "borders belong to the upper range";
  EXPECT_EQ(chain.find_range_value(6), chain.last_range());
  EXPECT_EQ(chain.find_range_value(11), nullptr);
  EXPECT_EQ(chain.find_range_border(6), second->next_range()) << "5 .. 7.004 on the page";
  EXPECT_EQ(chain.find_range_border(8), chain.last_range());
  EXPECT_EQ(Ranges().find_range_value(1), nullptr);
}

TEST(FloatingRanges, MovingValuesAndDeltas)
{
  struct Case {
    std::vector<double> edges;
    double target, result;
  };
  // A moved edge stops 0.1 short of its neighbour, so 9.95 becomes 9.9 and -3 becomes 0.1. A move
  // smaller than the tolerance, such as 5 to 5.0004, is ignored.
  const Case cases[] = {
      {{0, 5, 10}, 9.95, 9.9},
      {{0, 5, 10}, -3, 0.1},
      {{0, 5, 10}, 7, 7},
      {{0, 5, 10}, 5.0004, 5},
      // A neighbour closer than 0.1 stops the move; it must not push the edge the other way
      // past its other neighbour.
      {{0, 0.05, 0.08}, 0.01, 0.05},
      {{0, 0.03, 0.08}, 0.07, 0.03},
  };
  for (const Case& c : cases) {
    Ranges chain = chain_of(c.edges);
    Edge* e = chain.first_range()->next_edge();
    e->set_value(c.target);
    EXPECT_NEAR(e->value(), c.result, 1e-12) << c.target;
  }
  Ranges single;
  // A lone edge has no neighbours to limit it, so it takes the value unchanged.
  single.insert(1.0, nullptr)->set_value(-4);
  EXPECT_EQ(single.first_edge()->value(), -4);

  Ranges chain = chain_of({0, 5, 10});
  Edge* e = chain.first_range()->next_edge();
  // With the flag true the displayed border is limited: 5 - 7 = -2 is held at 0.1, giving delta
  // -4.9. With false the delta is stored as given, even past a neighbour.
  e->set_delta(-7, true);
  EXPECT_NEAR(e->value() + e->delta(), 0.1, 1e-12);
  e->set_delta(9, true);
  EXPECT_NEAR(e->value() + e->delta(), 9.9, 1e-12);
  e->set_delta(-7, false);
  EXPECT_EQ(e->delta(), -7);
  e->set_delta(-7.0005, false);
  EXPECT_EQ(e->delta(), -7) << "the same delta is left alone";

  struct Moved {
    double delta;
    bool moved;
  };
  // The threshold is inclusive: 0.001 in either direction counts as moved and 0.0009 does not. The
  // edge value is 0, so the border passed in equals the delta.
  for (Moved m : {Moved{0.0009, false}, {0.001, true}, {-0.001, true}, {NAN, true}, {0, false}}) {
    Ranges one;
    Edge* top = one.insert(gx::Range{0, 1}, gx::Range{m.delta, 1}, nullptr)->prev_edge();
    if (std::isnan(m.delta)) top->set_delta(m.delta, false);
    EXPECT_EQ(top->moved(), m.moved) << m.delta;
  }
}

TEST(FloatingRanges, DensityCentreAndDistribute)
{
  // Runs of 1 to 4 thin ranges (minimum size 0.5 for gaps) between wide ones.
  const std::pair<int, int> runs[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}};
  // The expected index is thin / 2 rounded down, so an even run picks the lower of its two middle
  // ranges: four thin ranges give index 2, starting at 10.4.
  for (auto [thin, middle] : runs) {
    std::vector<double> edges{0, 10};
    for (int i = 1; i <= thin; ++i) edges.push_back(10 + 0.2 * i);
    edges.push_back(30);
    Ranges chain = chain_of(edges);
    const Range* centre = chain.find_density_center(Iterator<Range>(chain.first_range()));
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(centre->min(), 10 + 0.2 * middle, 1e-12) << thin << " thin";
  }
  EXPECT_EQ(chain_of({0, 10, 20}).find_density_center(Iterator<Range>()), nullptr);
  Ranges wide = chain_of({0, 10, 20});
  EXPECT_EQ(wide.find_density_center(Iterator<Range>(wide.first_range())), nullptr);

  Ranges chain = chain_of({0, 0.2, 0.4, 0.6});
  // Ranges without payload have a minimum size of 0.5, so the 0.2 steps widen to 0.5 from the
  // first edge on, with deltas 0, 0.3, 0.6 and 0.9. The values stay, which is why undistribute can
  // restore the borders.
  chain.distribute();
  expect_near(borders(chain), {0, 0.5, 1.0, 1.5});
  chain.undistribute();
  expect_near(borders(chain), {0, 0.2, 0.4, 0.6});
  for (Iterator<Edge> e(chain.first_edge()); e; ++e) EXPECT_EQ(e->delta(), 0);

  // A kick pushes a row of ranges at their minimum size ahead of it.
  Ranges row = chain_of({0, 1, 1.5, 2, 5});
  // The edge at 1 moves to 1.2 and the two 0.5 ranges below it have no slack, so their edges move
  // by 0.2 as well; the last range has room and 5 stays.
  row.first_range()->next_edge()->kick(0.2);
  expect_near(borders(row), {0, 1.2, 1.7, 2.2, 5});
  // Pulled from 5 to 2, the last edge pushes the others up to 1.5, 1.0 and 0.5, each held 0.5 from
  // the next.
  row.last_edge()->kick(-3);
  expect_near(borders(row), {0, 0.5, 1.0, 1.5, 2});
}

TEST(FloatingRanges, CopiesAreDeepAndKeepEveryEdgeItsOwn)
{
  const int live = g_live;
  {
    Ranges source = chain_of({0, 5, 5.004, 10});
    source.first_range()->set(new Rock(1));
    source.first_edge()->set(new Pen(10));
    Edge* close = source.first_range()->next_edge();
    close->set(new Pen(11));
    // These deltas show the edges at 4 and 7.004 although their values differ by 0.004, so a copy
    // that mixed up the two close edges would be seen.
    close->set_delta(-1, false);
    close->next_edge()->set(new Pen(12));
    close->next_edge()->set_delta(2, false);

    Ranges copy(source);
    EXPECT_EQ(snapshot(copy), snapshot(source));
    EXPECT_EQ(check_chain(copy), 4);
    static_cast<Rock*>(copy.first_range()->data())->id = 99;
    EXPECT_EQ(id_of(source.first_range()->data()), 1) << "the copy's payloads are its own";

    Ranges assigned = chain_of({100, 200});
    assigned = source;
    EXPECT_EQ(snapshot(assigned), snapshot(source));
    // Self-assignment must not delete the payloads before copying them.
    assigned = assigned;
    EXPECT_EQ(snapshot(assigned), snapshot(source));

    Ranges single;
    single.insert(3.0, new Pen(5));
    Ranges single_copy(single);
    EXPECT_EQ(snapshot(single_copy), snapshot(single)) << "a lone edge keeps its payload";

    // Joining within the tolerance may leave a range whose top lies a hair below its bottom;
    // it copies like any other.
    Ranges hair = chain_of({5, 6});
    // The bottom 5.0006 joins the edge at 5 and takes its value, so the range runs from 5.0004
    // down to 5. Copying by re-inserting such a range could be refused as invalid.
    hair.insert(gx::Range{5.0004, 5.0006}, gx::Range::EMPTY, new Rock(7));
    Ranges hair_copy(hair);
    EXPECT_EQ(snapshot(hair_copy), snapshot(hair));
  }
  EXPECT_EQ(g_live, live);
}

// Thousands of random edits; after each the chain must hold together, and a refused edit must
// leave both the chain and the payload it was given as they were.
TEST(FloatingRanges, RandomEditsKeepTheChainWhole)
{
  const int live_before = g_live;
  // The fixed seed makes a failing step repeatable with the same library.
  std::mt19937 rng(2024);
  auto uniform = [&rng](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  // Stops at the last edge when n is too large. The callers check that the chain has edges before
  // using the result.
  auto nth_edge = [](const Ranges& c, int n) {
    Iterator<Edge> e(c.first_edge());
    for (int i = 0; i < n && e.get()->next_edge(); ++i) ++e;
    return e.get();
  };
  auto edge_count = [](const Ranges& c) {
    int n = 0;
    for (Iterator<Edge> e(c.first_edge()); e; ++e) ++n;
    return n;
  };
  // True when every edge is at least 0.2 from value.
  auto clear_of_edges = [](const Ranges& c, double v) {
    for (Iterator<Edge> e(c.first_edge()); e; ++e)
      if (std::fabs(e->value() - v) < 0.2) return false;
    return true;
  };

  Ranges chain;
  int next_id = 1;
  int failures = 0;
  for (int step = 0; step < 6000; ++step) {
    const Snapshot before = snapshot(chain);
    const int n = edge_count(chain);
    bool failed = false;
    // Declared outside the try block so that a refused payload can still be reached and deleted;
    // after a successful insert the chain owns it.
    RangeData* offered_range = nullptr;
    EdgeData* offered_edge = nullptr;
    try {
      // Values 10 and 11 fall through to the shrinking default and can only come up above 40
      // edges, which counters the growth from the inserting cases.
      switch (pick(n > 40 ? 12 : 10)) {
        case 0:
        // Two times in three the range touches the end exactly, otherwise it leaves a gap. One
        // time in eight it is shifted inwards by 1: with the last edge at 20 and no gap, the top
        // becomes 19 and the insert must fail.
        case 1: {  // a range at either end, now and then one that overlaps
          offered_range = new Rock(next_id++, uniform(0.2, 1.5));
          const double thick = uniform(0.2, 3);
          double top;
          if (!chain.first_edge())
            top = uniform(-10, 10);
          else if (pick(2))
            top = chain.last_edge()->value() + (pick(3) ? 0 : uniform(0.2, 2)) - (pick(8) ? 0 : 1);
          else
            top = chain.first_edge()->value() - thick - (pick(3) ? 0 : uniform(0.2, 2)) +
                  (pick(8) ? 0 : 1);
          chain.insert(gx::Range{top, top + thick}, gx::Range::EMPTY, offered_range);
          break;
        }
        case 2:
        case 3: {  // an edge, inside the chain or beyond; sometimes where one is
          // One time in four the value is exactly that of an existing edge. Otherwise a value
          // closer than 0.2 to some edge is replaced by one within 0.0009 of an edge, which the
          // tolerance must refuse.
          offered_edge = new Pen(next_id++);
          double v = uniform(-15, 15);
          if (n > 0 && pick(4) == 0)
            v = nth_edge(chain, pick(n))->value();
          else if (!clear_of_edges(chain, v))
            v = nth_edge(chain, pick(n))->value() + uniform(-0.0009, 0.0009);
          chain.insert(v, offered_edge);
          break;
        }
        case 4:  // attach
          offered_range = new Rock(next_id++);
          if (n > 0) {
            const double v =
                uniform(chain.first_edge()->value() - 5, chain.last_edge()->value() + 5);
            const double lo = chain.first_edge()->value(), hi = chain.last_edge()->value();
            // The range reaches past both ends, so either side can be extended; a position that
            // falls inside the chain must be refused.
            chain.insert(v, gx::Range{lo - uniform(0.2, 3), hi + uniform(0.2, 3)}, offered_range);
          } else {
            chain.insert(0, gx::Range{0, 1}, offered_range);
          }
          break;
        case 5:
          if (n > 0) nth_edge(chain, pick(n))->set_value(uniform(-20, 20));
          break;
        case 6:
          if (n > 0) nth_edge(chain, pick(n))->kick(uniform(-2, 2));
          break;
        case 7:
          pick(3) ? chain.distribute() : chain.undistribute();
          break;
        case 8: {
          // The copy dies at the end of this case, taking its clones with it, so the count at the
          // end of the step still matches the chain's payloads.
          Ranges copy(chain);
          EXPECT_EQ(snapshot(copy), before);
          check_chain(copy);
          if (pick(2)) chain = copy;
          break;
        }
        case 9:
          if (n > 1) {
            // Picking from n - 1 leaves out the last edge, which has no range below it.
            Range* r = nth_edge(chain, pick(n - 1))->next_range();
            if (pick(2))
              r->set(new Rock(next_id++, uniform(0.2, 1.5)));
            else
              nth_edge(chain, pick(n))->set(pick(2) ? new Pen(next_id++) : nullptr);
          }
          break;
        default:  // shrink
          if (pick(2) && n > 1)
            chain.remove(nth_edge(chain, pick(n - 1))->next_range());
          else if (n > 0)
            chain.remove(nth_edge(chain, pick(n)));
      }
    } catch (const io::Error&) {
      failed = true;
    } catch (const std::runtime_error&) {
      failed = true;
    }
    if (failed) {
      ++failures;
      ASSERT_EQ(snapshot(chain), before) << "step " << step;
      if (offered_range) {
        // The payload must not point at a range before it is deleted here, or the chain might
        // still hold it.
        ASSERT_EQ(offered_range->range(), nullptr);
        delete offered_range;
      }
      if (offered_edge) {
        ASSERT_EQ(offered_edge->edge(), nullptr);
        delete offered_edge;
      }
    }
    const int payloads = check_chain(chain);
    // check_chain reports with non-fatal expectations, so this stops at the first broken step and
    // names it, before later edits blur the cause.
    ASSERT_FALSE(::testing::Test::HasFailure()) << "step " << step;
    // Live objects must equal the payloads reachable in the chain: more means a leak, fewer means
    // something was deleted while still linked.
    ASSERT_EQ(g_live - live_before, payloads) << "step " << step;
  }
  // Guards against a run in which hardly any edit is refused, which would leave the rollback
  // checks above almost untested.
  EXPECT_GT(failures, 100) << "the refusals were exercised";
  chain.clear();
  EXPECT_EQ(g_live, live_before);
}

}  // namespace
