#include "app_paths.h"

#include <krb/options/options.h>

#include <algorithm>
#include <cstdio>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <io/str.h>

namespace {

// The program's name in its folders and catalogue, whatever the executable is called (the
// tests are another executable).
const wxString AppName = wxS("kerrin2");

// $XDG_DATA_HOME when set to an absolute path (as the XDG rules require), else
// ~/.local/share.
wxString user_data_home()
{
  wxString dir;
  if (wxGetEnv(wxS("XDG_DATA_HOME"), &dir) && wxIsAbsolutePath(dir)) return dir;
  return wxFileName::GetHomeDir() + wxS("/.local/share");
}

// The translation of the examples' folder name. The message id starts with a backslash (so
// its translations carry one too); the folder name does not.
wxString examples_name()
{
  wxString name = wxGetTranslation(wxS("\\kerrin2 examples"));
  if (name.StartsWith(wxS("\\"))) name.erase(0, 1);
  return name;
}

wxString strip_separator(wxString dir)
{
  while (dir.length() > 1 && dir.EndsWith(wxS("/"))) dir.RemoveLast();
  return dir;
}

}  // namespace

wxString AppPaths::choose_program_dir(const wxString& exe_dir)
{
  if (wxDirExists(exe_dir + wxS("/help"))) return exe_dir;
  wxFileName installed = wxFileName::DirName(exe_dir + wxS("/../share/") + AppName);
  installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  return installed.GetPath();
}

AppPaths::AppPaths()
{
  wxStandardPaths& standard = wxStandardPaths::Get();
  const wxString exe_dir = wxFileName(standard.GetExecutablePath()).GetPath();
  program_dir = strip_separator(choose_program_dir(exe_dir));
  user_dir = strip_separator(user_data_home()) + wxS("/") + AppName;
  examples_dir = strip_separator(standard.GetDocumentsDir()) + wxS("/") + examples_name();
  help_dir = program_dir + wxS("/help");

  if (!wxDirExists(user_dir)) {
    wxLogNull quiet;  // the options report a folder they cannot use
    wxFileName::Mkdir(user_dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
}

bool install_examples(const AppPaths& folders)
{
  const wxString& target = folders.examples_dir;
  const wxString source = folders.program_dir + wxS("/examples");
  if (wxFileName::Exists(target) || !wxDirExists(source)) return false;
  const wxLogNull quiet;
  wxArrayString files;
  wxDir::GetAllFiles(source, &files, wxEmptyString, wxDIR_FILES);
  if (files.empty()) return false;
  // A name of its own beside the folder: two programs starting at once each fill their own,
  // and only one takes the folder's name.
  const wxString part = target + wxString::Format(wxS(".part-%lu"), wxGetProcessId());
  if (!wxFileName::Mkdir(part, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
  bool copied = true;
  for (const wxString& file : files)
    copied = copied && wxCopyFile(file, part + wxS("/") + wxFileName(file).GetFullName(), false);
  // A folder of that name made meanwhile keeps what it holds: renaming onto a folder with
  // files fails.
  if (copied && std::rename(part.fn_str(), target.fn_str()) == 0) return true;
  wxFileName::Rmdir(part, wxPATH_RMDIR_RECURSIVE);
  return false;
}

const AppPaths& paths()
{
  static const AppPaths instance;
  return instance;
}

HelpFiles::HelpFiles(const AppPaths& folders) : m_examples_dir(folders.examples_dir)
{
  const std::wstring help_dir = folders.help_dir.ToStdWstring();
  tips_file = help_dir + L"/tips.txt";
  chm_file = help_dir + L"/help.htb";
}

std::vector<std::wstring> HelpFiles::recent_files() const
{
  const auto& files = krb::options().recent_files.files;
  return {files.begin(), files.end()};
}

std::vector<std::wstring> HelpFiles::example_files() const
{
  std::vector<std::wstring> files;
  const wxString& folder = m_examples_dir;
  if (!wxDirExists(folder)) return files;
  wxLogNull quiet;  // an unreadable folder lists nothing
  wxDir dir(folder);
  if (!dir.IsOpened()) return files;
  // No hidden files, no folders; the mask without regard to case, as users name files.
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
    if (io::Str::match(name.ToStdWstring(), L"*.krx"))
      files.push_back((folder + wxS("/") + name).ToStdWstring());
  std::sort(files.begin(), files.end());
  return files;
}

const HelpFiles& help_files()
{
  static const HelpFiles instance;
  return instance;
}
