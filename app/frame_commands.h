#pragma once
// The main frame's commands in one table. A row is one command of the menu bar, of the file
// tool bar or of both: how the bars show it (its ids, label, tool help, icon, accelerator,
// kind and place) and what it does (what it runs, when it is enabled, the side pane or tool
// bar it shows and hides, and for Undo and Redo the label with the next step's name). Both
// bars are built from the rows and run and update their items through them, so a command
// looks and behaves alike from either bar, and a new command is one row plus its function.

#include <optional>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

#include "icons.h"

class MainForm;
class wxUpdateUIEvent;
class wxWindow;
namespace krb {
class Document;
}

// Whose ids an id is: the menu bar's and the file tool bar's share only the stock ids of the
// commands that both offer.
enum class CommandSource { menu_bar, file_toolbar };

// The menu that holds a command's item; Toolbars is the View menu's submenu, which stands
// first in it.
enum class MenuPlace { none, file, edit, toolbars, view, help };

struct FrameCommand {
  // wxID_NONE: no item in that bar.
  int menu_id = wxID_NONE;
  int tool_id = wxID_NONE;
  // English source strings, translated when the bars are built: the menu item's label and the
  // tool's short help (a tool has no label, a menu item no help text).
  const char* label = nullptr;
  const char* tool_help = nullptr;
  // Shown by the tool and by a menu item that is not a check item.
  std::optional<IconId> icon;
  // Appended untranslated to the label after a tab ("CTRL+Z"), which is what gives the menu
  // item its accelerator; null for none.
  const char* accelerator = nullptr;
  wxItemKind kind = wxITEM_NORMAL;
  // Rows stand in the menus' order; a separator stands between two groups of one menu or of
  // the tool bar. The tools are ordered by their group, in the rows' order within one.
  MenuPlace menu = MenuPlace::none;
  int menu_group = 0;
  int tool_group = 0;

  void (*run)() = nullptr;
  // Runs only while there is a current document.
  void (*run_on)(krb::Document&) = nullptr;
  // Null: always enabled, the item is never touched.
  bool (*enabled)() = nullptr;
  // The side pane or tool bar that the command shows and hides.
  wxWindow* (*pane)(const MainForm&) = nullptr;
  // Undo and Redo: the label names the step that the command would take.
  std::wstring (*step_name)() = nullptr;
};

// The rows, in the menus' order: File, Edit, Toolbars, View, Help, with the commands of the
// tool bar alone among them.
const std::vector<FrameCommand>& frame_commands();

// The translated label with the accelerator, as the menu item carries it.
wxString menu_label(const FrameCommand& command);

// Runs the command of the id; nothing when the source has no such command. Commands on the
// document do nothing without a current document, pane commands nothing without the main
// frame.
void run_frame_command(CommandSource source, int id);

// Sets the enabled, checked and label state of the event's item. The event is left untouched
// when the source has no command of its id, and so are the items of commands that are always
// enabled.
void update_frame_command(CommandSource source, wxUpdateUIEvent& event);
