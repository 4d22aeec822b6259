/*
 * Installs, when environment variables ask for it, a recording user interface service and a
 * one-time idle handler. The service is set at once, so boxes requested from then on are recorded
 * even before the main loop runs. Menu titles, the folder report and quitting wait for the first
 * idle event inside the main loop. The two reports are written before the frame is destroyed,
 * because they read its menu bar and its help book.
 */
#include "test_hooks.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/helpdata.h>
#include <wx/menu.h>
#include <wx/sstream.h>

#include "app_paths.h"
#include "main_form.h"
#include "main_frame.h"
#include "ui_service.h"

namespace {

// A record is one line of tab-separated fields, so a raw tab or line break inside a text would
// split it. Testing single bytes works because UTF-8 uses no ASCII bytes inside longer characters.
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
    // The order decides for combined styles: a question with Yes, No and Cancel is answered with
    // Cancel, not No.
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
    // The caller's list of files stays untouched, which fits the cancelled answer.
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
    // Append mode keeps the earlier records, and closing the stream at the end of the call flushes
    // the line.
    std::ofstream file(m_path, std::ios::app);
    file << kind << '\t' << escaped(caption) << '\t' << escaped(message) << '\n';
  }

  std::string m_path;
};

// The pictures (<img src="...">) that the help book's pages show: how many the toolkit's file
// system opens, as the help viewer would, and how many are named.
std::pair<int, int> help_pictures(wxHtmlHelpData& book)
{
  // Several contents entries may point to parts of one page; the set makes sure its pictures are
  // counted once.
  std::set<wxString> pages;
  const wxHtmlHelpDataItems& contents = book.GetContentsArray();
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // "file:.../help.htb#zip:page.html#part": the page without its part.
    const wxString path = contents[i].GetFullPath();
    // In "x.htb#zip:a.html" the last # is that of "#zip:" itself, so part equals inside and the
    // path is kept; in "x.htb#zip:a.html#p" it lies further on and "#p" is cut.
    const int inside = path.Find(wxS("#zip:"));
    const int part = path.Find('#', true);
    pages.insert(part != wxNOT_FOUND && part > inside ? path.Left(part) : path);
  }
  const std::regex picture("<img[^>]*src=[\"']([^\"']+)[\"']", std::regex::icase);
  int opened = 0, named = 0;
  for (const wxString& page : pages) {
    wxFileSystem files;
    std::unique_ptr<wxFSFile> file(files.OpenFile(page));
    if (!file) continue;
    wxStringOutputStream text;
    file->GetStream()->Read(text);
    const std::string html = text.GetString().utf8_string();
    // Makes relative picture addresses resolve against the page's own folder.
    files.ChangePathTo(page);
    for (std::sregex_iterator it(html.begin(), html.end(), picture), end; it != end; ++it) {
      ++named;
      std::unique_ptr<wxFSFile> shown(files.OpenFile(wxString::FromUTF8((*it)[1].str())));
      if (shown) ++opened;
    }
  }
  return {opened, named};
}

// Without a frame or a help book the counts are written as 0, so the report keeps its five lines.
void report_folders(const std::string& path)
{
  std::ofstream out(path);
  const AppPaths& folders = paths();
  out << "program_dir\t" << escaped(folders.program_dir) << '\n';
  MainForm* form = main_frame();
  wxHtmlHelpData* book = form ? form->help().GetHelpData() : nullptr;
  const std::size_t pages = book ? book->GetContentsArray().size() : 0;
  out << "help_pages\t" << pages << '\n';
  const auto [opened, named] = book ? help_pictures(*book) : std::pair<int, int>{0, 0};
  out << "help_pictures\t" << opened << '\t' << named << '\n';
  out << "manual\t" << wxFileExists(folders.help_dir + wxS("/user_manual.pdf")) << '\n';
  out << "examples";
  for (const std::wstring& file : HelpFiles(folders).example_files())
    out << '\t' << escaped(wxFileName(file).GetFullName());
  out << '\n';
}

}  // namespace

void install_test_hooks(wxApp& app)
{
  if (const char* path = std::getenv("KERRIN2_RECORD_UI"); path && *path) {
    // Static, because the service is used through this pointer long after the function has
    // returned.
    static RecordingUiService recording{std::string(path)};
    set_ui_service(&recording);
  }
  const char* titles = std::getenv("KERRIN2_MENU_TITLES");
  // Copied into a string that the handler captures by value; an unset variable becomes empty,
  // which means not asked for.
  const std::string titles_path = titles ? titles : "";
  const char* report = std::getenv("KERRIN2_REPORT_FOLDERS");
  const std::string report_path = report ? report : "";
  const char* quit_value = std::getenv("KERRIN2_QUIT_AT_IDLE");
  const bool quit = quit_value && std::string(quit_value) == "1";
  if (titles_path.empty() && report_path.empty() && !quit) return;
  app.Bind(wxEVT_IDLE, [&app, titles_path, report_path, quit](wxIdleEvent& event) {
    event.Skip();
    static bool done = false;
    // The start-up's own yield handles idle events before the main loop runs.
    if (done || !app.IsMainLoopRunning()) return;
    // Set before the work, so an idle event handled meanwhile cannot start it again.
    done = true;
    if (!titles_path.empty() && main_form && main_form->GetMenuBar()) {
      const wxMenuBar& bar = *main_form->GetMenuBar();
      std::ofstream file(titles_path);
      for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        file << escaped(bar.GetMenuLabelText(i)) << '\n';
    }
    if (!report_path.empty()) report_folders(report_path);
    if (!quit) return;
    // A start timed to here includes painting the frame; then it is closed as at the end of
    // a session (options saved), and the loop ends even if another top-level window (the
    // splash, the help viewer) still exists.
    if (main_form) {
      main_form->Update();
      main_form->Destroy();
    }
    app.ExitMainLoop();
  });
}
