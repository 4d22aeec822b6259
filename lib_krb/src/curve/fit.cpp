#include "fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>

#include "ticks.h"

namespace krb::curve {

namespace {

// Where a fitted curve's name starts, from the track's left edge.
constexpr double NameLeftMm = 2;
// Positive values spanning more than this many decades go on a logarithmic scale.
constexpr double LogDecades = 3;
// The share of the track a curve's values are to fill at least: below it a linear curve
// leaves its scale list for the 1-2-5 series, and a logarithmic one gives a decade several
// ruler steps.
constexpr double LeastUse = 0.3;
// How far an end of the values is moved in past a track's edge, where rounding left it: no
// distance on any page.
constexpr double HairMm = 1e-9;
// What rounding may leave an end of the values outside a track it was fitted to.
constexpr double RoundingMm = 1e-6;

// The k-th and the m-th smallest of the finite values v (k <= m < v.size()), the least of
// which is lo and the greatest hi; v may be reordered.
// A long list is first counted into buckets over its range, and each rank is then selected
// among the few values of its bucket: a selection over every value moves each several times,
// the buckets read it twice.
std::pair<double, double> ranks(std::vector<double>& v, const std::size_t k, const std::size_t m,
                                const double lo, const double hi)
{
  constexpr std::size_t Buckets = 4096;
  const auto select = [](std::vector<double>& list, std::size_t i) {
    std::nth_element(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list.end());
    return list[i];
  };
  if (v.size() >= 16 * Buckets) {
    const double width = hi - lo;
    if (width == 0) return {lo, lo};
    if (std::isfinite(width)) {
      // Rising with the value, so that a bucket's values rank together.
      const double per = double(Buckets) / width;
      const auto bucket = [lo, per](double x) {
        return std::min(Buckets - 1, static_cast<std::size_t>((x - lo) * per));
      };
      std::vector<std::size_t> count(Buckets);
      for (const double x : v) ++count[bucket(x)];
      std::size_t in_k = Buckets, in_m = 0, below_k = 0, below_m = 0;
      for (std::size_t b = 0, below = 0;; below += count[b++]) {
        if (in_k == Buckets && below + count[b] > k) {
          in_k = b;
          below_k = below;
        }
        if (below + count[b] > m) {
          in_m = b;
          below_m = below;
          break;
        }
      }
      std::vector<double> at_k, at_m;
      at_k.reserve(count[in_k]);
      if (in_m != in_k) at_m.reserve(count[in_m]);
      for (const double x : v) {
        const std::size_t b = bucket(x);
        if (b == in_k)
          at_k.push_back(x);
        else if (b == in_m)
          at_m.push_back(x);
      }
      const double first = select(at_k, k - below_k);
      return {first, select(in_m == in_k ? at_k : at_m, m - below_m)};
    }
  }
  const double first = select(v, k);
  return {first, select(v, m)};
}

// The values from the 0.5th to the 99.5th percentile: at most one in a hundred lies outside.
// May reorder v, in place: a copy of a long log's values costs more than finding them. lo and
// hi: the least and the greatest of v.
gx::Range core_of(std::vector<double>& v, const double lo, const double hi)
{
  const std::size_t n = v.size();
  const std::size_t cut = (n - 1) / 200;
  const auto [low, high] = ranks(v, cut, n - 1 - cut, lo, hi);
  return gx::Range(low, high);
}

// v rounded down to a whole number of ticks; a quotient a hair below a whole number counts as
// that number.
double floor_to(double v, double tick)
{
  const double steps = v / tick;
  return std::floor(steps + 1e-9 * std::max(1.0, std::abs(steps))) * tick;
}

struct Linear {
  double scale;  // value units per 10 mm, as the scaler keeps it
  double low;    // the value at the track's left edge
  double unit;   // the value of a ruler step
};

// The smallest scale of the list at which the core spans at most width mm from its low end
// rounded down to a whole ruler step, or else to a part of one; false when none does.
bool span_core(const std::vector<double>& list, const gx::Range& core, double width, double step,
               Linear& out)
{
  bool found = false;
  for (const double s : list) {
    const double scale = ValueScaler::to_scale(s);
    if (!(scale > 0) || !std::isfinite(scale) || (found && !(scale < out.scale))) continue;
    // The step of the list's own number, so that a low end on a whole step stays there.
    const double unit = step > 0 ? s * step / 10 : s;
    for (const int parts : ticks::divisions()) {
      const double low = floor_to(core.min, unit / parts);
      if (std::isfinite(low) && (core.max - low) * 10 / scale <= width) {
        out = {scale, low, unit};
        found = true;
        break;
      }
    }
  }
  return found;
}

// The smallest scale of the 1-2-5 series (0.01, 0.02, 0.05, 0.1 ...) at which the core spans
// at most width mm from its low end rounded down to a part of a ruler step: for values that
// the list's scales squeeze or do not hold. False when none does.
bool span_core_on_series(const gx::Range& core, double width, double step, Linear& out)
{
  const double least = (core.max - core.min) * 10 / width;
  if (!(least > 0) || !std::isfinite(least)) return false;
  const double decade = std::pow(10.0, std::floor(std::log10(least)));
  for (int k = 0; k < 3; ++k)
    for (const double m : {1.0, 2.0, 5.0}) {
      const double s = m * decade * std::pow(10.0, k);
      if (s < least * (1 - 1e-12)) continue;
      const std::vector<double> one{s};
      if (span_core(one, core, width, step, out)) return true;
    }
  return false;
}

// The scale of the list that reaches farthest, placed where the most values fall within
// width mm; false when the list holds no usable scale.
bool most_values(const std::vector<double>& list, std::vector<double> values, double width,
                 double step, Linear& out)
{
  double best = gx::NaN;
  double unit = gx::NaN;
  for (const double s : list) {
    const double scale = ValueScaler::to_scale(s);
    if (scale > 0 && std::isfinite(scale) && !(scale <= best)) {
      best = scale;
      unit = step > 0 ? s * step / 10 : s;
    }
  }
  if (std::isnan(best)) return false;
  const double reach = width * best / 10;
  std::sort(values.begin(), values.end());
  std::size_t start = 0, most = 0;
  for (std::size_t i = 0, j = 0; i < values.size(); ++i) {
    while (j < values.size() && values[j] - values[i] <= reach) ++j;
    if (j - i > most) {
      most = j - i;
      start = i;
    }
  }
  double low = floor_to(values[start], unit / ticks::divisions().back());
  if (!std::isfinite(low)) low = values[start];
  out = {best, low, unit};
  return true;
}

// Sets the position at which value low lies on the track's left edge.
void put_low_at_edge(Curve& c, double low)
{
  ValueScaler from_edge = c.value_scaler();
  from_edge.set_offset(0);
  c.set_position(-from_edge.to_mm(low));
}

// Rounding may leave an end of the core a hair outside the track, where it would wrap: the
// curve is moved in by a hair where the other end has room, else its scale narrowed by one
// step of single precision.
void settle(Curve& c, const gx::Rect& frame, const gx::Range& core, double low)
{
  for (int pass = 0; pass < 8; ++pass) {
    ValueScaler placed = c.value_scaler();
    placed.set_offset(frame.x + c.position());
    const double below = frame.x - placed.to_mm(core.min);
    const double above = placed.to_mm(core.max) - (frame.x + frame.w);
    // Nothing to settle, or more than rounding left out: values that do not fit wrap.
    if (!(below > 0) && !(above > 0)) return;
    if (!(below < RoundingMm) || !(above < RoundingMm)) return;
    if (below > 0 && above + below + HairMm <= 0) {
      c.set_position(c.position() + below + HairMm);
    } else if (above > 0 && above + below + HairMm <= 0) {
      c.set_position(c.position() - above - HairMm);
    } else {
      ValueScaler& s = c.value_scaler();
      const float wider = std::numeric_limits<float>::infinity();
      s.set_scale(std::nextafter(s.scale(), s.is_log() ? 0.0f : wider));
      put_low_at_edge(c, low);
    }
  }
}

std::vector<double> finite_values(const Curve& c)
{
  std::vector<double> values = c.values();
  values.erase(
      std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
      values.end());
  return values;
}

}  // namespace

Spread spread_of(const Curve& c)
{
  std::vector<double> values = finite_values(c);
  if (values.empty()) return {};
  const auto [least, most] = std::minmax_element(values.begin(), values.end());
  const double lo = *least, hi = *most;
  return {core_of(values, lo, hi), lo};
}

bool fit(Curve& c, const gx::Rect& frame, const double ruller_step, const Spread& spread)
{
  const double w = frame.w;
  if (!(w > 0) || !std::isfinite(w) || !std::isfinite(frame.x)) return false;
  if (std::isnan(spread.least)) return false;
  const gx::Range core = spread.core;
  const double step = std::isfinite(ruller_step) && ruller_step > 0 ? ruller_step : 0;
  const bool log = core.min > 0 && spread.least > 0 && std::log10(core.max / core.min) > LogDecades;
  ValueScaler& scaler = c.value_scaler();
  double low;
  int precision = 2;
  if (log) {
    // Whole decades from the one at or below the core's low end, a decade step / m mm so
    // that the marks fall on whole decades; one step a decade where that fills too little.
    const double first = std::floor(std::log10(core.min) + 1e-9);
    const double decades = std::log10(core.max) - first;
    double per_decade = w / decades;
    if (step > 0) {
      const double m = std::max(1.0, std::ceil(decades * step / w - 1e-9));
      per_decade = step / m;
      const double k = std::floor(w / (decades * step));
      if (m == 1 && std::log10(core.max / core.min) * per_decade < LeastUse * w && k >= 2)
        per_decade = step * k;
    }
    scaler.set_log_base(10);
    scaler.set_scale(ValueScaler::to_scale(per_decade / 10));
    low = std::pow(10.0, first);
  } else {
    // The list's scales first; where they leave the values less than LeastUse of the
    // width, or none holds them, the series beyond the list.
    const std::vector<double>& list = c.options().scales();
    Linear chosen{};
    const bool listed = span_core(list, core, w, step, chosen);
    const bool squeezed = !listed || (core.max - core.min) * 10 / chosen.scale < LeastUse * w;
    if (squeezed && !span_core_on_series(core, w, step, chosen) && !listed &&
        !most_values(list, finite_values(c), w, step, chosen))
      return false;
    scaler.set_log_base(0);
    scaler.set_scale(static_cast<float>(chosen.scale));
    low = chosen.low;
    precision = std::max(precision, ticks::decimals(chosen.unit));
  }
  put_low_at_edge(c, low);
  settle(c, frame, core, low);

  const double position = c.position();
  c.label().set_position({NameLeftMm - position, c.label().position().y});
  Ruller* ruller = c.ruller();
  if (!ruller) return true;
  ruller->set_precision(precision);
  auto* classic = dynamic_cast<ClassicRuller*>(ruller);
  if (!classic || !(step > 0)) return true;
  // Marks over the whole track: those in it are drawn.
  const double first = std::floor(-position / step + 1e-6);
  const double last = std::ceil((w - position) / step - 1e-6);
  const double limit = std::numeric_limits<std::int32_t>::max();
  if (last > first && std::abs(first) < limit && std::abs(last) < limit)
    classic->set_marks(
        gx::IntRange(static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)));
  return true;
}

namespace {

// The named dash patterns, in mm: solid, dashed, dotted, dash-dotted, long dashes, dash and
// two dots, long dash and dot, short dashes.
const std::vector<gx::PenStyle>& named_dashes()
{
  static const std::vector<gx::PenStyle> styles = [] {
    const auto style = [](std::initializer_list<double> lengths) {
      return gx::PenStyle(static_cast<std::uint32_t>(lengths.size()), lengths.begin());
    };
    return std::vector<gx::PenStyle>{gx::Pen::Solid,      gx::Pen::Dash,
                                     gx::Pen::Dot,        gx::Pen::DashDot,
                                     style({6, 2}),       style({3, 2, 0, 2, 0, 2}),
                                     style({6, 2, 0, 2}), style({1.5, 1.5})};
  }();
  return styles;
}

// Beyond the named ones, dashes of 8 mm, 10 mm, 12 mm ... with gaps of 2 mm.
constexpr double LongestNamedMm = 6;
constexpr double DashGrowthMm = 2;
constexpr double DashGapMm = 2;

}  // namespace

gx::PenStyle dash(const std::size_t i)
{
  const std::vector<gx::PenStyle>& named = named_dashes();
  if (i < named.size()) return named[i];
  const double lengths[] = {
      LongestNamedMm + DashGrowthMm * static_cast<double>(i - named.size() + 1), DashGapMm};
  return gx::PenStyle(2, lengths);
}

std::size_t dash_after(const gx::PenStyle& style)
{
  const std::vector<gx::PenStyle>& named = named_dashes();
  for (std::size_t i = 0; i < named.size(); ++i)
    if (named[i] == style) return i + 1;
  if (style.count != 2) return 0;
  const double k = (style.lengths[0] - LongestNamedMm) / DashGrowthMm;
  if (!(k >= 1) || k > 1e9 || k != std::floor(k)) return 0;
  const std::size_t i = named.size() + static_cast<std::size_t>(k) - 1;
  return dash(i) == style ? i + 1 : 0;
}

namespace {

const std::vector<gx::Color>& colours()
{
  static const std::vector<gx::Color> list{{230, 120, 0}, {0, 150, 160}, {220, 0, 140},
                                           {140, 80, 20}, {120, 120, 0}, {110, 110, 110},
                                           {0, 0, 120},   {200, 160, 0}};
  return list;
}

}  // namespace

gx::Pen palette(const std::size_t i)
{
  const std::vector<gx::Color>& list = colours();
  return gx::Pen(list[i % list.size()], 0.3, dash(i / list.size()));
}

std::size_t palette_colours()
{
  return colours().size();
}

}  // namespace krb::curve
