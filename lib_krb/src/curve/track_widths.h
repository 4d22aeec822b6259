#pragma once
// Moving a page x into a track by whole track widths, in one step rather than a width at a
// time: a value from a file may lie any number of widths away.

#include <cmath>

namespace krb::curve {

// True for a track that curves can wrap around in: finite left edge, finite positive width.
inline bool has_room(double x, double w)
{
  return std::isfinite(x) && std::isfinite(w) && w > 0;
}

// The signed count n of widths w that brings v into [x, x + w]: the fewest added while v is
// left of x, the fewest taken away while v is right of x + w, 0 inside. The track must have
// room and v must be finite.
inline double widths_into(double v, double x, double w)
{
  const double right = x + w;
  if (v < x) {
    double n = std::ceil((x - v) / w);
    // The quotient may round past a whole number either way.
    if (n > 1 && v + (n - 1) * w >= x) n -= 1;
    if (v + n * w < x) n += 1;
    return n;
  }
  if (v > right) {
    double n = std::ceil((v - right) / w);
    if (n > 1 && v - (n - 1) * w <= right) n -= 1;
    if (v - n * w > right) n += 1;
    return -n;
  }
  return 0;
}

}  // namespace krb::curve
