#pragma once
// Turns a curve's data, fed in increasing depth, into its view cache: the curve clipped in
// depth to the track and wrapped around horizontally, the fills on both sides of the fill
// value and the fill line. The kinds feed their data through add() and gap(); the per-point
// path is inline because a curve may hold millions of samples.
//
// What keeps the work bounded whatever the data: a point is placed only when its page x is
// finite and at most MaxWidthsOut track widths outside the track, otherwise it is a gap like
// a NaN value; a line segment wraps at most once; and when the fill pieces of one curve pass
// FillPointsPerSample points a sample (plus FillPointsBase), the curve is left without fill
// polygons instead of being cut into ever more slivers.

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
  static constexpr std::size_t FillPointsPerSample = 64;
  static constexpr std::size_t FillPointsBase = std::size_t(1) << 16;

  // samples: how many values the data will feed at most.
  ViewBuilder(const Curve& curve, const gx::Rect& track, Curve::ViewCache& cache,
              std::size_t samples);
  ViewBuilder(const ViewBuilder&) = delete;
  ViewBuilder& operator=(const ViewBuilder&) = delete;

  // False for a track without a finite, positive width: nothing is to be fed then.
  bool active() const { return m_active; }
  // One value at one depth; false once the data has passed the track's bottom, after which
  // nothing more is to be fed.
  bool add(double depth, double value)
  {
    if (std::isnan(value) || (m_log && !(value > 0))) {
      gap();
      return true;
    }
    const double x = m_values.to_mm(value);
    if (!(x >= m_far_left && x <= m_far_right)) {
      gap();
      return true;
    }
    add_point(gx::Point2(x, m_depths.to_mm(depth)));
    return !m_passed_bottom;
  }
  // A break in the data: the line, the fills and the fill line end here.
  void gap();
  // Ends what is open.
  void finish();

 private:
  // Depth clipping: the crossings with the top and the bottom are added once each.
  void add_point(const gx::Point2& p)
  {
    const bool last_valid = !std::isnan(m_last.x) && !std::isnan(m_last.y);
    if (!m_passed_top && p.y > m_top) {
      if (last_valid) add_inside(gx::Line2::cross_y(m_last, p, m_top));
      m_passed_top = true;
    }
    if (!m_passed_bottom && p.y > m_bottom) {
      if (last_valid) add_inside(gx::Line2::cross_y(m_last, p, m_bottom));
      m_passed_bottom = true;
    }
    if (m_top <= p.y && p.y <= m_bottom) add_inside(p);
    m_last = p;
  }

  void add_inside(const gx::Point2& q)
  {
    add_line(q);
    if (m_fills) add_fill(q);
    if (!std::isnan(m_fill_line_x)) {
      if (std::isnan(m_span.min)) m_span.min = q.y;
      m_span.max = q.y;
    }
  }

  void add_line(const gx::Point2& q)
  {
    if (m_line.empty()) {
      start_line(q);
      return;
    }
    const double g = q.x - m_k * m_w;
    if (g > m_right || g < m_x)
      wrap_line(q, g);
    else
      m_line.emplace_back(g, q.y);
  }

  void start_line(const gx::Point2& q);
  void wrap_line(const gx::Point2& q, double g);
  void flush_line();
  void add_fill(const gx::Point2& q);
  void flush_fills();
  void flush_fill(gx::Points2& polygon, std::vector<gx::Points2>& target);
  void flush_fill_line();
  // Cuts a fill polygon at the track's edges and moves the pieces outside into the track.
  void wrap_fill(gx::Points2& polygon, std::vector<gx::Points2>& target);
  void split(const gx::Points2& polygon, double v, std::vector<gx::Points2>& lefts,
             std::vector<gx::Points2>& rights);
  // Counts fill work; false (and the fills dropped) once the budget is spent.
  bool spend(std::size_t points);

  Curve::ViewCache& m_cache;
  ValueScaler m_values;
  DepthScaler m_depths;
  bool m_log;
  bool m_active;
  double m_x, m_w, m_right, m_top, m_bottom;
  double m_far_left, m_far_right;

  gx::Point2 m_last = gx::Point2::EMPTY;
  bool m_passed_top = false;
  bool m_passed_bottom = false;

  // The line: whole widths k taken off every point of the current polyline.
  double m_k = 0;
  gx::Points2& m_line;

  // The fills: page x of the fill value, the polygons left (at or left of it) and right.
  double m_fx = gx::NaN;
  bool m_fills = false;
  gx::Points2& m_lo;
  gx::Points2& m_hi;
  std::size_t m_fill_budget;

  // The fill line: its x moved into the track, and the depths it spans so far.
  double m_fill_line_x = gx::NaN;
  gx::Range m_span = gx::Range::EMPTY;
};

}  // namespace krb::curve
