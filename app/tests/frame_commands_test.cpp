// The menu bar and the file tool bar as the frame's command table builds them: each row's item
// found once with its label, accelerator, icon and kind, the items in their places, and no
// accelerator twice.

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "frame_commands.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "icons.h"
#include "main_frame.h"
#include "main_menu.h"
#include "tool/file/file_toolbar.h"

namespace {

using FrameCommandsTest = gui_test::FrameTest;

// The same pixels (and transparency), or both without a picture.
bool same_picture(const wxBitmap& shown, const wxBitmap& wanted)
{
  if (!shown.IsOk() || !wanted.IsOk()) return shown.IsOk() == wanted.IsOk();
  if (shown.GetSize() != wanted.GetSize()) return false;
  const wxImage a = shown.ConvertToImage(), b = wanted.ConvertToImage();
  const std::size_t pixels = std::size_t(a.GetWidth()) * a.GetHeight();
  if (std::memcmp(a.GetData(), b.GetData(), 3 * pixels) != 0) return false;
  if (a.HasAlpha() != b.HasAlpha()) return false;
  return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0;
}

// The bundle's picture at its own size; none for an empty bundle.
wxBitmap picture(const wxBitmapBundle& bundle)
{
  return bundle.IsOk() ? bundle.GetBitmap(wxDefaultSize) : wxNullBitmap;
}

// Every item of the menu and its submenus.
void collect(wxMenu& menu, std::vector<wxMenuItem*>& items)
{
  for (wxMenuItem* item : menu.GetMenuItems()) {
    items.push_back(item);
    if (wxMenu* sub = item->GetSubMenu()) collect(*sub, items);
  }
}

// The menu's items as "label|label|-|label", a separator as "-", a submenu's items in braces.
std::string layout(wxMenu& menu)
{
  std::string text;
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (!text.empty()) text += '|';
    if (item->IsSeparator()) {
      text += '-';
      continue;
    }
    text += item->GetItemLabelText().utf8_string();
    if (wxMenu* sub = item->GetSubMenu()) text += '{' + layout(*sub) + '}';
  }
  return text;
}

}  // namespace

TEST_F(FrameCommandsTest, TheBarsShowEveryRowOnceWithItsLabelAcceleratorAndIcon)
{
  MainForm& f = open_frame();
  std::vector<wxMenuItem*> items;
  for (size_t m = 0; m < f.menu_bar->GetMenuCount(); ++m) collect(*f.menu_bar->GetMenu(m), items);
  tool::file::FileToolbar& bar = *f.file_toolbar;

  std::size_t menu_rows = 0, tool_rows = 0, accelerators = 0;
  for (const FrameCommand& c : frame_commands()) {
    ASSERT_TRUE(c.menu_id != wxID_NONE || c.tool_id != wxID_NONE);
    const std::string name = c.label ? c.label : c.tool_help;
    if (c.menu_id != wxID_NONE) {
      ++menu_rows;
      std::vector<wxMenuItem*> found;
      for (wxMenuItem* item : items)
        if (item->GetId() == c.menu_id || item->GetItemLabel() == menu_label(c))
          found.push_back(item);
      ASSERT_EQ(found.size(), 1u) << name;
      wxMenuItem& item = *found.front();
      EXPECT_EQ(item.GetId(), c.menu_id) << name;
      const wxString label = c.label + (c.accelerator ? "\t" + std::string(c.accelerator) : "");
      EXPECT_EQ(item.GetItemLabel(), label);
      EXPECT_EQ(item.GetKind(), c.kind) << name;
      // A check item shows no picture of its own.
      const bool pictured = c.icon && c.kind != wxITEM_CHECK;
      EXPECT_TRUE(same_picture(picture(item.GetBitmapBundle()),
                               pictured ? icons().get(*c.icon) : wxNullBitmap))
          << name;
      if (c.accelerator) ++accelerators;
    }
    if (c.tool_id != wxID_NONE) {
      ++tool_rows;
      wxAuiToolBarItem* tool = bar.FindTool(c.tool_id);
      ASSERT_NE(tool, nullptr) << name;
      EXPECT_EQ(tool->GetShortHelp(), c.tool_help);
      EXPECT_TRUE(tool->GetLabel().empty()) << name;
      EXPECT_EQ(tool->GetKind(), c.kind) << name;
      ASSERT_TRUE(c.icon) << name;
      EXPECT_TRUE(same_picture(picture(tool->GetBitmapBundle()), icons().get(*c.icon))) << name;
    }
  }

  // Nothing on either bar that no row gives, no tool twice, no accelerator twice.
  std::size_t menu_items = 0;
  std::set<std::pair<int, int>> keys;
  for (wxMenuItem* item : items) {
    if (item->IsSeparator() || item->GetSubMenu()) continue;
    ++menu_items;
    const std::unique_ptr<wxAcceleratorEntry> accelerator(item->GetAccel());
    if (!accelerator) continue;
    EXPECT_TRUE(keys.insert({accelerator->GetFlags(), accelerator->GetKeyCode()}).second)
        << item->GetItemLabel();
  }
  EXPECT_EQ(menu_items, menu_rows);
  EXPECT_EQ(keys.size(), accelerators);
  std::size_t tools = 0;
  std::set<int> tool_ids;
  for (size_t i = 0; i < bar.GetToolCount(); ++i) {
    const wxAuiToolBarItem* tool = bar.FindToolByIndex(int(i));
    if (tool->GetKind() == wxITEM_SEPARATOR) continue;
    ++tools;
    EXPECT_TRUE(tool_ids.insert(tool->GetId()).second) << tool->GetId();
  }
  EXPECT_EQ(tools, tool_rows);
}

// Where the rows put their items: the menus in their order with the separators between the
// groups, the Toolbars submenu first in View, and the tools ordered by group.
TEST_F(FrameCommandsTest, ItemsStandInTheirMenusAndToolsInTheirGroups)
{
  MainForm& f = open_frame();
  EXPECT_EQ(
      layout(*f.menu_bar->file_menu),
      "Create|Open|Save|Save as...|-|Export Pdf|Export Png...|Split to pages...|Print|-|Exit");
  EXPECT_EQ(layout(*f.menu_bar->edit_menu), "Undo|Redo|-|Edit parameters|-|Options");
  EXPECT_EQ(layout(*f.menu_bar->view_menu),
            "Toolbars{File toolbar|Mode toolbar|Font toolbar|Pen toolbar|Brush toolbar|"
            "Curve toolbar}|-|Structure panel|Rock panel|Stats panel|-|Document structure...");
  EXPECT_EQ(layout(*f.menu_bar->help_menu), "Contents|Quick start|Check updates|-|About");

  using tool::file::FileToolbar;
  const int separator = wxID_SEPARATOR;
  const std::vector<int> expected = {wxID_NEW,
                                     wxID_OPEN,
                                     wxID_SAVE,
                                     separator,
                                     wxID_UNDO,
                                     wxID_REDO,
                                     separator,
                                     FileToolbar::ID_IMPORT,
                                     wxID_PASTE,
                                     wxID_EDIT,
                                     separator,
                                     wxID_PRINT,
                                     FileToolbar::ID_PANE_STRUCT,
                                     FileToolbar::ID_PANE_ROCK,
                                     FileToolbar::ID_PANE_STATS};
  std::vector<int> shown;
  for (size_t i = 0; i < f.file_toolbar->GetToolCount(); ++i) {
    const wxAuiToolBarItem* tool = f.file_toolbar->FindToolByIndex(int(i));
    shown.push_back(tool->GetKind() == wxITEM_SEPARATOR ? separator : tool->GetId());
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(f.file_toolbar->GetToolDropDown(wxID_OPEN));
  EXPECT_FALSE(f.file_toolbar->GetToolDropDown(wxID_UNDO));
}
