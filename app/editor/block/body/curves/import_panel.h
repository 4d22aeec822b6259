#pragma once
// The mapping panel for curves tracks: the value columns of the source become curves, as
// diagrams along one depth column (a constant step gives step diagrams, any other spacing
// depth/value diagrams) or as histograms over from/to pairs. The preview grid shows exactly
// what is imported and marks what prevents it.

#include <vector>

#include <wx/panel.h>

#include "dialog/table/depth_table_panel.h"

class wxCheckBox;
class wxCheckListBox;
class wxRadioBox;

namespace krb {
class BodyCurves;
}

namespace ctrl {
class Grid;
}

namespace editor::block::body::curves {

class BodyCurvesPanelTemplate : public wxPanel {
 public:
  BodyCurvesPanelTemplate(wxWindow* parent, wxWindowID id);
  ~BodyCurvesPanelTemplate() override;

 protected:
  virtual void on_load_changed(wxCommandEvent& event) = 0;
  virtual void on_column_checked(wxCommandEvent& event) = 0;

  ctrl::Grid* m_grid;
  wxCheckBox* m_add_data;     // "Add to existing data"
  wxRadioBox* m_load;         // "Load": 0 "Diagrams", 1 "Histograms"
  wxCheckListBox* m_columns;  // the value columns that become curves

 private:
  void load_changed(wxCommandEvent& event) { on_load_changed(event); }
  void column_checked(wxCommandEvent& event) { on_column_checked(event); }
};

class BodyCurvesPanel : public BodyCurvesPanelTemplate, public dialog::table::DepthTablePanel {
 public:
  // The block is not owned and outlives the dialog.
  BodyCurvesPanel(wxWindow* parent, wxWindowID id, krb::BodyCurves* block);

  void import_table() override;

  // The depth step of the preview for diagrams: NaN unless every difference is within
  // 0.001 of the first one (and for fewer than 2 rows).
  double depth_step() const;

  ctrl::Grid* grid() const { return m_grid; }

 protected:
  void on_load_changed(wxCommandEvent& event) override;
  void on_column_checked(wxCommandEvent& event) override;

 private:
  // The numbers of a grid column, NaN for other cells.
  std::vector<double> column_numbers(int column) const;
  static double depth_step(const std::vector<double>& depths);
  // m_source.ranges is the chosen mode (true: histograms).
  void show_columns() override;
  void fill_column_list();
  void fill_grid();
  void validate();

  krb::BodyCurves* m_block;
};

}  // namespace editor::block::body::curves
