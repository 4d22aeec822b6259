#pragma once
// "Curve fill": a curve's fill value, the brushes of its two sides and its separation line.
// The dialog keeps no reference to the curve; apply writes into the one it is given.

#include <wx/dialog.h>

#include "dialog/iface/curve_fill.h"

class wxCheckBox;
class wxColourPickerCtrl;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace tool {
class PenToolbar;
}

namespace dialog::block {

// The generated form: the split box and the three check boxes call on_changed.
class CurveFillDlgTemplate : public wxDialog {
 public:
  CurveFillDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE);
  ~CurveFillDlgTemplate() override;

 protected:
  virtual void on_changed(wxCommandEvent& event) = 0;

  wxTextCtrl* m_split = nullptr;
  wxCheckBox* m_left = nullptr;
  wxColourPickerCtrl* m_left_color = nullptr;
  wxCheckBox* m_right = nullptr;
  wxColourPickerCtrl* m_right_color = nullptr;
  wxCheckBox* m_separator = nullptr;
  tool::PenToolbar* m_pen_bar = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
};

class CurveFillDlg : public CurveFillDlgTemplate, public dialog::CurveFill {
 public:
  explicit CurveFillDlg(wxWindow* parent = nullptr);
  // Loads curve into the controls (the constructor of the form that takes a curve).
  CurveFillDlg(wxWindow* parent, const krb::curve::Curve& curve);

  void set_up(const krb::curve::Curve& curve) override;
  int show_modal() override;
  // The fill value (NaN unless the split box holds a finite number), both brushes (style 1
  // where unticked, the picker's colour kept) and the separator pen (the bar's when ticked
  // and enabled, else the no-line pen). Nothing else of the curve changes.
  void apply(krb::curve::Curve& curve) const override;

  // Check boxes follow the split box; pickers and pen bar follow their check boxes.
  void update_controls();

  // The controls, for tests that act as a user does.
  wxTextCtrl* split_box() const { return m_split; }
  wxCheckBox* left_box() const { return m_left; }
  wxCheckBox* right_box() const { return m_right; }
  wxCheckBox* separator_box() const { return m_separator; }
  wxColourPickerCtrl* left_picker() const { return m_left_color; }
  tool::PenToolbar* pen_bar() const { return m_pen_bar; }

 private:
  void on_changed(wxCommandEvent& event) override;
};

}  // namespace dialog::block
