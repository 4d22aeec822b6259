#include "ui_service.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "installed_service.h"

namespace {

class DesktopUiService : public UiService {
 public:
  void show_error(const wxString& message) override { wxSafeShowMessage(_("Error"), message); }

  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override
  {
    return wxMessageBox(message, caption, style, parent);
  }

  int show_modal(wxDialog& dialog) override { return dialog.ShowModal(); }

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
