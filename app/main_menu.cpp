#include "main_menu.h"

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
  if (kind != wxITEM_CHECK) item->SetBitmap(icons().get(icon));
  Append(item);
}

namespace {

void append_plain(wxMenu* menu, const int id, const wxString& label, const wxItemKind kind)
{
  menu->Append(new wxMenuItem(menu, id, label, wxString(), kind));
}

gboolean is_closure(GtkAccelKey*, GClosure* closure, gpointer wanted)
{
  return closure == wanted;
}

// wxGTK gives an item of a stock id without an accelerator of its own the toolkit's stock one
// (Exit: Ctrl+Q, which is the Structure panel's; Save as: Shift+Ctrl+S). The menus show and
// answer only the accelerators that their labels name.
void drop_stock_accelerators(wxMenu& menu)
{
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) drop_stock_accelerators(*sub);
    const std::unique_ptr<wxAcceleratorEntry> own(item->GetAccel());
    GtkWidget* widget = item->GetMenuItem();
    if (own || !widget) continue;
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
  file_menu->append(wxID_NEW, _("Create") + wxS("\tCTRL+N"), ICON_FILE_CREATE);
  file_menu->append(wxID_OPEN, _("Open") + wxS("\tCTRL+O"), ICON_FILE_OPEN);
  file_menu->append(wxID_SAVE, _("Save") + wxS("\tCTRL+S"), ICON_FILE_SAVE);
  append_plain(file_menu, wxID_SAVEAS, _("Save as..."), wxITEM_NORMAL);
  file_menu->AppendSeparator();
  file_menu->append(ID_EXPORT_PDF, _("Export Pdf"), ICON_FILE_PDF);
  append_plain(file_menu, ID_EXPORT_PNG, _("Export Png..."), wxITEM_NORMAL);
  append_plain(file_menu, ID_SPLIT_DOCUMENT, _("Split to pages..."), wxITEM_NORMAL);
  file_menu->append(wxID_PRINT, _("Print") + wxS("\tCTRL+P"), ICON_FILE_PRINT, wxITEM_CHECK);
  file_menu->AppendSeparator();
  append_plain(file_menu, wxID_EXIT, _("Exit"), wxITEM_NORMAL);

  edit_menu = new Menu;
  edit_menu->append(wxID_UNDO, _("Undo") + wxS("\tCTRL+Z"), ICON_FILE_UNDO);
  edit_menu->append(wxID_REDO, _("Redo") + wxS("\tCTRL+Y"), ICON_FILE_REDO);
  edit_menu->AppendSeparator();
  edit_menu->append(ID_EDIT_PARAMETERS, _("Edit parameters"), ICON_FILE_VALUES);
  edit_menu->AppendSeparator();
  edit_menu->append(wxID_PREFERENCES, _("Options"), ICON_FILE_OPTIONS);

  view_menu = new Menu;
  auto* toolbars = new Menu;
  append_plain(toolbars, ID_FILE_TOOLBAR, _("File toolbar"), wxITEM_CHECK);
  append_plain(toolbars, ID_MODE_TOOLBAR, _("Mode toolbar"), wxITEM_CHECK);
  append_plain(toolbars, ID_FONT_TOOLBAR, _("Font toolbar"), wxITEM_CHECK);
  append_plain(toolbars, ID_PEN_TOOLBAR, _("Pen toolbar"), wxITEM_CHECK);
  append_plain(toolbars, ID_BRUSH_TOOLBAR, _("Brush toolbar"), wxITEM_CHECK);
  append_plain(toolbars, ID_CURVE_TOOLBAR, _("Curve toolbar"), wxITEM_CHECK);
  view_menu->AppendSubMenu(toolbars, _("Toolbars"));
  view_menu->AppendSeparator();
  view_menu->append(ID_STRUCTURE_PANEL, _("Structure panel") + wxS("\tCTRL+Q"),
                    ICON_FILE_PANE_STRUCT, wxITEM_CHECK);
  view_menu->append(ID_ROCK_PANEL, _("Rock panel") + wxS("\tCTRL+W"), ICON_FILE_PANE_ROCK,
                    wxITEM_CHECK);
  view_menu->append(ID_STATS_PANEL, _("Stats panel") + wxS("\tCTRL+E"), ICON_FILE_PANE_STATS,
                    wxITEM_CHECK);
  view_menu->AppendSeparator();
  append_plain(view_menu, ID_SHOW_STRUCTURE, _("Document structure..."), wxITEM_NORMAL);

  help_menu = new Menu;
  help_menu->append(wxID_HELP, _("Contents") + wxS("\tF1"), ICON_FILE_HELP);
  help_menu->append(ID_QUICK_START, _("Quick start"), ICON_FILE_PDF);
  append_plain(help_menu, ID_CHECK_UPDATES, _("Check updates"), wxITEM_NORMAL);
  help_menu->AppendSeparator();
  append_plain(help_menu, wxID_ABOUT, _("About"), wxITEM_NORMAL);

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
