// Built with vectorised maths (see bench/CMakeLists.txt): the numbers of the sweep curves are
// made the way their Python peers make them, whose numpy sine works on vectors, so that making
// the numbers weighs alike on both sides of a comparison that includes it.
#include "../sweep_curves.h"

namespace sweep_curves {

void sweep_values(int curve, bool far, double* out, std::size_t count)
{
  // An int index, which the compiler turns into a vector of doubles where a size_t would not.
  const int n = static_cast<int>(count);
  const int shift = curve * 1000;
  for (int i = 0; i < n; ++i)
    out[i] = 1.5 * TrackWidth * (1 + std::sin(2 * Pi * static_cast<double>(i + shift) / Period));
  if (far)
    for (std::size_t i = 50; i < count; i += 100) out[i] = 1e6 * TrackWidth;
}

}  // namespace sweep_curves
