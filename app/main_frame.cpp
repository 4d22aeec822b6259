#include "main_frame.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wupdlock.h>

#include <krb/document/document.h>
#include <krb/options/options.h>

#include "action/document.h"
#include "action/program.h"
#include "action/undo.h"
#include "app_paths.h"
#include "ctrl/status_bar.h"
#include "dde/server.h"
#include "editor/block/block_handler.h"
#include "editor/block/document_editor.h"
#include "entry_point.h"
#include "icons.h"
#include "main_menu.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"

wxBEGIN_EVENT_TABLE(MainForm, MainFormTemplate)
  EVT_UPDATE_UI(wxID_ANY, MainForm::on_update_ui)
  EVT_COMMAND(wxID_ANY, EVT_DOCUMENT_CHANGED, MainForm::on_document_changed)
  EVT_COMMAND(wxID_ANY, EVT_REFRESH_FRAME, MainForm::on_refresh_frame)
  EVT_COMMAND(wxID_ANY, EVT_HANDLER_CHANGED, MainForm::on_handler_changed)
wxEND_EVENT_TABLE()

MainForm::MainForm()
    : MainFormTemplate(nullptr, wxID_ANY, _("Kerrin 2"), wxDefaultPosition, wxSize(620, 496),
                       wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      status_bar(new ctrl::StatusBar(this, wxID_ANY, wxSTB_DEFAULT_STYLE, wxStatusBarNameStr)),
      m_help(wxHF_DEFAULT_STYLE, this)
{
  SetIcons(frame_icons());
  // A new user starts with the program's default options and its examples.
  guarded([] {
    krb::options().load(paths().user_dir.ToStdWstring(),
                        (paths().program_dir + wxS("/options")).ToStdWstring());
  });
  install_examples(paths());
  // The structure pane follows the document also while hidden; the others get theirs when
  // shown.
  doc_pane.on_made([this](pane::DocPane& made) { made.set_document(current_document()); });
  SetStatusBar(status_bar);
  SetStatusBarPane(2);
  const krb::GuiOptions& gui = krb::options().gui;
  show_pane(doc_pane.host(), gui.pane_doc);
  show_pane(rock_pane.host(), gui.rock_visible);
  show_pane(print_pane.host(), gui.pane_print);
  show_pane(stats_pane.host(), gui.pane_stats);
}

MainForm::~MainForm()
{
  guarded([this] {
    krb::GuiOptions& gui = krb::options().gui;
    gui.pane_doc = is_pane_shown(doc_pane.host());
    gui.rock_visible = is_pane_shown(rock_pane.host());
    gui.pane_print = is_pane_shown(print_pane.host());
    gui.pane_stats = is_pane_shown(stats_pane.host());
    krb::options().save();
  });
}

wxHtmlHelpController& MainForm::help()
{
  if (m_help_read) return m_help;
  m_help_read = true;
  // The help book is a zip archive (.htb) read through the toolkit's file system.
  static const bool archives_readable = [] {
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    return true;
  }();
  (void)archives_readable;
  // The book's pages may be missing: the help then says so when asked for.
  const wxLogNull quiet;
  m_help.AddBook(wxString(HelpFiles().chm_file));
  return m_help;
}

void MainForm::start_link()
{
  guarded([this] { m_link = std::make_unique<dde::Server>(this); });
}

pane::center::DocumentPage* MainForm::current_page() const
{
  return center->current_page();
}

krb::Document* MainForm::current_document() const
{
  pane::center::DocumentPage* page = current_page();
  return page ? &page->document() : nullptr;
}

editor::Handler* MainForm::current_handler() const
{
  pane::center::DocumentPage* page = current_page();
  return page ? page->editor().canvas->active : nullptr;
}

krb::Block* MainForm::current_block() const
{
  auto* handler = dynamic_cast<editor::block::BlockHandler*>(current_handler());
  return handler ? handler->block : nullptr;
}

bool MainForm::is_pane_shown(wxWindow* window)
{
  return aui.GetPane(window).IsShown();
}

void MainForm::show_pane(wxWindow* window, const bool show)
{
  const wxWindowUpdateLocker frozen(this);
  wxAuiPaneInfo& pane = aui.GetPane(window);
  if (pane.IsShown() == show) return;
  if (show) make_side_pane(window);
  if (!pane.IsToolbar() && pane.IsShown()) pane.BestSize(window->GetSize());
  pane.Show(show);
  aui.Update();
}

void MainForm::update_tools()
{
  // wxAuiToolBar asks its tools only on an idle-time pass.
  file_toolbar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
  pane::center::DocumentPage* page = current_page();
  mode_toolbar->set_editor(page ? &page->editor() : nullptr);
  // The handler edits a font, a pen, a brush or a curve only when it implements that mixin.
  editor::Handler* handler = current_handler();
  font_toolbar->set_handler(dynamic_cast<editor::FontHandler*>(handler));
  pen_toolbar->set_handler(dynamic_cast<editor::PenHandler*>(handler));
  brush_toolbar->handler = dynamic_cast<editor::BrushHandler*>(handler);
  brush_toolbar->update();
  curve_toolbar->set_handler(dynamic_cast<editor::CurveHandler*>(handler));
}

void MainForm::update_panes()
{
  pane::center::DocumentPage* page = current_page();
  krb::Document* document = page ? &page->document() : nullptr;
  // A pane not made yet has nothing to show; it gets its state when it is made and shown.
  if (doc_pane.made()) doc_pane.pane().set_document(document);
  if (rock_pane.made())
    rock_pane.pane().set_rocks(document && is_pane_shown(rock_pane.host()) ? &document->rock()
                                                                           : nullptr);
  if (page && is_pane_shown(print_pane.host())) {
    print_pane.pane().set_page(page);
  } else {
    if (print_pane.made()) print_pane.pane().set_page(nullptr);
    // No page frames stay on the canvas while the print pane is hidden; an empty layout
    // draws nothing, so only one with pages needs the page painted again.
    if (page && !page->editor().print_layout.pages.empty()) {
      page->editor().print_layout = gx::print::Layout();
      page->editor().canvas->invalidate();
    } else if (page) {
      page->editor().print_layout = gx::print::Layout();
    }
  }
  if (stats_pane.made()) {
    stats_pane.pane().handler =
        page && is_pane_shown(stats_pane.host()) ? current_handler() : nullptr;
    stats_pane.pane().refresh();
  }
}

void MainForm::refresh()
{
  update_tools();
  update_panes();
  center->update_title();
  // The zoom and the message of the page now shown, not of the one shown before; none on the
  // start page.
  pane::center::DocumentPage* page = current_page();
  if (page)
    page->editor().show_zoom();
  else
    status_bar->clear_zoom();
  action::show_status_of(page);
}

void MainForm::on_activate(wxActivateEvent& event)
{
  guarded([this] {
    update_tools();
    center->update_title();
  });
  event.Skip();
}

void MainForm::on_pane_close(wxAuiManagerEvent&)
{
  action::post_refresh_frame();
}

void MainForm::on_close(wxCloseEvent& event)
{
  if (!event.CanVeto() || action::ask_closing_questions([this] { return center->close_all(); }))
    event.Skip();
  else
    event.Veto();
}

void MainForm::on_update_ui(wxUpdateUIEvent& event)
{
  menu_bar->on_update_ui(event);
}

void MainForm::on_document_changed(wxCommandEvent&)
{
  guarded([this] {
    if (krb::Document* document = current_document()) document->update();
    refresh();
  });
}

void MainForm::on_refresh_frame(wxCommandEvent&)
{
  guarded([this] { refresh(); });
}

void MainForm::on_handler_changed(wxCommandEvent&)
{
  guarded([this] {
    update_tools();
    update_panes();
  });
}
