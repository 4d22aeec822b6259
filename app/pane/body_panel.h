#pragma once
// The body's bar in the structure pane and its panel: the depth scale (1:N, with presets),
// the explicit depth range (an empty field takes that end from the data) and the depth mode
// (linear or logarithmic, from a menu behind the ruler button). Typing in one field is one undo
// step until Enter or the focus leaves it (action::Typing). A field that holds no acceptable
// number turns red and leaves the model as it was before the typing, and so do a negative
// depth and a minimum depth that is not less than the maximum (their tool tips say why); a red
// depth keeps its text until the user changes it. An acceptable value that differs from the
// model by 0.001 or more is applied.

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "action/undo.h"
#include "pane/doc_pane.h"

namespace krb {
class Body;
}

namespace pane {

constexpr int ID_LINEAR_DEPTH = 5999;
constexpr int ID_LOG2_DEPTH = 6000;
constexpr int ID_LOG10_DEPTH = 6001;

class BodyPanelTemplate : public wxPanel {
 public:
  BodyPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxString& name);
  ~BodyPanelTemplate() override;

  // The ruler picture of the depth-mode button, decoded once.
  static const wxBitmap& ruler_bitmap();

  wxComboBox* scale_combo;
  wxBitmapButton* log_button;
  wxTextCtrl* min_depth_text;
  wxTextCtrl* max_depth_text;

 protected:
  virtual void on_scale_changed(wxCommandEvent& event) { event.Skip(); }
  virtual void on_log_button(wxCommandEvent& event) { event.Skip(); }
  virtual void on_range_changed(wxCommandEvent& event) { event.Skip(); }

 private:
  void bind_events(bool bind);
  void scale_changed(wxCommandEvent& event) { on_scale_changed(event); }
  void log_clicked(wxCommandEvent& event) { on_log_button(event); }
  void range_changed(wxCommandEvent& event) { on_range_changed(event); }
};

class BodyPanel : public BodyPanelTemplate {
 public:
  BodyPanel(wxWindow* parent, krb::Body* body);

  // Shows the body's values; a field is rewritten only when it does not already denote the
  // model's value, so what the user is typing stays. Records nothing.
  void refresh();

  krb::Body* body;
  wxMenu log_menu;

 protected:
  void on_scale_changed(wxCommandEvent& event) override;
  void on_log_button(wxCommandEvent& event) override;
  void on_range_changed(wxCommandEvent& event) override;
  void on_menu(wxCommandEvent& event);

 private:
  void set_scale(double scale);
  void set_log_base(double base);
  // The scale in the box; NaN (box red) when it is no number of at least 1.
  double read_scale(wxComboBox* combo);
  // The depth in the field: NaN for an empty field; fallback (field red, refused set) for a
  // text that is no number, or below bound when bound is not NaN (the tool tip says below).
  double read_depth(wxTextCtrl* text, double fallback, double bound,
                    const wxString& below = wxString(), bool* refused = nullptr);
  void show_depth(wxTextCtrl* text, action::Typing& typing, double value);

  bool m_refreshing = false;
  action::Typing m_scale_typing;
  action::Typing m_min_typing;
  action::Typing m_max_typing;

  wxDECLARE_EVENT_TABLE();
};

class BodyFoldbar : public BlockFoldbar {
 public:
  BodyFoldbar(wxWindow* parent, krb::Body* body);

  void update() override;

  BodyPanel* panel;
};

}  // namespace pane
