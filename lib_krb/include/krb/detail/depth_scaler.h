#pragma once
// The two maps from model quantities to page millimetres: depth to y (DepthScaler, one for
// the whole body, copied into every track and curve) and curve value to x (ValueScaler).
// Both are plain values copied member-wise; DepthScaler also crosses the library boundary by
// value, so its field order is fixed.

#include <cmath>
#include <cstdint>

#include <gx/core/geometry.h>

namespace krb {

// A linear depth axis with its factor worked out once, for converting many depths; gives what
// DepthScaler::to_mm gives on that axis.
struct LinearDepths {
  double start;
  double mm_per_unit;
  double top;

  double to_mm(double depth) const { return (depth - start) * mm_per_unit + top; }
};

class DepthScaler {
 public:
  DepthScaler() = default;

  // One depth unit takes 1000 / scale mm. Precondition: not NaN and at least 1.
  double scale() const { return m_scale; }
  void set_scale(double s);
  // The depths shown; min is the start depth of every conversion. Precondition: valid.
  const gx::Range& range() const { return m_range; }
  void set_range(const gx::Range& r);
  // Page y in mm of the start depth.
  double top() const { return m_top; }
  void set_top(double mm) { m_top = mm; }
  // NaN for a linear axis, otherwise the base of the logarithmic axis. Precondition: NaN or
  // above 1.
  double log_base() const { return m_log_base; }
  void set_log_base(double m);
  bool is_log() const { return !std::isnan(m_log_base); }

  // On a logarithmic axis every depth less than one unit below the start lies on the top
  // line, and from_mm(top) is start + 1. The linear form is inline: curves convert millions
  // of depths.
  double to_mm(double depth) const { return is_log() ? log_to_mm(depth) : linear().to_mm(depth); }
  double from_mm(double mm) const;
  // The linear map of the axis (its log base ignored).
  LinearDepths linear() const { return LinearDepths{m_range.min, 1000 / m_scale, m_top}; }

 private:
  double log_to_mm(double depth) const;

  double m_scale = 200;
  gx::Range m_range{0, 0};
  double m_top = 0;
  double m_log_base = gx::NaN;
};

class ValueScaler {
 public:
  ValueScaler() = default;
  ValueScaler(float scale, std::int32_t log_base, double offset)
      : m_scale(scale), m_log_base(log_base), m_offset(offset)
  {
  }

  // Linear: value units per 10 mm; logarithmic: tens of mm per power of the base. Kept in
  // single precision.
  float scale() const { return m_scale; }
  void set_scale(float s) { m_scale = s; }
  // A scale in double precision as the scaler keeps it; a value beyond the float range
  // becomes an infinity instead of an undefined conversion.
  static float to_scale(double scale);
  // Below 2: linear; 2 or more: logarithmic with this base.
  std::int32_t log_base() const { return m_log_base; }
  void set_log_base(std::int32_t b) { m_log_base = b; }
  bool is_log() const { return m_log_base >= 2; }
  // Page x in mm of value 0 (linear) or of value 1 (logarithmic).
  double offset() const { return m_offset; }
  void set_offset(double mm) { m_offset = mm; }

  // NaN gives NaN. On a logarithmic scale a value that is not above 0 has no position of
  // its own and gives page x 0. The linear form is inline: curves convert millions of values.
  double to_mm(double value) const
  {
    return is_log() ? log_to_mm(value) : value * 10 / static_cast<double>(m_scale) + m_offset;
  }
  double from_mm(double mm) const;

 private:
  double log_to_mm(double value) const;

  float m_scale = 10;
  std::int32_t m_log_base = 0;
  double m_offset = 0;
};

}  // namespace krb
