// The document values commands on a document page: copying, the parameters dialog, pasting
// and importing, each change one step.

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <krb/document/document.h>
#include <krb/key_values.h>
#include <krb/table.h>

#include "action/values.h"
#include "command_page.h"
#include "data/clipboard.h"
#include "dialog/iface/table_import.h"
#include "dialog/iface/values.h"
#include "dialog/provider.h"
#include "entry_point.h"

namespace {

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Goes through set_value pair by pair, so the result follows that method's rules instead of being
// a raw copy of the list.
krb::KeyValues values_of(const Pairs& pairs)
{
  krb::KeyValues values;
  for (const auto& [key, value] : pairs) values.set_value(key, value);
  return values;
}

// The order of the two pairs matters: the tests compare the copied text and pairs() in sequence.
std::unique_ptr<krb::Document> sample()
{
  auto document = std::make_unique<krb::Document>();
  document->values() = values_of({{L"Well", L"12"}, {L"Field", L"North"}});
  return document;
}

// The import dialog: confirms or cancels; on import, the values target takes one pair.
struct ScriptedImport : dialog::TableImport {
  explicit ScriptedImport(int answer) : m_answer(answer) {}
  void set_up(const std::wstring&, krb::Block&) override {}
  void set_up(const krb::Table&, krb::Block&) override {}
  // Keeps only a pointer to the target list, which therefore has to outlive the dialog. The text
  // form leaves m_rows at 0.
  void set_up(const std::wstring&, krb::KeyValues& values) override { m_values = &values; }
  void set_up(const krb::Table& table, krb::KeyValues& values) override
  {
    m_values = &values;
    // The row count is the trace of the table that do_import later writes under "rows", so a test
    // can tell which table arrived.
    m_rows = table.row_count();
  }
  int show_modal() override { return m_answer; }
  // Needs one of the two set_up calls for key values first; m_values is null until then.
  void do_import() override { m_values->set_value(L"rows", std::to_wstring(m_rows)); }
  int m_answer;
  krb::KeyValues* m_values = nullptr;
  unsigned m_rows = 0;
};

class ValuesCommandsTest : public command_test::CommandPageTest {};

TEST_F(ValuesCommandsTest, CopyingGivesOneLinePerPair)
{
  open(sample());
  action::copy_values(document());
  // A tab parts key and value, and the last pair ends with a line break too.
  EXPECT_EQ(data::paste_text(), L"Well\t12\nField\tNorth\n");
  expect_no_step();
}

TEST_F(ValuesCommandsTest, TheParametersDialogRecordsOneStepWhenConfirmed)
{
  struct Dialog : dialog::Values {
    explicit Dialog(int answer) : m_answer(answer) {}
    // Takes a copy, so the edit in values() cannot touch the document before the command applies
    // it.
    void set_up(const krb::KeyValues& values) override { m_values = values; }
    int show_modal() override { return m_answer; }
    krb::KeyValues values() const override
    {
      krb::KeyValues edited = m_values;
      edited.set_value(L"Date", L"2026");
      return edited;
    }
    int m_answer;
    krb::KeyValues m_values;
  };
  open(sample());
  // The provider's lambda captures answer by reference, so changing it later turns the next dialog
  // from cancelling to confirming without a new provider.
  int answer = wxID_CANCEL;
  const dialog::ScopedProvider<dialog::Values> parameters(
      [&](wxWindow*) { return std::make_unique<Dialog>(answer); });
  EXPECT_FALSE(action::edit_values(document()));
  expect_no_step();
  EXPECT_FALSE(action::is_modified());
  answer = wxID_OK;
  EXPECT_TRUE(action::edit_values(document()));
  expect_one_step(L"changing values");
  // The new key lands behind the existing ones, whose order stays.
  EXPECT_EQ(document().values().pairs(),
            (Pairs{{L"Well", L"12"}, {L"Field", L"North"}, {L"Date", L"2026"}}));
}

TEST_F(ValuesCommandsTest, ImportingFromADocumentMergesByKey)
{
  {
    // The block ends the source document's life before the import, so the values can only come
    // from the saved file.
    krb::Document other;
    other.values() = values_of({{L"WELL", L"7"}, {L"Date", L"2026"}, {L"", L"x"}});
    other.values().set_value(L"Empty", L"");
    other.save_krx(file("other.krx"));
  }
  open(sample());
  ui.answer_paths({file("other.krx")});
  action::import_values(document());
  expect_one_step(L"importing");
  // "WELL" meets "Well" regardless of case: the value becomes 7, while the spelling and place of
  // the existing key stay. "Date" is appended; the pair with an empty key and the one with an
  // empty value do not arrive.
  EXPECT_EQ(document().values().pairs(),
            (Pairs{{L"Well", L"7"}, {L"Field", L"North"}, {L"Date", L"2026"}}));

  // Into a list only: nothing recorded.
  krb::KeyValues list;
  ui.answer_paths({file("other.krx")});
  EXPECT_TRUE(action::import_values_into(list));
  // With no "Well" in the target to match, the key keeps the spelling of the file.
  EXPECT_EQ(list.pairs(), (Pairs{{L"WELL", L"7"}, {L"Date", L"2026"}}));
  // The single step is the one from the document import above.
  EXPECT_EQ(action::undo_count(), 1u);
}

TEST_F(ValuesCommandsTest, TableImportsAndPastesGoThroughTheImportDialog)
{
  open(sample());
  int answer = wxID_CANCEL;
  const dialog::ScopedProvider<dialog::TableImport> import(
      [&](wxWindow*) { return std::make_unique<ScriptedImport>(answer); });
  {
    // The stream has to close at the end of the block, so that the line is in the file before the
    // import reads it.
    std::ofstream out(wxString(file("values.csv")).utf8_string());
    out << "Well;12\n";
  }
  ui.answer_paths({file("values.csv")});
  action::import_values(document());
  // The file was read and the dialog came up, but its cancel has to leave the document without a
  // step and unmodified.
  expect_no_step();
  EXPECT_FALSE(action::is_modified());

  answer = wxID_OK;
  ui.answer_paths({file("values.csv")});
  action::import_values(document());
  expect_one_step(L"importing");

  // Two lines of two cells: the scripted dialog receives a table of 2 rows and stores "2" under
  // "rows".
  data::copy_text(L"a\tb\nc\td\n");
  action::paste_values(document());
  EXPECT_EQ(action::undo_name(), L"pasting");
  EXPECT_EQ(document().values().get_value(L"rows"), L"2");
  EXPECT_EQ(events(), 1);
}

TEST_F(ValuesCommandsTest, UnreadableSourcesChangeNothing)
{
  open(sample());
  {
    std::ofstream out(wxString(file("broken.krx")).utf8_string());
    out << "no zip";
  }
  // Three ways to fail: a file with the wrong content, and two names that this test never writes.
  const struct {
    const char* name;
  } cases[] = {{"broken.krx"}, {"values.foo"}, {"missing.krd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.answer_paths({file(c.name)});
    // The failure has to leave import_values as an exception; guarded turns it into a false result
    // and an error message.
    EXPECT_FALSE(guarded([&] { action::import_values(document()); }));
    EXPECT_EQ(ui.shown().back().kind, "error");
  }
  expect_no_step();
  EXPECT_EQ(document().values().pairs(), (Pairs{{L"Well", L"12"}, {L"Field", L"North"}}));
}

}  // namespace
