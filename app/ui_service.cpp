#include "ui_service.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "installed_service.h"
#include "main_form.h"

namespace {

// Centres the dialog on the window it belongs to, or on the main window when it has none, at
// the last moment: that window may have moved or grown since the dialog was made. The
// toolkit's dialogs that only stand for a native one (Page Setup) have no window to move.
void centre_on_main_window(wxDialog& dialog)
{
  wxWindow* over = dialog.GetParent() ? wxGetTopLevelParent(dialog.GetParent()) : main_form;
  if (!dialog.GetHandle() || !over || !over->IsShown()) return;
  wxRect rect = dialog.GetRect().CentreIn(over->GetScreenRect());
  // Whole on the display the window is on.
  const int display = wxDisplay::GetFromWindow(over);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  rect.x = std::max(area.x, std::min(rect.x, area.GetRight() - rect.width + 1));
  rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() - rect.height + 1));
  dialog.Move(rect.GetPosition());
}

class DesktopUiService : public UiService {
 public:
  void show_error(const wxString& message) override { wxSafeShowMessage(_("Error"), message); }

  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override
  {
    return wxMessageBox(message, caption, style, parent);
  }

  int show_modal(wxDialog& dialog) override
  {
    centre_on_main_window(dialog);
    return dialog.ShowModal();
  }

  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) override
  {
    const int code = dialog.ShowModal();
    if (code != wxID_OK) return code;
    wxArrayString chosen;
    if (dialog.HasFlag(wxFD_MULTIPLE))
      dialog.GetPaths(chosen);
    else
      chosen.Add(dialog.GetPath());
    paths.assign(chosen.begin(), chosen.end());
    return code;
  }

  wxDragResult drag(wxDataObject& data, wxWindow* source, int flags) override
  {
    wxDropSource drop_source(data, source);
    return drop_source.DoDragDrop(flags);
  }

  void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) override
  {
    window.PopupMenu(&menu, pos);
  }
};

using Installed = InstalledService<UiService, DesktopUiService>;

}  // namespace

UiService& ui_service()
{
  return Installed::get();
}

void set_ui_service(UiService* service)
{
  Installed::install(service);
}
