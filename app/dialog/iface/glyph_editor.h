#pragma once
// The editors of one rock glyph (fill, hatch, EMF, picture) as the glyph library list opens
// them: for a row of the catalogue, and for a new glyph of an "Add" command that is not yet
// in the catalogue. Tests install a maker that drives the real dialogs or answers in their
// place.

namespace krb::rock {
class Glyph;
}

namespace dialog {

class GlyphEditor {
 public:
  virtual ~GlyphEditor() = default;

  // Runs the editor of glyph's kind modally and gives wxID_OK when the user left with OK,
  // another id otherwise. Each Apply and OK writes into glyph in its own undo step; the
  // caller keeps glyph alive and decides what to do with a new one from the result.
  // A glyph of a kind that has no editor raises Error "Unknown glyph type".
  virtual int edit(krb::rock::Glyph& glyph) = 0;
};

}  // namespace dialog
