#pragma once
// Where the program's files are. Paths are joined with "/" and never end with one.

#include <string>
#include <vector>

#include <wx/string.h>

struct AppPaths {
  // Where the program's shared files are: <prefix>/share/kerrin2 for an executable in
  // <prefix>/bin, or the executable's folder when it holds them (a build tree: it has a
  // "help" folder). Help, examples and default options lie below it.
  wxString program_dir;
  // $XDG_DATA_HOME/kerrin2 (~/.local/share/kerrin2 by default): options, recent files,
  // catalogues, templates.
  wxString user_dir;
  // The documents folder joined with the translated folder name of the examples.
  wxString examples_dir;
  // program_dir + "/help".
  wxString help_dir;

  // Reads the folders from the environment and the installed translation, and creates the
  // user data folder (with its missing parents) when it is not there; a folder that cannot
  // be created is not reported here, loading and saving the options meet it.
  AppPaths();

  // The program folder for an executable in exe_dir: exe_dir when it holds a "help"
  // folder (a build tree), otherwise the installed layout's <prefix>/share/kerrin2 for
  // <prefix>/bin (exe_dir/../share/kerrin2, without the "..").
  static wxString choose_program_dir(const wxString& exe_dir);
};

// Fills the examples folder with the program's examples (program_dir + "/examples") when the
// folder does not exist, once: a folder the user emptied stays empty. The files are copied
// into a new folder beside it that then takes its name, so an interrupted copy leaves no
// half-filled folder behind. False when nothing was copied (the folder exists, the program
// has no examples, or the copy failed; failures are not reported: the start page then lists
// no examples).
bool install_examples(const AppPaths& folders);

// The process's folders, read on the first call and fixed from then on.
const AppPaths& paths();

struct HelpFiles {
  std::wstring tips_file;  // help_dir + "/tips.txt"
  // The help book that the HTML help controller opens (help_dir + "/help.htb").
  std::wstring chm_file;

  // Fills the members from the folders (the process's by default); the files are not looked
  // for.
  explicit HelpFiles(const AppPaths& folders = paths());

  // The example documents: every plain, not hidden "*.krx" file of the examples folder (in
  // any case), as examples_dir + "/" + name, sorted by name; empty when the folder cannot be
  // listed.
  std::vector<std::wstring> example_files() const;
  // A copy of the options' recent-file list, in its order, unchecked.
  std::vector<std::wstring> recent_files() const;

 private:
  wxString m_examples_dir;
};

const HelpFiles& help_files();
