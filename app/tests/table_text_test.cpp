// Tables as text: the clipboard in both directions (also with another process), the text
// files with their options, their code page and their failures.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>

#include "action/table_text.h"
#include "data/clipboard.h"
#include "dialog/file_chooser.h"
#include "dialog/iface/export_txt.h"
#include "dialog/provider.h"
#include "entry_point.h"
#include "error.h"
#include "harness/gui_test.h"

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::vector<std::wstring>>;

// The literal is indexed by row first, while set_cell takes the column first; swapping the two
// would transpose every expected text. A row with no cells sets nothing.
krb::Table make_table(const Cells& cells)
{
  krb::Table table;
  for (unsigned r = 0; r < cells.size(); ++r)
    for (unsigned c = 0; c < cells[r].size(); ++c)
      table.set_cell(c, r, krb::ColorCell(cells[r][c]));
  return table;
}

// Keeps the texts only, in row and column order, so that a table compares directly with a Cells
// literal. Colours are dropped, and a row of a different length shows up as a difference.
Cells texts(const krb::Table& table)
{
  Cells cells;
  for (const auto& row : table.rows) {
    cells.emplace_back();
    for (const auto& cell : row) cells.back().push_back(cell.text);
  }
  return cells;
}

// Returns the bytes undecoded, because the files compared here are in an ANSI code page and their
// line ends matter too.
std::string read_bytes(const fs::path& path)
{
  const auto bytes = io::File::read(path.wstring());
  return std::string(bytes.begin(), bytes.end());
}

// The options dialog as a user answers it; records the preset it was given.
struct ExportTxtScript {
  int code = wxID_OK;
  wchar_t separator = 0;  // 0 keeps the preset
  std::wstring empty_text;
  // Gets one entry for each set_up call, so comparing it with a one-element vector also proves
  // that the dialog was set up exactly once.
  std::vector<wchar_t> presets;
};

// Holds the test's script by reference, not as a copy: a test can change the answers between two
// saves, and every dialog made later follows them. The script has to outlive the dialog.
class ScriptedExportTxt : public dialog::ExportTxt {
 public:
  explicit ScriptedExportTxt(ExportTxtScript& script) : m_script(script) {}
  void set_up(wchar_t separator) override
  {
    // Recorded before the script can replace the separator, so this is what the command proposed
    // and not what the user chose.
    m_script.presets.push_back(separator);
    m_separator = separator;
  }
  int show_modal() override
  {
    // The scripted choice replaces the preset only here, as a user would change it while the
    // dialog is open. The caller therefore has to read separator() after show_modal.
    if (m_script.separator) m_separator = m_script.separator;
    return m_script.code;
  }
  wchar_t separator() const override { return m_separator; }
  std::wstring empty_text() const override { return m_script.empty_text; }

 private:
  ExportTxtScript& m_script;
  wchar_t m_separator = 0;
};

// Another process (xclip) takes the clipboard with the bytes of file under target; returns once
// this process sees the change, as xclip serves the selection from the background.
void put_with_xclip(const fs::path& file, const std::string& target)
{
  // Taken back first, so that the clipboard taken over below is this xclip's.
  data::copy_text(L"before xclip");
  // An ASSERT in a void helper leaves only the helper: the test that called it records the failure
  // and goes on with its own checks.
  ASSERT_EQ(gui_test::clipboard_owner(), gui_test::ClipboardOwner::this_program) << target;
  // The quotes around the target are needed: in text/plain;charset=utf-8 the shell would otherwise
  // end the command at the semicolon.
  const gui_test::Run peer =
      gui_test::run("xclip -selection clipboard -t '" + target + "' -i '" + file.string() + "'");
  ASSERT_EQ(peer.status, 0) << peer.err;
  ASSERT_TRUE(gui_test::wait_until_clipboard_taken()) << target;
  // Checks the change through data::paste_text as well, since that is the text the marker was
  // copied for; the marker coming back would mean the old contents are still being read.
  EXPECT_NE(data::paste_text(), L"before xclip") << target;
}

// The script is declared before the provider whose factory uses it, so it is built first and
// destroyed last. Each test gets a new fixture and so starts from the default answers.
class TableTextTest : public gui_test::GuiTest {
 protected:
  ExportTxtScript script;
  dialog::ScopedProvider<dialog::ExportTxt> provider{
      [this](wxWindow*) { return std::make_unique<ScriptedExportTxt>(script); }};
};

// The red cell shows that colours leave no trace in the copied text. The text is read back twice,
// in this process and by xclip, because a copy that works only inside the program would pass the
// first check alone.
TEST_F(TableTextTest, CopyPutsTabSeparatedLinesThatAnotherProcessReads)
{
  krb::Table table = make_table({{L"a", L"b", L"c"}, {L"d", L"e", L"f"}});
  table.rows[0][1].color = gx::Color::RED;
  action::table_to_clipboard(table);
  EXPECT_EQ(data::paste_text(), L"a\tb\tc\nd\te\tf\n");
  const gui_test::Run other = gui_test::run("xclip -selection clipboard -o");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.out, "a\tb\tc\nd\te\tf\n");
}

// The cases fix the order of preference: a tab beats semicolon and comma, a semicolon beats a
// comma, a comma beats a space. Only without any of them do runs of spaces separate, so "a   b  c"
// gives three cells, and the shorter line "d e" is filled up with an empty third cell.
TEST_F(TableTextTest, PasteFindsTheSeparatorInTheFirstThousandCharacters)
{
  struct Case {
    std::wstring text;
    Cells cells;
  };
  // Exactly fills the searched part: the characters at 0 to 999 are all x, so the tab that follows
  // at index 1000 is the first one not looked at. It then stays inside the first cell.
  const std::wstring filler(1000, L'x');
  const Case cases[] = {
      {L"a;b\tc\nd,e\tf", {{L"a;b", L"c"}, {L"d,e", L"f"}}},
      {L"a,b;c\n", {{L"a,b", L"c"}}},
      {L"a b,c\n", {{L"a b", L"c"}}},
      {L"a   b  c\nd e", {{L"a", L"b", L"c"}, {L"d", L"e", L""}}},
      {L"глина\tпесок", {{L"глина", L"песок"}}},
      // A tab past the first 1000 characters decides nothing: runs of spaces separate.
      {filler + L"\ty z", {{filler + L"\ty", L"z"}}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    data::copy_text(c.text);
    const krb::Table table = action::table_from_clipboard();
    // The message is cut to 20 characters, or the case with the filler would print over a
    // thousand.
    EXPECT_EQ(texts(table), c.cells) << io::Encoding::wide_to_utf8(c.text.substr(0, 20));
    for (const auto& row : table.rows)
      for (const auto& cell : row) {
        EXPECT_EQ(cell.color, gx::Color::BLACK);
        EXPECT_EQ(cell.back_color, gx::Color::WHITE);
      }
  }
}

TEST_F(TableTextTest, EmptyClipboardGivesAnEmptyTable)
{
  // A bitmap replaces whatever text an earlier test left, so the clipboard is not empty as such
  // but holds nothing that can be read as text.
  ASSERT_TRUE(data::set_clipboard(new wxBitmapDataObject(wxBitmap(4, 4))));
  const krb::Table table = action::table_from_clipboard();
  EXPECT_EQ(table.row_count(), 0u);
  EXPECT_EQ(table.col_count(), 0u);
  EXPECT_EQ(table.default_cell().back_color, gx::Color::WHITE);
}

// 100,000 lines of 99 characters and a line end make 10,000,000 bytes. Checking the last row's
// text as well as the count would show a transfer that was cut short, and the final line end must
// not add a row.
TEST_F(TableTextTest, HugeTextWithoutSeparatorsIsOneColumn)
{
  const std::string line(99, 'x');
  const fs::path file = testing_support::scratch_dir("huge") / "text";
  {
    // The inner block frees this string before the paste builds its own copies of the text.
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += line + "\n";
    io::File::write(file.wstring(), text.data(), text.size());
  }
  put_with_xclip(file, "UTF8_STRING");
  const krb::Table table = action::table_from_clipboard();
  EXPECT_EQ(table.col_count(), 1u);
  EXPECT_EQ(table.row_count(), 100'000u);
  EXPECT_EQ(table.rows.back()[0].text, std::wstring(99, L'x'));
}

TEST_F(TableTextTest, NulAndInvalidUtf8AreReadWithoutACrash)
{
  // The length is given because the constructor from a pointer alone would stop at the NUL and
  // copy just "a". The six characters are a, NUL, b, tab, c and the line end. The check allows one
  // row or none, so it doesn't fix how much survives the NUL.
  data::copy_text(std::wstring(L"a\0b\tc\n", 6));
  const krb::Table with_nul = action::table_from_clipboard();
  EXPECT_LE(with_nul.row_count(), 1u);

  const fs::path file = testing_support::scratch_dir("bytes") / "text";
  // Several kinds of broken UTF-8: the bytes ff and fe, which never occur in it, a lead byte c3
  // with no continuation, a lone continuation byte 80, and a three-byte sequence cut after e2 82.
  // There are two lines, hence at most two rows below.
  const std::string bytes = "ok\t\xff\xfe\xc3\n\x80z\t\xe2\x82\n";
  io::File::write(file.wstring(), bytes.data(), bytes.size());
  for (const char* target : {"UTF8_STRING", "STRING", "text/plain;charset=utf-8"}) {
    put_with_xclip(file, target);
    const krb::Table table = action::table_from_clipboard();
    EXPECT_LE(table.row_count(), 2u) << target;
    // A target may yield no rows at all, but if there are any, the valid text before the first bad
    // byte has to be intact.
    if (table.row_count() > 0) {
      EXPECT_EQ(table.rows[0][0].text, L"ok") << target;
    }
  }
}

// Letter case in the extension makes no difference, and only csv proposes the semicolon. This
// function writes text under an xls name too, unlike save_table_file, which refuses that name.
TEST_F(TableTextTest, SaveTextPresetsTheSeparatorByTheExtension)
{
  const fs::path dir = testing_support::scratch_dir("out");
  const krb::Table table = make_table({{L"1", L"2"}});
  struct Case {
    std::string name;
    wchar_t preset;
    std::string written;
  };
  const Case cases[] = {
      {"well.CSV", L';', "1;2\n"},
      {"well.csv", L';', "1;2\n"},
      {"well.txt", L'\t', "1\t2\n"},
      {"well.xls", L'\t', "1\t2\n"},
  };
  for (const Case& c : cases) {
    // Without this the second pass would compare two recorded presets with one.
    script.presets.clear();
    EXPECT_TRUE(action::save_table_text(table, (dir / c.name).wstring()));
    EXPECT_EQ(script.presets, std::vector<wchar_t>{c.preset}) << c.name;
    EXPECT_EQ(read_bytes(dir / c.name), c.written) << c.name;
  }
  // The choice stays in the script, so it is set after the loop. It has to win over the semicolon
  // proposed for csv.
  script.separator = L',';
  EXPECT_TRUE(action::save_table_text(table, (dir / "comma.csv").wstring()));
  EXPECT_EQ(read_bytes(dir / "comma.csv"), "1,2\n");
}

// The dash stands in for empty cells in the file only; the table is compared again after saving to
// show that the replacement was not made in its cells.
TEST_F(TableTextTest, SaveTextWritesDashesInAnsiAndLeavesTheTableAlone)
{
  const fs::path dir = testing_support::scratch_dir("out");
  const krb::Table table = make_table({{L"глина", L""}, {L"", L"Песок ё"}});
  script.empty_text = L"-";
  const fs::path path = dir / "rocks.txt";
  ASSERT_TRUE(action::save_table_text(table, path.wstring()));
  EXPECT_EQ(texts(table), (Cells{{L"глина", L""}, {L"", L"Песок ё"}}));
  // The expected bytes come from iconv and not from the program's own encoder, which could repeat
  // the same mistake on both sides. Both are compared as hex, with the line breaks removed because
  // xxd wraps long output.
  const gui_test::Run iconv = gui_test::run(
      "printf 'глина\\t-\\n-\\tПесок ё\\n' | iconv -f UTF-8 -t CP1251 | xxd -p | tr -d '\\n'");
  ASSERT_EQ(iconv.status, 0) << iconv.err;
  const gui_test::Run ours = gui_test::run("xxd -p '" + path.string() + "' | tr -d '\\n'");
  EXPECT_EQ(ours.out, iconv.out);
}

TEST_F(TableTextTest, SaveTextCancelledWritesNothing)
{
  const fs::path path = testing_support::scratch_dir("out") / "well.txt";
  script.code = wxID_CANCEL;
  EXPECT_FALSE(action::save_table_text(make_table({{L"a"}}), path.wstring()));
  EXPECT_FALSE(fs::exists(path));
}

// Saves fail in three ways: two injected faults, one reached through save_table_file, and a folder
// that does not exist. Each has to show one error, and after both faults the old contents must
// still be there.
TEST_F(TableTextTest, FailedWriteIsOneErrorAndKeepsTheOlderFile)
{
  const fs::path dir = testing_support::scratch_dir("out");
  const fs::path path = dir / "well.txt";
  io::File::write(path.wstring(), "old", 3);
  const krb::Table table = make_table({{L"new"}});
  io::File::inject_write_fault(io::File::FaultAtRename);
  EXPECT_FALSE(guarded([&] { action::save_table_text(table, path.wstring()); }));
  EXPECT_EQ(read_bytes(path), "old");
  io::File::inject_write_fault(4);
  dialog::FileChooser chooser;
  chooser.types = {dialog::txt};
  chooser.paths = {path.wstring()};
  EXPECT_FALSE(guarded([&] { action::save_table_file(table, chooser); }));
  EXPECT_EQ(read_bytes(path), "old");
  EXPECT_FALSE(
      guarded([&] { action::save_table_text(table, (dir / "no/such/well.txt").wstring()); }));
  ASSERT_EQ(ui.shown().size(), 3u);
  for (const auto& shown : ui.shown()) EXPECT_EQ(shown.kind, "error");
  // Only well.txt may be in the folder: no partly written file is left behind, and the missing
  // folders were not created on the way.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TableTextTest, SaveFileChoosesTheSeparatorByTypeAndRefusesOthers)
{
  const fs::path dir = testing_support::scratch_dir("out");
  const krb::Table table = make_table({{L"a", L""}, {L"б", L"c"}});
  struct Case {
    std::string name;
    std::string written;  // empty: refused
  };
  // б is the single byte e1 in code page 1251, so the cases check the encoding together with the
  // separator. The extension is again compared without regard to case.
  const Case cases[] = {{"t.txt", "a\t\n\xe1\tc\n"}, {"t.CSV", "a;\n\xe1;c\n"}, {"t.xls", ""}};
  for (const Case& c : cases) {
    dialog::FileChooser chooser;
    chooser.types = {dialog::txt, dialog::csv, dialog::krx};
    chooser.paths = {(dir / c.name).wstring()};
    if (c.written.empty()) {
      // Caught here and not through guarded, so that the exception's type and message can be
      // checked directly. Reaching ADD_FAILURE means that nothing was thrown.
      try {
        action::save_table_file(table, chooser);
        ADD_FAILURE() << c.name << " was written";
      } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Can't save this format as table");
      }
      EXPECT_FALSE(fs::exists(dir / c.name));
    } else {
      action::save_table_file(table, chooser);
      EXPECT_EQ(read_bytes(dir / c.name), c.written) << c.name;
    }
  }
}

}  // namespace
