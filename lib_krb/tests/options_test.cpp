// The options files: defaults, the readers' rules as tables, round trips of the five files,
// the list-like settings, a damaged file that neither stops the others nor gets lost, and a
// failed save that leaves the old files.

#include <krb/options/options.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/xml.h>

#include <testing/testdata.h>

namespace fs = std::filesystem;

namespace {

// The path's bytes are taken as UTF-8, so a scratch folder can be passed to load() and also
// compared with the wide strings in folder and in the error messages.
std::wstring wide(const fs::path& path)
{
  return io::Encoding::utf8_to_wide(path.string());
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is complete before the next line of a test loads it.
void write(const fs::path& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string instead of failing, because the closed stream buffer
// gives no characters.
std::string read(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An Options loaded from a folder holding one options.xml of the given body.
krb::Options load_common(const std::string& body)
{
  // The body must be well-formed on its own, since load() throws io::Error for XML that it can't
  // parse and the case would then end before its check.
  const auto dir = testing_support::scratch_dir("common");
  write(dir / "options.xml", "<options>" + body + "</options>");
  krb::Options options;
  options.load(wide(dir));
  return options;
}

// Two presets are compared through the XML they write, so a difference in something that write()
// leaves out doesn't show here.
std::wstring preset_text(const krb::CurveOptions& preset)
{
  pugi::xml_document doc;
  preset.write(doc.append_child("curve"));
  return io::Xml::to_str(doc.document_element());
}

}  // namespace

// A folder with no files at all is not an error: load() returns normally. The numbers here come
// back in later tests as the values that stay when a file is silent or its value is refused.
TEST(Options, DefaultsWithoutFiles)
{
  krb::Options options;
  options.load(wide(testing_support::scratch_dir("empty")));
  EXPECT_EQ(options.recent_files.max_size, 8u);
  EXPECT_TRUE(options.recent_files.files.empty());
  EXPECT_EQ(options.gui.undo_max, 10);
  EXPECT_EQ(options.gui.mouse_tolerance, 5);
  EXPECT_EQ(options.gui.depth_tolerance, 0.1);
  EXPECT_EQ(options.gui.icon_size, 48u);
  EXPECT_FALSE(options.gui.pane_doc || options.gui.rock_visible || options.gui.pane_print ||
               options.gui.pane_stats);
  EXPECT_EQ(options.print.doc_gap, 5);
  EXPECT_EQ(options.print.page_gap, 10);
  EXPECT_EQ(options.gui.doc_editor.snap, 0.5);
  // NaN compares unequal even to itself, so an unset grid has to be tested with isnan() and not
  // with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(options.gui.doc_editor.grid));
  const double dashes[] = {5, 5};
  EXPECT_EQ(options.gui.shape_editor.sel_pen,
            gx::Pen(gx::Color::BLUE, -2, gx::PenStyle(2, dashes)));
  EXPECT_EQ(options.max_version.as_string(), krb::Version().as_string());
}

// The stored folder ends in one slash whichever way it was given. Code that appends a file name
// straight to options.folder, as MissingFilesComeFromTheDefaults does, depends on that.
TEST(Options, FolderWithOrWithoutItsSlash)
{
  const auto dir = testing_support::scratch_dir("slash");
  write(dir / "options.xml", "<options><print doc-gap='7'/></options>");
  for (const std::wstring& folder : {wide(dir), wide(dir) + L"/"}) {
    krb::Options options;
    options.load(folder);
    EXPECT_EQ(options.folder, wide(dir) + L"/");
    EXPECT_EQ(options.print.doc_gap, 7);
  }
}

// Each case loads into a fresh Options, so anything the body omits shows up as the built-in
// default. Numbers for integer fields lose their fraction, as 2.9 gives an undo depth of 2. A
// depth of 300 comes back as 44, which is 300 - 256, while 1e30 is refused and leaves 10.
TEST(Options, CommonFileReading)
{
  // What the reader makes of each element, on top of a set of non-default values.
  const struct {
    const char* body;
    std::function<void(const krb::Options&)> check;
  } cases[] = {
      {"<gui><panes/><rock icon_size='64'/></gui>",
       [](const krb::Options& o) {
         EXPECT_FALSE(o.gui.pane_doc || o.gui.pane_print || o.gui.pane_stats || o.gui.rock_visible);
         EXPECT_EQ(o.gui.icon_size, 64u);
       }},
      {"<gui><panes pane-doc='1' pane-stats='2'/><rock visible='1'/></gui>",
       [](const krb::Options& o) {
         // A flag of '2' counts as set. pugixml's as_bool() accepts just a leading 1, t, T, y or
         // Y, so reading the flags with it would change this result.
         EXPECT_TRUE(o.gui.pane_doc && o.gui.pane_stats && o.gui.rock_visible);
         EXPECT_FALSE(o.gui.pane_print);
         EXPECT_EQ(o.gui.icon_size, 48u);
       }},
      {"<gui><panes pane-doc='1'/></gui>",  // no rock element: hidden, icon size kept
       [](const krb::Options& o) {
         EXPECT_FALSE(o.gui.rock_visible);
         EXPECT_EQ(o.gui.icon_size, 48u);
       }},
      {"<gui><doc-editor/><shape-editor snap='2'/></gui>",
       [](const krb::Options& o) {
         // An editor element without attributes keeps its defaults, and the two editors hold
         // separate settings: the snap of 2 reaches the shape editor alone.
         EXPECT_EQ(o.gui.doc_editor.snap, 0.5);
         EXPECT_EQ(o.gui.shape_editor.snap, 2);
       }},
      {"<gui><undo max='300'/></gui>",
       [](const krb::Options& o) { EXPECT_EQ(o.gui.undo_max, 44); }},
      {"<gui><undo max='2.9'/></gui>", [](const krb::Options& o) { EXPECT_EQ(o.gui.undo_max, 2); }},
      // numbers the field cannot hold keep the current value
      {"<gui><rock icon_size='nan'/><undo max='1e30'/><mouse tolerance='inf'/></gui>",
       [](const krb::Options& o) {
         // Converting NaN, infinity or 1e30 to an integer type is undefined in C++, so the reader
         // has to refuse them before the conversion. Each field then keeps what it had.
         EXPECT_EQ(o.gui.icon_size, 48u);
         EXPECT_EQ(o.gui.undo_max, 10);
         EXPECT_EQ(o.gui.mouse_tolerance, 5);
       }},
      {"<gui><mouse tolerance='7.8' depth-tolerance='0.25'/></gui>",
       [](const krb::Options& o) {
         // 7.8 is cut to 7, not rounded to 8, because this tolerance is a whole number. The depth
         // tolerance is a double and keeps its fraction.
         EXPECT_EQ(o.gui.mouse_tolerance, 7);
         EXPECT_EQ(o.gui.depth_tolerance, 0.25);
       }},
      {"<recent-files max='1'><path>/a.krx</path></recent-files>",
       [](const krb::Options& o) {
         // A maximum of 1 is refused and 8 stays, the same rule as set_maxsize(1) in
         // ListOperations. The refusal doesn't affect the path inside the element.
         EXPECT_EQ(o.recent_files.max_size, 8u);
         EXPECT_EQ(o.recent_files.files.size(), 1u);
       }},
      {"<recent-files max='2'><path>/a</path><path>/b</path><other>/c</other></recent-files>",
       [](const krb::Options& o) {
         // Reading doesn't trim: three paths stay although the maximum is 2. The name of a child
         // element doesn't matter either, so the path in 'other' is taken, and the order of the
         // file is kept.
         EXPECT_EQ(o.recent_files.max_size, 2u);
         EXPECT_EQ(o.recent_files.files, (std::list<std::wstring>{L"/a", L"/b", L"/c"}));
       }},
      {"<print page-gap='12.5'/>",
       [](const krb::Options& o) {
         EXPECT_EQ(o.print.doc_gap, 5);
         EXPECT_EQ(o.print.page_gap, 12.5);
       }},
  };
  // The trace prints the XML body with a failure, which is the one way to tell which row of the
  // table broke.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    c.check(load_common(c.body));
  }
}

TEST(Options, CurvesFileKeysIgnoreCase)
{
  const auto dir = testing_support::scratch_dir("curves");
  // The second curve finds the entry of the first, as the keys differ in case alone. The key keeps
  // its first spelling, GR, while the position goes from 1 to 2 and the unit becomes API. The
  // 'other' element is skipped, unlike in the recent files list.
  write(dir / "curves.xml",
        "<curves><curve name='GR' pos='1'/><curve name='gr' pos='2' dim='API'/>"
        "<other name='SP'/></curves>");
  krb::Options options;
  options.load(wide(dir));
  ASSERT_EQ(options.curves.size(), 1u);
  EXPECT_EQ(options.curves.begin()->first, L"GR");
  EXPECT_EQ(options.curves.begin()->second.pos, 2);
  EXPECT_EQ(options.curves.begin()->second.dim, L"API");
}

// A file missing from the user's folder comes from the defaults folder; a file of the user's
// own is read instead of the default, even when it holds less. What was read reaches the
// user's folder at the next save, and a damaged default is reported without a copy kept.
TEST(Options, MissingFilesComeFromTheDefaults)
{
  // Two of the five files are shipped here. The other three are in neither folder, and that raises
  // no error.
  const auto defaults = testing_support::scratch_dir("defaults");
  write(defaults / "curves.xml", "<curves><curve name='GR' pos='7' dim='API'/></curves>");
  write(defaults / "catalog.xml", "<catalog><group name='Shipped'/></catalog>");

  const auto fresh = testing_support::scratch_dir("new-user");
  krb::Options first;
  first.load(wide(fresh), wide(defaults));
  ASSERT_EQ(first.curves.count(L"gr"), 1u);
  EXPECT_EQ(first.curves.at(L"GR").pos, 7);
  ASSERT_EQ(first.catalog.size(), 1u);
  // The folder stays the user's even when every file that was read came from the defaults, and
  // this is what directs save() away from the shipped files.
  EXPECT_EQ(first.folder, wide(fresh) + L"/");
  first.save();
  EXPECT_NE(read(fresh / "curves.xml").find("name=\"GR\""), std::string::npos);
  // The shipped file was written by hand with single quotes, while a save produces double quotes
  // as checked above. Finding the single quotes shows that the file was not rewritten, even with
  // equal values.
  EXPECT_NE(read(defaults / "curves.xml").find("pos='7'"), std::string::npos)
      << "the defaults are never written";

  // The user's file and the shipped one are not merged. The user's curves.xml holds just SP, so
  // the shipped GR must not appear, while the absent catalog.xml is still taken from the defaults.
  const auto own = testing_support::scratch_dir("own-user");
  write(own / "curves.xml", "<curves><curve name='SP'/></curves>");
  krb::Options second;
  second.load(wide(own), wide(defaults));
  EXPECT_EQ(second.curves.count(L"GR"), 0u);
  EXPECT_EQ(second.curves.count(L"SP"), 1u);
  EXPECT_EQ(second.catalog.size(), 1u);  // the user had none: the shipped one

  // The shipped curves.xml now breaks off inside a tag, and the third user has no file of their
  // own to be read in its place.
  write(defaults / "curves.xml", "<curves><curve");
  krb::Options third;
  EXPECT_THROW(third.load(wide(testing_support::scratch_dir("unlucky")), wide(defaults)),
               io::Error);
  // The object stays usable after load() has thrown: its folder is already set, so the save has a
  // place to write to.
  third.save();
  EXPECT_FALSE(fs::exists(third.folder + L"curves.xml.unreadable"));
  EXPECT_FALSE(fs::exists(defaults / "curves.xml.unreadable"));
}

TEST(Options, ValueTemplatesAndColourItems)
{
  const auto dir = testing_support::scratch_dir("lists");
  write(dir / "values.xml",
        "<values><template name='b'/><template name='A'/><x name='a'/></values>");
  write(dir / "table.xml",
        "<table><color-template name='t'><item/><rule equal='sand' min='1' max='2'/>"
        "</color-template><skipped name='u'/></table>");
  krb::Options options;
  // A template that exists before the load must be gone afterwards, since loading replaces the
  // templates and doesn't add to them.
  options.values.templates[L"old"];
  options.load(wide(dir));
  // The file gives b, A, a and the list comes out as A, a, b. A and a stay two templates, unlike
  // curve names, and the element called 'x' is read as a template too.
  EXPECT_EQ(options.values.templates.list(), (std::vector<std::wstring>{L"A", L"a", L"b"}));
  // At the top level of table.xml the element name does matter: 'skipped' adds no template. Inside
  // a template both 'item' and 'rule' become items.
  ASSERT_EQ(options.color_templates.size(), 1u);
  const auto& items = options.color_templates[0].items;
  ASSERT_EQ(items.size(), 2u);
  // An item without attributes is black on white with no limits and no text to match. NaN stands
  // for a limit that was not given.
  EXPECT_EQ(items[0].color, gx::Color::BLACK);
  EXPECT_EQ(items[0].back_color, gx::Color::WHITE);
  EXPECT_TRUE(std::isnan(items[0].range.min) && std::isnan(items[0].range.max));
  EXPECT_EQ(items[0].equal, L"");
  EXPECT_EQ(items[1].equal, L"sand");
  EXPECT_EQ(items[1].range.max, 2);
}

// Every field set, saved into a folder and loaded into a fresh instance, comes back; what is
// clear or empty is not written at all.
TEST(Options, RoundTripOfTheFiveFiles)
{
  krb::Options a;
  // The folder is empty, so this load reads nothing, but it gives the object the folder that
  // save() writes to.
  a.load(wide(testing_support::scratch_dir("round")));
  a.recent_files.set_maxsize(4);
  // The second name has a space and non-Latin letters, so it comes back only if writing and
  // reading agree on the encoding.
  a.recent_files.files = {L"/logs/b.krx", L"/logs/Скв 1.krx"};
  a.max_version = krb::Version(2, 13, 1, L"01.12.2026");
  // The angle brackets must be escaped in the file, or they would be read back as an element
  // inside the text.
  a.catalog.push_back({{L"sand", L"clay <b>"}, L"Rocks"});
  // A group with neither name nor texts is still a group. It has to keep its place, so the loaded
  // catalog has two entries.
  a.catalog.push_back({{}, L""});
  krb::CurveOptions gr;
  gr.pos = 12.5;
  gr.dim = L"API";
  gr.logbase = 10;
  gr.set_scales({1, 5});
  gr.fill.value = 3;
  a.curves[L"GR"] = gr;
  // A preset with nothing set is written under its name all the same. The loaded map has two
  // entries, SP and GR, and not the one with the empty key.
  a.curves[L"SP"] = krb::CurveOptions();
  a.curves[L""] = gr;  // never written
  a.gui.pane_doc = a.gui.pane_stats = a.gui.rock_visible = true;
  a.gui.icon_size = 64;
  a.gui.doc_editor.snap = 1.5;
  a.gui.doc_editor.grid = 5;  // never stored
  a.gui.shape_editor.sel_pen = gx::Pen(gx::Color(1, 2, 3), 0.3, gx::Pen::Dash);
  a.gui.undo_max = 25;
  a.gui.mouse_tolerance = 9;
  a.gui.depth_tolerance = 0.05;
  // The three folders are documents, tables and exports, in this order. The empty one in the
  // middle would expose a reader that shifts the later ones up.
  a.gui.folders = {L"/logs/Скв 1", L"", L"/out & <prints>"};
  a.print = {3.5, 7.25};
  a.values.templates[L"Well"].set_value(L"Field", L"North");
  a.values.templates[L"Empty"];
  // The two items cover both kinds of rule: the first has limits and no text, the second has a
  // text and NaN for both limits.
  a.color_templates.push_back(
      {{{gx::Color(255, 0, 0), gx::Color(0, 0, 255), gx::Range{1, 2}, L""},
        {gx::Color::BLACK, gx::Color::WHITE, gx::Range{gx::NaN, gx::NaN}, L"sand"}},
       L"Lithology"});
  a.save();

  const std::string common = read(fs::path(a.folder.begin(), a.folder.end()) / "options.xml");
  // pane_print was left false, so its attribute must be absent. The two searches below do the same
  // for the curve with an empty name and for the item with an empty text.
  EXPECT_EQ(common.find("pane-print"), std::string::npos);
  const std::string curves = read(fs::path(a.folder.begin(), a.folder.end()) / "curves.xml");
  EXPECT_EQ(curves.find("name=\"\""), std::string::npos);
  const std::string table = read(fs::path(a.folder.begin(), a.folder.end()) / "table.xml");
  EXPECT_EQ(table.find("equal=\"\""), std::string::npos);

  krb::Options b;
  b.load(a.folder);
  EXPECT_EQ(b.recent_files.max_size, 4u);
  EXPECT_EQ(b.recent_files.files, a.recent_files.files);
  EXPECT_EQ(b.max_version.as_string(), L"2.13.1 (01.12.2026)");
  ASSERT_EQ(b.catalog.size(), 2u);
  EXPECT_EQ(b.catalog[0].name, L"Rocks");
  EXPECT_EQ(b.catalog[0].texts, a.catalog[0].texts);
  EXPECT_TRUE(b.catalog[1].texts.empty());
  ASSERT_EQ(b.curves.size(), 2u);
  EXPECT_EQ(preset_text(b.curves.at(L"GR")), preset_text(gr));
  EXPECT_EQ(preset_text(b.curves.at(L"SP")), preset_text(krb::CurveOptions()));
  EXPECT_TRUE(b.gui.pane_doc && b.gui.pane_stats && b.gui.rock_visible && !b.gui.pane_print);
  EXPECT_EQ(b.gui.icon_size, 64u);
  EXPECT_EQ(b.gui.doc_editor.snap, 1.5);
  EXPECT_TRUE(std::isnan(b.gui.doc_editor.grid));
  // This pen was left at its default while the shape editor's was changed, so mixing up the two
  // editors would fail one of these two checks.
  EXPECT_EQ(b.gui.doc_editor.sel_pen, a.gui.doc_editor.sel_pen);
  EXPECT_EQ(b.gui.shape_editor.sel_pen, a.gui.shape_editor.sel_pen);
  EXPECT_EQ(b.gui.undo_max, 25);
  EXPECT_EQ(b.gui.mouse_tolerance, 9);
  EXPECT_EQ(b.gui.depth_tolerance, 0.05);
  EXPECT_EQ(b.gui.folders.documents, a.gui.folders.documents);
  EXPECT_EQ(b.gui.folders.tables, L"");
  EXPECT_EQ(b.gui.folders.exports, a.gui.folders.exports);
  EXPECT_EQ(b.print.doc_gap, 3.5);
  EXPECT_EQ(b.print.page_gap, 7.25);
  EXPECT_EQ(b.values.templates.list(), (std::vector<std::wstring>{L"Empty", L"Well"}));
  EXPECT_EQ(b.values.templates.at(L"Well").pairs(), a.values.templates.at(L"Well").pairs());
  ASSERT_EQ(b.color_templates.size(), 1u);
  EXPECT_EQ(b.color_templates[0].name, L"Lithology");
  ASSERT_EQ(b.color_templates[0].items.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& x = a.color_templates[0].items[i];
    const auto& y = b.color_templates[0].items[i];
    EXPECT_EQ(x.color, y.color);
    EXPECT_EQ(x.back_color, y.back_color);
    // The limits of the second item are NaN on both sides, where == would report a difference.
    // gx::same() has to count two NaN as equal.
    EXPECT_TRUE(gx::same(x.range.min, y.range.min) && gx::same(x.range.max, y.range.max));
    EXPECT_EQ(x.equal, y.equal);
  }
}

TEST(RecentFiles, ListOperations)
{
  krb::RecentFiles recent;
  // The newest entry goes to the front, so appending from 8 down to 1 leaves /f1 first and /f8
  // last.
  for (int i = 8; i >= 1; --i) recent.append(L"/f" + std::to_wstring(i));
  EXPECT_EQ(recent.files.front(), L"/f1");
  recent.append(L"/f2");  // second moves to the front
  EXPECT_EQ(recent.files, (std::list<std::wstring>{L"/f2", L"/f1", L"/f3", L"/f4", L"/f5", L"/f6",
                                                   L"/f7", L"/f8"}));
  recent.append(L"/f9");  // a ninth drops the oldest
  EXPECT_EQ(recent.files.size(), 8u);
  EXPECT_EQ(recent.files.back(), L"/f7");
  // An empty path is ignored: it neither takes a place nor pushes out the oldest entry.
  const auto before = recent.files;
  recent.append(L"");
  EXPECT_EQ(recent.files, before);
  // A limit of 1 is refused and leaves 8 in force. A limit of 3 is accepted and cuts the list at
  // once from its old end, leaving /f9, /f2 and /f1.
  recent.set_maxsize(1);
  EXPECT_EQ(recent.max_size, 8u);
  recent.set_maxsize(3);
  EXPECT_EQ(recent.files, (std::list<std::wstring>{L"/f9", L"/f2", L"/f1"}));
}

// Paths naming one file are one entry; letter case makes two files on Linux.
TEST(RecentFiles, SameFile)
{
  const auto dir = testing_support::scratch_dir("recent");
  write(dir / "Well.krx", "a");
  write(dir / "well.krx", "b");
  krb::RecentFiles recent;
  recent.append(wide(dir / "Well.krx"));
  recent.append(wide(dir / "well.krx"));
  EXPECT_EQ(recent.files.size(), 2u);
  // The same file under another spelling doesn't add a third entry. Its old entry gives way to the
  // new spelling, which moves to the front.
  recent.append(wide(dir) + L"/./Well.krx");
  EXPECT_EQ(recent.files.size(), 2u);
  EXPECT_EQ(recent.files.front(), wide(dir) + L"/./Well.krx");
  // Removing a path that is not listed, here one whose file doesn't exist, changes nothing.
  recent.remove(wide(dir / "missing.krx"));
  EXPECT_EQ(recent.files.size(), 2u);
}

TEST(TextCatalog, FindAndRemove)
{
  krb::TextCatalog catalog;
  catalog.push_back({{L"sand", L"clay", L"sand"}, L"Rocks"});
  catalog.push_back({{L"sand"}, L"More"});
  // Group names are matched with their letter case, unlike the curve names in the options.
  EXPECT_EQ(catalog.find(L"rocks"), catalog.end());
  EXPECT_EQ(catalog.find(L"More"), catalog.begin() + 1);
  // One call takes the first match out of each group: 'sand, clay, sand' becomes 'clay, sand', and
  // the second group ends up empty but stays in the catalog. The result is false when no group
  // held the text.
  EXPECT_TRUE(catalog.remove_text(L"sand"));
  EXPECT_EQ(catalog[0].texts, (std::vector<std::wstring>{L"clay", L"sand"}));
  EXPECT_TRUE(catalog[1].texts.empty());
  EXPECT_FALSE(catalog.remove_text(L"silt"));
}

// A damaged file stops neither the other files nor the program: it is kept aside at once, and
// the message says which settings start from their defaults and where the file went.
TEST(Options, UnreadableFileIsReportedAndKept)
{
  const auto dir = testing_support::scratch_dir("damaged");
  krb::Options first;
  first.load(wide(dir));
  first.print.doc_gap = 8;
  first.catalog.push_back({{L"t"}, L"G"});
  first.curves[L"GR"].pos = 4;
  first.values.templates[L"V"];
  first.color_templates.push_back({{}, L"C"});
  first.save();
  // Half of a good file is a realistic damage: the root element is never closed, so the parser
  // must fail.
  std::string common = read(dir / "options.xml");
  const std::string damaged = common.substr(0, common.size() / 2);
  // The second round damages the new options.xml while the first copy is still there, so the next
  // copy has to take the name ending in -2.
  for (const char* kept : {"options.xml.unreadable", "options.xml.unreadable-2"}) {
    SCOPED_TRACE(kept);
    write(dir / "options.xml", damaged);
    krb::Options second;
    try {
      second.load(wide(dir));
      FAIL() << "no error";
    } catch (const io::Error& e) {
      const std::wstring& message = e.message();
      // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
      // The parser's own detail follows it and is not compared.
      EXPECT_EQ(message.rfind(L"Some settings could not be read and start from their defaults:\n"
                              L"recent files, panes, editor and print settings: XML error in '" +
                                  wide(dir / "options.xml") + L"'",
                              0),
                0u)
          << e.what();
      EXPECT_NE(message.find(L"; the unreadable file is kept as '" + wide(dir / kept) + L"'"),
                std::wstring::npos)
          << e.what();
      EXPECT_EQ(message.find(L"catalog.xml"), std::wstring::npos) << e.what();
    }
    EXPECT_EQ(read(dir / kept), damaged) << "kept at once, before any save";
    // The damaged file was moved, not copied, so its old name is free for the next save.
    EXPECT_FALSE(fs::exists(dir / "options.xml"));
    // The other four files were loaded although load() threw. The error must therefore be raised
    // after every file has had its turn, and not at the first failure.
    EXPECT_EQ(second.catalog.size(), 1u);
    EXPECT_EQ(second.curves.at(L"GR").pos, 4);
    EXPECT_EQ(second.values.templates.size(), 1u);
    EXPECT_EQ(second.color_templates.size(), 1u);
    second.save();
    krb::Options third;
    third.load(wide(dir));  // the new file reads
    // The gap is back at 5 and not at the 8 saved earlier, because that value was in the damaged
    // file and the second object saved its defaults.
    EXPECT_EQ(third.print.doc_gap, 5);
  }
  EXPECT_EQ(read(dir / "options.xml.unreadable"), damaged) << "an older copy is not overwritten";
}

// An options file that the user keeps elsewhere behind a link: the unreadable target is set
// aside beside itself, the link stays, and the next save writes through it again.
TEST(Options, AnUnreadableFileBehindALinkIsKeptAsideAsItsTarget)
{
  const auto dir = testing_support::scratch_dir("linked");
  fs::create_directories(dir / "real");
  write(dir / "real" / "common.xml", "<broken");
  // A relative target is resolved from the folder of the link, not from the working directory.
  fs::create_symlink("real/common.xml", dir / "options.xml");
  krb::Options options;
  try {
    options.load(wide(dir));
    FAIL() << "no error";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"; the unreadable file is kept as '" +
                               wide(dir / "real" / "common.xml.unreadable") + L"'"),
              std::wstring::npos)
        << e.what();
  }
  // is_symlink() looks at the link itself, so it holds even while the target is moved away and the
  // link leads nowhere.
  EXPECT_TRUE(fs::is_symlink(dir / "options.xml"));
  EXPECT_EQ(read(dir / "real" / "common.xml.unreadable"), "<broken");
  options.save();
  // Renaming a finished file onto the link's own path would replace the link by a plain file. The
  // save has to resolve the link first and replace its target.
  EXPECT_TRUE(fs::is_symlink(dir / "options.xml"));
  krb::Options again;
  again.load(wide(dir));  // the new file reads, through the link
  EXPECT_TRUE(fs::is_regular_file(dir / "real" / "common.xml"));
}

// A folder where options.xml should be: the start says so, and the save writes the four other
// files and names the one it cannot write, once.
TEST(Options, AFolderInPlaceOfAFileIsNamedAndTheOthersAreSaved)
{
  const auto dir = testing_support::scratch_dir("folder");
  fs::create_directories(dir / "options.xml");
  krb::Options options;
  try {
    options.load(wide(dir));
    FAIL() << "no message";
  } catch (const io::Error& e) {
    // The whole message is compared, so it also shows that a folder, unlike a damaged file, is not
    // set aside under another name.
    EXPECT_EQ(e.message(),
              L"Some settings could not be read and start from their defaults:\nrecent files, "
              L"panes, editor and print settings: '" +
                  wide(dir / "options.xml") + L"' is a folder");
  }
  options.catalog.push_back({{L"t"}, L"G"});
  options.curves[L"GR"].pos = 4;
  try {
    options.save();
    FAIL() << "no message";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Some settings could not be saved:\nCan't write file '" +
                               wide(dir / "options.xml") + L"': Is a directory");
  }
  EXPECT_TRUE(fs::is_directory(dir / "options.xml"));
  krb::Options again;
  // The folder is still in the way, so the load throws again, yet the catalog and the curves saved
  // beside it are read.
  EXPECT_THROW(again.load(wide(dir)), io::Error);
  EXPECT_EQ(again.catalog.size(), 1u);
  EXPECT_EQ(again.curves.at(L"GR").pos, 4);
  for (const char* name : {"catalog.xml", "curves.xml", "values.xml", "table.xml"})
    EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
}

// A file where the folder should be: every setting starts from its defaults, and the save names
// every file with its reason in one message.
TEST(Options, AFileInPlaceOfTheFolderIsNamed)
{
  const auto dir = testing_support::scratch_dir("file");
  write(dir / "kerrin2", "not a folder");
  krb::Options options;
  try {
    options.load(wide(dir / "kerrin2"));
    FAIL() << "no message";
  } catch (const io::Error& e) {
    // The reason is given once for the folder, not once for each of the five files as in the save
    // below.
    EXPECT_EQ(e.message(), L"Some settings could not be read and start from their defaults:\n'" +
                               wide(dir / "kerrin2") +
                               L"' is a file where the settings folder should be");
  }
  try {
    options.save();
    FAIL() << "no message";
  } catch (const io::Error& e) {
    std::wstring expected = L"Some settings could not be saved:";
    // The names are in the order in which the save reports its files, and the message is compared
    // whole, so a change of that order fails here.
    for (const char* name : {"options.xml", "catalog.xml", "curves.xml", "values.xml", "table.xml"})
      expected += L"\nCan't write file '" + wide(dir / "kerrin2" / name) + L"': Not a directory";
    EXPECT_EQ(e.message(), expected);
  }
  EXPECT_EQ(read(dir / "kerrin2"), "not a folder");
}

TEST(Options, BadFiles)
{
  // The list is far beyond the default maximum of 8. A long list is not a damaged file, so it must
  // load without an error.
  std::string many = "<options><recent-files>";
  for (int i = 0; i < 100000; ++i) many += "<path>/p" + std::to_string(i) + "</path>";
  many += "</recent-files></options>";
  const struct {
    const char* file;
    std::string text;
    // True means that load() must throw and set the file aside. That happens for text that is not
    // well-formed XML. A wrong root element, a position of 'abc' or a colour of 'zz' is read
    // without an error.
    bool fails;
  } cases[] = {
      {"options.xml", "not xml at all", true},
      {"catalog.xml", "<catalog><group name='a'><text>x</text>", true},
      {"curves.xml", "<other><curve name='GR' pos='abc'/></other>", false},
      {"values.xml", "<values>text only</values>", false},
      {"table.xml", "<table><color-template><item color='zz'/></color-template></table>", false},
      {"options.xml", many, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The rows share one folder name and need it empty each time: the first leaves
    // options.xml.unreadable behind, and the last, for the same file, expects none.
    const auto dir = testing_support::scratch_dir("bad");
    write(dir / c.file, c.text);
    krb::Options options;
    if (c.fails) {
      EXPECT_THROW(options.load(wide(dir)), io::Error);
    } else {
      EXPECT_NO_THROW(options.load(wide(dir)));
    }
    EXPECT_EQ(fs::exists(dir / (std::string(c.file) + ".unreadable")), c.fails);
    options.save();
    // Checked again because the save must neither remove the copy nor make one for a file that was
    // read.
    EXPECT_EQ(fs::exists(dir / (std::string(c.file) + ".unreadable")), c.fails);
  }
}

// A file whose save fails half-way keeps its older contents, the other files are saved, and
// nothing is left beside them.
TEST(Options, AFailedSaveKeepsTheOldFileAndSavesTheOthers)
{
  const auto dir = testing_support::scratch_dir("fault");
  krb::Options options;
  options.load(wide(dir));
  options.catalog.push_back({{L"text"}, L"Group"});
  options.save();
  const std::string common = read(dir / "options.xml");
  options.print.doc_gap = 7;
  options.catalog.push_back({{L"more"}, L"Other"});
  // The first value breaks the writing of the contents, the second the final rename. The cast
  // gives both list elements one type.
  for (std::size_t fault : {std::size_t(10), io::File::FaultAtRename}) {
    io::File::inject_write_fault(fault);  // the first file written: options.xml
    try {
      options.save();
      // FAIL() would return from the test here and skip the reset of the fault below, which would
      // then reach later saves. ADD_FAILURE() records the error and goes on.
      ADD_FAILURE() << "no error";
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message().find(L"Some settings could not be saved:\nCan't write file '" +
                                 wide(dir / "options.xml") + L"': "),
                0u)
          << e.what();
      EXPECT_EQ(e.message().find(L"catalog.xml"), std::wstring::npos) << e.what();
    }
    io::File::inject_write_fault(io::File::NoFault);
    // The old text must survive both rounds. The failed save must not count as done either, or the
    // second round would find options.xml unchanged and not try to write it.
    EXPECT_EQ(read(dir / "options.xml"), common) << fault;
    EXPECT_NE(read(dir / "catalog.xml").find("more"), std::string::npos) << fault;
    // Five entries are the five files themselves, so no half-written file was left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5) << fault;
  }
}

TEST(Options, ASaveWritesOnlyTheFilesWhoseSettingsChanged)
{
  const auto dir = testing_support::scratch_dir("unchanged");
  krb::Options options;
  options.load(wide(dir));
  options.save();
  // Each file as it stands: its inode changes when it is replaced, whatever its clock.
  const auto identity = [&dir] {
    std::map<std::string, ino_t> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      struct stat st {};
      // ASSERT_EQ can't be used here, as it returns without a value and this lambda returns a map.
      EXPECT_EQ(::stat(entry.path().c_str(), &st), 0);
      files[entry.path().filename().string()] = st.st_ino;
    }
    return files;
  };
  const auto first = identity();
  // The first save writes all five files, even though every setting still has its default.
  ASSERT_EQ(first.size(), 5u);

  options.save();
  EXPECT_EQ(identity(), first);

  options.print.doc_gap = 7;
  options.save();
  const auto second = identity();
  // Exactly options.xml must have a new inode. The new file is written while the old one still
  // exists, so the two can't share a number.
  for (const auto& [name, inode] : first)
    EXPECT_EQ(second.at(name) != inode, name == "options.xml") << name;
  krb::Options again;
  again.load(wide(dir));
  EXPECT_EQ(again.print.doc_gap, 7);
}
