#include <krb/curve/curve.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gx/core/parallel.h>
#include <io/memory.h>

#include <krb/block/body_curves.h>
#include <krb/curve/ruller.h>
#include <krb/options/options.h>

#include "track_widths.h"
#include "view_builder.h"

namespace krb::curve {

namespace {

// Equal, or both NaN: a curve without fill keeps its view.
bool identical(double a, double b)
{
  return a == b || (std::isnan(a) && std::isnan(b));
}

bool identical(const gx::Rect& a, const gx::Rect& b)
{
  return identical(a.x, b.x) && identical(a.y, b.y) && identical(a.w, b.w) && identical(a.h, b.h);
}

bool identical(const ValueScaler& a, const ValueScaler& b)
{
  return identical(a.scale(), b.scale()) && a.log_base() == b.log_base() &&
         identical(a.offset(), b.offset());
}

bool identical(const DepthScaler& a, const DepthScaler& b)
{
  return identical(a.scale(), b.scale()) && identical(a.range().min, b.range().min) &&
         identical(a.range().max, b.range().max) && identical(a.top(), b.top()) &&
         identical(a.log_base(), b.log_base());
}

}  // namespace

// Everything the view is built from. The look is compared whole, so that a view drawn with
// the pen or brushes it was built for never lags behind them.
struct Curve::ViewKey {
  std::uint64_t data_version;
  gx::Rect track;
  ValueScaler values;
  DepthScaler depths;
  double fill_value;
  gx::Pen pen;
  gx::Pen fill_pen;
  gx::Brush lo_brush;
  gx::Brush hi_brush;

  bool operator==(const ViewKey& o) const
  {
    return data_version == o.data_version && identical(track, o.track) &&
           identical(values, o.values) && identical(depths, o.depths) &&
           identical(fill_value, o.fill_value) && pen == o.pen && fill_pen == o.fill_pen &&
           lo_brush == o.lo_brush && hi_brush == o.hi_brush;
  }
};

// --- Label ---------------------------------------------------------------------------------

void Label::update(const Curve& curve, const BodyCurves& track)
{
  m_abs_position = gx::Point2(curve.value_scaler().offset() + m_position.x,
                              curve.depth_scaler().top() + m_position.y);
  gx::Font font = track.ruller_style().font;
  font.color = curve.pen().color;
  font.align = gx::Align2(0, 0);
  m_text.text = curve.name();
  m_text.font = font;
  m_text.width = -1;
  m_text.update();
  // Inside the track's frame, moved inward at its ends; the left edge wins for a name wider
  // than the track. A track without room leaves it where it is.
  const gx::Rect& frame = track.bounds();
  if (!has_room(frame.x, frame.w)) return;
  const double left = frame.x + TextInsetMm;
  const double right = frame.x + frame.w - TextInsetMm;
  if (m_abs_position.x + m_text.size.x > right) m_abs_position.x = right - m_text.size.x;
  if (m_abs_position.x < left) m_abs_position.x = left;
}

// --- Polylines -----------------------------------------------------------------------------

void Polylines::close()
{
  if (open_size() < 2) {
    drop();
    return;
  }
  if (m_points.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("a curve's view of more than 2^32 points");
  m_ends.push_back(static_cast<std::uint32_t>(m_points.size()));
}

void Polylines::reserve_lines(const std::size_t count)
{
  io::reserve_mapped(m_ends, count);
}

namespace {

double segment_distance(const gx::Point2& p, const gx::Point2& a, const gx::Point2& b)
{
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double l = dx * dx + dy * dy;
  const double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

double Polylines::distance(const gx::Point2& p, const double reach) const
{
  double best = std::numeric_limits<double>::infinity();
  if (m_ends.empty() || !(reach >= 0)) return best;
  const double top = p.y - reach;
  const double bottom = p.y + reach;
  // The first point at or below the top; the segment that leads to it may cross the window.
  std::size_t i = std::lower_bound(m_points.begin(), m_points.end(), top,
                                   [](const gx::Point2& q, double y) { return q.y < y; }) -
                  m_points.begin();
  if (i > 0) --i;
  std::size_t line = std::upper_bound(m_ends.begin(), m_ends.end(), i) - m_ends.begin();
  for (; line < m_ends.size() && i + 1 < m_points.size(); ++i) {
    if (m_points[i].y > bottom) break;
    // The last point of a line starts no segment: the next line begins after it.
    if (i + 1 >= m_ends[line]) {
      ++line;
      continue;
    }
    best = std::min(best, segment_distance(p, m_points[i], m_points[i + 1]));
  }
  return best <= reach ? best : std::numeric_limits<double>::infinity();
}

void Polylines::fit()
{
  const auto fit = [](auto& list) {
    if (list.capacity() - list.size() > list.size() / 8 + 16) list.shrink_to_fit();
  };
  fit(m_points);
  fit(m_ends);
}

// --- Curve ---------------------------------------------------------------------------------

void Curve::ViewCache::clear()
{
  lo_fills.clear();
  hi_fills.clear();
  lines.clear();
  fill_lines.clear();
}

Curve::Curve(const std::wstring& name) : m_name(name), m_ruller(std::make_unique<ClassicRuller>())
{
}

Curve::Curve(const Curve& other)
    : m_name(other.m_name),
      m_unit(other.m_unit),
      m_value_scaler(other.m_value_scaler),
      m_depth_scaler(other.m_depth_scaler),
      m_ruller(other.m_ruller ? other.m_ruller->clone() : nullptr),
      m_label(other.m_label),
      m_pen(other.m_pen),
      m_position(other.m_position),
      m_fill_value(other.m_fill_value),
      m_lo_brush(other.m_lo_brush),
      m_hi_brush(other.m_hi_brush),
      m_fill_pen(other.m_fill_pen),
      m_spans(other.m_spans)
{
  if (other.m_view_key) {
    m_inherited = other.m_view;
    m_inherited_key = std::make_unique<ViewKey>(*other.m_view_key);
  }
}

Curve::~Curve() = default;

void Curve::update(const BodyCurves& track)
{
  if (layout(track)) build_view(track);
}

bool Curve::layout(const BodyCurves& track)
{
  m_value_scaler.set_offset(track.bounds().x + m_position);
  m_depth_scaler = track.scaler();
  m_label.update(*this, track);
  if (m_ruller) m_ruller->update(*this, track);
  return view_outdated(track);
}

void Curve::build_view(const BodyCurves& track)
{
  if (HeldViews::held()) {
    m_view_key.reset();
    return;
  }
  ++m_view_builds;
  const std::size_t samples = view_samples();
  if (samples > 0) {
    ViewBuilder view(*this, track.bounds(), *m_view, m_spare, samples);
    if (view.active()) {
      feed_view(view);
      view.finish();
    }
  }
  m_spare = ViewCache();
}

bool Curve::view_outdated(const BodyCurves& track)
{
  ViewKey key{data_version(), track.bounds(), m_value_scaler, m_depth_scaler, m_fill_value,
              m_pen,          m_fill_pen,     m_lo_brush,     m_hi_brush};
  // A copy's first update either takes over its source's view or never will.
  std::shared_ptr<ViewCache> inherited = std::move(m_inherited);
  std::unique_ptr<ViewKey> inherited_key = std::move(m_inherited_key);
  if (m_view_key && *m_view_key == key) return false;
  if (inherited_key && *inherited_key == key) {
    m_view = std::move(inherited);
    m_view_key = std::move(inherited_key);
    return false;
  }
  if (m_view_key)
    *m_view_key = key;
  else
    m_view_key = std::make_unique<ViewKey>(key);
  if (m_view.use_count() == 1) {
    // The old lists are kept aside, so that a new view of much the same data takes no new
    // memory.
    m_spare = std::move(*m_view);
    m_view->clear();
  } else {
    m_view = std::make_shared<ViewCache>();
  }
  return true;
}

Curve::ValueSpans& Curve::current_spans() const
{
  const std::uint64_t version = data_version();
  if (m_spans.data_version != version) m_spans = ValueSpans{version};
  return m_spans;
}

gx::Range Curve::all_values() const
{
  ValueSpans& spans = current_spans();
  if (!spans.all_known) {
    spans.all = value_range(gx::Range::EMPTY);
    spans.all_known = true;
  }
  return spans.all;
}

gx::Range Curve::positive_values() const
{
  ValueSpans& spans = current_spans();
  if (!spans.positive_known) {
    spans.positive = value_range_above(0);
    spans.positive_known = true;
  }
  return spans.positive;
}

CurveOptions& Curve::options() const
{
  return krb::options().curves.try_emplace(m_name).first->second;
}

bool Curve::has_preset() const
{
  const auto& presets = krb::options().curves;
  const auto found = presets.find(m_name);
  return found != presets.end() && !found->second.is_default();
}

void Curve::arrange()
{
  CurveOptions& preset = options();
  preset.apply(*this);
  m_value_scaler.set_scale(ValueScaler::to_scale(preset.get_scale(all_values(), 100.0)));
}

void Curve::arrange_save()
{
  options().save(*this);
}

void Curve::set_ruller(std::unique_ptr<Ruller> ruller)
{
  // Taking the ruler already held must neither delete it nor own it twice.
  if (ruller && ruller.get() == m_ruller.get()) {
    ruller.release();
    return;
  }
  m_ruller = std::move(ruller);
}

// --- HeldViews -----------------------------------------------------------------------------

namespace {
thread_local int held_views = 0;
}  // namespace

HeldViews::HeldViews()
{
  ++held_views;
}

HeldViews::~HeldViews()
{
  --held_views;
}

bool HeldViews::held()
{
  return held_views > 0;
}

// --- ViewJobs ------------------------------------------------------------------------------

void ViewJobs::add(Curve& curve, const BodyCurves& track)
{
  m_jobs.push_back({&curve, &track, curve.view_samples()});
}

void ViewJobs::build()
{
  // Below this many samples in all a thread costs more than it saves.
  constexpr std::size_t ParallelSamples = 100000;
  std::vector<Job> jobs = std::move(m_jobs);
  m_jobs.clear();
  std::size_t samples = 0;
  for (const Job& job : jobs) samples += job.samples;
  const auto run = [&jobs](std::size_t i) { jobs[i].curve->build_view(*jobs[i].track); };
  // Held views are left on this thread, whose hold the workers would not see.
  if (jobs.size() < 2 || samples < ParallelSamples || HeldViews::held()) {
    for (std::size_t i = 0; i < jobs.size(); ++i) run(i);
    return;
  }
  // The longest first, so that no long one starts last.
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const Job& a, const Job& b) { return a.samples > b.samples; });
  gx::parallel_for(jobs.size(), run);
}

}  // namespace krb::curve
