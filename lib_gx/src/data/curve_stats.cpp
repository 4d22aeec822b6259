/*
 * Works out summary figures for the part of a curve within a depth interval and formats them as
 * text. Each update clears the old figures first, so those it does not compute stay NaN or empty.
 * An evenly stepped series fills all of them, pairs of depth and value only the range, and a
 * histogram the range and a mean weighted by thickness. The mode counter needs the value range and
 * the count before its first value, so the stepped series is passed over twice.
 */
#include <gx/data/curve_stats.h>

#include <algorithm>
#include <cmath>

#include <io/str.h>
#include <io/translator.h>

namespace gx {

// ---- ModCalc ------------------------------------------------------------------------------

ModCalc::ModCalc(const Range& range, std::size_t n)
    : m_counts(static_cast<std::size_t>(claster_count(n)), 0), m_range(range)
{
}

// Sturges' rule, truncated: 100 values give 1 + 3.322 * 2 = 7.644, hence 7 classes.
int ModCalc::claster_count(std::size_t n)
{
  if (n == 0) return 0;  // log10(0) has no class count
  return static_cast<int>(1 + 3.322 * std::log10(static_cast<double>(n)));
}

void ModCalc::add(double v)
{
  const std::size_t k = m_counts.size();
  if (k == 0) return;
  // The position within the range, scaled to a class index. With 7 classes over 0 ... 10, the
  // value 5 gives 0.5 * 7 = 3.5 and class 3. The maximum gives 7, one past the end, and is
  // therefore held to the last class, 6.
  const float r = static_cast<float>((v - m_range.min) / (m_range.max - m_range.min));
  std::size_t i = 0;
  // A NaN ratio (max = min, or a NaN value) and a value below min count in class 0.
  if (r > 0)
    i = std::min(static_cast<std::size_t>(std::min(static_cast<double>(k) * r, double(k))), k - 1);
  ++m_counts[i];
}

// The lower bound of class i. An i equal to the number of classes gives the range's maximum, which
// get_claster relies on for the upper bound of the last class.
double ModCalc::get_value(std::size_t i) const
{
  const double k = static_cast<double>(m_counts.size());
  return m_range.min + (m_range.max - m_range.min) * static_cast<double>(i) / k;
}

Range ModCalc::get_claster(std::size_t i) const
{
  return Range{get_value(i), get_value(i + 1)};
}

std::vector<double> ModCalc::get() const
{
  std::vector<double> modes;
  std::uint32_t best = 0;
  for (std::size_t i = 0; i < m_counts.size(); ++i) {
    // A higher count discards the modes found so far, an equal one adds to them. Counts of 2, 5, 5
    // drop the first class and return the middles of the other two.
    if (m_counts[i] > best) {
      modes.clear();
      best = m_counts[i];
    } else if (m_counts[i] < best) {
      continue;
    }
    const Range c = get_claster(i);
    modes.push_back(c.min + (c.max - c.min) / 2);
  }
  return modes;
}

// ---- CurveStats ---------------------------------------------------------------------------

std::wstring CurveStats::get_name(Type type)
{
  switch (type) {
    case Min:
      return io::Translator::tr("Min");
    case Max:
      return io::Translator::tr("Max");
    case Mx:
      return io::Translator::tr("Mean");
    case Sigma:
      return io::Translator::tr("Sigma");
    case Mediana:
      return io::Translator::tr("Median");
    case Mod:
      return io::Translator::tr("Mode");
  }
  return io::Translator::tr("<Unknown>");
}

std::wstring CurveStats::get_value(Type type) const
{
  switch (type) {
    case Min:
      return io::Str::from_double(range.min, 2, false);
    case Max:
      return io::Str::from_double(range.max, 2, false);
    case Mx:
      return io::Str::from_double(mx, 2, false);
    case Sigma:
      return io::Str::from_double(sigma, -1, false);
    case Mediana:
      return io::Str::from_double(mediana, -1, false);
    case Mod: {
      // No mode gives empty text, one gives a bare number, and several are listed in square
      // brackets.
      if (mods.empty()) return {};
      if (mods.size() == 1) return io::Str::from_double(mods.front(), 2, false);
      std::wstring text = L"[";
      for (std::size_t i = 0; i < mods.size(); ++i) {
        if (i > 0) text += L" , ";
        text += io::Str::from_double(mods[i], 2, false);
      }
      return text + L"]";
    }
  }
  return io::Translator::tr("<Unknown>");
}

void CurveStats::clear()
{
  range = Range::EMPTY;
  // NaN marks a figure as not computed, which a zero could not do.
  mx = sigma = mediana = NaN;
  mods.clear();
}

void CurveStats::update(const SDiagrammData& series, const Range& depths)
{
  clear();
  const double n = static_cast<double>(series.size());
  const double step = series.step();
  // Turns depths into sample indices, the end one exclusive. With start 100, step 0.5 and depths
  // 101 ... 103 the indices are 2 and 6, so samples 2 to 5 are used.
  const double i0 = std::round((depths.min - series.start()) / step);
  const double i1 = std::round((depths.max - series.start()) / step);
  if (std::isnan(i0) || std::isnan(i1)) return;
  double first = 0;
  double last = 0;
  if (i0 < 0) {
    if (i1 < 0) return;
    // The limits are applied while the indices are still doubles, so a huge or infinite one is cut
    // to the series length before the conversion to an integer.
    last = std::min(n, i1);
  } else {
    first = std::min(n, i0);
    last = i1 < 0 ? 0 : std::min(n, i1);
  }
  // Covers an empty series, an interval beyond its end and a reversed interval.
  if (last <= first) return;
  const double* from = series.begin() + static_cast<std::size_t>(first);
  const double* to = series.begin() + static_cast<std::size_t>(last);

  double sum = 0;
  std::size_t count = 0;
  for (const double* v = from; v != to; ++v) {
    // NaN samples are gaps: they count neither here nor in the second pass, so count matches the
    // values kept there.
    if (std::isnan(*v)) continue;
    range.expand(*v);
    sum += *v;
    ++count;
  }
  // Leaves the mean at NaN and keeps the divisions below from a zero count.
  if (count == 0) return;
  mx = sum / static_cast<double>(count);

  ModCalc modes(range, count);
  std::vector<double> kept;
  kept.reserve(count);
  double total = 0;
  for (const double* v = from; v != to; ++v) {
    if (std::isnan(*v)) continue;
    total += (*v - mx) * (*v - mx);
    kept.push_back(*v);
    modes.add(*v);
  }
  // Divides by the count, not by one less, so a single value gives 0.
  sigma = std::sqrt(total / static_cast<double>(count));

  // The middle of the sorted values; the partial sort gives the same values as a full one.
  const auto middle = kept.begin() + static_cast<std::ptrdiff_t>(count / 2);
  // Everything before middle is now no greater than it, so for an even count the other central
  // value is the largest of that front part. For 4, 1, 3, 2 these are 3 and 2, and the median is
  // 2.5.
  std::nth_element(kept.begin(), middle, kept.end());
  if (count % 2 == 1)
    mediana = *middle;
  else
    mediana = (*std::max_element(kept.begin(), middle) + *middle) / 2;

  mods = modes.get();
}

void CurveStats::update(const DDiagrammData& series, const Range& depths)
{
  clear();
  for (const auto& [depth, value] : series) {
    if (depth < depths.min) continue;
    // Stopping here relies on the pairs being in ascending order of depth.
    if (depth > depths.max) break;
    range.expand(value);
  }
}

void CurveStats::update(const HistogrammData& series, const Range& depths)
{
  clear();
  double thickness = 0;
  double weighted = 0;
  for (const HistogrammData::Point& p : series) {
    if (p.range.max < depths.min) continue;
    if (p.range.min > depths.max) break;
    if (std::isnan(p.value)) continue;
    range.expand(p.value);
    // Only the part of a layer inside the interval carries weight. Layers 0 ... 2 of value 10 and
    // 2 ... 6 of value 20 over depths 1 ... 4 weigh 1 and 2, so the mean is 50 / 3, about 16.67.
    const Range clipped = p.range & depths;
    if (clipped.valid()) {
      const double w = clipped.max - clipped.min;
      thickness += w;
      weighted += w * p.value;
    }
  }
  // Without any thickness the mean stays NaN, though the range may already hold values.
  if (thickness > 0) mx = weighted / thickness;
}

}  // namespace gx
