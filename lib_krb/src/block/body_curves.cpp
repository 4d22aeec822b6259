#include <krb/block/body_curves.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <io/translator.h>

#include <krb/range/curve_range.h>

namespace krb {

BodyCurves::RullerStyle::RullerStyle()
{
  font.align = gx::Align2(0, 2);
}

BodyCurves::BodyCurves() : BodyRanges(io::Translator::tr("Curves")) {}

BodyCurves::BodyCurves(const BodyCurves& other)
    : BodyRanges(other),
      m_marks(other.m_marks),
      m_grid(other.m_grid),
      m_ruller_style(other.m_ruller_style)
{
  for (const curve::Curve& c : other.m_curves) m_curves.push_back(c.clone());
}

void BodyCurves::clear()
{
  m_curves.clear();
  ranges().clear();
  m_marks.clear();
}

gx::Range BodyCurves::data_range() const
{
  gx::Range r = gx::Range::EMPTY;
  for (const curve::Curve& c : m_curves) r.expand(c.depth_range());
  return r;
}

void BodyCurves::update()
{
  curve::ViewJobs views;
  update(views);
  views.build();
}

void BodyCurves::update(curve::ViewJobs& views)
{
  for (curve::Curve& c : m_curves)
    if (c.layout(*this)) views.add(c, *this);
  for (gx::floating::Iterator<gx::floating::Range> it(ranges().first_range()); it; ++it)
    if (auto* payload = dynamic_cast<CurveRange*>(it->data()))
      payload->update(*this, gx::Range(it->min(), it->max()));
  for (DepthMark& mark : m_marks) mark.update(*this);
}

void BodyCurves::arrange()
{
  {
    // Laid out for the depth axis alone: the views follow the new look at the next layout.
    const curve::HeldViews held;
    update();
  }
  for (curve::Curve& c : m_curves) c.arrange();
  separate(0);
}

namespace {

// Overlapping areas; touching edges do not count.
bool overlap(const gx::Rect& a, const gx::Rect& b)
{
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Space left between a moved box and the one above it.
constexpr double SeparationMm = 0.5;

// How far down box is to move to overlap none of taken: 0 when it overlaps none; else below
// the lowest box it meets, again until it meets none. Every step passes a box for good, so
// there are at most as many steps as boxes.
double free_place(const gx::Rect& box, const std::vector<gx::Rect>& taken)
{
  double dy = 0;
  for (std::size_t step = 0; step <= taken.size(); ++step) {
    const gx::Rect moved(box.x, box.y + dy, box.w, box.h);
    double below = -std::numeric_limits<double>::infinity();
    for (const gx::Rect& t : taken)
      if (overlap(moved, t)) below = std::max(below, t.y + t.h);
    if (!std::isfinite(below)) return dy;
    dy = below + SeparationMm - box.y;
  }
  return dy;
}

bool finite(const gx::Rect& r)
{
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

void BodyCurves::separate(const std::size_t first)
{
  {
    // Labels and rulers are laid out; the views wait for the next layout.
    const curve::HeldViews held;
    update();
  }
  std::vector<gx::Rect> taken;
  // Keeps one label or ruler where it is when its box overlaps nothing taken, else moves it
  // down to the first free place below. It is laid out again at each new place: its box may
  // change shape there (a no-zero ruler's texts go above its bar once that leaves room).
  const auto place = [&taken](const bool moves, const auto& box_of, const auto& move_down) {
    gx::Rect box = box_of();
    if (!finite(box)) return;
    for (std::size_t step = 0; moves && step <= taken.size(); ++step) {
      const double dy = free_place(box, taken);
      if (!(dy > 0)) break;
      move_down(dy);
      box = box_of();
      if (!finite(box)) return;
    }
    taken.push_back(box);
  };
  std::size_t i = 0;
  for (curve::Curve& c : m_curves) {
    const bool moves = i++ >= first;
    curve::Label& label = c.label();
    if (label.visible())
      place(
          moves, [&] { return gx::Rect(label.abs_position(), label.text().size); },
          [&](double dy) {
            label.set_position({label.position().x, label.position().y + dy});
            label.update(c, *this);
          });
    if (curve::Ruller* ruller = c.ruller())
      place(
          moves, [&] { return ruller->bounds(); },
          [&](double dy) {
            ruller->set_position({ruller->position().x, ruller->position().y + dy});
            ruller->update(c, *this);
          });
  }
}

void BodyCurves::arrange_save()
{
  for (curve::Curve& c : m_curves) c.arrange_save();
}

}  // namespace krb
