#include "app.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <wx/cmdline.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include "action/document.h"
#include "app_paths.h"
#include "cursors.h"
#include "dde/client.h"
#include "dde/server.h"
#include "dialog/install.h"
#include "dialog/splash_screen.h"
#include "entry_point.h"
#include "icons.h"
#include "main_form.h"
#include "main_frame.h"
#include "test_hooks.h"
#include "ui_service.h"
#include "wx_translator.h"

namespace {

// How long a copy waits for a copy that holds the lock to start answering.
constexpr int WaitForFirstMs = 5000;
constexpr int WaitStepMs = 50;

// Hands the request to a running copy; nullopt when none listens.
std::optional<dde::Answer> hand_over(const std::wstring& path)
{
  dde::Client client;
  if (!client.connect()) return std::nullopt;
  return path.empty() ? client.activate() : client.open(path);
}

// Loads the catalogues of the first of the user's languages that the program speaks: one it has
// a catalogue for, or English, which needs none. Set once rather than left to the toolkit,
// which lists every folder of every catalogue place for each catalogue it loads (hundreds of
// file look-ups per start).
void choose_language()
{
  wxTranslations* translations = wxTranslations::Get();
  const wxVector<wxString> preferred = wxUILocale::GetPreferredUILanguages();
  if (!translations || preferred.empty()) return;
  for (const wxString& language : preferred) {
    translations->SetLanguage(language);
    if (translations->AddCatalog(wxS("kerrin2")) || language.BeforeFirst('_') == wxS("en")) {
      translations->AddStdCatalog();
      return;
    }
  }
  // No catalogue of the program's own: the toolkit's texts still follow the first language.
  translations->SetLanguage(preferred.front());
  translations->AddStdCatalog();
}

}  // namespace

App::App() = default;
App::~App() = default;

bool App::notify_running_instance()
{
  try {
    std::optional<dde::Answer> answer = hand_over(m_path);
    if (!answer) {
      m_lock = std::make_unique<dde::InstanceLock>();
      if (!m_lock->another_running()) return false;
      // The other copy is starting: its link comes once its frame exists.
      for (int waited = 0; !answer && waited < WaitForFirstMs; waited += WaitStepMs) {
        wxMilliSleep(WaitStepMs);
        answer = hand_over(m_path);
      }
    }
    m_handing = answer.value_or(dde::Answer::NoAnswer);
    // A copy that does not answer (stopped, or busy) must not leave the user without a window.
    return m_handing != dde::Answer::NoAnswer;
  } catch (...) {
    return false;
  }
}

bool App::OnInit()
{
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  install_test_hooks(*this);
  bool started = false;
  if (guarded([&] { started = start(); })) return started;
  // A start that failed before the frame existed would leave an invisible process.
  return main_form != nullptr;
}

bool App::start()
{
  if (!wxApp::OnInit()) return false;
  if (notify_running_instance()) {
    // The running copy has the request: this copy ends without a window, with success when the
    // request was taken over.
    m_exit_code = m_handing == dde::Answer::Accepted ? 0 : 1;
    if (m_handing == dde::Answer::Refused)
      std::fputs("kerrin2: the running copy refused the request\n", stderr);
    return true;
  }

  wxInitAllImageHandlers();
  wxRichTextBuffer::AddHandler(
      new wxRichTextXMLHandler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML));
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  load_cursors();
  register_memory_images();
  new dialog::SplashScreen;
  wxYield();

  // The program folder only, never the working folder: a planted catalogue holds format
  // strings.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(paths().program_dir + wxS("/locale"));
  {
    // Without a catalogue every text stays English; nothing to report.
    const wxLogNull quiet;
    m_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
    choose_language();
  }
  static const wxTranslator translator;
  io::Translator::set(&translator);

  dialog::install_dialogs();

  auto* frame = new MainForm;
  main_form = frame;
  frame->start_link();
  // Shown at once rather than after the window manager reports its frame sizes, which a
  // maximised frame does not need: wxGTK's deferred first show lays the frame out at a
  // two-pixel placeholder width, and GTK reports the menu bar's negative room as a critical.
  frame->hold_paint_until_laid_out();
  frame->SetClientSize(frame->GetClientSize());
  frame->Maximize();
  frame->Show();

  if (!m_path.empty()) action::open_document(m_path);
  if (m_handing == dde::Answer::NoAnswer)
    ui_service().message_box(
        _("Another copy of the program is running but did not answer, so this copy opened a "
          "window of its own."),
        _("Kerrin 2"), wxOK | wxICON_INFORMATION, frame);
  action::check_newer_version();
  return true;
}

int App::OnRun()
{
  // A copy that handed its request over has no window and no loop to run.
  if (m_exit_code) return *m_exit_code;
  return wxApp::OnRun();
}

int App::OnExit()
{
  return wxApp::OnExit();
}

void App::OnInitCmdLine(wxCmdLineParser& parser)
{
  parser.AddParam(wxS("Passport file name"), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool App::OnCmdLineParsed(wxCmdLineParser& parser)
{
  // Absolute, as a later copy hands it over: the recent files must name the file from any
  // folder.
  if (parser.GetParamCount() == 1) m_path = dde::absolute_path(parser.GetParam(0)).ToStdWstring();
  return true;
}
