#include <krb/rock/glyph.h>

#include <cmath>
#include <cstring>
#include <optional>

#include <gx/core/lines.h>
#include <gx/gui/graphics.h>
#include <gx/shape2/render_visitor.h>
#include <io/error.h>
#include <io/file.h>
#include <io/path.h>

namespace krb::rock {

namespace {

// (cos, sin) of a turn, exact at the quarter turns, so that hatches along the axes lie
// exactly on the area's borders instead of a rounding error off them.
gx::Point2 unit_turn(double angle_deg)
{
  double quarter = std::fmod(angle_deg, 360.0);
  if (quarter < 0) quarter += 360.0;
  if (quarter == 0) return {1, 0};
  if (quarter == 90) return {0, 1};
  if (quarter == 180) return {-1, 0};
  if (quarter == 270) return {0, -1};
  const double a = angle_deg * M_PI / 180.0;
  return {std::cos(a), std::sin(a)};
}

// Where the line through p in direction dir (cos, sin) crosses the area; false when it misses.
bool cross_area(const gx::Rect& area, const gx::Point2& p, const gx::Point2& dir, gx::Point2& a,
                gx::Point2& b)
{
  if (dir.y == 0) {
    if (!(area.y <= p.y && p.y <= area.y + area.h)) return false;
    a = {area.x, p.y};
    b = {area.x + area.w, p.y};
    return true;
  }
  if (dir.x == 0) {
    if (!(area.x <= p.x && p.x <= area.x + area.w)) return false;
    a = {p.x, area.y};
    b = {p.x, area.y + area.h};
    return true;
  }
  return gx::Ray2(p, dir.y / dir.x).cross_rect(area, a, b);
}

}  // namespace

// --- FillGlyph, HatchGlyph -------------------------------------------------------------------

FillGlyph::FillGlyph(const std::wstring& name) : Glyph(name) {}

HatchGlyph::HatchGlyph(const std::wstring& name) : Glyph(name) {}

void HatchGlyph::draw(gx::gui::Graphics& g, const gx::Rect& area) const
{
  g.set_pen(m_pen);
  draw_hatch(g, area, m_a1);
  if (m_a2 != m_a1) draw_hatch(g, area, m_a2);
}

void HatchGlyph::draw_hatch(gx::gui::Graphics& g, const gx::Rect& area, double angle_deg) const
{
  if (!std::isfinite(m_d) || m_d < MinDistance || !std::isfinite(angle_deg)) return;
  const gx::Rect seen = gx::Rect::op_and(area, g.bounds());
  if (!std::isfinite(seen.x + seen.y + seen.w + seen.h)) return;

  // Line k passes through centre + k step; step, d long, is (0, d) turned by the angle.
  const gx::Point2 dir = unit_turn(angle_deg);
  const gx::Point2 step(-m_d * dir.y, m_d * dir.x);
  const gx::Point2 centre(area.x + area.w / 2, area.y + area.h / 2);

  // The indices of the lines that meet the visible part, from where its corners lie across
  // the lines; a little slack keeps lines that only touch it, and cross_area decides.
  double first = INFINITY, last = -INFINITY;
  for (const gx::Point2& corner : gx::Points2(seen)) {
    const double k =
        ((corner.x - centre.x) * step.x + (corner.y - centre.y) * step.y) / (m_d * m_d);
    first = std::fmin(first, k);
    last = std::fmax(last, k);
  }
  constexpr double Slack = 1e-9;
  first = std::ceil(first - Slack);
  last = std::floor(last + Slack);
  // None meets the visible part, or too many do; beyond 2^53 lines from the centre the
  // indices are no longer whole numbers in a double.
  constexpr double Exact = 9007199254740992.0;
  if (!(-Exact <= first && first <= last && last <= Exact && last - first + 1 <= MaxLines)) return;

  auto line = [&](long long k) {
    const gx::Point2 p(centre.x + k * step.x, centre.y + k * step.y);
    gx::Point2 a, b;
    if (cross_area(area, p, dir, a, b)) g.draw_line(a.x, a.y, b.x, b.y);
  };
  const auto lo = static_cast<long long>(first);
  const auto hi = static_cast<long long>(last);
  if (lo <= 0 && 0 <= hi) line(0);
  for (long long k = std::max(1LL, lo); k <= hi; ++k) line(k);
  for (long long k = std::min(-1LL, hi); k >= lo; --k) line(k);
}

// --- ImageGlyph --------------------------------------------------------------------------------

ImageGlyph::ImageGlyph(const std::wstring& name) : Glyph(name) {}

int ImageGlyph::level() const
{
  switch (m_style) {
    case Style::grid:
      return 2;
    case Style::movable:
    case Style::random:
      return 4;
    default:
      return 3;
  }
}

gx::Point2 ImageGlyph::tile_size() const
{
  return free_placed() ? gx::Point2(m_bounds.w, m_bounds.h) : gx::Point2(2.0, 2.0);
}

void ImageGlyph::set_style(Style style)
{
  const bool known = Style::movable <= style && style <= Style::chess2_ymirror;
  m_style = known ? style : Style::movable;
}

// --- ShapeGlyph --------------------------------------------------------------------------------

ShapeGlyph::ShapeGlyph(const std::wstring& name) : ImageGlyph(name) {}

void ShapeGlyph::set_image(const gx::shape2::Group& group)
{
  m_image.assign(group);
  m_bounds = m_image.bounds();
}

void ShapeGlyph::draw_image(gx::gui::Graphics& g, const gx::Point2& pos,
                            const gx::Point2& scale) const
{
  const gx::Point2 origin(pos.x - (m_bounds.w / 2 + m_bounds.x) * scale.x,
                          pos.y - (m_bounds.h / 2 + m_bounds.y) * scale.y);
  gx::gui::Render::shape(g, m_image, origin, scale);
}

// --- EmfGlyph ----------------------------------------------------------------------------------

EmfGlyph::EmfGlyph(const std::wstring& name, const void* bytes, std::size_t size) : ImageGlyph(name)
{
  set_metafile(bytes, size);
}

void EmfGlyph::set_metafile(const void* bytes, std::size_t size)
{
  // Built aside first: the bytes may be this glyph's own.
  const auto frame = bytes ? gx::fmt::Emf::read_frame(bytes, size) : std::nullopt;
  gx::fmt::Emf picture;
  std::shared_ptr<const std::vector<unsigned char>> kept;
  if (frame) {
    try {
      picture = gx::fmt::Emf(bytes, size);
    } catch (const io::Error&) {
      // Windows plays more than our player accepts: keep the bytes so that a save loses
      // nothing, and draw nothing.
      const auto* first = static_cast<const unsigned char*>(bytes);
      kept = std::make_shared<const std::vector<unsigned char>>(first, first + size);
    }
  }
  m_picture = picture;
  m_kept = std::move(kept);
  if (frame)
    m_bounds = {m_bounds.x, m_bounds.y, (double(frame->right) - frame->left) * 0.01,
                (double(frame->bottom) - frame->top) * 0.01};
  else
    m_bounds = {0, 0, 0, 0};
}

const std::vector<unsigned char>& EmfGlyph::bytes() const
{
  return m_kept ? *m_kept : m_picture.bytes();
}

std::size_t EmfGlyph::get_metafile(void* buffer, std::size_t size) const
{
  const std::vector<unsigned char>& held = bytes();
  if (!buffer) return held.size();
  if (size < held.size()) return 0;
  if (!held.empty()) std::memcpy(buffer, held.data(), held.size());
  return held.size();
}

void EmfGlyph::draw_image(gx::gui::Graphics& g, const gx::Point2& pos,
                          const gx::Point2& scale) const
{
  if (m_picture.empty()) return;
  g.draw_metafile(m_picture, {pos.x - scale.x * (m_bounds.w / 2 + m_bounds.x),
                              pos.y - scale.y * (m_bounds.h / 2 + m_bounds.y), scale.x * m_bounds.w,
                              scale.y * m_bounds.h});
}

std::unique_ptr<EmfGlyph> EmfGlyph::open(const std::wstring& path)
{
  const std::vector<unsigned char> content = io::File::read(path);
  return std::make_unique<EmfGlyph>(io::Path::get_name(path, false),
                                    content.empty() ? nullptr : content.data(), content.size());
}

void EmfGlyph::load(const std::wstring& path)
{
  const std::vector<unsigned char> content = io::File::read(path);
  set_metafile(content.empty() ? nullptr : content.data(), content.size());
}

void EmfGlyph::save(const std::wstring& path) const
{
  io::File::write(path, bytes());
}

}  // namespace krb::rock
