#include <krb/curve/ruller.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <io/str.h>

#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>

#include "ticks.h"
#include "track_widths.h"

namespace krb::curve {

namespace {

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;
// Marks laid out at most: a step of a hair over a wide track draws nothing readable anyway.
constexpr std::int64_t MaxDrawnMarks = 100000;
// The arrow heads of a no-zero ruler's bar reach this far above and below it.
constexpr double ArrowHalfHeight = 2;
// A classic ruler's ticks, and the gap between their ends and the numbers' boxes.
constexpr double TickMm = 1.5;
constexpr double TickGapMm = 0.5;
// A tick this far outside its track is drawn on the track's edge; one farther out is not.
constexpr double EdgeSlackMm = 0.1;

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
  const gx::Range all = curve.all_values();
  if (!curve.value_scaler().is_log() || all.min > 0) return all;
  if (!(all.max > 0)) return gx::Range::EMPTY;
  return curve.positive_values();
}

}  // namespace

// --- Ruller --------------------------------------------------------------------------------

Ruller::Ruller(const gx::Rect& bounds) : m_bounds(bounds) {}

Ruller::~Ruller() = default;

bool Ruller::hit(const gx::Point2& point, const double tolerance) const
{
  for (gx::Rect box : m_ink) {
    box.inflate({tolerance, tolerance});
    if (box.contains(point)) return true;
  }
  return false;
}

void Ruller::bound_ink()
{
  if (m_ink.empty()) return;
  m_bounds = m_ink.front();
  for (const gx::Rect& box : m_ink) m_bounds.expand(box);
}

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
  lay_out_marks(curve, track);
  bound_ink();
}

void ClassicRuller::lay_out_marks(const Curve& curve, const BodyCurves& track)
{
  m_drawn.clear();
  m_ink.clear();
  m_line = gx::Range::EMPTY;
  m_unit_at = {gx::NaN, gx::NaN};
  // The row of the marks and their values, as the bounds before the ink give it.
  const gx::Rect r = m_bounds;
  const double origin = curve.value_scaler().offset() + m_shift;
  const double left = track.bounds().x;
  const double right = left + track.bounds().w;
  if (std::isnan(origin) || std::isnan(r.y) || std::isnan(r.h) || !(left <= right)) return;
  const double text_left = left + TextInsetMm;
  const double text_right = right - TextInsetMm;
  gx::Font font = m_label.font;
  font.align.x = gx::Align1(1);
  // The numbers' row keeps a gap from the ticks' ends, its box measured as the numbers are.
  const double h = font.measure(L"0").y;
  const gx::Range row = font.align.y.to_pos(0, h);
  const bool numbers_below = font.align.y.mode == 2;
  if (numbers_below) {
    m_base_y = r.y;
    m_tick_end = m_base_y + TickMm;
    m_text_y = m_tick_end + TickGapMm - row.min;
  } else {
    m_text_y = r.y - row.min;
    m_tick_end = r.y + h + TickGapMm;
    m_base_y = m_tick_end + TickMm;
  }
  const double step = m_step;
  const auto inside = [&](double v) { return std::min(std::max(v, left), right); };
  m_line = gx::Range(inside(origin + m_marks.min * step), inside(origin + m_marks.max * step));
  // The ticks that fall in the track (a hair outside counts, drawn on the edge), from the
  // marks' parts of a step: where fewer than two whole steps fall in it, the coarsest parts of
  // which two do, for one number tells no scale. Only the ticks that can fall inside are
  // visited, so a ruler spanning billions of steps costs no more than one that fits.
  const auto ticks_in = [&](int parts, double& first, double& last) {
    first = static_cast<double>(m_marks.min) * parts;
    last = static_cast<double>(m_marks.max) * parts;
    if (!std::isfinite(step) || !(step > 0)) return;
    const double part = step / parts;
    first = std::max(first, std::ceil((left - EdgeSlackMm - origin) / part));
    last = std::min(last, std::floor((right + EdgeSlackMm - origin) / part));
  };
  int parts = 1;
  double first = 0, last = -1;
  ticks_in(1, first, last);
  if (last - first < 1 && std::isfinite(step) && step > 0)
    for (const int p : ticks::divisions(m_value_scaler, step)) {
      double a, b;
      ticks_in(p, a, b);
      if (b - a >= 1) {
        parts = p;
        first = a;
        last = b;
        break;
      }
    }
  if (!(last - first < MaxDrawnMarks)) last = first - 1;
  const double part = step / parts;
  const bool log = m_value_scaler.is_log();
  // A part of a step may need decimals that the step does not.
  const int decimals =
      log ? m_precision
          : ticks::part_decimals(part * static_cast<double>(m_value_scaler.scale()) / 10, parts,
                                 m_precision);
  std::vector<gx::Rect> boxes;
  for (double j = first; j <= last; ++j) {
    const double xi = origin + j * part;
    if (xi < left - EdgeSlackMm || xi > right + EdgeSlackMm) continue;
    std::wstring text = ticks::text(m_value_scaler.from_mm(j * part + m_origin_x), decimals, log);
    const gx::Point2 size = font.measure(text);
    // Moved inward at the ends; the left edge wins for a text wider than the track.
    const double cx = std::max(std::min(xi, text_right - size.x / 2), text_left + size.x / 2);
    boxes.push_back(font.align.to_pos({cx, m_text_y}, size));
    m_drawn.push_back({inside(xi), cx, m_text_y, std::move(text)});
  }
  // Values stand a space apart at least. Where the two ends would not, the last takes the
  // next row beyond the values, for a ruler of one number tells no scale; the values between
  // the ends give way where they would not (their ticks stay).
  const double space = font.measure(L" ").x;
  const auto apart = [space](const gx::Rect& a, const gx::Rect& b) {
    return a.x + a.w + space <= b.x || b.x + b.w + space <= a.x;
  };
  const std::size_t n = m_drawn.size();
  const double beyond = numbers_below ? h : -h;
  const bool second_row = n > 1 && !apart(boxes.front(), boxes.back());
  if (second_row) {
    boxes.back().y += beyond;
    m_drawn.back().text_y += beyond;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool end = i == 0 || i + 1 == n;
    const bool keep =
        end || (apart(boxes[kept], boxes[i]) && (second_row || apart(boxes[i], boxes.back())));
    if (!keep) {
      m_drawn[i].text.clear();
      continue;
    }
    kept = i;
    m_ink.push_back(boxes[i]);
  }
  // The unit closes the last value's row, a space after it, where the track leaves room for
  // both; else it takes a row of its own beyond the values, under the middle of the line, so
  // that it never runs into a value nor is left out.
  const double last_row_y = m_text_y + (second_row ? beyond : 0);
  const gx::gui::FormatedText& label = m_label;
  const gx::Point2& unit = label.size;
  if (unit.x > 0) {
    gx::Rect box(gx::NaN, label.font.align.y.to_pos(last_row_y, unit.y).min, unit.x, unit.y);
    if (!m_ink.empty()) {
      const gx::Rect& last = m_ink.back();
      const double start = last.x + last.w + space;
      if (start + unit.x <= text_right) box.x = start;
    }
    if (std::isnan(box.x)) {
      const double middle = (m_line.min + m_line.max) / 2;
      box.x = std::max(std::min(middle + unit.x / 2, text_right), text_left + unit.x) - unit.x;
      const gx::Range row = font.align.y.to_pos(last_row_y, h);
      box.y = numbers_below ? row.max : row.min - unit.y;
    }
    m_unit_at = label.font.align.to_rect(box);
    m_ink.push_back(label.font.align.to_pos(m_unit_at, unit));
  }
  // The line and the ticks.
  gx::Range across = m_line;
  for (const Mark& mark : m_drawn) across.expand(mark.x);
  m_ink.push_back(gx::Rect::from_points({across.min, m_base_y}, {across.max, m_tick_end}));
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

  // Moved by whole widths only where none of the marks over the values lies in the track:
  // moved, its numbers are those of values the track shows wrapped, and a ruler moved off
  // marks that lie over values drawn unwrapped would print another scale than theirs.
  gx::Range marked(m_origin_x + m_marks.min * step, m_origin_x + m_marks.max * step);
  if (data.intersects(marked)) {
    marked = gx::Range(std::max(marked.min, data.min), std::min(marked.max, data.max));
    if (marked.max >= x && marked.min <= right) return;
  }
  const double middle = (marked.min + marked.max) / 2;
  if (std::isfinite(middle)) m_shift = widths_into(middle, x, w) * w;
}

// --- NoZeroRuller --------------------------------------------------------------------------

NoZeroRuller::NoZeroRuller() : Ruller(gx::Rect(0, 0, 40, 3)) {}

void NoZeroRuller::update(const Curve& curve, const BodyCurves& track)
{
  Ruller::update(curve, track);
  const gx::Rect& frame = track.bounds();
  const bool room = has_room(frame.x, frame.w);
  // Half the bar: the ruler step, or in a track narrower than two steps the largest part of
  // a step (a half, a quarter, ...) that leaves the whole bar in the track.
  int parts = 1;
  if (room && std::isfinite(m_step) && m_step > 0)
    for (const int p : ticks::divisions()) {
      parts = p;
      if (2 * m_step / p <= frame.w) break;
    }
  m_reach = m_step / parts;
  const double l = m_reach;
  const bool log = m_value_scaler.is_log();
  const int decimals =
      log ? m_precision
          : ticks::part_decimals(l * static_cast<double>(m_value_scaler.scale()) / 10, parts,
                                 m_precision);
  const std::wstring& unit = curve.unit();
  gx::Font left = ruller_font(curve, track, 0);
  left.align.y = 1;
  gx::Font right = ruller_font(curve, track, 2);
  right.align.y = 1;
  const double y = m_origin_y;
  const double edge_l = frame.x + TextInsetMm;
  const double edge_r = frame.x + frame.w - TextInsetMm;

  // Lays the texts out and places the bar, or keeps it at fixed_x when that is a number;
  // gives where its middle went.
  const auto place = [&](const std::wstring& low, const std::wstring& high, double fixed_x) {
    lay_out(m_label, low + L" " + unit, left);
    lay_out(m_right_label, high + L" " + unit, right);
    m_unit = gx::gui::FormatedText();
    m_unit_at = {gx::NaN, gx::NaN};
    const double w1 = m_label.size.x;
    const double w2 = m_right_label.size.x;
    const double h2 = m_right_label.size.y;
    // The texts beside the bar's ends when the whole fits the track, else above them; the
    // bar alone may reach the track's edges.
    const bool fixed = std::isfinite(fixed_x);
    const double centre = fixed ? fixed_x : m_origin_x;
    const bool above =
        room &&
        (w1 + 2 * l + w2 + 2 > edge_r - edge_l ||
         (fixed && (centre - l - w1 - 1 < edge_l - 1e-9 || centre + l + w2 + 1 > edge_r + 1e-9)));
    const double lo = above ? centre - l : centre - l - w1 - 1;
    const double hi = above ? centre + l : centre + l + w2 + 1;
    const double min_x = above ? frame.x : edge_l;
    const double max_x = above ? frame.x + frame.w : edge_r;
    // Moved inward at the track's ends, the left edge winning for a ruler wider than the
    // track.
    double shift = 0;
    if (room && !fixed && std::isfinite(lo) && std::isfinite(hi)) {
      if (hi > max_x) shift = max_x - hi;
      if (lo + shift < min_x) shift = min_x - lo;
    }
    m_bar_x = centre + shift;
    if (above) {
      // Below the bar where above it they would leave the track's top.
      double row = y - ArrowHalfHeight - 0.5 - h2 / 2;
      double next = y + ArrowHalfHeight + 0.5 + h2 / 2;
      if (row - h2 / 2 < frame.y) {
        row = next;
        next += h2;
      }
      // Over the bar's ends the two texts stand a space apart at least: where they do not,
      // the unit leaves them for a row of its own under the bar's middle, and where the bare
      // values do not either, the right one takes the next row.
      const double space = left.measure(L" ").x;
      const auto apart = [&] { return m_label.size.x + space + m_right_label.size.x <= 2 * l; };
      if (!apart() && !unit.empty()) {
        lay_out(m_label, low, left);
        lay_out(m_right_label, high, right);
        gx::Font middle = ruller_font(curve, track, 1);
        middle.align.y = 1;
        lay_out(m_unit, unit, middle);
      }
      // Over the bar's ends, kept off the track's border where the bar reaches it.
      m_left_at = {room ? std::max(m_bar_x - l, edge_l) : m_bar_x - l, row};
      m_right_at = {room ? std::min(m_bar_x + l, edge_r) : m_bar_x + l, row};
      if (!apart()) {
        m_right_at.y = next;
        next += h2;
      }
      const double u = m_unit.size.x;
      if (!m_unit.rows.empty())
        m_unit_at = {room ? std::max(std::min(m_bar_x, edge_r - u / 2), edge_l + u / 2) : m_bar_x,
                     next};
    } else {
      m_left_at = {m_bar_x - l - w1 - 1, y};
      m_right_at = {m_bar_x + l + w2 + 1, y};
    }
    m_bounds = gx::Rect(m_bar_x - l - w1 - 1, y - h2 / 2, w1 + 2 * l + w2 + 2, h2);
    return m_bar_x;
  };
  // On a linear scale the texts are minus and plus the value of half the bar, wherever it
  // stands; on a logarithmic one, which has no such difference, the values at its ends: the
  // bar placed as for those at the value origin, then kept there with its own.
  const auto at = [&](double x) { return ticks::text(m_value_scaler.from_mm(x), decimals, true); };
  if (log) {
    const double bar = place(at(m_origin_x - l), at(m_origin_x + l), gx::NaN);
    if (bar != m_origin_x && std::isfinite(bar)) place(at(bar - l), at(bar + l), bar);
  } else {
    const double d = m_value_scaler.from_mm(curve.value_scaler().offset() + l);
    place(io::Str::from_double(-d, decimals, false), io::Str::from_double(d, decimals, false),
          gx::NaN);
  }
  m_ink.clear();
  if (std::isnan(m_bar_x) || std::isnan(y)) return;
  m_ink.push_back({m_bar_x - l, y - ArrowHalfHeight, 2 * l, 2 * ArrowHalfHeight});
  m_ink.push_back(m_label.font.align.to_pos(m_left_at, m_label.size));
  m_ink.push_back(m_right_label.font.align.to_pos(m_right_at, m_right_label.size));
  if (!m_unit.rows.empty()) m_ink.push_back(m_unit.font.align.to_pos(m_unit_at, m_unit.size));
  bound_ink();
}

}  // namespace krb::curve
