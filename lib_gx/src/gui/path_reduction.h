#pragma once
// Long straight paths reduced to the points that shape their picture, for the back-ends: of
// each run of consecutive points on one row (a device row, or a row of the print resolution)
// the first, the leftmost, the rightmost and the last stay, in path order; of each run of
// points wholly beyond one side of the drawable area only the first and the last stay. A
// solid round-joined stroke or an even-odd fill covers the same pixels either way: the points
// left out only retrace, along their row, what the kept ones span, and a run beyond the area
// is replaced by a chord beyond it. Dashed strokes keep every point (the dashes would move).

#include <algorithm>
#include <cstddef>

namespace gx::detail {

// side(i): -1 above the area, 1 below it, 0 otherwise, and the same for every point of a row;
// emit(i) receives the kept indices in increasing order.
template <class Row, class X, class Side, class Emit>
void reduce_path(std::size_t n, Row row, X x, Side side, Emit emit)
{
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    if (const int s = side(i); s != 0) {
      while (j + 1 < n && side(j + 1) == s) ++j;
      emit(i);
      if (j > i) emit(j);
    } else {
      const auto r = row(i);
      std::size_t lo = i, hi = i;
      auto lo_x = x(i), hi_x = lo_x;
      while (j + 1 < n && row(j + 1) == r) {
        ++j;
        const auto v = x(j);
        if (v < lo_x) {
          lo_x = v;
          lo = j;
        } else if (v > hi_x) {
          hi_x = v;
          hi = j;
        }
      }
      std::size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), j};
      std::size_t last = n;
      for (const std::size_t k : keep)
        if (k != last) emit(last = k);
    }
    i = j + 1;
  }
}

}  // namespace gx::detail
