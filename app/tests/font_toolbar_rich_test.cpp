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
    gui_test::process_events();
    GuiTest::TearDown();
  }

  wxComboBox& box(int id) { return *static_cast<wxComboBox*>(m_bar->FindWindow(id)); }
  void command(wxEventType type, int id)
  {
    wxCommandEvent event(type, id);
    wxWindow* source = m_bar;
    if (id == Bar::Size || id == Bar::Face) source = &box(id);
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

TEST_F(FontToolbarRichTest, UnboundToolsAreDisabledAndDoNothing)
{
  update_ui();
  for (const int id : {Bar::Bold, Bar::Italic, Bar::Underline, Bar::Strike, Bar::Subscript,
                       Bar::Superscript, Bar::Colour})
    EXPECT_FALSE(m_bar->GetToolEnabled(id)) << id;
  EXPECT_FALSE(box(Bar::Size).IsEnabled());
  EXPECT_FALSE(box(Bar::Face).IsEnabled());

  m_text->SetSelection(0, 3);
  command(wxEVT_MENU, Bar::Bold);
  box(Bar::Size).SetValue(wxS("30"));
  command(wxEVT_TEXT_ENTER, Bar::Size);
  command(wxEVT_MENU, Bar::Colour);
  EXPECT_EQ(m_text->get_html(), L"one two three");

  m_bar->set_editor(m_text);
  update_ui();
  EXPECT_TRUE(m_bar->GetToolEnabled(Bar::Bold));
  EXPECT_TRUE(box(Bar::Face).IsEnabled());
}

TEST_F(FontToolbarRichTest, TogglesActOnTheSelectionAndShowIt)
{
  m_bar->set_editor(m_text);
  struct Case {
    int tool;
    const wchar_t* html;
  };
  const Case cases[] = {
      {Bar::Bold, L"<b>one</b> two three"},
      {Bar::Italic, L"<i>one</i> two three"},
      {Bar::Underline, L"<u>one</u> two three"},
      {Bar::Strike, L"<s>one</s> two three"},
      {Bar::Subscript, L"<sub>one</sub> two three"},
      {Bar::Superscript, L"<sup>one</sup> two three"},
  };
  for (const Case& c : cases) {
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
  for (const char* refused : {"big", "0", "-4", "", "12.5"}) {
    box(Bar::Size).SetValue(refused);
    command(wxEVT_TEXT_ENTER, Bar::Size);
    EXPECT_EQ(m_text->get_html(), L"one two three") << refused;
  }
  box(Bar::Size).SetValue(wxS("72"));
  command(wxEVT_TEXT_ENTER, Bar::Size);
  EXPECT_EQ(m_text->get_html(), L"<font size=72>one</font> two three");
  EXPECT_TRUE(box(Bar::Size).HasFlag(wxTE_PROCESS_ENTER));
}

TEST_F(FontToolbarRichTest, FaceBoxAppliesAChoiceOnly)
{
  m_bar->set_editor(m_text);
  m_text->SetSelection(4, 7);
  box(Bar::Face).SetValue(wxS("Courier New"));
  command(wxEVT_TEXT_ENTER, Bar::Face);
  EXPECT_EQ(m_text->get_html(), L"one two three");
  command(wxEVT_COMBOBOX, Bar::Face);
  EXPECT_EQ(m_text->get_html(), L"one <font name=\"Courier New\">two</font> three");
  EXPECT_GT(box(Bar::Face).GetCount(), 0u);
  EXPECT_EQ(box(Bar::Size).GetCount(), 14u);
}

TEST_F(FontToolbarRichTest, ShowsAFontOnlyWhenItChanges)
{
  EXPECT_EQ(m_bar->shown_changes(), 0u);
  m_bar->set_font(gx::Font());  // Arial, black: shown at once the first time
  EXPECT_EQ(m_bar->shown_changes(), 1u);
  EXPECT_EQ(box(Bar::Face).GetValue(), wxS("Arial"));
  EXPECT_EQ(box(Bar::Size).GetValue(), wxS("12"));
  m_bar->set_font(gx::Font());
  EXPECT_EQ(m_bar->shown_changes(), 1u);

  gx::Font font;
  font.size = 10.7;
  font.name = L"Courier New";
  font.color = gx::Color(0, 128, 0);
  m_bar->set_font(font);
  EXPECT_EQ(box(Bar::Size).GetValue(), wxS("10"));
  EXPECT_EQ(box(Bar::Face).GetValue(), wxS("Courier New"));
  const wxImage image =
      m_bar->FindTool(Bar::Colour)->GetBitmapBundle().GetBitmap(wxDefaultSize).ConvertToImage();
  EXPECT_EQ(wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3)),
            wxColour(0, 128, 0));
  EXPECT_EQ(image.GetWidth(), 24);
  font.size = std::nan("");
  m_bar->set_font(font);
  EXPECT_EQ(box(Bar::Size).GetValue(), wxString());
}

TEST_F(FontToolbarRichTest, ColourToolWithoutSelectionOpensNothing)
{
  m_bar->set_editor(m_text);
  m_text->SetInsertionPoint(2);
  command(wxEVT_MENU, Bar::Colour);
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(m_text->get_html(), L"one two three");
}

TEST_F(FontToolbarRichTest, ColourToolRecoloursOnOkOnly)
{
  m_bar->set_editor(m_text);
  m_text->set_text(L"<font color=\"#FF0000\">re</font><font color=\"#00FF00\">mix</font> tail",
                   gx::Font());
  m_text->SetSelection(0, 5);  // two colours
  const std::wstring mixed = m_text->get_html();
  wxColour opened;
  ui.answer([&](wxDialog& dialog) {
    opened = dynamic_cast<wxColourDialog&>(dialog).GetColourData().GetColour();
    return wxID_CANCEL;
  });
  command(wxEVT_MENU, Bar::Colour);
  EXPECT_EQ(m_text->get_html(), mixed);  // Cancel keeps both colours
  EXPECT_TRUE(opened.IsOk());

  ui.answer([](wxDialog& dialog) {
    dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(wxColour(0, 0, 255));
    return wxID_OK;
  });
  command(wxEVT_MENU, Bar::Colour);
  EXPECT_EQ(m_text->get_html(), L"<font color=#0000FF>remix</font> tail");
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].kind, "dialog");
  EXPECT_EQ(wxGetTopLevelParent(ui.shown()[0].parent), m_frame);
}

}  // namespace
