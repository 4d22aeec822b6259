/*
 * Keeps edges and ranges in one alternating chain along an axis, linked both ways by plain
 * pointers, with each range lying between two edges. An edge has a value and a delta, and their
 * sum is the border that is shown. Ranges owns the nodes through its two end edges; inserting adds
 * at an end or splits a range, removing joins what is left. distribute shifts deltas until thin
 * ranges reach their minsize and undistribute sets them back to zero; neither touches the values.
 */
#include <gx/floating/ranges.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include <io/error.h>
#include <io/translator.h>

namespace gx::floating {

namespace {

// How close a moved border may come to the neighbour it moves towards.
constexpr double MIN_GAP = 0.1;

}  // namespace

// ---- payloads -----------------------------------------------------------------------------

RangeData::~RangeData() = default;

double RangeData::minsize() const
{
  return 1.0;
}

EdgeData::~EdgeData() = default;

// ---- Edge ---------------------------------------------------------------------------------

Edge::Edge(double value, double delta, EdgeData* data) : m_value(value), m_delta(delta)
{
  set(data);
}

Edge::~Edge() = default;

// Edges link to ranges, not to one another, so the way to the neighbour leads through the range
// between them; null at the end of the chain.
Edge* Edge::next_edge() const
{
  return m_next ? m_next->next_edge() : nullptr;
}

Edge* Edge::prev_edge() const
{
  return m_prev ? m_prev->prev_edge() : nullptr;
}

bool Edge::moved() const
{
  return !same(m_delta, 0);
}

void Edge::set_value(double v)
{
  if (same(v, m_value)) return;
  double value = v;
  if (v < m_value && m_prev) {
    // Never past the neighbour's value + 0.1, and never upwards: a neighbour already closer
    // than that must not push the edge past the one on its other side.
    value = std::min(std::max(v, m_prev->prev_edge()->value() + MIN_GAP), m_value);
  } else if (v > m_value && m_next) {
    // With the next edge at 20, an edge at 15 asked for 25 stops at 19.9; with the next edge at
    // 15.05 it stays at 15.
    value = std::max(std::min(v, m_next->next_edge()->value() - MIN_GAP), m_value);
  }
  m_value = value;
}

// Clamping compares shown borders, not values. With value 10 and the next edge at 20 with delta
// -3, a delta of 9 asks for border 19, is held at 16.9 and is stored as 6.9.
void Edge::set_delta(double d, bool clamp)
{
  if (same(d, m_delta)) return;
  if (!clamp) {
    m_delta = d;
    return;
  }
  double border = m_value + d;
  if (d < m_delta && m_prev) {
    const Edge* q = m_prev->prev_edge();
    border = std::max(border, q->value() + q->delta() + MIN_GAP);
  } else if (d > m_delta && m_next) {
    const Edge* q = m_next->next_edge();
    border = std::min(border, q->value() + q->delta() - MIN_GAP);
  }
  m_delta = border - m_value;
}

void Edge::set(EdgeData* data)
{
  m_data.reset(data);
  if (data) data->m_edge = this;
}

void Edge::kick(double d)
{
  m_delta += d;
  // An edge that moved by 3 from 10 leaves a range of 10 - 14 only 1 wide; with a minsize of 2 its
  // far edge is pushed by 1 to 15, and the next range is looked at in turn. The first range that
  // is wide enough ends the walk.
  if (d > 0) {
    // Push the ranges below while they are thinner than their minimum.
    for (Range* n = m_next; n;) {
      const gx::Range b = n->borders();
      const double m = n->minsize();
      if (m <= b.max - b.min) break;
      const double push = m - (b.max - b.min);
      Edge* e = n->next_edge();
      e->m_delta += push;
      if (!(push > 0)) break;
      n = e->m_next;
    }
  } else if (d < 0) {
    for (Range* p = m_prev; p;) {
      const gx::Range b = p->borders();
      const double m = p->minsize();
      if (m <= b.max - b.min) break;
      const double push = (b.max - b.min) - m;
      Edge* e = p->prev_edge();
      e->m_delta += push;
      if (!(push < 0)) break;
      p = e->m_prev;
    }
  }
}

// ---- Range --------------------------------------------------------------------------------

Range::Range(Edge* prev, Edge* next, RangeData* data) : m_prev(prev), m_next(next)
{
  // Whatever the edges linked to before is overwritten, which lets a split put the new range in
  // place first and shorten the old one afterwards.
  m_prev->m_next = this;
  m_next->m_prev = this;
  set(data);
}

Range::~Range()
{
  // An edge already relinked to another range keeps that link.
  if (m_prev && m_prev->m_next == this) m_prev->m_next = nullptr;
  if (m_next && m_next->m_prev == this) m_next->m_prev = nullptr;
}

void Range::set_prev(Edge* edge)
{
  if (m_prev && m_prev->m_next == this) m_prev->m_next = nullptr;
  m_prev = edge;
  m_prev->m_next = this;
}

// The old edge loses its link only while it still points here. After a split it already belongs to
// the new range, and clearing it would cut the chain.
void Range::set_next(Edge* edge)
{
  if (m_next && m_next->m_prev == this) m_next->m_prev = nullptr;
  m_next = edge;
  m_next->m_prev = this;
}

gx::Range Range::borders() const
{
  return gx::Range{m_prev->value() + m_prev->delta(), m_next->value() + m_next->delta()};
}

void Range::set_borders(const gx::Range& b)
{
  // Not clamped, because the ends move one after the other: going from 10 - 20 to 30 - 40, the
  // first would be held at 19.9 by the old place of the second. Keeping the borders in order is up
  // to the caller.
  m_prev->set_delta(b.min - m_prev->value(), false);
  m_next->set_delta(b.max - m_next->value(), false);
}

void Range::set(RangeData* data)
{
  m_data.reset(data);
  if (data) data->m_range = this;
}

double Range::minsize() const
{
  // A range without a payload, such as a gap, makes do with half the default of RangeData.
  return m_data ? m_data->minsize() : 0.5;
}

// ---- Ranges -------------------------------------------------------------------------------

Ranges::Ranges(const Ranges& other)
{
  assign(other);
}

Ranges& Ranges::operator=(const Ranges& other)
{
  assign(other);
  return *this;
}

Ranges::~Ranges()
{
  clear();
}

void Ranges::swap(Ranges& other) noexcept
{
  std::swap(m_first, other.m_first);
  std::swap(m_last, other.m_last);
}

Range* Ranges::first_range() const
{
  // Null for an empty chain and also for a lone edge, which has no range yet.
  return m_first ? m_first->next_range() : nullptr;
}

Range* Ranges::last_range() const
{
  return m_last ? m_last->prev_range() : nullptr;
}

// Every new node is made before the chain is touched, and the payload is taken last, so that
// a failure (including running out of memory) leaves the chain and the payload as they were.
Range* Ranges::insert(const gx::Range& range, const gx::Range& shown, RangeData* data)
{
  if (!range.valid()) throw io::Error(io::Translator::tr("Range is invalid"));
  // The deltas carry the shown place: range 100 - 110 shown as 98 - 115 gives -2 and 5.
  const double dmin = shown.valid() ? shown.min - range.min : 0;
  const double dmax = shown.valid() ? shown.max - range.max : 0;

  Range* result = nullptr;
  if (!m_first) {
    auto a = std::make_unique<Edge>(range.min, dmin);
    auto b = std::make_unique<Edge>(range.max, dmax);
    result = new Range(a.get(), b.get());
    m_first = a.release();
    m_last = b.release();
  } else if (range.max < m_first->value()) {
    auto a = std::make_unique<Edge>(range.min, dmin);
    auto b = std::make_unique<Edge>(range.max, dmax);
    // Declared after its edges so that a failure destroys it first, while the edges its destructor
    // reaches into still exist.
    auto r = std::make_unique<Range>(a.get(), b.get());
    new Range(b.get(), m_first);  // the gap
    b.release();
    m_first = a.release();
    result = r.release();
  } else if (same(range.max, m_first->value())) {
    auto a = std::make_unique<Edge>(range.min, dmin);
    // The existing first edge is shared and keeps its own value and delta; range.max and dmax are
    // dropped.
    result = new Range(a.get(), m_first);
    m_first = a.release();
  } else if (range.min > m_last->value()) {
    auto a = std::make_unique<Edge>(range.min, dmin);
    auto b = std::make_unique<Edge>(range.max, dmax);
    auto r = std::make_unique<Range>(a.get(), b.get());
    new Range(m_last, a.get());  // the gap
    a.release();
    m_last = b.release();
    result = r.release();
  } else if (same(range.min, m_last->value())) {
    auto b = std::make_unique<Edge>(range.max, dmax);
    result = new Range(m_last, b.get());
    m_last = b.release();
  } else {
    throw io::FmtError(io::Translator::tr("Can't insert range (%.1f - %.1f) in a middle"),
                       range.min, range.max);
  }
  result->set(data);
  return result;
}

// Extends the chain to take in a value beyond its ends, starting at the end edge so that no gap
// arises: with a chain of 0 - 10, value 12 and range 8 - 15 add 10 - 15. On an empty chain the
// range goes in as given.
Range* Ranges::insert(double value, const gx::Range& range, RangeData* data)
{
  if (!m_first) return insert(range, gx::Range::EMPTY, data);
  if (value > m_last->value())
    return insert(gx::Range{m_last->value(), range.max}, gx::Range::EMPTY, data);
  if (value < m_first->value())
    return insert(gx::Range{range.min, m_first->value()}, gx::Range::EMPTY, data);
  throw io::Error(L"Error on inserting data outside of range");
}

Edge* Ranges::insert(double value, EdgeData* data)
{
  // A NaN edge would split the first range and break the order of the chain.
  if (std::isnan(value)) throw std::runtime_error("Edge value is not a number");
  auto e = std::make_unique<Edge>(value);
  if (!m_first) {
    m_first = m_last = e.get();
  } else if (value > m_last->value()) {
    new Range(m_last, e.get());
    m_last = e.get();
  } else if (value < m_first->value()) {
    new Range(e.get(), m_first);
    m_first = e.get();
  } else {
    Range* r = find_range_value(value);
    // A value equal to that of a lone edge finds no range, so null also means that the edge
    // exists.
    if (!r || same(value, r->min()) || same(value, r->max()))
      throw std::runtime_error("Edge already exists");
    // Both halves keep data: splitting 10 - 20 at 14 leaves the original payload on 10 - 14 and
    // gives the clone to 14 - 20.
    std::unique_ptr<RangeData> copy(r->data() ? r->data()->clone() : nullptr);
    Edge* old_next = r->next_edge();
    new Range(e.get(), old_next, copy.get());
    copy.release();
    r->set_next(e.get());
  }
  Edge* result = e.release();
  result->set(data);
  return result;
}

void Ranges::remove(Edge* e)
{
  assert(e && "e");
  if (e == m_first) {
    if (e == m_last) {
      m_first = m_last = nullptr;
    } else {
      Range* r = e->next_range();
      m_first = r->next_edge();
      delete r;
    }
  } else if (e == m_last) {
    Range* r = e->prev_range();
    m_last = r->prev_edge();
    delete r;
  } else {
    Range* below = e->next_range();
    // An inner edge takes the range below with it, payload included, and the range above grows
    // over the space. Relinking comes before the delete, so that the destructor of below finds the
    // far edge already taken and leaves its link alone.
    e->prev_range()->set_next(below->next_edge());
    delete below;
  }
  delete e;
}

void Ranges::remove(Range* r)
{
  Edge* prev = r->prev_edge();
  Edge* next = r->next_edge();
  if (prev == m_first && next == m_last) {
    // The range goes before its edges, since its destructor still writes to them.
    delete r;
    delete prev;
    delete next;
    m_first = m_last = nullptr;
  } else if (prev == m_first) {
    m_first = next;
    delete r;
    delete prev;
  } else if (next == m_last) {
    m_last = prev;
    delete r;
    delete next;
  } else {
    // With edges 10, 20, 30 and 40, removing 20 - 30 deletes edge 20 and stretches 10 - 20 to 10 -
    // 30.
    prev->prev_range()->set_next(next);
    delete r;
    delete prev;
  }
}

void Ranges::clear()
{
  while (m_last) remove(m_last);
}

Range* Ranges::find_range_value(double v) const
{
  for (Iterator<Range> it(first_range()); it; ++it)
    if (gx::Range{it->min(), it->max()}.contains(v)) return it.get();
  return nullptr;
}

// Searches by shown place, so once deltas are set the result can differ from that of
// find_range_value.
Range* Ranges::find_range_border(double v) const
{
  for (Iterator<Range> it(first_range()); it; ++it)
    if (it->borders().contains(v)) return it.get();
  return nullptr;
}

// Returns the first edge within the tolerance in chain order, even if a later one is closer.
Edge* Ranges::find_edge_value(double v, double tolerance) const
{
  for (Iterator<Edge> it(m_first); it; ++it)
    if (gx::same(it->value(), v, tolerance)) return it.get();
  return nullptr;
}

Edge* Ranges::find_edge_border(double v, double tolerance) const
{
  for (Iterator<Edge> it(m_first); it; ++it)
    if (gx::same(it->value() + it->delta(), v, tolerance)) return it.get();
  return nullptr;
}

// Builds the copy edge by edge beside the source, so every value, delta and payload lands on
// its own edge however close two edges lie, and the chain changes only once the copy is whole.
void Ranges::assign(const Ranges& other)
{
  if (&other == this) return;
  Ranges copy;
  for (Iterator<Edge> it(other.m_first); it; ++it) {
    auto e = std::make_unique<Edge>(it->value(), it->delta());
    if (it->data()) e->set(it->data()->clone());
    if (!copy.m_first) {
      copy.m_first = copy.m_last = e.release();
      continue;
    }
    const Range* source = it->prev_range();
    std::unique_ptr<RangeData> range_data(source->data() ? source->data()->clone() : nullptr);
    new Range(copy.m_last, e.get(), range_data.get());
    range_data.release();
    copy.m_last = e.release();
  }
  // The local copy now holds the old chain and frees it on return; after a failure further up it
  // would free the half-built one.
  swap(copy);
}

// Returns the middle of the next unbroken run of ranges thinner than their minsize, or null if
// there is none. The candidate steps on at every second thin range, so a run of 5 gives its 3rd
// and a run of 4 also its 3rd.
Range* Ranges::find_density_center(Iterator<Range> it) const
{
  Range* candidate = nullptr;
  int run = 0;
  for (; it; ++it) {
    const gx::Range b = it->borders();
    const bool thin = it->minsize() > b.max - b.min;
    if (!thin) {
      if (run > 0) break;
      continue;
    }
    ++run;
    if (run == 1)
      candidate = it.get();
    else if (run % 2 == 0)
      candidate = candidate->next_edge()->next_range();
  }
  return candidate;
}

void Ranges::distribute()
{
  if (!m_first) return;
  Range* c = find_density_center(Iterator<Range>(first_range()));
  while (c) {
    const gx::Range b = c->borders();
    const double grow = c->minsize() - (b.max - b.min);
    // Half the missing size goes to each side, and kick passes it on to the neighbours. The search
    // then resumes after this range.
    c->prev_edge()->kick(-grow / 2);
    c->next_edge()->kick(grow / 2);
    c = find_density_center(++Iterator<Range>(c));
  }
  // Brings the outer edges back to their values, pushing inwards. The first edge comes last and so
  // wins when space is short: edges 0, 0.5 and 1 with two minsizes of 1 end up shown at 0, 1 and
  // 2.
  if (m_last->delta() > 0) m_last->kick(-m_last->delta());
  if (m_first->delta() < 0) m_first->kick(-m_first->delta());
}

void Ranges::undistribute()
{
  for (Iterator<Edge> it(m_first); it; ++it) it->m_delta = 0;
}

}  // namespace gx::floating
