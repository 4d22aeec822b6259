/*
 * Turns clicks on the mode bar into changes of the bound document editor and of two program
 * options, the grid and the depth step. Tool clicks, dropdown clicks and menu choices all reach
 * run_command, which tells them apart by id ranges and uses an id's offset in its range as a mode
 * number or table index. Checked states are read back from the editor and the options, so the bar
 * keeps no copy of them. Without an editor every command is ignored.
 */
#include "tool/mode/document_toolbar.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/core/geometry.h>
#include <krb/options/options.h>

#include "editor/block/document_editor.h"
#include "editor/zoom.h"
#include "entry_point.h"
#include "icons.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::mode::DocumentToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::mode::DocumentToolbar::on_command)
  EVT_UPDATE_UI(wxID_ANY, tool::mode::DocumentToolbar::on_update_ui)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::mode::DocumentToolbar::on_dropdown)
wxEND_EVENT_TABLE()

namespace tool::mode {
namespace {

// Zooming in multiplies and zooming out divides by this, so one click undoes the other: 1.0 goes
// to 1.5 and back.
constexpr double ZoomStep = 1.5;
// "Zoom 150%" is 1.6 on purpose: the menu's zooms as users know them.
constexpr double Zooms[] = {0.25, 0.5, 1.0, 1.6, 2.0};
// Indexed from ID_NO_GRID, so NaN in the first place stands for no grid. Id 6016 takes entry 3,
// 1.0 mm, as its menu text says.
constexpr double Grids[] = {gx::NaN, 0.2, 0.5, 1.0, 2.0, 5.0};
// In mm, indexed from ID_DEPTH_005; the order must be that of the menu items.
constexpr double DepthSteps[] = {0.05, 0.1, 0.5};

// A reference into the program's options: assigning to it changes the grid setting itself, not
// something kept per editor.
double& grid_step()
{
  return krb::options().gui.doc_editor.grid;
}

double& depth_step()
{
  return krb::options().gui.depth_tolerance;
}

}  // namespace

DocumentToolbar::DocumentToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  // The four mode ids are consecutive because the mode passed to the editor is the offset: 0 data,
  // 1 edge, 2 structure, 3 hand.
  AddTool(ID_MODE_DATA, wxString(), icons().get(ICON_EDIT_MODE_EDIT), _("Data mode"), wxITEM_CHECK);
  AddTool(ID_MODE_DATA + 1, wxString(), icons().get(ICON_EDIT_MODE_EDGE), _("Edge mode"),
          wxITEM_CHECK);
  AddTool(ID_MODE_DATA + 2, wxString(), icons().get(ICON_EDIT_MODE_STRUCT), _("Structure mode"),
          wxITEM_CHECK);
  AddTool(ID_MODE_HAND, wxString(), icons().get(ICON_EDIT_MODE_HAND), _("Hand mode"), wxITEM_CHECK);
  AddSeparator();
  AddTool(ID_GRID, wxString(), icons().get(ICON_EDIT_VIEW_GRID), _("Grid"), wxITEM_CHECK);
  AddSeparator();
  AddTool(ID_ZOOM_IN, wxString(), icons().get(ICON_EDIT_ZOOM_IN), _("Zoom in"));
  AddTool(ID_ZOOM_OUT, wxString(), icons().get(ICON_EDIT_ZOOM_OUT), _("Zoom out"));
  AddTool(ID_ZOOM, wxString(), icons().get(ICON_EDIT_ZOOM), _("Select zoom"));
  SetToolDropDown(ID_ZOOM, true);
  Realize();

  // The five fixed zooms must stay in the order of Zooms; "Fit to screen" lies outside that id
  // range and is handled on its own.
  m_zoom_menu.Append(ID_ZOOM_FIT, _("Fit to screen"));
  m_zoom_menu.AppendSeparator();
  m_zoom_menu.Append(ID_ZOOM_25, _("Zoom 25%"));
  m_zoom_menu.Append(ID_ZOOM_25 + 1, _("Zoom 50%"));
  m_zoom_menu.Append(ID_ZOOM_25 + 2, _("Zoom 100%"));
  m_zoom_menu.Append(ID_ZOOM_25 + 3, _("Zoom 150%"));
  m_zoom_menu.Append(ID_ZOOM_200, _("Zoom 200%"));

  m_grid_menu.AppendCheckItem(ID_NO_GRID, _("No grid"));
  m_grid_menu.AppendSeparator();
  m_grid_menu.AppendCheckItem(ID_GRID_02, _("Grid 0.2 mm"));
  m_grid_menu.AppendCheckItem(ID_GRID_02 + 1, _("Grid 0.5 mm"));
  m_grid_menu.AppendCheckItem(ID_GRID_02 + 2, _("Grid 1 mm"));
  m_grid_menu.AppendCheckItem(ID_GRID_02 + 3, _("Grid 2 mm"));
  m_grid_menu.AppendCheckItem(ID_GRID_5, _("Grid 5 mm"));
  m_grid_menu.AppendSeparator();
  m_grid_menu.AppendCheckItem(ID_DEPTH_005, _("Depth step 0.05 mm"));
  m_grid_menu.AppendCheckItem(ID_DEPTH_005 + 1, _("Depth step 0.1 mm"));
  m_grid_menu.AppendCheckItem(ID_DEPTH_05, _("Depth step 0.5 mm"));
}

DocumentToolbar::~DocumentToolbar() = default;

void DocumentToolbar::set_editor(editor::block::DocumentEditor* editor)
{
  m_editor = editor;
  // wxAuiToolBar asks its tools only on an idle-time pass.
  UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
}

void DocumentToolbar::popup(wxMenu& menu)
{
  // Brings the check marks up to date through on_update_ui before the menu is shown.
  menu.UpdateUI(this);
  ui_service().popup_menu(menu, *this, wxDefaultPosition);
}

void DocumentToolbar::on_command(wxCommandEvent& event)
{
  guarded([&] { run_command(event.GetId()); });
}

void DocumentToolbar::run_command(const int id)
{
  // This comes first because the canvas is reached through the editor; it also means that the grid
  // and depth step cannot be changed without one.
  if (!m_editor) return;
  editor::Canvas& canvas = *m_editor->canvas;
  gx::gui::Transform& t = canvas.transform;
  if (id >= ID_MODE_DATA && id <= ID_MODE_HAND) {
    m_editor->set_mode(id - ID_MODE_DATA);
    return;
  }
  // Opening a menu changes nothing itself; the item chosen arrives as a command with its own id.
  if (id == ID_ZOOM) {
    popup(m_zoom_menu);
    return;
  }
  if (id == ID_GRID) {
    popup(m_grid_menu);
    return;
  }
  // Assumed true and cleared only when no zoom branch matches, so the branches share the single
  // view_changed call below.
  bool zoomed = true;
  // The view's centre stays where it is, as the wheel keeps the point under the pointer.
  if (id == ID_ZOOM_IN)
    editor::zoom_centred(t, t.zoom * ZoomStep);
  else if (id == ID_ZOOM_OUT)
    editor::zoom_centred(t, t.zoom / ZoomStep);
  else if (id >= ID_ZOOM_25 && id <= ID_ZOOM_200)
    editor::zoom_centred(t, Zooms[id - ID_ZOOM_25]);
  else if (id == ID_ZOOM_FIT)
    m_editor->zoom_to_fit();
  else
    zoomed = false;
  if (zoomed) {
    // The page's size in pixels and the scroll bars follow the zoom.
    canvas.painter->view_changed();
  } else if (id >= ID_NO_GRID && id <= ID_GRID_5) {
    grid_step() = Grids[id - ID_NO_GRID];
  } else if (id >= ID_DEPTH_005 && id <= ID_DEPTH_05) {
    depth_step() = DepthSteps[id - ID_DEPTH_005];
  } else {
    // An id that belongs to no group leaves before the repaint.
    return;
  }
  canvas.invalidate();
}

void DocumentToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  guarded([&] {
    event.Enable(m_editor != nullptr);
    if (!m_editor) return;
    // Grid and step are compared with gx::same because == would never mark "No grid": NaN is
    // unequal even to itself. The zoom items get no mark, only the enabled state.
    const int id = event.GetId();
    if (id >= ID_MODE_DATA && id <= ID_MODE_HAND)
      event.Check(m_editor->mode == id - ID_MODE_DATA);
    else if (id == ID_GRID)
      event.Check(!std::isnan(grid_step()));
    else if (id >= ID_NO_GRID && id <= ID_GRID_5)
      event.Check(gx::same(grid_step(), Grids[id - ID_NO_GRID]));
    else if (id >= ID_DEPTH_005 && id <= ID_DEPTH_05)
      event.Check(gx::same(depth_step(), DepthSteps[id - ID_DEPTH_005]));
  });
}

}  // namespace tool::mode
