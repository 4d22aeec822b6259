#pragma once
// The finer ticks a ruler falls back on where fewer than two of its marks fall in its track,
// and the decimals that print a number whole. Rulers and the fitting of scales share them, so
// that a fitted curve whose low end lies between two marks still has ticks its ruler draws.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <io/str.h>

#include <krb/detail/depth_scaler.h>

namespace krb::curve::ticks {

// The parts a ruler step may be cut into, coarsest first: the values of the parts of a step of
// 1, 2 or 5 are again of 1, 2, 2.5 or 5.
inline const std::vector<int>& divisions()
{
  static const std::vector<int> parts{1, 2, 4, 5, 10};
  return parts;
}

// The parts a step of the scale may be cut into, coarsest first. On a logarithmic scale whose
// step spans a whole number of decades, its divisors, so that every tick is a whole decade.
inline std::vector<int> divisions(const ValueScaler& scale, const double step)
{
  if (scale.is_log() && scale.log_base() == 10) {
    const double decades = step / (static_cast<double>(scale.scale()) * 10);
    const double whole = std::round(decades);
    if (whole >= 2 && whole <= 1000 && std::abs(decades - whole) < 1e-4 * whole) {
      std::vector<int> parts;
      for (int d = 1; d <= whole; ++d)
        if (static_cast<int>(whole) % d == 0) parts.push_back(d);
      return parts;
    }
  }
  return divisions();
}

// The fewest decimals, at most most, that print x to within a millionth of itself.
inline int decimals(double x, const int most = 6)
{
  x = std::abs(x);
  if (!std::isfinite(x)) return 0;
  double scaled = x;
  for (int k = 0; k < most; ++k, scaled *= 10)
    if (std::abs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled)) return k;
  return most;
}

// The decimals for the value of a part of a step whose value shows with decimals decimals:
// those the part's value needs, at most one more for a half, a fifth or a tenth and two more
// for a quarter (a part of 0.333 shows as 0.333 and not to the last digit).
inline int part_decimals(double part_value, int parts, int decimals)
{
  if (parts <= 1) return decimals;
  const int more = parts == 4 ? 2 : 1;
  return std::max(decimals, std::min(ticks::decimals(part_value), decimals + more));
}

// The text of a value a ruler prints, with at most decimals decimals. On a logarithmic scale
// values run over decades: each shows three significant digits at least, and a large one no
// more (1000000, not the 1000001.38 that single precision leaves of a millionfold).
inline std::wstring text(double v, int decimals, const bool log)
{
  if (log && v != 0 && std::isfinite(v)) {
    const int significant = 2 - static_cast<int>(std::floor(std::log10(std::abs(v))));
    if (significant < 0) {
      const double unit = std::pow(10.0, -significant);
      v = std::round(v / unit) * unit;
      decimals = 0;
    } else {
      decimals = std::max(decimals, significant);
    }
  }
  return io::Str::from_double(v, decimals, false);
}

}  // namespace krb::curve::ticks
