#pragma once
// Turns a curve's data, fed in increasing depth, into its view cache: the curve clipped in
// depth to the track and wrapped around horizontally, the fills on both sides of the fill
// value and the fill line. The kinds feed their data through add(), add_series() and gap();
// the per-point path is inline because a curve may hold millions of samples, and the lists of
// the view before are taken over, so that laying unchanged data out again takes no new
// memory.
//
// What keeps the work bounded whatever the data: a point is placed only when its page x is
// finite and at most MaxWidthsOut track widths outside the track, otherwise it is a gap like
// a NaN value; a line segment wraps at most once; and when the fill pieces of one curve pass
// FillPointsPerSample points a sample (plus FillPointsBase), the curve is left without fill
// polygons instead of being cut into ever more slivers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>

#include <krb/curve/curve.h>
#include <krb/detail/depth_scaler.h>

namespace krb::curve {

class ViewBuilder {
 public:
  static constexpr double MaxWidthsOut = 1000;
  // Points the lines hold before they grow to the size the rest of the data can give them.
  static constexpr std::size_t LongLine = 4096;
  static constexpr std::size_t FillPointsPerSample = 64;
  static constexpr std::size_t FillPointsBase = std::size_t(1) << 16;

  // Builds into cache, taking over the memory of spare's lists where it can; samples: how many
  // values the data will feed at most.
  ViewBuilder(const Curve& curve, const gx::Rect& track, Curve::ViewCache& cache,
              Curve::ViewCache& spare, std::size_t samples);
  ViewBuilder(const ViewBuilder&) = delete;
  ViewBuilder& operator=(const ViewBuilder&) = delete;

  // False for a track without a finite, positive width: nothing is to be fed then.
  bool active() const { return m_active; }
  // One value at one depth; false once the data has passed the track's bottom, after which
  // nothing more is to be fed.
  bool add(double depth, double value)
  {
    ++m_fed;
    if (m_value_log && !(value > 0)) {
      gap();
      return true;
    }
    return add_position(m_values.to_mm(value),
                        m_depth_log ? m_depths.to_mm(depth) : m_linear.to_mm(depth));
  }
  // Values at depths start + i step, one after the other, up to the track's bottom.
  void add_series(const double* values, std::size_t count, double start, double step);
  // A break in the data: the line, the fills and the fill line end here.
  void gap();
  // Ends what is open.
  void finish();

 private:
  // The lists of the view before, in order: the next one, emptied but with its memory; an
  // empty list when none is left.
  struct Pool {
    std::vector<gx::Points2>* lists;
    std::size_t next = 0;
    gx::Points2 take();
  };

  // A value's page position; false once the data has passed the track's bottom.
  bool add_position(double x, double y)
  {
    if (!(x >= m_far_left && x <= m_far_right)) {
      gap();
      return true;
    }
    const gx::Point2 p(x, y);
    // Past the top and not yet past the bottom, a point crosses neither.
    if (m_passed_top && m_top <= y && y <= m_bottom) {
      add_inside(p);
      m_last = p;
      return true;
    }
    add_point(p);
    return !m_passed_bottom;
  }

  // Depth clipping: the crossings with the top and the bottom are added once each.
  void add_point(const gx::Point2& p);

  void add_inside(const gx::Point2& q)
  {
    const double g = q.x - m_kw;
    const bool open = m_lines.open_size() > 0;
    if (open && g >= m_x && g <= m_right) {
      put({g, q.y});
    } else if (!open)
      start_line(q);
    else
      wrap_line(q, g);
    if (m_fills) add_fill(q);
    if (m_fill_line) {
      if (std::isnan(m_span.min)) m_span.min = q.y;
      m_span.max = q.y;
    }
  }

  // A point on the end of the open line.
  void put(const gx::Point2& p)
  {
    if (m_line.size() == m_line.capacity()) grow_line();
    m_line.push_back(p);
  }
  // Room for the points still to come, as many as the data gave so far a sample.
  void grow_line();
  // Room for the lines still to come, in the same way.
  void grow_lines();
  // What a list of size entries will come to when the data still to come gives as many a
  // sample as it did so far, and a quarter more at least.
  std::size_t room_for_rest(std::size_t size) const;
  void start_line(const gx::Point2& q);
  void wrap_line(const gx::Point2& q, double g);
  void flush_line();
  void add_fill(const gx::Point2& q);
  void flush_fills();
  void flush_fill(gx::Points2& polygon, Pool& pool, std::vector<gx::Points2>& target);
  void flush_fill_line();
  // Cuts a fill polygon at the track's edges and moves the pieces outside into the track; a
  // polygon inside goes into target whole, in memory from the pool. The polygon may go on as
  // a piece of its own, leaving an empty list.
  void wrap_fill(gx::Points2& polygon, Pool& pool, std::vector<gx::Points2>& target);
  // Lists of cut pieces kept for the next polygon, so that cutting takes little new memory.
  gx::Points2 recycled();
  void recycle(gx::Points2&& points);
  // The parts of a polygon cut at a vertical line, the left ones moved by one dx and the right
  // ones by another, and how many points they hold in all. A polygon wholly on one side goes
  // on as its own part, moved in place, and is left empty.
  struct Parts {
    std::vector<gx::Points2> left;
    std::vector<gx::Points2> right;
    std::size_t points = 0;
    std::vector<std::size_t> left_sizes;  // of each part, found before the parts are made
    std::vector<std::size_t> right_sizes;
  };
  // A piece of a fill polygon on its way into the track: where it came from (moved from
  // beyond the right or the left edge) and what is still to be done with it.
  enum class Side { None, Right, Left };
  enum class Step { CutRight, CutLeft, Keep };
  struct Piece {
    gx::Points2 points;
    Side from;
    Step step;
  };
  static void split(gx::Points2& polygon, double v, double dx_left, double dx_right, Parts& parts);
  // Counts fill work; false (and the fills dropped) once the budget is spent.
  bool spend(std::size_t points);

  Curve::ViewCache& m_cache;
  Pool m_lo_pool;
  Pool m_hi_pool;
  ValueScaler m_values;
  DepthScaler m_depths;
  LinearDepths m_linear;
  bool m_depth_log;
  bool m_value_log;
  bool m_active;
  double m_x, m_w, m_right, m_top, m_bottom;
  double m_far_left, m_far_right;

  gx::Point2 m_last = gx::Point2::EMPTY;
  bool m_passed_top = false;
  bool m_passed_bottom = false;

  // The line: whole widths k taken off every point of the current polyline (k w, m_kw); its
  // points go on the end of the view's lines.
  double m_k = 0;
  double m_kw = 0;
  Polylines& m_lines;
  gx::Points2& m_line;

  // The fills: page x of the fill value, the polygons left (at or left of it) and right.
  double m_fx = gx::NaN;
  bool m_fills = false;
  gx::Points2 m_lo;
  gx::Points2 m_hi;
  std::vector<gx::Points2> m_recycled;
  std::vector<Piece> m_stack;
  Parts m_parts;
  std::size_t m_fill_budget;
  std::size_t m_samples;  // what the data will feed at most
  std::size_t m_fed = 0;  // fed so far

  // The fill line: its x moved into the track, and the depths it spans so far.
  bool m_fill_line = false;
  double m_fill_line_x = gx::NaN;
  gx::Range m_span = gx::Range::EMPTY;
};

}  // namespace krb::curve
