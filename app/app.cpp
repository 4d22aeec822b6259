#include "app.h"

#include <cstdlib>
#include <ctime>

#include <wx/cmdline.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/translation.h>

#include "action/document.h"
#include "app_paths.h"
#include "cursors.h"
#include "dde/client.h"
#include "dde/server.h"
#include "dialog/install.h"
#include "dialog/splash_screen.h"
#include "editor/block/body/track_handlers.h"
#include "entry_point.h"
#include "icons.h"
#include "main_form.h"
#include "main_frame.h"
#include "test_hooks.h"
#include "wx_translator.h"

namespace {

// How long a copy waits for a copy that holds the lock to start answering.
constexpr int WaitForFirstMs = 5000;
constexpr int WaitStepMs = 50;

// Hands the request to a running copy; false when none answers.
bool hand_over(const std::wstring& path)
{
  dde::Client client;
  if (!client.connect()) return false;
  if (path.empty())
    client.activate();
  else
    client.open(path);
  return true;
}

}  // namespace

App::App() = default;
App::~App() = default;

bool App::notify_running_instance()
{
  try {
    if (hand_over(m_path)) return true;
    m_lock = std::make_unique<dde::InstanceLock>();
    if (!m_lock->another_running()) return false;
    // The other copy is starting: its service comes once its frame exists.
    for (int waited = 0; waited < WaitForFirstMs; waited += WaitStepMs) {
      wxMilliSleep(WaitStepMs);
      if (hand_over(m_path)) return true;
    }
    return false;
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
  if (notify_running_instance()) return false;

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
    m_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    m_locale.AddCatalog(wxS("kerrin2"));
  }
  static const wxTranslator translator;
  io::Translator::set(&translator);

  dialog::install_dialogs();
  editor::block::body::set_handlers(editor::block::body::make_track_handlers());

  auto* frame = new MainForm;
  main_form = frame;
  frame->start_link();
  frame->Maximize();
  frame->Show();

  if (!m_path.empty()) action::open_document(m_path);
  action::check_newer_version();
  return true;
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
