#pragma once
// The value ruler a curve may carry above its data: a classic row of marks at the track's
// ruler step (ClassicRuller), or a bar of two steps centred on the value origin
// (NoZeroRuller). The curve owns its ruler and updates it on every layout; the renderer draws
// it from the fields computed here. Lengths in mm.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/gui/formated_text.h>

#include <krb/detail/depth_scaler.h>

namespace krb {

class BodyCurves;

namespace curve {

class Curve;

// How far the texts of rulers and labels keep from their track's side edges, clear of the
// track's border line.
constexpr double TextInsetMm = 0.5;

class Ruller {
 public:
  Ruller(const Ruller&) = default;
  Ruller& operator=(const Ruller&) = delete;
  virtual ~Ruller();

  // A copy of the same kind with every field, owned by the caller.
  virtual Ruller* clone() const = 0;
  // The base part: origin from the curve's value origin and depth axis top plus the position,
  // the track's ruler step and the curve's value scaler.
  virtual void update(const Curve& curve, const BodyCurves& track);

  // The value at mark index, from the unshifted mark position.
  double get_mark_value(int index) const;

  // Offset from the curve's value origin (x) and the top of the depth axis (y).
  const gx::Point2& position() const { return m_position; }
  void set_position(const gx::Point2& position) { m_position = position; }
  // Page position of the value origin and of the ruler, set by update.
  double origin_x() const { return m_origin_x; }
  double origin_y() const { return m_origin_y; }
  // Page rectangle the ruler occupies, set by update: around its ink when it draws any.
  const gx::Rect& bounds() const { return m_bounds; }
  // The boxes of what it draws (line, marks, texts), set by update; where it is picked.
  const std::vector<gx::Rect>& ink() const { return m_ink; }
  // The point lies within tolerance (mm) of a box of its ink.
  bool hit(const gx::Point2& point, double tolerance) const;
  // mm between two marks: the track's ruler step as of the last update, which replaces the
  // step set here.
  double step() const { return m_step; }
  void set_step(double step) { m_step = step; }
  const ValueScaler& value_scaler() const { return m_value_scaler; }
  // Decimals of the value texts.
  std::int32_t precision() const { return m_precision; }
  void set_precision(std::int32_t precision) { m_precision = precision; }
  // Classic: the curve's unit; no-zero: the left value text.
  const gx::gui::FormatedText& label() const { return m_label; }

 protected:
  explicit Ruller(const gx::Rect& bounds);
  // The bounds become the box around the ink; kept as they are when there is none.
  void bound_ink();

  gx::Point2 m_position{0, 0};
  double m_origin_x = 0;
  double m_origin_y = 0;
  gx::Rect m_bounds;
  double m_step = 20;
  ValueScaler m_value_scaler{10, 0, 0};
  std::int32_t m_precision = 2;
  gx::gui::FormatedText m_label;
  std::vector<gx::Rect> m_ink;
};

// Marks at whole steps from the value origin, labelled with the values of the first and the
// last mark and followed by the unit; it moves by whole track widths to stay in the track.
class ClassicRuller : public Ruller {
 public:
  ClassicRuller();

  Ruller* clone() const override { return new ClassicRuller(*this); }
  // Sits at the curve's value origin (position x becomes 0), chooses marks and shift, lays
  // the unit out and measures the end values for the bounds.
  void update(const Curve& curve, const BodyCurves& track) override;
  // Keeps the marks while they overlap the curve's values, otherwise moves them onto the
  // values; then, where none of the marks over the values lies in the track, the shift that
  // brings the middle of those marks into it. On a track without a finite, positive width or
  // with a ruler step of 0 or less the marks stay and the shift is 0.
  void update_level(const Curve& curve, const BodyCurves& track);

  // Indices of the first and the last mark.
  const gx::IntRange& marks() const { return m_marks; }
  void set_marks(const gx::IntRange& marks) { m_marks = marks; }
  // Whole track widths by which the drawn ruler is moved.
  double shift() const { return m_shift; }

  // What is drawn, laid out by update inside the track: the marks that fall in it (one a
  // hair outside on the edge), or where fewer than two do, the ticks of the coarsest parts of
  // a step of which two do (halves, quarters, fifths, tenths; whole decades on a logarithmic
  // scale whose step spans several), each with the value the curve has there; each value
  // text moved inward at the track's ends so that none is cut, and left out (its text
  // empty) where it would not stand a space clear of the others, the ends kept (the last in
  // the next row where the two would not stand a space apart in one); the line between the
  // first and the last mark, cut at the track's edges; the unit a space after the last value,
  // or, where the track has no room for it there, in a row of its own beyond the values,
  // under the line's middle. Values stand on text_y (their row a gap clear of the ticks'
  // ends), a last value moved to the next row on its mark's text_y.
  struct Mark {
    double x;       // the tick
    double text_x;  // the centre of its value text
    double text_y;  // text_y(), or the next row beyond for a last value that takes it
    std::wstring text;
  };
  const std::vector<Mark>& drawn_marks() const { return m_drawn; }
  const gx::Range& line() const { return m_line; }
  double base_y() const { return m_base_y; }
  double tick_end() const { return m_tick_end; }
  double text_y() const { return m_text_y; }
  // The anchor of the unit text (its label's font places it); NaN when the unit is not drawn.
  const gx::Point2& unit_at() const { return m_unit_at; }

 private:
  void lay_out_marks(const Curve& curve, const BodyCurves& track);

  gx::IntRange m_marks{0, 3};
  double m_shift = 0;
  std::vector<Mark> m_drawn;
  gx::Range m_line = gx::Range::EMPTY;
  double m_base_y = 0;
  double m_tick_end = 0;
  double m_text_y = 0;
  gx::Point2 m_unit_at{0, 0};
};

// A bar from one step left to one step right of the value origin (less in a narrow track),
// labelled with minus and plus the value of half the bar and the unit.
class NoZeroRuller : public Ruller {
 public:
  NoZeroRuller();

  Ruller* clone() const override { return new NoZeroRuller(*this); }
  // Keeps position x; lays both value texts out and takes the bounds around the bar.
  void update(const Curve& curve, const BodyCurves& track) override;

  // The right value text.
  const gx::gui::FormatedText& right_label() const { return m_right_label; }
  // Where it is drawn, laid out by update inside the track: the middle of the bar (the value
  // origin, moved inward when the ruler would run over the track's edge) and the anchors of
  // the two texts, beside the bar's ends, or above them when the track is too narrow for
  // that (below them at the track's top). Over the bar the texts keep a space apart: where
  // they would not, the unit leaves them for a row of its own under the bar's middle, and
  // where the bare values would not either, the right one goes to the row under the bar.
  double bar_x() const { return m_bar_x; }
  // Half the bar's length: the ruler step, or in a track narrower than two steps the largest
  // part of it (a half, a quarter, a fifth, a tenth) with which the bar fits; the texts then
  // give the value of that part. On a logarithmic scale the texts are the values at the
  // bar's ends.
  double reach() const { return m_reach; }
  const gx::Point2& left_at() const { return m_left_at; }
  const gx::Point2& right_at() const { return m_right_at; }
  // The unit in its own row, with its anchor; without rows (and a NaN anchor) while the unit
  // stands in the value texts.
  const gx::gui::FormatedText& unit() const { return m_unit; }
  const gx::Point2& unit_at() const { return m_unit_at; }

 private:
  gx::gui::FormatedText m_right_label;
  double m_reach = 20;
  double m_bar_x = 0;
  gx::Point2 m_left_at{0, 0};
  gx::Point2 m_right_at{0, 0};
  gx::gui::FormatedText m_unit;
  gx::Point2 m_unit_at{gx::NaN, gx::NaN};
};

}  // namespace curve
}  // namespace krb
