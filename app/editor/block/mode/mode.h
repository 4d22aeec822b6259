#pragma once
// The editing modes of a document editor (0 Data, 1 Edge, 2 Structure; 3 Hand is the
// canvas's pan mode). A mode never edits the document: on every mouse event that reaches it,
// a selector visits the whole document and offers the handler of the thing under the pointer
// with its cursor; the last offer of a visit wins, a guide beats every block. A move keeps
// the offer as the hover handler (it draws the highlight), a press makes it the canvas's
// active handler. Nothing is cached from one event to the next.

#include <memory>

#include <wx/cursor.h>

#include <gx/core/geometry.h>
#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

#include "editor/block/mode/cursor.h"
#include "editor/handler.h"

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::mode {

// The hit test of one mouse event: holds the last offered handler until it is taken.
class Selector {
 public:
  Selector(DocumentEditor* editor, const gx::Point2& point) : editor(editor), point(point) {}
  virtual ~Selector() = default;
  Selector(const Selector&) = delete;
  Selector& operator=(const Selector&) = delete;

  // Takes handler and replaces the candidate with it; null (a maker that has nothing to
  // offer yet) leaves the candidate and the cursor as they are.
  void offer(Handler* handler, Cursor cursor_kind);
  // The caller owns the candidate; none is left.
  Handler* take() { return candidate.release(); }
  // Whether the pointer lies inside the block's bounds.
  bool inside(const krb::Block& b) const { return b.bounds().contains(point); }

  DocumentEditor* editor;
  gx::Point2 point;
  std::unique_ptr<Handler> candidate;
  Cursor cursor = Cursor::Arrow;
};

class Mode : public Handler {
 public:
  explicit Mode(DocumentEditor* editor) : editor(editor) {}

  void draw(gx::gui::Graphics& g) const override;
  bool key(int code) override;
  void cancel() override;
  // Acts on the result of a visit: a move keeps the hover handler and sets the cursor, a
  // press installs the active handler and hands it the press.
  bool apply(const Mouse& m, Selector& selector);

  DocumentEditor* editor;
  std::unique_ptr<Handler> hover;

 protected:
  // The hit test with a selector of class S.
  template <class S>
  bool run(const Mouse& m);
};

class DataMode : public Mode {
 public:
  using Mode::Mode;
  bool mouse(const Mouse& m) override;
};

class EdgeMode : public Mode {
 public:
  using Mode::Mode;
  bool mouse(const Mouse& m) override;
};

class StructMode : public Mode {
 public:
  using Mode::Mode;
  bool mouse(const Mouse& m) override;
};

// A new mode object for the number (0 to 2); null for the Hand mode and any other number.
Mode* make_mode(DocumentEditor* editor, int number);

// The selectors of the three modes (tables in selectors.cpp). Inside a body track each asks
// the track's row (editor/block/body/kinds.h) what its mode offers there.
class DataSelector : public Selector, public krb::SimpleVisitor {
 public:
  using Selector::Selector;
  void document(krb::Document& b) override;
  void header(krb::Header& b) override;
  void body(krb::Body& b) override;
  void header_table(krb::HeaderTable& b) override;
  void header_legend(krb::HeaderLegend& b) override;
  void header_glyph(krb::HeaderGlyph& b) override;
  void body_block(krb::BodyBlock& b) override;
};

class EdgeSelector : public Selector, public krb::SimpleVisitor {
 public:
  using Selector::Selector;
  void document(krb::Document& b) override;
  void body_block(krb::BodyBlock& b) override;
};

class StructSelector : public Selector, public krb::SimpleVisitor {
 public:
  using Selector::Selector;
  void document(krb::Document& b) override;
  void header(krb::Header& b) override;
  void body(krb::Body& b) override;
  void header_text(krb::HeaderText& b) override;
  void header_table(krb::HeaderTable& b) override;
  void header_bitmap(krb::HeaderBitmap& b) override;
  void header_glyph(krb::HeaderGlyph& b) override;
  void header_legend(krb::HeaderLegend& b) override;
  void body_block(krb::BodyBlock& b) override;

 private:
  // The block's resizer when a zone of its bounds lies under the pointer.
  template <class Resizer, class B>
  void offer_resizer(B& b);
};

}  // namespace editor::block::mode
