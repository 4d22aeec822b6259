// The view builder and the classic ruler move things into the track by whole widths in one
// step, and wrap fills with a stack; a direct reading of the layout rules does it a width at a
// time, with loops and recursion. The two agree on random curves up to 50 widths out, with
// values and fill values on the edges included.
//
// The reading below carries the deliberate changes to the rules: a point far outside or
// without a position is a break, a segment going on from an end beyond the edge starts there,
// and a fill piece moves less than a whole width only the first time it is moved.

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "curve_samples.h"

using samples::same_lists;

namespace {

using Lists = std::vector<gx::Points2>;
enum class From { Nowhere, Right, Left };

struct Parts {
  Lists left;
  Lists right;
};

// The polygon cut at x = v (points with x > v lie right). The points on the first point's side
// and the crossings on the way form one polygon; every excursion to the other side is one
// polygon, closed where it crosses back, except that excursions from a first point on the line
// never close and join into one.
Parts cut(const gx::Points2& polygon, double v)
{
  Parts parts;
  if (polygon.size() < 3) return parts;
  const bool home_right = polygon.front().x > v;
  const bool close = home_right || polygon.front().x < v;
  Lists& excursions = home_right ? parts.left : parts.right;
  gx::Points2 home;
  gx::Points2 away;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const gx::Point2 p = polygon[i];
    const bool right = p.x > v;
    const bool at_home = right == home_right;
    if (i > 0 && (right ? polygon[i - 1].x < v : polygon[i - 1].x > v)) {
      const gx::Point2 c = gx::Line2::cross_x(polygon[i - 1], p, v);
      (at_home ? away : home).push_back(c);
      if (at_home && close) {
        excursions.push_back(away);
        away.clear();
      }
      (at_home ? home : away).push_back(c);
    }
    (at_home ? home : away).push_back(p);
  }
  if (!away.empty()) excursions.push_back(away);
  (home_right ? parts.right : parts.left).push_back(home);
  return parts;
}

class Reference {
 public:
  Reference(const gx::Rect& track, const krb::ValueScaler& values, const krb::DepthScaler& depths,
            double fill_value)
      : x(track.x), w(track.w), top(track.y), bottom(track.y + track.h), vs(values), ds(depths)
  {
    if (!std::isnan(fill_value)) {
      fx = vs.to_mm(fill_value);
      fx_in = fx;
      while (fx_in < x) fx_in += w;
      while (fx_in > x + w) fx_in -= w;
    }
  }

  bool feed(double depth, double value)
  {
    if (passed_bottom) return false;
    const double px = std::isnan(value) ? gx::NaN : vs.to_mm(value);
    const double out = px < x ? x - px : px > x + w ? px - x - w : 0;
    if (std::isnan(px) || out > 1000 * w) {
      flush_line();
      flush_fills();
      flush_fill_line();
      last = gx::Point2::EMPTY;
      return true;
    }
    const gx::Point2 p(px, ds.to_mm(depth));
    const bool last_valid = !std::isnan(last.x) && !std::isnan(last.y);
    if (!passed_top && p.y > top) {
      if (last_valid) inside(gx::Line2::cross_y(last, p, top));
      passed_top = true;
    }
    if (!passed_bottom && p.y > bottom) {
      if (last_valid) inside(gx::Line2::cross_y(last, p, bottom));
      passed_bottom = true;
    }
    if (top <= p.y && p.y <= bottom) inside(p);
    last = p;
    return !passed_bottom;
  }

  void finish()
  {
    flush_fill_line();
    flush_fills();
    flush_line();
  }

  Lists lines, lo, hi, fill_lines;

 private:
  void inside(const gx::Point2& q)
  {
    line_point(q);
    fill_point(q);
    if (!std::isnan(fx)) {
      if (std::isnan(span.min)) span.min = q.y;
      span.max = q.y;
    }
  }

  void line_point(const gx::Point2& q)
  {
    if (poly.empty()) {
      k = static_cast<int>(std::trunc((q.x - x) / w));
      if (q.x - k * w > x + w) ++k;
      if (q.x - k * w < x) --k;
      poly.push_back({q.x - k * w, q.y});
      return;
    }
    const double g = q.x - k * w;
    const gx::Point2 end = poly.back();
    if (g > x + w) {
      const gx::Point2 c = end.x >= x + w ? end : gx::Line2::cross_x(end, {g, q.y}, x + w);
      poly.push_back(c);
      flush_line();
      poly.push_back({c.x - w, c.y});
      ++k;
      poly.push_back({q.x - k * w, q.y});
    } else if (g < x) {
      const gx::Point2 c = end.x <= x ? end : gx::Line2::cross_x(end, {g, q.y}, x);
      poly.push_back(c);
      flush_line();
      poly.push_back({c.x + w, c.y});
      --k;
      poly.push_back({q.x - k * w, q.y});
    } else {
      poly.push_back({g, q.y});
    }
  }

  void flush_line()
  {
    if (poly.size() >= 2) lines.push_back(poly);
    poly.clear();
  }

  void fill_point(const gx::Point2& q)
  {
    if (std::isnan(fx)) return;
    if (q.x > fx) {
      if (left.empty() && right.empty()) right.push_back({fx, q.y});
      if (!left.empty()) {
        const gx::Point2 c = gx::Line2::cross_x(left.back(), q, fx);
        left.push_back(c);
        flush_fills();
        right.push_back(c);
      }
      right.push_back(q);
    } else {
      if (left.empty() && right.empty()) left.push_back({fx, q.y});
      if (!right.empty()) {
        const gx::Point2 c = gx::Line2::cross_x(right.back(), q, fx);
        right.push_back(c);
        flush_fills();
        left.push_back(c);
      }
      left.push_back(q);
    }
  }

  void flush_fills()
  {
    for (auto [polygon, target] : {std::pair{&left, &lo}, std::pair{&right, &hi}}) {
      if (polygon->size() >= 2 && std::fabs(polygon->back().x - fx) >= 0.001)
        polygon->push_back({fx, polygon->back().y});
      wrap(*polygon, From::Nowhere, *target);
      polygon->clear();
    }
  }

  void wrap(const gx::Points2& polygon, From from, Lists& target)
  {
    Parts at_right = cut(polygon, x + w);
    for (gx::Points2& part : at_right.right) {
      for (gx::Point2& p : part) p.x += from == From::Right ? -w : 0.01 - w;
      wrap(part, From::Right, target);
    }
    for (gx::Points2& part : at_right.left) {
      if (from == From::Right) {
        if (part.size() >= 3) target.push_back(part);
        continue;
      }
      Parts at_left = cut(part, x);
      for (gx::Points2& piece : at_left.left) {
        for (gx::Point2& p : piece) p.x += from == From::Left ? w : w - 0.01;
        wrap(piece, From::Left, target);
      }
      target.insert(target.end(), at_left.right.begin(), at_left.right.end());
    }
  }

  void flush_fill_line()
  {
    if (span.valid() && span.max - span.min >= 0.001)
      fill_lines.push_back({{fx_in, span.min}, {fx_in, span.max}});
    span = gx::Range::EMPTY;
  }

  double x, w, top, bottom;
  krb::ValueScaler vs;
  krb::DepthScaler ds;
  double fx = gx::NaN;
  double fx_in = gx::NaN;
  gx::Point2 last = gx::Point2::EMPTY;
  bool passed_top = false;
  bool passed_bottom = false;
  int k = 0;
  gx::Points2 poly, left, right;
  gx::Range span = gx::Range::EMPTY;
};

// The classic ruler's shift, a width at a time: none where the marks over the data (page x
// span data) meet the track; else the middle of those marks, or of all where none lies over
// the data, moved into the track.
double reference_shift(double origin, const gx::IntRange& marks, double step, double x, double w,
                       const gx::Range& data)
{
  double b = origin + marks.min * step;
  double c = origin + marks.max * step;
  if (data.valid() && data.max > b && c > data.min) {
    b = std::max(b, data.min);
    c = std::min(c, data.max);
    if (c >= x && b <= x + w) return 0;
  }
  double shift = 0;
  while ((b + c) / 2 > x + w) b -= w, c -= w, shift -= w;
  while ((b + c) / 2 < x) b += w, c += w, shift += w;
  return shift;
}

// Values of a random curve: anywhere up to 50 widths out, on an edge, on a quarter width, the
// same as before, or missing. Returned relative to the track's left edge.
double random_value(std::mt19937& rng, double w, double previous)
{
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  const double widths = std::uniform_int_distribution<int>(-50, 51)(rng);
  switch (kind) {
    case 0:
      return gx::NaN;
    case 1:
    case 2:
      return widths * w;
    case 3:
      return widths * w + w * std::uniform_int_distribution<int>(1, 3)(rng) / 4;
    case 4:
      return previous;
    case 5:
    case 6:
      return std::uniform_real_distribution<double>(-1.5 * w, 2.5 * w)(rng);
    default:
      return std::uniform_real_distribution<double>(-50 * w, 51 * w)(rng);
  }
}

}  // namespace

class CurveViewReference : public samples::CurveTest {};

TEST_F(CurveViewReference, OneStepAgreesWithWidthAtATime)
{
  std::mt19937 rng(20240611);
  const double widths[] = {40, 25, 12.5};
  const double lefts[] = {10, 0, -7.5};
  const double steps[] = {20, 7, 13.5};
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    const double w = widths[round % 3];
    const double x = lefts[(round / 3) % 3];
    const gx::Rect bounds{x, 5, w, 50};

    krb::BodyCurves track;
    track.ruller_style().step = static_cast<std::int32_t>(steps[round % 3]);
    auto& c = samples::add_curve<krb::curve::SDiagramm>(track, L"GR", 1.0);
    c.value_scaler().set_scale(10);  // value v lies at x + v
    double previous = 0;
    const double start = std::uniform_int_distribution<int>(-3, 3)(rng);
    for (int i = 0; i < 60; ++i) {
      previous = random_value(rng, w, previous);
      c.edit_data().add(start + i, previous);
    }
    const double fill = round % 4 == 0 ? gx::NaN : random_value(rng, w, 0);
    c.set_fill_value(fill);
    samples::lay_out(track, bounds);

    Reference ref(bounds, c.value_scaler(), c.depth_scaler(), fill);
    for (std::size_t i = 0; i < c.data().size(); ++i)
      if (!ref.feed(c.data().start() + static_cast<double>(i), c.data()[i])) break;
    ref.finish();

    const auto& v = c.view();
    ASSERT_TRUE(same_lists(v.lines, ref.lines)) << "round " << round << "\n"
                                                << samples::describe(v.lines) << "\n"
                                                << samples::describe(ref.lines);
    ASSERT_TRUE(same_lists(v.lo_fills, ref.lo)) << "round " << round << "\n"
                                                << samples::describe(v.lo_fills) << "\n"
                                                << samples::describe(ref.lo);
    ASSERT_TRUE(same_lists(v.hi_fills, ref.hi)) << "round " << round << "\n"
                                                << samples::describe(v.hi_fills) << "\n"
                                                << samples::describe(ref.hi);
    ASSERT_TRUE(same_lists(v.fill_lines, ref.fill_lines)) << "round " << round;

    const auto& ruller = dynamic_cast<const krb::curve::ClassicRuller&>(*c.ruller());
    const gx::Range values = c.value_range(gx::Range::EMPTY);
    const gx::Range data(c.value_scaler().to_mm(values.min) - 1,
                         c.value_scaler().to_mm(values.max) + 1);
    EXPECT_NEAR(ruller.shift(),
                reference_shift(ruller.origin_x(), ruller.marks(), ruller.step(), x, w, data), 1e-9)
        << "round " << round;
    compared += static_cast<int>(v.lo_fills.size() + v.hi_fills.size());
  }
  EXPECT_GT(compared, 1000) << "the rounds must exercise the fills";
}
