#pragma once
// The program's file types and the open and save dialogs built on them. A command copies the
// types it accepts into a FileChooser in filter order, seeds it with one path, shows it and
// reads the chosen path; only the folder last used for each kind of file is kept.

#include <string>
#include <vector>

#include <wx/string.h>

class wxFileDialog;

namespace dialog {

struct FileType {
  wxString description;  // as shown in the filter list (see description_text)
  wxString extension;    // without the dot, lower case

  FileType(const wxString& extension, const wxString& description);

  // Whether path is not empty and its extension (after the last dot of its last component) is
  // this type's, ignoring case.
  bool matches(const std::wstring& path) const;
  // The description for a filter list: the first thirteen types of the table are looked up
  // in the translation catalogue each time, the pictures' never.
  wxString description_text() const;
};

// The table, in its order; descriptions are message ids, translated by description_text.
extern const FileType krx;
extern const FileType krd;
extern const FileType rocks;
extern const FileType xlsx;
extern const FileType xls;
extern const FileType accdb;
extern const FileType mdb;
extern const FileType txt;
extern const FileType csv;
extern const FileType las;
extern const FileType emf;
extern const FileType pdf;
extern const FileType kvx;
extern const FileType bmp;
extern const FileType gif;
extern const FileType jpg;
extern const FileType jpeg;
extern const FileType png;
extern const FileType pcx;
extern const FileType tiff;
extern const FileType tga;
// Every entry above, in table order.
const std::vector<const FileType*>& file_types();

// What a dialog's files are, for its title and the folder it starts in: each kind starts
// where the last file of that kind was chosen (kept in the options).
enum class FileKind { documents, tables, exports };

struct FileChooser {
  std::vector<FileType> types;      // filter order; the first one names a save seed's type
  std::vector<std::wstring> paths;  // the seed before the dialog, the choice after OK
  wxString title;                   // the dialog's; empty: the kind's own (kind_title)
  // Documents: opening only documents (krx, krd, kvx, rocks) or saving a krx first of all;
  // exports: any other save; tables: any other open.
  FileKind kind(bool open) const;
  static wxString kind_title(FileKind kind, bool open);

  // The first path; an empty one when there is none.
  const std::wstring& path() const;
  bool has_type(const std::wstring& path) const;
  bool is_type(const FileType& type) const;
  // Gives every stored path type's extension, replacing any it had.
  void set_extension(const FileType& type);
  // The filter string: in open mode "All supported formats" first and "All files" last.
  wxString make_wildcard(bool open) const;
  // Runs the file dialog through the UI service on path(); false on Cancel (paths kept),
  // else whether a path was chosen. In save mode the filter of the seed's type is selected.
  // The dialog starts in the folder last used for the kind (with the seed's file name) while
  // that folder exists, else on the seed; a choice makes its folder the kind's last.
  bool show(bool open, bool multiple);
  // Gives a seed of no chooser type the first type's extension, then show(false, false).
  bool show_save();
};

// The filter string as GTK is given it: each "*.ext" pattern made to match either case
// ("*.[kK][rR][xX]"), as GTK's filters are case-sensitive; labels unchanged.
wxString any_case_wildcard(const wxString& wildcard);

// Makes the save dialog ask, through the UI service, before it takes the name of a file that
// exists ("Replace file", Yes or No, over the dialog), in place of the toolkit's untitled box.
void ask_before_replacing(wxFileDialog& dialog);

// Asks whether the modified document at path is saved before it closes: wxYES, wxNO or
// wxCANCEL (also when the box is closed).
int ask_save_changes(const wxString& path);

}  // namespace dialog
