#pragma once
// The glyph editor behind dialog::GlyphEditor: the editor dialog of the glyph's kind (fill,
// hatch, EMF picture or vector picture).

#include "dialog/iface/glyph_editor.h"

namespace dialog::rock {

class GlyphEditors : public GlyphEditor {
 public:
  int edit(krb::rock::Glyph& glyph) override;
};

}  // namespace dialog::rock
