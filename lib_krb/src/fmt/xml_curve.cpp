#include <krb/fmt/xml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gx/core/parallel.h>
#include <gx/core/xml.h>
#include <gx/data/diagramm_data.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/memory.h>
#include <io/number.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <krb/curve/curve.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/fmt/left_out.h>

namespace krb::fmt {

namespace {

constexpr std::int32_t DefaultPrecision = 2;
constexpr std::int32_t MaxPrecision = 6;
constexpr gx::IntRange DefaultMarks{0, 3};

// ---- Writing ---------------------------------------------------------------------------

// The text of io::Str::from_double(v, -1, false) for each value (nothing for NaN), joined by
// ':', as the text of array. Curves hold up to millions of values: pieces of them are written
// on every core, each number straight into the piece's own stretch of one buffer, which is
// then closed up in order; of the room left for the longest numbers only what is written is
// ever mapped.
void set_sample_text(pugi::xml_node array, const gx::SDiagrammData& values)
{
  constexpr std::size_t PieceValues = std::size_t(1) << 18;
  constexpr std::size_t Room = io::Str::NumberChars + 1;
  const std::size_t count = values.size();
  if (count == 0) {
    array.text().set("");
    return;
  }
  const std::size_t pieces = (count + PieceValues - 1) / PieceValues;
  std::unique_ptr<char[]> buffer(new char[count * Room]);
  io::map_huge(buffer.get(), count * Room);
  std::vector<std::size_t> ends(pieces);
  gx::parallel_for(pieces, [&](std::size_t p) {
    const std::size_t first = p * PieceValues;
    const std::size_t last = std::min(count, first + PieceValues);
    char* at = buffer.get() + first * Room;
    for (std::size_t i = first; i < last; ++i) {
      if (i) *at++ = ':';
      if (!std::isnan(values[i])) at = io::Str::number_chars(at, values[i]);
    }
    ends[p] = std::size_t(at - buffer.get());
  });
  std::size_t size = ends[0];
  for (std::size_t p = 1; p < pieces; ++p) {
    const std::size_t from = p * PieceValues * Room;
    std::memmove(buffer.get() + size, buffer.get() + from, ends[p] - from);
    size += ends[p] - from;
  }
  array.text().set(buffer.get(), size);
}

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
    set_sample_text(data.append_child("array"), s->data());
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

// A number that the curve needs and no default stands for is missing or unusable: reading
// on would lose the curve's values without a word.
[[noreturn]] void wrong_value(const pugi::xml_node& node, const char* name)
{
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute)
    throw io::Error(
        io::Str::format(io::Translator::tr("Missing '%s' in '%s'"), name, LeftOut::place(node)));
  throw io::Error(io::Str::format(io::Translator::tr("Wrong '%s' in '%s': '%s'"), name,
                                  LeftOut::place(node), attribute.value()));
}

// Whether the attribute is absent or holds the empty text of an unset number.
bool unset(const pugi::xml_node& node, const char* name)
{
  return io::Str::trim(io::Encoding::utf8_to_wide(node.attribute(name).value())).empty();
}

// The pieces of a series' "array" that hold something and are no number, each read as a
// missing value: how many, and the first of them.
struct Unread {
  std::size_t count = 0;
  std::size_t first = 0;  // its index
  std::string_view text;
};

// The values of a constant-step series: the pieces of "array" between ':' read by
// io::Str::to_double(piece, NaN), from the depth "min" on. A series without values has no
// depths; one with values needs both ends, "max" not below "min". Its size follows the depth
// range, but never goes beyond the pieces present (nor the series' own cap), so a damaged range
// allocates nothing the element does not hold; pieces beyond the size are ignored.
Unread read_samples(const pugi::xml_node& data, gx::SDiagrammData& series)
{
  Unread unread;
  const std::string_view text = data.child("array").text().get();
  if (unset(data, "min")) {
    if (!text.empty()) wrong_value(data, "min");
    return unread;
  }
  const gx::Range depths = gx::Xml::read_range(data, gx::Range::EMPTY);
  if (!std::isfinite(depths.min)) wrong_value(data, "min");
  if (!(std::isfinite(depths.max) && depths.max >= depths.min)) wrong_value(data, "max");
  const std::size_t pieces =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')) + 1;
  const double wanted = std::round((depths.max - depths.min) / series.step()) + 1;
  const double limit =
      static_cast<double>(std::min<std::size_t>(pieces, gx::SDiagrammData::MaxSize));
  const std::size_t count = static_cast<std::size_t>(std::min(wanted, limit));
  const double last = depths.min + static_cast<double>(count - 1) * series.step();
  if (!std::isfinite(last)) wrong_value(data, "step");  // places values beyond every depth
  try {
    series.resize(gx::Range(depths.min, last));
  } catch (const io::Error&) {
    wrong_value(data, "min");  // depths too far out for the series to place
  }
  // A piece that is a plain number up to its ':' is read at once; any other (blanks, a sign,
  // empty, not a number) goes through the text rule of io::Str::to_double.
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (std::size_t i = 0; i < count && i < series.size() && at <= end; ++i) {
    double value = gx::NaN;
    const auto read = io::read_double(at, end, value);
    const char* stop = read.ptr;
    if (read.ec != std::errc() || (stop != end && *stop != ':') || std::isnan(value)) {
      stop = static_cast<const char*>(std::memchr(at, ':', std::size_t(end - at)));
      if (!stop) stop = end;
      const std::string_view piece(at, std::size_t(stop - at));
      value = io::Str::to_double(piece, gx::NaN);
      if (std::isnan(value) && LeftOut::is_unreadable(piece) && unread.count++ == 0) {
        unread.first = i;
        unread.text = piece;
      }
    }
    series[i] = value;
    at = stop + 1;
  }
  return unread;
}

// Tells the reading's LeftOut of the values of the series' "array" that are no numbers.
void tell_unread(const pugi::xml_node& data, const Unread& unread)
{
  if (unread.count == 0) return;
  const std::wstring place = LeftOut::place(data.child("array"));
  const std::wstring text = io::Encoding::utf8_to_wide(unread.text);
  const auto first = static_cast<long long>(unread.first + 1);
  if (unread.count == 1)
    LeftOut::add(
        io::Str::format(io::Translator::tr("value %d of %s is not a number: '%s'; left empty"),
                        first, place, text));
  else
    LeftOut::add(io::Str::format(
        io::Translator::tr("%d values of %s are not numbers, the first value %d: '%s'; left empty"),
        static_cast<long long>(unread.count), place, first, text));
}

// The step of a constant-step series: it places every value, so without it the values cannot
// be read.
double read_step(const pugi::xml_node& data)
{
  const double step = io::Xml::read_attr(data, "step", gx::NaN);
  if (!(std::isfinite(step) && step > 0)) wrong_value(data, "step");
  return step;
}

std::unique_ptr<curve::Curve> read_sdiagramm(const pugi::xml_node& data, const std::wstring& name,
                                             Xml::Samples* samples)
{
  auto curve = std::make_unique<curve::SDiagramm>(name, read_step(data));
  if (samples) {
    // Read ahead with the step the curve was made with, and so with the same depths.
    const auto ahead = samples->find(data);
    if (ahead != samples->end() && ahead->second.step() == curve->data().step()) {
      curve->edit_data() = std::move(ahead->second);
      samples->erase(ahead);
      return curve;
    }
  }
  tell_unread(data, read_samples(data, curve->edit_data()));
  return curve;
}

std::unique_ptr<curve::Curve> read_ddiagramm(const pugi::xml_node& data, const std::wstring& name)
{
  auto curve = std::make_unique<curve::DDiagramm>(name);
  gx::DDiagrammData& points = curve->edit_data();
  for (const pugi::xml_node& p : data.children("p")) {
    const double depth = io::Xml::read_attr(p, "d", gx::NaN);
    const double value = io::Xml::read_attr(p, "v", gx::NaN);
    if (!std::isnan(depth) && !std::isnan(value))
      points.insert(depth, value);
    else
      io::Xml::NumberWatch::left_out(p);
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
    if (!range.valid() || std::isnan(value)) {
      io::Xml::NumberWatch::left_out(r);
      continue;
    }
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

void Xml::read_samples_ahead(const pugi::xml_node& node, Samples& samples)
{
  if (io::Xml::read_attr(node, "type", L"") != BlockType::BodyCurves) return;
  for (const pugi::xml_node& element : node.child("data").children("curve")) {
    const pugi::xml_node data = element.child("data");
    if (std::string_view(data.attribute("type").value()) != "dgm") continue;
    try {
      gx::SDiagrammData series(read_step(data));
      // Values that are no numbers are read again where the curve is made, on the reading's
      // own thread, whose LeftOut hears of them.
      if (read_samples(data, series).count == 0) samples.insert_or_assign(data, std::move(series));
    } catch (const std::exception&) {
      // read_curve reads it again, and reports what is wrong in its place.
    }
  }
}

std::unique_ptr<curve::Curve> Xml::read_curve(const pugi::xml_node& node, Samples* samples)
{
  const pugi::xml_node data = node.child("data");
  const std::wstring kind = io::Xml::read_attr(data, "type", L"");
  const std::wstring name = io::Xml::read_attr(node, "name", L"");
  std::unique_ptr<curve::Curve> curve;
  if (kind == L"dgm")
    curve = read_sdiagramm(data, name, samples);
  else if (kind == L"ddgm")
    curve = read_ddiagramm(data, name);
  else if (kind == L"hst")
    curve = read_histogramm(data, name);
  else
    wrong_value(data, "type");  // its values could not be read

  curve->set_ruller(read_ruller(node.child("ruller")));
  curve->set_unit(io::Xml::read_attr(node, "dim", L""));
  // An offset or a scale that places no value keeps the constructed curve's.
  const double position = io::Xml::read_attr(node, "pos", curve->position());
  if (std::isfinite(position)) curve->set_position(position);
  ValueScaler& scaler = curve->value_scaler();
  const float scale = ValueScaler::to_scale(io::Xml::read_attr(node, "scale", scaler.scale()));
  if (std::isfinite(scale) && scale != 0) scaler.set_scale(scale);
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
