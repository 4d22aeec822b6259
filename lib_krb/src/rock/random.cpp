#include <krb/rock/random.h>

#include <random>

namespace krb::rock {

namespace {

std::mt19937& engine()
{
  static std::mt19937 state(1);
  return state;
}

}  // namespace

void seed_random(std::uint32_t seed)
{
  engine().seed(seed);
}

int next_random()
{
  // The top 15 of the engine's 32 bits.
  return static_cast<int>(engine()() >> 17);
}

double uniform(double a, double b)
{
  return a + double(next_random()) / RandomMax * (b - a);
}

}  // namespace krb::rock
