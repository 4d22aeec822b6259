#pragma once
// The one way the program shows a modal box or runs a modal loop: the "Error" box of the
// entry points, message boxes and questions, modal dialogs (input, colour, font, file and
// selection dialogs), drags and popup menus. The desktop service shows the
// real thing; tests install a service that records each request and answers it from a
// script, so no test ever blocks.

#include <functional>
#include <string>
#include <vector>

#include <wx/dnd.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDialog;
class wxMenu;
class wxFileDialog;
class wxWindow;
class wxDataObject;

class UiService {
 public:
  virtual ~UiService() = default;

  // The box titled "Error" holding message.
  virtual void show_error(const wxString& message) = 0;
  // A message box or question with wxMessageBox's style flags; gives wxOK, wxYES, wxNO or
  // wxCANCEL.
  virtual int message_box(const wxString& message, const wxString& caption, long style,
                          wxWindow* parent) = 0;
  // Runs dialog modally (a toolkit dialog or one of ours, built and filled by the caller) and
  // gives its return code (wxID_OK, wxID_CANCEL ...); the caller reads the answer from the
  // dialog afterwards.
  virtual int show_modal(wxDialog& dialog) = 0;
  // Runs a file dialog (built and filled by the caller) and gives its return code; after
  // wxID_OK, paths holds the chosen path, or every chosen path of a wxFD_MULTIPLE dialog in the
  // dialog's order.
  virtual int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) = 0;
  // Drags data from source with wxDropSource's flags; returns when the drag has ended.
  virtual wxDragResult drag(wxDataObject& data, wxWindow* source, int flags) = 0;
  // Pops menu up over window at pos (wxDefaultPosition: at the pointer) and returns once it has
  // closed; the chosen item's wxEVT_MENU has reached window's handlers by then.
  virtual void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) = 0;
};

// The installed service: the desktop one unless another is installed.
UiService& ui_service();
// Installs service (not owned; it must outlive its use); null brings back the desktop one.
void set_ui_service(UiService* service);

// Marks a modal request for its scope. The desktop service marks every request it runs; a
// service that answers without showing anything (tests) marks its requests too, so the program
// waits for them as it waits for the real thing.
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// Whether a modal request runs: one marked by ModalScope, or any modal dialog of the toolkit.
bool modal_running();
// Runs work from the event queue once no modal request runs: at the next turn of the event
// loop when none runs, else once the last one has ended. Works run in the order they came; a
// work must not throw.
void when_no_modal(std::function<void()> work);
