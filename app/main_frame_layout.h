#pragma once
// The main window's layout: the menu bar, the six tool bars, the four side panes (made when
// first needed) and the document notebook as AUI panes, with the tool bars kept inside the
// frame. MainForm implements the three handlers and everything else. Every window here is a
// child of the frame, destroyed with it.

#include <map>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "pane/side_pane.h"

class MainMenu;
namespace tool {
class FontToolbar;
class PenToolbar;
class BrushToolbar;
class CurveToolbar;
namespace file {
class FileToolbar;
}
namespace mode {
class DocumentToolbar;
}
}  // namespace tool
namespace pane {
class DocPane;
class RockPane;
class PrintPane;
class StatsPane;
namespace center {
class Pane;
}
}  // namespace pane

class MainFormTemplate : public wxFrame {
 public:
  // The font tool bar's window id.
  static constexpr int FontToolbarId = 1000;

  MainFormTemplate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style);
  ~MainFormTemplate() override;

  MainMenu* menu_bar;
  tool::file::FileToolbar* file_toolbar;
  tool::mode::DocumentToolbar* mode_toolbar;
  tool::FontToolbar* font_toolbar;
  tool::PenToolbar* pen_toolbar;
  tool::BrushToolbar* brush_toolbar;
  tool::CurveToolbar* curve_toolbar;
  pane::SidePane<pane::DocPane> doc_pane;
  pane::SidePane<pane::RockPane> rock_pane;
  pane::SidePane<pane::PrintPane> print_pane;
  pane::SidePane<pane::StatsPane> stats_pane;
  pane::center::Pane* center;
  wxAuiManager aui;

  // Holds the frame's painting from its first showing until its panes and tool bars have
  // their places for the frame's first size: each step of that layout would otherwise paint
  // every tool bar at once.
  void hold_paint_until_laid_out();
  // Makes the side pane whose host window is window, when it is one not made yet.
  void make_side_pane(wxWindow* window);

 protected:
  virtual void on_activate(wxActivateEvent& event) = 0;
  virtual void on_pane_close(wxAuiManagerEvent& event) = 0;
  virtual void on_close(wxCloseEvent& event) = 0;

 private:
  // Keeps the tool bars docked at the top inside the frame: they fill rows in their order,
  // a bar that does not fit beside the ones before it starting the next row, and a bar wider
  // than the frame by itself is cut to the frame's width and shows the toolkit's overflow
  // button, whose menu holds the tools cut off; given room again, it shows them all.
  void fit_toolbars();
  void on_size(wxSizeEvent& event);
  void on_idle(wxIdleEvent& event);
  void release_paint();

  bool m_fit_queued = false;
  bool m_paint_held = false;
  // The sizes of the cut bars with every tool shown.
  std::map<wxWindow*, wxSize> m_whole_sizes;
};
