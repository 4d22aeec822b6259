// The structure view, opened by its command posted to the main frame: the block tree depth
// first and the facts of the selected block.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "command_test.h"
#include "dialog/document/structure_dlg.h"
#include "document_dialog_fixture.h"
#include "main_frame.h"
#include "main_menu.h"

namespace {

using dialog::document::StructureDlg;

// The tree's labels depth first, each indented by two spaces per level.
void labels(const wxTreeCtrl& tree, const wxTreeItemId item, const int level,
            std::vector<wxString>& out)
{
  out.push_back(wxString(' ', 2 * level) + tree.GetItemText(item));
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
       child = tree.GetNextChild(item, cookie))
    labels(tree, child, level + 1, out);
}

// The item whose label is label, depth first; not ok when there is none.
wxTreeItemId find(const wxTreeCtrl& tree, const wxTreeItemId item, const wxString& label)
{
  if (tree.GetItemText(item) == label) return item;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
       child = tree.GetNextChild(item, cookie))
    if (const wxTreeItemId found = find(tree, child, label); found.IsOk()) return found;
  return {};
}

class StructureDialogTest : public command_test::CommandTest {
 protected:
  // Runs the structure command from its menu item and lets act look at the shown dialog,
  // which the close box ends.
  void show(const std::function<void(StructureDlg&)>& act)
  {
    ui.answer([&](wxDialog& shown) {
      auto& dlg = dynamic_cast<StructureDlg&>(shown);
      dlg.Show();
      gui_test::process_events();
      act(dlg);
      dlg.Close();
      gui_test::process_events();
      EXPECT_FALSE(dlg.IsShown());
      return wxID_CANCEL;
    });
    frame->menu_bar->view_menu->SendEvent(ID_SHOW_STRUCTURE);
    EXPECT_EQ(ui.unanswered(), 0u);
  }
  // Selects the item labelled label as a click does; the text then shown.
  static wxString select(StructureDlg& dlg, const wxString& label)
  {
    const wxTreeItemId item = find(*dlg.tree(), dlg.tree()->GetRootItem(), label);
    EXPECT_TRUE(item.IsOk()) << label;
    if (!item.IsOk()) return {};
    dlg.tree()->SelectItem(item);
    gui_test::process_events();
    return dlg.info_ctrl()->GetValue();
  }
};

TEST_F(StructureDialogTest, TreeAndFactsOfTheSelectedBlock)
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(L"w1.krx");
  auto header = document_dialog_test::header_of(40, L"Top");
  auto unnamed = std::make_unique<krb::HeaderText>();
  unnamed->set_name(L"");
  header->append(std::move(unnamed));
  doc->append(std::move(header));
  auto body = std::make_unique<krb::Body>();
  auto spacer = std::make_unique<krb::EmptyBlock>();
  spacer->set_name(L"Gap");
  spacer->set_size(12.5);
  body->append(std::move(spacer));
  doc->append(std::move(body));
  open(std::move(doc));

  show([&](StructureDlg& dlg) {
    std::vector<wxString> tree;
    labels(*dlg.tree(), dlg.tree()->GetRootItem(), 0, tree);
    EXPECT_EQ(tree,
              (std::vector<wxString>{"w1.krx", "  Top", "    <No name>", "  Body", "    Gap"}));
    EXPECT_EQ(dlg.info_ctrl()->GetValue(), wxString());
    EXPECT_EQ(dlg.GetTitle(), wxString());
    // The columns of the text line up: its face is fixed-pitch.
    EXPECT_EQ(dlg.info_ctrl()->GetTextExtent("iiiii").x, dlg.info_ctrl()->GetTextExtent("MMMMM").x);
    // A new body: scale 200, no depths of the user's.
    EXPECT_EQ(select(dlg, "Body"),
              "NAME: Body\nPOS:  0.0 40.0\nSIZE: 100.0 0.0\nDATA_RANGE: nan nan\n"
              "STAT_RANGE: nan nan\nDEPT_RANGE: 0.0 0.0\nSCALE:      200\n");
    EXPECT_EQ(select(dlg, "Gap"),
              "NAME: Gap\nPOS:  0.0 40.0\nSIZE: 12.5 0.0\n"
              "DATA_RANGE: nan nan\n");
    EXPECT_EQ(select(dlg, "Top"), "NAME: Top\nPOS:  0.0 0.0\nSIZE: 100.0 40.0\n");
    EXPECT_TRUE(select(dlg, "<No name>").StartsWith("NAME: \nPOS:  "));
    // Typing changes nothing; the next selection replaces the typed text.
    dlg.info_ctrl()->AppendText("typed");
    EXPECT_EQ(select(dlg, "w1.krx"), "NAME: w1.krx\nPOS:  0.0 0.0\nSIZE: 100.0 40.0\n");
  });
  EXPECT_EQ(action::undo_count(), 0u);
}

// A scale read from a file need not fit an int: it is written, never converted blindly.
TEST_F(StructureDialogTest, ScaleOutsideTheIntRangeIsWrittenAsItIs)
{
  struct Case {
    double scale;
    const char* line;
  };
  const Case cases[] = {{200.9, "SCALE:      200\n"},
                        {2147483647.0, "SCALE:      2147483647\n"},
                        {1e12, "SCALE:      1e+12\n"},
                        {std::numeric_limits<double>::infinity(), "SCALE:      inf\n"}};
  for (const Case& c : cases) {
    krb::Body body;
    try {
      body.set_scale(c.scale);
    } catch (const std::exception&) {
      continue;  // a scale the body refuses cannot reach the text
    }
    const std::wstring text = StructureDlg::info_text(body);
    EXPECT_NE(text.find(wxString(c.line).ToStdWstring()), std::wstring::npos)
        << c.scale << ": " << text;
  }
}

}  // namespace
