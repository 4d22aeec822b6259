// The glyph and rock catalogue commands on a document held by a real page: free glyph
// names, the clipboard between two running copies, cut, paste and delete with the glyph's
// uses, the group commands and the rocks file read back.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <io/encoding.h>
#include <io/error.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/fmt/serialize.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "action/catalog.h"
#include "action/glyph.h"
#include "command_steps.h"
#include "data/clipboard.h"
#include "data/data_objects.h"
#include "dialog/iface/rock_import.h"
#include "dialog/provider.h"
#include "error.h"

namespace {

using command_test::add;
using command_test::krx_form;
using command_test::StepsTest;
using command_test::tracks;
using command_test::type_text;

// The local is typed as the base class because insert takes a reference to a unique_ptr of Glyph,
// which a temporary or a pointer to FillGlyph would not bind to. The null second argument names no
// glyph to insert before, so the new one goes to the end of the group.
krb::rock::Glyph& add_fill(krb::rock::Group& group, const std::wstring& name)
{
  std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
  return group.insert(glyph, nullptr);
}

// Keeps the group's own order, so the tests that compare the result check positions as well as
// names.
std::vector<std::wstring> names(const krb::rock::Group& group)
{
  std::vector<std::wstring> result;
  for (const krb::rock::Glyph& glyph : group) result.push_back(glyph.name());
  return result;
}

// A rock column whose one interval, 10 to 20, has layers of the names.
krb::BodyRock& add_rock_column(krb::Body& body, const std::vector<std::wstring>& layers)
{
  // The layers carry names only. Nothing is tied to a glyph of the catalogue until the document is
  // updated, so a column can name glyphs in whatever spelling a test wants.
  auto& column = add<krb::BodyRock>(body);
  auto* payload = new krb::RockRange;
  for (const std::wstring& name : layers) payload->layers().append(krb::rock::Layer(name));
  column.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
  return column;
}

// Reads the first interval alone and does not check that there is one, so the column must hold at
// least one interval whose data is a RockRange. An interval left without layers gives an empty
// list.
std::vector<std::wstring> layer_names(const krb::BodyRock& column)
{
  std::vector<std::wstring> result;
  const auto& payload = static_cast<const krb::RockRange&>(*column.ranges().first_range()->data());
  for (const krb::rock::Layer& layer : payload.layers()) result.push_back(layer.name());
  return result;
}

// A document whose catalogue has the group "Rocks" with the glyphs Sand and Clay, and the
// group "Other" holding Coal.
std::unique_ptr<krb::Document> sample_document()
{
  // The tests rely on this order: Sand before Clay in "Rocks", and "Rocks" before "Other". A
  // change here alters the expected names and the sequence of exported glyphs further down.
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
  add_fill(rocks, L"Sand");
  add_fill(rocks, L"Clay");
  add_fill(doc->rock().insert(L"Other"), L"Coal");
  return doc;
}

class GlyphCommands : public StepsTest {
 protected:
  // Looks the group up in the page's document on each call, so no reference has to be kept across
  // a command. The result of the search is dereferenced unchecked: the group must exist.
  krb::rock::Group& group(const std::wstring& name)
  {
    return *page->document().rock().find_group(name);
  }
};

TEST_F(GlyphCommands, AddedGlyphsGetTheFirstFreeName)
{
  struct Case {
    std::vector<std::wstring> present;
    std::wstring added;
    std::wstring named;
  };
  // The number is the first one free: with Sand and Sand (1) present, a further Sand becomes Sand
  // (2). A name that already ends in a number is taken whole, so Sand (1) becomes Sand (1) (1).
  // Names clash regardless of case, yet the added spelling is kept: sand becomes sand (1). An
  // empty name stays empty.
  const Case cases[] = {
      {{L"Sand", L"Sand (1)"}, L"Sand", L"Sand (2)"},
      {{L"Sand (1)"}, L"Sand (1)", L"Sand (1) (1)"},
      {{L"Sand"}, L"sand", L"sand (1)"},
      {{L"Sand"}, L"Clay", L"Clay"},
      {{L"Sand"}, L"", L""},
  };
  for (const Case& c : cases) {
    auto doc = std::make_unique<krb::Document>();
    krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
    for (const std::wstring& name : c.present) add_fill(rocks, name);
    show(std::move(doc));
    // With a group and no glyph to insert before, the new glyph is appended, which is why the
    // check looks at the last name.
    action::add_glyph(std::make_unique<krb::rock::FillGlyph>(c.added), &group(L"Rocks"), nullptr);
    EXPECT_EQ(names(group(L"Rocks")).back(), c.named) << io::Encoding::wide_to_utf8(c.added);
    expect_one_step(L"adding");
  }
}

TEST_F(GlyphCommands, AllNumberedNamesTakenGivesTheCatalogueErrorAfterTheStep)
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
  add_fill(rocks, L"Sand");
  // The plain Sand and Sand (1) to Sand (999) make 1000 glyphs, the count that must still hold
  // after the refused addition.
  for (int n = 1; n <= 999; ++n) add_fill(rocks, L"Sand (" + std::to_wstring(n) + L")");
  show(std::move(doc));
  try {
    action::add_glyph(std::make_unique<krb::rock::FillGlyph>(L"Sand"), &group(L"Rocks"), nullptr);
    // Reached only if nothing was thrown. Without it a command that returned normally would skip
    // the check of the message unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const io::Error& e) {
    EXPECT_STREQ(e.what(), "Glyph 'Sand' already exists");
  }
  // The refused glyph is not in the group, but the step is recorded all the same, since the error
  // comes after the step has begun.
  EXPECT_EQ(group(L"Rocks").count(), 1000u);
  expect_one_step(L"adding");
}

TEST_F(GlyphCommands, NothingToAddRecordsNothing)
{
  show(sample_document());
  // The document's krx form taken before the command is the yardstick: expect_nothing gets it to
  // compare with the state afterwards.
  const std::string before = krx_form(page->document());
  action::add_glyph(nullptr, &group(L"Rocks"), nullptr);
  expect_nothing(before);
}

TEST_F(GlyphCommands, PasteOnAGlyphInsertsBeforeItAndOnAGroupAppends)
{
  show(sample_document());
  // One copy serves both pastes below, as pasting leaves the clipboard's glyph in place.
  action::copy_glyph(*group(L"Rocks").find(L"Sand"));
  // No group is given, so the place comes from the glyph: the paste lands in that glyph's group,
  // right before it. Sand is taken, hence Sand (1).
  action::paste_glyph(nullptr, group(L"Rocks").find(L"Sand"));
  EXPECT_EQ(names(group(L"Rocks")), (std::vector<std::wstring>{L"Sand (1)", L"Sand", L"Clay"}));
  action::paste_glyph(&group(L"Other"), nullptr);
  // "Other" has no Sand of its own, yet the pasted glyph becomes Sand (2): names are unique over
  // the whole catalogue, and Sand and Sand (1) are both in "Rocks".
  EXPECT_EQ(names(group(L"Other")), (std::vector<std::wstring>{L"Coal", L"Sand (2)"}));
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(events(), 2);
}

TEST_F(GlyphCommands, CutThenPasteElsewhereKeepsTheNameAndTheUses)
{
  auto doc = sample_document();
  add_rock_column(add<krb::Body>(*doc), {L"Sand"});
  krb::Document& live = show(std::move(doc));
  // Cutting takes the glyph out of the catalogue and so frees its name. That is why the paste
  // below gives Sand and not Sand (1), and why the column's layer can find it again by name.
  action::cut_glyph(*group(L"Rocks").find(L"Sand"));
  expect_one_step(L"cutting");
  EXPECT_EQ(names(group(L"Rocks")), std::vector<std::wstring>{L"Clay"});

  action::paste_glyph(&group(L"Other"), nullptr);
  EXPECT_EQ(names(group(L"Other")), (std::vector<std::wstring>{L"Coal", L"Sand"}));
  // Layers are bound to glyphs by name during the update, so the layer's glyph is looked at only
  // after it.
  live.update();
  const auto columns = tracks<krb::BodyRock>(live);
  ASSERT_EQ(columns.size(), 1u);
  const auto& payload =
      static_cast<const krb::RockRange&>(*columns[0]->ranges().first_range()->data());
  ASSERT_EQ(payload.layers().size(), 1u);
  // Compares addresses, not names: the layer must point at the very glyph now held by "Other".
  EXPECT_EQ(payload.layers().begin()->glyph(), group(L"Other").find(L"Sand"));
}

TEST_F(GlyphCommands, RemovingAGlyphTakesItsUsesInOneStepAndUndoRestoresThem)
{
  auto doc = sample_document();
  // The header goes in first, so that it is the document's first block, which the check of its
  // count below reads through begin().
  auto& header = add<krb::Header>(*doc);
  // The uses are spelled sand, Sand and SAND across the header and the two columns, so the removal
  // has to match them without regard to case.
  add<krb::HeaderGlyph>(header, L"sand", gx::Point2(10, 5));
  krb::Body& body = add<krb::Body>(*doc);
  add_rock_column(body, {L"Sand", L"Clay"});
  add_rock_column(body, {L"SAND"});
  show(std::move(doc));
  const std::string before = krx_form(page->document());

  // The answer is queued before the command asks. A no must leave both the catalogue and the uses
  // as they were.
  ui.answer(wxNO);
  action::remove_glyph(*group(L"Rocks").find(L"Sand"));
  expect_nothing(before);

  ui.answer(wxYES);
  action::remove_glyph(*group(L"Rocks").find(L"Sand"));
  EXPECT_EQ(ui.shown().back().message, "Are you really want to delete 'Sand'?");
  EXPECT_EQ(ui.shown().back().caption, "Confirm");
  expect_one_step(L"removing");
  const krb::Document& after = page->document();
  EXPECT_EQ(after.rock().find_glyph(L"Sand"), nullptr);
  std::vector<std::vector<std::wstring>> layers;
  for (const krb::BodyRock* column : tracks<const krb::BodyRock>(after))
    layers.push_back(layer_names(*column));
  // Clay stays in the first column. The second loses its one layer but keeps its interval, which
  // layer_names needs in order to return an empty list.
  EXPECT_EQ(layers, (std::vector<std::vector<std::wstring>>{{L"Clay"}, {}}));
  EXPECT_EQ(after.begin()->count(), 0u) << "the header's glyph block";

  action::undo();
  // A single undo brings back the glyph, the header's block and the layers in both columns, since
  // they went in one step.
  EXPECT_EQ(krx_form(page->document()), before);
}

// The second running copy: reads the clipboard's glyph and writes its text back out.
const bool glyph_reader = gui_test::register_helper("read-glyph-text", [] {
  // The exit status tells the parent test what went wrong: 1 when the clipboard gives no glyph
  // data, 2 when its text yields no glyph, 0 when the text was written out.
  data::GlyphObject object;
  if (!data::get_clipboard(object)) return 1;
  const std::unique_ptr<krb::rock::Glyph> glyph = krb::fmt::Unserialize::glyph(object.text);
  if (!glyph) return 2;
  std::fputs(io::Encoding::wide_to_utf8(krb::fmt::Serialize::glyph(*glyph)).c_str(), stdout);
  return 0;
});

TEST_F(GlyphCommands, GlyphsTravelBetweenTwoRunningCopies)
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
  // A Cyrillic name makes the test cover the encoding on the way through the clipboard and the
  // pipe, which plain ASCII would not.
  auto hatch = std::make_unique<krb::rock::HatchGlyph>(L"Глина");
  hatch->set_d(1.5);
  hatch->set_a1(30);
  std::unique_ptr<krb::rock::Glyph> owned = std::move(hatch);
  const krb::rock::Glyph& clay = rocks.insert(owned, nullptr);
  show(std::move(doc));
  const std::wstring text = krb::fmt::Serialize::glyph(clay);

  // This program must go on running and owning the clipboard while the helper process reads from
  // it.
  action::copy_glyph(clay);
  const gui_test::Run peer = gui_test::run_self("--helper=read-glyph-text");
  ASSERT_EQ(peer.status, 0) << peer.err;
  EXPECT_EQ(peer.out, io::Encoding::wide_to_utf8(text));

  // Another program offers a glyph: its UTF-16 text served by xclip.
  krb::rock::HatchGlyph offered(L"Глина");
  offered.set_d(2.5);
  const std::wstring offered_text = krb::fmt::Serialize::glyph(offered);
  const std::filesystem::path file = testing_support::scratch_dir("glyph") / "glyph.bin";
  {
    // The inner block closes the stream, so the whole file is written before xclip reads it.
    std::ofstream out(file, std::ios::binary);
    for (const char16_t unit : io::Encoding::wide_to_utf16(offered_text)) {
      // Low byte first: the letter Г, U+0413, goes out as the bytes 13 04. No byte order mark and
      // no terminating zero are added.
      out.put(char(unit & 0xff));
      out.put(char(unit >> 8));
    }
  }
  // Ownership is checked first so that the wait below sees a real change of owner, from this
  // program to xclip.
  ASSERT_EQ(gui_test::clipboard_owner(), gui_test::ClipboardOwner::this_program);
  // The output is sent to /dev/null so that the process xclip leaves in the background does not
  // hold this test's output open.
  const gui_test::Run server = gui_test::run("xclip -selection clipboard -t kerrin2_glyph -i '" +
                                             file.string() + "' >/dev/null 2>&1");
  ASSERT_EQ(server.status, 0);
  // xclip takes the clipboard over in its background process.
  ASSERT_TRUE(gui_test::wait_until_clipboard_taken());
  data::GlyphObject object;
  ASSERT_TRUE(data::get_clipboard(object));
  EXPECT_EQ(object.text, offered_text);
  action::paste_glyph(&group(L"Rocks"), nullptr);
  ASSERT_EQ(group(L"Rocks").count(), 2u);
  // The pasted glyph is appended, so it is the second one, after the hatch inserted at the start.
  // That hatch already has the name, hence the (1).
  const krb::rock::Glyph& pasted = *std::next(group(L"Rocks").begin());
  EXPECT_EQ(pasted.name(), L"Глина (1)");
  auto* pasted_hatch = dynamic_cast<const krb::rock::HatchGlyph*>(&pasted);
  ASSERT_NE(pasted_hatch, nullptr);
  // The value 2.5 can only come from the glyph xclip offers: the one copied earlier in this test
  // has 1.5.
  EXPECT_EQ(pasted_hatch->d(), 2.5);
}

TEST_F(GlyphCommands, MalformedGlyphOnTheClipboardIsAnErrorBeforeAnyStep)
{
  show(sample_document());
  const std::string before = krx_form(page->document());
  // The first text is not well-formed markup. The second is, but names a glyph type that does not
  // exist. Both must fail while the text is read, before a step is opened.
  for (const wchar_t* text : {L"not a glyph <", L"<glyph type=\"nothing\" name=\"Sand\"/>"}) {
    auto* object = new data::GlyphObject;
    object->text = text;
    ASSERT_TRUE(data::set_clipboard(object));
    EXPECT_THROW(action::paste_glyph(&group(L"Rocks"), nullptr), io::Error)
        << io::Encoding::wide_to_utf8(text);
    expect_nothing(before);
  }
  // A clipboard without glyph data: nothing happens.
  data::copy_text(L"Sand");
  // The plain text happens to be the name of a glyph in the catalogue, and still it is not taken
  // for a glyph.
  action::paste_glyph(&group(L"Rocks"), nullptr);
  expect_nothing(before);
}

TEST_F(GlyphCommands, EmfFileThatCannotBeReadGivesNoGlyph)
{
  show(sample_document());
  // Cancelling the file dialog gives a null glyph without an error, unlike a file that was chosen
  // but cannot be read.
  ui.answer(wxID_CANCEL);
  EXPECT_EQ(action::open_emf_glyph(), nullptr);

  const std::filesystem::path dir = testing_support::scratch_dir("emf");
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // command opens it. The next line leaves a file of zero length, and missing.emf is never
  // created.
  std::ofstream(dir / "junk.emf") << "not a metafile at all, but long enough to be looked at";
  std::ofstream(dir / "empty.emf");
  for (const char* name : {"junk.emf", "empty.emf", "missing.emf"}) {
    ui.answer_paths({(dir / name).wstring()});
    EXPECT_THROW(action::open_emf_glyph(), io::Error) << name;
  }
  EXPECT_EQ(steps(), 0u);
}

// Answers the rock import dialog: records the glyphs offered and, when run, copies them all
// into a new group "Imported".
class ScriptedRockImport : public dialog::RockImport {
 public:
  // The list is held by reference and must outlive the dialog: each import makes a new dialog, and
  // the test reads the list after that dialog is gone.
  ScriptedRockImport(int code, std::vector<std::wstring>& offered)
      : m_code(code), m_offered(offered)
  {
  }
  // Keeps the addresses of both catalogues because run() gets no arguments. It must therefore be
  // called before run(), and both catalogues must still exist then.
  int show_modal(const krb::rock::Rock& source, krb::rock::Rock& target) override
  {
    m_source = &source;
    m_target = &target;
    for (const krb::rock::Group& group : source)
      for (const krb::rock::Glyph& glyph : group)
        m_offered.push_back(krb::fmt::Serialize::glyph(glyph));
    return m_code;
  }
  void run() override
  {
    krb::rock::Group& imported = m_target->insert(L"Imported");
    for (const krb::rock::Group& group : *m_source)
      for (const krb::rock::Glyph& glyph : group) {
        // The source keeps its own glyphs, so the target is given a clone, renamed before it goes
        // in. The catalogue's unique_name adds a bare number, Sand1, where add_glyph would make
        // Sand (1).
        std::unique_ptr<krb::rock::Glyph> copy(glyph.clone());
        copy->set_name(m_target->unique_name(glyph.name()));
        imported.insert(copy, nullptr);
      }
  }

 private:
  int m_code;
  std::vector<std::wstring>& m_offered;
  const krb::rock::Rock* m_source = nullptr;
  krb::rock::Rock* m_target = nullptr;
};

TEST_F(GlyphCommands, ExportedRocksReadBackOfferExactlyTheExportedGlyphs)
{
  krb::Document& doc = show(sample_document());
  // Glyphs are compared as serialized text, in the order of groups and glyphs, so a lost property
  // or a changed order shows as well as a missing glyph.
  std::vector<std::wstring> exported;
  for (const krb::rock::Group& g : doc.rock())
    for (const krb::rock::Glyph& glyph : g) exported.push_back(krb::fmt::Serialize::glyph(glyph));
  const std::filesystem::path dir = testing_support::scratch_dir("rocks");
  const std::wstring rocks = (dir / "well.rocks").wstring();
  ui.answer_paths({rocks});
  action::export_rocks(doc.rock());
  EXPECT_EQ(steps(), 0u);

  std::vector<std::wstring> offered;
  // The provider below captures this variable by reference, so changing it later switches the
  // answer from cancel to OK without installing another provider.
  int code = wxID_CANCEL;
  const dialog::ScopedProvider<dialog::RockImport> maker(
      [&](wxWindow*) { return std::make_unique<ScriptedRockImport>(code, offered); });
  ui.answer_paths({rocks});
  action::import_rocks(doc.rock());
  EXPECT_EQ(offered, exported);
  EXPECT_EQ(steps(), 0u) << "cancelled";

  // From a krx document: its catalogue is offered, read without the blocks' data.
  const std::wstring krx = (dir / "well.krx").wstring();
  doc.save_krx(krx);
  // The dialog appends to the list, so what the cancelled import offered has to go first.
  offered.clear();
  code = wxID_OK;
  ui.answer_paths({krx});
  action::import_rocks(page->document().rock());
  EXPECT_EQ(offered, exported);
  expect_one_step(L"importing");
  // Sand, Clay and Coal are still in the catalogue when the copies are named, so each copy gets
  // the number 1.
  EXPECT_EQ(names(group(L"Imported")), (std::vector<std::wstring>{L"Sand1", L"Clay1", L"Coal1"}));

  // Any other name is read as a rocks file.
  const std::wstring junk = (dir / "notes.txt").wstring();
  std::ofstream(dir / "notes.txt") << "Sand";
  ui.answer_paths({junk});
  EXPECT_THROW(action::import_rocks(page->document().rock()), io::Error);
  // The one step is that of the import before; the file that failed to read has added none.
  EXPECT_EQ(steps(), 1u);
}

TEST_F(GlyphCommands, GroupCommands)
{
  // The step and the error are independent. A name that clashes with another group fails after the
  // step was recorded, so both are set; an empty name is refused before it, so only the error is.
  // A cancelled dialog gives neither.
  struct Case {
    const char* what;
    std::function<void()> script;
    std::function<void(krb::Document&)> command;
    const wchar_t* step;  // null: nothing recorded
    const char* error;    // null: none
    std::vector<std::wstring> groups;
  };
  auto rocks = [](krb::Document& d) -> krb::rock::Group& { return *d.rock().find_group(L"Rocks"); };
  const std::vector<std::wstring> unchanged{L"Rocks", L"Other"};
  // Group names clash regardless of case, but a group does not clash with itself: "Rocks" can be
  // renamed to ROCKS, while adding a new ROCKS is refused.
  const Case cases[] = {
      {"add cancelled", [this] { ui.answer(wxID_CANCEL); },
       [](krb::Document& d) { action::add_rock_group(d.rock()); }, nullptr, nullptr, unchanged},
      {"add",
       [this] { ui.answer(type_text("Coals")); },
       [](krb::Document& d) { action::add_rock_group(d.rock()); },
       L"adding group",
       nullptr,
       {L"Rocks", L"Other", L"Coals"}},
      {"add in another case", [this] { ui.answer(type_text("ROCKS")); },
       [](krb::Document& d) { action::add_rock_group(d.rock()); }, L"adding group",
       "Group 'ROCKS' already exists", unchanged},
      {"rename cancelled", [this] { ui.answer(wxID_CANCEL); },
       [&](krb::Document& d) { action::rename_rock_group(rocks(d)); }, nullptr, nullptr, unchanged},
      {"rename to its name in capitals",
       [this] { ui.answer(type_text("ROCKS")); },
       [&](krb::Document& d) { action::rename_rock_group(rocks(d)); },
       L"renaming",
       nullptr,
       {L"ROCKS", L"Other"}},
      {"rename to another group's name", [this] { ui.answer(type_text("other")); },
       [&](krb::Document& d) { action::rename_rock_group(rocks(d)); }, L"renaming",
       "Group 'other' already exists", unchanged},
      {"rename to nothing", [this] { ui.answer(type_text("")); },
       [&](krb::Document& d) { action::rename_rock_group(rocks(d)); }, nullptr,
       "Name can't be empty", unchanged},
      {"remove answered no", [this] { ui.answer(wxNO); },
       [&](krb::Document& d) { action::remove_rock_group(rocks(d)); }, nullptr, nullptr, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    krb::Document& doc = show(sample_document());
    const std::string before = krx_form(doc);
    // Queues the answer for the dialog, so it has to run before the command that opens it.
    c.script();
    std::string error;
    // The error is kept as text, and stays empty when nothing is thrown, so one comparison covers
    // the cases with and without an error.
    try {
      c.command(doc);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error ? c.error : "");
    std::vector<std::wstring> groups;
    for (const krb::rock::Group& g : page->document().rock()) groups.push_back(g.name());
    EXPECT_EQ(groups, c.groups);
    if (!c.step) {
      expect_nothing(before);
      continue;
    }
    expect_one_step(c.step);
    // This also runs for commands that failed after recording their step: undoing such a step must
    // work and leave the document as it was.
    action::undo();
    EXPECT_EQ(krx_form(page->document()), before);
  }
}

TEST_F(GlyphCommands, RemovingAGroupAsksWithItsCountAndLeavesTheUses)
{
  auto doc = sample_document();
  // A third glyph besides Sand and Clay, which gives the count of 3 in the question below.
  add_fill(*doc->rock().find_group(L"Rocks"), L"Silt");
  add_rock_column(add<krb::Body>(*doc), {L"Sand"});
  krb::Document& live = show(std::move(doc));
  const std::string before = krx_form(live);
  ui.answer(wxYES);
  action::remove_rock_group(group(L"Rocks"));
  EXPECT_EQ(ui.shown().back().message,
            "Are you really want to delete group 'Rocks' with 3 rock codes?");
  EXPECT_EQ(ui.shown().back().caption, "Confirm");
  expect_one_step(L"removing");
  // Unlike the removal of a single glyph, this takes the glyphs from the catalogue but leaves the
  // layers, which keep the name Sand although no glyph answers to it.
  EXPECT_EQ(page->document().rock().find_glyph(L"Sand"), nullptr);
  for (const krb::BodyRock* column : tracks<const krb::BodyRock>(page->document()))
    EXPECT_EQ(layer_names(*column), std::vector<std::wstring>{L"Sand"});
  action::undo();
  EXPECT_EQ(krx_form(page->document()), before);
}

}  // namespace
