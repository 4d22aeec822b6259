// The curves track and what lives in it: diagrams, histograms, curve rulers, object rulers
// and depth marks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <io/compound_stream.h>
#include <io/error.h>
#include <io/storage.h>

#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/depth_mark.h>
#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krd/text.h>
#include <krb/range/payloads.h>

#include "fmt/krd/convert.h"
#include "fmt/krd/items.h"

namespace krb::fmt::krd {

namespace {

constexpr std::int32_t TagCurveName = 0x1500;
constexpr std::int32_t TagValues = 0x1501;
constexpr std::int32_t TagValueCount = 0x1502;
constexpr std::int32_t TagStep = 0x1503;
constexpr std::int32_t TagCurveColor = 0x1504;
constexpr std::int32_t TagScale = 0x1505;
constexpr std::int32_t TagNullValue = 0x1506;
constexpr std::int32_t TagCaption = 0x1507;
constexpr std::int32_t TagRullerStep = 0x1508;
constexpr std::int32_t TagFirstMark = 0x150D;
constexpr std::int32_t TagLastMark = 0x150E;
constexpr std::int32_t TagStart = 0x150F;
constexpr std::int32_t TagCurveWidth = 0x1511;
constexpr std::int32_t TagIntervalCount = 0x1512;
constexpr std::int32_t TagIntervals = 0x1513;
constexpr std::int32_t TagLogScale = 0x1514;
// Top, bottom and value of one interval, in the order read_histogramm() takes them apart.
constexpr std::size_t IntervalSize = 3 * sizeof(double);
// Values within this distance of the null value are missing.
constexpr double NullTolerance = 0.001;

// The records a raw item holds, at most count; none for a count below 1.
std::size_t bounded_count(const io::CompoundStream& items, std::int32_t count_tag,
                          std::int32_t raw_tag, std::size_t record_size)
{
  const std::int64_t count = items.get_int(count_tag, 0);
  const io::CompoundStream::Item* raw = items.find(raw_tag);
  if (count <= 0 || !raw) return 0;
  // The stored count is not relied on alone: a count of 10 with an item of 40 bytes and records of
  // 24 gives 1, and the bytes of the incomplete record are left out.
  return static_cast<std::size_t>(std::min<std::int64_t>(count, raw->size / record_size));
}

// The first child of the object of kind T, or null.
template <class T>
const T* first_child(const PrintObject& object)
{
  for (const auto& child : object.children)
    if (auto* found = dynamic_cast<const T*>(child.get())) return found;
  return nullptr;
}

}  // namespace

std::unique_ptr<PrintObject> Reader::read_body_curves(const io::Storage& storage)
{
  io::CompoundStream items;
  return read_object<PrintBodyCurves>(storage, items, true);
}

BodyCurves::RullerStyle PrintBodyCurves::ruller_style() const
{
  BodyCurves::RullerStyle style;
  // Every curve ruler in the track votes for its step, because the track has a single ruler style
  // for all its curves. Without rulers the style keeps its own defaults.
  std::map<std::int32_t, int> votes;
  for (const auto& curve : children)
    for (const auto& child : curve->children)
      if (auto* ruller = dynamic_cast<const PrintCurveRuller*>(child.get())) ++votes[ruller->step];
  int best = 0;
  for (const auto& [step, count] : votes) {
    // The map runs from the smallest step up and an equal count replaces the best, so a tie goes
    // to the larger step: two votes each for 5 and 10 give 10.
    if (count >= best) {
      best = count;
      style.step = step;
    }
  }
  return style;
}

std::unique_ptr<Block> PrintBodyCurves::convert(const PrintObject* parent, bool with_data) const
{
  auto block = std::make_unique<BodyCurves>();
  place_track(*this, *block);
  block->ruller_style() = ruller_style();
  const auto* body = dynamic_cast<const PrintBody*>(parent);
  // Depths and the ranges underneath come from the body, so without one as parent only the look of
  // the track is converted.
  if (!with_data || !body) return block;
  // The ranges of the interval track behind the curves come first, since the object rulers below
  // add their edges to this same chain.
  if (std::unique_ptr<Block> under = body->convert_under(rect, true))
    block->ranges().assign(static_cast<BodyRanges&>(*under).ranges());
  gx::floating::Ranges& chain = block->ranges();
  for (const auto& child : children) {
    if (auto* diagramm = dynamic_cast<const PrintDiagramm*>(child.get())) {
      block->curves().push_back(diagramm->to_curve(*this).release());
    } else if (auto* histogramm = dynamic_cast<const PrintHistogramm*>(child.get())) {
      block->curves().push_back(histogramm->to_curve(*this).release());
    } else if (auto* text = dynamic_cast<const PrintText*>(child.get())) {
      block->marks().push_back(text->to_mark(*body, *this));
    } else if (auto* ruller = dynamic_cast<const PrintObjectRuller*>(child.get())) {
      // An object ruler marks the depth at the middle of its height: with y 100 and height 4 that
      // is the depth at y = 102.
      const double depth = body->depth_at(ruller->rect.y + ruller->rect.h / 2);
      // An edge without a depth has no place in the chain, so the ruler is left out.
      if (std::isnan(depth)) continue;
      // An edge already there takes the ruler's pen instead of a second edge at its depth.
      if (gx::floating::Edge* edge = chain.find_edge_value(depth, gx::LengthTolerance)) {
        edge->set(ruller->to_edge().release());
      } else {
        // The pointer keeps the edge until insert() has returned, so that an exception there still
        // frees it; only then does the chain own it.
        std::unique_ptr<PenEdge> pen = ruller->to_edge();
        chain.insert(depth, pen.get());
        pen.release();
      }
    }
  }
  return block;
}

void PrintCurve::read_curve_items(const io::CompoundStream& items)
{
  curve_name = items.get_string(TagCurveName);
  pen.color = gx::Color(static_cast<std::uint32_t>(items.get_int(TagCurveColor, 0)));
  // NaN records that no width was stored, which apply() checks for.
  pen.width = items.get_float(TagCurveWidth, gx::NaN);
  pen.style = gx::Pen::Solid;
  scale = items.get_float(TagScale, gx::NaN);
  log_scale = items.get_int(TagLogScale, 0) != 0;
}

void PrintCurve::apply(const PrintBodyCurves& track, curve::Curve& curve) const
{
  gx::Pen look = pen;
  // A curve stored without a width keeps the width of a new curve.
  if (std::isnan(look.width)) look.width = curve.pen().width;
  curve.set_pen(look);
  // The position has to be set before apply_label() runs, because that subtracts it from the
  // label's place.
  curve.set_position(rect.x - track.rect.x);
  curve.value_scaler().set_scale(static_cast<float>(scale));
  if (log_scale) curve.value_scaler().set_log_base(10);
  curve.set_fill_value(gx::NaN);
  apply_ruller(track, curve);
  apply_label(track, curve);
}

void PrintCurve::apply_ruller(const PrintBodyCurves& track, curve::Curve& curve) const
{
  const PrintCurveRuller* source = first_child<PrintCurveRuller>(*this);
  // A curve read without a ruler child must end up without one, so whatever ruler a new curve has
  // is taken away.
  if (!source) {
    curve.set_ruller(nullptr);
    return;
  }
  curve.set_unit(Text::to_html(source->caption));
  // The step of the source is not used here; it only counts in the vote of ruller_style().
  auto ruller = std::make_unique<curve::ClassicRuller>();
  ruller->set_position(gx::Point2(source->rect.x - track.rect.x, source->rect.y - track.rect.y));
  // The difference is taken in 64 bits, as two int32 marks far apart would overflow. Equal or
  // reversed marks leave the new ruler's own marks in place.
  if (std::int64_t(source->last_mark) - source->first_mark > 0)
    ruller->set_marks(gx::IntRange(source->first_mark, source->last_mark));
  curve.set_ruller(std::move(ruller));
}

void PrintCurve::apply_label(const PrintBodyCurves& track, curve::Curve& curve) const
{
  const PrintText* text = first_child<PrintText>(*this);
  if (!text) {
    curve.label().set_visible(false);
    return;
  }
  // The label is placed relative to the curve, not the track: a text at x 50 in a track at 10,
  // with the curve at position 15, gets x 25.
  curve.label().set_position(
      gx::Point2(text->rect.x - track.rect.x - curve.position(), text->rect.y - track.rect.y));
}

std::unique_ptr<PrintObject> Reader::read_diagramm(const io::Storage& storage)
{
  io::CompoundStream items;
  auto diagramm = read_object<PrintDiagramm>(storage, items, true);
  if (!diagramm) return nullptr;
  diagramm->read_curve_items(items);
  diagramm->values = read_doubles(items, TagValues,
                                  bounded_count(items, TagValueCount, TagValues, sizeof(double)));
  diagramm->start = items.get_float(TagStart, gx::NaN);
  diagramm->step = items.get_float(TagStep, gx::NaN);
  diagramm->null_value = items.get_float(TagNullValue, gx::NaN);
  return diagramm;
}

std::unique_ptr<curve::Curve> PrintDiagramm::to_curve(const PrintBodyCurves& track) const
{
  // A series needs a finite step above zero. The negated test also catches NaN, and such a curve
  // keeps its name and look but gets no data.
  if (!(step > 0) || std::isinf(step)) {
    auto empty = std::make_unique<curve::DDiagramm>(curve_name);
    apply(track, *empty);
    return empty;
  }
  auto curve = std::make_unique<curve::SDiagramm>(curve_name, step);
  apply(track, *curve);
  // A series cannot start at a depth that is not finite.
  if (values.empty() || !std::isfinite(start)) return curve;
  gx::SDiagrammData& data = curve->edit_data();
  // Both ends are sample depths: 5 values from 100 with step 0.5 span 100 to 102. The return above
  // for an empty list also keeps size() - 1 from wrapping around.
  data.resize(gx::Range(start, start + (values.size() - 1) * step));
  // The data is sized from a depth range, not a count, so the loop stops at the end of the shorter
  // list.
  for (std::size_t i = 0; i < values.size() && i < data.size(); ++i) {
    const double value = values[i];
    // With a null value of -999.25, a sample of -999.2495 is 0.0005 away and becomes a gap.
    // Without a null value the difference is NaN, the test fails and all values are kept.
    data[i] = std::fabs(value - null_value) < NullTolerance ? gx::NaN : value;
  }
  return curve;
}

std::unique_ptr<PrintObject> Reader::read_histogramm(const io::Storage& storage)
{
  io::CompoundStream items;
  auto histogramm = read_object<PrintHistogramm>(storage, items, true);
  if (!histogramm) return nullptr;
  histogramm->read_curve_items(items);
  const std::size_t n = bounded_count(items, TagIntervalCount, TagIntervals, IntervalSize);
  // Since n counts whole records only, the item holds all 3 n doubles that the loop below indexes.
  const std::vector<double> raw = read_doubles(items, TagIntervals, 3 * n);
  for (std::size_t i = 0; i < n; ++i)
    histogramm->intervals.push_back({raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]});
  return histogramm;
}

std::unique_ptr<curve::Histogramm> PrintHistogramm::to_curve(const PrintBodyCurves& track) const
{
  auto curve = std::make_unique<curve::Histogramm>(curve_name);
  apply(track, *curve);
  gx::HistogrammData& data = curve->edit_data();
  for (const Interval& interval : intervals) {
    // Each interval is tried on its own, so a refused one does not cost the ones after it.
    try {
      data.add({gx::Range(interval.top, interval.bottom), interval.value});
    } catch (const io::Error&) {
      // Crosses an interval read before: left out, as the krx reader does.
    }
  }
  return curve;
}

std::unique_ptr<PrintObject> Reader::read_curve_ruller(const io::CompoundStream& items)
{
  auto ruller = std::make_unique<PrintCurveRuller>();
  ruller->read_common(items);
  ruller->caption = read_bytes_text(items, TagCaption);
  ruller->step = std::int32_t(items.get_int(TagRullerStep, 0));
  ruller->first_mark = std::int32_t(items.get_int(TagFirstMark, 0));
  // A ruler stored without marks gets the range 0 to 4, which apply_ruller() accepts as valid.
  ruller->last_mark = std::int32_t(items.get_int(TagLastMark, 4));
  ruller->font = read_font(items);
  return ruller;
}

std::unique_ptr<PrintObject> Reader::read_object_ruller(const io::CompoundStream& items)
{
  auto ruller = std::make_unique<PrintObjectRuller>();
  ruller->read_common(items);
  ruller->pen = read_pen(items, PenEdge().pen().width);
  return ruller;
}

std::unique_ptr<PenEdge> PrintObjectRuller::to_edge() const
{
  return std::make_unique<PenEdge>(pen);
}

DepthMark PrintText::to_mark(const PrintBody& body, const PrintBodyCurves& track) const
{
  // The top of the text gives the depth, unlike an object ruler, which uses its middle.
  DepthMark mark(body.depth_at(rect.y), Text::to_html(text));
  mark.set_font(font);
  // The pen gets the font's colour because set_pen() writes its own colour into the label's font
  // and would otherwise recolour the text.
  mark.set_pen(gx::Pen(font.color, 1.0, gx::Pen::Transparent));
  const double x = rect.x - track.rect.x;
  // Both ends of the extent are the same, so the text starts from this x whichever end DepthMark
  // measures it from.
  mark.set_extent(gx::Range(x, x));
  mark.set_show_depth(false);
  return mark;
}

}  // namespace krb::fmt::krd
