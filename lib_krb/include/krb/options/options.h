#pragma once
// The process-wide program settings, loaded at start and saved when the program ends, and the
// list-like settings they hold: recent files, the text catalogue, value and colour templates.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/key_values.h>
#include <krb/options/curve_options.h>
#include <krb/version/version.h>

namespace krb {

// Orders names as their lower-case forms (io::Str::to_lower) in UTF-16 code-unit order, a
// common prefix first; names that differ only in letter case are one key.
struct NameOrder {
  bool operator()(std::wstring_view a, std::wstring_view b) const;
};

// Orders names by their UTF-16 code units, a common prefix first; letter case counts.
struct CaseOrder {
  bool operator()(std::wstring_view a, std::wstring_view b) const;
};

// Recently opened or saved documents, the most recent first.
class RecentFiles {
 public:
  std::list<std::wstring> files;
  std::uint32_t max_size = 8;

  // Moves path to the front (an entry of the same file is dropped first) and trims the list
  // to max_size; an empty path changes nothing.
  void append(const std::wstring& path);
  // Drops the first entry that names the same file: an equal text, or a path that
  // io::Path::same_file finds to be the same file. Letter case counts: Well.krx and
  // well.krx are two files on Linux.
  void remove(const std::wstring& path);
  // n of 0 or 1 is ignored; otherwise the new maximum, and the list is trimmed to it.
  void set_maxsize(std::uint32_t n);
  // Drops entries from the back while there are more than max_size.
  void deflate();
};

struct TextGroup {
  std::vector<std::wstring> texts;
  std::wstring name;

  // Erases the first text equal to text; false when there is none.
  bool remove(const std::wstring& text);
};

// Named groups of ready-made description texts; names are compared exactly and need not be
// unique.
class TextCatalog : public std::vector<TextGroup> {
 public:
  // The first group named name exactly, or end().
  iterator find(const std::wstring& name);
  const_iterator find(const std::wstring& name) const;
  // remove(text) on every group; true when any group removed one.
  bool remove_text(const std::wstring& text);
};

struct ValuesOptions {
  class Templates : public std::map<std::wstring, KeyValues, CaseOrder> {
   public:
    // The names in map order.
    std::vector<std::wstring> list() const;
  };
  Templates templates;
};

struct ColorTemplate {
  struct Item {
    gx::Color color = gx::Color::BLACK;       // the cell's text
    gx::Color back_color = gx::Color::WHITE;  // the cell's background
    gx::Range range{gx::NaN, gx::NaN};        // the values the rule holds for; NaN ends: none
    std::wstring equal;                       // the text the rule holds for; empty: none
  };
  std::vector<Item> items;
  std::wstring name;
};

struct GuiOptions {
  struct Editor {
    Editor();
    double snap = 0.5;      // mm
    double grid = gx::NaN;  // mm; NaN: no grid. Never stored.
    gx::Pen sel_pen;        // selection outlines: blue, two device pixels, dashes 5 and 5 mm
  };
  bool pane_doc = false;
  bool rock_visible = false;
  bool pane_print = false;
  bool pane_stats = false;
  std::uint32_t icon_size = 48;  // pixels
  Editor doc_editor;
  Editor shape_editor;
  std::uint8_t undo_max = 10;
  std::int32_t mouse_tolerance = 5;  // pixels
  double depth_tolerance = 0.1;
  // The folder of the file last chosen in a file dialog, by kind of file; empty: none yet.
  struct Folders {
    std::wstring documents;
    std::wstring tables;   // LAS files and the other tables read in
    std::wstring exports;  // files written other than documents
  } folders;
};

struct PrintOptions {
  double doc_gap = 5.0;    // mm
  double page_gap = 10.0;  // mm
};

struct Options {
  std::wstring folder;  // where load() read and save() writes; ends in '/' once loaded
  RecentFiles recent_files;
  Version max_version;
  TextCatalog catalog;
  // The curve presets by curve name; a name keeps the spelling it was first stored under.
  std::map<std::wstring, CurveOptions, NameOrder> curves;
  GuiOptions gui;
  PrintOptions print;
  ValuesOptions values;
  std::vector<ColorTemplate> color_templates;

  // Reads the five files of folder (options, catalog, curves, values, table). A missing file
  // keeps its part's defaults, or, with a defaults folder, is read from the file of that name
  // there when it exists (the settings a new user starts with; save() writes them into
  // folder). Every file is tried; then one io::Error says which settings start from their
  // defaults and why: a file of folder that could not be read is renamed to
  // "<name>.unreadable" (or "<name>.unreadable-2" ... beside an older one) and named; a folder
  // in place of a file, or a file in place of the folder, is named.
  void load(const std::wstring& folder, const std::wstring& defaults = std::wstring());
  // Writes every one of the five files that can be written into folder; then one io::Error
  // names each file that could not be, with its reason. A file that load() could not read nor
  // rename is renamed first, and not replaced while that fails.
  void save();

  // One file each, by full path. A loader does nothing when the file does not exist.
  void load_common(const std::wstring& path);
  void load_catalog(const std::wstring& path);
  void load_curves(const std::wstring& path);
  void load_values(const std::wstring& path);
  void load_table(const std::wstring& path);
  void save_common(const std::wstring& path) const;
  void save_catalog(const std::wstring& path) const;
  void save_curves(const std::wstring& path) const;
  void save_values(const std::wstring& path) const;
  void save_table(const std::wstring& path) const;

 private:
  // Files of the folder that load() could neither read nor rename.
  std::vector<std::wstring> m_unreadable;
};

// The one instance of the process; made on the first call.
Options& options();

}  // namespace krb
