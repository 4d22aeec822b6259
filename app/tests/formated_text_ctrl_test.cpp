/*
 * Checks the rich text control that loads a small markup language, answers questions about the
 * font of its selection and writes the markup back. Most tests load text with set_text and a
 * default font, select a range and read get_font or get_html. What is read back names only
 * differences from that default, so it is often shorter than what was loaded. Positions count
 * characters without tags.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "ctrl/formated_text_ctrl.h"
#include "harness/gui_test.h"

namespace {

// Gives each test a fresh control in its own frame; the frame deletes the control, and events are
// processed after Destroy so that this is done before the base fixture goes down.
class FormatedTextCtrlTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("rich text"), wxPoint(50, 50), wxSize(600, 400));
    m_ctrl = new ctrl::FormatedTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxVSCROLL | wxBORDER_SUNKEN);
    m_frame->Show();
  }
  void TearDown() override
  {
    m_frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  ctrl::FormatedTextCtrl& text() { return *m_ctrl; }

 private:
  wxFrame* m_frame = nullptr;
  ctrl::FormatedTextCtrl* m_ctrl = nullptr;
};

TEST_F(FormatedTextCtrlTest, MarkupReadsBackRelativeToTheDefaultFont)
{
  struct Case {
    const wchar_t* markup;
    const wchar_t* html;
  };
  // Tags that are not known, here the upper case B and p, vanish but their content stays. An
  // unreadable size is ignored, a fractional one is cut (10.5 to 10), and an effect around no text
  // leaves nothing behind.
  const Case cases[] = {
      {L"plain text", L"plain text"},
      {L"a <s>word</s> b", L"a <s>word</s> b"},
      {L"<sub>low</sub>", L"<sub>low</sub>"},
      {L"<sup>high</sup>", L"<sup>high</sup>"},
      {L"<sup><sub>inner</sub></sup>", L"<sub>inner</sub>"},  // the toolkit keeps one script
      {L"<font size=\"10.5\">x</font>", L"<font size=10>x</font>"},
      {L"<font size=\"big\">x</font>", L"x"},
      {L"<B>x</B> <p>y</p>", L"x y"},
      {L"<b></b>after", L"after"},
      {L"<b>bold</b> <i>it</i> <u>under</u>", L"<b>bold</b> <i>it</i> <u>under</u>"},
      {L"<font color=\"#FF0000\">red</font>", L"<font color=#FF0000>red</font>"},
      {L"<font name=\"Courier New\">mono</font>", L"<font name=\"Courier New\">mono</font>"},
      {L"one\ntwo", L"one\ntwo"},
  };
  for (const Case& c : cases) {
    text().set_text(c.markup, gx::Font());
    EXPECT_EQ(text().get_html(), c.html) << wxString(c.markup);
    EXPECT_FALSE(text().CanUndo()) << "loading is no step to undo";
  }
}

TEST_F(FormatedTextCtrlTest, ScriptsAndSizesAsFonts)
{
  text().set_text(L"a<sub>b</sub><sup>c</sup>d<font size=\"10.5\">e</font>", gx::Font());
  struct Case {
    long at;
    int script;
    double size;
  };
  // The loaded text is "abcde", so each row selects one letter: position 4 is "e", whose 10.5
  // reads back as 10.
  const Case cases[] = {{0, 0, 12}, {1, 1, 12}, {2, 2, 12}, {3, 0, 12}, {4, 0, 10}};
  for (const Case& c : cases) {
    text().SetSelection(c.at, c.at + 1);
    const gx::Font font = text().get_font();
    EXPECT_EQ(font.script, c.script) << c.at;
    EXPECT_EQ(font.size, c.size) << c.at;
    EXPECT_EQ(font.charset, 204) << c.at;
  }
  // A character carrying both script effects reads as superscript.
  wxRichTextAttr both;
  both.SetTextEffects(0x300);
  both.SetTextEffectFlags(0x300);
  EXPECT_EQ(text().to_font(both).script, 2);
  both.SetFlags(0);  // the effects count whether or not their flag is set
  EXPECT_EQ(text().to_font(both).script, 2);
}

TEST_F(FormatedTextCtrlTest, SettersNeedASelection)
{
  text().set_text(L"some text", gx::Font());
  text().SetInsertionPoint(4);
  // The style that newly typed text would take. Without a selection the setters must leave this
  // alone too, not just the existing text.
  const wxRichTextAttr typing = text().GetDefaultStyleEx();
  text().set_font_size(30);
  text().set_color(*wxRED);
  text().set_face_name(wxS("Courier New"));
  EXPECT_EQ(text().get_html(), L"some text");
  EXPECT_EQ(text().GetDefaultStyleEx().GetFlags(), typing.GetFlags());
  EXPECT_FALSE(text().GetDefaultStyleEx().HasFontPointSize());

  text().SetSelection(0, 4);
  text().set_font_size(30);
  text().set_color(wxColour(0, 0, 255));
  text().set_face_name(wxS("Courier New"));
  const gx::Font font = text().get_font();
  EXPECT_EQ(font.size, 30);
  EXPECT_EQ(font.color, gx::Color(0, 0, 255));
  EXPECT_EQ(font.name, L"Courier New");
  EXPECT_EQ(text().get_html(),
            L"<font color=#0000FF name=\"Courier New\" size=30>some</font> text");
}

TEST_F(FormatedTextCtrlTest, FontOfASelectionOfOneSize)
{
  text().set_text(L"<font size=\"20\"><b>big</b> words</font> small", gx::Font());
  // Covers "big words": one size but only partly bold, and the common size is still reported.
  text().SetSelection(0, 9);
  const gx::Font font = text().get_font();
  EXPECT_EQ(font.size, 20);
  EXPECT_EQ(font.name, L"Arial");
  text().SetSelection(0, 3);
  EXPECT_TRUE(text().get_font().bold);
}

TEST_F(FormatedTextCtrlTest, FormatedTextKeepsEachParagraphOnOneLine)
{
  // Far wider than the 600 pixel window, so a layout that followed the control's wrapping would
  // give more than two rows.
  const std::wstring line(400, L'w');
  text().set_text(line + L"\n" + line, gx::Font());
  const gx::gui::FormatedText laid_out = text().get_formated_text();
  EXPECT_EQ(laid_out.rows.size(), 2u);
  EXPECT_EQ(laid_out.width, -1);
  EXPECT_EQ(laid_out.text, line + L"\n" + line);
  // Amounts to more than 2.5 mm a letter, which a wrapped line could not reach.
  EXPECT_GT(laid_out.size.x, 1000.0);  // 400 letters of 12 points, in mm
}

TEST_F(FormatedTextCtrlTest, DocumentSizesAreTakenInASaneRange)
{
  struct Case {
    double size;
    int points;
  };
  // Positive sizes are cut to whole points and held between 1 and 1000, so 0.2 gives 1 and
  // infinity 1000. Zero, negatives and NaN give -1, meaning no usable size. 1e20 does not fit an
  // int, so the limit has to apply before any conversion.
  const Case cases[] = {{12, 12}, {10.9, 10},         {0.2, 1},         {1e20, 1000},   {0, -1},
                        {-5, -1}, {std::nan(""), -1}, {INFINITY, 1000}, {-INFINITY, -1}};
  for (const Case& c : cases) EXPECT_EQ(ctrl::whole_points(c.size), c.points) << c.size;
}

TEST_F(FormatedTextCtrlTest, HostileMarkupLoads)
{
  std::wstring deep;
  // Four hundred open tags that are never closed.
  for (int i = 0; i < 400; ++i) deep += L"<b>";
  deep += L"deep";
  const std::wstring cases[] = {
      L"<font size=\"0\">zero</font>",
      L"<font size=\"-3\">negative</font>",
      L"<font size=\"1e20\">huge</font>",
      L"<font size=\"nan\">nan</font>",
      L"<font color=\"nocolor\">c</font>",
      L"<blink>unknown</blink>",
      deep,
  };
  for (const std::wstring& markup : cases) {
    text().set_text(markup, gx::Font());
    EXPECT_FALSE(text().GetValue().empty()) << wxString(markup);
    // The result does not matter here; writing the markup back just has to finish.
    text().get_html();
  }
  text().set_text(L"<font size=\"1e20\">huge</font>", gx::Font());
  text().SetSelection(0, 4);
  EXPECT_EQ(text().get_font().size, 1000);
  text().set_text(L"<font color=\"nocolor\">c</font>", gx::Font());
  EXPECT_EQ(text().get_html(), L"c");  // black, as the default

  // Here the default font itself has the odd size. whole_points gives -1 for 0, -1 and NaN, yet
  // the text must still end up between 1 and 1000 points.
  for (const double size : {0.0, -1.0, 1e20, std::nan("")}) {
    gx::Font font;
    font.size = size;
    text().set_text(L"text", font);
    text().SetSelection(0, 4);
    const double points = text().get_font().size;
    EXPECT_GE(points, 1) << size;
    EXPECT_LE(points, 1000) << size;
  }
}

}  // namespace
