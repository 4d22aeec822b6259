#pragma once
// The root block of a well-log sheet. Its children are the page sections stacked top to
// bottom (a header, then a body); besides the tree it carries what belongs to the whole sheet:
// the rock catalogue, the values filled into header texts, the editor's page guides, the
// version of the program that wrote its file, and the default pen. The block name is the
// document's file path (empty for a new document).

#include <string>

#include <gx/core/style.h>

#include <krb/block/block.h>
#include <krb/key_values.h>
#include <krb/rock/rock.h>
#include <krb/version/version.h>
#include <krb/visitor/visitor.h>

namespace krb {

class Document : public Block {
 public:
  // The pen of every new document: black, 0.5 mm, solid.
  static const gx::Pen default_pen;

  // No children, no path, an empty catalogue, values and guides, the running version.
  Document();
  // A new document filled from the file at path (load). When loading fails the exception
  // reaches the caller and nothing is left of the document.
  Document(const std::wstring& path, bool keep);
  // The tree, path, catalogue (a deep copy), values, guides and pen; the version is the
  // running one, not the source's. The copy is laid out, so its header glyphs and rock
  // tracks use its own catalogue.
  Document(const Document& other);

  void accept(Visitor& v) override { v.document(*this); }
  void accept(ConstVisitor& v) const override { v.document(*this); }
  Block* clone() const override { return new Document(*this); }
  const Document* document() const override { return this; }
  Document* document() override { return this; }
  // Drops the empty values, then stacks the children from the page origin in order (each
  // placed, then updated, then measured) and gives every child the width of the widest
  // without moving the children's blocks. The document's bounds enclose them all.
  void update() override;

  // Fills a freshly constructed document from a file chosen by its extension (".krx" or
  // ".krd", letter case ignored); keep false uses the file as a template and leaves out its
  // data. Any other extension raises io::FormatNotSupported with the path.
  void load(const std::wstring& path, bool keep);
  // Writes the document as a krx file; the file is replaced only when all of it is written.
  void save_krx(const std::wstring& path) const;

  rock::Rock& rock() { return m_rock; }
  const rock::Rock& rock() const { return m_rock; }
  KeyValues& values() { return m_values; }
  const KeyValues& values() const { return m_values; }
  gx::Guides& guides() { return m_guides; }
  const gx::Guides& guides() const { return m_guides; }
  const Version& version() const { return m_version; }
  void set_version(const Version& version) { m_version = version; }
  const gx::Pen& pen() const { return m_pen; }
  void set_pen(const gx::Pen& pen) { m_pen = pen; }

 private:
  rock::Rock m_rock;
  KeyValues m_values;
  gx::Guides m_guides;
  Version m_version;
  gx::Pen m_pen;
};

}  // namespace krb
