#pragma once
// "Export columns": the (curve, statistic) pairs that become the columns of a curves track's
// statistics table, edited as rows of a "Curve" / "Parameter" grid. The grid always ends with
// one blank row (no curve) where the next pair is added; a row above it whose curve is set to
// "<None>" goes at once.

#include <utility>
#include <vector>

#include <wx/dialog.h>

#include <krb/block/body_curves.h>

class wxGridEvent;

namespace ctrl {
class EnumGrid;
}

namespace dialog {

// The generated form: the grid above OK and Cancel; no handlers of its own.
class StatsDlgTemplate : public wxDialog {
 public:
  StatsDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(333, 274),
                   long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  ctrl::EnumGrid* m_grid = nullptr;
};

class StatsDlg : public StatsDlgTemplate {
 public:
  // Curve position in the track's curve list, statistic as a gx::CurveStats::Type.
  using Column = std::pair<int, int>;

  // The curves' names become the choices of the "Curve" column; read only here.
  explicit StatsDlg(const krb::BodyCurves::Curves& curves);

  // One row per pair in order, then the blank row; call once, before showing.
  void set_columns(const std::vector<Column>& columns);
  // The pairs of the rows that name a curve, in row order, duplicates included.
  std::vector<Column> columns() const;
  void add_empty_row();

  ctrl::EnumGrid* grid() const { return m_grid; }

 private:
  void on_cell_changed(wxGridEvent& event);

  bool updating = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace dialog
