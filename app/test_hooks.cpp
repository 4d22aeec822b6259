#include "test_hooks.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "main_form.h"
#include "ui_service.h"

namespace {

std::string escaped(const wxString& text)
{
  std::string out;
  for (const char c : text.utf8_string()) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

class RecordingUiService : public UiService {
 public:
  explicit RecordingUiService(std::string path) : m_path(std::move(path)) {}

  void show_error(const wxString& message) override { record("error", wxS("Error"), message); }
  int message_box(const wxString& message, const wxString& caption, const long style,
                  wxWindow*) override
  {
    record("message", caption, message);
    if (style & wxCANCEL) return wxCANCEL;
    if (style & wxYES_NO) return wxNO;
    return wxOK;
  }
  int show_modal(wxDialog& dialog) override
  {
    record("dialog", dialog.GetTitle(), wxString());
    return wxID_CANCEL;
  }
  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>&) override
  {
    record("files", dialog.GetMessage(), wxString());
    return wxID_CANCEL;
  }
  wxDragResult drag(wxDataObject&, wxWindow*, int) override
  {
    record("drag", wxString(), wxString());
    return wxDragCancel;
  }
  void popup_menu(wxMenu& menu, wxWindow&, const wxPoint&) override
  {
    record("popup", menu.GetTitle(), wxString());
  }

 private:
  // Written and flushed line by line, so a test may read the file while the program runs.
  void record(const char* kind, const wxString& caption, const wxString& message)
  {
    std::ofstream file(m_path, std::ios::app);
    file << kind << '\t' << escaped(caption) << '\t' << escaped(message) << '\n';
  }

  std::string m_path;
};

}  // namespace

void install_test_hooks(wxApp& app)
{
  if (const char* path = std::getenv("KERRIN2_RECORD_UI"); path && *path) {
    static RecordingUiService recording{std::string(path)};
    set_ui_service(&recording);
  }
  const char* titles = std::getenv("KERRIN2_MENU_TITLES");
  const std::string titles_path = titles ? titles : "";
  const char* quit_value = std::getenv("KERRIN2_QUIT_AT_IDLE");
  const bool quit = quit_value && std::string(quit_value) == "1";
  if (titles_path.empty() && !quit) return;
  app.Bind(wxEVT_IDLE, [&app, titles_path, quit](wxIdleEvent& event) {
    event.Skip();
    static bool done = false;
    // The start-up's own yield handles idle events before the main loop runs.
    if (done || !app.IsMainLoopRunning()) return;
    done = true;
    if (!titles_path.empty() && main_form && main_form->GetMenuBar()) {
      const wxMenuBar& bar = *main_form->GetMenuBar();
      std::ofstream file(titles_path);
      for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        file << escaped(bar.GetMenuLabelText(i)) << '\n';
    }
    if (!quit) return;
    // Closed as at the end of a session (options saved), then the loop ends even if
    // another top-level window (the splash, the help viewer) still exists.
    if (main_form) main_form->Destroy();
    app.ExitMainLoop();
  });
}
