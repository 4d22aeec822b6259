/*
 * Keeps the application's settings in five XML files in one folder. The table Files ties each file
 * name to its loader and saver, and load and save walk it so that one bad file does not stop the
 * rest. load also sets folder, which save writes to, so it has to come first. A file that could be
 * neither read nor moved aside is remembered in m_unreadable, and save moves it aside before
 * writing over it. Both throw only at the end, with one error listing the failures. The loaders
 * leave the current settings alone when their file is missing.
 */
#include <krb/options/options.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <gx/core/xml.h>

#include <krb/fmt/xml.h>

namespace krb {

namespace {

// Writes the settings file only when its text changed: most runs change no setting, and
// rewriting (and syncing) every file at each exit would cost the close its time for nothing.
void save_xml(const pugi::xml_document& doc, const std::wstring& path)
{
  std::vector<unsigned char> bytes;
  io::Xml::write(doc, bytes);
  try {
    // Existence and size are checked first, so the old file is read only when it could match.
    if (io::File::exists(path) && io::File::size(path) == bytes.size() &&
        io::File::read(path) == bytes)
      return;
  } catch (const std::exception&) {
    // Unreadable as it stands: written anew below.
  }
  io::File::write(path, bytes);
}

// The place of a character in UTF-16 code-unit order: characters beyond the basic plane are
// written with a leading surrogate (0xD800...), so they sort after U+D7FF and before U+E000.
std::uint32_t utf16_rank(wchar_t c)
{
  // The three bands never overlap: U+10000 to U+10FFFF map to 0xD800 to 0x10D7FF, while 0xD800 and
  // up, U+E000 included, move to 0x10D800 and beyond. Where wchar_t has 16 bits the middle case
  // never occurs, and adding the same amount to the rest keeps code units in their order.
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0xD800) return u;
  if (u >= 0x10000) return 0xD800 + (u - 0x10000);
  return u + 0x100000;
}

bool utf16_less(std::wstring_view a, std::wstring_view b)
{
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](wchar_t x, wchar_t y) { return utf16_rank(x) < utf16_rank(y); });
}

constexpr const wchar_t* CommonFile = L"options.xml";
constexpr const wchar_t* CatalogFile = L"catalog.xml";
constexpr const wchar_t* CurvesFile = L"curves.xml";
constexpr const wchar_t* ValuesFile = L"values.xml";
constexpr const wchar_t* TableFile = L"table.xml";

// The document element of the file at path, or an empty node when there is no such file.
pugi::xml_node load_root(pugi::xml_document& doc, const std::wstring& path)
{
  if (!io::File::exists(path)) return {};
  io::Xml::load(doc, path);
  return doc.document_element();
}

// Whole numbers are cut toward zero; one the field cannot hold (NaN, infinite, negative,
// too large) keeps the current value.
std::uint32_t read_uint32(const pugi::xml_node& node, const char* name, std::uint32_t current)
{
  // Reading 64 bits keeps an out-of-range number recognisable: 4294967296 fails the test here,
  // where a 32-bit read could have turned it into 0.
  const std::int64_t value = fmt::Xml::read_int64(node, name, current);
  return value >= 0 && value <= std::int64_t(UINT32_MAX) ? static_cast<std::uint32_t>(value)
                                                         : current;
}

// A false flag is written as no attribute at all, which read_flag takes as 0, so the two must stay
// paired.
void write_flag(pugi::xml_node node, const char* name, bool flag)
{
  if (flag) io::Xml::write_attr(node, name, 1);
}

bool read_flag(const pugi::xml_node& node, const char* name)
{
  return io::Xml::read_attr(node, name, 0.0) != 0;
}

void write_editor(pugi::xml_node node, const GuiOptions::Editor& editor)
{
  io::Xml::write_attr(node, "snap", editor.snap);
  gx::Xml::write_pen(node.append_child("sel-pen"), editor.sel_pen);
}

GuiOptions::Editor read_editor(const pugi::xml_node& node)
{
  GuiOptions::Editor editor;
  // The snap falls back to 0.5, the pen to the dashed blue one from the constructor.
  editor.snap = io::Xml::read_attr(node, "snap", 0.5);
  editor.sel_pen = gx::Xml::read_pen(node.child("sel-pen"), editor.sel_pen);
  return editor;
}

}  // namespace

// Names that differ only in case are equivalent under this order, so a sorted container using it
// holds one entry for "Gamma" and "GAMMA".
bool NameOrder::operator()(std::wstring_view a, std::wstring_view b) const
{
  return utf16_less(io::Str::to_lower(a), io::Str::to_lower(b));
}

bool CaseOrder::operator()(std::wstring_view a, std::wstring_view b) const
{
  return utf16_less(a, b);
}

// ---- Recent files, catalogue, templates ---------------------------------------------------

void RecentFiles::append(const std::wstring& path)
{
  if (path.empty()) return;
  // Taking the path out first moves a known file to the front instead of listing it twice. With
  // max_size 3 and a, b, c listed, adding c gives c, a, b, and adding d then gives d, c, a.
  remove(path);
  files.push_front(path);
  deflate();
}

void RecentFiles::remove(const std::wstring& path)
{
  const auto same = std::find_if(files.begin(), files.end(), [&](const std::wstring& entry) {
    return entry == path || io::Path::same_file(entry, path);
  });
  if (same != files.end()) files.erase(same);
}

void RecentFiles::set_maxsize(std::uint32_t n)
{
  // A limit of 0 or 1 is ignored, so the former one stays in force.
  if (n <= 1) return;
  max_size = n;
  deflate();
}

// The oldest entries go first: append adds at the front, so they sit at the back.
void RecentFiles::deflate()
{
  while (files.size() > max_size) files.pop_back();
}

// Removes only the first equal text; a duplicate in the same group stays.
bool TextGroup::remove(const std::wstring& text)
{
  const auto found = std::find(texts.begin(), texts.end(), text);
  if (found == texts.end()) return false;
  texts.erase(found);
  return true;
}

// The match is exact, case included. The first group wins when names repeat, and end() means none.
TextCatalog::iterator TextCatalog::find(const std::wstring& name)
{
  return std::find_if(begin(), end(), [&](const TextGroup& g) { return g.name == name; });
}

TextCatalog::const_iterator TextCatalog::find(const std::wstring& name) const
{
  return std::find_if(begin(), end(), [&](const TextGroup& g) { return g.name == name; });
}

bool TextCatalog::remove_text(const std::wstring& text)
{
  bool removed = false;
  // group.remove stands left of ||, so it runs for every group; the other way round the loop would
  // stop removing after the first hit.
  for (TextGroup& group : *this) removed = group.remove(text) || removed;
  return removed;
}

std::vector<std::wstring> ValuesOptions::Templates::list() const
{
  std::vector<std::wstring> names;
  names.reserve(size());
  for (const auto& entry : *this) names.push_back(entry.first);
  return names;
}

GuiOptions::Editor::Editor()
{
  static const double dashes[] = {5, 5};
  sel_pen = gx::Pen(gx::Color::BLUE, -2, gx::PenStyle(2, dashes));
}

// ---- The five files -------------------------------------------------------------------------

void Options::load_common(const std::wstring& path)
{
  pugi::xml_document doc;
  const pugi::xml_node root = load_root(doc, path);
  if (!root) return;

  const pugi::xml_node recent = root.child("recent-files");
  recent_files.set_maxsize(read_uint32(recent, "max", recent_files.max_size));
  // Entries go in with push_back because the file lists the newest first; append would turn the
  // order round.
  for (const pugi::xml_node& child : recent.children())
    if (child.type() == pugi::node_element) recent_files.files.push_back(io::Xml::text(child));

  const pugi::xml_node gui_node = root.child("gui");
  const pugi::xml_node panes = gui_node.child("panes");
  // A missing attribute switches a flag off, whereas a missing icon size keeps its current value.
  gui.pane_doc = read_flag(panes, "pane-doc");
  gui.pane_print = read_flag(panes, "pane-print");
  gui.pane_stats = read_flag(panes, "pane-stats");
  const pugi::xml_node rock = gui_node.child("rock");
  gui.rock_visible = read_flag(rock, "visible");
  gui.icon_size = read_uint32(rock, "icon_size", gui.icon_size);
  // The test matters: read_editor starts from a fresh Editor, so calling it for a missing element
  // would reset the current one.
  if (const pugi::xml_node editor = gui_node.child("doc-editor"))
    gui.doc_editor = read_editor(editor);
  if (const pugi::xml_node editor = gui_node.child("shape-editor"))
    gui.shape_editor = read_editor(editor);
  // The undo depth is stored as a 16-bit number of which the low 8 bits count.
  const std::int64_t undo = fmt::Xml::read_int64(gui_node.child("undo"), "max", gui.undo_max);
  // A stored 300 becomes 44, and -1 becomes 255.
  gui.undo_max = static_cast<std::uint8_t>(static_cast<std::uint16_t>(undo) & 0xFF);
  const pugi::xml_node mouse = gui_node.child("mouse");
  gui.mouse_tolerance = fmt::Xml::read_int(mouse, "tolerance", gui.mouse_tolerance);
  gui.depth_tolerance = io::Xml::read_attr(mouse, "depth-tolerance", gui.depth_tolerance);
  const pugi::xml_node folders = gui_node.child("folders");
  gui.folders.documents = io::Xml::read_text(folders, "documents");
  gui.folders.tables = io::Xml::read_text(folders, "tables");
  gui.folders.exports = io::Xml::read_text(folders, "exports");

  const pugi::xml_node print_node = root.child("print");
  print.doc_gap = io::Xml::read_attr(print_node, "doc-gap", print.doc_gap);
  print.page_gap = io::Xml::read_attr(print_node, "page-gap", print.page_gap);

  const pugi::xml_node version = root.child("max-version");
  // Unlike the gaps above, a missing version resets max_version instead of keeping it.
  max_version = version ? fmt::Xml::read_version(version) : Version();
}

// Element and attribute names here must match those load_common reads, as a renamed one would
// silently fall back at the next load.
void Options::save_common(const std::wstring& path) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("options");

  pugi::xml_node recent = root.append_child("recent-files");
  io::Xml::write_attr(recent, "max", recent_files.max_size);
  for (const std::wstring& file : recent_files.files) io::Xml::write_text(recent, "path", file);

  pugi::xml_node gui_node = root.append_child("gui");
  pugi::xml_node panes = gui_node.append_child("panes");
  write_flag(panes, "pane-doc", gui.pane_doc);
  write_flag(panes, "pane-print", gui.pane_print);
  write_flag(panes, "pane-stats", gui.pane_stats);
  pugi::xml_node rock = gui_node.append_child("rock");
  write_flag(rock, "visible", gui.rock_visible);
  io::Xml::write_attr(rock, "icon_size", gui.icon_size);
  write_editor(gui_node.append_child("doc-editor"), gui.doc_editor);
  write_editor(gui_node.append_child("shape-editor"), gui.shape_editor);
  io::Xml::write_attr(gui_node.append_child("undo"), "max", gui.undo_max);
  pugi::xml_node mouse = gui_node.append_child("mouse");
  io::Xml::write_attr(mouse, "tolerance", gui.mouse_tolerance);
  io::Xml::write_attr(mouse, "depth-tolerance", gui.depth_tolerance);
  pugi::xml_node folders = gui_node.append_child("folders");
  io::Xml::write_text(folders, "documents", gui.folders.documents);
  io::Xml::write_text(folders, "tables", gui.folders.tables);
  io::Xml::write_text(folders, "exports", gui.folders.exports);

  pugi::xml_node print_node = root.append_child("print");
  io::Xml::write_attr(print_node, "doc-gap", print.doc_gap);
  io::Xml::write_attr(print_node, "page-gap", print.page_gap);

  fmt::Xml::write_version(root.append_child("max-version"), max_version);
  save_xml(doc, path);
}

void Options::load_catalog(const std::wstring& path)
{
  pugi::xml_document doc;
  const pugi::xml_node root = load_root(doc, path);
  if (!root) return;
  // Groups are added behind those already in catalog, and two with the same name stay separate
  // entries.
  for (const pugi::xml_node& node : root.children("group")) {
    TextGroup group;
    group.name = io::Xml::read_attr(node, "name", L"");
    // Only elements count as texts, so whitespace and comments between them add nothing. The
    // element's name is not checked.
    for (const pugi::xml_node& text : node.children())
      if (text.type() == pugi::node_element) group.texts.push_back(io::Xml::text(text));
    catalog.push_back(std::move(group));
  }
}

void Options::save_catalog(const std::wstring& path) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("catalog");
  for (const TextGroup& group : catalog) {
    pugi::xml_node node = root.append_child("group");
    io::Xml::write_attr(node, "name", group.name);
    for (const std::wstring& text : group.texts) io::Xml::write_text(node, "text", text);
  }
  save_xml(doc, path);
}

void Options::load_curves(const std::wstring& path)
{
  pugi::xml_document doc;
  const pugi::xml_node root = load_root(doc, path);
  if (!root) return;
  for (const pugi::xml_node& node : root.children("curve")) {
    CurveOptions preset = CurveOptions::read(node);
    const std::wstring name = io::Xml::read_attr(node, "name", L"");
    // A name that differs only in letter case replaces that entry and keeps its spelling.
    const auto found = curves.find(name);
    if (found != curves.end())
      found->second = std::move(preset);
    else
      curves.emplace(name, std::move(preset));
  }
}

void Options::save_curves(const std::wstring& path) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("curves");
  for (const auto& [name, preset] : curves) {
    // An unnamed preset is not written, so it does not outlast the session.
    if (name.empty()) continue;
    pugi::xml_node node = root.append_child("curve");
    io::Xml::write_attr(node, "name", name);
    preset.write(node);
  }
  save_xml(doc, path);
}

void Options::load_values(const std::wstring& path)
{
  pugi::xml_document doc;
  const pugi::xml_node root = load_root(doc, path);
  if (!root) return;
  // Cleared only once a root is there, so a missing file keeps the current templates. Otherwise
  // the file's templates replace them all, and of two with the same name the last one wins.
  values.templates.clear();
  for (const pugi::xml_node& node : root.children())
    if (node.type() == pugi::node_element)
      values.templates[io::Xml::read_attr(node, "name", L"")] = fmt::Xml::read_values(node);
}

void Options::save_values(const std::wstring& path) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("values");
  for (const auto& [name, pairs] : values.templates) {
    pugi::xml_node node = root.append_child("template");
    io::Xml::write_attr(node, "name", name);
    fmt::Xml::write_values(node, pairs);
  }
  save_xml(doc, path);
}

void Options::load_table(const std::wstring& path)
{
  pugi::xml_document doc;
  const pugi::xml_node root = load_root(doc, path);
  if (!root) return;
  for (const pugi::xml_node& node : root.children("color-template")) {
    ColorTemplate color_template;
    color_template.name = io::Xml::read_attr(node, "name", L"");
    for (const pugi::xml_node& item_node : node.children()) {
      if (item_node.type() != pugi::node_element) continue;
      ColorTemplate::Item item;
      // The fresh item's own colours and range serve as fallbacks for what the element leaves out.
      item.color = gx::Xml::read_color(item_node, item.color, "color");
      item.back_color = gx::Xml::read_color(item_node, item.back_color, "back-color");
      item.range = gx::Xml::read_range(item_node, item.range);
      item.equal = io::Xml::read_attr(item_node, "equal", L"");
      color_template.items.push_back(std::move(item));
    }
    color_templates.push_back(std::move(color_template));
  }
}

void Options::save_table(const std::wstring& path) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("table");
  for (const ColorTemplate& color_template : color_templates) {
    pugi::xml_node node = root.append_child("color-template");
    io::Xml::write_attr(node, "name", color_template.name);
    for (const ColorTemplate::Item& item : color_template.items) {
      pugi::xml_node item_node = node.append_child("item");
      gx::Xml::write_color(item_node, item.color, "color");
      gx::Xml::write_color(item_node, item.back_color, "back-color");
      gx::Xml::write_range(item_node, item.range);
      // Left out when empty, as load_table reads a missing attribute as empty text.
      if (!item.equal.empty()) io::Xml::write_attr(item_node, "equal", item.equal);
    }
  }
  save_xml(doc, path);
}

// ---- The folder -------------------------------------------------------------------------------

namespace {

using Loader = void (Options::*)(const std::wstring&);
using Saver = void (Options::*)(const std::wstring&) const;

// One row per file. load and save are pointers to Options members, called on the instance with
// this->*.
struct OptionFile {
  const wchar_t* name;
  const char* settings;  // what the file holds, as the user knows it
  Loader load;
  Saver save;
};

// The order here is the order of loading, saving and reporting. A new file needs a loader, a saver
// and a row; Options::load and Options::save pick it up from there.
const OptionFile Files[] = {
    {CommonFile, "recent files, panes, editor and print settings", &Options::load_common,
     &Options::save_common},
    {CatalogFile, "text catalogue", &Options::load_catalog, &Options::save_catalog},
    {CurvesFile, "curve presets", &Options::load_curves, &Options::save_curves},
    {ValuesFile, "value templates", &Options::load_values, &Options::save_values},
    {TableFile, "colour templates", &Options::load_table, &Options::save_table},
};

constexpr std::wstring_view UnreadableSuffix = L".unreadable";

// An io::Error brings its own wide message; what() of anything else is taken as UTF-8.
std::wstring message_of(const std::exception& e)
{
  const auto* error = dynamic_cast<const io::Error*>(&e);
  return error ? error->message() : io::Encoding::utf8_to_wide(e.what());
}

}  // namespace

void Options::load(const std::wstring& dir, const std::wstring& defaults)
{
  // Ends in a separator, so folder + file.name forms a path here and in save.
  folder = io::Path::append_sep(dir);
  // Paths left from an earlier load must not steer the next save.
  m_unreadable.clear();
  std::vector<std::wstring> lines;
  // The existence tests get the path without its final separator; the length test keeps a lone "/"
  // whole.
  const std::wstring bare = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
  // With a file in the folder's place nothing is read, not even the defaults, and the error below
  // names only that.
  if (!io::Dir::exists(bare) && io::File::exists(bare)) {
    lines.push_back(io::Str::format(
        io::Translator::tr("'%s' is a file where the settings folder should be"), bare));
  } else {
    // Each file loads on its own: one damaged file must not leave the others unread, or the
    // save at exit would overwrite them with defaults.
    for (const OptionFile& file : Files) {
      const std::wstring own_path = folder + file.name;
      const std::wstring settings = io::Translator::tr(file.settings);
      // A folder in the file's place is reported and skipped; the copy in defaults is not
      // consulted.
      if (io::Dir::exists(own_path)) {
        lines.push_back(
            io::Str::format(io::Translator::tr("%s: '%s' is a folder"), settings, own_path));
        continue;
      }
      // The user's own file comes first, then the one in defaults. With neither, the path leads to
      // no file, the loader returns at once and the current values stay.
      const bool own = io::File::exists(own_path);
      const std::wstring path =
          own || defaults.empty() ? own_path : io::Path::append_sep(defaults) + file.name;
      try {
        (this->*file.load)(path);
      } catch (const std::exception& e) {
        std::wstring reason = message_of(e);
        if (reason.find(path) == std::wstring::npos) reason = path + L": " + reason;
        if (!own) {
          // A damaged default is reported, but the user's folder has nothing to keep aside.
          lines.push_back(io::Str::format(io::Translator::tr("%s: %s"), settings, reason));
          continue;
        }
        // What the user had is kept beside the file that the next save writes.
        try {
          const std::wstring kept = io::File::keep_aside(path, UnreadableSuffix);
          lines.push_back(
              io::Str::format(io::Translator::tr("%s: %s; the unreadable file is kept as '%s'"),
                              settings, reason, kept));
        } catch (const std::exception& rename) {
          // The damaged file may still be in place, so save must try again to move it aside before
          // writing.
          m_unreadable.push_back(path);
          lines.push_back(io::Str::format(io::Translator::tr("%s: %s; %s"), settings, reason,
                                          message_of(rename)));
        }
      }
    }
  }
  // Thrown after the loop, so whatever could be read is already in place when the caller gets the
  // error.
  if (lines.empty()) return;
  throw io::Error(io::Translator::tr("Some settings could not be read and start from their "
                                     "defaults:") +
                  L"\n" + io::Str::join(lines, L"\n"));
}

void Options::save()
{
  // Every file that can be written is written; the others are named once, with their reasons.
  std::vector<std::wstring> failures;
  for (const OptionFile& file : Files) {
    // Built exactly as load builds own_path, since m_unreadable is searched by plain text.
    const std::wstring path = folder + file.name;
    try {
      const auto unreadable = std::find(m_unreadable.begin(), m_unreadable.end(), path);
      if (unreadable != m_unreadable.end()) {
        // Not replaced before the user's unreadable file is safe beside it.
        if (io::File::exists(path)) io::File::keep_aside(path, UnreadableSuffix);
        // Struck off only after keep_aside has succeeded. If that throws, the saver below is
        // skipped and the path stays listed for the next save.
        m_unreadable.erase(unreadable);
      }
      (this->*file.save)(path);
    } catch (const std::exception& e) {
      failures.push_back(message_of(e));
    }
  }
  if (failures.empty()) return;
  throw io::Error(io::Translator::tr("Some settings could not be saved:") + L"\n" +
                  io::Str::join(failures, L"\n"));
}

// Built on the first call and shared from then on. Callers get a reference, so their changes are
// what save writes.
Options& options()
{
  static Options instance;
  return instance;
}

}  // namespace krb
