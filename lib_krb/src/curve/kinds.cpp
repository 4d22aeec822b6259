/*
 * Gives three shapes of depth data a common face as curves: evenly stepped samples, free depth and
 * value pairs, and depth intervals that hold one value each. Each kind applies the preset stored
 * under its name on construction, then answers the base class from its own data. Curve::build_view
 * calls feed_view to draw, the cached value spans come from value_range and value_range_above, and
 * the fitting code reads values.
 */
#include <krb/curve/kinds.h>

#include <cmath>

#include <krb/block/body_curves.h>
#include <krb/options/options.h>

#include "view_builder.h"

namespace krb::curve {

namespace {

// The bound is strict: with a floor of 0, as Curve::positive_values passes, a zero is left out. A
// NaN fails the comparison too, and with nothing above the floor the result stays EMPTY.
template <class Items, class ValueOf>
gx::Range range_above(const Items& items, double floor, ValueOf value_of)
{
  gx::Range r = gx::Range::EMPTY;
  for (const auto& item : items)
    if (value_of(item) > floor) r.expand(value_of(item));
  return r;
}

// Drops NaN but keeps infinities, which finite_values in the fitting code removes later.
template <class Items, class ValueOf>
std::vector<double> values_of(const Items& items, ValueOf value_of)
{
  std::vector<double> out;
  out.reserve(items.size());  // a long log's list regrown step by step faults in every step
  for (const auto& item : items)
    if (!std::isnan(value_of(item))) out.push_back(value_of(item));
  return out;
}

}  // namespace

// --- SDiagramm -----------------------------------------------------------------------------

SDiagramm::SDiagramm(const std::wstring& name, double step)
    : Curve(name), m_data(gx::SDiagrammData(step))
{
  options().apply(*this);
}

gx::Range SDiagramm::depth_range() const
{
  const gx::SDiagrammData& d = data();
  // Five samples from 100 at a step of 0.5 end at 102, not 102.5. The cast comes before the
  // subtraction, so that a size of zero gives -1 instead of wrapping round.
  return gx::Range(d.start(), d.start() + (static_cast<double>(d.size()) - 1) * d.step());
}

gx::Range SDiagramm::value_range(const gx::Range& depths) const
{
  return data().value_range(depths);
}

void SDiagramm::set_start_depth(double depth)
{
  edit_data().set_start(depth);
}

// May run on a worker thread through ViewJobs::build, so it must only read the curve.
void SDiagramm::feed_view(ViewBuilder& view) const
{
  const gx::SDiagrammData& d = data();
  view.add_series(d.begin(), d.size(), d.start(), d.step());
}

gx::Range SDiagramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](double v) { return v; });
}

std::vector<double> SDiagramm::values() const
{
  return values_of(data(), [](double v) { return v; });
}

// --- DDiagramm -----------------------------------------------------------------------------

DDiagramm::DDiagramm(const std::wstring& name) : Curve(name), m_data(gx::DDiagrammData())
{
  options().apply(*this);
}

gx::Range DDiagramm::depth_range() const
{
  return data().depth_range();
}

gx::Range DDiagramm::value_range(const gx::Range& depths) const
{
  return data().value_range(depths);
}

void DDiagramm::set_start_depth(double depth)
{
  edit_data().set_start_depth(depth);
}

void DDiagramm::feed_view(ViewBuilder& view) const
{
  // A false from add ends the feed early; build_view still calls finish.
  for (const auto& [depth, value] : data())
    if (!view.add(depth, value)) return;
}

gx::Range DDiagramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](const auto& point) { return point.second; });
}

std::vector<double> DDiagramm::values() const
{
  return values_of(data(), [](const auto& point) { return point.second; });
}

// --- Histogramm ----------------------------------------------------------------------------

Histogramm::Histogramm(const std::wstring& name) : Curve(name), m_data(gx::HistogrammData())
{
  options().apply(*this);
}

gx::Range Histogramm::depth_range() const
{
  return data().depth_range();
}

gx::Range Histogramm::value_range(const gx::Range& depths) const
{
  return data().value_range(depths);
}

void Histogramm::set_start_depth(double depth)
{
  edit_data().set_start_depth(depth);
}

// Each interval becomes two points of equal value. Intervals 10 to 12 at 5 and 12 to 15 at 7 give
// (10, 5), (12, 5), (12, 7), (15, 7): one line with a step at 12.
void Histogramm::feed_view(ViewBuilder& view) const
{
  double end = gx::NaN;
  for (const gx::HistogrammData::Point& p : data()) {
    // Before the first interval, and between intervals that do not touch.
    if (std::isnan(end) || !gx::same(p.range.min, end)) view.gap();
    if (!view.add(p.range.min, p.value) || !view.add(p.range.max, p.value)) return;
    end = p.range.max;
  }
}

gx::Range Histogramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](const auto& point) { return point.value; });
}

std::vector<double> Histogramm::values() const
{
  // One entry per interval whatever its length, so a thin interval weighs as much as a thick one
  // in the percentiles of a fit.
  return values_of(data(), [](const auto& point) { return point.value; });
}

}  // namespace krb::curve
