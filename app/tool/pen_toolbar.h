#pragma once
// The pen tool bar: shows and edits one pen (colour, width, dash style). Bound to a pen
// handler it hands every choice to the handler, which applies it (and records the undo step);
// unbound it is a plain pen editor whose pen, m_pen, its owner reads back.

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <gx/core/style.h>

#include "editor/canvas.h"

namespace editor {
class PenHandler;
}

namespace tool {

class PenToolbar : public wxAuiToolBar, private editor::HandlerWatcher {
 public:
  enum Id {
    ID_COLOR = 5999,
    ID_WIDTH = 6000,
    ID_STYLE = 6001,
    ID_WIDTH_03 = 6002,
    ID_WIDTH_05 = 6003,
    ID_WIDTH_10 = 6004,
    ID_WIDTH_SELECT = 6005,
    ID_STYLE_SOLID = 6006,
    ID_STYLE_DASH = 6007,
    ID_STYLE_DOT = 6008,
    ID_STYLE_DASHDOT = 6009,
    ID_STYLE_TRANSPARENT = 6010,
    ID_STYLE_CUSTOM = 6011,
  };

  // Starts unbound, with a black pen of width 0 and no dashes, and the three tools disabled.
  PenToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~PenToolbar() override;

  // handler is not owned; rebind (or pass null) before it is destroyed. With a handler the
  // tool bar shows its pen; null disables the tools and keeps the last pen.
  void set_handler(editor::PenHandler* handler);
  editor::PenHandler* handler() const { return m_handler; }
  // Copies the pen, redraws the colour tool and enables the tools.
  void set_pen(const gx::Pen& pen);
  void enable(bool on);
  void update_color_bitmap(const gx::Pen& pen);

  // Public to the owners: an unbound tool bar's edits stay here.
  gx::Pen m_pen;

 private:
  void handler_released(editor::Handler& handler) override;
  void on_command(wxCommandEvent& event);
  void on_dropdown(wxAuiToolBarEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);
  // Runs the command of id on m_pen and hands the pen to the handler; false for an id
  // that is no command.
  bool run_command(int id);
  void ask_width();
  void ask_custom_style();
  void popup(wxMenu& menu);

  editor::PenHandler* m_handler = nullptr;
  wxMenu m_width_menu;
  wxMenu m_style_menu;

  wxDECLARE_EVENT_TABLE();
};

// The dash lengths of a custom style as the user types them: numbers separated by ",". A
// blank answer gives no lengths. Error for more than six lengths; io::Error for a part that
// is not a finite number (an empty part included).
gx::PenStyle parse_dashes(const std::wstring& text);
// The lengths joined by "," without blanks, as parse_dashes reads them.
std::wstring format_dashes(const gx::PenStyle& style);

}  // namespace tool
