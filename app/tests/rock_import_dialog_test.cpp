// The "Rock import" dialog opened by the real import command on a document held by a page,
// driven as a user does (ticks by the square at a row's end, the check box, the radio box and
// the three buttons), and what OK makes of the document's catalogue; damaged sources; the rock
// column after glyphs it uses were replaced or deleted.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include <io/encoding.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/fmt/krx/krx.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/layers.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "action/catalog.h"
#include "block_dialog_fixture.h"
#include "command_steps.h"
#include "ctrl/rock/glyph_chooser.h"
#include "dialog/install.h"
#include "dialog/rock/rock_import_dlg.h"
#include "list_fixture.h"

namespace {

using block_dialog_test::drive;
using block_dialog_test::press;
using command_test::add;
using command_test::krx_form;
using dialog::rock::RockImportDlg;
using Names = std::vector<std::wstring>;
// Groups in order, each with its glyphs' names.
using Catalogue = std::vector<std::pair<std::wstring, Names>>;

// Glyphs of source catalogues are green, so a copy shows in the target.
const gx::Color Green(0, 255, 0);

void fill(krb::rock::Rock& rock, const Catalogue& groups, const gx::Color& colour)
{
  for (const auto& [group_name, names] : groups) {
    krb::rock::Group& group = rock.insert(group_name);
    for (const std::wstring& name : names) {
      auto glyph = std::make_unique<krb::rock::FillGlyph>(name);
      glyph->set_color(colour);
      std::unique_ptr<krb::rock::Glyph> taken = std::move(glyph);
      group.insert(taken, nullptr);
    }
  }
}

// "group: glyph glyph | group: ...", a "+" after each glyph copied from a source.
std::wstring form(const krb::rock::Rock& rock)
{
  std::wstring out;
  for (const krb::rock::Group& group : rock) {
    if (!out.empty()) out += L" | ";
    out += group.name() + L":";
    for (const krb::rock::Glyph& glyph : group) {
      out += L" " + glyph.name();
      const auto* copy = dynamic_cast<const krb::rock::FillGlyph*>(&glyph);
      if (copy && copy->color().value == Green.value) out += L"+";
    }
  }
  return out;
}

std::vector<bool> ticks(const ctrl::rock::ListBox2& list)
{
  std::vector<bool> out;
  for (std::size_t n = 0; n < list.row_count(); ++n) out.push_back(list.checked(n));
  return out;
}

// A release on the square at row n's right end, as the pointer gives it.
void tick(ctrl::rock::ListBox2& list, const int n)
{
  const int h = list.row_height;
  list_test::mouse(list, wxEVT_LEFT_UP, list.GetClientSize().x - h / 2, n * h + h / 2);
}

class RockImport : public command_test::StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    dialog::install_rock_import();
  }
  // A page showing a document whose catalogue is target and whose rock column has one
  // interval using the names (laid out, so its layers hold their glyphs).
  krb::Document& show_target(const Catalogue& target, const Names& used = {})
  {
    auto doc = std::make_unique<krb::Document>();
    fill(doc->rock(), target, gx::Color(255, 0, 0));
    auto& column = add<krb::BodyRock>(doc->append(std::make_unique<krb::Body>()));
    auto* payload = new krb::RockRange;
    for (const std::wstring& name : used) payload->layers().append(krb::rock::Layer(name));
    column.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
    return show(std::move(doc));
  }
  const krb::rock::Layers& layers()
  {
    const auto& column = *command_test::tracks<krb::BodyRock>(page->document()).at(0);
    return static_cast<const krb::RockRange&>(*column.ranges().first_range()->data()).layers();
  }
};

TEST_F(RockImport, TheDialogAsItOpensAndCancelChangesNothing)
{
  const krb::Document& doc = show_target({{L"Rocks", {L"Sand"}}});
  const std::string before = krx_form(doc);
  krb::rock::Rock source;
  fill(source, {{L"Src", {L"Sand", L"Lime"}}}, Green);
  ui.answer(drive<RockImportDlg>([&](RockImportDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Rock import");
    const wxSize size = d.GetSize();
    EXPECT_GE(size.x, 466);
    EXPECT_GE(size.y, 469);
    EXPECT_GE(size.x, d.GetBestSize().x);
    EXPECT_GE(size.y, d.GetBestSize().y);
    EXPECT_TRUE(d.combine_box()->GetValue());
    EXPECT_TRUE(d.replace_selected());
    EXPECT_FALSE(d.add_new_selected());
    EXPECT_TRUE(d.exists_box()->IsEnabled());
    EXPECT_EQ(ticks(*d.list()), (std::vector<bool>{false, true}));
    panel_test::set_check(*d.combine_box(), false);
    EXPECT_FALSE(d.exists_box()->IsEnabled());
    panel_test::set_check(*d.combine_box(), true);
    EXPECT_TRUE(d.exists_box()->IsEnabled());
    panel_test::click(*d.select_all_button());
    gui_test::screenshot(d, "rock_import_dialog");
    return press(d, wxID_CANCEL);
  }));
  action::import_rocks_from(page->document().rock(), source);
  expect_nothing(before);
}

TEST_F(RockImport, OkMergesTheTickedGlyphsAsChosen)
{
  struct Case {
    const char* what;
    Catalogue target;
    Catalogue source;
    std::vector<bool> ticked;  // as the dialog opens
    std::function<void(RockImportDlg&)> act;
    std::wstring merged;
  };
  const Case cases[] = {
      {"the target holds every glyph (letter case aside): nothing ticked, nothing taken",
       {{L"Rocks", {L"Sand", L"Clay"}}},
       {{L"Src", {L"sand", L"CLAY"}}},
       {false, false},
       [](RockImportDlg&) {},
       L"Rocks: Sand Clay"},
      {"without combining, exactly the ticked glyphs stay, in groups named as the source's",
       {{L"Rocks", {L"Sand", L"Clay"}}, {L"Other", {L"Coal"}}},
       {{L"Src", {L"Sand", L"Lime"}}, {L"", {L"Chalk"}}},
       {false, true, true},
       [](RockImportDlg& d) {
         panel_test::set_check(*d.combine_box(), false);
         tick(*d.list(), 0);
         tick(*d.list(), 1);
       },
       L"Src: Sand+ | Added: Chalk+"},
      {"replacing across letter case keeps the place and group, the name the source's",
       {{L"Rocks", {L"Sand", L"clay", L"Coal"}}},
       {{L"Src", {L"Clay"}}},
       {false},
       [](RockImportDlg& d) { panel_test::click(*d.select_all_button()); },
       L"Rocks: Sand Clay+ Coal"},
      {"adding new: a free name, in the group of the source's group name, made at the end",
       {{L"Rocks", {L"Sand", L"Clay"}}},
       {{L"rocks", {L"Clay"}}, {L"New", {L"Sand"}}},
       {false, false},
       [](RockImportDlg& d) {
         panel_test::choose(*d.exists_box(), 1);
         EXPECT_TRUE(d.add_new_selected());
         panel_test::click(*d.select_all_button());
       },
       L"Rocks: Sand Clay Clay1+ | New: Sand1+"},
      {"a glyph of an unnamed group lands in Added",
       {{L"Rocks", {L"Sand"}}},
       {{L"", {L"Lime"}}},
       {true},
       [](RockImportDlg&) {},
       L"Rocks: Sand | Added: Lime+"},
      {"select all, then new only: only the glyphs new to the target",
       {{L"Rocks", {L"Sand"}}},
       {{L"Src", {L"Sand", L"Lime"}}, {L"Mud", {L"Silt"}}},
       {false, true, true},
       [](RockImportDlg& d) {
         panel_test::click(*d.select_all_button());
         EXPECT_EQ(ticks(*d.list()), (std::vector<bool>{true, true, true}));
         panel_test::click(*d.unselect_all_button());
         EXPECT_EQ(ticks(*d.list()), (std::vector<bool>{false, false, false}));
         panel_test::click(*d.select_all_button());
         panel_test::click(*d.select_new_button());
         EXPECT_EQ(ticks(*d.list()), (std::vector<bool>{false, true, true}));
       },
       L"Rocks: Sand | Src: Lime+ | Mud: Silt+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = krx_form(show_target(c.target));
    krb::rock::Rock source;
    fill(source, c.source, Green);
    const std::wstring source_form = form(source);
    ui.answer(drive<RockImportDlg>([&](RockImportDlg& d) {
      EXPECT_EQ(ticks(*d.list()), c.ticked);
      c.act(d);
      return press(d, wxID_OK);
    }));
    action::import_rocks_from(page->document().rock(), source);
    EXPECT_EQ(form(page->document().rock()), c.merged);
    expect_one_step(L"importing");
    EXPECT_EQ(form(source), source_form) << "the source is only read";
    action::undo();
    EXPECT_EQ(krx_form(page->document()), before);
  }
}

// Glyphs that the rock column uses are replaced or deleted: once the command returns, every
// layer holds the catalogue's glyph of its name, or none, and the page draws.
TEST_F(RockImport, TheColumnFindsItsGlyphsAgainWithinTheStep)
{
  struct Case {
    const char* what;
    bool combine;
  };
  for (const Case& c : {Case{"replaced", true}, Case{"target emptied first", false}}) {
    SCOPED_TRACE(c.what);
    show_target({{L"Rocks", {L"Sand", L"Clay"}}}, {L"Sand", L"Clay"});
    const krb::rock::Glyph* old_sand = layers().begin()->glyph();
    ASSERT_NE(old_sand, nullptr);
    krb::rock::Rock source;
    fill(source, {{L"Src", {L"SAND"}}}, Green);
    ui.answer(drive<RockImportDlg>([&](RockImportDlg& d) {
      panel_test::set_check(*d.combine_box(), c.combine);
      panel_test::click(*d.select_all_button());
      return press(d, wxID_OK);
    }));
    action::import_rocks_from(page->document().rock(), source);
    const krb::rock::Rock& rock = page->document().rock();
    for (const krb::rock::Layer& layer : layers())
      EXPECT_EQ(layer.glyph(), rock.find_glyph(layer.name())) << layer.name();
    EXPECT_NE(rock.find_glyph(L"Sand"), old_sand);
    expect_one_step(L"importing");  // handles the change: layout and repaint
    page->Update();
  }
}

// A source glyph without a name is refused after the glyphs before it were taken: no group
// is left empty, the step stays, the column is laid out, the error goes on to the caller.
TEST_F(RockImport, ARefusedGlyphLeavesWhatWasTakenAndNoEmptyGroup)
{
  show_target({{L"Rocks", {L"Sand", L"Clay"}}}, {L"Sand", L"Clay"});
  krb::rock::Rock source;
  fill(source, {{L"Src", {L"Lime", L"Clay"}}, {L"Bad", {L""}}}, Green);
  ui.answer(drive<RockImportDlg>([&](RockImportDlg& d) {
    EXPECT_EQ(ticks(*d.list()), (std::vector<bool>{true, false, true}));
    tick(*d.list(), 1);
    return press(d, wxID_OK);
  }));
  try {
    action::import_rocks_from(page->document().rock(), source);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Name can't be empty");
  }
  EXPECT_EQ(form(page->document().rock()), L"Rocks: Sand Clay+ | Src: Lime+");
  const krb::rock::Rock& rock = page->document().rock();
  for (const krb::rock::Layer& layer : layers())
    EXPECT_EQ(layer.glyph(), rock.find_glyph(layer.name())) << layer.name();
  expect_one_step(L"importing");
}

// Sources from files: a rocks file and a document the project wrote go through the dialog;
// damaged files and files of another format give the command's error before anything shows,
// and the catalogue stays as it was.
TEST_F(RockImport, FilesThatCannotBeReadChangeNothing)
{
  const std::filesystem::path dir = testing_support::scratch_dir("rocks");
  krb::rock::Rock written;
  fill(written, {{L"Src", {L"Lime"}}}, Green);
  krb::fmt::krx::Writer rocks_writer;
  rocks_writer.rocks(written);
  rocks_writer.save((dir / "good.rocks").wstring());
  krb::Document source_doc;
  fill(source_doc.rock(), {{L"Doc", {L"Silt"}}}, Green);
  source_doc.save_krx((dir / "good.krx").wstring());

  const auto bytes = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto write = [&](const char* name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  };
  const std::string good_rocks = bytes("good.rocks");
  const std::string good_krx = bytes("good.krx");
  write("half.rocks", good_rocks.substr(0, good_rocks.size() / 2));
  write("half.krx", good_krx.substr(0, good_krx.size() / 2));
  std::string flipped = good_krx;
  for (std::size_t n = 30; n < flipped.size(); n += 7) flipped[n] = static_cast<char>(~flipped[n]);
  write("flipped.krx", flipped);
  write("empty.rocks", "");
  write("text.rocks", "Sand;Clay\n");
  write("text.krx", "<document/>");
  write("junk.krd", std::string(600, '\x5a'));
  write("document.krd", good_krx);  // a krx document under the old format's name

  show_target({{L"Rocks", {L"Sand"}}});
  const std::string before = krx_form(page->document());
  for (const char* name : {"half.rocks", "half.krx", "flipped.krx", "empty.rocks", "text.rocks",
                           "text.krx", "junk.krd", "document.krd"}) {
    SCOPED_TRACE(name);
    const std::size_t shown = ui.shown().size();
    ui.answer_paths({(dir / name).wstring()});
    try {
      action::import_rocks(page->document().rock());
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_STRNE(e.what(), "");
    }
    EXPECT_EQ(ui.shown().size(), shown + 1) << "only the file dialog";
    expect_nothing(before);
  }

  for (const auto& [name, merged] : {std::pair{"good.rocks", L"Rocks: Sand | Src: Lime+"},
                                     std::pair{"good.krx", L"Rocks: Sand | Doc: Silt+"}}) {
    SCOPED_TRACE(name);
    ui.answer_paths({(dir / name).wstring()});
    ui.answer(drive<RockImportDlg>([&](RockImportDlg& d) { return press(d, wxID_OK); }));
    action::import_rocks(page->document().rock());
    EXPECT_EQ(form(page->document().rock()), merged);
    expect_one_step(L"importing");
    action::undo();
    events();
  }
}

}  // namespace
