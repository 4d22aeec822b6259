// The rock column, depth ruler and graphics track commands on documents held by
// real pages: renaming a glyph's uses, the code replacement and ruler dialogs,
// imports from other documents and the rock column's export.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <gx/core/xml.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/xml.h>
#include <krb/block/body.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/header.h>
#include <krb/fmt/txt/export.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "action/graphics.h"
#include "action/rock.h"
#include "command_steps.h"
#include "data/clipboard.h"
#include "dialog/iface/rock_rename.h"
#include "dialog/iface/ruller.h"
#include "dialog/iface/table_export.h"
#include "dialog/provider.h"

namespace {

using command_test::add;
using command_test::krx_form;
using command_test::StepsTest;
using command_test::tracks;

// One interval per entry, 10 depth units each from 0, with layers of the given
// names.
krb::BodyRock& add_rock_column(krb::Body& body, const std::vector<std::vector<std::wstring>>& rows)
{
  // Row n covers depths 10n to 10n + 10, so three rows give 0-10, 10-20 and 20-30 with no gaps. An
  // empty list of names still makes an interval, one without layers.
  auto& column = add<krb::BodyRock>(body);
  double top = 0;
  for (const auto& names : rows) {
    // Nothing here deletes the payload: it is handed over as a raw pointer with the interval it
    // belongs to.
    auto* payload = new krb::RockRange;
    for (const std::wstring& name : names) payload->layers().append(krb::rock::Layer(name));
    column.ranges().insert({top, top + 10}, gx::Range::EMPTY, payload);
    top += 10;
  }
  return column;
}

// Reads the layer names back in the nested form that add_rock_column takes, so a test can compare
// a column with a plain literal. The walk goes from a range over its lower edge to the next range,
// and ends when there is no such edge or no range behind it. The cast is unchecked and data() is
// dereferenced, so every interval must carry a RockRange payload.
std::vector<std::vector<std::wstring>> layers(const krb::BodyRock& column)
{
  std::vector<std::vector<std::wstring>> rows;
  for (auto* range = column.ranges().first_range(); range;
       range = range->next_edge() ? range->next_edge()->next_range() : nullptr) {
    rows.emplace_back();
    for (const krb::rock::Layer& layer :
         static_cast<const krb::RockRange&>(*range->data()).layers())
      rows.back().push_back(layer.name());
  }
  return rows;
}

// The catalogue gets a single glyph, Sand, whatever names the rows use. Any other name, such as
// Clay or Basalt, is therefore a code without a glyph, which the import test relies on.
std::unique_ptr<krb::Document> rock_document(const std::vector<std::vector<std::wstring>>& rows)
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& group = doc->rock().insert(L"Rocks");
  // Declared as a pointer to the base type because insert is given the variable itself, and a
  // unique_ptr to FillGlyph would not convert without a move.
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  group.insert(sand, nullptr);
  add_rock_column(add<krb::Body>(*doc), rows);
  return doc;
}

// Turns shapes into UTF-8 XML text, so two groups can be compared by content, positions included,
// rather than object by object.
std::string shapes_text(const gx::shape2::Group& shapes)
{
  pugi::xml_document xml;
  gx::Xml::write_image(xml.append_child("shape"), shapes);
  return io::Encoding::wide_to_utf8(io::Xml::to_str(xml));
}

class RockCommands : public StepsTest {
 protected:
  // Made empty once per test.
  const std::filesystem::path& dir()
  {
    // The test framework builds a new fixture object for each test, so the path starts empty and
    // the first call makes the directory. Later calls must not make it again, as files written
    // earlier in the test are still needed.
    if (m_dir.empty()) m_dir = testing_support::scratch_dir("rock");
    return m_dir;
  }

 private:
  std::filesystem::path m_dir;
};

TEST_F(RockCommands, RenamingGlyphUsesIgnoresCaseButEqualNamesDoNothing)
{
  // Three spellings of one name, plus Clay as a layer that has to come through the renaming
  // untouched.
  auto doc = rock_document({{L"SAND"}, {L"Sand", L"Clay"}, {L"sand"}});
  // Uses of a glyph the catalogue lacks keep the spelling the renamer gives them at layout.
  doc->rock().remove(*doc->rock().find_glyph(L"Sand"));
  // A use outside the rock column, to show that renaming over the whole document reaches the
  // header as well.
  add<krb::HeaderGlyph>(add<krb::Header>(*doc), L"Sand", gx::Point2(10, 5));
  krb::Document& live = show(std::move(doc));
  const std::string before = krx_form(live);

  EXPECT_FALSE(action::rename_glyph_uses(live, L"Sand", L"Sand", true));
  expect_nothing(before);

  // The names differ in case alone, which still counts as a change: SAND and Sand both become
  // sand, and the call returns true.
  EXPECT_TRUE(action::rename_glyph_uses(live, L"Sand", L"sand", true));
  expect_one_step(L"renaming");
  krb::Document& renamed = page->document();
  EXPECT_EQ(layers(*tracks<krb::BodyRock>(renamed)[0]),
            (std::vector<std::vector<std::wstring>>{{L"sand"}, {L"sand", L"Clay"}, {L"sand"}}));
  EXPECT_EQ(tracks<krb::HeaderGlyph>(renamed)[0]->name(), L"sand");

  // Without a step of its own: the caller's step covers it.
  EXPECT_TRUE(action::rename_glyph_uses(renamed, L"SAND", L"Silt", false));
  // Still the one step of the first renaming, although the glyphs have now been changed twice.
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(events(), 0);
  EXPECT_EQ(tracks<krb::HeaderGlyph>(renamed)[0]->name(), L"Silt");
  // A single undo restores the original spellings, since the second renaming lies within the step
  // recorded by the first.
  action::undo();
  EXPECT_EQ(krx_form(page->document()), before);
}

// Makes the given replacements while it is shown, as a user would in the
// dialog.
class ScriptedRockRename : public dialog::RockRename {
 public:
  explicit ScriptedRockRename(std::vector<std::pair<std::wstring, std::wstring>> replacements)
      : m_replacements(std::move(replacements))
  {
  }
  int show_modal(krb::BodyRock& column) override
  {
    for (const auto& r : m_replacements) {
      // Works on the column rather than the document, and passes true so that the replacement
      // records its own step.
      action::rename_glyph_uses(column, r.first, r.second, true);
      column.update();
    }
    // The replacements are already made by now, so the result code does not take them back.
    return wxID_CANCEL;
  }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> m_replacements;
};

TEST_F(RockCommands, EachReplacementInTheDialogIsItsOwnStep)
{
  struct Case {
    std::vector<std::pair<std::wstring, std::wstring>> replacements;
    unsigned steps;
    std::vector<std::vector<std::wstring>> layers;
  };
  // Without replacements no step may appear. With two, there must be two steps, and CLAY has to
  // find the layer spelled Clay.
  const Case cases[] = {
      {{}, 0, {{L"Sand"}, {L"Clay"}}},
      {{{L"Sand", L"Silt"}, {L"CLAY", L"Coal"}}, 2, {{L"Silt"}, {L"Coal"}}},
  };
  for (const Case& c : cases) {
    krb::Document& doc = show(rock_document({{L"Sand"}, {L"Clay"}}));
    // Must be in place before the command runs, because the command gets its dialog from this
    // provider. It lasts until the end of the loop pass, so each case has its own script.
    const dialog::ScopedProvider<dialog::RockRename> maker(
        [&](wxWindow*) { return std::make_unique<ScriptedRockRename>(c.replacements); });
    // True is expected in both cases, even though the dialog returns wxID_CANCEL and the first
    // case replaces nothing.
    EXPECT_TRUE(action::replace_rock_codes(*tracks<krb::BodyRock>(doc)[0]));
    EXPECT_EQ(steps(), c.steps);
    EXPECT_EQ(events(), int(c.steps));
    EXPECT_EQ(layers(*tracks<krb::BodyRock>(page->document())[0]), c.layers);
  }
}

// Returns a fixed code and merely counts calls to apply, leaving the ruler as it is. A step seen
// in the test therefore comes from the confirmation, not from a difference in the document.
class ScriptedRuller : public dialog::Ruller {
 public:
  ScriptedRuller(int code, int& applied) : m_code(code), m_applied(applied) {}
  int show_modal(const krb::BodyRuller&) override { return m_code; }
  void apply(krb::BodyRuller&) override { ++m_applied; }

 private:
  int m_code;
  // A reference to the test's counter, because the dialog is handed over in a unique_ptr and the
  // count is read after the command has finished.
  int& m_applied;
};

TEST_F(RockCommands, ConfirmedRulerDialogRecordsAStepEvenWithoutAChange)
{
  auto doc = std::make_unique<krb::Document>();
  add<krb::BodyRuller>(add<krb::Body>(*doc));
  krb::Document& live = show(std::move(doc));
  const std::string before = krx_form(live);
  int applied = 0;
  // Cancel goes first, while the document has no steps yet, so expect_nothing can compare it with
  // its initial form.
  for (const int code : {wxID_CANCEL, wxID_OK}) {
    const dialog::ScopedProvider<dialog::Ruller> maker(
        [&](wxWindow*) { return std::make_unique<ScriptedRuller>(code, applied); });
    EXPECT_EQ(action::edit_ruller(*tracks<krb::BodyRuller>(page->document())[0]), code == wxID_OK);
    if (code == wxID_CANCEL) expect_nothing(before);
  }
  // One call after both passes: OK applied the dialog and Cancel did not.
  EXPECT_EQ(applied, 1);
  expect_one_step(L"changing ruler");
}

TEST_F(RockCommands, ImportFromADocumentKeepsUnknownCodes)
{
  const std::wstring source = (dir() / "source.krx").wstring();
  // Basalt and Tuff are missing from the source's own catalogue too, so the file holds them purely
  // as layer names.
  rock_document({{L"Basalt"}, {L"Sand", L"Tuff"}})->save_krx(source);
  const std::wstring empty = (dir() / "empty.krx").wstring();
  krb::Document().save_krx(empty);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // import opens the file.
  std::ofstream(dir() / "broken.krx") << "no zip";

  krb::Document& doc = show(rock_document({{L"Sand"}}));
  const std::string before = krx_form(doc);
  krb::BodyRock& column = *tracks<krb::BodyRock>(doc)[0];
  // Cancel; a document without rock columns; a file that is no document; a type
  // no import reads.
  ui.answer(wxID_CANCEL);
  action::import_rock_data(column);
  ui.answer_paths({empty});
  action::import_rock_data(column);
  ui.answer_paths({(dir() / "broken.krx").wstring()});
  EXPECT_THROW(action::import_rock_data(column), io::Error);
  // No file of this name is written, yet the expected error is about the format rather than a
  // failed read.
  ui.answer_paths({(dir() / "source.foo").wstring()});
  EXPECT_THROW(action::import_rock_data(column), io::FormatNotSupported);
  // One check covers all four attempts above: none may leave a step or a change behind.
  expect_nothing(before);

  ui.answer_paths({source});
  action::import_rock_data(column);
  expect_one_step(L"importing");
  // The column's former single Sand interval is replaced, not added to: only the two intervals of
  // the source remain.
  EXPECT_EQ(layers(column),
            (std::vector<std::vector<std::wstring>>{{L"Basalt"}, {L"Sand", L"Tuff"}}));
  // Importing the column brings in the code but does not add a glyph for it to the catalogue.
  EXPECT_EQ(page->document().rock().find_glyph(L"Basalt"), nullptr);
  action::undo();
  EXPECT_EQ(krx_form(page->document()), before);
}

// Picks the track's first table, From, To and the rock names, as the user would.
class FirstTableExport : public dialog::TableExport {
 public:
  // Keeps just the address, so the tables must stay alive for as long as run and selected are
  // called. Calling either before this one would dereference null.
  void set_up(krb::fmt::txt::Export& tables) override { m_tables = &tables; }
  // Refuses when there are no tables, which keeps selected from calling front on an empty
  // container.
  bool run() override { return !m_tables->handlers.empty(); }
  const krb::Table& selected() const override { return m_tables->handlers.front(); }

 private:
  const krb::fmt::txt::Export* m_tables = nullptr;
};

TEST_F(RockCommands, ExportByTheFileTypeAndCopy)
{
  const dialog::ScopedProvider<dialog::TableExport> maker(
      [](wxWindow*) { return std::make_unique<FirstTableExport>(); });
  krb::Document& doc = show(rock_document({{L"Sand"}, {L"Clay"}}));
  krb::BodyRock& column = *tracks<krb::BodyRock>(doc)[0];

  const std::wstring csv = (dir() / "well.csv").wstring();
  ui.answer_paths({csv});
  action::export_rock_data(column);
  std::ifstream in(dir() / "well.csv");
  std::stringstream text;
  text << in.rdbuf();
  // The first interval runs from 0 to 10 with the layer Sand, hence 0;10;Sand. The whole text is
  // printed if the row is not found.
  EXPECT_NE(text.str().find("0;10;Sand"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find('\t'), std::string::npos);

  const std::wstring krx = (dir() / "well.krx").wstring();
  ui.answer_paths({krx});
  action::export_rock_data(column);
  krb::Document saved(krx, true);
  // An assertion that stops the test, because the next line indexes the first column.
  ASSERT_EQ(tracks<krb::BodyRock>(saved).size(), 1u);
  EXPECT_EQ(layers(*tracks<krb::BodyRock>(saved)[0]), layers(column));

  // The clipboard gets the same row separated by tabs, where the csv file has semicolons and no
  // tabs.
  action::copy_rock_data(column);
  EXPECT_NE(data::paste_text().find(L"0\t10\tSand"), std::wstring::npos);
  // Covers both exports and the copy: reading the column out records nothing to undo.
  EXPECT_EQ(steps(), 0u);
}

TEST_F(RockCommands, GraphicsImportKeepsOffsets)
{
  auto wide = std::make_unique<krb::Document>();
  auto& source = add<krb::BodyGraphics>(add<krb::Body>(*wide));
  source.set_size(40);
  source.add_rect({30, 100, 5, 20});
  source.add_text({2, 150}, 10, L"Тест");
  const std::wstring path = (dir() / "wide.krx").wstring();
  wide->save_krx(path);
  // The expected shapes come from the saved file, not from the source object, so both sides of the
  // later comparison have been through the same writing and reading.
  krb::Document read_back(path, true);
  const std::string wanted = shapes_text(tracks<krb::BodyGraphics>(read_back)[0]->shapes());
  // Makes sure the expected text really contains the rectangle's offset of 30. Otherwise two empty
  // groups could compare equal and prove nothing.
  EXPECT_NE(wanted.find("30"), std::string::npos);

  auto narrow = std::make_unique<krb::Document>();
  add<krb::BodyGraphics>(add<krb::Body>(*narrow)).add_rect({1, 1, 1, 1});
  krb::Document& doc = show(std::move(narrow));
  const std::string before = krx_form(doc);
  ui.answer_paths({(dir() / "wide.foo").wstring()});
  EXPECT_THROW(action::import_graphics_data(*tracks<krb::BodyGraphics>(doc)[0]),
               io::FormatNotSupported);
  expect_nothing(before);

  ui.answer_paths({path});
  action::import_graphics_data(*tracks<krb::BodyGraphics>(doc)[0]);
  expect_one_step(L"importing");
  // The narrow track's own rectangle must be gone as well, since the text has to match the
  // source's shapes exactly.
  EXPECT_EQ(shapes_text(tracks<krb::BodyGraphics>(page->document())[0]->shapes()), wanted);
  action::undo();
  EXPECT_EQ(krx_form(page->document()), before);
}

// Clearing asks nothing: a track with shapes and an empty one each record one step and one
// event, and Undo gives the document back.
TEST_F(RockCommands, ClearingGraphicsAlwaysRecordsOneStep)
{
  for (const bool with_shapes : {true, false}) {
    auto doc = std::make_unique<krb::Document>();
    auto& track = add<krb::BodyGraphics>(add<krb::Body>(*doc));
    if (with_shapes) track.add_rect({1, 1, 1, 1});
    // Taken after show, so whatever showing does to the document is already part of the form that
    // Undo must restore.
    const std::string before = krx_form(show(std::move(doc)));
    action::clear_graphics(*tracks<krb::BodyGraphics>(page->document())[0]);
    expect_one_step(L"clearing");
    EXPECT_EQ(tracks<krb::BodyGraphics>(page->document())[0]->shapes().size(), 0u);
    action::undo();
    EXPECT_EQ(krx_form(page->document()), before);
  }
}

}  // namespace
