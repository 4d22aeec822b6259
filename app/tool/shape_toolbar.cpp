/*
 * Turns clicks on the bar into calls on the current shape editor and shows that editor's state
 * back on its tools. Menu events of every id pass through on_command to run_command, which picks
 * the action from the id's range. Update events run the other way: on_update_ui reads the editor's
 * mode and snap step and sets the checks, so the bar keeps no copy of either. Both directions
 * share m_editor, which may be null, and the two tables that are indexed by an id's offset.
 */
#include "tool/shape_toolbar.h"

#include <wx/intl.h>
#include <wx/wupdlock.h>

#include <gx/core/geometry.h>

#include "editor/shape/shape_editor.h"
#include "entry_point.h"
#include "icons.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::ShapeToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::ShapeToolbar::on_command)
  EVT_UPDATE_UI(wxID_ANY, tool::ShapeToolbar::on_update_ui)
wxEND_EVENT_TABLE()

namespace tool {
namespace {

using namespace editor::shape;

// The tools' order is not that of the mode numbers.
constexpr int ModeOfTool[] = {MODE_EDIT,    MODE_POLYLINE, MODE_RECT,
                              MODE_ELLIPSE, MODE_TEXT,     MODE_HAND};
// Indexed by the offset from ID_SNAP_01, so the order must match the menu items added in the
// constructor: id 6012 gives index 2, a step of 0.5.
constexpr double SnapSteps[] = {0.1, 0.2, 0.5, 1.0};

}  // namespace

ShapeToolbar::ShapeToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  // The mode tools are independent check items; on_update_ui makes them exclusive by checking just
  // the one that matches the editor's mode.
  AddTool(ID_MODE_EDIT, wxString(), icons().get(ICON_EDIT_MODE_EDIT), _("Edit mode"), wxITEM_CHECK);
  AddTool(ID_ADD_LINE, wxString(), icons().get(ICON_EDIT_MODE_LINE), _("Add line"), wxITEM_CHECK);
  AddTool(ID_ADD_RECT, wxString(), icons().get(ICON_EDIT_MODE_RECT), _("Add rectangle"),
          wxITEM_CHECK);
  AddTool(ID_ADD_ELLIPSE, wxString(), icons().get(ICON_EDIT_MODE_ELLIPSE), _("Add ellipse"),
          wxITEM_CHECK);
  AddTool(ID_ADD_TEXT, wxString(), icons().get(ICON_EDIT_MODE_TEXT), _("Add text"), wxITEM_CHECK);
  AddTool(ID_MODE_HAND, wxString(), icons().get(ICON_EDIT_MODE_HAND), _("Hand mode"), wxITEM_CHECK);
  AddSeparator();
  AddTool(ID_SNAP, wxString(), icons().get(ICON_EDIT_SNAP), _("Snap cursor"));
  AddSeparator();
  AddTool(ID_ZOOM_IN, wxString(), icons().get(ICON_EDIT_ZOOM_IN), _("Zoom in"));
  AddTool(ID_ZOOM_OUT, wxString(), icons().get(ICON_EDIT_ZOOM_OUT), _("Zoom out"));
  AddTool(ID_ZOOM_FIT, wxString(), icons().get(ICON_EDIT_ZOOM), _("Fit to screen"));
  Realize();

  m_snap_menu.AppendCheckItem(ID_SNAP_01, _("Snap to 0.1 mm"));
  m_snap_menu.AppendCheckItem(ID_SNAP_01 + 1, _("Snap to 0.2 mm"));
  m_snap_menu.AppendCheckItem(ID_SNAP_01 + 2, _("Snap to 0.5 mm"));
  m_snap_menu.AppendCheckItem(ID_SNAP_10, _("Snap to 1.0 mm"));
}

ShapeToolbar::~ShapeToolbar() = default;

void ShapeToolbar::set_editor(editor::shape::ShapeEditor* editor)
{
  const wxWindowUpdateLocker frozen(this);
  m_editor = editor;
  Realize();
}

void ShapeToolbar::on_command(wxCommandEvent& event)
{
  guarded([&] { run_command(event.GetId()); });
}

void ShapeToolbar::run_command(const int id)
{
  if (!m_editor) return;
  if (id >= ID_MODE_EDIT && id <= ID_MODE_HAND) {
    // Relies on the six mode ids being consecutive and in table order: ID_ADD_RECT is 6002, so
    // index 2 gives MODE_RECT.
    m_editor->set_mode(ModeOfTool[id - ID_MODE_EDIT]);
  } else if (id == ID_ZOOM_FIT) {
    m_editor->zoom_to_fit();
  } else if (id == ID_ZOOM_IN) {
    m_editor->zoom_in();
  } else if (id == ID_ZOOM_OUT) {
    m_editor->zoom_out();
  } else if (id == ID_SNAP) {
    // Lets on_update_ui tick the editor's current step before the menu opens. The chosen item then
    // comes back through on_command as an id of its own.
    m_snap_menu.UpdateUI(this);
    ui_service().popup_menu(m_snap_menu, *this, wxDefaultPosition);
  } else if (id >= ID_SNAP_01 && id <= ID_SNAP_10) {
    // Only the next pointer positions use it: nothing is drawn again.
    m_editor->snap_step = SnapSteps[id - ID_SNAP_01];
  }
}

void ShapeToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  event.Enable(m_editor != nullptr);
  // Without an editor there is no mode or step to compare, so the checks stay as they were.
  if (!m_editor) return;
  const int id = event.GetId();
  if (id >= ID_MODE_EDIT && id <= ID_MODE_HAND)
    event.Check(m_editor->mode() == ModeOfTool[id - ID_MODE_EDIT]);
  else if (id >= ID_SNAP_01 && id <= ID_SNAP_10)
    event.Check(gx::same(m_editor->snap_step, SnapSteps[id - ID_SNAP_01]));
}

}  // namespace tool
