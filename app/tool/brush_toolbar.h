#pragma once
// The brush tool bar: the fill of the active handler's object. Pressing the tool opens the
// colour dialog, its arrow offers preset colours and "Transparent".

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <gx/core/style.h>

#include "editor/canvas.h"

namespace editor {
class BrushHandler;
}

namespace tool {

class BrushToolbar : public wxAuiToolBar, private editor::HandlerWatcher {
 public:
  enum Id {
    ID_BRUSH = 5999,
    ID_TRANSPARENT = 6000,
    ID_BLACK = 6001,
    ID_WHITE = 6002,
    ID_BLUE = 6003,
    ID_RED = 6004,
    ID_GREEN = 6005,
  };

  // Starts unbound, the tool disabled.
  BrushToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~BrushToolbar() override;

  // Shows the bound handler's brush; the tool is enabled only with a handler.
  void update();

  // The brush icon for no fill, else a swatch of the colour.
  static wxBitmap brush_bitmap(const gx::Brush& brush);
  // A square of the icon size filled with the colour.
  static wxBitmap make_swatch(const gx::Color& color);

  // Set by the owner before update() (not owned; null: none).
  editor::BrushHandler* handler = nullptr;

 private:
  void handler_released(editor::Handler& handler) override;
  void add_color_item(int id, const gx::Color& color, const wxString& text);
  void on_command(wxCommandEvent& event);
  void on_dropdown(wxAuiToolBarEvent& event);
  void run_command(int id);

  wxMenu m_menu;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool
