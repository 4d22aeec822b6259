// The real glyph editors opened from the glyph library list of the main frame's rock pane:
// the "Add" commands keep a glyph only after OK, with the editor's step and then the list's,
// and a double click on a glyph row edits that glyph of the catalogue.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/slider.h>

#include "block_dialog_fixture.h"
#include "ctrl/rock/list_box.h"
#include "dialog/rock/fill_dialog.h"
#include "dialog/rock/hatch_dialog.h"
#include "dialog/rock/image_dialog.h"
#include "list_fixture.h"
#include "rock_list_fixture.h"

namespace {

using block_dialog_test::drive;
using block_dialog_test::press;
using block_dialog_test::type;
using dialog::rock::FillDialog;
using dialog::rock::HatchDialog;
using dialog::rock::ImageDialog;
using rock_list_test::RockListTest;
using rock_list_test::sample_document;
using Answer = gui_test::ScriptedUiService::DialogAnswer;

// Fixture for driving the glyph list as a user does, by row text and menu command, and for reading
// back the undo steps that the action left in the page's history.
class GlyphDialogList : public RockListTest {
 protected:
  // The history's step names, newest first.
  std::vector<std::wstring> history()
  {
    std::vector<std::wstring> names;
    const auto& recorded = page->history().steps();
    // Walked from the back, so an add that records the editor's step and then the list's reads as
    // "adding", "changing glyph".
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) names.push_back(it->description);
    return names;
  }
  // Chooses command from the menu of the row showing text, then answers the editor it opens.
  void command(const std::wstring& text, const int command, Answer editor)
  {
    const wxPoint at = right_press_point(text);
    // Both answers must be queued before the press, in the order they are used up: the menu takes
    // the command first, then the editor it opens takes the second answer.
    ui.answer(command);
    ui.answer(std::move(editor));
    list_test::mouse(list(), wxEVT_RIGHT_DOWN, at.x, at.y);
    events();
  }
};

TEST_F(GlyphDialogList, AddCommandsKeepTheEditedGlyphOnlyAfterOk)
{
  // One add command per case. The group is the expected glyph names in order, the history the
  // expected steps newest first, and an empty check means there is no new glyph to look at.
  struct Case {
    const char* what;
    int command;
    Answer editor;
    std::vector<std::wstring> group;
    std::vector<std::wstring> history;
    std::function<void(const krb::rock::Glyph&)> check;
  };
  const Case cases[] = {
      {"fill",
       ctrl::rock::ID_ADD_FILL,
       drive<FillDialog>([](FillDialog& d) {
         EXPECT_EQ(d.name_field()->GetValue(), wxS("Fill"));
         type(*d.name_field(), wxS("Sandstone"));
         d.color_picker()->SetColour(wxColour(0, 0, 255));
         return press(d, wxID_OK);
       }),
       {L"Sand", L"Clay", L"Sandstone"},
       {L"adding", L"changing glyph"},
       [](const krb::rock::Glyph& g) {
         // The cast to a reference throws on a glyph of another kind, so it also tests that the
         // command made the right type.
         EXPECT_EQ(dynamic_cast<const krb::rock::FillGlyph&>(g).color(), gx::Color(0, 0, 255));
       }},
      {"hatch",
       ctrl::rock::ID_ADD_HATCH,
       drive<HatchDialog>([](HatchDialog& d) {
         type(*d.name_field(), wxS("Marl"));
         d.distance_slider()->SetValue(3);
         // Setting a wxSlider's value from code sends no event, so the scroll event is sent by
         // hand to let the dialog take over the distance of 3.
         wxScrollEvent moved(wxEVT_SCROLL_CHANGED, d.distance_slider()->GetId(), 3);
         d.distance_slider()->ProcessWindowEvent(moved);
         return press(d, wxID_OK);
       }),
       {L"Sand", L"Clay", L"Marl"},
       {L"adding", L"changing glyph"},
       [](const krb::rock::Glyph& g) {
         EXPECT_EQ(dynamic_cast<const krb::rock::HatchGlyph&>(g).d(), 3);
       }},
      {"image",
       ctrl::rock::ID_ADD_IMAGE,
       drive<ImageDialog>([](ImageDialog& d) {
         type(*d.name_field(), wxS("Shells"));
         return press(d, wxID_OK);
       }),
       {L"Sand", L"Clay", L"Shells"},
       {L"adding", L"Changing glyph"},
       [](const krb::rock::Glyph& g) {
         EXPECT_TRUE(dynamic_cast<const krb::rock::ShapeGlyph&>(g).image().empty());
       }},
      {"fill, cancelled",
       ctrl::rock::ID_ADD_FILL,
       drive<FillDialog>([](FillDialog& d) {
         type(*d.name_field(), wxS("Sandstone"));
         return press(d, wxID_CANCEL);
       }),
       {L"Sand", L"Clay"},
       {},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh document: the expected lists start from Sand and Clay alone and hold
    // just the steps of this one command.
    show_document(sample_document());
    command(L"[Rocks]", c.command, c.editor);
    EXPECT_EQ(names(group(L"Rocks")), c.group);
    // The comparison is exact, letter case included. For the cancelled editor the list must be
    // empty, so neither the add nor the edit may leave a step.
    EXPECT_EQ(history(), c.history);
    // A new glyph is appended to its group, so the last expected name is the one to look up. The
    // cancelled case has no check and skips this.
    if (c.check) c.check(*group(L"Rocks").find(c.group.back()));
    // Nothing left over proves that both the menu and the editor really opened.
    EXPECT_EQ(ui.unanswered(), 0u);
  }
}

TEST_F(GlyphDialogList, ADoubleClickEditsTheGlyphOfTheRow)
{
  show_document(sample_document());
  ui.answer(drive<FillDialog>([](FillDialog& d) {
    EXPECT_EQ(d.name_field()->GetValue(), wxS("Sand"));
    type(*d.name_field(), wxS("Grit"));
    return press(d, wxID_OK);
  }));
  const wxPoint at = in_row(row_of(L"Sand"));
  list_test::mouse(list(), wxEVT_LEFT_DCLICK, at.x, at.y);
  events();
  EXPECT_EQ(names(group(L"Rocks")), (std::vector<std::wstring>{L"Grit", L"Clay"}));
  // Just the editor's step is expected, as nothing was added to the list.
  EXPECT_EQ(history(), (std::vector<std::wstring>{L"changing glyph"}));
  // The catalogue is compared first, straight after the edit; the list's rows are read after the
  // panes are updated.
  frame->update_panes();
  EXPECT_EQ(rows()[1], L"Grit");
}

}  // namespace
