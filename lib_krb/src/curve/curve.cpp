#include <krb/curve/curve.h>

#include <limits>

#include <krb/block/body_curves.h>
#include <krb/curve/ruller.h>
#include <krb/options/options.h>

namespace krb::curve {

namespace {

// A scale of the preset as the single-precision scale of a value scaler; a value beyond the
// float range becomes an infinity instead of an undefined conversion.
float to_float_scale(double scale)
{
  constexpr double Largest = std::numeric_limits<float>::max();
  if (scale > Largest) return std::numeric_limits<float>::infinity();
  if (scale < -Largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(scale);
}

}  // namespace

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
      m_fill_pen(other.m_fill_pen)
{
}

Curve::~Curve() = default;

void Curve::update(const BodyCurves& track)
{
  m_view.clear();
  m_value_scaler.set_offset(track.bounds().x + m_position);
  m_depth_scaler = track.scaler();
  m_label.update(*this, track);
  if (m_ruller) m_ruller->update(*this, track);
}

CurveOptions& Curve::options() const
{
  return krb::options().curves.try_emplace(m_name).first->second;
}

void Curve::arrange()
{
  CurveOptions& preset = options();
  preset.apply(*this);
  m_value_scaler.set_scale(to_float_scale(preset.get_scale(value_range(gx::Range::EMPTY), 100.0)));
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

}  // namespace krb::curve
