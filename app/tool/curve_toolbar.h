#pragma once
// The curve tool bar: the scale, scale kind, ruler, ruler step and precision, dimension and
// fill of the active handler's curve. The scale box applies its text as it is typed, one undo
// step until Enter or the focus leaves it (action::Typing); a text that is no scale puts back
// the scale from before the typing.

#include <memory>
#include <optional>

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/menu.h>

#include "action/undo.h"
#include "editor/canvas.h"

namespace editor {
class CurveHandler;
}
namespace krb {
class BodyCurves;
namespace curve {
class Curve;
class Ruller;
}  // namespace curve
}  // namespace krb

namespace tool {

class CurveToolbar : public wxAuiToolBar, private editor::HandlerWatcher {
 public:
  enum Id {
    ID_SCALE = 5999,
    ID_RULLER = 6000,
    ID_EDIT_SCALES = 6001,
    ID_DIMENSION = 6002,
    ID_LINEAR = 6003,
    ID_LOG2 = 6004,
    ID_LOG5 = 6005,
    ID_LOG10 = 6006,
    ID_NO_RULLER = 6007,
    ID_CLASSIC_RULLER = 6008,
    ID_NOZERO_RULLER = 6009,
    ID_STEP_10 = 6010,
    ID_STEP_20 = 6011,
    ID_STEP_50 = 6012,
    ID_PRECISION_0 = 6013,
    ID_PRECISION_4 = 6017,
    ID_FILL = 6018,
  };

  CurveToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~CurveToolbar() override;

  // Binds the tools to the handler's curve (not owned); null disables them. A new handler
  // refills the scale list; the same one only shows its scale again.
  void set_handler(editor::CurveHandler* handler);
  editor::CurveHandler* handler() const { return m_handler; }
  wxComboBox* scale_box() const { return m_scale_box; }

 private:
  void handler_released(editor::Handler& handler) override;
  krb::curve::Curve* curve() const;
  krb::BodyCurves* block() const;
  krb::curve::Ruller* ruller() const;
  int precision() const;
  void fill_scales();
  void show_scale();
  void set_scale(double scale);
  void set_logbase(int base);
  void set_precision(int precision);
  void set_step(double step);
  void set_ruller(std::unique_ptr<krb::curve::Ruller> ruller);
  void run_command(int id);
  void on_command(wxCommandEvent& event);
  void on_dropdown(wxAuiToolBarEvent& event) { on_command(event); }
  void on_scale_text(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);

  wxComboBox* m_scale_box;
  std::optional<action::Typing> m_typing;  // in m_scale_box
  editor::CurveHandler* m_handler = nullptr;
  wxMenu m_menu;
  bool m_updating = false;
  bool m_scales_stale = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool
