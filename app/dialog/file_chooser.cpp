/*
 * Runs the file open and save dialogs for a list of file types and keeps the chosen paths.
 * FileChooser::show builds the filter from the types and sorts the request into documents, tables
 * or exports; that kind picks the default title and the remembered folder in krb::options(). A
 * successful choice replaces the paths and updates that folder. Patterns are widened to match
 * either letter case, and on saving the program's own question takes the place of GTK's overwrite
 * prompt.
 */
#include "dialog/file_chooser.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <io/path.h>
#include <io/str.h>
#include <krb/options/options.h>

#include "dialog/input.h"
#include "entry_point.h"
#include "main_form.h"
#include "ui_service.h"

namespace dialog {

// Built before the catalogue is installed: descriptions are translated when a filter is built.
const FileType krx(wxS("krx"), wxTRANSLATE("Kerrin 2 files"));
const FileType krd(wxS("krd"), wxTRANSLATE("Kerrin 1 files"));
const FileType rocks(wxS("rocks"), wxTRANSLATE("Kerrin rocks"));
const FileType xlsx(wxS("xlsx"), wxTRANSLATE("Excel files"));
const FileType xls(wxS("xls"), wxTRANSLATE("Old excel files"));
const FileType accdb(wxS("accdb"), wxTRANSLATE("Access database"));
const FileType mdb(wxS("mdb"), wxTRANSLATE("Old access format"));
const FileType txt(wxS("txt"), wxTRANSLATE("Text tables"));
const FileType csv(wxS("csv"), wxTRANSLATE("CSV files"));
const FileType las(wxS("las"), wxTRANSLATE("LAS files"));
const FileType emf(wxS("emf"), wxTRANSLATE("Enhanced metafile"));
const FileType pdf(wxS("pdf"), wxTRANSLATE("Portable document format"));
const FileType kvx(wxS("kvx"), wxTRANSLATE("Tavlen2 document"));
// From here on the descriptions carry no translation mark and are shown as written. These types
// come after the translated ones in file_types().
const FileType bmp(wxS("bmp"), wxS("Windows bitmap"));
const FileType gif(wxS("gif"), wxS("Graphics interchange format"));
const FileType jpg(wxS("jpg"), wxS("JPEG"));
const FileType jpeg(wxS("jpeg"), wxS("JPEG"));
const FileType png(wxS("png"), wxS("Portable network graphics"));
const FileType pcx(wxS("pcx"), wxS("PCX"));
const FileType tiff(wxS("tiff"), wxS("TIFF"));
const FileType tga(wxS("tga"), wxS("TGA"));

namespace {

// The types whose descriptions are translated.
constexpr std::size_t TranslatedCount = 13;

wxString extension_of(const std::wstring& path)
{
  // Only the last extension counts, without its dot: "a.tar.gz" gives "gz", and a name without a
  // dot gives an empty string.
  return wxFileName(wxString(path), wxPATH_NATIVE).GetExt();
}

// Each letter of an extension as a bracket matching either case.
wxString any_case_pattern(const wxString& pattern)
{
  wxString result;
  for (const wxUniChar c : pattern) {
    // "*.krx" becomes "*.[kK][rR][xX]"; characters with a single case, such as the star, the dot
    // and digits, stay bare.
    const wxString lower = wxString(c).Lower();
    const wxString upper = wxString(c).Upper();
    result += lower == upper ? lower : "[" + lower + upper + "]";
  }
  return result;
}

}  // namespace

FileType::FileType(const wxString& extension_, const wxString& description_)
    : description(description_), extension(extension_)
{
}

bool FileType::matches(const std::wstring& path) const
{
  // Letter case is ignored, so "A.KRX" matches krx. The types jpg and jpeg do not match each
  // other's files.
  return !path.empty() && extension_of(path).IsSameAs(extension, false);
}

wxString FileType::description_text() const
{
  const std::vector<const FileType*>& table = file_types();
  // The first 13 entries of file_types(), krx to kvx, are the translated ones. A new translated
  // type goes into that front part, and TranslatedCount grows with it.
  const auto translated_end = table.begin() + TranslatedCount;
  const bool translated = std::any_of(table.begin(), translated_end, [&](const FileType* type) {
    // Compared by content, so a copy of a table entry is translated too, while a type with a known
    // extension but its own description is shown as given.
    return type->extension == extension && type->description == description;
  });
  return translated ? wxGetTranslation(description) : description;
}

const std::vector<const FileType*>& file_types()
{
  // The order matters to description_text, which takes a leading part of this table as the
  // translated types.
  static const std::vector<const FileType*> table = {&krx, &krd, &rocks, &xlsx, &xls, &accdb, &mdb,
                                                     &txt, &csv, &las,   &emf,  &pdf, &kvx,   &bmp,
                                                     &gif, &jpg, &jpeg,  &png,  &pcx, &tiff,  &tga};
  return table;
}

const std::wstring& FileChooser::path() const
{
  // Gives the returned reference something lasting to refer to when there is no path.
  static const std::wstring none;
  return paths.empty() ? none : paths.front();
}

bool FileChooser::has_type(const std::wstring& path_) const
{
  return std::any_of(types.begin(), types.end(),
                     [&](const FileType& type) { return type.matches(path_); });
}

bool FileChooser::is_type(const FileType& type) const
{
  // Looks at the first path only; with no path the answer is false.
  return type.matches(path());
}

void FileChooser::set_extension(const FileType& type)
{
  // Changes every stored path: for krx, "/a/well.txt" becomes "/a/well.krx", and "/a/well" gains
  // the extension.
  for (std::wstring& stored : paths) {
    wxFileName name(wxString(stored), wxPATH_NATIVE);
    name.SetExt(type.extension);
    stored = name.GetFullPath(wxPATH_NATIVE).ToStdWstring();
  }
}

wxString FileChooser::make_wildcard(const bool open) const
{
  wxArrayString parts;
  // Opening puts a combined filter first and "All files" last. Saving has just one filter per
  // type, so there a filter's index equals its type's index, which show relies on.
  if (open) {
    std::vector<std::wstring> patterns;
    for (const FileType& type : types)
      patterns.push_back(io::Str::format(L"*.%s", type.extension.ToStdWstring()));
    parts.Add(_("All supported formats"));
    parts.Add(wxString(io::Str::join(patterns, L";")));
  }
  for (const FileType& type : types) {
    const std::wstring extension = type.extension.ToStdWstring();
    // For csv this gives "CSV files (*.csv)|*.csv": the description, then the pattern, as
    // wxFileDialog expects them.
    parts.Add(wxString(io::Str::format(L"%s (*.%s)|*.%s", type.description_text().ToStdWstring(),
                                       extension, extension)));
  }
  if (open) {
    parts.Add(_("All files"));
    parts.Add(wxS("*.*"));
  }
  // The '\0' switches off escaping, so the parts are joined exactly as they are.
  return wxJoin(parts, '|', '\0');
}

FileKind FileChooser::kind(const bool open) const
{
  // Saving is judged by the first type alone: krx makes it a document, anything else or an empty
  // list an export.
  if (!open)
    return !types.empty() && types.front().extension == krx.extension ? FileKind::documents
                                                                      : FileKind::exports;
  // Opening counts as documents only if every type is one, so krx together with xlsx gives tables.
  // The empty test is needed because all_of holds for an empty list.
  const bool documents =
      !types.empty() && std::all_of(types.begin(), types.end(), [](const FileType& type) {
        return type.extension == krx.extension || type.extension == krd.extension ||
               type.extension == kvx.extension || type.extension == rocks.extension;
      });
  return documents ? FileKind::documents : FileKind::tables;
}

wxString FileChooser::kind_title(const FileKind kind, const bool open)
{
  switch (kind) {
    case FileKind::documents:
      return open ? _("Open document") : _("Save document as");
    case FileKind::tables:
      return _("Read data from file");
    case FileKind::exports:
      return _("Export to file");
  }
  return wxString();
}

namespace {

// Returns a reference into the options, so that show can store the new folder through it.
std::wstring& last_folder(const FileKind kind)
{
  krb::GuiOptions::Folders& folders = krb::options().gui.folders;
  switch (kind) {
    case FileKind::documents:
      return folders.documents;
    case FileKind::tables:
      return folders.tables;
    case FileKind::exports:
      break;
  }
  return folders.exports;
}

}  // namespace

namespace {

// GTK's "confirm-overwrite" of a save dialog.
GtkFileChooserConfirmation confirm_overwrite(GtkFileChooser* chooser, gpointer dialog)
{
  gchar* name = gtk_file_chooser_get_filename(chooser);
  const wxString path = name ? wxString(name, *wxConvFileName) : wxString();
  // GTK hands over an allocated copy of the name, or null; g_free accepts both.
  g_free(name);
  // If the question ends without an answer, No stands and the user is sent back to pick another
  // name.
  int answer = wxNO;
  guarded([&] {
    answer = ui_service().message_box(
        wxString::Format(_("A file named '%s' already exists.\nDo you want to replace it?"), path),
        _("Replace file"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
        static_cast<wxFileDialog*>(dialog));
  });
  return answer == wxYES ? GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME
                         : GTK_FILE_CHOOSER_CONFIRMATION_SELECT_AGAIN;
}

}  // namespace

void ask_before_replacing(wxFileDialog& dialog)
{
  // GTK's own question has no title and is no box of the program's: the program asks its
  // own, over the dialog.
  if (GTK_IS_FILE_CHOOSER(dialog.GetHandle()))
    g_signal_connect(dialog.GetHandle(), "confirm-overwrite", G_CALLBACK(confirm_overwrite),
                     &dialog);
}

bool FileChooser::show(const bool open, const bool multiple)
{
  long style = open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
  if (open && multiple) style |= wxFD_MULTIPLE;
  const FileKind files = kind(open);
  wxFileDialog dialog(main_form, title.empty() ? kind_title(files, open) : title, wxEmptyString,
                      wxEmptyString, any_case_wildcard(make_wildcard(open)), style);
  std::wstring& last = last_folder(files);
  // A remembered folder that still exists wins over the folder of the current path, of which only
  // the file name is kept: "/a/x.krx" with "/b" remembered starts as x.krx in "/b". Otherwise the
  // whole path is the starting point.
  if (!last.empty() && wxDirExists(wxString(last))) {
    dialog.SetDirectory(wxString(last));
    if (!path().empty()) dialog.SetFilename(wxString(io::Path::get_name(path())));
  } else if (!path().empty()) {
    dialog.SetPath(wxString(path()));
  }
  // GTK does not pick the filter from the starting name as other toolkits do.
  if (!open) {
    const auto seed_type = std::find_if(types.begin(), types.end(),
                                        [&](const FileType& type) { return type.matches(path()); });
    // The index in types serves as the filter index, because a save wildcard has no combined entry
    // in front.
    if (seed_type != types.end()) dialog.SetFilterIndex(int(seed_type - types.begin()));
  }
  if (!open) ask_before_replacing(dialog);
  std::vector<std::wstring> chosen;
  // Cancelling leaves both the paths and the remembered folder as they were.
  if (ui_service().choose_files(dialog, chosen) == wxID_CANCEL) return false;
  if (!multiple && chosen.size() > 1) chosen.resize(1);
  paths = std::move(chosen);
  // A bare file name has no folder to remember, so the last one is kept.
  if (!paths.empty() && !io::Path::get_dir(paths.front()).empty())
    last = io::Path::get_dir(paths.front());
  return !paths.empty();
}

bool FileChooser::show_save()
{
  // Makes the suggested name fit the offered types before the dialog opens: "/a/log.txt" with only
  // krx offered is suggested as "/a/log.krx". The stored path keeps that change even if the dialog
  // is then cancelled.
  if (!path().empty() && !has_type(path()) && !types.empty()) set_extension(types.front());
  return show(false, false);
}

wxString any_case_wildcard(const wxString& wildcard)
{
  const wxArrayString parts = wxSplit(wildcard, '|', '\0');
  wxArrayString result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Descriptions and patterns alternate, so even parts are descriptions and pass through
    // unchanged; only the odd ones are rewritten.
    if (i % 2 == 0) {
      result.Add(parts[i]);
      continue;
    }
    // One filter may hold several patterns, as in "*.krx;*.krd"; each is widened on its own and
    // then joined again.
    wxArrayString patterns = wxSplit(parts[i], ';', '\0');
    for (wxString& pattern : patterns) pattern = any_case_pattern(pattern);
    result.Add(wxJoin(patterns, ';', '\0'));
  }
  return wxJoin(result, '|', '\0');
}

int ask_save_changes(const wxString& path)
{
  const wxString message(
      io::Str::format(_("File '%s' modified\nDo you want to save the changes?").ToStdWstring(),
                      path.ToStdWstring()));
  return ask_yes_no_cancel(message, _("Closing file"));
}

}  // namespace dialog
