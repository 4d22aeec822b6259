#pragma once
// The payloads of a rock column. Each interval of the column's chain carries a RockRange: the
// glyph layers of that interval. For drawing, the column regroups the layers by glyph into
// rock levels: one RockLevel per glyph, a chain of that glyph's intervals, each carrying a
// RockLevelRange with the positions of its pictures. Depths in depth units, lengths in mm.

#include <memory>
#include <vector>

#include <boost/iterator/indirect_iterator.hpp>

#include <gx/floating/ranges.h>

#include <krb/rock/layers.h>

namespace krb {

class BodyRock;

namespace rock {
class Glyph;
}

class RockRange : public gx::floating::RangeData {
 public:
  // No layers, a 1 x 1 mm cell, a zero area, min_size 0.1.
  RockRange() = default;

  // Every layer (positions, cut flag, name) with the cell size, area and min_size; the copy's
  // layers are bound again at its next update, so it draws nothing before.
  RockRange* clone() const override { return new RockRange(*this); }
  double minsize() const override { return m_min_size; }

  rock::Layers& layers() { return m_layers; }
  const rock::Layers& layers() const { return m_layers; }
  // The smallest depth extent of the interval: the height of the largest pattern cell.
  double min_size() const { return m_min_size; }
  void set_min_size(double size) { m_min_size = size; }

  // Binds the layers to the column's catalogue and fits them into the interval's rectangle
  // (the column's width by the interval's shown height, centred on the origin), then takes
  // min_size from the largest cell. Nothing outside a document or while the payload is on no
  // interval.
  void update(const BodyRock& column);

 private:
  rock::Layers m_layers;
  double m_min_size = 0.1;
};

// One interval of a rock level: where the glyph's pictures lie in it.
class RockLevelRange : public gx::floating::RangeData {
 public:
  explicit RockLevelRange(const rock::Layout& layout) : m_layout(layout) {}

  RockLevelRange* clone() const override { return new RockLevelRange(*this); }

  const rock::Layout& layout() const { return m_layout; }

 private:
  rock::Layout m_layout;
};

// One glyph's share of a rock column: the chain of the intervals it fills.
class RockLevel : public gx::floating::Ranges {
 public:
  explicit RockLevel(const rock::Glyph* glyph) : m_glyph(glyph) {}

  // The catalogue's glyph, not owned.
  const rock::Glyph* glyph() const { return m_glyph; }
  // The glyph's level; -1 without a glyph.
  int level() const;

  // Adds the interval with a copy of the layout. A glyph of level 2 or less extends its last
  // interval instead when the new one starts where that one ends (within 0.001), so that
  // fills and hatches run on across touching intervals.
  void insert(const gx::floating::Range& interval, const rock::Layout& layout);

 private:
  const rock::Glyph* m_glyph;
};

// The rock levels of a column, in order; deleting the list deletes the levels.
class RockLevels {
  using Levels = std::vector<std::unique_ptr<RockLevel>>;

 public:
  using iterator = boost::indirect_iterator<Levels::iterator>;
  using const_iterator = boost::indirect_iterator<Levels::const_iterator>;

  iterator begin() { return m_levels.begin(); }
  iterator end() { return m_levels.end(); }
  const_iterator begin() const { return m_levels.begin(); }
  const_iterator end() const { return m_levels.end(); }
  std::size_t count() const { return m_levels.size(); }
  RockLevel& operator[](std::size_t index) { return *m_levels[index]; }
  const RockLevel& operator[](std::size_t index) const { return *m_levels[index]; }
  void clear() { m_levels.clear(); }

  // The level of that glyph (the same pointer), appended empty when there is none.
  RockLevel& get_level(const rock::Glyph* glyph);
  // Files the interval under the level of every bound layer of its rock payload, in layer
  // order; nothing for an interval without a rock payload.
  void insert(const gx::floating::Range& interval);
  // Lowest glyph level first; levels of equal rank keep their order, so pictures repeat.
  void sort();

 private:
  Levels m_levels;
};

}  // namespace krb
