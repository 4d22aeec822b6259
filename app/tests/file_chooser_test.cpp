/*
 * Exercises file choosing from the type table up to a live GTK dialog. The plain tests treat the
 * table, extension matching, filter strings and extension replacement as values, with no dialog
 * run. The GuiTest ones queue an answer on ui, run show or show_save, then read the last record in
 * ui.shown() to see what the dialog was given; the answer has to be queued before the call that
 * uses it. KeyInFileDialog takes the other route: it stands in as the UI service, passes calls on
 * to the desktop one and ends a real dialog with a key press.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <krb/options/options.h>
#include <testing/testdata.h>

#include "dialog/file_chooser.h"
#include "harness/gui_test.h"
#include "ui_service.h"

namespace {

using gui_test::GuiTest;

// Copies the types in the order given, which matters because a save falls back on the first one.
// The seed is pushed even when it is empty, so paths holds exactly one entry and not none.
dialog::FileChooser chooser(std::initializer_list<const dialog::FileType*> types,
                            const std::wstring& seed)
{
  dialog::FileChooser result;
  for (const dialog::FileType* type : types) result.types.push_back(*type);
  result.paths.push_back(seed);
  return result;
}

TEST(FileTypeTest, TheTableHoldsTheTwentyOneTypesInOrder)
{
  const char* const rows[][2] = {
      {"Kerrin 2 files", "krx"},
      {"Kerrin 1 files", "krd"},
      {"Kerrin rocks", "rocks"},
      {"Excel files", "xlsx"},
      {"Old excel files", "xls"},
      {"Access database", "accdb"},
      {"Old access format", "mdb"},
      {"Text tables", "txt"},
      {"CSV files", "csv"},
      {"LAS files", "las"},
      {"Enhanced metafile", "emf"},
      {"Portable document format", "pdf"},
      {"Tavlen2 document", "kvx"},
      {"Windows bitmap", "bmp"},
      {"Graphics interchange format", "gif"},
      {"JPEG", "jpg"},
      {"JPEG", "jpeg"},
      {"Portable network graphics", "png"},
      {"PCX", "pcx"},
      {"TIFF", "tiff"},
      {"TGA", "tga"},
  };
  const std::vector<const dialog::FileType*>& table = dialog::file_types();
  // Has to be an ASSERT: the loop below indexes rows by the table's size and would read past its
  // end if the table were longer.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i]->description, rows[i][0]) << i;
    EXPECT_EQ(table[i]->extension, rows[i][1]) << i;
  }
  // Compares addresses, not contents: the table has to point at the named globals themselves. Row
  // 16 is the second of the two JPEG rows, so this also tells jpeg from jpg, which shares its
  // description and sits at 15.
  EXPECT_EQ(table[0], &dialog::krx);
  EXPECT_EQ(table[16], &dialog::jpeg);
}

// Only what follows the last dot of the file name counts, and it has to match as a whole. So
// "well.krx.pdf" is not a krx file, the dot in the folder of "logs.krx/well" is ignored, and jpg
// and jpeg do not stand in for each other.
TEST(FileTypeTest, MatchesByTheLastExtensionIgnoringCase)
{
  struct Case {
    const wchar_t* path;
    const dialog::FileType& type;
    bool matches;
  };
  const Case cases[] = {
      {L"WELL.KRX", dialog::krx, true},       {L"logs/well.krx", dialog::krx, true},
      {L"well.jpeg", dialog::jpeg, true},     {L"well.jpeg", dialog::jpg, false},
      {L"scan.JPG", dialog::jpg, true},       {L"scan.JPG", dialog::jpeg, false},
      {L"archive", dialog::krx, false},       {L"", dialog::krx, false},
      {L"logs.krx/well", dialog::krx, false}, {L"well.krx.pdf", dialog::krx, false},
      {L"скважина.Krx", dialog::krx, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.matches(c.path), c.matches)
        << wxString(c.path).utf8_string() << " as " << c.type.extension.utf8_string();
  }
  // No type of the table takes a name without extension or an empty path.
  for (const dialog::FileType* type : dialog::file_types()) {
    EXPECT_FALSE(type->matches(L"archive"));
    EXPECT_FALSE(type->matches(L""));
  }
}

// A filter string is a run of description|pattern pairs. With true, a combined entry comes first
// and "All files" last, so three types give five entries and the first type sits at index 1. With
// false there are only the types, and an entry's index equals the type's index in the chooser.
TEST(FileTypeTest, FilterStringsAreExact)
{
  dialog::FileChooser documents = chooser({&dialog::krx, &dialog::krd, &dialog::kvx}, L"");
  EXPECT_EQ(documents.make_wildcard(true),
            "All supported formats|*.krx;*.krd;*.kvx|Kerrin 2 files (*.krx)|*.krx|"
            "Kerrin 1 files (*.krd)|*.krd|Tavlen2 document (*.kvx)|*.kvx|All files|*.*");
  EXPECT_EQ(documents.make_wildcard(false),
            "Kerrin 2 files (*.krx)|*.krx|Kerrin 1 files (*.krd)|*.krd|"
            "Tavlen2 document (*.kvx)|*.kvx");
  EXPECT_EQ(chooser({&dialog::pdf}, L"").make_wildcard(false),
            "Portable document format (*.pdf)|*.pdf");
  // Both types are described as "JPEG"; the extension in brackets is what lets a user tell the two
  // entries apart.
  EXPECT_EQ(chooser({&dialog::jpg, &dialog::jpeg}, L"").make_wildcard(false),
            "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg");
}

// The change applies to each path in the chooser, not just the first. An existing extension is
// replaced, a missing one is added, and a dot in a folder name is not taken for an extension:
// "logs.d/well" becomes "logs.d/well.pdf", not "logs.pdf".
TEST(FileTypeTest, SetExtensionReplacesOrAddsOne)
{
  dialog::FileChooser files = chooser({&dialog::pdf}, L"logs/well.krx");
  files.paths.push_back(L"logs/well");
  files.paths.push_back(L"logs/well.old");
  files.paths.push_back(L"logs.d/well");
  files.set_extension(dialog::pdf);
  EXPECT_EQ(files.paths, (std::vector<std::wstring>{L"logs/well.pdf", L"logs/well.pdf",
                                                    L"logs/well.pdf", L"logs.d/well.pdf"}));
  EXPECT_TRUE(files.is_type(dialog::pdf));
  // With no paths at all, path() gives an empty string instead of reading a first element that is
  // not there.
  EXPECT_TRUE(dialog::FileChooser().path().empty());
}

// GTK's own filter decides what the dialog lists: the patterns handed to it take either case.
TEST(FileTypeTest, PatternsHandedToGtkMatchEitherCase)
{
  // Only the pattern halves are rewritten, each letter becoming a pair such as [kK]. The
  // descriptions keep their readable "(*.krx)", and "*.*" has no letters to change.
  const wxString wildcard =
      dialog::any_case_wildcard(chooser({&dialog::krx, &dialog::jpeg}, L"").make_wildcard(true));
  EXPECT_EQ(wildcard,
            "All supported formats|*.[kK][rR][xX];*.[jJ][pP][eE][gG]|Kerrin 2 files (*.krx)|"
            "*.[kK][rR][xX]|JPEG (*.jpeg)|*.[jJ][pP][eE][gG]|All files|*.*");

  GtkFileFilter* filter = gtk_file_filter_new();
  // A new GtkFileFilter starts with a floating reference. Sinking it makes this test the owner, so
  // that the unref at the end releases it.
  g_object_ref_sink(filter);
  gtk_file_filter_add_pattern(filter, "*.[kK][rR][xX]");
  struct Case {
    const char* name;
    bool listed;
  };
  // The pattern is held against the whole name: "krx" fails for want of a dot, and "well.krx.bak"
  // because text follows the extension.
  const Case cases[] = {{"well.krx", true},  {"WELL.KRX", true}, {"Well.Krx", true},
                        {"well.krd", false}, {"krx", false},     {"well.krx.bak", false}};
  for (const Case& c : cases) {
    GtkFileFilterInfo info{};
    // Tells GTK which fields of info are filled in. A pattern is compared with the display name,
    // so that is the one needed here.
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = c.name;
    EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, c.listed) << c.name;
  }
  g_object_unref(filter);
}

// A seed that already has the extension of an offered type is kept, and that type's filter is
// selected; otherwise the first type's extension is put on and filter 0 is selected. With txt and
// csv offered, "table.csv" stays and selects 1, while "table.xls" becomes "table.txt" and selects
// 0. An empty seed stays empty and does not turn into ".pdf".
TEST_F(GuiTest, SaveSeedsGetTheFirstTypeUnlessTheyHaveOne)
{
  struct Case {
    // An initializer_list only refers to its array. The arrays live as long as cases because the
    // lists are initialised in place there; copying a list out of a Case would not keep its array
    // alive.
    std::initializer_list<const dialog::FileType*> types;
    const wchar_t* seed;
    const wchar_t* shown;
    int filter;  // selected in the dialog
  };
  const Case cases[] = {
      {{&dialog::pdf}, L"logs/well.krx", L"logs/well.pdf", 0},
      {{&dialog::pdf}, L"logs/WELL.PDF", L"logs/WELL.PDF", 0},
      {{&dialog::pdf}, L"", L"", 0},
      {{&dialog::txt, &dialog::csv}, L"logs/table.csv", L"logs/table.csv", 1},
      {{&dialog::txt, &dialog::csv}, L"logs/table.xls", L"logs/table.txt", 0},
      {{&dialog::txt, &dialog::csv}, L"logs/table", L"logs/table.txt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.seed).utf8_string());
    dialog::FileChooser files = chooser(c.types, c.seed);
    ui.answer(wxID_CANCEL);
    EXPECT_FALSE(files.show_save());
    // Cancel leaves the seed as the dialog was given it.
    EXPECT_EQ(files.paths, std::vector<std::wstring>{c.shown});
    const auto& shown = ui.shown().back();
    EXPECT_EQ(shown.kind, "files");
    EXPECT_EQ(shown.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(shown.filter, c.filter);
    // A save has to end in one of the offered types, so there is no catch-all entry. That also
    // keeps the filter index equal to the type index.
    EXPECT_EQ(shown.wildcard.Find("All files"), wxNOT_FOUND);
    // GTK gets the patterns that match either case.
    EXPECT_EQ(shown.wildcard, dialog::any_case_wildcard(files.make_wildcard(false)));
  }
}

// The second argument of show adds wxFD_MULTIPLE. The paths come back in the order chosen and with
// their case untouched, and path() is the first of them. Filter 0 is the combined entry here,
// because open dialogs use the longer filter string.
TEST_F(GuiTest, OpenDialogsGiveTheChosenPathsInOrder)
{
  dialog::FileChooser files = chooser({&dialog::krx, &dialog::krd, &dialog::kvx}, L"");
  ui.answer_paths({L"a.krx", L"b.KRD", L"c.kvx"});
  EXPECT_TRUE(files.show(true, true));
  EXPECT_EQ(files.paths, (std::vector<std::wstring>{L"a.krx", L"b.KRD", L"c.kvx"}));
  EXPECT_EQ(files.path(), L"a.krx");
  // Holds although the other two chosen paths have different extensions, so a true result does not
  // speak for the whole selection.
  EXPECT_TRUE(files.is_type(dialog::krx));
  EXPECT_EQ(ui.shown().back().style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  EXPECT_EQ(ui.shown().back().filter, 0);

  dialog::FileChooser one = chooser({&dialog::las}, L"");
  ui.answer_paths({L"logs/well.las"});
  EXPECT_TRUE(one.show(true, false));
  EXPECT_EQ(one.paths, std::vector<std::wstring>{L"logs/well.las"});
  EXPECT_EQ(ui.shown().back().style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  EXPECT_TRUE(ui.shown().back().wildcard.EndsWith("|All files|*.*"));

  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(one.show(true, false));
  // A cancelled dialog must not disturb the earlier choice.
  EXPECT_EQ(one.path(), L"logs/well.las");
  // Confirmed without a path: nothing chosen.
  ui.answer_paths({});
  EXPECT_FALSE(one.show(true, false));
}

// Every file dialog has a title: the command's own, or one for its kind of file.
TEST_F(GuiTest, EveryFileDialogHasATitleForItsKindOfFile)
{
  using dialog::FileKind;
  struct Case {
    std::initializer_list<const dialog::FileType*> types;
    bool open;
    FileKind kind;
    const char* title;
  };
  // The kind follows from both the direction and the types. Text tables are tables when read and
  // exports when written, and having krx among the types to read does not turn the tables row into
  // documents. A krx save is still a document, not an export.
  const Case cases[] = {
      {{&dialog::krx, &dialog::krd, &dialog::kvx}, true, FileKind::documents, "Open document"},
      {{&dialog::krx}, false, FileKind::documents, "Save document as"},
      {{&dialog::las}, true, FileKind::tables, "Read data from file"},
      {{&dialog::txt, &dialog::csv, &dialog::krx}, true, FileKind::tables, "Read data from file"},
      {{&dialog::pdf}, false, FileKind::exports, "Export to file"},
      {{&dialog::txt, &dialog::csv}, false, FileKind::exports, "Export to file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dialog::FileChooser files = chooser(c.types, L"well");
    EXPECT_EQ(files.kind(c.open), c.kind);
    ui.answer(wxID_CANCEL);
    EXPECT_FALSE(c.open ? files.show(true, false) : files.show_save());
    EXPECT_EQ(ui.shown().back().caption, c.title);
  }
  dialog::FileChooser titled = chooser({&dialog::krx}, L"");
  // A title set by the caller wins over the one derived from the kind, which would have been "Save
  // document as" here.
  titled.title = wxS("Save block as");
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(titled.show_save());
  EXPECT_EQ(ui.shown().back().caption, "Save block as");
}

// Each kind of file starts in the folder where a file of that kind was last chosen (the
// options keep it), with the seed's file name; a folder since removed gives way to the seed.
TEST_F(GuiTest, EachKindOfFileStartsInTheFolderLastUsedForIt)
{
  const std::filesystem::path root = testing_support::scratch_dir("folders");
  struct Case {
    const char* folder;
    std::initializer_list<const dialog::FileType*> types;
    bool open;
  };
  const Case cases[] = {
      {"documents", {&dialog::krx, &dialog::krd, &dialog::kvx}, true},
      {"logs", {&dialog::las}, true},
      {"prints", {&dialog::pdf}, false},
  };
  const auto show = [](dialog::FileChooser& files, const bool open) {
    return open ? files.show(true, false) : files.show_save();
  };
  // First pass: confirming a file in each folder is what stores that folder for its kind. The
  // folders have to exist on disk, since a missing one is passed over in favour of the seed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    dialog::FileChooser files = chooser(c.types, L"well");
    const std::filesystem::path folder = root / c.folder;
    std::filesystem::create_directories(folder);
    ui.answer_paths({(folder / "chosen").wstring()});
    EXPECT_TRUE(show(files, c.open));
  }
  // Second pass: new choosers are used, so the folder can only come from the options. Only the
  // file name of the seed survives: "/elsewhere/well.pdf" is offered as well.pdf in the prints
  // folder. The name already carries the first type's extension, so that a save has no reason to
  // alter it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::wstring name = L"well." + c.types.begin()[0]->extension.ToStdWstring();
    dialog::FileChooser files = chooser(c.types, L"/elsewhere/" + name);
    ui.answer(wxID_CANCEL);
    EXPECT_FALSE(show(files, c.open));
    EXPECT_EQ(ui.shown().back().message, wxString((root / c.folder / name).wstring()));
  }
  const krb::GuiOptions::Folders& kept = krb::options().gui.folders;
  EXPECT_EQ(kept.documents, (root / "documents").wstring());
  EXPECT_EQ(kept.tables, (root / "logs").wstring());
  EXPECT_EQ(kept.exports, (root / "prints").wstring());

  // The option still names this folder after it is deleted, so the check has to happen when the
  // dialog is shown, not when the folder is stored.
  std::filesystem::remove_all(root / "documents");
  dialog::FileChooser gone = chooser({&dialog::krx}, L"/data/well.krx");
  ui.answer(wxID_CANCEL);
  gone.show(true, false);
  EXPECT_EQ(ui.shown().back().message, "/data/well.krx");
}

TEST_F(GuiTest, SaveChangesAsksWithTheDocumentPath)
{
  // The caller gets the button's code unchanged, so it can tell "do not save" from "do not close".
  for (const int answer : {wxYES, wxNO, wxCANCEL}) {
    ui.answer(answer);
    EXPECT_EQ(dialog::ask_save_changes(wxS("logs/well.krx")), answer);
  }
  const auto& shown = ui.shown().back();
  EXPECT_EQ(shown.caption, wxS("Closing file"));
  EXPECT_EQ(shown.message, wxS("File 'logs/well.krx' modified\nDo you want to save the changes?"));
  EXPECT_EQ(shown.style, wxYES_NO | wxCANCEL);
  EXPECT_EQ(shown.parent, nullptr);
}

// The desktop service, watched: it keeps the file dialog it runs, and presses key in it once
// GTK has given it the keyboard. The timer only looks for that moment; when the dialog is still
// open long after, it is cancelled and the test fails instead of hanging.
class KeyInFileDialog : public UiService {
 public:
  // The current service is fetched into m_desktop before this object takes its place. The other
  // way round, the forwarding methods below would end up calling themselves.
  explicit KeyInFileDialog(const int key) : m_desktop(ui_service()), m_key(key)
  {
    set_ui_service(this);
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { tick(); });
  }
  // Takes this object out of service before it is gone, so later dialogs do not reach a dead
  // watcher.
  ~KeyInFileDialog() override { set_ui_service(nullptr); }

  bool pressed() const { return m_pressed; }
  bool gave_up() const { return m_gave_up; }

  void show_error(const wxString& message) override { m_desktop.show_error(message); }
  int message_box(const wxString& message, const wxString& caption, long style,
                  wxWindow* parent) override
  {
    return m_desktop.message_box(message, caption, style, parent);
  }
  int show_modal(wxDialog& dialog) override { return m_desktop.show_modal(dialog); }
  int choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths) override
  {
    // The desktop call blocks until the dialog closes, and the timer ticks inside the dialog's own
    // event loop. The pointer is therefore set before the call and cleared after it, so that tick
    // has a dialog to work on only while one is running.
    m_dialog = &dialog;
    m_timer.Start(50);
    const int code = m_desktop.choose_files(dialog, paths);
    m_timer.Stop();
    m_dialog = nullptr;
    return code;
  }
  wxDragResult drag(wxDataObject& data, wxWindow* source, int flags) override
  {
    return m_desktop.drag(data, source, flags);
  }
  void popup_menu(wxMenu& menu, wxWindow& window, const wxPoint& pos) override
  {
    m_desktop.popup_menu(menu, window, pos);
  }

 private:
  void tick()
  {
    if (!m_dialog) return;
    // Counts ticks of 50 ms, so the divisor has to match the period given to m_timer.Start. With a
    // limit of 5000 ms, say, the 101st tick would give up. The count goes on after the key is
    // pressed, which also covers a dialog that ignores the key.
    if (++m_ticks > gui_test::WaitLimitMs / 50) {
      m_gave_up = true;
      m_dialog->EndModal(wxID_CANCEL);
      return;
    }
    // The simulator types into whatever window has the keyboard, so a key sent before the dialog
    // has focus would be lost or go elsewhere.
    if (m_pressed || !gtk_window_has_toplevel_focus(GTK_WINDOW(m_dialog->GetHandle()))) return;
    // Set before the key is sent, so that a tick arriving in the meantime cannot send a second
    // one.
    m_pressed = true;
    wxUIActionSimulator().Char(m_key);
  }

  UiService& m_desktop;
  int m_key;
  wxFileDialog* m_dialog = nullptr;
  int m_ticks = 0;
  bool m_pressed = false;
  bool m_gave_up = false;
  // Declared last and so destroyed first: no tick can run once the other members are gone.
  wxTimer m_timer;
};

TEST(FileChooserScreenTest, TheGtkDialogOpensOnTheSeedAndReturnsIt)
{
  // The key is sent only when the dialog has the keyboard focus, which calls for a window manager.
  // Without one the test is run again under one, and this run ends here.
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::filesystem::path dir = testing_support::scratch_dir("save") / "logs";
  std::filesystem::create_directories(dir);
  const std::wstring seed = (dir / "well.krx").wstring();

  // The seed matches the second type, so it has to reach the dialog as well.krx and not be turned
  // into well.pdf.
  dialog::FileChooser files = chooser({&dialog::pdf, &dialog::krx}, seed);
  {
    // Each watcher gets a scope of its own: it starts with fresh flags, and the first one is out
    // of service before the second asks for the current service.
    const KeyInFileDialog escape(WXK_ESCAPE);
    EXPECT_FALSE(files.show_save());
    EXPECT_TRUE(escape.pressed());
    EXPECT_FALSE(escape.gave_up());
  }
  EXPECT_EQ(files.paths, std::vector<std::wstring>{seed});
  {
    // Return accepts the suggested name. The test never creates well.krx, so no question about
    // replacing it should come between.
    const KeyInFileDialog enter(WXK_RETURN);
    EXPECT_TRUE(files.show_save());
    EXPECT_TRUE(enter.pressed());
    EXPECT_FALSE(enter.gave_up());
  }
  EXPECT_EQ(files.paths, std::vector<std::wstring>{seed});
}

// The save dialog's question when the chosen name is taken, as GTK raises it: the program's
// own box over the dialog, titled and naming the file; Yes takes the name, No goes back to
// the dialog to choose again.
TEST_F(GuiTest, ReplacingAFileIsAskedInTheProgramsOwnBox)
{
  const std::filesystem::path folder = testing_support::scratch_dir("replace");
  const std::filesystem::path taken = folder / "well.krx";
  // The temporary stream is closed at the end of the statement, so the file is on disk before the
  // dialog looks at the folder.
  std::ofstream(taken) << "x";
  wxFileDialog dialog(nullptr, wxS("Save document as"), wxString(), wxString(), wxS("*.krx"),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // Connects the program's answer to GTK's signal, so it has to come before the signal is emitted
  // below. The dialog itself is never shown.
  dialog::ask_before_replacing(dialog);
  auto* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
  gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  gtk_file_chooser_set_current_name(chooser, "well.krx");
  // GTK reads the folder in the background: the name is known once it has.
  ASSERT_TRUE(gui_test::wait_until([&] {
    // The returned string belongs to the caller, and it is null until the name is known; g_free
    // accepts null as well.
    gchar* name = gtk_file_chooser_get_filename(chooser);
    g_free(name);
    return name != nullptr;
  }));
  const struct {
    int answer;
    GtkFileChooserConfirmation result;
  } cases[] = {{wxYES, GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME},
               {wxNO, GTK_FILE_CHOOSER_CONFIRMATION_SELECT_AGAIN}};
  for (const auto& c : cases) {
    ui.answer(c.answer);
    // Starts with a value that neither row expects, so a signal nobody answers fails the check.
    GtkFileChooserConfirmation result = GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM;
    g_signal_emit_by_name(chooser, "confirm-overwrite", &result);
    EXPECT_EQ(result, c.result) << c.answer;
    const auto& box = ui.shown().back();
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.caption, wxS("Replace file"));
    EXPECT_EQ(box.message,
              "A file named '" + taken.string() + "' already exists.\nDo you want to replace it?");
    // The box belongs to the file dialog and not to the main window, so that it stays on top of
    // the dialog it interrupts.
    EXPECT_EQ(box.parent, &dialog);
  }
}

}  // namespace
