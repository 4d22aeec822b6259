#include <krb/block/body_curves.h>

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
}

void BodyCurves::arrange_save()
{
  for (curve::Curve& c : m_curves) c.arrange_save();
}

}  // namespace krb
