/*
 * Two tool bars that edit the font of a bound handler. The large bar works on its own copy:
 * set_handler reads the font in, a command changes the copy, and the whole font is handed back.
 * Its align, valign and rotation tools only open menus, whose items return as further commands.
 * The small bar keeps no copy and asks the handler each time. In both, handler_released drops the
 * pointer when the handler goes away, so later commands find null.
 */
#include "tool/font_toolbar.h"

#include <wx/intl.h>
#include <wx/wupdlock.h>

#include "dialog/input.h"
#include "editor/handler.h"
#include "entry_point.h"
#include "icons.h"
#include "tool/bound.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::FontToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::FontToolbar::on_command)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::FontToolbar::on_dropdown)
  EVT_UPDATE_UI(wxID_ANY, tool::FontToolbar::on_update_ui)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tool::FontToolbarSmall, wxAuiToolBar)
  EVT_MENU(tool::FontToolbarSmall::ID_DIALOG, tool::FontToolbarSmall::on_font_dialog)
wxEND_EVENT_TABLE()

namespace tool {
namespace {

// Indexed by the alignment mode, so the order must match ID_LEFT to ID_FILL: ID_RIGHT - ID_LEFT is
// 2, and entry 2 is the right picture.
constexpr IconId HalignIcons[] = {ICON_FONT_LEFT, ICON_FONT_HCENTER, ICON_FONT_RIGHT,
                                  ICON_FONT_FILL};
// Same rule for ID_TOP to ID_BOTTOM: ID_BOTTOM - ID_TOP is 2, the bottom picture.
constexpr IconId ValignIcons[] = {ICON_FONT_TOP, ICON_FONT_VCENTER, ICON_FONT_BOTTOM};

struct Rotation {
  int id;
  int angle;
};
// Serves both ways: run_command turns an id into an angle, and on_update_ui finds the item to
// check for an angle.
constexpr Rotation Rotations[] = {{FontToolbar::ID_ANGLE_0, 0},
                                  {FontToolbar::ID_ANGLE_90, 90},
                                  {FontToolbar::ID_ANGLE_270, 270},
                                  {FontToolbar::ID_ANGLE_180, 180}};

// Check items cannot show a picture on GTK, so the alignment items are plain check items.
void add_check(wxMenu& menu, const int id, const wxString& text)
{
  menu.AppendCheckItem(id, text);
}

}  // namespace

FontToolbar::FontToolbar(wxWindow* parent, const wxWindowID id, const wxPoint&, const wxSize&,
                         const long)
    : wxAuiToolBar(parent, id, wxDefaultPosition, wxDefaultSize, 0)
{
  AddTool(ID_DIALOG, wxString(), icons().get(ICON_FONT_DIALOG), _("Font dialog"));
  AddTool(ID_HALIGN, wxString(), icons().get(ICON_FONT_LEFT), _("Font horizontal align"));
  AddTool(ID_VALIGN, wxString(), icons().get(ICON_FONT_TOP), _("Font vertical align"));
  AddTool(ID_ROTATION, wxString(), icons().get(ICON_FONT_ROTATE), _("Font rotation"));
  Realize();

  // The menus are members filled once and popped up again each time; their check marks are
  // refreshed just before showing.
  add_check(m_halign_menu, ID_LEFT, _("Left"));
  add_check(m_halign_menu, ID_HCENTER, _("Center"));
  add_check(m_halign_menu, ID_RIGHT, _("Right"));
  add_check(m_halign_menu, ID_FILL, _("Fill"));
  add_check(m_valign_menu, ID_TOP, _("Top"));
  add_check(m_valign_menu, ID_VCENTER, _("Center"));
  add_check(m_valign_menu, ID_BOTTOM, _("Bottom"));
  add_check(m_rotation_menu, ID_ANGLE_0, _("No rotation"));
  add_check(m_rotation_menu, ID_ANGLE_90, _("Rotate right"));
  add_check(m_rotation_menu, ID_ANGLE_270, _("Rotate left"));
  add_check(m_rotation_menu, ID_ANGLE_180, _("Rotate upside down"));
  m_rotation_menu.AppendSeparator();
  m_rotation_menu.Append(ID_ANGLE_SELECT, _("Select angle"));
  // No handler is bound yet, so this disables the tools.
  update();
}

FontToolbar::~FontToolbar() = default;

void FontToolbar::set_handler(editor::FontHandler* handler)
{
  m_handler = handler;
  m_has_font = handler != nullptr;
  // With null the old font stays in m_font, but m_has_font keeps the tools disabled.
  if (handler) m_font = handler->font();
  update();
}

void FontToolbar::update()
{
  const wxWindowUpdateLocker frozen(this);
  if (m_has_font) {
    const int h = m_font.align.x.mode;
    const int v = m_font.align.y.mode;
    // A mode outside the table leaves the previous picture in place instead of reading past the
    // array.
    if (h >= 0 && h < 4) SetToolBitmap(ID_HALIGN, icons().get(HalignIcons[h]));
    if (v >= 0 && v < 3) SetToolBitmap(ID_VALIGN, icons().get(ValignIcons[v]));
  }
  for (const int id : {ID_DIALOG, ID_HALIGN, ID_VALIGN, ID_ROTATION}) EnableTool(id, m_has_font);
  // The tools keep their sizes: a repaint, not a new layout, which would resize the bar and
  // paint it at once twice over.
  Refresh(false);
}

void FontToolbar::handler_released(editor::Handler& released)
{
  // The release of an unrelated handler must not unbind the bar.
  if (!is_part_of(m_handler, released)) return;
  m_handler = nullptr;
  m_has_font = false;
  disable_tools(*this, {ID_DIALOG, ID_HALIGN, ID_VALIGN, ID_ROTATION});
}

void FontToolbar::on_dropdown(wxAuiToolBarEvent& event)
{
  // The press is handled here and not skipped, so no click event for the same tool follows and the
  // command runs once.
  on_command(event);
}

void FontToolbar::on_command(wxCommandEvent& event)
{
  guarded([&] { run_command(event.GetId()); });
}

void FontToolbar::run_command(const int id)
{
  wxMenu* menu = id == ID_HALIGN     ? &m_halign_menu
                 : id == ID_VALIGN   ? &m_valign_menu
                 : id == ID_ROTATION ? &m_rotation_menu
                                     : nullptr;
  if (menu) {
    // Sends update events for the items to this bar, so on_update_ui sets the check marks from
    // m_font before the menu is seen.
    menu->UpdateUI(this);
    ui_service().popup_menu(*menu, *this, wxDefaultPosition);
    // Nothing has changed yet. The picked item arrives as a command of its own and takes one of
    // the branches below.
    return;
  }
  if (id == ID_DIALOG) {
    // The handler may be released while the dialog is open, so it is tested again after the
    // choice.
    m_font = dialog::choose_font(m_font);
  } else if (id >= ID_LEFT && id <= ID_FILL) {
    // The mode is the distance from the first id: ID_HCENTER, 6004, gives 1. The ids of a group
    // must stay consecutive and in mode order.
    m_font.align.x = gx::Align1(id - ID_LEFT);
  } else if (id >= ID_TOP && id <= ID_BOTTOM) {
    m_font.align.y = gx::Align1(id - ID_TOP);
  } else if (id == ID_ANGLE_SELECT) {
    // Any integer is an angle, negative ones and those beyond a turn included.
    m_font.angle = dialog::ask_int(m_font.angle, _("Enter angle"));
  } else {
    for (const Rotation& rotation : Rotations)
      if (rotation.id == id) m_font.angle = rotation.angle;
  }
  update();
  // Also when nothing changed: the handler gets the font as it stands.
  if (m_handler) m_handler->set_font(m_font);
}

void FontToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  // Also called for the tools themselves. Their ids match no range and no row, so they get no
  // check mark.
  const int id = event.GetId();
  if (id >= ID_LEFT && id <= ID_FILL) {
    event.Check(m_font.align.x.mode == id - ID_LEFT);
  } else if (id >= ID_TOP && id <= ID_BOTTOM) {
    event.Check(m_font.align.y.mode == id - ID_TOP);
  } else {
    // The comparison is exact: an angle of 450 checks no item, though it looks like 90.
    for (const Rotation& rotation : Rotations)
      if (rotation.id == id) event.Check(m_font.angle == rotation.angle);
  }
}

FontToolbarSmall::FontToolbarSmall(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  AddTool(ID_DIALOG, wxString(), icons().get(ICON_FONT_DIALOG), _("Font dialog"));
  Realize();
  update();
}

FontToolbarSmall::~FontToolbarSmall() = default;

void FontToolbarSmall::set_handler(editor::FontHandler* handler)
{
  m_handler = handler;
  update();
}

void FontToolbarSmall::update()
{
  const wxWindowUpdateLocker frozen(this);
  EnableTool(ID_DIALOG, m_handler != nullptr);
  Refresh(false);
}

void FontToolbarSmall::handler_released(editor::Handler& released)
{
  // Goes through set_handler so that the tool is disabled along with the pointer being cleared.
  if (is_part_of(m_handler, released)) set_handler(nullptr);
}

void FontToolbarSmall::on_font_dialog(wxCommandEvent&)
{
  guarded([&] {
    // Tested here and again after the dialog, because handler_released can clear the pointer while
    // the dialog runs its event loop.
    if (!m_handler) return;
    const gx::Font chosen = dialog::choose_font(m_handler->font());
    // Asked again: the dialog may have run events that changed the handler's font.
    if (m_handler && !chosen.equal(m_handler->font())) m_handler->set_font(chosen);
  });
}

}  // namespace tool
