#pragma once
// The main frame's commands in one table, consulted by the menu bar and by the file tool bar: a
// row names the command's menu item and tool (either may be absent), what it runs, when it is
// enabled, the side pane or tool bar it shows and hides, and for Undo and Redo the label with
// the next step's name. A command therefore behaves alike from either bar.

class wxUpdateUIEvent;

// Whose ids an id is: the menu bar's and the file tool bar's share only the stock ids of the
// commands that both offer.
enum class CommandSource { menu_bar, file_toolbar };

// Runs the command of the id; nothing when the source has no such command. Commands on the
// document do nothing without a current document, pane commands nothing without the main
// frame.
void run_frame_command(CommandSource source, int id);

// Sets the enabled, checked and label state of the event's item. The event is left untouched
// when the source has no command of its id, and so are the items of commands that are always
// enabled.
void update_frame_command(CommandSource source, wxUpdateUIEvent& event);
