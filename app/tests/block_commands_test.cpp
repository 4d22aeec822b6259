// The block, table-track and curves commands that ask nothing or one prompt, as one table:
// each row names the block, the answer, the step it records and the change. Then the import
// and paste brackets, the block pickers and the bad answers of the max depth.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/floating/ranges.h>
#include <io/encoding.h>
#include <io/error.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/text_range.h>
#include <wx/listbox.h>

#include "action/block.h"
#include "action/curves.h"
#include "action/pick.h"
#include "action/table.h"
#include "command_test.h"
#include "data/clipboard.h"
#include "dialog/iface/table_import.h"
#include "dialog/provider.h"
#include "entry_point.h"

namespace {

using command_test::krx_form;
using command_test::type_text;

// A header with a table; a body with a text track (two intervals 10-20 with a payload and
// 20-30 without), a table track of two rows, a curves track with GR and SP, a mark and a
// statistics range, and a table track without rows.
std::unique_ptr<krb::Document> sample()
{
  auto doc = std::make_unique<krb::Document>();
  auto& header = static_cast<krb::Header&>(doc->append(std::make_unique<krb::Header>()));
  header.append(std::make_unique<krb::HeaderTable>());
  auto& body = static_cast<krb::Body&>(doc->append(std::make_unique<krb::Body>()));
  auto& text = static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
  auto* payload = new krb::TextRange;
  payload->set_text(L"sand");
  text.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
  // Starts at the first interval's end, so the two share the edge at 20 and cover 10 to 30 without
  // a gap.
  text.ranges().insert({20, 30}, gx::Range::EMPTY, nullptr);
  auto& table = static_cast<krb::BodyTable&>(body.append(std::make_unique<krb::BodyTable>()));
  table.ranges().insert({10, 20}, gx::Range::EMPTY,
                        new krb::TableRowRange({krb::ColorCell(L"a"), krb::ColorCell(L"b")}));
  table.ranges().insert({20, 25}, gx::Range::EMPTY,
                        new krb::TableRowRange({krb::ColorCell(L"c"), krb::ColorCell(L"d")}));
  auto& curves = static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
  for (const wchar_t* name : {L"GR", L"SP"}) {
    auto* curve = new krb::curve::SDiagramm(name, 1.0);
    for (int i = 0; i < 5; ++i) curve->edit_data().add(10 + i, i);
    curves.curves().push_back(curve);
  }
  curves.marks().emplace_back(12.0, L"mark");
  curves.ranges().insert({10, 12}, gx::Range::EMPTY, new krb::CurveRange);
  auto& empty = static_cast<krb::BodyTable&>(body.append(std::make_unique<krb::BodyTable>()));
  // A name of its own, because the block picker's test tells the two tables apart by name.
  empty.set_name(L"Empty table");
  return doc;
}

// Looks the block up by type in document order, counting from zero: nth<krb::BodyTable>(doc, 1) is
// the table without rows. The commands below call it on the document they are given, since each
// row of the test opens a new one.
template <class T>
T& nth(krb::Document& doc, std::size_t n = 0)
{
  // The checked access throws when the document has too few such blocks, instead of giving a bad
  // reference.
  return *krb::collect_blocks<T>(doc).at(n);
}
krb::Body& body(krb::Document& doc)
{
  return nth<krb::Body>(doc);
}

class BlockCommandsTest : public command_test::CommandTest {};

// Runs each row on a fresh sample. A row with a step must leave one undo step of that name and one
// event, show its change, and return to the original form on undo. A row without a step must leave
// the document, the undo list and the event count as they were.
TEST_F(BlockCommandsTest, SimpleCommandsRecordOneStepOrNothing)
{
  using Doc = krb::Document;
  struct Row {
    const char* what;
    std::function<void(gui_test::ScriptedUiService&)> answer;  // null: nothing asked
    std::function<void(Doc&)> command;
    const wchar_t* step;                // null: nothing recorded
    // Required whenever step is set: the loop calls it without a check, and calling an empty
    // std::function throws.
    std::function<bool(Doc&)> changed;  // checked when a step is recorded
  };
  const auto cancel = [](gui_test::ScriptedUiService& ui) { ui.answer(wxID_CANCEL); };
  const auto typed = [](const char* text) {
    return
        [text](gui_test::ScriptedUiService& ui) { ui.answer(type_text(wxString::FromUTF8(text))); };
  };
  // Some rows fix fine distinctions. Renaming to the same or to an empty name records nothing, and
  // neither does a max depth of 30.0005, which is 0.0005 from the current 30. On the table without
  // rows, clear_ranges still records a step while clear_table does not. The two distributing rows
  // return true from their check, so they rely on the step, the event and the undo alone.
  const Row rows[] = {
      {"toggle border", nullptr, [](Doc& d) { action::toggle_border(nth<krb::BodyText>(d)); },
       L"changing border", [](Doc& d) { return !nth<krb::BodyText>(d).border(); }},
      {"rename cancelled", cancel, [](Doc& d) { action::rename_block(nth<krb::HeaderTable>(d)); },
       nullptr, nullptr},
      {"rename same", typed("Table"),
       [](Doc& d) { action::rename_block(nth<krb::HeaderTable>(d)); }, nullptr, nullptr},
      {"rename empty", typed(""), [](Doc& d) { action::rename_block(nth<krb::HeaderTable>(d)); },
       nullptr, nullptr},
      {"rename", typed("Глубины"), [](Doc& d) { action::rename_block(nth<krb::HeaderTable>(d)); },
       L"renaming", [](Doc& d) { return nth<krb::HeaderTable>(d).name() == L"Глубины"; }},
      {"distribute", nullptr, [](Doc& d) { action::distribute_ranges(nth<krb::BodyText>(d)); },
       L"distributing", [](Doc&) { return true; }},
      {"undistribute", nullptr, [](Doc& d) { action::undistribute_ranges(nth<krb::BodyTable>(d)); },
       L"distributing", [](Doc&) { return true; }},
      {"clear range", nullptr,
       [](Doc& d) { action::clear_range(*nth<krb::BodyText>(d).ranges().first_range()); },
       L"clearing",
       [](Doc& d) {
         const auto& ranges = nth<krb::BodyText>(d).ranges();
         // The payload is gone but the outer edges stay at 10 and 30: clearing one range empties
         // it without removing its interval.
         return ranges.first_range() && !ranges.first_range()->data() &&
                ranges.first_edge()->value() == 10 && ranges.last_edge()->value() == 30;
       }},
      {"clear ranges", nullptr, [](Doc& d) { action::clear_ranges(nth<krb::BodyText>(d)); },
       L"clearing", [](Doc& d) { return !nth<krb::BodyText>(d).ranges().first_edge(); }},
      {"clear empty ranges", nullptr,
       [](Doc& d) { action::clear_ranges(nth<krb::BodyTable>(d, 1)); }, L"clearing",
       [](Doc& d) { return !nth<krb::BodyTable>(d, 1).ranges().first_edge(); }},
      {"max depth cancelled", cancel, [](Doc& d) { action::set_max_depth(body(d)); }, nullptr,
       nullptr},
      {"max depth within 0.001", typed("30.0005"), [](Doc& d) { action::set_max_depth(body(d)); },
       nullptr, nullptr},
      {"max depth", typed("45"), [](Doc& d) { action::set_max_depth(body(d)); },
       L"Changing max depth",
       [](Doc& d) { return std::isnan(body(d).depth().min) && body(d).depth().max == 45; }},
      {"add item", nullptr,
       [](Doc& d) {
         // The new item's interval begins at 30, below the table's last row, which ends at 25.
         action::add_item(nth<krb::BodyTable>(d), std::make_unique<krb::BodyColors>(), {30, 40});
       },
       L"adding item",
       [](Doc& d) {
         // Searches inside the table, not the whole document, so the item counts only if it was
         // added there.
         const auto colors = krb::collect_blocks<krb::BodyColors>(nth<krb::BodyTable>(d));
         return colors.size() == 1;
       }},
      {"add column before", nullptr,
       [](Doc& d) {
         // The body's columns are text, table, curves and empty table. Inserting before the table
         // puts the new block at index 1, which the check reads.
         action::add_column(body(d), std::make_unique<krb::EmptyBlock>(), &nth<krb::BodyTable>(d));
       },
       L"adding column",
       [](Doc& d) { return dynamic_cast<krb::EmptyBlock*>(&body(d)[1]) != nullptr; }},
      {"add column elsewhere", nullptr,
       [](Doc& d) {
         // The given neighbour is the header's table, which is no column of this body, so the new
         // column goes to the end.
         action::add_column(body(d), std::make_unique<krb::EmptyBlock>(),
                            &nth<krb::HeaderTable>(d));
       },
       L"adding column",
       [](Doc& d) {
         return dynamic_cast<krb::EmptyBlock*>(&body(d)[body(d).count() - 1]) != nullptr;
       }},
      {"clear curves", nullptr, [](Doc& d) { action::clear_curves(nth<krb::BodyCurves>(d)); },
       L"clearing",
       [](Doc& d) {
         const auto& c = nth<krb::BodyCurves>(d);
         return c.curves().empty() && c.marks().empty() && !c.ranges().first_edge();
       }},
      {"clear table", nullptr, [](Doc& d) { action::clear_table(nth<krb::BodyTable>(d)); },
       L"clearing", [](Doc& d) { return !nth<krb::BodyTable>(d).ranges().first_edge(); }},
      {"clear empty table", nullptr, [](Doc& d) { action::clear_table(nth<krb::BodyTable>(d, 1)); },
       nullptr, nullptr},
      {"remove curve", nullptr,
       [](Doc& d) {
         auto& track = nth<krb::BodyCurves>(d);
         // The first curve is GR, so the check expects SP alone to remain.
         action::remove_curve(track, track.curves()[0]);
       },
       L"removing",
       [](Doc& d) {
         const auto& c = nth<krb::BodyCurves>(d).curves();
         return c.size() == 1 && c[0].name() == L"SP";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    open(sample());
    // The whole document in its saved form, so the comparison after undo also catches a change
    // outside the block the command was given.
    const std::string before = krx_form(document());
    // Reading the count also resets it; this call drops what opening the document may have raised,
    // so the checks below see the command's events.
    events();
    // The answer has to be queued before the command runs, because the command asks for it while
    // running.
    if (row.answer) row.answer(ui);
    row.command(document());
    if (!row.step) {
      EXPECT_EQ(action::undo_count(), 0u);
      EXPECT_EQ(events(), 0);
      EXPECT_EQ(krx_form(document()), before);
      continue;
    }
    EXPECT_EQ(action::undo_count(), 1u);
    EXPECT_EQ(action::undo_name(), row.step);
    EXPECT_EQ(events(), 1);
    EXPECT_TRUE(row.changed(document()));
    action::undo();
    EXPECT_EQ(krx_form(document()), before);
  }
}

TEST_F(BlockCommandsTest, MaxDepthShowsTheLaidOutBottomAndRefusesBadEnds)
{
  open(sample());
  krb::Body& b = body(document());
  // The sample sets no max depth, so this bottom comes from the contents: the deepest interval
  // ends at 30.
  ASSERT_EQ(b.scaler().range().max, 30);
  wxString shown;
  ui.answer([&shown](wxDialog& dialog) {
    shown = dynamic_cast<wxTextEntryDialog&>(dialog).GetValue();
    return wxID_OK;
  });
  // Accepting the offered 30 unchanged is no change, so the command returns false although the
  // user pressed OK.
  EXPECT_FALSE(action::set_max_depth(b));
  EXPECT_EQ(shown, "30");

  // With an explicit start, an end at or above it, or no finite end, is refused with one
  // "Error" (the prompt's own for a text it cannot read) and no step.
  b.set_depth({20, gx::NaN});
  // An end equal to the start, one above it, and one that is not finite.
  for (const char* bad : {"20", "5", "inf"}) {
    const std::size_t before = ui.shown().size();
    ui.answer(type_text(bad));
    guarded([&] { action::set_max_depth(b); });
    // Two more entries for each bad answer: the prompt and then the error.
    ASSERT_EQ(ui.shown().size(), before + 2) << bad;
    EXPECT_EQ(ui.shown().back().kind, "error") << bad;
  }
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(events(), 0);
  // Half a unit below the start is enough: the end has to be greater than 20, with no larger
  // minimum height.
  ui.answer(type_text("20.5"));
  EXPECT_TRUE(action::set_max_depth(b));
  EXPECT_EQ(b.depth().max, 20.5);
}

// The import dialog as the user ends it; records how it was set up and what it wrote.
struct ImportScript {
  int code = wxID_OK;
  std::vector<std::string> calls;
  krb::Table pasted;
  // Makes the set-up from a file throw, as for a file that cannot be read.
  bool fail_set_up = false;
};

// Keeps its results in the script, which the test owns, because every command gets a new dialog
// from the provider and the test reads the results afterwards. The set_up calls that take a block
// remember it, and do_import then changes that block.
class ScriptedImport : public dialog::TableImport {
 public:
  explicit ScriptedImport(ImportScript& script) : m_script(script) {}
  void set_up(const std::wstring& path, krb::Block& block) override
  {
    // Thrown before anything is recorded or remembered, so a failed set-up leaves no trace in the
    // script.
    if (m_script.fail_set_up) throw io::Error(L"Can't open file " + path);
    m_script.calls.push_back("file " + io::Encoding::wide_to_utf8(path));
    m_block = &block;
  }
  void set_up(const krb::Table& table, krb::Block& block) override
  {
    m_script.calls.push_back("paste");
    m_script.pasted = table;
    m_block = &block;
  }
  // The two key-value forms record the call but leave m_block null, so do_import, which
  // dereferences it, must not follow them.
  void set_up(const std::wstring&, krb::KeyValues&) override { m_script.calls.push_back("values"); }
  void set_up(const krb::Table&, krb::KeyValues&) override { m_script.calls.push_back("values"); }
  int show_modal() override { return m_script.code; }
  void do_import() override
  {
    m_script.calls.push_back("import");
    // A simple change to the block in place of real imported data.
    m_block->set_name(L"imported");
  }

 private:
  ImportScript& m_script;
  krb::Block* m_block = nullptr;
};

TEST_F(BlockCommandsTest, ImportAndPasteRecordOneStepUnlessCancelled)
{
  ImportScript script;
  dialog::ScopedProvider<dialog::TableImport> provider(
      [&script](wxWindow*) { return std::make_unique<ScriptedImport>(script); });
  open(sample());
  krb::BodyTable& table = nth<krb::BodyTable>(document());
  // Two lines of two cells, which the paste command reads from the clipboard; the parsed table is
  // checked further down.
  data::copy_text(L"1;2\n3;4\n");
  struct Case {
    int code;
    bool paste;
    const wchar_t* step;
  };
  // Cancel gives up both commands without a step. For a file, closing the dialog counts like OK:
  // the import is done and recorded.
  const Case cases[] = {{wxID_CANCEL, true, nullptr},
                        {wxID_CANCEL, false, nullptr},
                        {wxID_OK, true, L"pasting"},
                        {wxID_OK, false, L"importing"},
                        {wxID_CLOSE, false, L"importing"}};
  for (const Case& c : cases) {
    // Assigned anew rather than replaced by another object, because the provider's function holds
    // a reference to this one.
    script = ImportScript();
    script.code = c.code;
    // The same document stays open through all cases and its steps add up, so each case compares
    // with the count before it.
    const unsigned steps = action::undo_count();
    events();
    if (c.paste)
      EXPECT_EQ(action::paste_block_data(table), c.step != nullptr);
    else
      action::import_table_file(table, L"/data/well.xlsx");
    if (!c.step) {
      EXPECT_EQ(action::undo_count(), steps);
      EXPECT_EQ(events(), 0);
      continue;
    }
    EXPECT_EQ(action::undo_count(), steps + 1);
    EXPECT_EQ(action::undo_name(), c.step);
    EXPECT_EQ(events(), 1);
    // The import comes last, after the dialog was set up and shown.
    EXPECT_EQ(script.calls.back(), "import");
  }
  // The script still holds the last case, an import from a file, so its first call is the set-up
  // with that path.
  EXPECT_EQ(script.calls.front(), "file /data/well.xlsx");
  script = ImportScript();
  script.code = wxID_OK;
  EXPECT_TRUE(action::paste_block_data(table));
  EXPECT_EQ(script.pasted.row_count(), 2u);
  // Row and cell count from zero: the second cell of "3;4" is 4.
  EXPECT_EQ(script.pasted.rows[1][1].text, L"4");
  // Drops the paste's event, so the check after the failed import starts from zero.
  events();

  // A file the dialog cannot read: its error before any step.
  script = ImportScript();
  script.fail_set_up = true;
  const unsigned steps = action::undo_count();
  EXPECT_FALSE(guarded([&] { action::import_table_file(table, L"/data/bad.xls"); }));
  EXPECT_EQ(action::undo_count(), steps);
  EXPECT_EQ(events(), 0);
  // The error is the first box in this test: the scripted import dialog does not go through the
  // recorded user interface.
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "error");
}

TEST_F(BlockCommandsTest, SelectBlockAsksOnlyAmongSeveral)
{
  // Searched directly without being opened, since picking a block needs nothing but the document.
  auto doc = sample();
  // None: no dialog.
  EXPECT_EQ(action::select_block<krb::BodyRock>(*doc), nullptr);
  // One: taken at once.
  const krb::Document& constant = *doc;
  // With a const document the block type is const as well, so the picker also serves callers that
  // may not change the document.
  EXPECT_EQ(action::select_block<const krb::BodyCurves>(constant), &nth<krb::BodyCurves>(*doc));
  EXPECT_EQ(action::select_block<krb::Header>(*doc), &nth<krb::Header>(*doc));
  // Several: the names in document order; the second row chosen, then Cancel.
  wxArrayString names;
  // The names are copied while the dialog is open, because it cannot be reached after select_block
  // returns.
  ui.answer([&names](wxDialog& dialog) {
    auto& select = dynamic_cast<dialog::SelectItemDlg&>(dialog);
    names = select.list()->GetStrings();
    EXPECT_EQ(dialog.GetTitle(), "Select block");
    // Rows count from zero, so this is the second table, the one without rows.
    select.list()->SetSelection(1);
    return wxID_OK;
  });
  EXPECT_EQ(action::select_block<krb::BodyTable>(*doc), &nth<krb::BodyTable>(*doc, 1));
  // Stops the test here if the count is wrong, before the names are read by index.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Table");
  EXPECT_EQ(names[1], "Empty table");
  ui.answer(wxID_CANCEL);
  EXPECT_EQ(action::select_block<krb::BodyTable>(*doc), nullptr);
  // Five picks were made but two dialogs shown: those with no match or a single one asked nothing.
  EXPECT_EQ(ui.shown().size(), 2u);
}

}  // namespace
