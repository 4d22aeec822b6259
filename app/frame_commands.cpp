/*
 * Builds the command table once and answers both bars from it. A row starts in item or tool_only
 * and is completed by chained calls that fill the same temporary. When a bar passes an id, find
 * picks the row by that bar's own id column; run_frame_command then calls the row's function or
 * flips its pane, and update_frame_command refreshes the item's state. The rows hold function
 * pointers and literals but no document or window, so both are looked up afresh on each call.
 */
#include "frame_commands.h"

#include <string>
#include <vector>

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

bool has_document()
{
  // The default condition of runs_on, and given explicitly by Import and Paste, which use runs.
  return action::current_document() != nullptr;
}

// A row is written as its item (menu or tool alone) followed by what it adds to it.
struct Row : FrameCommand {
  Row& keys(const char* accelerator)
  {
    // The parameter hides the field of the same name, hence this->.
    this->accelerator = accelerator;
    return *this;
  }
  Row& picture(const IconId id)
  {
    icon = id;
    return *this;
  }
  Row& tool(const int group, const int id, const char* help)
  {
    tool_group = group;
    tool_id = id;
    tool_help = help;
    return *this;
  }
  // Without a condition enabled stays null, and update_frame_command then leaves the item's
  // enabled state alone.
  Row& runs(void (*function)(), bool (*enabled_when)() = nullptr)
  {
    run = function;
    enabled = enabled_when;
    return *this;
  }
  // A condition given here replaces has_document instead of adding to it. Save, for one, follows
  // action::is_modified alone.
  Row& runs_on(void (*function)(krb::Document&), bool (*enabled_when)() = has_document)
  {
    run_on = function;
    enabled = enabled_when;
    return *this;
  }
  // A check item, checked while the window is shown.
  Row& shows(wxWindow* (*window)(const MainForm&))
  {
    // A pane row sets neither run nor run_on, so running it only toggles the window. The function
    // finds the window in the frame at each call, and may return null.
    pane = window;
    kind = wxITEM_CHECK;
    return *this;
  }
  // The name function is called at each update of the item, so the label follows the history.
  Row& steps(void (*function)(), bool (*enabled_when)(), std::wstring (*name)())
  {
    run = function;
    enabled = enabled_when;
    step_name = name;
    return *this;
  }
};

// Fills the menu columns only. The tool id stays wxID_NONE until tool() is chained, so a row
// without it is not found from the tool bar.
Row item(const MenuPlace place, const int group, const int id, const char* label)
{
  Row r;
  r.menu = place;
  r.menu_group = group;
  r.menu_id = id;
  r.label = label;
  return r;
}

Row tool_only(const int group, const int id, const char* help)
{
  // tool() returns a reference to the temporary Row; returning by value copies it before the
  // temporary ends.
  return Row().tool(group, id, help);
}

// wxTRANSLATE only marks a string for the message catalogue and leaves it in English; the lookup
// comes later through wxGetTranslation. Keep an id to one row per column, because find stops at
// the first match.
std::vector<FrameCommand> make_commands()
{
  using P = MenuPlace;
  // Each Row is sliced to a FrameCommand on its way into the list. Nothing is lost as long as Row
  // adds functions but no data members.
  return {
      // File
      item(P::file, 1, wxID_NEW, wxTRANSLATE("Create"))
          .keys("CTRL+N")
          .picture(ICON_FILE_CREATE)
          .tool(1, wxID_NEW, wxTRANSLATE("Create new document"))
          .runs(action::new_document),
      item(P::file, 1, wxID_OPEN, wxTRANSLATE("Open"))
          .keys("CTRL+O")
          .picture(ICON_FILE_OPEN)
          .tool(1, wxID_OPEN, wxTRANSLATE("Open file"))
          .runs([] { action::ask_open_documents(); }),
      item(P::file, 1, wxID_SAVE, wxTRANSLATE("Save"))
          .keys("CTRL+S")
          .picture(ICON_FILE_SAVE)
          .tool(1, wxID_SAVE, wxTRANSLATE("Save file"))
          .runs_on([](krb::Document& d) { action::save_document(d); }, action::is_modified),
      item(P::file, 1, wxID_SAVEAS, wxTRANSLATE("Save as...")).runs_on([](krb::Document& d) {
        // Keeps the default has_document, so this item is enabled for any current document, where
        // Save has its own condition.
        action::save_document_as(d);
      }),
      item(P::file, 2, ID_EXPORT_PDF, wxTRANSLATE("Export Pdf"))
          .picture(ICON_FILE_PDF)
          .runs_on([](krb::Document& d) { action::export_pdf(d); }),
      item(P::file, 2, ID_EXPORT_PNG, wxTRANSLATE("Export Png...")).runs_on([](krb::Document& d) {
        action::export_png(d);
      }),
      item(P::file, 2, ID_SPLIT_DOCUMENT, wxTRANSLATE("Split to pages..."))
          .runs_on(action::split_document),
      item(P::file, 2, wxID_PRINT, wxTRANSLATE("Print"))
          .keys("CTRL+P")
          .picture(ICON_FILE_PRINT)
          .tool(4, wxID_PRINT, wxTRANSLATE("Show print panel"))
          .shows([](const MainForm& f) -> wxWindow* { return f.print_pane.host(); }),
      item(P::file, 3, wxID_EXIT, wxTRANSLATE("Exit")).runs([] {
        // False lets a close handler veto, so the exit can still be cancelled.
        if (MainForm* frame = main_frame()) frame->Close(false);
      }),
      // Edit. Undo and Redo do nothing at the ends of the history, where an accelerator may
      // still reach them.
      item(P::edit, 1, wxID_UNDO, wxTRANSLATE("Undo"))
          .keys("CTRL+Z")
          .picture(ICON_FILE_UNDO)
          .tool(2, wxID_UNDO, wxTRANSLATE("Undo"))
          .steps(
              action::undo, [] { return action::undo_count() != 0; }, action::undo_name),
      item(P::edit, 1, wxID_REDO, wxTRANSLATE("Redo"))
          .keys("CTRL+Y")
          .picture(ICON_FILE_REDO)
          .tool(2, wxID_REDO, wxTRANSLATE("Redo"))
          .steps(
              action::redo, [] { return action::redo_count() != 0; }, action::redo_name),
      tool_only(3, FileToolbar::ID_IMPORT, wxTRANSLATE("Import from file"))
          .picture(ICON_FILE_IMPORT)
          .runs([] { tool::file::import_into(main_form, action::current_document()); },
                has_document),
      tool_only(3, wxID_PASTE, wxTRANSLATE("Paste"))
          .picture(ICON_FILE_PASTE)
          .runs([] { tool::file::paste_into(main_form, action::current_document()); },
                has_document),
      item(P::edit, 2, ID_EDIT_PARAMETERS, wxTRANSLATE("Edit parameters"))
          .picture(ICON_FILE_VALUES)
          .tool(3, wxID_EDIT, wxTRANSLATE("Edit values"))
          .runs_on([](krb::Document& d) { action::edit_values(d); }),
      item(P::edit, 3, wxID_PREFERENCES, wxTRANSLATE("Options"))
          .picture(ICON_FILE_OPTIONS)
          .runs(action::show_options),
      // View > Toolbars
      item(P::toolbars, 1, ID_FILE_TOOLBAR, wxTRANSLATE("File toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.file_toolbar; }),
      item(P::toolbars, 1, ID_MODE_TOOLBAR, wxTRANSLATE("Mode toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.mode_toolbar; }),
      item(P::toolbars, 1, ID_FONT_TOOLBAR, wxTRANSLATE("Font toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.font_toolbar; }),
      item(P::toolbars, 1, ID_PEN_TOOLBAR, wxTRANSLATE("Pen toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.pen_toolbar; }),
      item(P::toolbars, 1, ID_BRUSH_TOOLBAR, wxTRANSLATE("Brush toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.brush_toolbar; }),
      item(P::toolbars, 1, ID_CURVE_TOOLBAR, wxTRANSLATE("Curve toolbar"))
          .shows([](const MainForm& f) -> wxWindow* { return f.curve_toolbar; }),
      // View, after the Toolbars submenu
      item(P::view, 1, ID_STRUCTURE_PANEL, wxTRANSLATE("Structure panel"))
          .keys("CTRL+Q")
          .picture(ICON_FILE_PANE_STRUCT)
          .tool(4, FileToolbar::ID_PANE_STRUCT, wxTRANSLATE("Show structure panel"))
          .shows([](const MainForm& f) -> wxWindow* { return f.doc_pane.host(); }),
      item(P::view, 1, ID_ROCK_PANEL, wxTRANSLATE("Rock panel"))
          .keys("CTRL+W")
          .picture(ICON_FILE_PANE_ROCK)
          .tool(4, FileToolbar::ID_PANE_ROCK, wxTRANSLATE("Show rock panel"))
          .shows([](const MainForm& f) -> wxWindow* { return f.rock_pane.host(); }),
      item(P::view, 1, ID_STATS_PANEL, wxTRANSLATE("Stats panel"))
          .keys("CTRL+E")
          .picture(ICON_FILE_PANE_STATS)
          .tool(4, FileToolbar::ID_PANE_STATS, wxTRANSLATE("Show statistics panel"))
          .shows([](const MainForm& f) -> wxWindow* { return f.stats_pane.host(); }),
      item(P::view, 2, ID_SHOW_STRUCTURE, wxTRANSLATE("Document structure..."))
          .runs_on([](krb::Document& d) { action::show_structure(d); }),
      // Help
      item(P::help, 1, wxID_HELP, wxTRANSLATE("Contents"))
          .keys("F1")
          .picture(ICON_FILE_HELP)
          .runs([] { action::show_help(L"index.html"); }),
      item(P::help, 1, ID_QUICK_START, wxTRANSLATE("Quick start")).picture(ICON_FILE_PDF).runs([] {
        action::open_program_file(L"help\\user_manual.pdf");
      }),
      item(P::help, 1, ID_CHECK_UPDATES, wxTRANSLATE("Check updates"))
          .runs(action::open_update_page),
      item(P::help, 2, wxID_ABOUT, wxTRANSLATE("About")).runs([] { dialog::show_about(nullptr); }),
  };
}

// The source matters because one row may have different ids in the two bars: Edit parameters is
// ID_EDIT_PARAMETERS in the menu but wxID_EDIT in the tool bar. The pointer leads into the static
// table and stays valid while the program runs.
const FrameCommand* find(const CommandSource source, const int id)
{
  // wxID_NONE marks a missing item and is no id to look up. Without this test, a search for it
  // from the tool bar would stop at "Save as...", the first row without a tool.
  if (id == wxID_NONE) return nullptr;
  for (const FrameCommand& c : frame_commands())
    if ((source == CommandSource::menu_bar ? c.menu_id : c.tool_id) == id) return &c;
  return nullptr;
}

// The window of a pane command; null for another command or without that window.
wxWindow* pane_window(const FrameCommand& c, const MainForm* frame)
{
  // Both callers pass main_frame() unchecked and rely on the null test here; a non-null result
  // therefore also means that the frame exists.
  return c.pane && frame ? c.pane(*frame) : nullptr;
}

wxString accelerator_text(const FrameCommand& c)
{
  // Empty without an accelerator, so that callers can append the result unconditionally.
  return c.accelerator ? wxS("\t") + wxString(c.accelerator) : wxString();
}

}  // namespace

const std::vector<FrameCommand>& frame_commands()
{
  // Built on the first call and constant from then on, which keeps the pointers handed out by find
  // valid.
  static const std::vector<FrameCommand> rows = make_commands();
  return rows;
}

wxString menu_label(const FrameCommand& command)
{
  return wxGetTranslation(command.label) + accelerator_text(command);
}

void run_frame_command(const CommandSource source, const int id)
{
  const FrameCommand* c = find(source, id);
  if (!c) return;
  // The enabled condition is not asked here. A function in the table must cope with a call while
  // its item is disabled, as an accelerator may cause.
  if (c->run) c->run();
  if (c->run_on)
    if (krb::Document* document = action::current_document()) c->run_on(*document);
  // Fetched after the command has run, so the pane step works with the frame as the command left
  // it.
  MainForm* frame = main_frame();
  if (wxWindow* window = pane_window(*c, frame)) {
    // The new state is the opposite of what the frame reports, not of the item's check mark, so
    // both bars toggle the same state. update_panes follows once the change is made.
    frame->show_pane(window, !frame->is_pane_shown(window));
    frame->update_panes();
  }
}

void update_frame_command(const CommandSource source, wxUpdateUIEvent& event)
{
  const FrameCommand* c = find(source, event.GetId());
  if (!c) return;
  if (c->enabled) event.Enable(c->enabled());
  // SetText replaces the whole label, so the accelerator has to be appended again. A step named
  // "Move" gives "Undo Move", a tab and "CTRL+Z". The step's name goes in as it comes, without a
  // translation here.
  if (c->step_name)
    event.SetText(wxGetTranslation(c->label) + wxS(" ") + wxString(c->step_name()) +
                  accelerator_text(*c));
  MainForm* frame = main_frame();
  // Read from the frame at each update, so the check mark also follows a pane that was shown or
  // hidden by other means.
  if (wxWindow* window = pane_window(*c, frame)) event.Check(frame->is_pane_shown(window));
}
