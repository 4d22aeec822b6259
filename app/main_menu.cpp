/*
 * Fills the menus from the frame's command table and sends their events back to that table by
 * command id. The constructor puts each command into the menu it names, with separators between
 * groups, and strips the toolkit's stock accelerators once all items exist. Both event handlers do
 * nothing while main_frame() gives null.
 */
#include "main_menu.h"

#include <map>
#include <memory>

#include <gtk/gtk.h>
#include <wx/accel.h>
#include <wx/intl.h>

#include "entry_point.h"
#include "frame_commands.h"
#include "main_frame.h"

wxBEGIN_EVENT_TABLE(MainMenu, wxMenuBar)
  EVT_UPDATE_UI(wxID_ANY, MainMenu::on_update_ui)
  EVT_MENU(wxID_ANY, MainMenu::on_menu)
wxEND_EVENT_TABLE()

void Menu::append(const int id, const wxString& label, const IconId icon, const wxItemKind kind)
{
  auto* item = new wxMenuItem(this, id, label, wxString(), kind);
  // Set before Append, where wxGTK builds the native item.
  if (kind != wxITEM_CHECK) item->SetBitmap(icons().get(icon));
  Append(item);
}

namespace {

gboolean is_closure(GtkAccelKey*, GClosure* closure, gpointer wanted)
{
  // Returning true ends the search of gtk_accel_group_find at the entry that owns the wanted
  // closure.
  return closure == wanted;
}

// wxGTK gives an item of a stock id without an accelerator of its own the toolkit's stock one
// (Exit: Ctrl+Q, which is the Structure panel's; Save as: Shift+Ctrl+S). The menus show and
// answer only the accelerators that their labels name.
void drop_stock_accelerators(wxMenu& menu)
{
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) drop_stock_accelerators(*sub);
    // GetAccel returns a new entry that the caller must delete, or null when the label names no
    // accelerator.
    const std::unique_ptr<wxAcceleratorEntry> own(item->GetAccel());
    GtkWidget* widget = item->GetMenuItem();
    if (own || !widget) continue;
    // The list is a copy, so accelerators can be removed while walking it. Only the list is freed,
    // not the closures in it.
    GList* closures = gtk_widget_list_accel_closures(widget);
    for (GList* l = closures; l; l = l->next) {
      GtkAccelGroup* group = gtk_accel_group_from_accel_closure(static_cast<GClosure*>(l->data));
      GtkAccelKey* key = group ? gtk_accel_group_find(group, is_closure, l->data) : nullptr;
      if (key) gtk_widget_remove_accelerator(widget, group, key->accel_key, key->accel_mods);
    }
    g_list_free(closures);
  }
}

}  // namespace

MainMenu::MainMenu(const long style) : wxMenuBar(style)
{
  file_menu = new Menu;
  edit_menu = new Menu;
  view_menu = new Menu;
  help_menu = new Menu;
  auto* toolbars = new Menu;
  view_menu->AppendSubMenu(toolbars, _("Toolbars"));
  const std::map<MenuPlace, Menu*> menus = {{MenuPlace::file, file_menu},
                                            {MenuPlace::edit, edit_menu},
                                            {MenuPlace::toolbars, toolbars},
                                            {MenuPlace::view, view_menu},
                                            {MenuPlace::help, help_menu}};
  // The group of each menu's last item; the submenu is the View menu's first group.
  std::map<Menu*, int> groups = {{view_menu, 0}};
  for (const FrameCommand& c : frame_commands()) {
    // This place has no entry in menus, and at() would throw for it.
    if (c.menu == MenuPlace::none) continue;
    Menu* menu = menus.at(c.menu);
    const auto last = groups.find(menu);
    // A menu's first item finds no entry and gets no separator. Groups 0, 0, 1 give one separator,
    // before the third item; groups 0, 1, 0 would give two, so the commands of a group must follow
    // each other in the table.
    if (last != groups.end() && last->second != c.menu_group) menu->AppendSeparator();
    groups[menu] = c.menu_group;
    if (c.icon)
      menu->append(c.menu_id, menu_label(c), *c.icon, c.kind);
    else
      menu->Append(new wxMenuItem(menu, c.menu_id, menu_label(c), wxString(), c.kind));
  }

  Append(file_menu, _("File"));
  Append(edit_menu, _("Edit"));
  Append(view_menu, _("View"));
  Append(help_menu, _("Help"));
  for (wxMenu* menu : {file_menu, edit_menu, view_menu, help_menu}) drop_stock_accelerators(*menu);
}

void MainMenu::on_update_ui(wxUpdateUIEvent& event)
{
  guarded([&] {
    if (main_frame()) update_frame_command(CommandSource::menu_bar, event);
  });
}

void MainMenu::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    if (main_frame()) run_frame_command(CommandSource::menu_bar, event.GetId());
  });
}
