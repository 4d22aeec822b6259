#pragma once
// The editor of one document page: paints the paper around the document, the grid, the frames
// of the printed pages, the document and its guides, and writes the zoom, the pointer's
// position and the depth under it into the main frame's status bar. It shows the document but
// does not own it; it holds the printed-page layout that the print pane computes. Whoever
// replaces print_layout invalidates the canvas.

#include <gx/print/printer.h>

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
  // Records the editing mode's number (the mode objects come with the editing modes).
  void set_mode(int mode);

  void paint(gx::gui::Graphics& g) override;
  void view_changed() override;
  void mouse_moved(const gx::Point2& p) override;

  krb::Document* document = nullptr;
  int mode = DataMode;
  gx::print::Layout print_layout;
};

// The depth of the body under a page point, NaN outside every body.
double depth_at(const krb::Document& document, const gx::Point2& point);

}  // namespace editor::block
