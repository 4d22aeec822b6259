/*
 * Carries the look of a curve as a preset: save copies it from a curve, apply puts it onto one,
 * and write and read move it to and from XML. The scales are the exception, as save and apply
 * leave them alone; they serve get_scale and are written only when the preset has a list of its
 * own. In apply, ruller.type 0 means no ruller, 2 a NoZeroRuller, and any other value a
 * ClassicRuller.
 */
#include <krb/options/curve_options.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include <io/xml.h>

#include <gx/core/xml.h>

#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/fmt/xml.h>

namespace krb {

namespace {

constexpr std::int32_t MaxPrecision = 6;

}  // namespace

const std::vector<double>& CurveOptions::default_scales()
{
  static const std::vector<double> scales{0.05, 0.1, 0.2, 0.5,  1,    2,    5,     10,    20,   50,
                                          100,  200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
  return scales;
}

const std::vector<double>& CurveOptions::scales() const
{
  return m_scales.empty() ? default_scales() : m_scales;
}

// Picks the first scale s for which ten times the value span, divided by s, is less than width.
// For values 0 to 100 and width 50 the product is 1000: 20 gives exactly 50 and is refused, so the
// default list yields 50. When nothing fits, or the span is NaN, the last entry is returned.
double CurveOptions::get_scale(const gx::Range& values, double width) const
{
  // The list is walked as entered, not sorted: a descending list gives its first entry that
  // fits.
  const std::vector<double>& list = scales();
  const double span = (values.max - values.min) * 10;
  for (double s : list)
    if (width > span / s) return s;
  return list.back();
}

// NaN has to match NaN here, since plain == would never find a preset holding one equal to the
// default. A scale list of its own counts as a change even if it repeats the default scales.
bool CurveOptions::is_default() const
{
  const CurveOptions d;
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  return pen == d.pen && same(pos, d.pos) && dim == d.dim && logbase == d.logbase &&
         label.pos == d.label.pos && ruller.marks == d.ruller.marks &&
         ruller.precision == d.ruller.precision && ruller.type == d.ruller.type &&
         fill.lo == d.fill.lo && fill.hi == d.fill.hi && fill.pen == d.fill.pen &&
         same(fill.value, d.fill.value) && m_scales.empty();
}

void CurveOptions::save(const curve::Curve& curve)
{
  pen = curve.pen();
  pos = curve.position();
  dim = curve.unit();
  logbase = curve.value_scaler().log_base();
  label.pos = curve.label().position();
  fill.value = curve.fill_value();
  fill.lo = curve.lo_brush();
  fill.hi = curve.hi_brush();
  fill.pen = curve.fill_pen();
  // Without a classic ruller the earlier marks stay in the preset, and with type 0 the earlier
  // precision does too.
  const curve::Ruller* r = curve.ruller();
  if (const auto* classic = dynamic_cast<const curve::ClassicRuller*>(r)) {
    ruller.type = 1;
    ruller.marks = classic->marks();
    ruller.precision = classic->precision();
  } else if (dynamic_cast<const curve::NoZeroRuller*>(r)) {
    ruller.type = 2;
    ruller.precision = r->precision();
  } else {
    ruller.type = 0;
  }
}

void CurveOptions::apply(curve::Curve& curve) const
{
  curve.set_position(pos);
  curve.set_pen(pen);
  // A unit the curve already has wins over the preset's.
  if (curve.unit().empty()) curve.set_unit(dim);
  curve.label().set_position(label.pos);
  curve.value_scaler().set_log_base(logbase);
  curve.set_fill_value(fill.value);
  curve.set_lo_brush(fill.lo);
  curve.set_hi_brush(fill.hi);
  curve.set_fill_pen(fill.pen);

  std::unique_ptr<curve::Ruller> fresh;
  if (ruller.type == 2)
    fresh = std::make_unique<curve::NoZeroRuller>();
  else if (ruller.type != 0)
    fresh = std::make_unique<curve::ClassicRuller>();
  // The move leaves fresh empty, so the ruller is fetched back from the curve for the settings
  // below. Type 0 hands over null.
  curve.set_ruller(std::move(fresh));
  curve::Ruller* r = curve.ruller();
  if (!r) return;
  auto* classic = dynamic_cast<curve::ClassicRuller*>(r);
  // Taken in 64 bits because the difference of two far-apart ints can overflow. An empty or
  // reversed range leaves the ruller's own marks.
  if (classic && static_cast<std::int64_t>(ruller.marks.max) - ruller.marks.min > 0)
    classic->set_marks(ruller.marks);
  // From the top of the track to the first data depth. A curve without data has no first
  // depth, and one whose data starts outside the depths shown would get its ruler where
  // nothing of the track is drawn: both keep it at the top, where the data shows once the
  // depths shown start with it.
  const curve::Curve& c = curve;
  const DepthScaler& axis = c.depth_scaler();
  const double first = c.depth_range().min;
  const double y = axis.range().contains(first) ? axis.to_mm(first) - axis.top() : 0;
  r->set_position(gx::Point2(0, std::isfinite(y) ? y : 0));
  // The unsigned cast rejects negatives with the same test: -1 becomes 4294967295, above 6, and
  // the ruller keeps its own precision.
  if (static_cast<std::uint32_t>(ruller.precision) <= MaxPrecision)
    r->set_precision(ruller.precision);
}

void CurveOptions::write(pugi::xml_node node) const
{
  gx::Xml::write_pen(node.append_child("pen"), pen);
  io::Xml::write_attr(node, "dim", dim);
  io::Xml::write_attr(node, "pos", pos);
  // Left out when 0, which is what read assumes for a missing attribute.
  if (logbase != 0) io::Xml::write_attr(node, "logbase", logbase);
  pugi::xml_node f = node.append_child("fill");
  gx::Xml::write_brush(f, fill.lo, "lo");
  gx::Xml::write_brush(f, fill.hi, "hi");
  gx::Xml::write_pen(f, fill.pen);
  io::Xml::write_attr(f, "value", fill.value);
  gx::Xml::write_point2(node.append_child("label").append_child("pos"), label.pos);
  pugi::xml_node r = node.append_child("ruller");
  gx::Xml::write_int_range(r.append_child("marks"), ruller.marks);
  io::Xml::write_attr(r, "type", ruller.type);
  io::Xml::write_attr(r, "precision", ruller.precision);
  if (!m_scales.empty()) gx::Xml::write_reals(node.append_child("scales"), m_scales);
}

CurveOptions CurveOptions::read(const pugi::xml_node& node)
{
  CurveOptions o;
  o.pen = gx::Xml::read_pen(node.child("pen"), o.pen);
  o.dim = io::Xml::read_attr(node, "dim", std::wstring());
  o.pos = io::Xml::read_attr(node, "pos", 0.0);
  o.logbase = fmt::Xml::read_int(node, "logbase", 0);
  if (const pugi::xml_node f = node.child("fill")) {
    o.fill.lo = gx::Xml::read_brush(f, o.fill.lo, "lo");
    o.fill.hi = gx::Xml::read_brush(f, o.fill.hi, "hi");
    o.fill.pen = gx::Xml::read_pen(f, o.fill.pen);
    o.fill.value = io::Xml::read_attr(f, "value", gx::NaN);
  }
  o.label.pos = gx::Xml::read_point2(node.child("label").child("pos"), o.label.pos);
  // pugixml returns an empty node for a missing child, so the reads below need no test: without a
  // ruller element the type is 1 and the precision 2.
  const pugi::xml_node r = node.child("ruller");
  o.ruller.marks = gx::Xml::read_int_range(r.child("marks"), o.ruller.marks);
  // As a C cast of the stored whole number would: -1 is the largest type, a classic ruler.
  o.ruller.type = static_cast<std::uint32_t>(fmt::Xml::read_int64(r, "type", 1));
  o.ruller.precision = fmt::Xml::read_int(r, "precision", 2);
  o.set_scales(gx::Xml::read_reals(node.child("scales")));
  return o;
}

}  // namespace krb
