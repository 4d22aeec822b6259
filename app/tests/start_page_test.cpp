// The start page on the real main frame: its HTML from the recent and example documents, and
// its link commands.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include <krb/options/options.h>

#include <krb/document/document.h>

#include "action/document.h"
#include "app_paths.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "frame_fixture.h"
#include "pane/center/welcome_page.h"
#include "recording_launcher.h"
#include "sheet_sample.h"

namespace fs = std::filesystem;

namespace {

using gui_test::RecordingLauncher;

// Checks the start page at three depths: the HTML text returned by the static build_html, link
// events sent straight to the HTML window, and real mouse input with screenshots of the frame. The
// fixture keeps its documents in a scratch folder, and tests that want a recent document append it
// to krb::options() before open_frame(). page() waits for the notebook to make the page, and
// click() and links() go through it, so all three need an open frame. Most checks then read the
// page's plain text, the open tabs, or the collected errors.
class StartPageTest : public gui_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    // The process id in the name keeps test processes running side by side out of each other's
    // files. The folder is emptied first, so leftovers under the same id cannot show up as
    // documents.
    dir = fs::temp_directory_path() / ("start-page-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override
  {
    // The base fixture is torn down first, so the scratch folder still exists while it does its
    // work.
    FrameTest::TearDown();
    fs::remove_all(dir);
  }
  // A saved empty document at the path below the scratch folder.
  std::wstring file(const std::string& relative)
  {
    const fs::path path = dir / relative;
    // The relative path may name subfolders, as "a/one.krx" does, and they have to exist before
    // the save. Folders already there are left alone, so several files can share one.
    fs::create_directories(path.parent_path());
    krb::Document().save_krx(path.wstring());
    return path.wstring();
  }
  pane::center::WelcomePage& page()
  {
    // The notebook makes its start page at the frame's first refresh.
    gui_test::wait_until([this] { return frame->center->find_welcome_page() != nullptr; });
    return *frame->center->find_welcome_page();
  }
  void click(const wxString& href)
  {
    // The event carries the HTML window's id and object, as one from a real click would.
    // ProcessEvent runs the handlers before it returns; process_events() then deals with whatever
    // they queued.
    wxHtmlLinkEvent event(page().html_window->GetId(), wxHtmlLinkInfo(href));
    event.SetEventObject(page().html_window);
    page().html_window->GetEventHandler()->ProcessEvent(event);
    gui_test::process_events();
  }
  // The addresses of the links as the HTML window parsed them.
  std::vector<wxString> links()
  {
    std::vector<wxString> out;
    wxHtmlTerminalCellsInterator it(
        page().html_window->GetInternalRepresentation()->GetFirstTerminal(), nullptr);
    // A link's text is split into cells by word, so one link can yield several neighbouring cells
    // with the same address. Only neighbours are merged: an address met again after a different
    // link is listed again.
    for (; it; ++it)
      if (const wxHtmlLinkInfo* link = it->GetLink())
        if (out.empty() || out.back() != link->GetHref()) out.push_back(link->GetHref());
    return out;
  }

  fs::path dir;
};

wxString entry(const wxString& command, const std::wstring& path)
{
  // The command serves twice, as the picture's name and as the link's prefix: "open" with
  // ".../a/one.krx" gives memory:open.png and a link to open:.../a/one.krx with the text one.krx.
  // The path goes in unescaped, so use this only for paths without markup characters.
  return wxS("&nbsp;&nbsp;&nbsp;&nbsp;<img src='memory:") + command +
         wxS(".png' width='16' height='16'><b><a href='") + command + wxS(":") + wxString(path) +
         wxS("'>") + wxString(fs::path(path).filename().wstring()) + wxS("</a></b><br>");
}

TEST_F(StartPageTest, ListsRecentThenExamplesByFolder)
{
  const std::wstring one = file("a/one.krx"), three = file("a/three.krx"), two = file("b/two.krx"),
                     example = file("b/ex.krx");
  // The paths gone.krx and missing.krx are never created. The first must drop out of folder a, and
  // the second must take its whole folder c with it, heading included.
  const std::vector<std::wstring> recent = {one, (dir / "a/gone.krx").wstring(), two,
                                            (dir / "c/missing.krx").wstring(), three};
  // The file two.krx is in both lists and must appear once, in its recent place. The file ex.krx
  // is only an example and joins the heading b that is already there.
  const std::vector<std::wstring> examples = {two, example};
  // Both views must list the same files and differ only in the command. The files one and three
  // stand together under a although two lies between them in the recent list: grouping by folder
  // wins over list order.
  for (const wxString command : {wxS("open"), wxS("create")}) {
    const wxString expected = wxString((dir / "a").wstring()) + wxS("<br>") + entry(command, one) +
                              entry(command, three) + wxString((dir / "b").wstring()) +
                              wxS("<br>") + entry(command, two) + entry(command, example);
    const wxString html =
        pane::center::WelcomePage::build_html(command == wxS("open"), recent, examples);
    EXPECT_NE(html.Find(expected), wxNOT_FOUND) << command;
  }
  // The open view of empty lists; tags without attributes keep their blank.
  const wxString empty_view =
      wxS("<td ><table ><tr ><td ><img src='memory:create.png'></td><td ><a "
          "href='page:create'><h4 >Create &gt;&gt;</h4></a></td></tr></table><hr><table ><tr "
          "><td ><img src='memory:open.png'></td><td ><h4 >Open "
          "document</h4></td></tr></table><br><img src='memory:open.png' width='16' "
          "height='16'><a href='open:'>Find file...</a></td>");
  const wxString html = pane::center::WelcomePage::build_html(true, {}, {});
  EXPECT_NE(html.Find(empty_view), wxNOT_FOUND) << html;
  EXPECT_TRUE(html.StartsWith(wxS("<html><head></head><body><table width=100%><tr >")));
  EXPECT_TRUE(html.EndsWith(wxS("</table></body></html>")));
}

TEST_F(StartPageTest, MarkupInNamesIsShownAsTypedAndOpensThatFile)
{
  // The quote would end the single-quoted href, and the angle brackets would read as a tag, if
  // either reached the HTML unescaped. Folder and file name both hold such characters, because
  // both are shown.
  const std::wstring odd = file("it's & <me>/a'b&c<d>.krx");
  krb::options().recent_files.append(odd);
  open_frame();
  // Called without lists, build_html still has to show the recent document appended to the options
  // above.
  const wxString html = pane::center::WelcomePage::build_html(true);
  EXPECT_EQ(html.Find(wxS("<me>")), wxNOT_FOUND);
  EXPECT_NE(html.Find(wxS("a&#39;b&amp;c&lt;d&gt;.krx")), wxNOT_FOUND);
  EXPECT_NE(page().html_window->ToText().Find(wxS("a'b&c<d>.krx")), wxNOT_FOUND);

  const std::vector<wxString> hrefs = links();
  // The parsed address is compared with the raw path: escaping has to be undone by the HTML
  // parser, or the link would ask for a file that does not exist.
  const auto found = std::find(hrefs.begin(), hrefs.end(), wxS("open:") + wxString(odd));
  ASSERT_NE(found, hrefs.end());
  click(*found);
  ASSERT_NE(frame->center->current_page(), nullptr);
  EXPECT_EQ(frame->center->current_page()->document().name(), odd);
  EXPECT_TRUE(errors().empty());
}

// The lists follow every open, save and close at once, and show each file once: an example
// that is recent as well and opened a second time.
TEST_F(StartPageTest, FollowsOpenSaveAsAndCloseListingEachFileOnce)
{
  const fs::path examples(paths().examples_dir.ToStdWstring());
  fs::create_directories(examples);
  const fs::path example = examples / "Sample well.krx";
  gui_test::sample_sheet()->save_krx(example.wstring());
  // A failed ASSERT returns from the test at once; the destructor deletes the example on that way
  // out too, so later tests do not find it in the examples folder.
  struct Remove {
    fs::path path;
    ~Remove() { fs::remove(path); }
  } remove{example};
  open_frame();
  // Counts the occurrences in the text now on the page. The page is fetched on each call, so the
  // count reflects the latest refresh.
  const auto listed = [this](const wxString& name) {
    const wxString text = page().html_window->ToText();
    std::size_t count = 0;
    for (std::size_t at = text.find(name); at != wxString::npos; at = text.find(name, at + 1))
      ++count;
    return count;
  };
  gui_test::process_events();
  EXPECT_EQ(listed(wxS("Sample well.krx")), 1u) << "an example";

  click(wxS("open:") + wxString(example.wstring()));
  ASSERT_NE(frame->center->current_page(), nullptr);
  // The newest document stands at the front of the recent list.
  EXPECT_EQ(krb::options().recent_files.files.front(), example.wstring());
  EXPECT_EQ(listed(wxS("Sample well.krx")), 1u) << "recent and an example";
  // Tab 0 is the start page, so the document just opened is tab 1.
  ASSERT_TRUE(frame->center->close_page(1));
  action::open_document(example.wstring());
  gui_test::process_events();
  EXPECT_EQ(listed(wxS("Sample well.krx")), 1u) << "opened a second time";

  // Save As: the new file and its folder are listed with nothing else done.
  const fs::path copy = dir / "saved" / "Copy of well.krx";
  fs::create_directories(copy.parent_path());
  // The answer is queued before the command runs, because the path is asked for while the menu
  // handler is still working.
  ui.answer_paths({copy.wstring()});
  menu(wxID_SAVEAS);
  gui_test::process_events();
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(listed(wxS("Copy of well.krx")), 1u);
  // A file's line shows only its name, so the folder's path occurs just once, in the heading.
  EXPECT_EQ(listed(wxString(copy.parent_path().wstring())), 1u);
  EXPECT_EQ(listed(wxS("Sample well.krx")), 1u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(StartPageTest, LinksRunTheirCommands)
{
  RecordingLauncher launcher;
  open_frame();
  struct Case {
    wxString href;
    bool open_view;  // afterwards
    wxString error;  // shown, or empty
    wxString url;    // handed to the browser, or empty
  };
  // The rows share one page, so their order matters: page:create leaves the open view, page:open
  // brings it back, and the addresses after it must leave it as it is. Only the http address goes
  // to the browser; https and ftp are reported as unknown commands.
  const Case cases[] = {
      {wxS("page:create"), false, {}, {}},
      {wxS("page:xyz"), false, {}, {}},
      {wxS("page:open"), true, {}, {}},
      {wxS("http://kerrin.example/x?a=1"), true, {}, wxS("http://kerrin.example/x?a=1")},
      {wxS("https://kerrin.example/"), true, wxS("Unknown command"), {}},
      {wxS("ftp://kerrin.example/"), true, wxS("Unknown command"), {}},
  };
  for (const Case& c : cases) {
    // The counts are taken before the click, so each row answers only for the errors and addresses
    // it adds itself.
    const std::size_t shown = errors().size(), browsed = launcher.urls.size();
    click(c.href);
    EXPECT_EQ(page().open_view, c.open_view) << c.href;
    EXPECT_EQ(errors().size(), shown + (c.error.empty() ? 0 : 1)) << c.href;
    // EXPECT does not stop the test, so the list may still be empty here, and back() on an empty
    // vector is undefined.
    if (!c.error.empty() && !errors().empty()) {
      EXPECT_EQ(errors().back(), c.error);
    }
    EXPECT_EQ(launcher.urls.size(), browsed + (c.url.empty() ? 0 : 1)) << c.href;
    if (!c.url.empty() && !launcher.urls.empty()) {
      EXPECT_EQ(launcher.urls.back(), c.url);
    }
  }
  // "open" without a colon asks for files like "open:"; cancelled, nothing opens.
  ui.answer(wxID_CANCEL);
  click(wxS("open"));
  EXPECT_EQ(ui.shown().back().kind, "files");
  EXPECT_EQ(frame->center->current_page(), nullptr);

  click(wxS("help:index.html"));
  ASSERT_NE(frame->help().GetHelpWindow(), nullptr);
  EXPECT_TRUE(
      frame->help().GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(wxS("index.html")));
}

TEST_F(StartPageTest, FirstTabIsTheStartPageShowingRecentDocuments)
{
  const std::wstring recent = file("recent/well.krx");
  // The document is appended before the frame opens, so the page has it from its first build and
  // needs no later refresh.
  krb::options().recent_files.append(recent);
  open_frame();
  gui_test::process_events();
  ASSERT_GT(frame->center->GetPageCount(), 0u);
  EXPECT_EQ(frame->center->GetPageText(0), wxS("Welcome"));
  EXPECT_NE(page().html_window->ToText().Find(wxS("well.krx")), wxNOT_FOUND);
}

// Share of the image's pixels in the colour.
double share_of(const wxImage& image, const wxColour& colour)
{
  // The data is three bytes per pixel, red, green, blue, without gaps. Only exact matches count,
  // so the blended edges of letters belong to neither text nor background. An image without pixels
  // gives 0.
  const unsigned char* rgb = image.GetData();
  const long count = static_cast<long>(image.GetWidth()) * image.GetHeight();
  long same = 0;
  for (long i = 0; i < count; ++i, rgb += 3)
    if (rgb[0] == colour.Red() && rgb[1] == colour.Green() && rgb[2] == colour.Blue()) ++same;
  return count > 0 ? static_cast<double>(same) / count : 0;
}

TEST_F(StartPageTest, ARealClickOnARecentDocumentOpensItOnWhitePaper)
{
  const fs::path path = dir / "recent" / "well.krx";
  fs::create_directories(path.parent_path());
  gui_test::sample_sheet()->save_krx(path.wstring());
  krb::options().recent_files.append(path.wstring());
  open_frame();
  frame->SetSize(0, 0, 1000, 700);  // whole on the test screen
  frame->Raise();
  wxHtmlWindow& html = *page().html_window;
  ASSERT_TRUE(gui_test::wait_until([&] { return html.GetInternalRepresentation() != nullptr; }));
  gui_test::process_events();

  const wxImage shot = gui_test::screenshot(*frame, "start_page_frame");
  ASSERT_TRUE(shot.IsOk());
  EXPECT_EQ(frame->center->GetPageText(0), wxS("Welcome"));
  EXPECT_NE(html.ToText().Find(wxS("well.krx")), wxNOT_FOUND);
  // The HTML area as shown holds more than its background: text, pictures, rules.
  const wxRect area(html.GetScreenPosition() - frame->GetScreenPosition(), html.GetClientSize());
  // GetSubImage needs a rectangle that lies wholly inside the image; the sizes are printed to show
  // which side sticks out.
  ASSERT_TRUE(wxRect(shot.GetSize()).Contains(area))
      << shot.GetWidth() << "x" << shot.GetHeight() << " " << area.x << "," << area.y << " "
      << area.width << "x" << area.height;
  const wxImage shown = shot.GetSubImage(area);
  EXPECT_LT(share_of(shown, html.GetBackgroundColour()), 0.99);

  // The link's first word on the screen, as the HTML window laid it out.
  const wxString href = wxS("open:") + wxString(path.wstring());
  const wxHtmlCell* target = nullptr;
  // The search stops at the first cell with the address. The picture stands before the link, not
  // in it, so that cell is a word of the file name.
  for (wxHtmlTerminalCellsInterator it(html.GetInternalRepresentation()->GetFirstTerminal(),
                                       nullptr);
       it && !target; ++it)
    if (it->GetLink() && it->GetLink()->GetHref() == href) target = *it;
  ASSERT_NE(target, nullptr);
  // Cell positions count from the top of the page; CalcScrolledPosition turns them into window
  // coordinates, and half the cell's size moves the point to its middle.
  const wxPoint at = html.CalcScrolledPosition(target->GetAbsPos()) +
                     wxSize(target->GetWidth() / 2, target->GetHeight() / 2);
  ASSERT_TRUE(wxRect(html.GetClientSize()).Contains(at));
  wxUIActionSimulator mouse;
  mouse.MouseMove(html.ClientToScreen(at));
  // The move is handled before the button goes down, so the window already knows the pointer is
  // over the link.
  gui_test::process_events();
  mouse.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->center->GetPageCount() == 2; }));
  pane::center::DocumentPage* opened = frame->center->current_page();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(frame->center->GetPage(1), opened);
  EXPECT_EQ(opened->document().name(), path.wstring());

  editor::Canvas& canvas = *opened->editor().canvas;
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas.buffer_valid(); }));
  gui_test::process_events();  // the refresh that follows a new page lays the view out again
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas.buffer_valid(); }));
  gui_test::process_events();
  const wxImage sheet = gui_test::screenshot(canvas, "start_page_opened");
  ASSERT_TRUE(sheet.IsOk());
  // The paper 10 mm around the document is white; the sheet's text and tracks lie on it.
  const gx::Rect& bounds = opened->document().bounds();
  // The point lies 5 mm left of the document at half its height, midway across the 10 mm margin,
  // where no content can cover the paper.
  const wxPoint margin(canvas.transform.to_device_x(bounds.x - 5),
                       canvas.transform.to_device_y(bounds.y + bounds.h / 2));
  ASSERT_TRUE(wxRect(sheet.GetSize()).Contains(margin));
  EXPECT_EQ(wxColour(sheet.GetRed(margin.x, margin.y), sheet.GetGreen(margin.x, margin.y),
                     sheet.GetBlue(margin.x, margin.y)),
            *wxWHITE);
  EXPECT_GT(share_of(sheet, *wxWHITE), 0.1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(StartPageTest, ShowsItsPicturesFromMemory)
{
  open_frame();
  frame->SetSize(0, 0, 1000, 700);
  frame->Raise();
  wxHtmlWindow& html = *page().html_window;
  ASSERT_TRUE(gui_test::wait_until([&] { return html.GetInternalRepresentation() != nullptr; }));
  gui_test::process_events();

  // The logo, drawn at its own size: a picture that failed to load is shown by the toolkit's
  // "missing image" art instead, of another size and other pixels.
  wxFileSystem files;
  // OpenFile hands the file object to the caller, so the unique_ptr has to delete it.
  std::unique_ptr<wxFSFile> file(files.OpenFile(wxS("memory:logo_small.png")));
  ASSERT_NE(file, nullptr);
  const wxImage logo(*file->GetStream(), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(logo.IsOk());
  // The picture cell's class is private to the toolkit: known by its type's name.
  const wxHtmlCell* cell = nullptr;
  // The type name is searched, not compared, since its exact form depends on the compiler. The
  // loop runs to the end, so the last picture of the logo's size is taken.
  for (wxHtmlTerminalCellsInterator it(html.GetInternalRepresentation()->GetFirstTerminal(),
                                       nullptr);
       it; ++it)
    if (std::string(typeid(**it).name()).find("wxHtmlImageCell") != std::string::npos &&
        it->GetWidth() == logo.GetWidth() && it->GetHeight() == logo.GetHeight())
      cell = *it;
  ASSERT_NE(cell, nullptr) << "no picture of the logo's size on the page";

  const wxImage shot = gui_test::screenshot(*frame, "start_page_pictures");
  ASSERT_TRUE(shot.IsOk());
  const wxPoint at = html.ClientToScreen(html.CalcScrolledPosition(cell->GetAbsPos())) -
                     frame->GetScreenPosition();
  // The loops below read the screenshot at every pixel of the logo, so the logo must be entirely
  // in view.
  ASSERT_TRUE(wxRect(shot.GetSize()).Contains(wxRect(at, logo.GetSize())));
  long compared = 0, differing = 0;
  for (int y = 0; y < logo.GetHeight(); ++y)
    for (int x = 0; x < logo.GetWidth(); ++x) {
      if (logo.HasAlpha() && logo.GetAlpha(x, y) != 255) continue;  // blended with the page
      ++compared;
      // The three channel differences are added up: 2 in each makes 6 and still passes, 7 counts
      // as differing.
      const int d = std::abs(logo.GetRed(x, y) - shot.GetRed(at.x + x, at.y + y)) +
                    std::abs(logo.GetGreen(x, y) - shot.GetGreen(at.x + x, at.y + y)) +
                    std::abs(logo.GetBlue(x, y) - shot.GetBlue(at.x + x, at.y + y));
      if (d > 6) ++differing;
    }
  // Without this, a logo with no opaque pixel would compare nothing and pass.
  ASSERT_GT(compared, 0);
  // About one percent may differ: of 1000 compared pixels the limit is 11, so 10 pass; below 100
  // pixels none may differ.
  EXPECT_LT(differing, compared / 100 + 1) << differing << " of " << compared;
}

}  // namespace
