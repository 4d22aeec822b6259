#include <krb/block/body_curves.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gx/core/parallel.h>
#include <io/translator.h>

#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>
#include <krb/range/curve_range.h>

#include "../curve/fit.h"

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
  arrange_looks(0);
  stack(0);
}

namespace {

// The pen of a curve without a preset and without a value: it draws no line, and its name
// stands apart from the palette's colours.
const gx::Pen EmptyPen(gx::Color(150, 150, 150), 0.3, gx::Pen::Solid);

bool has_values(const curve::Curve& c)
{
  return c.all_values().valid();
}

}  // namespace

void BodyCurves::arrange_looks(const std::size_t first)
{
  enum class Look { Preset, Fitted, Empty };
  std::vector<Look> looks(m_curves.size(), Look::Preset);
  for (std::size_t i = 0; i < m_curves.size(); ++i) {
    curve::Curve& c = m_curves[i];
    if (!has_values(c)) looks[i] = Look::Empty;
    if (i < first) continue;
    // Asked before arranging: arranging gives a name without a preset the defaults' entry.
    const bool preset = c.has_preset();
    c.arrange();
    if (looks[i] == Look::Empty) {
      // Nothing to read off a ruler, nor a line to tell apart.
      c.set_ruller(nullptr);
      if (!preset) c.set_pen(EmptyPen);
      continue;
    }
    if (preset) continue;
    looks[i] = Look::Fitted;
  }
  // Fitted to the track: each curve's spread, the long part of a fit, found on every core.
  std::vector<std::size_t> fitted;
  for (std::size_t i = first; i < m_curves.size(); ++i)
    if (looks[i] == Look::Fitted) fitted.push_back(i);
  std::vector<curve::Spread> spreads(fitted.size());
  gx::parallel_for(fitted.size(),
                   [&](std::size_t k) { spreads[k] = curve::spread_of(m_curves[fitted[k]]); });
  for (std::size_t k = 0; k < fitted.size(); ++k)
    curve::fit(m_curves[fitted[k]], bounds(), m_ruller_style.step, spreads[k]);
  // Whether a curve that draws a line and has its pen already has the colour (and the dash):
  // the curves before first, those of a preset before i, and, for a fitted curve, every curve
  // of a preset and the fitted ones before it.
  const auto used = [&](std::size_t i, const gx::Pen& pen, bool by_dash) {
    for (std::size_t j = 0; j < m_curves.size(); ++j) {
      if (j == i || looks[j] == Look::Empty) continue;
      if (j > i && j >= first && (looks[j] == Look::Fitted || looks[i] == Look::Preset)) continue;
      if (j >= first && looks[i] == Look::Preset && looks[j] == Look::Fitted) continue;
      const gx::Pen& other = m_curves[j].pen();
      if (other.color == pen.color && (!by_dash || other.style == pen.style)) return true;
    }
    return false;
  };
  // A curve of a preset keeps its colour; where a curve before it has that colour and dash
  // (two curves of one preset, a file added to another), it takes the next dash free.
  for (std::size_t i = first; i < m_curves.size(); ++i) {
    if (looks[i] != Look::Preset) continue;
    gx::Pen pen = m_curves[i].pen();
    for (std::size_t k = curve::dash_after(pen.style); used(i, pen, true); ++k)
      pen.style = curve::dash(k);
    m_curves[i].set_pen(pen);
  }
  // Pens of the fitted curves once every curve of a preset has its look, so that they avoid
  // those of presets that come after them too: the first of the palette whose colour no other
  // curve has, else whose colour and dash none has.
  for (std::size_t i = first; i < m_curves.size(); ++i) {
    if (looks[i] != Look::Fitted) continue;
    std::size_t k = 0;
    while (k < curve::palette_colours() && used(i, curve::palette(k), false)) ++k;
    if (k == curve::palette_colours())
      for (k = 0; used(i, curve::palette(k), true);) ++k;
    m_curves[i].set_pen(curve::palette(k));
  }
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

namespace {

// A curve's name and ruler as one piece: the ruler with the name just above it.
class Heading {
 public:
  Heading(curve::Curve& curve, BodyCurves& track) : m_curve(curve), m_track(track) {}

  bool empty() const { return !has_label() && !m_curve.ruller(); }
  // The boxes as laid out now.
  std::vector<gx::Rect> boxes() const
  {
    std::vector<gx::Rect> out;
    if (has_label()) out.push_back(label_box());
    if (const curve::Ruller* r = m_curve.ruller()) out.push_back(r->bounds());
    return out;
  }
  double height() const
  {
    double h = 0;
    for (const gx::Rect& box : boxes()) h += box.h;
    return h;
  }
  // Lays the piece out with its lowest box ending at page y bottom.
  void put_bottom_at(const double bottom)
  {
    double name_bottom = bottom;
    if (curve::Ruller* r = m_curve.ruller()) {
      move(*r, bottom, true);
      name_bottom = r->bounds().y;
    }
    if (has_label()) {
      curve::Label& label = m_curve.label();
      over_ruller(label);
      // A hair above the ruler, so that rounding never lays the name's box over it.
      const double dy = name_bottom - NameGapMm - (label.abs_position().y + label.text().size.y);
      if (std::isfinite(dy)) {
        label.set_position({label.position().x, label.position().y + dy});
        label.update(m_curve, m_track);
      }
    }
  }
  // Lays the piece out with its highest box starting at page y top.
  void put_top_at(const double top)
  {
    double ruller_top = top;
    if (has_label()) {
      curve::Label& label = m_curve.label();
      over_ruller(label);
      label.set_position({label.position().x, top - m_curve.depth_scaler().top()});
      label.update(m_curve, m_track);
      ruller_top = label.abs_position().y + label.text().size.y + NameGapMm;
    }
    if (curve::Ruller* r = m_curve.ruller()) move(*r, ruller_top, false);
  }
  gx::Rect whole() const
  {
    const std::vector<gx::Rect> all = boxes();
    if (all.empty()) return gx::Rect();
    gx::Rect r = all.front();
    for (const gx::Rect& box : all) r.expand(box);
    return r;
  }

 private:
  static constexpr double NameGapMm = 1e-6;

  bool has_label() const { return m_curve.label().visible(); }
  // A name beside its ruler's columns (a no-zero bar in the middle of the track) moves over
  // the ruler's left end.
  void over_ruller(curve::Label& label)
  {
    const curve::Ruller* r = m_curve.ruller();
    if (!r) return;
    const gx::Rect& box = r->bounds();
    const double x = label.abs_position().x;
    const double w = label.text().size.x;
    if (!std::isfinite(box.x) || (x < box.x + box.w && box.x < x + w)) return;
    label.set_position({label.position().x + box.x - x, label.position().y});
    label.update(m_curve, m_track);
  }
  // Moves the ruler so that its box's top (or bottom) lies at page y edge. It may change its
  // shape at its new place (a no-zero ruler's texts go below its bar near the track's top):
  // moved again by what its box gives there.
  void move(curve::Ruller& r, const double edge, const bool by_bottom)
  {
    for (int pass = 0; pass < 3; ++pass) {
      const gx::Rect& box = r.bounds();
      const double dy = edge - (by_bottom ? box.y + box.h : box.y);
      if (!std::isfinite(dy) || std::abs(dy) < 1e-9) return;
      r.set_position({r.position().x, r.position().y + dy});
      r.update(m_curve, m_track);
    }
  }
  gx::Rect label_box() const
  {
    return gx::Rect(m_curve.label().abs_position(), m_curve.label().text().size);
  }

  curve::Curve& m_curve;
  BodyCurves& m_track;
};

bool overlaps_any(const std::vector<gx::Rect>& boxes, const std::vector<gx::Rect>& taken)
{
  for (const gx::Rect& box : boxes)
    for (const gx::Rect& t : taken)
      if (overlap(box, t)) return true;
  return false;
}

}  // namespace

double BodyCurves::heading_room(const std::size_t first)
{
  {
    const curve::HeldViews held;
    update();
  }
  double room = 0;
  for (std::size_t i = first; i < m_curves.size(); ++i) {
    const Heading heading(m_curves[i], *this);
    if (!heading.empty()) room += heading.height() + SeparationMm;
  }
  return room;
}

void BodyCurves::stack(const std::size_t first)
{
  {
    const curve::HeldViews held;
    update();
  }
  std::vector<gx::Rect> taken;
  for (std::size_t i = 0; i < first && i < m_curves.size(); ++i) {
    const Heading heading(m_curves[i], *this);
    for (const gx::Rect& box : heading.boxes())
      if (finite(box)) taken.push_back(box);
  }
  const double top = bounds().y;
  const double data_top = scaler().to_mm(data_range().min);
  bool upward =
      std::isfinite(data_top) && data_top > top && scaler().range().contains(data_range().min);
  // A gap above the data, as between the pairs.
  double bottom = data_top - SeparationMm;
  for (std::size_t i = first; i < m_curves.size(); ++i) {
    curve::Curve& c = m_curves[i];
    Heading heading(c, *this);
    if (heading.empty()) continue;
    if (upward) {
      // Up past whatever of the curves before first it meets, one box at a time.
      for (std::size_t step = 0; step <= taken.size(); ++step) {
        heading.put_bottom_at(bottom);
        double above = std::numeric_limits<double>::infinity();
        for (const gx::Rect& box : heading.boxes())
          for (const gx::Rect& t : taken)
            if (overlap(box, t)) above = std::min(above, t.y);
        if (!std::isfinite(above)) break;
        bottom = above - SeparationMm;
      }
      const gx::Rect whole = heading.whole();
      if (finite(whole) && whole.y >= top && !overlaps_any(heading.boxes(), taken)) {
        for (const gx::Rect& box : heading.boxes()) taken.push_back(box);
        bottom = whole.y - SeparationMm;
        continue;
      }
      upward = false;
    }
    // Down from the curve's first data depth, where it is shown, or from the track's top.
    const double first_depth = c.depth_range().min;
    double start = scaler().range().contains(first_depth) ? scaler().to_mm(first_depth) : top;
    if (!std::isfinite(start) || start < top) start = top;
    heading.put_top_at(start);
    for (std::size_t step = 0; step <= taken.size(); ++step) {
      double below = -std::numeric_limits<double>::infinity();
      for (const gx::Rect& box : heading.boxes())
        for (const gx::Rect& t : taken)
          if (overlap(box, t)) below = std::max(below, t.y + t.h);
      if (!std::isfinite(below)) break;
      start = below + SeparationMm;
      heading.put_top_at(start);
    }
    for (const gx::Rect& box : heading.boxes())
      if (finite(box)) taken.push_back(box);
  }
}

void BodyCurves::arrange_save()
{
  for (curve::Curve& c : m_curves) c.arrange_save();
}

}  // namespace krb
