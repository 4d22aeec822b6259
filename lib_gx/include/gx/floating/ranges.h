#pragma once
// A chain of touching depth intervals kept as alternating edges and ranges: first edge,
// range, edge, range, ..., last edge. An edge has a true value (its depth) and a displacement
// (delta) used only for display; ranges and edges carry optional owned payloads whose concrete
// kinds belong to the document model. distribute() spreads the displayed borders of ranges
// too thin to read, leaving the true depths alone. Values and sizes are in depth units; two
// values coincide by gx::same().

#include <memory>

#include <gx/core/geometry.h>

namespace gx::floating {

class Edge;
class Range;

// Payload of a range. A copy belongs to no range until a range takes it.
class RangeData {
 public:
  RangeData() = default;
  RangeData(const RangeData&) {}
  RangeData& operator=(const RangeData&) { return *this; }
  virtual ~RangeData();
  virtual RangeData* clone() const = 0;
  // The smallest displayed size the range should get.
  virtual double minsize() const;

  Range* range() const { return m_range; }

 private:
  friend class Range;
  Range* m_range = nullptr;
};

// Payload of an edge. A copy belongs to no edge until an edge takes it.
class EdgeData {
 public:
  EdgeData() = default;
  EdgeData(const EdgeData&) {}
  EdgeData& operator=(const EdgeData&) { return *this; }
  virtual ~EdgeData();
  virtual EdgeData* clone() const = 0;

  Edge* edge() const { return m_edge; }

 private:
  friend class Edge;
  Edge* m_edge = nullptr;
};

class Edge {
 public:
  // Takes data (may be null).
  explicit Edge(double value, double delta = 0, EdgeData* data = nullptr);
  Edge(const Edge&) = delete;
  Edge& operator=(const Edge&) = delete;
  // Deletes the payload; does not unlink the edge.
  virtual ~Edge();

  Range* prev_range() const { return m_prev; }
  Range* next_range() const { return m_next; }
  double value() const { return m_value; }
  double delta() const { return m_delta; }
  EdgeData* data() const { return m_data.get(); }

  // The far edges of the next and prev ranges; null without that range.
  Edge* next_edge() const;
  Edge* prev_edge() const;
  // The delta is not the same as 0 (a NaN delta counts as moved).
  bool moved() const;
  // Moves the true border; it stays at least 0.1 away from the neighbour it moves towards,
  // and never moves the other way.
  void set_value(double v);
  // Moves the displayed border; with clamp it stays at least 0.1 from the displayed border
  // of the neighbour it moves towards.
  void set_delta(double d, bool clamp);
  // Deletes the old payload and takes the new one (may be null).
  void set(EdgeData* data);
  // Moves the displayed border by d and pushes the ranges ahead of it that would get smaller
  // than their minimum size, leaving each exactly at its minimum size.
  void kick(double d);

 private:
  friend class Range;
  friend class Ranges;
  Range* m_prev = nullptr;
  Range* m_next = nullptr;
  double m_value;
  double m_delta;
  std::unique_ptr<EdgeData> m_data;
};

class Range {
 public:
  // Links both edges to this range; takes data (may be null).
  Range(Edge* prev, Edge* next, RangeData* data = nullptr);
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;
  // Unlinks both edges from this range and deletes the payload.
  virtual ~Range();

  Edge* prev_edge() const { return m_prev; }
  Edge* next_edge() const { return m_next; }
  RangeData* data() const { return m_data.get(); }

  // Unlinks the old edge on that side and links the new one.
  void set_prev(Edge* edge);
  void set_next(Edge* edge);
  // The true borders: the values of the prev and next edges.
  double min() const { return m_prev->value(); }
  double max() const { return m_next->value(); }
  // Where the range is displayed: each value plus its delta.
  gx::Range borders() const;
  void set_borders(const gx::Range& b);
  // Deletes the old payload and takes the new one (may be null).
  void set(RangeData* data);
  // 0.5 for a gap (no payload), otherwise the payload's.
  double minsize() const;

 private:
  Edge* m_prev;
  Edge* m_next;
  std::unique_ptr<RangeData> m_data;
};

// A position in a chain; the end is null.
template <class T>
class Iterator {
 public:
  explicit Iterator(T* pos = nullptr) : m_pos(pos) {}
  T* get() const { return m_pos; }
  T& operator*() const { return *m_pos; }
  T* operator->() const { return m_pos; }
  explicit operator bool() const { return m_pos != nullptr; }
  Iterator& operator++();
  bool operator==(const Iterator& o) const { return m_pos == o.m_pos; }
  bool operator!=(const Iterator& o) const { return m_pos != o.m_pos; }

 private:
  T* m_pos;
};

// The next range is the next edge's next range.
template <>
inline Iterator<Range>& Iterator<Range>::operator++()
{
  Edge* e = m_pos->next_edge();
  m_pos = e ? e->next_range() : nullptr;
  return *this;
}

// The next edge is the next range's next edge.
template <>
inline Iterator<Edge>& Iterator<Edge>::operator++()
{
  m_pos = m_pos->next_edge();
  return *this;
}

// The chain owns every edge, range and payload in it. A failed operation leaves the chain as
// it was and a payload passed to it stays the caller's; on success the chain owns it.
class Ranges {
 public:
  Ranges() = default;
  // Copies every edge and range with its value, delta and a clone of its payload.
  Ranges(const Ranges& other);
  Ranges& operator=(const Ranges& other);
  virtual ~Ranges();

  // Both null when empty, equal with one edge and no range.
  Edge* first_edge() const { return m_first; }
  Edge* last_edge() const { return m_last; }
  // Null for an empty chain and for a single edge.
  Range* first_range() const;
  Range* last_range() const;

  // A range with its true borders and its displayed borders (shown, ignored when invalid),
  // joined to the first or last edge when it ends or starts on it, otherwise before or after
  // the chain with a gap range. Throws io::Error for an invalid range and io::FmtError for a
  // range that would go inside the chain.
  Range* insert(const gx::Range& range, const gx::Range& shown, RangeData* data);
  // Attaches a range after the last edge (value above it, the range ending at range.max) or
  // before the first (value below it, starting at range.min). Throws io::Error for a value
  // within the chain.
  Range* insert(double value, const gx::Range& range, RangeData* data);
  // A new edge: at either end with a gap range, or splitting the range that holds the value,
  // the new lower part getting a clone of its payload. Throws std::runtime_error where an
  // edge exists already or for a NaN value.
  Edge* insert(double value, EdgeData* data);
  // Deletes the edge together with the range on its larger side (the smaller one extends).
  void remove(Edge* edge);
  // Deletes the range with its prev edge (the range above extends); at the ends, with its
  // outer edge.
  void remove(Range* range);
  void clear();

  // The first range from the top whose true borders contain v.
  Range* find_range_value(double v) const;
  // The first range whose displayed borders contain v.
  Range* find_range_border(double v) const;
  // The first edge from the top whose value differs from v by less than tolerance (two NaN
  // match).
  Edge* find_edge_value(double v, double tolerance) const;
  // The same with the displayed border.
  Edge* find_edge_border(double v, double tolerance) const;

  void assign(const Ranges& other);
  // Widens every run of ranges thinner than their minimum size around its middle, pushing the
  // neighbours aside, then brings the outer edges back onto their values.
  void distribute();
  void undistribute();
  // The middle of the first run of thin ranges from it on; null when none is thin.
  Range* find_density_center(Iterator<Range> it) const;

 private:
  void swap(Ranges& other) noexcept;

  Edge* m_first = nullptr;
  Edge* m_last = nullptr;
};

}  // namespace gx::floating
