#include "frame_commands.h"

#include <string>

#include <wx/event.h>
#include <wx/intl.h>

#include "action/current.h"
#include "action/document.h"
#include "action/export.h"
#include "action/program.h"
#include "action/structure.h"
#include "action/undo.h"
#include "action/values.h"
#include "dialog/about_dlg.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/block_menu.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"

namespace {

using tool::file::FileToolbar;

// No item of that bar.
constexpr int NoId = wxID_NONE;

struct FrameCommand {
  int menu_id = NoId;
  int tool_id = NoId;
  void (*run)() = nullptr;
  // Runs only while there is a current document.
  void (*run_on)(krb::Document&) = nullptr;
  // Null: always enabled, the item is never touched.
  bool (*enabled)() = nullptr;
  // The side pane or tool bar that the command shows and hides.
  wxWindow* (*pane)(const MainForm&) = nullptr;
  // Undo and Redo: the label names the step that the command would take.
  const char* step_label = nullptr;
  std::wstring (*step_name)() = nullptr;
  const char* accelerator = nullptr;
};

bool has_document()
{
  return action::current_document() != nullptr;
}

constexpr FrameCommand plain(const int menu_id, const int tool_id, void (*run)(),
                             bool (*enabled)() = nullptr)
{
  FrameCommand c;
  c.menu_id = menu_id;
  c.tool_id = tool_id;
  c.run = run;
  c.enabled = enabled;
  return c;
}

constexpr FrameCommand on_document(const int menu_id, const int tool_id,
                                   void (*run_on)(krb::Document&), bool (*enabled)() = has_document)
{
  FrameCommand c = plain(menu_id, tool_id, nullptr, enabled);
  c.run_on = run_on;
  return c;
}

constexpr FrameCommand step(const int id, void (*run)(), bool (*enabled)(), std::wstring (*name)(),
                            const char* label, const char* accelerator)
{
  FrameCommand c = plain(id, id, run, enabled);
  c.step_label = label;
  c.step_name = name;
  c.accelerator = accelerator;
  return c;
}

constexpr FrameCommand pane(const int menu_id, const int tool_id,
                            wxWindow* (*window)(const MainForm&))
{
  FrameCommand c = plain(menu_id, tool_id, nullptr);
  c.pane = window;
  return c;
}

const FrameCommand commands[] = {
    plain(wxID_NEW, wxID_NEW, action::new_document),
    plain(wxID_OPEN, wxID_OPEN, [] { action::ask_open_documents(); }),
    on_document(
        wxID_SAVE, wxID_SAVE, [](krb::Document& d) { action::save_document(d); },
        action::is_modified),
    on_document(wxID_SAVEAS, NoId, [](krb::Document& d) { action::save_document_as(d); }),
    on_document(ID_EXPORT_PDF, NoId, [](krb::Document& d) { action::export_pdf(d); }),
    on_document(ID_EXPORT_PNG, NoId, [](krb::Document& d) { action::export_png(d); }),
    on_document(ID_SPLIT_DOCUMENT, NoId, action::split_document),
    on_document(ID_SHOW_STRUCTURE, NoId, [](krb::Document& d) { action::show_structure(d); }),
    plain(wxID_EXIT, NoId,
          [] {
            if (MainForm* frame = main_frame()) frame->Close(false);
          }),
    // Undo and Redo do nothing at the ends of the history, where an accelerator may still
    // reach them.
    step(
        wxID_UNDO, action::undo, [] { return action::undo_count() != 0; }, action::undo_name,
        wxTRANSLATE("Undo"), "\tCTRL+Z"),
    step(
        wxID_REDO, action::redo, [] { return action::redo_count() != 0; }, action::redo_name,
        wxTRANSLATE("Redo"), "\tCTRL+Y"),
    plain(
        NoId, FileToolbar::ID_IMPORT,
        [] { tool::file::import_into(main_form, action::current_document()); }, has_document),
    plain(
        NoId, wxID_PASTE, [] { tool::file::paste_into(main_form, action::current_document()); },
        has_document),
    on_document(ID_EDIT_PARAMETERS, wxID_EDIT, [](krb::Document& d) { action::edit_values(d); }),
    plain(wxID_PREFERENCES, NoId, action::show_options),
    plain(wxID_HELP, NoId, [] { action::show_help(L"index.html"); }),
    plain(ID_QUICK_START, NoId, [] { action::open_program_file(L"help\\user_manual.pdf"); }),
    plain(ID_CHECK_UPDATES, NoId, action::open_update_page),
    plain(wxID_ABOUT, NoId, [] { dialog::show_about(nullptr); }),
    pane(wxID_PRINT, wxID_PRINT, [](const MainForm& f) -> wxWindow* { return f.print_pane; }),
    pane(ID_STRUCTURE_PANEL, FileToolbar::ID_PANE_STRUCT,
         [](const MainForm& f) -> wxWindow* { return f.doc_pane; }),
    pane(ID_ROCK_PANEL, FileToolbar::ID_PANE_ROCK,
         [](const MainForm& f) -> wxWindow* { return f.rock_pane; }),
    pane(ID_STATS_PANEL, FileToolbar::ID_PANE_STATS,
         [](const MainForm& f) -> wxWindow* { return f.stats_pane; }),
    pane(ID_FILE_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.file_toolbar; }),
    pane(ID_MODE_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.mode_toolbar; }),
    pane(ID_FONT_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.font_toolbar; }),
    pane(ID_PEN_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.pen_toolbar; }),
    pane(ID_BRUSH_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.brush_toolbar; }),
    pane(ID_CURVE_TOOLBAR, NoId, [](const MainForm& f) -> wxWindow* { return f.curve_toolbar; }),
};

const FrameCommand* find(const CommandSource source, const int id)
{
  if (id == NoId) return nullptr;
  for (const FrameCommand& c : commands)
    if ((source == CommandSource::menu_bar ? c.menu_id : c.tool_id) == id) return &c;
  return nullptr;
}

// The window of a pane command; null for another command or without that window.
wxWindow* pane_window(const FrameCommand& c, const MainForm* frame)
{
  return c.pane && frame ? c.pane(*frame) : nullptr;
}

}  // namespace

void run_frame_command(const CommandSource source, const int id)
{
  const FrameCommand* c = find(source, id);
  if (!c) return;
  if (c->run) c->run();
  if (c->run_on)
    if (krb::Document* document = action::current_document()) c->run_on(*document);
  MainForm* frame = main_frame();
  if (wxWindow* window = pane_window(*c, frame)) {
    frame->show_pane(window, !frame->is_pane_shown(window));
    frame->update_panes();
  }
}

void update_frame_command(const CommandSource source, wxUpdateUIEvent& event)
{
  const FrameCommand* c = find(source, event.GetId());
  if (!c) return;
  if (c->enabled) event.Enable(c->enabled());
  if (c->step_name)
    event.SetText(wxGetTranslation(c->step_label) + wxS(" ") + wxString(c->step_name()) +
                  c->accelerator);
  MainForm* frame = main_frame();
  if (wxWindow* window = pane_window(*c, frame)) event.Check(frame->is_pane_shown(window));
}
