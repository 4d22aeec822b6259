#pragma once
// The editor of one document page: paints the paper around the document, the grid, the frames
// of the printed pages, the document and its guides, and writes the zoom, the pointer's
// position and the depth under it into the main frame's status bar. It shows the document but
// does not own it; it holds the printed-page layout that the print pane computes. Whoever
// replaces print_layout invalidates the canvas.

#include <gx/print/printer.h>
#include <krb/visitor/visitor.h>

#include "editor/block/block_handler.h"
#include "editor/editor.h"

namespace krb {
class Document;
}

namespace editor::block {

class DocumentEditor : public Editor {
 public:
  enum Mode { DataMode, EdgeMode, StructMode, HandMode };

  DocumentEditor(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);

  // Nothing for the document already shown; otherwise drops the canvas's active handler
  // (it points into the old document) and takes the new page size.
  void set_document(krb::Document* document);
  // The document's size and 100 mm more; 1 x 1 mm without a document.
  void update_page_size();
  // Records the mode's number and, for 0 to 3, installs its mode object in the canvas; any
  // other number changes only the record.
  void set_mode(int mode);

  // Writes the zoom into the main frame's status bar when this editor's page is the current
  // one; the frame calls it when the page becomes current.
  void show_zoom();

  void paint(gx::gui::Graphics& g) override;
  void view_changed() override;
  void mouse_moved(const gx::Point2& p) override;

  krb::Document* document = nullptr;
  int mode = DataMode;
  gx::print::Layout print_layout;
  // The paper and orientation chosen for this document in Page Setup (the printer's
  // settings): they follow the document from printer to printer. Not part of the document.
  gx::print::Printer::Settings print_settings;
};

// Finds the depth of the body under a point; nothing inside the header is visited, and a
// track has no depth of its own.
class DepthVisitor : public krb::ConstSimpleVisitor {
 public:
  explicit DepthVisitor(const gx::Point2& point) : point(point) {}

  void header(const krb::Header&) override {}
  void body(const krb::Body& b) override;

  gx::Point2 point;
  double depth = gx::NaN;
};

// The depth of the body under a page point, NaN outside every body.
double depth_at(const krb::Document& document, const gx::Point2& point);

namespace document {

// The Structure-mode handler of the document as a whole: its popup toggles the document's
// border, and the pen tool bar edits the document's pen.
class StructHandler : public BlockHandler, public PenHandler {
 public:
  StructHandler(DocumentEditor* editor, krb::Document* document);

  bool menu(Menu& m) override;
  // One step "changing pen".
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  krb::Document* document;
};

}  // namespace document

}  // namespace editor::block
