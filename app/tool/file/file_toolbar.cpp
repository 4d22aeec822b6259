#include "tool/file/file_toolbar.h"

#include <wx/intl.h>

#include "action/current.h"
#include "action/document.h"
#include "action/undo.h"
#include "action/values.h"
#include "entry_point.h"
#include "icons.h"
#include "main_frame.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "tool/file/block_menu.h"
#include "tool/file/recent_files.h"

wxBEGIN_EVENT_TABLE(tool::file::FileToolbar, wxAuiToolBar)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::file::FileToolbar::on_dropdown)
  EVT_UPDATE_UI(wxID_ANY, tool::file::FileToolbar::on_update_ui)
wxEND_EVENT_TABLE()

namespace tool::file {
namespace {

// The side pane of a pane tool; null for another id.
wxWindow* pane_of(const int id)
{
  MainForm* f = main_frame();
  if (!f) return nullptr;
  switch (id) {
    case wxID_PRINT:
      return f->print_pane;
    case FileToolbar::ID_PANE_STRUCT:
      return f->doc_pane;
    case FileToolbar::ID_PANE_ROCK:
      return f->rock_pane;
    case FileToolbar::ID_PANE_STATS:
      return f->stats_pane;
    default:
      return nullptr;
  }
}

}  // namespace

FileToolbar::FileToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                         const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  AddTool(wxID_NEW, wxString(), icons().get(ICON_FILE_CREATE), _("Create new document"));
  AddTool(wxID_OPEN, wxString(), icons().get(ICON_FILE_OPEN), _("Open file"));
  AddTool(wxID_SAVE, wxString(), icons().get(ICON_FILE_SAVE), _("Save file"));
  AddSeparator();
  AddTool(wxID_UNDO, wxString(), icons().get(ICON_FILE_UNDO), _("Undo"));
  AddTool(wxID_REDO, wxString(), icons().get(ICON_FILE_REDO), _("Redo"));
  AddSeparator();
  AddTool(ID_IMPORT, wxString(), icons().get(ICON_FILE_IMPORT), _("Import from file"));
  AddTool(wxID_PASTE, wxString(), icons().get(ICON_FILE_PASTE), _("Paste"));
  AddTool(wxID_EDIT, wxString(), icons().get(ICON_FILE_VALUES), _("Edit values"));
  AddSeparator();
  AddTool(wxID_PRINT, wxString(), icons().get(ICON_FILE_PRINT), _("Show print panel"),
          wxITEM_CHECK);
  AddTool(ID_PANE_STRUCT, wxString(), icons().get(ICON_FILE_PANE_STRUCT), _("Show structure panel"),
          wxITEM_CHECK);
  AddTool(ID_PANE_ROCK, wxString(), icons().get(ICON_FILE_PANE_ROCK), _("Show rock panel"),
          wxITEM_CHECK);
  AddTool(ID_PANE_STATS, wxString(), icons().get(ICON_FILE_PANE_STATS), _("Show statistics panel"),
          wxITEM_CHECK);
  SetToolDropDown(wxID_OPEN, true);
  Realize();
}

void FileToolbar::on_dropdown(wxAuiToolBarEvent& event)
{
  // Consumed, never skipped: the press is the command and no click follows.
  guarded([&] { run_command(event); });
}

void FileToolbar::run_command(wxAuiToolBarEvent& event)
{
  switch (event.GetId()) {
    case wxID_OPEN:
      on_open(event);
      return;
    case wxID_NEW:
      action::new_document();
      return;
    case wxID_SAVE:
      if (krb::Document* document = action::current_document()) action::save_document(*document);
      return;
    case wxID_UNDO:
      action::undo();
      return;
    case wxID_REDO:
      action::redo();
      return;
    case ID_IMPORT:
      import_into(main_form, action::current_document());
      return;
    case wxID_PASTE:
      paste_into(main_form, action::current_document());
      return;
    case wxID_EDIT:
      if (krb::Document* document = action::current_document()) action::edit_values(*document);
      return;
    default:
      break;
  }
  if (wxWindow* pane = pane_of(event.GetId())) {
    MainForm* f = main_frame();
    f->show_pane(pane, !f->is_pane_shown(pane));
    f->update_panes();
  }
}

void FileToolbar::on_open(wxAuiToolBarEvent& event)
{
  if (event.IsDropDownClicked())
    show_recent_files(main_form);
  else
    action::ask_open_documents();
}

void FileToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  guarded([&] {
    const int id = event.GetId();
    switch (id) {
      case wxID_SAVE:
        event.Enable(action::is_modified());
        return;
      case wxID_UNDO:
        event.Enable(action::undo_count() != 0);
        event.SetText(_("Undo") + wxS(" ") + action::undo_name() + wxS("\tCTRL+Z"));
        return;
      case wxID_REDO:
        event.Enable(action::redo_count() != 0);
        event.SetText(_("Redo") + wxS(" ") + action::redo_name() + wxS("\tCTRL+Y"));
        return;
      case wxID_EDIT:
      case wxID_PASTE:
      case ID_IMPORT:
        event.Enable(action::current_document() != nullptr);
        return;
      default:
        break;
    }
    if (wxWindow* pane = pane_of(id)) event.Check(main_frame()->is_pane_shown(pane));
  });
}

}  // namespace tool::file
