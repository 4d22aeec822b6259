#pragma once
// The payload of a statistics interval of a curves track: a fill, a title and where the title
// sits in the interval. Lengths in mm.

#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/floating/ranges.h>
#include <gx/gui/formated_text.h>

namespace krb {

class BodyCurves;

class CurveRange : public gx::floating::RangeData {
 public:
  // No fill (black, style 1), an empty title laid out at once in "Arial" 12 pt black,
  // offset (0, 0), no curve name; attached to no range.
  CurveRange();

  // Everything, the laid-out title included.
  RangeData* clone() const override { return new CurveRange(*this); }
  double minsize() const override { return 1.0; }

  // Only a range that names a curve follows the track: its title takes the track's ruler
  // font (laid out again only when that or the width changed) and its offset is kept inside
  // the interval depths {min, max}.
  void update(const BodyCurves& track, const gx::Range& depths);

  const gx::Brush& brush() const { return m_brush; }
  void set_brush(const gx::Brush& brush) { m_brush = brush; }
  // The interval's background: the brush colour 90 % of the way to white, solid.
  gx::Brush fill_brush() const;
  const gx::gui::FormatedText& title() const { return m_title; }
  gx::gui::FormatedText& title() { return m_title; }
  // From the track's left edge (x) and the interval's shown top (y).
  const gx::Point2& offset() const { return m_offset; }
  void set_offset(const gx::Point2& offset) { m_offset = offset; }
  const std::wstring& curve_name() const { return m_curve_name; }
  void set_curve_name(const std::wstring& name) { m_curve_name = name; }

 private:
  gx::Brush m_brush{gx::Color::BLACK, 1};
  gx::gui::FormatedText m_title;
  gx::Point2 m_offset{0, 0};
  std::wstring m_curve_name;
};

}  // namespace krb
