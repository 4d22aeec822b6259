#include <gx/data/diagramm_data.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <io/error.h>
#include <io/memory.h>
#include <io/str.h>
#include <io/translator.h>

namespace gx {

namespace {

[[noreturn]] void throw_bad_depth(double depth)
{
  throw io::Error(io::Translator::tr("Invalid depth %s"), io::Str::from_double(depth));
}

[[noreturn]] void throw_too_many(double count)
{
  throw io::Error(io::Translator::tr("Too many samples in a curve: %s"),
                  io::Str::from_double(count, 0, true));
}

// The smallest and largest of n values, NaN left out; EMPTY when none is a number. Without a
// call and a branch per value: a long curve holds millions of samples. Four lanes let the
// compares of neighbouring values run side by side.
Range span_of(const double* v, std::size_t n)
{
  constexpr double Inf = std::numeric_limits<double>::infinity();
  double lo[4] = {Inf, Inf, Inf, Inf};
  double hi[4] = {-Inf, -Inf, -Inf, -Inf};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) {
      // A NaN compares false and leaves both as they are.
      lo[k] = v[i + k] < lo[k] ? v[i + k] : lo[k];
      hi[k] = v[i + k] > hi[k] ? v[i + k] : hi[k];
    }
  for (; i < n; ++i) {
    lo[0] = v[i] < lo[0] ? v[i] : lo[0];
    hi[0] = v[i] > hi[0] ? v[i] : hi[0];
  }
  const double min = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
  const double max = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
  // No number at all leaves min above max. Values that are all one infinity leave the other
  // side at its start, which is that same infinity: the span is right as it stands.
  if (min > max) return Range::EMPTY;
  return Range{min, max};
}

}  // namespace

// ---- SDiagrammData ------------------------------------------------------------------------

SDiagrammData::SDiagrammData(double step) : m_start(NaN), m_step(step)
{
  if (!std::isfinite(step) || !(step > 0))
    throw io::Error(io::Translator::tr("Invalid depth step %s"), io::Str::from_double(step));
}

void SDiagrammData::set_start(double depth)
{
  if (empty()) return;  // an empty series keeps start NaN; the first add sets it
  if (!std::isfinite(depth)) throw_bad_depth(depth);
  m_start = depth;
}

double SDiagrammData::index_of(double depth) const
{
  // std::round rounds halves away from zero, as every index here must.
  return std::round((depth - m_start) / m_step);
}

Range SDiagrammData::value_range(const Range& depths) const
{
  const std::size_t n = size();
  if (n == 0) return Range::EMPTY;
  const double* v = begin();
  if (!depths.valid()) return span_of(v, n);
  const double top = static_cast<double>(n - 1);
  const auto i0 = static_cast<std::size_t>(std::clamp(index_of(depths.min), 0.0, top));
  const auto i1 = static_cast<std::size_t>(std::clamp(index_of(depths.max), 0.0, top));
  return span_of(v + i0, i1 > i0 ? i1 - i0 : 0);
}

double SDiagrammData::get_value(double depth, bool interpolate) const
{
  const double n = index_of(depth);
  if (!(n >= 0 && n < static_cast<double>(size()))) return NaN;
  const auto i = static_cast<std::size_t>(n);
  const double* v = begin();
  if (!interpolate) return v[i];
  const double e = m_start + n * m_step;
  if (depth < e) {
    if (i == 0) return NaN;
    const double t = same(e - m_step, e) ? 0 : (depth - (e - m_step)) / m_step;
    return v[i - 1] + t * (v[i] - v[i - 1]);
  }
  if (depth > e) {
    if (i + 1 >= size()) return NaN;
    const double t = same(e, e + m_step) ? 0 : (depth - e) / m_step;
    return v[i] + t * (v[i + 1] - v[i]);
  }
  return v[i];
}

void SDiagrammData::clear()
{
  m_start = NaN;
  m_buffer.clear();
  m_first = 0;
}

void SDiagrammData::move(int k)
{
  const std::size_t n = size();
  if (n == 0 || k == 0) return;
  double* v = m_buffer.data() + m_first;
  const long long places = k;
  if (places < 0) {
    const auto shift = static_cast<std::size_t>(std::min<long long>(-places, n));
    std::move(v + shift, v + n, v);
    std::fill(v + n - shift, v + n, NaN);
  } else {
    const auto shift = static_cast<std::size_t>(std::min<long long>(places, n));
    std::move_backward(v, v + n - shift, v + n);
    std::fill(v, v + shift, NaN);
  }
  m_start -= static_cast<double>(k) * m_step;
}

// The new sample j is the old sample j + first_old_index (NaN where there is none); the new
// series has count samples and starts at new_start. count is checked by the caller.
void SDiagrammData::set_size(double count, double first_old_index, double new_start)
{
  const auto want = static_cast<std::size_t>(count);
  const auto old_n = static_cast<long long>(size());
  const auto f = static_cast<long long>(first_old_index);
  if (f > 0) {
    m_first += static_cast<std::size_t>(std::min(f, old_n));
  } else if (f < 0) {
    const auto front = static_cast<std::size_t>(-f);
    // Old samples that stay inside the new count; the rest go before the front grows.
    const auto keep =
        static_cast<std::size_t>(std::clamp<long long>(static_cast<long long>(want) + f, 0, old_n));
    m_buffer.resize(m_first + keep);
    if (m_first >= front) {
      m_first -= front;
      std::fill_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_first), front, NaN);
    } else {
      // Leave as much room in front as the series will hold, so that growing towards smaller
      // depths one sample at a time costs amortised constant time.
      const std::size_t slack = std::min(std::max<std::size_t>(keep + front, 16), MaxSize);
      std::vector<double> grown;
      grown.reserve(slack + front + keep);
      grown.assign(slack + front, NaN);
      grown.insert(grown.end(), begin(), begin() + keep);
      m_buffer.swap(grown);
      m_first = slack;
    }
  }
  const std::size_t total = m_first + want;
  if (total > m_buffer.capacity()) {
    // A long series is filled from its start at once: its pages are mapped in one call.
    const std::size_t had = m_buffer.size();
    m_buffer.reserve(std::max(total, 2 * m_buffer.capacity()));
    io::prefault(m_buffer.data() + had, (total - had) * sizeof(double));
  }
  m_buffer.resize(total, NaN);
  m_start = new_start;
}

void SDiagrammData::resize(const Range& depths)
{
  const std::size_t n = size();
  const double last = m_start + (static_cast<double>(n) - 1) * m_step;
  if (depths.equal(Range{m_start, last})) return;
  if (!depths.valid()) {
    clear();
    return;
  }
  if (!std::isfinite(depths.min)) throw_bad_depth(depths.min);
  if (!std::isfinite(depths.max)) throw_bad_depth(depths.max);

  const double start = n == 0 ? depths.min : m_start;
  // The end: an end that is the same as the last sample keeps the count, so rounding noise
  // does not add or drop a sample.
  const double end_count = (n > 0 && same(depths.max, last))
                               ? static_cast<double>(n)
                               : std::round((depths.max - start) / m_step) + 1;
  // The beginning: whole places in front are added or dropped, and the series is anchored
  // exactly at depths.min. Counting both ends in one step also covers depths that lie wholly
  // before the samples, where the count after the end step alone would be negative.
  const double front = std::round((depths.min - start) / m_step);
  const double count = end_count - front;
  if (!(count <= static_cast<double>(MaxSize))) throw_too_many(count);
  if (count < 1) {
    // Only steps finer than the length tolerance get here: nothing remains to cover.
    clear();
    return;
  }
  set_size(count, front, front == 0 ? start : depths.min);
}

int SDiagrammData::add(double depth, double value)
{
  if (!std::isfinite(depth)) throw_bad_depth(depth);
  if (empty()) {
    m_buffer.assign(1, value);
    m_first = 0;
    m_start = depth;
    return 0;
  }
  const std::size_t n = size();
  double i = index_of(depth);
  if (i >= 0 && i < static_cast<double>(n)) {
    (*this)[static_cast<std::size_t>(i)] = value;
    return static_cast<int>(i);
  }
  if (i < 0)
    resize(Range{depth, m_start + (static_cast<double>(n) - 1) * m_step});
  else
    resize(Range{m_start, depth});
  i = index_of(depth);
  if (i >= static_cast<double>(size())) {
    // A step finer than the length tolerance: the resize took the new depth for the last
    // sample's. Grow to it rather than write past the end.
    if (!(i + 1 <= static_cast<double>(MaxSize))) throw_too_many(i + 1);
    set_size(i + 1, 0, m_start);
  }
  assert((i >= 0) && (i < static_cast<double>(size())) && "(idx>=0) && (idx<(int)size())");
  (*this)[static_cast<std::size_t>(i)] = value;
  return static_cast<int>(i);
}

void SDiagrammData::adopt(std::vector<double> samples, double start)
{
  if (samples.empty()) {
    clear();
    return;
  }
  if (!std::isfinite(start)) throw_bad_depth(start);
  if (samples.size() > MaxSize) throw_too_many(static_cast<double>(samples.size()));
  m_buffer = std::move(samples);
  m_first = 0;
  m_start = start;
}

void SDiagrammData::trim()
{
  const std::size_t n = size();
  if (n == 0) return;
  const double* v = begin();
  std::size_t f = 0;
  while (f < n && std::isnan(v[f])) ++f;
  if (f == n) {
    clear();
    return;
  }
  std::size_t l = n - 1;
  while (std::isnan(v[l])) --l;
  resize(
      Range{m_start + static_cast<double>(f) * m_step, m_start + static_cast<double>(l) * m_step});
}

// ---- DDiagrammData ------------------------------------------------------------------------

bool DDiagrammData::insert(double depth, double value)
{
  if (std::isnan(depth)) throw_bad_depth(depth);
  return m_points.emplace(depth, value).second;
}

Range DDiagrammData::depth_range() const
{
  if (m_points.empty()) return Range::EMPTY;
  return Range{m_points.begin()->first, m_points.rbegin()->first};
}

Range DDiagrammData::value_range(const Range& depths) const
{
  Range result = Range::EMPTY;
  auto first = m_points.begin();
  auto last = m_points.end();
  if (depths.valid()) {
    first = m_points.lower_bound(depths.min);
    last = m_points.upper_bound(depths.max);
  }
  for (auto it = first; it != last; ++it) result.expand(it->second);
  return result;
}

double DDiagrammData::get_value(double depth, bool interpolate) const
{
  // The map holds no NaN depth, and a NaN key would not search in order.
  if (m_points.empty() || std::isnan(depth)) return NaN;
  const auto at = m_points.find(depth);
  if (at != m_points.end()) return at->second;
  if (!interpolate) return NaN;
  const auto next = m_points.upper_bound(depth);
  if (next == m_points.end() || next == m_points.begin()) return NaN;
  const auto prev = std::prev(next);
  const double t =
      same(prev->first, next->first) ? 0 : (depth - prev->first) / (next->first - prev->first);
  return prev->second + t * (next->second - prev->second);
}

double DDiagrammData::next_depth(double depth) const
{
  if (std::isnan(depth)) return NaN;
  const auto next = m_points.upper_bound(depth);
  return next == m_points.end() ? NaN : next->first;
}

void DDiagrammData::trim()
{
  auto first = std::find_if(m_points.begin(), m_points.end(),
                            [](const auto& p) { return !std::isnan(p.second); });
  if (first == m_points.end()) {
    m_points.clear();
    return;
  }
  auto last = std::find_if(m_points.rbegin(), m_points.rend(),
                           [](const auto& p) { return !std::isnan(p.second); });
  m_points.erase(last.base(), m_points.end());
  m_points.erase(m_points.begin(), first);
}

void DDiagrammData::set_start_depth(double depth)
{
  if (!std::isfinite(depth)) throw_bad_depth(depth);
  if (m_points.empty()) return;
  const double shift = depth - m_points.begin()->first;
  Map moved;
  for (const auto& [d, v] : m_points) moved.emplace_hint(moved.end(), d + shift, v);
  m_points.swap(moved);
}

// ---- HistogrammData -----------------------------------------------------------------------

bool HistogrammData::Order::operator()(const Point& a, const Point& b) const
{
  if (std::isnan(a.range.min)) return false;
  return std::isnan(b.range.min) || a.range.min < b.range.min;
}

double HistogrammData::get_value(double depth) const
{
  for (const Point& p : m_points) {
    // Later intervals start deeper still and cannot hold the depth.
    if (p.range.min > depth) break;
    if (p.range.contains(depth)) return p.value;
  }
  return NaN;
}

Range HistogrammData::depth_range() const
{
  if (m_points.empty()) return Range::EMPTY;
  return Range{m_points.begin()->range.min, m_points.rbegin()->range.max};
}

Range HistogrammData::value_range(const Range& depths) const
{
  Range result = Range::EMPTY;
  const bool all = !depths.valid();
  for (const Point& p : m_points) {
    if (all) {
      result.expand(p.value);
      continue;
    }
    if (p.range.min > depths.max) break;
    if (p.range.max >= depths.min) result.expand(p.value);
  }
  return result;
}

void HistogrammData::add(const Point& point)
{
  const Range& r = point.range;
  if (r.valid() && !m_points.empty()) {
    // The valid intervals already held never cross one another, so they are ordered by both
    // ends: the first one in order that crosses r is either the last valid one starting before
    // r.min or one of those starting within r.
    const Point* crossed = nullptr;
    const auto after = m_points.lower_bound(point);
    for (auto it = after; it != m_points.begin();) {
      --it;
      if (it->range.valid()) {
        if (it->range.intersects(r)) crossed = &*it;
        break;
      }
    }
    for (auto it = after; !crossed && it != m_points.end() && it->range.min < r.max; ++it)
      if (it->range.intersects(r)) crossed = &*it;
    if (crossed)
      throw io::Error(io::Str::format(
          io::Translator::tr("Interval (%.2f - %.2f) crosses another interval (%.2f - %.2f)"),
          r.min, r.max, crossed->range.min, crossed->range.max));
  }
  m_points.insert(point);
}

void HistogrammData::set_start_depth(double depth)
{
  if (!std::isfinite(depth)) throw_bad_depth(depth);
  if (m_points.empty() || std::isnan(m_points.begin()->range.min)) return;
  const double shift = depth - m_points.begin()->range.min;
  Set moved;
  for (const Point& p : m_points)
    moved.insert(moved.end(), Point{Range{p.range.min + shift, p.range.max + shift}, p.value});
  m_points.swap(moved);
}

}  // namespace gx
