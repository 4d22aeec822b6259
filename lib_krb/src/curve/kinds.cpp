#include <krb/curve/kinds.h>

#include <cmath>

#include <krb/block/body_curves.h>
#include <krb/options/options.h>

#include "view_builder.h"

namespace krb::curve {

namespace {

// Within this, one interval ends where the next begins and the histogram steps without a break.
constexpr double JoinTolerance = 0.001;

template <class Items, class ValueOf>
gx::Range range_above(const Items& items, double floor, ValueOf value_of)
{
  gx::Range r = gx::Range::EMPTY;
  for (const auto& item : items)
    if (value_of(item) > floor) r.expand(value_of(item));
  return r;
}

// Feeds the data to a view builder over the track, unless there is nothing to build; feed
// returns when the data has passed the track's bottom. The spare lists go afterwards.
template <class Feed>
void build_view(const Curve& curve, Curve::ViewCache& cache, Curve::ViewCache& spare,
                const BodyCurves& track, std::size_t samples, Feed feed)
{
  if (samples > 0) {
    ViewBuilder view(curve, track.bounds(), cache, spare, samples);
    if (view.active()) {
      feed(view);
      view.finish();
    }
  }
  spare = Curve::ViewCache();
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

void SDiagramm::update(const BodyCurves& track)
{
  Curve::update(track);
  if (!view_outdated(track, m_data.version())) return;
  const gx::SDiagrammData& d = data();
  build_view(*this, view_cache(), spare_view(), track, d.size(), [&d](ViewBuilder& view) {
    view.add_series(d.begin(), d.size(), d.start(), d.step());
  });
}

gx::Range SDiagramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](double v) { return v; });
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

void DDiagramm::update(const BodyCurves& track)
{
  Curve::update(track);
  if (!view_outdated(track, m_data.version())) return;
  const gx::DDiagrammData& d = data();
  build_view(*this, view_cache(), spare_view(), track, d.size(), [&d](ViewBuilder& view) {
    for (const auto& [depth, value] : d)
      if (!view.add(depth, value)) return;
  });
}

gx::Range DDiagramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](const auto& point) { return point.second; });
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

void Histogramm::update(const BodyCurves& track)
{
  Curve::update(track);
  if (!view_outdated(track, m_data.version())) return;
  const gx::HistogrammData& d = data();
  build_view(*this, view_cache(), spare_view(), track, 2 * d.size(), [&d](ViewBuilder& view) {
    double end = gx::NaN;
    for (const gx::HistogrammData::Point& p : d) {
      // Before the first interval, and between intervals that do not touch.
      if (!(std::fabs(p.range.min - end) < JoinTolerance)) view.gap();
      if (!view.add(p.range.min, p.value) || !view.add(p.range.max, p.value)) return;
      end = p.range.max;
    }
  });
}

gx::Range Histogramm::value_range_above(double floor) const
{
  return range_above(data(), floor, [](const auto& point) { return point.value; });
}

}  // namespace krb::curve
