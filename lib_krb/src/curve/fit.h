#pragma once
// Fitting a curve without a preset to the track it joins, and the pens that tell a track's
// curves apart.

#include <cstddef>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace krb::curve {

class Curve;

// What a fit reads off a curve's values, the long part of it, safe on any thread while the
// curve's data is not changed: the core of its finite values and the least of them; a NaN
// least when it has none.
struct Spread {
  gx::Range core = gx::Range::EMPTY;
  double least = gx::NaN;
};
Spread spread_of(const Curve& c);

// Gives the curve a scale, position, name place and ruler at which the core of its values
// (from the 0.5th to the 99.5th percentile, so that one spike does not squeeze it; the rare
// samples outside wrap) spans the track frame. Linear: the smallest scale of its list at
// which the core fits with its low end on a whole ruler step (ruller_step mm), or else on the
// nearest lower tick of a part of a step (a half, a quarter, a fifth, a tenth), that low end
// at the track's left edge; where none fits, the largest scale, placed where the most values
// fall. Logarithmic, by whole decades, where the core spans more than three decades and no
// value is at or below 0. The ruler's marks cover the track, its decimals those its numbers
// need. spread: the curve's, from spread_of. False, and nothing changed, when the curve has no
// value or the frame no width.
bool fit(Curve& c, const gx::Rect& frame, double ruller_step, const Spread& spread);

// The i-th dash pattern of the pens that tell curves apart: solid, dashed, dotted,
// dash-dotted and a few more, then ever longer dashes, without end.
gx::PenStyle dash(std::size_t i);
// The index of the dash after style in that sequence; 0 for a style that is none of it.
std::size_t dash_after(const gx::PenStyle& style);
// The i-th pen for curves without a preset: the palette's colours, told apart from each other
// and from the shipped presets' colours, solid, then each further dash pattern in turn.
gx::Pen palette(std::size_t i);
// The colours of the palette.
std::size_t palette_colours();

}  // namespace krb::curve
