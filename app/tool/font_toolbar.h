#pragma once
// The font tool bars: the font of the active handler's text. The large one also sets the
// alignment and the rotation; the small one only opens the font dialog.

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <gx/core/style.h>

#include "editor/canvas.h"

namespace editor {
class FontHandler;
}

namespace tool {

class FontToolbar : public wxAuiToolBar, private editor::HandlerWatcher {
 public:
  enum Id {
    ID_DIALOG = 5999,
    ID_HALIGN = 6000,
    ID_VALIGN = 6001,
    ID_ROTATION = 6002,
    ID_LEFT = 6003,
    ID_HCENTER = 6004,
    ID_RIGHT = 6005,
    ID_FILL = 6006,
    ID_TOP = 6007,
    ID_VCENTER = 6008,
    ID_BOTTOM = 6009,
    ID_ANGLE_0 = 6010,
    ID_ANGLE_90 = 6011,
    ID_ANGLE_270 = 6012,
    ID_ANGLE_180 = 6013,
    ID_ANGLE_SELECT = 6014,
  };

  // The position, size and style are not used: the bar keeps the toolkit's defaults.
  FontToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~FontToolbar() override;

  // Binds the tools to the handler's font (not owned); null disables them and keeps the font.
  void set_handler(editor::FontHandler* handler);
  editor::FontHandler* handler() const { return m_handler; }
  const gx::Font& font() const { return m_font; }
  // The alignment tools' pictures follow the font; the tools are enabled only with a font.
  void update();

 private:
  void handler_released(editor::Handler& handler) override;
  void on_command(wxCommandEvent& event);
  void on_dropdown(wxAuiToolBarEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);
  void run_command(int id);

  gx::Font m_font;
  editor::FontHandler* m_handler = nullptr;
  bool m_has_font = false;
  wxMenu m_halign_menu;
  wxMenu m_valign_menu;
  wxMenu m_rotation_menu;

  wxDECLARE_EVENT_TABLE();
};

class FontToolbarSmall : public wxAuiToolBar, private editor::HandlerWatcher {
 public:
  enum Id { ID_DIALOG = 5999 };

  FontToolbarSmall(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style);
  ~FontToolbarSmall() override;

  void set_handler(editor::FontHandler* handler);
  editor::FontHandler* handler() const { return m_handler; }
  void update();

 private:
  void handler_released(editor::Handler& handler) override;
  void on_font_dialog(wxCommandEvent& event);

  editor::FontHandler* m_handler = nullptr;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool
