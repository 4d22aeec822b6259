#pragma once
// Seams for tests that run the program as a process, chosen by environment variables that
// nothing sets in normal use:
// - KERRIN2_RECORD_UI=<file>: every box that would be shown (errors, messages, questions,
//   dialogs, file choosers, drags) is appended to the file instead, one line each,
//   "<kind>\t<caption>\t<message>" (kinds error, message, dialog, files, drag; tabs and line
//   breaks inside the texts written as \t and \n), and answered as a user who declines:
//   Cancel, No or OK, whichever the box offers first in that order. No desktop box blocks
//   the test.
// - KERRIN2_QUIT_AT_IDLE=1: the program paints its main frame and closes it at the first
//   idle event, so the time to a usable program can be measured from outside.
// - KERRIN2_MENU_TITLES=<file>: at the first idle event the main frame's menu titles are
//   written to the file, one line each, as the user reads them (translated, without mnemonics).
// - KERRIN2_REPORT_FOLDERS=<file>: at the first idle event the program writes where it found
//   its own files, one "<what>\t<values...>" line each: "program_dir" and its path;
//   "help_pages" and the number of pages the help book lists (0: no book); "help_pictures",
//   the pictures those pages show that the help viewer can open, and all they name;
//   "manual" and 1 when the quick-start manual is there; "examples" and the names of the
//   example documents the start page lists.

class wxApp;

// Reads the variables and installs what they ask for; nothing when neither is set.
void install_test_hooks(wxApp& app);
