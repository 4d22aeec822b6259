#pragma once
// The two visitors that keep a document's uses of a rock glyph in step with its catalogue.
// A glyph is used by header glyph blocks (named after it) and by the layers of rock
// intervals. Names compare without regard to letter case. Both leave binding the uses to the
// document's next layout.

#include <string>

#include <krb/visitor/visitor.h>

namespace krb {

// Removes a glyph's uses and then the glyph itself: document.accept(remover).
class GlyphRemover : public SimpleVisitor {
 public:
  explicit GlyphRemover(const std::wstring& name) : m_name(name) {}

  // Walks the document, then removes the catalogue's glyph of that name, if any. A name the
  // catalogue lacks still loses its uses.
  void document(Document& d) override;
  // Deletes the header's direct children that are glyph blocks of that name; glyph blocks
  // inside groups and legends stay (legends rebuild their content at layout).
  void header(Header& h) override;
  // Removes the layer of that name from every rock interval.
  void body_rock(BodyRock& b) override;

 private:
  std::wstring m_name;
};

// Renames a glyph's uses after the caller renamed the glyph: document.accept(renamer).
class GlyphRenamer : public SimpleVisitor {
 public:
  GlyphRenamer(const std::wstring& old_name, const std::wstring& new_name)
      : m_old_name(old_name), m_new_name(new_name)
  {
  }

  // Glyph blocks at any depth, inside groups and legends too.
  void header_glyph(HeaderGlyph& b) override;
  // The layer of the old name in every rock interval; when the interval already has a layer
  // of the new name, the positions join that one (see rock::Layers::rename).
  void body_rock(BodyRock& b) override;

 private:
  std::wstring m_old_name;
  std::wstring m_new_name;
};

}  // namespace krb
