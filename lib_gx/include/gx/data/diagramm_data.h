#pragma once
// The three kinds of well-log series: samples at a constant depth step (SDiagrammData, the
// form of LAS curves), free depth/value pairs (DDiagrammData) and values that hold over depth
// intervals (HistogrammData). Depths and values are in the units of the data; NaN marks a
// missing value. A depth is turned into a sample index by rounding halves away from zero.

#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include <gx/core/geometry.h>

namespace gx {

class SDiagrammData {
 public:
  // Growing past this many samples raises io::Error rather than allocating without bound.
  static constexpr std::size_t MaxSize = 64u * 1024u * 1024u;

  // Throws io::Error when the step is zero, negative or not finite.
  explicit SDiagrammData(double step);

  // Depth of sample 0; NaN while there are no samples.
  double start() const { return m_start; }
  // Moves the whole series; throws io::Error for a depth that is not finite while there are
  // samples.
  void set_start(double depth);
  double step() const { return m_step; }

  std::size_t size() const { return m_buffer.size() - m_first; }
  bool empty() const { return size() == 0; }
  // Sample i lies at start + i * step.
  double operator[](std::size_t i) const { return m_buffer[m_first + i]; }
  double& operator[](std::size_t i) { return m_buffer[m_first + i]; }
  const double* begin() const { return m_buffer.data() + m_first; }
  const double* end() const { return m_buffer.data() + m_buffer.size(); }

  // Range::EMPTY without samples; every sample for an invalid depths; otherwise the samples
  // from the index of depths.min up to, not including, the index of depths.max.
  Range value_range(const Range& depths) const;
  // NaN outside the samples; with interpolate, the line towards the neighbour on the side of
  // the depth (NaN when that neighbour is missing).
  double get_value(double depth, bool interpolate) const;
  // No samples and start NaN; the step stays.
  void clear();
  // Re-indexes by k places keeping every kept sample at its depth; samples shifted out are
  // lost and the count stays.
  void move(int k);
  // Makes the samples cover depths; an invalid depths clears. A lower end that moves
  // re-anchors the series exactly at depths.min. Throws io::Error (series unchanged) for an
  // infinite end or a result above MaxSize.
  void resize(const Range& depths);
  // Stores value at depth, growing the series as needed; returns the index used. A depth
  // below the start re-anchors the series there. Throws io::Error (series unchanged) for a
  // depth that is not finite or a result above MaxSize.
  int add(double depth, double value);
  // Removes missing samples at both ends; all missing clears.
  void trim();
  // Takes samples as the whole series, sample 0 at start: no copy of a long column. Throws
  // io::Error (series unchanged) for a start that is not finite or samples above MaxSize.
  void adopt(std::vector<double> samples, double start);

 private:
  // The rounded index of a depth, as a double so that far depths do not overflow.
  double index_of(double depth) const;
  void set_size(double count, double first_old_index, double new_start);

  double m_start;
  double m_step;
  // The samples are m_buffer[m_first ...]; the room in front lets a series grow towards
  // smaller depths without moving every sample each time.
  std::vector<double> m_buffer;
  std::size_t m_first = 0;
};

class DDiagrammData {
 public:
  using Map = std::map<double, double>;
  using const_iterator = Map::const_iterator;

  // Adds a pair; a depth already present keeps its first value (false then). A NaN depth has
  // no place in the order and raises io::Error.
  bool insert(double depth, double value);
  const Map& points() const { return m_points; }
  const_iterator begin() const { return m_points.begin(); }
  const_iterator end() const { return m_points.end(); }
  std::size_t size() const { return m_points.size(); }
  bool empty() const { return m_points.empty(); }

  // (first depth, last depth); Range::EMPTY when empty.
  Range depth_range() const;
  // Values of the pairs with depths.min <= depth <= depths.max; of every pair when depths is
  // not valid.
  Range value_range(const Range& depths) const;
  double get_value(double depth, bool interpolate) const;
  // The first depth strictly deeper; NaN when none.
  double next_depth(double depth) const;
  // Drops the pairs before the first and after the last value that is not NaN.
  void trim();
  // Moves every pair by depth - first depth; throws io::Error for a depth that is not finite.
  void set_start_depth(double depth);

 private:
  Map m_points;
};

class HistogrammData {
 public:
  struct Point {
    Range range;  // from the top (min) to the bottom (max)
    double value = NaN;
  };
  // By range.min; a NaN min sorts last so that the order stays strict.
  struct Order {
    bool operator()(const Point& a, const Point& b) const;
  };
  using Set = std::set<Point, Order>;
  using const_iterator = Set::const_iterator;

  const_iterator begin() const { return m_points.begin(); }
  const_iterator end() const { return m_points.end(); }
  std::size_t size() const { return m_points.size(); }
  bool empty() const { return m_points.empty(); }

  // The value of the first interval in order that contains depth (borders included, so the
  // upper of two touching intervals wins); NaN when none.
  double get_value(double depth) const;
  // (min of the first, max of the last interval); Range::EMPTY when empty.
  Range depth_range() const;
  // Values of the intervals that overlap or touch depths; of every interval when depths is
  // not valid.
  Range value_range(const Range& depths) const;
  // Raises io::Error, set unchanged, when the interval crosses one already there (touching is
  // fine); an interval with exactly the same top as one already there is not inserted.
  void add(const Point& point);
  // Moves every interval by depth - (min of the first); throws io::Error for a depth that is
  // not finite.
  void set_start_depth(double depth);

 private:
  Set m_points;
};

}  // namespace gx
