#include <krb/fmt/xml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gx/core/xml.h>
#include <gx/data/diagramm_data.h>
#include <io/error.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/curve/curve.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>

namespace krb::fmt {

namespace {

constexpr std::int32_t DefaultPrecision = 2;
constexpr std::int32_t MaxPrecision = 6;
constexpr gx::IntRange DefaultMarks{0, 3};

// ---- Writing ---------------------------------------------------------------------------

void write_ruller(pugi::xml_node node, const curve::Ruller* ruller)
{
  if (const auto* classic = dynamic_cast<const curve::ClassicRuller*>(ruller)) {
    pugi::xml_node r = node.append_child("ruller");
    io::Xml::write_attr(r, "type", L"classic");
    io::Xml::write_attr(r, "y", classic->position().y);
    io::Xml::write_attr(r, "precision", classic->precision());
    gx::Xml::write_int_range(r.append_child("marks"), classic->marks());
  } else if (const auto* nozero = dynamic_cast<const curve::NoZeroRuller*>(ruller)) {
    pugi::xml_node r = node.append_child("ruller");
    io::Xml::write_attr(r, "type", L"nozero");
    gx::Xml::write_point2(r, nozero->position());
  }
}

void write_data(pugi::xml_node data, const curve::Curve& curve)
{
  if (const auto* s = dynamic_cast<const curve::SDiagramm*>(&curve)) {
    io::Xml::write_attr(data, "type", L"dgm");
    gx::Xml::write_range(data, s->depth_range());
    io::Xml::write_attr(data, "step", s->data().step());
    // The text of io::Str::from_double(v, -1, false) for each value, joined by ':', built
    // as narrow text at once: curves hold hundreds of thousands of values.
    // Memory taken once, at about the size the first values show.
    const gx::SDiagrammData& values = s->data();
    const std::size_t sample = std::min<std::size_t>(values.size(), 1024);
    std::string text;
    for (std::size_t i = 0; i < sample; ++i) {
      if (i) text += ':';
      if (!std::isnan(values[i])) io::Str::append_number_text(text, values[i]);
    }
    if (sample) text.reserve(text.size() / sample * values.size() * 9 / 8 + 64);
    for (std::size_t i = sample; i < values.size(); ++i) {
      text += ':';
      if (!std::isnan(values[i])) io::Str::append_number_text(text, values[i]);
    }
    data.append_child("array").text().set(text.c_str(), text.size());
  } else if (const auto* d = dynamic_cast<const curve::DDiagramm*>(&curve)) {
    io::Xml::write_attr(data, "type", L"ddgm");
    for (const auto& [depth, value] : d->data()) {
      pugi::xml_node p = data.append_child("p");
      io::Xml::write_attr(p, "d", depth);
      io::Xml::write_attr(p, "v", value);
    }
  } else if (const auto* h = dynamic_cast<const curve::Histogramm*>(&curve)) {
    io::Xml::write_attr(data, "type", L"hst");
    for (const gx::HistogrammData::Point& point : h->data()) {
      pugi::xml_node r = data.append_child("r");
      gx::Xml::write_range(r, point.range);
      io::Xml::write_attr(r, "v", point.value);
    }
  }
}

// ---- Reading ---------------------------------------------------------------------------

// The values of a constant-step series: the pieces of "array" between ':' read by
// io::Str::to_double(piece, NaN). Its size follows the depth range, but never goes beyond the
// pieces present (nor the series' own cap), so a damaged range allocates nothing the element
// does not hold; pieces beyond the size are ignored.
void read_samples(const pugi::xml_node& data, const gx::Range& depths, gx::SDiagrammData& series)
{
  if (!std::isfinite(depths.min)) return;
  const std::string_view text = data.child("array").text().get();
  const std::size_t pieces =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')) + 1;
  // NaN, a missing or a lower max give no values.
  const double wanted = std::round((depths.max - depths.min) / series.step()) + 1;
  if (!(wanted >= 1)) return;
  const double limit =
      static_cast<double>(std::min<std::size_t>(pieces, gx::SDiagrammData::MaxSize));
  const std::size_t count = static_cast<std::size_t>(std::min(wanted, limit));
  const double last = depths.min + static_cast<double>(count - 1) * series.step();
  if (!std::isfinite(last)) return;
  try {
    series.resize(gx::Range(depths.min, last));
  } catch (const io::Error&) {
    return;  // depths too far out for the series to place: no values
  }
  std::size_t begin = 0;
  for (std::size_t i = 0; i < count && i < series.size() && begin <= text.size(); ++i) {
    const std::size_t end = std::min(text.find(':', begin), text.size());
    series[i] = io::Str::to_double(text.substr(begin, end - begin), gx::NaN);
    begin = end + 1;
  }
}

std::unique_ptr<curve::Curve> read_sdiagramm(const pugi::xml_node& data, const std::wstring& name)
{
  const double step = io::Xml::read_attr(data, "step", gx::NaN);
  // A constant-step series cannot hold such a step: the curve keeps its name and look as an
  // empty depth/value curve.
  if (!(std::isfinite(step) && step > 0)) return std::make_unique<curve::DDiagramm>(name);
  auto curve = std::make_unique<curve::SDiagramm>(name, step);
  read_samples(data, gx::Xml::read_range(data, gx::Range::EMPTY), curve->edit_data());
  return curve;
}

std::unique_ptr<curve::Curve> read_ddiagramm(const pugi::xml_node& data, const std::wstring& name)
{
  auto curve = std::make_unique<curve::DDiagramm>(name);
  gx::DDiagrammData& points = curve->edit_data();
  for (const pugi::xml_node& p : data.children("p")) {
    const double depth = io::Xml::read_attr(p, "d", gx::NaN);
    const double value = io::Xml::read_attr(p, "v", gx::NaN);
    if (!std::isnan(depth) && !std::isnan(value)) points.insert(depth, value);
  }
  return curve;
}

std::unique_ptr<curve::Curve> read_histogramm(const pugi::xml_node& data, const std::wstring& name)
{
  auto curve = std::make_unique<curve::Histogramm>(name);
  gx::HistogrammData& intervals = curve->edit_data();
  for (const pugi::xml_node& r : data.children("r")) {
    const gx::Range range = gx::Xml::read_range(r, gx::Range::EMPTY);
    const double value = io::Xml::read_attr(r, "v", gx::NaN);
    if (!range.valid() || std::isnan(value)) continue;
    try {
      intervals.add({range, value});
    } catch (const io::Error&) {
      // An interval crossing one read before is passed over like an invalid one.
    }
  }
  return curve;
}

std::unique_ptr<curve::Ruller> read_ruller(const pugi::xml_node& node)
{
  const std::wstring type = io::Xml::read_attr(node, "type", L"");
  if (type == L"classic") {
    auto ruller = std::make_unique<curve::ClassicRuller>();
    ruller->set_position(gx::Xml::read_point2(node, {0, 0}));
    const std::int32_t precision = Xml::read_int(node, "precision", DefaultPrecision);
    ruller->set_precision(precision >= 0 && precision <= MaxPrecision ? precision
                                                                      : DefaultPrecision);
    const gx::IntRange marks = gx::Xml::read_int_range(node.child("marks"), DefaultMarks);
    ruller->set_marks(marks.min < marks.max ? marks : DefaultMarks);
    return ruller;
  }
  if (type == L"nozero") {
    auto ruller = std::make_unique<curve::NoZeroRuller>();
    ruller->set_position(gx::Xml::read_point2(node, {0, 0}));
    return ruller;
  }
  return nullptr;
}

}  // namespace

void Xml::write_curve(pugi::xml_node node, const curve::Curve& curve)
{
  io::Xml::write_attr(node, "name", curve.name());
  io::Xml::write_attr(node, "dim", curve.unit());
  io::Xml::write_attr(node, "pos", curve.position());
  io::Xml::write_attr(node, "scale", curve.value_scaler().scale());
  if (curve.value_scaler().log_base() != 0)
    io::Xml::write_attr(node, "logbase", curve.value_scaler().log_base());
  gx::Xml::write_pen(node.append_child("pen"), curve.pen());
  if (!std::isnan(curve.fill_value())) {
    pugi::xml_node fill = node.append_child("fill");
    io::Xml::write_attr(fill, "value", curve.fill_value());
    gx::Xml::write_brush(fill, curve.lo_brush(), "lo");
    gx::Xml::write_brush(fill, curve.hi_brush(), "hi");
    gx::Xml::write_pen(fill, curve.fill_pen());
  }
  pugi::xml_node label = node.append_child("label");
  gx::Xml::write_point2(label, curve.label().position());
  Xml::write_bool(label, "visible", curve.label().visible());
  write_ruller(node, curve.ruller());
  write_data(node.append_child("data"), curve);
}

std::unique_ptr<curve::Curve> Xml::read_curve(const pugi::xml_node& node)
{
  const pugi::xml_node data = node.child("data");
  const std::wstring kind = io::Xml::read_attr(data, "type", L"");
  const std::wstring name = io::Xml::read_attr(node, "name", L"");
  std::unique_ptr<curve::Curve> curve;
  if (kind == L"dgm")
    curve = read_sdiagramm(data, name);
  else if (kind == L"ddgm")
    curve = read_ddiagramm(data, name);
  else if (kind == L"hst")
    curve = read_histogramm(data, name);
  else
    return nullptr;

  curve->set_ruller(read_ruller(node.child("ruller")));
  curve->set_unit(io::Xml::read_attr(node, "dim", L""));
  curve->set_position(io::Xml::read_attr(node, "pos", curve->position()));
  ValueScaler& scaler = curve->value_scaler();
  scaler.set_scale(ValueScaler::to_scale(io::Xml::read_attr(node, "scale", scaler.scale())));
  // A preset's log base does not count here: a curve stored without one is linear.
  scaler.set_log_base(read_int(node, "logbase", 0));
  curve->set_pen(gx::Xml::read_pen(node.child("pen"), curve->pen()));

  const pugi::xml_node label = node.child("label");
  curve->label().set_position(gx::Xml::read_point2(label, {0, 0}));
  curve->label().set_visible(Xml::read_bool(label, "visible"));

  if (const pugi::xml_node fill = node.child("fill")) {
    curve->set_fill_value(io::Xml::read_attr(fill, "value", gx::NaN));
    curve->set_lo_brush(gx::Xml::read_brush(fill, curve->lo_brush(), "lo"));
    curve->set_hi_brush(gx::Xml::read_brush(fill, curve->hi_brush(), "hi"));
    curve->set_fill_pen(gx::Xml::read_pen(fill, curve->fill_pen()));
  } else {
    curve->set_fill_value(gx::NaN);
  }
  return curve;
}

}  // namespace krb::fmt
