#include "ui_service.h"

#include <algorithm>
#include <deque>
#include <utility>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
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
  void show_error(const wxString& message) override
  {
    const ModalScope modal;
    wxSafeShowMessage(_("Error"), message);
  }

  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override
  {
    const ModalScope modal;
    return wxMessageBox(message, caption, style, parent);
  }

  int show_modal(wxDialog& dialog) override
  {
    const ModalScope modal;
    centre_on_main_window(dialog);
    return dialog.ShowModal();
  }

  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) override
  {
    const ModalScope modal;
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
    const ModalScope modal;
    wxDropSource drop_source(data, source);
    return drop_source.DoDragDrop(flags);
  }

  void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) override
  {
    const ModalScope modal;
    window.PopupMenu(&menu, pos);
  }
};

using Installed = InstalledService<UiService, DesktopUiService>;

// The modal requests running and the work waiting for their end.
struct Modal {
  int marked = 0;  // ModalScope
  int hooked = 0;  // the toolkit's modal dialogs
  bool scheduled = false;
  std::deque<std::function<void()>> waiting;
};

Modal& modal()
{
  static Modal state;
  return state;
}

void run_waiting();

void schedule_waiting()
{
  Modal& m = modal();
  if (m.scheduled || m.waiting.empty() || !wxTheApp) return;
  m.scheduled = true;
  wxTheApp->CallAfter([] { run_waiting(); });
}

void run_waiting()
{
  Modal& m = modal();
  m.scheduled = false;
  // A work that opens a box of its own leaves the rest waiting behind it until it has closed.
  while (!m.waiting.empty() && !modal_running()) {
    std::function<void()> work = std::move(m.waiting.front());
    m.waiting.pop_front();
    work();
  }
}

// Sees every modal dialog of the toolkit, those shown outside the service included.
class DialogHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog*) override
  {
    ++modal().hooked;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override
  {
    // A dialog that was already showing when the hook came was not counted.
    if (modal().hooked > 0) --modal().hooked;
    schedule_waiting();
  }
};

void hook_dialogs()
{
  static DialogHook hook;
  static const bool registered = (hook.Register(), true);
  (void)registered;
}

}  // namespace

ModalScope::ModalScope()
{
  hook_dialogs();
  ++modal().marked;
}

ModalScope::~ModalScope()
{
  if (--modal().marked == 0) schedule_waiting();
}

bool modal_running()
{
  hook_dialogs();
  if (modal().marked > 0 || modal().hooked > 0) return true;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return true;
  }
  return false;
}

void when_no_modal(std::function<void()> work)
{
  hook_dialogs();
  modal().waiting.push_back(std::move(work));
  schedule_waiting();
}

UiService& ui_service()
{
  hook_dialogs();
  return Installed::get();
}

void set_ui_service(UiService* service)
{
  Installed::install(service);
}
