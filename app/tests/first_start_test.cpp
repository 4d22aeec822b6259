// A new user's first minutes on a fresh home: the examples folder filled at the first start,
// the start page's create view listing the examples, a new sheet made from the empty-sheet
// example whose tracks take a right click at once, and a folder the user emptied left empty.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/document/document.h>

#include "app_paths.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "frame_fixture.h"
#include "pane/center/welcome_page.h"
#include "tool/mode/document_toolbar.h"

namespace fs = std::filesystem;

namespace {

// Helpers for acting on the start page through its own links and events. Everything except
// example() needs start() to have run first, because it works on the open frame.
class FirstStartTest : public gui_test::FrameTest {
 protected:
  // The fixed size gives the canvas room for the point clicked later, and raising the frame puts
  // it under the simulated mouse. It can be called again after close_frame, which is how a second
  // start of the program is played.
  void start()
  {
    open_frame();
    frame->SetSize(0, 0, 1400, 900);
    frame->Raise();
    gui_test::process_events();
  }
  // Looks the page up on each call and keeps no pointer, because the page can appear some time
  // after the frame and is a different one after a restart.
  pane::center::WelcomePage& page()
  {
    gui_test::wait_until([this] { return frame->center->find_welcome_page() != nullptr; });
    return *frame->center->find_welcome_page();
  }
  // The documents the shown view offers, as their link addresses.
  std::vector<wxString> document_links()
  {
    std::vector<wxString> out;
    wxHtmlWindow& html = *page().html_window;
    // The window has no cell tree until a page has been parsed, and the walk below starts from
    // that tree.
    gui_test::wait_until([&] { return html.GetInternalRepresentation() != nullptr; });
    for (wxHtmlTerminalCellsInterator it(html.GetInternalRepresentation()->GetFirstTerminal(),
                                         nullptr);
         it; ++it)
      if (const wxHtmlLinkInfo* link = it->GetLink()) {
        const wxString href = link->GetHref();
        // A link of several words is split into several cells with the same address. Comparing
        // with the last address kept folds such a run into one entry, while the same link further
        // down the page would be listed again.
        if (href.EndsWith(wxS(".krx")) && (out.empty() || out.back() != href)) out.push_back(href);
      }
    return out;
  }
  // Sends the link event straight to the window, so the link need not be scrolled into view. The
  // event loop then runs so that work put off by the handler is done before the caller looks at
  // the result.
  void click(const wxString& href)
  {
    wxHtmlLinkEvent event(page().html_window->GetId(), wxHtmlLinkInfo(href));
    event.SetEventObject(page().html_window);
    page().html_window->GetEventHandler()->ProcessEvent(event);
    gui_test::process_events();
  }
  static wxString example(const char* name)
  {
    return paths().examples_dir + wxS("/") + wxString::FromUTF8(name);
  }
};

TEST_F(FirstStartTest, CreateListsTheExamplesAndTheEmptySheetIsReadyForWork)
{
  const fs::path examples(paths().examples_dir.utf8_string());
  // Checked before start(), so that the files found afterwards can only have come from this first
  // start.
  ASSERT_FALSE(fs::exists(examples)) << "the harness gives each test a fresh home";
  start();
  EXPECT_TRUE(fs::is_regular_file(examples / "Empty sheet.krx"));
  EXPECT_TRUE(fs::is_regular_file(examples / "Sample well.krx"));
  EXPECT_TRUE(fs::is_regular_file(examples / "Sample well.las"));

  // "Create" shows the create view, which lists the examples to base a document on.
  frame->menu_bar->file_menu->SendEvent(wxID_NEW);
  gui_test::process_events();
  EXPECT_FALSE(page().open_view);
  const std::vector<wxString> links = document_links();
  const wxString empty_sheet = wxS("create:") + example("Empty sheet.krx");
  EXPECT_NE(std::find(links.begin(), links.end(), empty_sheet), links.end());
  EXPECT_NE(std::find(links.begin(), links.end(), wxS("create:") + example("Sample well.krx")),
            links.end());
  gui_test::screenshot(*frame, "first_start_create_view");

  click(empty_sheet);
  // The start page stays open beside the new document, hence two pages.
  ASSERT_EQ(frame->center->GetPageCount(), 2u);
  pane::center::DocumentPage* created = frame->center->current_page();
  ASSERT_NE(created, nullptr);
  const krb::Document& doc = created->document();
  EXPECT_EQ(doc.name(), L"Empty sheet") << "a new document, not the example's file";
  EXPECT_FALSE(created->history().modified());
  ASSERT_EQ(doc.count(), 2u);
  // The pointer form of dynamic_cast yields null for another kind of block, which the ASSERT below
  // turns into a plain failure.
  const auto* body = dynamic_cast<const krb::Body*>(&doc[1]);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->depth().min, 0);
  EXPECT_EQ(body->depth().max, 100);
  EXPECT_EQ(body->scaler().scale(), 200);
  const krb::Block* curves = nullptr;
  for (const krb::Block& track : *body)
    if (dynamic_cast<const krb::BodyCurves*>(&track)) curves = &track;
  ASSERT_NE(curves, nullptr);
  EXPECT_GT(curves->bounds().h, 400) << "100 m at 1:200 is half a metre of paper";

  // Structure mode from the mode tool bar, then a right click on the curves track.
  wxCommandEvent tool(wxEVT_TOOL, tool::mode::DocumentToolbar::ID_MODE_DATA + 2);
  frame->mode_toolbar->GetEventHandler()->ProcessEvent(tool);
  editor::block::DocumentEditor& editor = created->editor();
  // The tool was picked by its offset from the first mode's id, so this catches a change in the
  // order of the modes before the click is tried.
  EXPECT_EQ(editor.mode, editor::block::DocumentEditor::StructMode);
  editor::Canvas& canvas = *editor.canvas;
  // The canvas transform is used to find the point to click, so wait until the canvas has drawn
  // with its present layout.
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas.buffer_valid(); }));
  const gx::Rect& track = curves->bounds();
  const gx::gui::Transform& t = canvas.transform;
  // Aims at the middle of the track's width but only 20 units below its top, in document
  // coordinates turned into pixels. The track is more than 400 units high, so its centre could lie
  // below the visible part.
  const wxPoint at(static_cast<int>(std::lround(t.to_device_x(track.x + track.w / 2))),
                   static_cast<int>(std::lround(t.to_device_y(track.y + 20))));
  // A point outside the canvas would send the real mouse click to some other window.
  ASSERT_TRUE(wxRect(canvas.GetClientSize()).Contains(at)) << at.x << "," << at.y;
  // Queued before the click because the popup asks for its answer as soon as it opens; wxID_NONE
  // closes it with nothing chosen. The wait further down uses the same answer: once it has been
  // taken, the popup has been shown.
  ui.answer(wxID_NONE);
  wxUIActionSimulator mouse;
  mouse.MouseMove(canvas.ClientToScreen(at));
  gui_test::process_events();
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(gui_test::wait_until([&] { return ui.unanswered() == 0; }));
  ASSERT_FALSE(ui.shown().empty());
  const auto& popup = ui.shown().back();
  EXPECT_EQ(popup.kind, "popup");
  EXPECT_NE(popup.message.Find(wxS("Add curves")), wxNOT_FOUND) << popup.message;
  EXPECT_NE(popup.message.Find(wxS("Remove")), wxNOT_FOUND) << popup.message;

  // The sample holds data: a sheet based on it is its layout without the log, and without
  // the depths of that log.
  frame->center->SetSelection(0);
  // The start page is back in front at this point, since its tab is the first one. The sample then
  // opens as a third page.
  click(wxS("create:") + example("Sample well.krx"));
  ASSERT_EQ(frame->center->GetPageCount(), 3u);
  const krb::Document& layout = frame->center->current_page()->document();
  const auto* sample_body = dynamic_cast<const krb::Body*>(&layout[1]);
  ASSERT_NE(sample_body, nullptr);
  EXPECT_FALSE(sample_body->depth().valid());
  EXPECT_FALSE(sample_body->data_range().valid());
  EXPECT_TRUE(errors().empty());
}

// A folder that exists but is empty has to be told from one that is missing: only the missing one
// is filled at a start.
TEST_F(FirstStartTest, AnExamplesFolderTheUserEmptiedStaysEmpty)
{
  start();
  close_frame();
  const fs::path examples(paths().examples_dir.utf8_string());
  ASSERT_TRUE(fs::is_directory(examples));
  // Removes the entries but keeps the folder itself, which is what tells the next start that the
  // examples were already handed out.
  for (const auto& entry : fs::directory_iterator(examples)) fs::remove(entry.path());

  // Uses the same home as the first start, so the program meets the emptied folder.
  start();
  frame->menu_bar->file_menu->SendEvent(wxID_NEW);
  gui_test::process_events();
  EXPECT_TRUE(document_links().empty());
  EXPECT_TRUE(fs::is_empty(examples));
  EXPECT_TRUE(errors().empty());
}

}  // namespace
