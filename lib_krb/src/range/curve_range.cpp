/*
 * Keeps a curve interval's title laid out in the track's ruler font and holds its offset inside
 * the interval's rectangle on the track. The interval's brush colour, mixed towards white, gives
 * the background.
 */
#include <krb/range/curve_range.h>

#include <krb/block/body_curves.h>

namespace krb {

namespace {

// How far to white the background of a statistics interval lies from its brush colour.
constexpr double FillLightness = 0.9;

}  // namespace

CurveRange::CurveRange()
{
  m_title.width = -1;
  m_title.update();
}

gx::Brush CurveRange::fill_brush() const
{
  return gx::Brush(gx::Color::mix(m_brush.color, gx::Color::WHITE, FillLightness), 0);
}

void CurveRange::update(const BodyCurves& track, const gx::Range& depths)
{
  if (m_curve_name.empty()) return;
  const gx::Font& font = track.ruller_style().font;
  if (!m_title.font.equal(font) || m_title.width != -1) {
    m_title.font = font;
    m_title.width = -1;
    m_title.update();
  }
  // The drawn height limits the vertical offset: with a height of 30 and a title 4 high, an offset
  // of 28 becomes 26.
  const double top = track.scaler().to_mm(depths.min);
  const double bottom = track.scaler().to_mm(depths.max);
  if (m_offset.x < 0)
    m_offset.x = 0;
  else if (m_offset.x > track.bounds().w - m_title.size.x)
    m_offset.x = track.bounds().w - m_title.size.x;
  if (m_offset.y < 0)
    m_offset.y = 0;
  else if (m_offset.y > bottom - top - m_title.size.y)
    m_offset.y = bottom - top - m_title.size.y;
}

}  // namespace krb
