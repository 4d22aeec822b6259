/*
 * Carries out program-wide commands: opening the update page, options, help and files of the
 * program folder, writing to the status bar and queueing menu commands. Pages and files are opened
 * through launcher(), whose refusal becomes an Error for the caller. A document's status text is
 * kept on its page: show_status stores it there, and show_status_of puts a page's text on the bar.
 * Status texts and queued commands are dropped while there is no main window.
 */
#include "action/program.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/intl.h>

#include <io/str.h>
#include <krb/version/version.h>

#include "app_paths.h"
#include "ctrl/status_bar.h"
#include "dialog/options_dlg.h"
#include "error.h"
#include "launcher.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "screen_dpi.h"
#include "ui_service.h"

#ifndef KERRIN_UPDATE_SITE
#define KERRIN_UPDATE_SITE "https://kerrin.example"
#endif

namespace action {

namespace {

// name with "/" separators, or empty when it is absolute or steps out of its folder
// through a ".." component: such a name could make the desktop run any file.
std::wstring below_folder(const std::wstring& name)
{
  // Backslashes are turned first so that the checks below meet one separator: "a\..\b" becomes
  // "a/../b" and is refused.
  std::wstring relative = name;
  for (wchar_t& c : relative)
    if (c == L'\\') c = L'/';
  if (relative.empty() || relative.front() == L'/') return {};
  for (const std::wstring& part : io::Str::split(relative, L'/', false))
    if (part == L"..") return {};
  return relative;
}

// The help window's first size: a page with the guide's screenshots at the width the pages
// give them (600 pixels) beside the contents tree, where the toolkit's own 700 x 480 leaves a
// page narrower than a screenshot. At most nine tenths of the screen's free area.
wxSize help_window_size()
{
  // Display 0 stands in when there is no main window or it lies on no display.
  const int display = main_form ? wxDisplay::GetFromWindow(main_form) : wxNOT_FOUND;
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  // On an area 1000 pixels wide at 96 dpi the width is 1000 * 9 / 10 = 900, not 980.
  return wxSize(std::min(from_96_dpi(980), area.width * 9 / 10),
                std::min(from_96_dpi(720), area.height * 9 / 10));
}

}  // namespace

std::wstring update_url(const krb::Version& version)
{
  return io::Str::format(L"%s/update.php?app=kr2&ver=%d&build=%d",
                         wxString::FromUTF8(KERRIN_UPDATE_SITE).ToStdWstring(),
                         int(version.major()), int(version.minor()));
}

std::wstring update_url()
{
  return update_url(krb::Version());
}

void open_update_page()
{
  const wxString url(update_url());
  if (!launcher().browse(url)) throw Error(_("Can't open %s"), url);
}

void show_options()
{
  dialog::OptionsDlg dialog;
  if (ui_service().show_modal(dialog) != wxID_OK) return;
  if (MainForm* form = main_frame()) form->update_panes();
}

void show_help(wxHtmlHelpController& help, const std::wstring& section)
{
  wxHtmlHelpData* data = help.GetHelpData();
  if (!data || data->GetBookRecArray().empty())
    throw Error(_("The help book %s could not be opened"), wxString(help_files().chm_file));
  if (data->FindPageByName(section).empty())
    throw Error(_("The help has no page %s"), wxString(section));
  // Taken before DisplaySection creates the frame: the size is set only when the window opens, and
  // one already open keeps the size the user gave it.
  const bool opening = !help.GetFrame();
  help.DisplaySection(section);
  if (wxFrame* window = help.GetFrame(); window && opening) window->SetSize(help_window_size());
}

void show_help(const std::wstring& section)
{
  if (MainForm* form = main_frame()) show_help(form->help(), section);
}

void open_program_file(const wxString& folder, const std::wstring& name)
{
  const std::wstring relative = below_folder(name);
  if (relative.empty())
    throw Error(_("Only files below the program folder can be opened: %s"), wxString(name));
  const wxString path = folder + wxS("/") + wxString(relative);
  if (!wxFileExists(path)) throw Error(_("File '%s' not found"), path);
  if (!launcher().open_file(path)) throw Error(_("Can't open %s"), path);
}

void open_program_file(const std::wstring& name)
{
  open_program_file(paths().program_dir, name);
}

void show_status(const wxString& text)
{
  if (MainForm* form = main_frame()) form->status_bar->set_message(text);
}

void show_status(const krb::Document& document, const wxString& text)
{
  MainForm* form = main_frame();
  if (!form) return;
  pane::center::DocumentPage* page = form->center->find_document_page(&document);
  if (!page) return;
  // Stored even when another page is current; the bar is touched only if this page is the one in
  // view.
  page->set_status(text);
  if (page == form->current_page()) show_status_of(page);
}

void show_status_of(const pane::center::DocumentPage* page)
{
  MainForm* form = main_frame();
  if (!form) return;
  ctrl::StatusBar& bar = *form->status_bar;
  // A page without a text clears the bar only if the message there came from a page, so a message
  // from show_status(text) stays.
  const wxString own = page ? page->status() : wxString();
  if (!own.empty())
    bar.set_message(own, true);
  else if (bar.message_of_page())
    bar.set_message(wxString());
}

void post_menu_command(const int id, const wxString& text)
{
  if (!main_form) return;
  // wxQueueEvent takes ownership of the event and returns at once; the command runs later from the
  // event loop, after the caller has finished.
  auto* event = new wxCommandEvent(wxEVT_MENU, id);
  event->SetString(text);
  wxQueueEvent(main_form, event);
}

}  // namespace action
