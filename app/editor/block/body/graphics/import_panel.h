#pragma once
// The mapping panel of a free-graphics track: every source row is one shape, its kind in the
// first cell (RECT, LINE, LINEP, ARROW or TEXT, case ignored, the whole text), then two points
// (x in mm from the track's left edge, y a depth), or for TEXT a point, a size in points and
// the text. The table is previewed as it is, unreadable cells marked; importing replaces
// every shape of the track.

#include <wx/panel.h>

#include "dialog/table/import_panel.h"

namespace ctrl {
class Grid;
}
namespace krb {
class BodyGraphics;
}

namespace editor::block::body::graphics {

// The generated form: one grid.
class BodyGraphicsPanelTemplate : public wxPanel {
 public:
  BodyGraphicsPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                            const wxString& name = wxEmptyString);

 protected:
  ctrl::Grid* m_grid = nullptr;
};

class BodyGraphicsPanel : public BodyGraphicsPanelTemplate, public dialog::table::ImportBlockPanel {
 public:
  // Shape kinds of a row; None for any other text.
  enum Kind { None = 0, Rect = 1, Line = 2, LineP = 3, Arrow = 4, Text = 5 };
  // The largest text size taken, in points; larger ones are marked.
  static constexpr double MaxTextSize = 1000.0;

  // The track must outlive the panel.
  BodyGraphicsPanel(wxWindow* parent, int id, krb::BodyGraphics* block);

  void set_table(const krb::Table& table) override;
  bool is_valid() const override { return m_valid; }
  void import_table() override;

  int shape_kind(int row) const;
  ctrl::Grid* grid() const { return m_grid; }

 private:
  void validate();

  krb::BodyGraphics* m_block;
  bool m_valid = false;
};

}  // namespace editor::block::body::graphics
