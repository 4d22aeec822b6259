#include "tool/file/file_toolbar.h"

#include <wx/intl.h>

#include "entry_point.h"
#include "frame_commands.h"
#include "icons.h"
#include "main_form.h"
#include "tool/file/recent_files.h"

wxBEGIN_EVENT_TABLE(tool::file::FileToolbar, wxAuiToolBar)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::file::FileToolbar::on_dropdown)
  EVT_UPDATE_UI(wxID_ANY, tool::file::FileToolbar::on_update_ui)
wxEND_EVENT_TABLE()

namespace tool::file {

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
  guarded([&] {
    if (event.GetId() == wxID_OPEN)
      on_open(event);
    else
      run_frame_command(CommandSource::file_toolbar, event.GetId());
  });
}

void FileToolbar::on_open(wxAuiToolBarEvent& event)
{
  if (event.IsDropDownClicked())
    show_recent_files(main_form);
  else
    run_frame_command(CommandSource::file_toolbar, wxID_OPEN);
}

void FileToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  guarded([&] { update_frame_command(CommandSource::file_toolbar, event); });
}

}  // namespace tool::file
