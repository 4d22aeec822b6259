#include "main_menu.h"

#include <memory>

#include <gtk/gtk.h>
#include <wx/accel.h>
#include <wx/intl.h>

#include "action/current.h"
#include "action/document.h"
#include "action/export.h"
#include "action/program.h"
#include "action/structure.h"
#include "action/undo.h"
#include "action/values.h"
#include "dialog/about_dlg.h"
#include "entry_point.h"
#include "main_frame.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"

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

// The window that a pane or tool-bar command id stands for; null for any other id.
wxWindow* pane_window(const MainForm& frame, const int id)
{
  switch (id) {
    case ID_STRUCTURE_PANEL:
      return frame.doc_pane;
    case ID_ROCK_PANEL:
      return frame.rock_pane;
    case wxID_PRINT:
      return frame.print_pane;
    case ID_STATS_PANEL:
      return frame.stats_pane;
    case ID_FILE_TOOLBAR:
      return frame.file_toolbar;
    case ID_MODE_TOOLBAR:
      return frame.mode_toolbar;
    case ID_FONT_TOOLBAR:
      return frame.font_toolbar;
    case ID_PEN_TOOLBAR:
      return frame.pen_toolbar;
    case ID_BRUSH_TOOLBAR:
      return frame.brush_toolbar;
    case ID_CURVE_TOOLBAR:
      return frame.curve_toolbar;
    default:
      return nullptr;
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
    MainForm* frame = main_frame();
    if (!frame) return;
    const bool has_page = frame->current_page() != nullptr;
    const int id = event.GetId();
    switch (id) {
      case wxID_SAVEAS:
      case ID_EXPORT_PDF:
      case ID_SPLIT_DOCUMENT:
      case ID_EXPORT_PNG:
      case ID_EDIT_PARAMETERS:
      case ID_SHOW_STRUCTURE:
        event.Enable(has_page);
        return;
      case wxID_SAVE:
        event.Enable(action::is_modified());
        return;
      case wxID_UNDO:
        event.Enable(action::undo_count() != 0);
        event.SetText(_("Undo") + wxS(" ") + wxString(action::undo_name()) + wxS("\tCTRL+Z"));
        return;
      case wxID_REDO:
        event.Enable(action::redo_count() != 0);
        event.SetText(_("Redo") + wxS(" ") + wxString(action::redo_name()) + wxS("\tCTRL+Y"));
        return;
      default:
        if (wxWindow* window = pane_window(*frame, id)) event.Check(frame->is_pane_shown(window));
    }
  });
}

void MainMenu::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    MainForm* frame = main_frame();
    if (!frame) return;
    krb::Document* document = frame->current_document();
    const int id = event.GetId();
    if (wxWindow* window = pane_window(*frame, id)) {
      frame->show_pane(window, !frame->is_pane_shown(window));
      frame->update_panes();
      return;
    }
    switch (id) {
      case wxID_NEW:
        action::new_document();
        return;
      case wxID_OPEN:
        action::ask_open_documents();
        return;
      case wxID_EXIT:
        frame->Close(false);
        return;
      // Their items are disabled while their count is 0; an accelerator may still come.
      case wxID_UNDO:
        if (action::undo_count() != 0) action::undo();
        return;
      case wxID_REDO:
        if (action::redo_count() != 0) action::redo();
        return;
      case wxID_PREFERENCES:
        action::show_options();
        return;
      case wxID_HELP:
        action::show_help(L"index.html");
        return;
      case ID_QUICK_START:
        action::open_program_file(L"help\\user_manual.pdf");
        return;
      case ID_CHECK_UPDATES:
        action::open_update_page();
        return;
      case wxID_ABOUT:
        dialog::show_about(nullptr);
        return;
      default:
        break;
    }
    if (!document) return;
    switch (id) {
      case wxID_SAVE:
        action::save_document(*document);
        return;
      case wxID_SAVEAS:
        action::save_document_as(*document);
        return;
      case ID_EXPORT_PDF:
        action::export_pdf(*document);
        return;
      case ID_EDIT_PARAMETERS:
        action::edit_values(*document);
        return;
      case ID_SPLIT_DOCUMENT:
        action::split_document(*document);
        return;
      case ID_EXPORT_PNG:
        action::export_png(*document);
        return;
      case ID_SHOW_STRUCTURE:
        action::show_structure(*document);
        return;
      default:
        return;
    }
  });
}
