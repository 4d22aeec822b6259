#include <krb/curve/ruller.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <io/str.h>

#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>

#include "track_widths.h"

namespace krb::curve {

namespace {

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;

// A whole mark index from a number already cut to a whole one: NaN gives 0 (a curve without
// values ends in the branch that counts from 0) and the far ends stay in range.
std::int32_t to_index(double v)
{
  if (std::isnan(v)) return 0;
  constexpr double Lo = std::numeric_limits<std::int32_t>::min();
  constexpr double Hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, Lo, Hi));
}

// Mark indices count whole steps truncated toward zero: -1.55 steps is mark -1, not -2.
double steps(double mm, double step)
{
  return std::trunc(mm / step);
}

// The track's ruler font in the curve pen's colour, aligned horizontally as given.
gx::Font ruller_font(const Curve& curve, const BodyCurves& track, int align_x)
{
  gx::Font font = track.ruller_style().font;
  font.color = curve.pen().color;
  font.align.x = align_x;
  return font;
}

void lay_out(gx::gui::FormatedText& label, const std::wstring& text, const gx::Font& font)
{
  label.text = text;
  label.font = font;
  label.width = -1;
  label.update();
}

// The values a logarithmic scale can place are those above 0.
gx::Range placed_values(const Curve& curve)
{
  const gx::Range all = curve.value_range(gx::Range::EMPTY);
  if (!curve.value_scaler().is_log() || all.min > 0) return all;
  if (!(all.max > 0)) return gx::Range::EMPTY;
  return curve.value_range_above(0);
}

}  // namespace

// --- Ruller --------------------------------------------------------------------------------

Ruller::Ruller(const gx::Rect& bounds) : m_bounds(bounds) {}

Ruller::~Ruller() = default;

void Ruller::update(const Curve& curve, const BodyCurves& track)
{
  m_origin_x = curve.value_scaler().offset() + m_position.x;
  m_origin_y = curve.depth_scaler().top() + m_position.y;
  m_step = track.ruller_style().step;
  m_value_scaler = curve.value_scaler();
}

double Ruller::get_mark_value(int index) const
{
  return m_value_scaler.from_mm(index * m_step + m_origin_x);
}

// --- ClassicRuller -------------------------------------------------------------------------

ClassicRuller::ClassicRuller() : Ruller(gx::Rect(0, 0, 100, 6)) {}

void ClassicRuller::update(const Curve& curve, const BodyCurves& track)
{
  m_position.x = 0;
  Ruller::update(curve, track);
  update_level(curve, track);

  const gx::Font font = ruller_font(curve, track, 2);
  lay_out(m_label, curve.unit(), font);
  const double w1 =
      font.measure(io::Str::from_double(get_mark_value(m_marks.min), m_precision, false)).x;
  const double w2 =
      font.measure(io::Str::from_double(get_mark_value(m_marks.max), m_precision, false)).x;
  const double span = m_step * (static_cast<double>(m_marks.max) - m_marks.min);
  m_bounds = gx::Rect(m_origin_x + m_marks.min * m_step - w1 / 2 + m_shift, m_origin_y,
                      w1 / 2 + span + w2 / 2 + 1 + m_label.size.x,
                      font.size * MmPerInch / PointsPerInch + 2);
}

void ClassicRuller::update_level(const Curve& curve, const BodyCurves& track)
{
  m_shift = 0;
  const double x = track.bounds().x;
  const double w = track.bounds().w;
  const double step = m_step;
  // A track without room or a step that counts nothing: the marks stay where they are.
  if (!has_room(x, w) || !(step > 0)) return;
  const double right = x + w;
  const double o = curve.value_scaler().offset();

  const gx::Range v = placed_values(curve);
  const gx::Range data(m_value_scaler.to_mm(v.min) - 1, m_value_scaler.to_mm(v.max) + 1);
  const gx::Range ruller(m_origin_x + m_marks.min * step, m_origin_x + m_marks.max * step);
  if (!data.intersects(ruller)) {
    double first, last;
    if (data.min > right) {
      first = steps(data.min - o, step);
      last = 1 + steps(data.max - o, step);
    } else if (x > data.max) {
      first = steps(data.min - o, step) - 1;
      last = steps(data.max - o, step);
    } else if (v.max < 0) {
      first = steps(data.min - o, step) - 1;
      if (first >= 2) first = -1;
      last = 0;
    } else {
      // Also a curve without values: its NaN counts as mark 0, so the marks become {0, 1}.
      first = 0;
      last = 1.0 + to_index(steps(data.max - o, step));
      if (last <= 0) last = 1;
    }
    m_marks = gx::IntRange(to_index(first), to_index(last));
  }

  const double first_x = m_origin_x + m_marks.min * step;
  const double last_x = m_origin_x + m_marks.max * step;
  const double middle = (first_x + last_x) / 2;
  if (std::isfinite(middle)) m_shift = widths_into(middle, x, w) * w;
}

// --- NoZeroRuller --------------------------------------------------------------------------

NoZeroRuller::NoZeroRuller() : Ruller(gx::Rect(0, 0, 40, 3)) {}

void NoZeroRuller::update(const Curve& curve, const BodyCurves& track)
{
  Ruller::update(curve, track);
  const double d = m_value_scaler.from_mm(curve.value_scaler().offset() + m_step);
  const std::wstring unit = L" " + curve.unit();
  gx::Font left = ruller_font(curve, track, 0);
  left.align.y = 1;
  gx::Font right = ruller_font(curve, track, 2);
  right.align.y = 1;
  lay_out(m_label, io::Str::from_double(-d, m_precision, false) + unit, left);
  lay_out(m_right_label, io::Str::from_double(d, m_precision, false) + unit, right);

  const double w1 = m_label.size.x;
  const double w2 = m_right_label.size.x;
  const double h2 = m_right_label.size.y;
  m_bounds =
      gx::Rect(m_origin_x - m_step - w1 - 1, m_origin_y - h2 / 2, w1 + 2 * m_step + w2 + 2, h2);
}

}  // namespace krb::curve
