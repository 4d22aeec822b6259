#pragma once
// "Grid": the background grid of a curves track in four fixed rows, two of vertical and two of
// horizontal lines, each a step box and a pen bar, over a live preview of the grid they make.
// A row is on while its step is not 0; an off row keeps its pen.

#include <wx/dialog.h>

#include <gx/core/style.h>

#include "dialog/iface/curves_grid.h"
#include "editor/handler.h"

class wxButton;
class wxComboBox;
class wxPanel;
class wxStdDialogButtonSizer;

namespace editor::grid {
class GridPreview;
}
namespace tool {
class PenToolbar;
}

namespace dialog::block {

// The generated form: the step boxes' list choices call on_step_selected.
class CurvesGridDlgTemplate : public wxDialog {
 public:
  // The ids of the step boxes: vertical rows 1 and 2, horizontal rows 1 and 2.
  enum { ID_VERTICAL_1 = 1000, ID_VERTICAL_2, ID_HORIZONTAL_1, ID_HORIZONTAL_2 };

  CurvesGridDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~CurvesGridDlgTemplate() override;

 protected:
  virtual void on_step_selected(wxCommandEvent& event) = 0;

  wxPanel* m_corner = nullptr;
  wxComboBox* m_vertical_step1 = nullptr;
  tool::PenToolbar* m_vertical_pen1 = nullptr;
  wxComboBox* m_vertical_step2 = nullptr;
  tool::PenToolbar* m_vertical_pen2 = nullptr;
  wxComboBox* m_horizontal_step1 = nullptr;
  tool::PenToolbar* m_horizontal_pen1 = nullptr;
  wxComboBox* m_horizontal_step2 = nullptr;
  tool::PenToolbar* m_horizontal_pen2 = nullptr;
  editor::grid::GridPreview* m_preview = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class CurvesGridDlg : public CurvesGridDlgTemplate, public dialog::CurvesGrid {
 public:
  // One row: its line, shown in its step box and edited through its pen bar.
  class LineHandler : public editor::PenHandler {
   public:
    // The line starts off (step 0) with a grey 0.5 mm dotted pen; the box lists "<None>" and
    // the usual steps, the bar is disabled.
    LineHandler(CurvesGridDlg* dialog, wxComboBox* step_box, tool::PenToolbar* pen_bar,
                gx::Gridline::Dir direction);
    LineHandler(const LineHandler&) = delete;
    LineHandler& operator=(const LineHandler&) = delete;

    void set_line(const gx::Gridline& line);
    // The box's text as a step; 0 for a text that is no whole number or is negative.
    void read_step();
    void changed();
    void set_pen(const gx::Pen& pen) override;
    const gx::Pen& pen() override;

    const gx::Gridline& line() const { return m_line; }

   private:
    // The pen bar edits this row while its step is not 0.
    void bind_pen_bar();

    gx::Gridline m_line;
    CurvesGridDlg* m_dialog;
    wxComboBox* m_step_box;
    tool::PenToolbar* m_pen_bar;
  };

  explicit CurvesGridDlg(wxWindow* parent = nullptr, const gx::Grid& grid = gx::Grid());
  ~CurvesGridDlg() override;

  void set_up(const gx::Grid& grid) override;
  int show_modal() override;
  // The lines of the rows that are on and draw something, vertical rows first.
  gx::Grid grid() const override;

  // The first two vertical and the first two horizontal lines go to their rows.
  void set_grid(const gx::Grid& grid);
  void update_preview();

  // The controls, for tests that act as a user does: rows 0, 1 vertical, 2, 3 horizontal.
  wxComboBox* step_box(int row) const;
  tool::PenToolbar* pen_bar(int row) const;
  editor::grid::GridPreview* preview() const { return m_preview; }

 private:
  void on_step_selected(wxCommandEvent& event) override;
  LineHandler* row_of(int id);

  LineHandler m_vertical1;
  LineHandler m_vertical2;
  LineHandler m_horizontal1;
  LineHandler m_horizontal2;
};

}  // namespace dialog::block
