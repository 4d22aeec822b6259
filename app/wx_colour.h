#pragma once
// The toolkit's colour and the library's hold the same red, green and blue bytes. The
// library's colour has no alpha, so a toolkit colour made from one is opaque.

#include <wx/colour.h>

#include <gx/core/style.h>

inline wxColour to_wx(const gx::Color& color)
{
  return wxColour(color.r(), color.g(), color.b(), wxALPHA_OPAQUE);
}

// An invalid colour (none chosen, a text attribute without one) reads as black rather than
// asking the toolkit for the parts of a colour it does not have.
inline gx::Color to_gx(const wxColour& colour)
{
  return colour.IsOk() ? gx::Color(colour.Red(), colour.Green(), colour.Blue()) : gx::Color::BLACK;
}
