/*
 * Drives the rich text font tool bar against a real text control in a shown frame, checking both
 * directions: commands change the selected text, and fonts change what the bar shows. Commands are
 * sent as events straight to the bar or its boxes, and their effect is read back as markup from
 * the text control. The bar starts without an editor, so a test that wants commands to act calls
 * set_editor first. Tool states are refreshed by an explicit idle-style update before they are
 * read.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "ctrl/formated_text_ctrl.h"
#include "harness/gui_test.h"
#include "tool/gx/font_toolbar_rich.h"

namespace {

using Bar = tool::FontToolbarRich;

// Owns nothing directly: the frame deletes the bar and the text control with itself. The text
// starts as "one two three", so positions 0 to 3 select "one" and 4 to 7 select "two".
class FontToolbarRichTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tools"), wxPoint(50, 50), wxSize(700, 400));
    m_bar = new Bar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    m_text = new ctrl::FormatedTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxVSCROLL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 0, wxALL, 5);
    sizer->Add(m_text, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Show();
    EXPECT_TRUE(gui_test::wait_until([this] { return m_bar->IsShownOnScreen(); }));
    m_text->set_text(L"one two three", gx::Font());
  }
  void TearDown() override
  {
    m_frame->Destroy();
    // Destroy only schedules a top-level window for deletion; processing events lets that happen
    // before the base fixture is torn down.
    gui_test::process_events();
    GuiTest::TearDown();
  }

  // Valid for the ids of the two boxes only, since the result of FindWindow is cast and
  // dereferenced unchecked.
  wxComboBox& box(int id) { return *static_cast<wxComboBox*>(m_bar->FindWindow(id)); }
  void command(wxEventType type, int id)
  {
    wxCommandEvent event(type, id);
    // Events of the size and face boxes start at the box and travel up to its parents, as the
    // toolkit sends them; tool events start at the bar. The combo box and enter types read the
    // box's value, so they must come with a box id.
    wxWindow* source = m_bar;
    if (id == Bar::ID_SIZE || id == Bar::ID_FACE) source = &box(id);
    event.SetEventObject(source);
    if (type == wxEVT_COMBOBOX || type == wxEVT_TEXT_ENTER) event.SetString(box(id).GetValue());
    source->GetEventHandler()->ProcessEvent(event);
  }
  // What the toolkit does when idle: the tools and boxes ask for their state.
  void update_ui() { m_bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE | wxUPDATE_UI_RECURSE); }

  wxFrame* m_frame = nullptr;
  Bar* m_bar = nullptr;
  ctrl::FormatedTextCtrl* m_text = nullptr;
};

// The tools' and boxes' ids are the bar's own: none is 0 or negative, none a stock id of the
// toolkit, none used twice.
TEST_F(FontToolbarRichTest, ToolIdsAreNeitherZeroNorStockIds)
{
  std::set<int> ids;
  for (size_t i = 0; i < m_bar->GetToolCount(); ++i) {
    const wxAuiToolBarItem* tool = m_bar->FindToolByIndex(int(i));
    if (tool->GetKind() == wxITEM_SEPARATOR) continue;
    const int id = tool->GetId();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(id >= wxID_LOWEST && id <= wxID_HIGHEST) << id;
    EXPECT_TRUE(ids.insert(id).second) << id;
  }
  // Seven tools and the two boxes, which sit in the bar as items of their own.
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_EQ(box(Bar::ID_SIZE).GetId(), Bar::ID_SIZE);
  EXPECT_EQ(box(Bar::ID_FACE).GetId(), Bar::ID_FACE);
}

TEST_F(FontToolbarRichTest, UnboundToolsAreDisabledAndDoNothing)
{
  update_ui();
  for (const int id : {Bar::ID_BOLD, Bar::ID_ITALIC, Bar::ID_UNDERLINE, Bar::ID_STRIKE,
                       Bar::ID_SUBSCRIPT, Bar::ID_SUPERSCRIPT, Bar::ID_COLOUR})
    EXPECT_FALSE(m_bar->GetToolEnabled(id)) << id;
  EXPECT_FALSE(box(Bar::ID_SIZE).IsEnabled());
  EXPECT_FALSE(box(Bar::ID_FACE).IsEnabled());

  m_text->SetSelection(0, 3);
  // The event goes directly to the handlers and is not held back by the disabled tool, so this
  // checks that the handlers themselves do nothing without an editor.
  command(wxEVT_MENU, Bar::ID_BOLD);
  box(Bar::ID_SIZE).SetValue(wxS("30"));
  command(wxEVT_TEXT_ENTER, Bar::ID_SIZE);
  command(wxEVT_MENU, Bar::ID_COLOUR);
  EXPECT_EQ(m_text->get_html(), L"one two three");

  m_bar->set_editor(m_text);
  update_ui();
  EXPECT_TRUE(m_bar->GetToolEnabled(Bar::ID_BOLD));
  EXPECT_TRUE(box(Bar::ID_FACE).IsEnabled());
}

TEST_F(FontToolbarRichTest, TogglesActOnTheSelectionAndShowIt)
{
  m_bar->set_editor(m_text);
  struct Case {
    int tool;
    const wchar_t* html;
  };
  const Case cases[] = {
      {Bar::ID_BOLD, L"<b>one</b> two three"},
      {Bar::ID_ITALIC, L"<i>one</i> two three"},
      {Bar::ID_UNDERLINE, L"<u>one</u> two three"},
      {Bar::ID_STRIKE, L"<s>one</s> two three"},
      {Bar::ID_SUBSCRIPT, L"<sub>one</sub> two three"},
      {Bar::ID_SUPERSCRIPT, L"<sup>one</sup> two three"},
  };
  for (const Case& c : cases) {
    // Reloading gives each tool plain text to start from. Within a round the selection must
    // survive the first command, or the second one could not take the effect off again.
    m_text->set_text(L"one two three", gx::Font());
    m_text->SetSelection(0, 3);
    update_ui();
    EXPECT_FALSE(m_bar->GetToolToggled(c.tool)) << c.tool;
    command(wxEVT_MENU, c.tool);
    EXPECT_EQ(m_text->get_html(), c.html) << c.tool;
    update_ui();
    EXPECT_TRUE(m_bar->GetToolToggled(c.tool)) << c.tool;
    command(wxEVT_MENU, c.tool);  // and off again
    EXPECT_EQ(m_text->get_html(), L"one two three") << c.tool;
  }
}

TEST_F(FontToolbarRichTest, SizeBoxTakesPositiveWholeNumbersOnEnter)
{
  m_bar->set_editor(m_text);
  m_text->SetSelection(0, 3);
  // Each refused entry leaves the text as it was, so the same selection serves the whole loop and
  // the accepted 72 after it. "12.5" is refused here although a font's size may be fractional.
  for (const char* refused : {"big", "0", "-4", "", "12.5"}) {
    box(Bar::ID_SIZE).SetValue(refused);
    command(wxEVT_TEXT_ENTER, Bar::ID_SIZE);
    EXPECT_EQ(m_text->get_html(), L"one two three") << refused;
  }
  box(Bar::ID_SIZE).SetValue(wxS("72"));
  command(wxEVT_TEXT_ENTER, Bar::ID_SIZE);
  EXPECT_EQ(m_text->get_html(), L"<font size=72>one</font> two three");
  // The events above are raised by hand and would arrive without this flag; a real Enter key
  // raises one only when the box has it.
  EXPECT_TRUE(box(Bar::ID_SIZE).HasFlag(wxTE_PROCESS_ENTER));
}

TEST_F(FontToolbarRichTest, FaceBoxAppliesAChoiceOnly)
{
  m_bar->set_editor(m_text);
  m_text->SetSelection(4, 7);
  box(Bar::ID_FACE).SetValue(wxS("Courier New"));
  // Pressing Enter on a face name changes nothing, while the same value sent as a list choice on
  // the next command is applied.
  command(wxEVT_TEXT_ENTER, Bar::ID_FACE);
  EXPECT_EQ(m_text->get_html(), L"one two three");
  command(wxEVT_COMBOBOX, Bar::ID_FACE);
  EXPECT_EQ(m_text->get_html(), L"one <font name=\"Courier New\">two</font> three");
  // The number of faces depends on the machine, so it only has to be above zero; the list of sizes
  // is fixed.
  EXPECT_GT(box(Bar::ID_FACE).GetCount(), 0u);
  EXPECT_EQ(box(Bar::ID_SIZE).GetCount(), 14u);
}

TEST_F(FontToolbarRichTest, ShowsAFontOnlyWhenItChanges)
{
  EXPECT_EQ(m_bar->shown_changes(), 0u);
  m_bar->set_font(gx::Font());  // Arial, black: shown at once the first time
  EXPECT_EQ(m_bar->shown_changes(), 1u);
  EXPECT_EQ(box(Bar::ID_FACE).GetValue(), wxS("Arial"));
  EXPECT_EQ(box(Bar::ID_SIZE).GetValue(), wxS("12"));
  // A separate but equal font leaves the counter alone: fonts are compared by value.
  m_bar->set_font(gx::Font());
  EXPECT_EQ(m_bar->shown_changes(), 1u);

  gx::Font font;
  font.size = 10.7;
  font.name = L"Courier New";
  font.color = gx::Color(0, 128, 0);
  m_bar->set_font(font);
  EXPECT_EQ(box(Bar::ID_SIZE).GetValue(), wxS("10"));
  EXPECT_EQ(box(Bar::ID_FACE).GetValue(), wxS("Courier New"));
  const wxImage image =
      m_bar->FindTool(Bar::ID_COLOUR)->GetBitmapBundle().GetBitmap(wxDefaultSize).ConvertToImage();
  // The colour tool's picture is filled with the font's colour, so a pixel near its corner tells
  // which one is shown.
  EXPECT_EQ(wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3)),
            wxColour(0, 128, 0));
  EXPECT_EQ(image.GetWidth(), 24);
  // A size that is not a number empties the box.
  font.size = std::nan("");
  m_bar->set_font(font);
  EXPECT_EQ(box(Bar::ID_SIZE).GetValue(), wxString());
}

TEST_F(FontToolbarRichTest, ColourToolWithoutSelectionOpensNothing)
{
  m_bar->set_editor(m_text);
  m_text->SetInsertionPoint(2);
  command(wxEVT_MENU, Bar::ID_COLOUR);
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(m_text->get_html(), L"one two three");
}

TEST_F(FontToolbarRichTest, ColourToolRecoloursOnOkOnly)
{
  m_bar->set_editor(m_text);
  m_text->set_text(L"<font color=\"#FF0000\">re</font><font color=\"#00FF00\">mix</font> tail",
                   gx::Font());
  m_text->SetSelection(0, 5);  // two colours
  // Taken from the control and not from the markup above, because get_html writes colours without
  // quotes.
  const std::wstring mixed = m_text->get_html();
  wxColour opened;
  ui.answer([&](wxDialog& dialog) {
    opened = dynamic_cast<wxColourDialog&>(dialog).GetColourData().GetColour();
    return wxID_CANCEL;
  });
  command(wxEVT_MENU, Bar::ID_COLOUR);
  EXPECT_EQ(m_text->get_html(), mixed);  // Cancel keeps both colours
  // Which of the two colours the dialog starts with is left open; it just has to be a valid one.
  EXPECT_TRUE(opened.IsOk());

  ui.answer([](wxDialog& dialog) {
    // Stands for the user's pick: the tool reads the colour from the dialog's data after wxID_OK.
    dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(wxColour(0, 0, 255));
    return wxID_OK;
  });
  command(wxEVT_MENU, Bar::ID_COLOUR);
  // One colour over the whole selection joins the two runs into a single font tag.
  EXPECT_EQ(m_text->get_html(), L"<font color=#0000FF>remix</font> tail");
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].kind, "dialog");
  EXPECT_EQ(wxGetTopLevelParent(ui.shown()[0].parent), m_frame);
}

}  // namespace
