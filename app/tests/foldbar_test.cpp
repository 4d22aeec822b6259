/*
 * Tests the folding bars and the scrolled container that stacks them. The fixture puts a container
 * into a frame, add_bar fills it with bars that log their caption handlers, and press sends mouse
 * events directly to a caption, so most tests need no real pointer. Sizes are compared before and
 * after a fold, and the events are run where windows have to be destroyed or painted first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include "ctrl/foldbar.h"
#include "harness/gui_test.h"

namespace {

// A bar that records its handlers, each then doing what the bar does by default.
class RecordingBar : public ctrl::Foldbar {
 public:
  explicit RecordingBar(wxWindow* parent)
      : Foldbar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
  {
  }
  wxWindow* caption_panel() const { return m_caption_panel; }
  wxWindow* caption() const { return m_caption; }
  wxAuiToolBar* toolbar() const { return m_toolbar; }

  std::vector<std::string> calls;
  std::vector<bool> skipped;

 protected:
  void on_rename(wxMouseEvent& event) override
  {
    // Notes whether the client was visible at the moment of the rename, before the default handler
    // runs. A bar without a client is logged as hidden too.
    calls.push_back("rename" + std::string(client() && client()->IsShown() ? " shown" : " hidden"));
    Foldbar::on_rename(event);
  }
  void on_caption_click(wxMouseEvent& event) override
  {
    calls.push_back("click");
    Foldbar::on_caption_click(event);
    // Read after the default handler has run, because that handler is what decides whether the
    // event goes on to the native control.
    skipped.push_back(event.GetSkipped());
  }
};

class FoldbarTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bars"), wxPoint(50, 50), wxSize(400, 300));
    m_bars = new ctrl::Foldbars(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_frame->Show();
  }
  void TearDown() override
  {
    // Destroying a top-level window is only a request, carried out later by the event loop;
    // running it here keeps the frame from lingering into the next test. The container and its
    // bars go with the frame.
    m_frame->Destroy();
    gui_test::process_events();
  }

  // A height of 0 makes a bar with a caption but no client. The client is created as a child of
  // its bar, and the bar as a child of the container, so the tests delete neither.
  RecordingBar* add_bar(int client_height)
  {
    auto* bar = new RecordingBar(m_bars);
    if (client_height > 0)
      bar->set_client(new wxWindow(bar, wxID_ANY, wxDefaultPosition, wxSize(100, client_height)));
    m_bars->add(bar);
    return bar;
  }

  // The handlers run before this returns, so the effect can be checked on the next line.
  static void press(wxWindow* window, wxEventType type)
  {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }

  wxFrame* m_frame = nullptr;
  ctrl::Foldbars* m_bars = nullptr;
};

TEST_F(FoldbarTest, PressesOnTheCaptionFoldAndUnfold)
{
  RecordingBar* bar = add_bar(80);
  RecordingBar* empty = add_bar(0);
  m_frame->Layout();
  struct Case {
    bool on_title;
    wxEventType type;
  };
  const Case cases[] = {{false, wxEVT_LEFT_DOWN},
                        {true, wxEVT_LEFT_DOWN},
                        {false, wxEVT_RIGHT_DOWN},
                        {true, wxEVT_RIGHT_DOWN}};
  for (const Case& c : cases) {
    // Read anew for each press, since each one flips the state: the four presses fold, unfold,
    // fold and unfold again.
    const bool shown = bar->client()->IsShown();
    press(c.on_title ? bar->caption() : bar->caption_panel(), c.type);
    EXPECT_EQ(bar->client()->IsShown(), !shown) << c.on_title << " " << c.type;
    // A bar with nothing to fold has to take the same presses without trouble and still pass them
    // on.
    press(c.on_title ? empty->caption() : empty->caption_panel(), c.type);
  }
  EXPECT_EQ(empty->calls.size(), 4u);
  for (const bool skipped : bar->skipped) EXPECT_TRUE(skipped);
  for (const bool skipped : empty->skipped) EXPECT_TRUE(skipped);
  EXPECT_EQ(empty->GetChildren().size(), 2u);  // the caption panel and the tool bar only
}

TEST_F(FoldbarTest, DoubleClickTogglesOnceThenRenames)
{
  RecordingBar* bar = add_bar(50);
  // The toolkit sends a double click as press, release, press, double click.
  press(bar->caption(), wxEVT_LEFT_DOWN);
  // Only the single press folds. If the double click toggled as well, the client would be back in
  // view and the log would say "rename shown".
  press(bar->caption(), wxEVT_LEFT_DCLICK);
  EXPECT_EQ(bar->calls, (std::vector<std::string>{"click", "rename hidden"}));
  EXPECT_FALSE(bar->client()->IsShown());
}

TEST_F(FoldbarTest, ClientsAreReplacedAndDestroyed)
{
  RecordingBar* bar = add_bar(60);
  m_frame->Layout();
  // A weak reference turns null when its window is destroyed, which a plain pointer could not
  // show. The events are run before each look, as the old client may be deleted with a delay.
  wxWeakRef<wxWindow> first = bar->client();
  const int tall = bar->GetBestSize().y;
  bar->set_client(new wxWindow(bar, wxID_ANY, wxDefaultPosition, wxSize(100, 20)));
  gui_test::process_events();
  EXPECT_FALSE(first);
  wxWeakRef<wxWindow> second = bar->client();
  bar->set_client(nullptr);
  gui_test::process_events();
  EXPECT_FALSE(second);
  EXPECT_EQ(bar->client(), nullptr);
  // Taking away the 60 pixel client has to give back nearly all of its height; the 50 leaves some
  // room for borders.
  EXPECT_LT(bar->GetBestSize().y, tall - 50);
  bar->SetLabel(wxS("Header"));
  EXPECT_EQ(bar->GetLabel(), wxS("Header"));
  EXPECT_EQ(static_cast<wxStaticText*>(bar->caption())->GetLabel(), wxS("Header"));
}

TEST_F(FoldbarTest, FoldingShortensTheScrollAreaAtOnce)
{
  m_frame->SetClientSize(400, 200);
  std::vector<RecordingBar*> bars;
  // Three clients of 150 make at least 450 pixels in a window 200 high, so the container really
  // has to scroll.
  for (int i = 0; i < 3; ++i) bars.push_back(add_bar(150));
  m_bars->SetSize(m_frame->GetClientSize());
  m_bars->FitInside();
  const int unfolded = m_bars->GetVirtualSize().y;
  bars[1]->fold();
  // Measured without running any events in between: fold itself has to update the scroll area,
  // which loses at least the 150 pixels of the client.
  const int folded = m_bars->GetVirtualSize().y;
  EXPECT_LE(folded, unfolded - 150);
  // The middle bar is folded already; the other two going as well has to bring the height below
  // the last figure.
  for (RecordingBar* bar : bars) bar->fold();
  EXPECT_LT(m_bars->GetVirtualSize().y, folded);
  EXPECT_TRUE(m_bars->HasFlag(wxALWAYS_SHOW_SB));
  gui_test::process_events();
  EXPECT_TRUE(m_bars->IsScrollbarShown(wxVERTICAL));  // shown although everything fits

  m_bars->clear();
  gui_test::process_events();
  EXPECT_TRUE(m_bars->GetChildren().empty());
  EXPECT_EQ(m_bars->GetSizer()->GetItemCount(), 0u);
}

TEST_F(FoldbarTest, DefaultToolHandlersLetCommandsReachTheParent)
{
  RecordingBar* bar = add_bar(30);
  std::vector<int> reached;
  // Bound on the container, one level above the bar. A command gets here only if the bar's own
  // handler skips it, so a handler that kept it would leave a gap in the list.
  m_bars->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { reached.push_back(event.GetId()); });
  for (const int id : {wxID_UP, wxID_DOWN, wxID_DELETE}) {
    wxCommandEvent click(wxEVT_MENU, id);
    click.SetEventObject(bar->toolbar());
    bar->toolbar()->GetEventHandler()->ProcessEvent(click);
  }
  EXPECT_EQ(reached, (std::vector<int>{wxID_UP, wxID_DOWN, wxID_DELETE}));
}

TEST_F(FoldbarTest, PicturesAreDecodedOnce)
{
  add_bar(10);
  // Read after one bar exists, so the count is 3, one for each tool picture, whether or not an
  // earlier test had already caused the decoding.
  const int decodes = ctrl::fold_picture_decodes();
  EXPECT_EQ(decodes, 3);
  for (int i = 0; i < 20; ++i) add_bar(10);
  EXPECT_EQ(ctrl::fold_picture_decodes(), decodes);
  for (const int id : {wxID_UP, wxID_DOWN, wxID_DELETE}) {
    const wxBitmap bitmap = static_cast<RecordingBar*>(m_bars->GetChildren()[0])
                                ->toolbar()
                                ->FindTool(id)
                                ->GetBitmapBundle()
                                .GetBitmap(wxDefaultSize);
    EXPECT_EQ(bitmap.GetWidth(), 16) << id;
    EXPECT_EQ(bitmap.GetHeight(), 16) << id;
  }
}

TEST_F(FoldbarTest, TitleStandsOutFromTheCaption)
{
  RecordingBar* bar = add_bar(40);
  // Wide letters give plenty of white pixels to count.
  bar->SetLabel(wxS("MMMMMMMM"));
  m_bars->SetSize(m_frame->GetClientSize());
  m_bars->FitInside();
  m_frame->Raise();
  ASSERT_TRUE(gui_test::wait_until([&] { return bar->caption()->IsShownOnScreen(); }));
  // Being on screen does not yet mean being painted, so a few more rounds let the drawing finish
  // before the picture is taken.
  for (int i = 0; i < 5; ++i) gui_test::process_events();
  const wxImage image = gui_test::screenshot(*bar->caption(), "fold_bar_caption");
  ASSERT_TRUE(image.IsOk());
  const wxColour background = ctrl::fold_caption_colour();
  int title = 0;
  int caption = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int r = image.GetRed(x, y);
      // Near white in all three channels counts as lettering, while the strip has to match its
      // colour exactly in red and green. The smoothed edges of the letters fall in neither count.
      if (r > 230 && image.GetGreen(x, y) > 230 && image.GetBlue(x, y) > 230) ++title;
      if (r == background.Red() && image.GetGreen(x, y) == background.Green()) ++caption;
    }
  EXPECT_GT(title, 20);    // the white bold letters
  EXPECT_GT(caption, 20);  // on the grey strip
}

// The label grows far wider than the 400 pixel frame. It must neither wrap, which would raise the
// caption's height, nor squeeze the tool bar, so both are measured first with the short label.
TEST_F(FoldbarTest, LongCaptionStaysOnOneLine)
{
  RecordingBar* bar = add_bar(20);
  m_bars->SetSize(m_frame->GetClientSize());
  m_bars->Layout();
  const int line = bar->caption()->GetSize().y;
  const int tools = bar->toolbar()->GetSize().x;
  bar->SetLabel(wxString(wxS("a long block name ")) + wxString(40, 'x'));
  bar->relayout();
  m_bars->Layout();
  EXPECT_EQ(bar->caption()->GetBestSize().y, line);
  EXPECT_EQ(bar->toolbar()->GetSize().x, tools);
  m_bars->clear();
  m_bars->clear();  // an empty container stays empty
  EXPECT_EQ(m_bars->GetSizer()->GetItemCount(), 0u);
}

}  // namespace
