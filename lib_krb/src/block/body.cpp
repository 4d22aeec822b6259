/*
 * Lays tracks side by side under one depth scale. Body::update settles the depth range, set or
 * taken from the tracks' data, and loads it into the scaler. Each track then gets the scaler, its
 * bounds and its update, in that order. Curve tracks share one job list, built after the walk.
 */
#include <krb/block/body.h>

#include <algorithm>
#include <cmath>

#include <io/error.h>
#include <io/translator.h>

#include <krb/block/body_curves.h>

namespace krb {

namespace {

// The block as a track, or null. A visitor rather than a type test, so a new track kind
// counts as a track without a change here.
class TrackOf : public ConstSimpleVisitor {
 public:
  explicit TrackOf(const Block& b) { b.accept(*this); }
  void body_block(const BodyBlock& b) override { track = &b; }
  // Stops the default descent, so a block that is no track gives null even when tracks lie among
  // its children.
  void block(const Block&) override {}

  const BodyBlock* track = nullptr;
};

const BodyBlock* as_track(const Block& b)
{
  return TrackOf(b).track;
}

BodyBlock* as_track(Block& b)
{
  // The cast only takes off the const added here for the visitor; the caller's block was mutable.
  return const_cast<BodyBlock*>(as_track(static_cast<const Block&>(b)));
}

}  // namespace

// --- BodyBlock ---------------------------------------------------------------------------------

BodyBlock::BodyBlock(const std::wstring& name) : Block(name) {}

// The depth scaler is left out of the copy; set_depth supplies it at layout.
BodyBlock::BodyBlock(const BodyBlock& other) : Block(other), m_size(other.m_size) {}

gx::Range BodyBlock::data_range() const
{
  return gx::Range::EMPTY;
}

void BodyBlock::set_depth(const DepthScaler& scaler)
{
  m_scaler = scaler;
  for (Block& child : *this)
    if (BodyBlock* track = as_track(child)) track->set_depth(scaler);
}

// --- Body --------------------------------------------------------------------------------------

Body::Body() : Block(io::Translator::tr("Body")) {}

gx::Range Body::data_range() const
{
  gx::Range r = gx::Range::EMPTY;
  for (const Block& child : *this)
    if (const BodyBlock* track = as_track(child)) r.expand(track->data_range());
  return r;
}

void Body::set_scale(double scale)
{
  // Written as a negation so that NaN is refused too.
  if (!(scale >= 1)) throw io::Error(io::Translator::tr("The depth scale must be at least 1"));
  m_scaler.set_scale(scale);
}

void Body::set_log_base(double base)
{
  if (!std::isnan(base) && !(base > 1))
    throw io::Error(io::Translator::tr("The logarithm base must be above 1"));
  m_scaler.set_log_base(base);
}

void Body::update()
{
  const gx::Rect& own = bounds();
  m_scaler.set_top(own.y);

  gx::Range shown = m_depth;
  // An incomplete set range is filled from the data: with only min set, to 50, and data from 0 to
  // 30, max is raised and 50 to 50 is shown.
  if (!shown.valid()) {
    shown = data_range();
    if (!shown.valid()) shown = {0, 0};
    if (!std::isnan(m_depth.min)) {
      shown.min = m_depth.min;
      shown.max = std::max(shown.max, m_depth.min);
    }
    if (!std::isnan(m_depth.max)) shown.max = m_depth.max;
    if (shown.min < 0) shown.min = 0;
    // Checked again because the steps above can put max below min, as when data from -30 to -10
    // becomes 0 to -10.
    if (!shown.valid()) shown = {0, 0};
  }
  m_scaler.set_range(shown);
  const double height = m_scaler.to_mm(shown.max) - m_scaler.to_mm(shown.min);

  const double x0 = own.x;
  const double y0 = own.y;
  double width = 0;
  // The curves' views of all tracks are built together, on several threads for long logs.
  curve::ViewJobs views;
  for (Block& child : *this) {
    BodyBlock* track = as_track(child);
    if (!track) continue;
    // Read first: a track that resizes itself in its update is placed anew at the next layout.
    const double w = track->size();
    track->set_depth(m_scaler);
    track->set_bounds({x0 + width, y0, w, height});
    if (auto* curves = dynamic_cast<BodyCurves*>(track))
      curves->update(views);
    else
      track->update();
    width += w;
  }
  // The corner stays and the size follows the tracks: widths of 20 and 30 give 50.
  store_bounds({x0, y0, width, height});
  views.build();
}

// --- EmptyBlock --------------------------------------------------------------------------------

EmptyBlock::EmptyBlock() : BodyBlock(io::Translator::tr("Empty block"))
{
  set_border(false);
}

// --- BodyRanges --------------------------------------------------------------------------------

BodyRanges::BodyRanges(const std::wstring& name) : BodyBlock(name) {}

gx::Range BodyRanges::data_range() const
{
  const gx::floating::Edge* first = m_ranges.first_edge();
  const gx::floating::Edge* last = m_ranges.last_edge();
  // Without edges both ends are NaN.
  return {first ? first->value() : gx::NaN, last ? last->value() : gx::NaN};
}

void BodyRanges::distribute()
{
  m_ranges.distribute();
}

}  // namespace krb
