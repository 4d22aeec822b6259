#pragma once
// The curve presets a new user starts with: for the common LAS mnemonics, the scales, pens,
// rulers and log scales of usual log displays, laid out for a curves track 50 mm wide (the
// width of the examples' tracks). A curve takes the preset of its name, letter case ignored,
// whenever it is arranged (a LAS import among others).

#include <map>
#include <string>

#include <krb/options/options.h>

namespace content {

// The width of a curves track that the presets' scales fill, in mm.
constexpr double TrackWidthMm = 50;

// The presets by curve name, every alias of a family with the family's preset.
std::map<std::wstring, krb::CurveOptions, krb::NameOrder> default_presets();

}  // namespace content
