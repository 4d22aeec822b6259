#pragma once
// The generator that scatters random glyph pictures: whole numbers 0 to RandomMax, the same
// sequence after the same seed on every platform (never the C library's rand(), whose range
// differs between systems). The program seeds it once at start; tests and reference pictures
// seed it with a fixed value. One process-wide state, for the GUI thread.

#include <cstdint>

namespace krb::rock {

inline constexpr int RandomMax = 32767;

void seed_random(std::uint32_t seed);
// The next number, 0 to RandomMax.
int next_random();
// a + next_random() / RandomMax x (b - a), in double: one number drawn.
double uniform(double a, double b);

}  // namespace krb::rock
