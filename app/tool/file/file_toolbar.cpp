/*
 * Fills the bar from the shared frame command table and sends presses and state updates back to it
 * under the file_toolbar source. Only the Open tool is treated apart: its arrow shows the recent
 * files, while its face runs the ordinary command.
 */
#include "tool/file/file_toolbar.h"

#include <algorithm>
#include <vector>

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
  std::vector<const FrameCommand*> tools;
  for (const FrameCommand& c : frame_commands())
    if (c.tool_id != wxID_NONE) tools.push_back(&c);
  // The sort must be stable: tools of one group keep their order from the command table.
  std::stable_sort(tools.begin(), tools.end(), [](const FrameCommand* a, const FrameCommand* b) {
    return a->tool_group < b->tool_group;
  });
  // Zero means that no tool has been placed yet. Groups 1, 1, 2 give one separator, before the
  // third tool, and none at the front.
  int group = 0;
  for (const FrameCommand* c : tools) {
    if (group != 0 && c->tool_group != group) AddSeparator();
    group = c->tool_group;
    AddTool(c->tool_id, wxString(), c->icon ? icons().get(*c->icon) : wxNullBitmap,
            wxGetTranslation(c->tool_help), c->kind);
  }
  SetToolDropDown(wxID_OPEN, true);
  // wxAuiToolBar lays out its tools only here, so this has to follow the last change to them.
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
