// "Add block" from the structure pane's button on the real main frame: an empty header or
// body, or a copy of a block of another krx document, each in one undo step; Cancel and
// unreadable files add nothing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "command_test.h"
#include "dialog/document/add_block_dlg.h"
#include "dialog/select_item_dlg.h"
#include "document_dialog_fixture.h"
#include "pane/doc_pane.h"

namespace {

namespace fs = std::filesystem;
using dialog::document::AddBlockDlg;
using document_dialog_test::send;

// Setting a radio button from code raises no event in wxWidgets, so the event of a click is sent
// by hand; without it the dialog would not react to the choice.
void choose(wxRadioButton& radio)
{
  radio.SetValue(true);
  send(radio, wxEVT_RADIOBUTTON, 1);
}

// Each test starts from a document with the single header Top and the value Well = 1, so block
// counts start at 1 and the first added block gets index 1.
class AddBlockDialogTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dir = testing_support::scratch_dir("add");
    auto doc = std::make_unique<krb::Document>();
    doc->append(document_dialog_test::header_of(30, L"Top"));
    doc->values().set_value(L"Well", L"1");
    open(std::move(doc));
    events();
  }
  pane::DocPane& pane() { return frame->doc_pane.pane(); }
  // The "Add block" button pressed as its click sends it.
  void press_add()
  {
    send(*pane().add_button, wxEVT_BUTTON);
    events();
  }
  // Answers the dialog: act sets it up, then OK or Cancel.
  void answer(const std::function<void(AddBlockDlg&)>& act, const int button = wxID_OK)
  {
    // This answer runs later, when the press opens the dialog and the method has already returned,
    // so act and button are captured by copy. It must be queued before the press.
    ui.answer([act, button](wxDialog& shown) {
      auto& dlg = dynamic_cast<AddBlockDlg&>(shown);
      return document_dialog_test::shown(
          dlg, [&] { act(dlg); }, button);
    });
  }
  // A krx of the given top-level blocks, with values and a view of its own.
  std::wstring source_krx(const std::string& name, std::vector<std::unique_ptr<krb::Block>> blocks)
  {
    // The value and the guide are there to be left behind: copying a block must bring neither into
    // the open document, which the copy test checks at its end.
    krb::Document source;
    source.values().set_value(L"Source", L"only there");
    source.guides().push_back({});
    for (auto& block : blocks) source.append(std::move(block));
    source.update();
    const std::wstring path = (dir / name).wstring();
    source.save_krx(path);
    return path;
  }
  std::vector<std::wstring> names()
  {
    std::vector<std::wstring> out;
    for (const krb::Block& block : document()) out.push_back(block.name());
    return out;
  }

  fs::path dir;
};

TEST_F(AddBlockDialogTest, RealClickOpensAFreshDialogAndAddsAnEmptyBody)
{
  // The simulated mouse needs the button really on screen, so the pane is shown and pending events
  // are handled before the button's position is read.
  frame->show_pane(frame->doc_pane.host(), true);
  gui_test::process_events();
  wxButton& button = *pane().add_button;
  ASSERT_TRUE(button.IsShownOnScreen());
  answer([](AddBlockDlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Add block");
    EXPECT_EQ(dlg.name_ctrl()->GetValue(), wxString());
    EXPECT_TRUE(dlg.file_ctrl()->GetValue());
    EXPECT_TRUE(dlg.load_data_ctrl()->IsEnabled());
    EXPECT_FALSE(dlg.load_data_ctrl()->GetValue());
    // The data box follows "Load from file" and keeps its check meanwhile.
    dlg.load_data_ctrl()->SetValue(true);
    send(*dlg.load_data_ctrl(), wxEVT_CHECKBOX, 1);
    choose(*dlg.header_ctrl());
    EXPECT_FALSE(dlg.load_data_ctrl()->IsEnabled());
    choose(*dlg.file_ctrl());
    EXPECT_TRUE(dlg.load_data_ctrl()->IsEnabled());
    EXPECT_TRUE(dlg.load_data_ctrl()->GetValue());
    choose(*dlg.body_ctrl());
  });
  wxUIActionSimulator mouse;
  mouse.MouseMove(button.GetScreenRect().GetPosition() + button.GetSize() / 2);
  gui_test::process_events();
  mouse.MouseClick();
  // The click travels through the toolkit's event queue, so the new block is awaited instead of
  // expected at once. The ASSERT also guards the index 1 used below.
  ASSERT_TRUE(gui_test::wait_until([&] { return document().count() == 2; }));
  EXPECT_EQ(names(), (std::vector<std::wstring>{L"Top", L"Body"}));
  EXPECT_NE(dynamic_cast<const krb::Body*>(&document()[1]), nullptr);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"adding block");
  events();
  EXPECT_EQ(pane().foldbars->bars().size(), 2u);
}

TEST_F(AddBlockDialogTest, CopiesABlockOfAnotherDocumentAndNothingElse)
{
  std::vector<std::unique_ptr<krb::Block>> one;
  one.push_back(document_dialog_test::body_of(100, 10, L"Logs"));
  const std::wstring single = source_krx("single.krx", std::move(one));
  std::vector<std::unique_ptr<krb::Block>> two;
  two.push_back(document_dialog_test::header_of(20, L"Head"));
  two.push_back(document_dialog_test::body_of(80, 0, L"Second"));
  const std::wstring pair = source_krx("pair.krx", std::move(two));

  struct Case {
    std::wstring path;
    wxString typed;
    int pick;  // row in the block list; -1: no list shown
    std::wstring added;
  };
  // The file with one block is taken without a list; the file with two asks, and row 1 is Second.
  // An empty typed name keeps the block's own name, while a typed one replaces it, spaces
  // included.
  const Case cases[] = {{single, "", -1, L"Logs"},
                        {pair, "", 1, L"Second"},
                        {pair, "  New name ", 0, L"  New name "}};
  std::size_t steps = 0;
  for (const Case& c : cases) {
    answer([&](AddBlockDlg& dlg) {
      dlg.name_ctrl()->SetValue(c.typed);
      dlg.load_data_ctrl()->SetValue(true);
      send(*dlg.load_data_ctrl(), wxEVT_CHECKBOX, 1);
    });
    // The path answers the file chooser that follows OK in the first dialog. The block list is
    // scripted only for the file with two blocks, as it is expected only there.
    ui.answer_paths({c.path});
    std::vector<wxString> listed;
    if (c.pick >= 0)
      ui.answer([&](wxDialog& shown) {
        auto& list = dynamic_cast<dialog::SelectItemDlg&>(shown);
        EXPECT_EQ(list.GetTitle(), "Select block");
        for (unsigned i = 0; i < list.list()->GetCount(); ++i)
          listed.push_back(list.list()->GetString(i));
        list.list()->SetSelection(c.pick);
        return wxID_OK;
      });
    press_add();
    if (c.pick >= 0) {
      EXPECT_EQ(listed, (std::vector<wxString>{"Head", "Second"}));
    }
    EXPECT_EQ(document()[document().count() - 1].name(), c.added);
    EXPECT_EQ(action::undo_count(), ++steps);
  }
  // The copies bring their tracks; the document keeps its own values and view.
  ASSERT_EQ(document().count(), 4u);
  EXPECT_EQ(document()[2].count(), 1u);
  EXPECT_EQ(document().values().pairs(),
            (std::vector<std::pair<std::wstring, std::wstring>>{{L"Well", L"1"}}));
  EXPECT_TRUE(document().guides().empty());
  // Index 1 is the copy of Logs: it starts at 10 m and is 100 mm tall, which at 5 mm a metre is 20
  // m, so its lower depth is 30 m.
  EXPECT_NEAR(dynamic_cast<const krb::Body&>(document()[1]).depth().max, 30, 1e-9);
}

TEST_F(AddBlockDialogTest, CancelAnywhereAddsNothing)
{
  std::vector<std::unique_ptr<krb::Block>> two;
  two.push_back(document_dialog_test::header_of(20));
  two.push_back(document_dialog_test::body_of(80));
  const std::wstring pair = source_krx("pair.krx", std::move(two));

  // Each of the three presses is cancelled one stage later: in the dialog itself, in the file
  // chooser, then in the block list.
  answer([](AddBlockDlg& dlg) { choose(*dlg.body_ctrl()); }, wxID_CANCEL);
  press_add();
  // With nothing changed, OK goes on with "Load from file", the choice a fresh dialog starts with,
  // and so reaches the file chooser.
  answer([](AddBlockDlg&) {});
  ui.answer(wxID_CANCEL);  // the file chooser
  press_add();
  answer([](AddBlockDlg&) {});
  ui.answer_paths({pair});
  ui.answer(wxID_CANCEL);  // the block list
  press_add();

  EXPECT_EQ(document().count(), 1u);
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(AddBlockDialogTest, UnreadableFilesShowTheErrorAndAddNothing)
{
  const auto write = [&](const std::string& name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed on.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).wstring();
  };
  const std::wstring files[] = {
      write("damaged.krx", std::string("PK\x03\x04", 4) + std::string(200, '\x7f')),
      write("table.txt", "Well\t1\n"),
      write("empty.krx", ""),
      source_krx("no_blocks.krx", {}),
  };
  for (const std::wstring& path : files) {
    answer([](AddBlockDlg&) {});
    ui.answer_paths({path});
    // Messages of earlier files may still be in the list, so the count is taken afresh and each
    // file must add exactly one.
    const std::size_t before = errors().size();
    press_add();
    EXPECT_EQ(errors().size(), before + 1) << path;
  }
  EXPECT_EQ(document().count(), 1u);
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace
