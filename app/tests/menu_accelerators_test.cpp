// The accelerators of the menu bar: each item shows and answers the accelerator its label
// names and nothing else, so the toolkit's stock accelerators (Exit: Ctrl+Q) never stand
// beside the program's own.

#include <map>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/aui/framemanager.h>
#include <wx/uiaction.h>

#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/doc_pane.h"

namespace {

using MenuAcceleratorsTest = gui_test::FrameTest;

gboolean is_closure(GtkAccelKey*, GClosure* closure, gpointer wanted)
{
  return closure == wanted;
}

// The accelerator that GTK shows beside the item ("Ctrl+Q"), empty for none: the key of the
// item's accelerator closure, as its accelerator label finds it.
std::string shown_accelerator(wxMenuItem& item)
{
  std::string shown;
  GList* closures = gtk_widget_list_accel_closures(item.GetMenuItem());
  if (closures) {
    auto* closure = static_cast<GClosure*>(closures->data);
    GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure);
    if (GtkAccelKey* key = group ? gtk_accel_group_find(group, is_closure, closure) : nullptr) {
      gchar* text = gtk_accelerator_get_label(key->accel_key, key->accel_mods);
      shown = text;
      g_free(text);
    }
  }
  g_list_free(closures);
  return shown;
}

// Every item of the menu and its submenus, by id.
void collect(wxMenu& menu, std::map<int, wxMenuItem*>& items)
{
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSeparator()) continue;
    items[item->GetId()] = item;
    if (wxMenu* sub = item->GetSubMenu()) collect(*sub, items);
  }
}

}  // namespace

TEST_F(MenuAcceleratorsTest, ItemsShowOnlyTheAcceleratorsOfTheirLabels)
{
  MainForm& f = open_frame();
  std::map<int, wxMenuItem*> items;
  for (size_t m = 0; m < f.menu_bar->GetMenuCount(); ++m) collect(*f.menu_bar->GetMenu(m), items);
  const std::map<int, std::string> expected = {
      {wxID_EXIT, ""},           {wxID_SAVEAS, ""},         {wxID_ABOUT, ""},
      {wxID_PREFERENCES, ""},    {wxID_NEW, "Ctrl+N"},      {wxID_OPEN, "Ctrl+O"},
      {wxID_SAVE, "Ctrl+S"},     {wxID_PRINT, "Ctrl+P"},    {wxID_UNDO, "Ctrl+Z"},
      {wxID_REDO, "Ctrl+Y"},     {wxID_HELP, "F1"},         {ID_STRUCTURE_PANEL, "Ctrl+Q"},
      {ID_ROCK_PANEL, "Ctrl+W"}, {ID_STATS_PANEL, "Ctrl+E"}};
  for (const auto& [id, accelerator] : expected) {
    ASSERT_TRUE(items.count(id)) << id;
    EXPECT_EQ(shown_accelerator(*items[id]), accelerator) << items[id]->GetItemLabel();
  }
  // Across the whole bar: an accelerator where the label names one, none elsewhere, and no
  // accelerator twice.
  std::map<std::string, wxString> owners;
  for (const auto& [id, item] : items) {
    if (item->GetSubMenu()) continue;
    const std::string shown = shown_accelerator(*item);
    EXPECT_EQ(shown.empty(), !item->GetItemLabel().Contains(wxS("\t"))) << item->GetItemLabel();
    if (shown.empty()) continue;
    EXPECT_EQ(owners.count(shown), 0u)
        << shown << ": " << owners[shown] << " and " << item->GetItemLabel();
    owners[shown] = item->GetItemLabel();
  }
}

TEST_F(MenuAcceleratorsTest, CtrlQShowsTheStructurePaneAndTheProgramStaysOpen)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  MainForm& f = open_frame();
  f.Raise();
  ASSERT_TRUE(gui_test::wait_until([&] { return f.IsActive(); }));
  ASSERT_FALSE(f.is_pane_shown(f.doc_pane.host()));
  bool closing = false;
  f.Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    closing = true;
    event.Veto();
  });
  wxUIActionSimulator keys;
  keys.Char('q', wxMOD_CONTROL);
  EXPECT_TRUE(gui_test::wait_until([&] { return f.is_pane_shown(f.doc_pane.host()); }));
  gui_test::process_events();
  EXPECT_FALSE(closing);
}
