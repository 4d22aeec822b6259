/*
 * Converts depths and curve values to page millimetres on a logarithmic scale, and back on either
 * kind of scale. Depths are measured from the start of the range and the page top, values from the
 * offset. On a logarithmic scale one power of the base takes scale * 10 mm.
 */
#include <krb/detail/depth_scaler.h>

#include <cassert>
#include <cmath>
#include <limits>

namespace krb {

namespace {

// Exponents from here on would overflow the power; the plain distance is used instead.
constexpr double MAX_EXPONENT = 13;

}  // namespace

float ValueScaler::to_scale(double scale)
{
  // Casting a double beyond the float range is undefined, so such scales become infinite here; NaN
  // fails both tests and stays NaN.
  constexpr double Largest = std::numeric_limits<float>::max();
  if (scale > Largest) return std::numeric_limits<float>::infinity();
  if (scale < -Largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(scale);
}

void DepthScaler::set_scale(double s)
{
  assert(!std::isnan(s) && (s >= 1) && "!IS_NAN(s) && (s>=1)");
  m_scale = s;
}

void DepthScaler::set_range(const gx::Range& r)
{
  assert(r.valid() && "range.valid()");
  m_range = r;
}

void DepthScaler::set_log_base(double m)
{
  assert((std::isnan(m) || (m > 1)) && "IS_NAN(m) || (m>1)");
  m_log_base = m;
}

double DepthScaler::log_to_mm(double depth) const
{
  const double relative = depth - m_range.min;
  // Depths above the start, or less than 1 past it, land on the top, where the logarithm would be
  // negative or undefined.
  if (relative < 1) return m_top;
  return m_top + std::log(relative) / std::log(m_log_base) * m_scale * 10;
}

double DepthScaler::from_mm(double mm) const
{
  // At scale 500 a unit of depth takes 1000 / 500 = 2 mm, so 10 mm below the top is 5 deeper.
  if (!is_log()) return (mm - m_top) / (1000 / m_scale) + m_range.min;
  const double p = (mm - m_top) / (m_scale * 10);
  const double relative = p < MAX_EXPONENT ? std::pow(m_log_base, p) : mm - m_top;
  return m_range.min + relative;
}

double ValueScaler::log_to_mm(double value) const
{
  // NaN is tested first, since the next test would turn it into 0.
  if (std::isnan(value)) return gx::NaN;
  const double scale = m_scale;
  if (!(value > 0)) return 0;
  return m_offset + std::log(value) / std::log(static_cast<double>(m_log_base)) * scale * 10;
}

double ValueScaler::from_mm(double mm) const
{
  const double scale = m_scale;
  if (!is_log()) return (mm - m_offset) * scale / 10;
  const float p = static_cast<float>((mm - m_offset) / (scale * 10));
  return p < MAX_EXPONENT ? std::pow(static_cast<double>(m_log_base), static_cast<double>(p))
                          : mm - m_offset;
}

}  // namespace krb
