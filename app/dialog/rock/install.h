#pragma once
// Makes the real glyph editors the ones that dialog::GlyphEditor opens; the program's
// start-up calls it once, tests may replace them after.

namespace dialog::rock {

void install_glyph_editors();

}  // namespace dialog::rock
