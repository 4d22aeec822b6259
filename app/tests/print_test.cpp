// Printing a document page through the file printer: one sheet per rectangle of the layout
// handed to the print command, the job named by the tab title.

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <gx/print/printer.h>
#include <krb/block/body.h>
#include <krb/block/body_text.h>
#include <krb/range/text_range.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include "action/print.h"
#include "action/undo.h"
#include "data/print/valid_printout.h"
#include "document_frame.h"
#include "pane/print_pane.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run;

// A text track over 0-200 m at 1:200 (1000 mm) with "Upper" in its first and "Lower" in its
// last 20 m.
std::unique_ptr<krb::Document> two_texts()
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(L"/wells/well.krx");
  auto& body = static_cast<krb::Body&>(doc->append(std::make_unique<krb::Body>()));
  body.set_depth({0, 200});
  auto& track = static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
  // 200 m over 1000 mm gives 5 mm per metre, so "Upper" (0-20 m) takes 0-100 mm and "Lower"
  // (180-200 m) takes 900-1000 mm. These are exactly the first and third rectangles of
  // three_sheets(); a change to either needs the other changed too.
  for (const auto& [depths, text] :
       {std::pair{gx::Range{0, 20}, L"Upper"}, std::pair{gx::Range{180, 200}, L"Lower"}}) {
    auto* range = new krb::TextRange;
    range->set_text(text);
    track.ranges().insert(depths, gx::Range::EMPTY, range);
  }
  doc->update();
  return doc;
}

class PrintTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    dir = testing_support::scratch_dir("jobs");
    // The output folder is set through a free function and not on the printer, so it would outlast
    // the fixture if TearDown() did not set it again.
    gx::print::set_output_folder(dir.wstring());
    printer = std::make_unique<gx::print::Printer>(L"File printer");
  }
  void TearDown() override
  {
    printer.reset();
    gx::print::set_output_folder(L"");
    DocumentFrameTest::TearDown();
  }

  // Three sheets down the document: 0-100, 100-200 and 900-1000 mm.
  static gx::print::Layout three_sheets()
  {
    gx::print::Layout layout;
    // The jump from 200 to 900 mm tells a job that follows the rectangles from one that just
    // slices the document: a plain third slice would be 200-300 mm, which holds no text.
    for (const double y : {0.0, 100.0, 900.0}) layout.pages.push_back({0, y, 200, 100});
    return layout;
  }
  std::string page_text(const fs::path& job, const int page)
  {
    const std::string p = std::to_string(page);
    // The same number for -f and -l limits the text to one page, counted from 1, and the final "-"
    // sends it to standard output.
    return run("pdftotext -f " + p + " -l " + p + " '" + job.string() + "' -").out;
  }
  int page_count(const fs::path& job)
  {
    const std::string info = run("pdfinfo '" + job.string() + "'").out;
    std::smatch m;
    // Output without a "Pages:" line, as for a missing file, gives -1, so the caller's comparison
    // fails with a clear value. The match points into info, which therefore has to be a named
    // string that lives as long as m.
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }

  fs::path dir;
  std::unique_ptr<gx::print::Printer> printer;
};

TEST_F(PrintTest, OneJobWithASheetPerRectangle)
{
  pane::center::DocumentPage& page = add_page(two_texts());
  const action::Printed printed = action::print_document(*printer, page, three_sheets());
  EXPECT_EQ(printed.pages, 3u);
  EXPECT_FALSE(printed.held);
  EXPECT_EQ(printed.message, wxS("3 pages sent to File printer"));
  const fs::path job = dir / "job-1.pdf";
  ASSERT_TRUE(fs::exists(job));
  EXPECT_FALSE(fs::exists(dir / "job-2.pdf"));
  EXPECT_EQ(page_count(job), 3);
  // Each sheet shows its own rectangle of the document.
  EXPECT_NE(page_text(job, 1).find("Upper"), std::string::npos);
  EXPECT_EQ(page_text(job, 1).find("Lower"), std::string::npos);
  // Sheet 2 covers 20-40 m, just below the end of "Upper", so the text must not run over the
  // sheet's edge.
  EXPECT_EQ(page_text(job, 2).find("Upper"), std::string::npos);
  EXPECT_NE(page_text(job, 3).find("Lower"), std::string::npos);
}

TEST_F(PrintTest, JobIsNamedByTheTabTitle)
{
  pane::center::DocumentPage& page = add_page(two_texts());
  EXPECT_EQ(data::print::ValidPrintout(page, three_sheets()).title(), L"well.krx");
  // A recorded undo step marks the document as changed, which the tab title shows with a star. The
  // printout is built anew to pick up that title.
  action::push_undo(L"changing");
  EXPECT_EQ(data::print::ValidPrintout(page, three_sheets()).title(), L"well.krx *");
}

TEST_F(PrintTest, PrintoutKeepsTheLayoutItWasBuiltWith)
{
  pane::center::DocumentPage& page = add_page(two_texts());
  gx::print::Layout layout = three_sheets();
  auto printout = std::make_unique<data::print::ValidPrintout>(page, layout);
  // The caller's layout now has one rectangle, at 900 mm. A printout that only referred to it
  // would report one page and show "Lower" on it.
  layout.pages.resize(1);
  layout.pages[0] = {0, 900, 200, 100};
  EXPECT_EQ(printout->page_count(), 3u);
  // The printout is moved into the printer, so its page count has to be asked before this line.
  printer->print(std::move(printout));
  const fs::path job = dir / "job-1.pdf";
  EXPECT_EQ(page_count(job), 3);
  EXPECT_NE(page_text(job, 1).find("Upper"), std::string::npos);
}

TEST_F(PrintTest, NothingWithoutACurrentPage)
{
  frame->show_pane(frame->print_pane.host(), true);
  gui_test::process_events();
  frame->update_panes();
  pane::PrintPane& pane = frame->print_pane.pane();
  ASSERT_NE(pane.printer(), nullptr);
  EXPECT_EQ(pane.page(), nullptr);
  EXPECT_EQ(pane.print().pages, 0u);
  // ProcessEvent() runs the button's handler before it returns, so the folder can be checked
  // straight afterwards. Together with the direct print() call this covers both ways into the
  // command: without a page, neither may write a job or report an error.
  wxCommandEvent press(wxEVT_BUTTON, pane.print_button->GetId());
  press.SetEventObject(pane.print_button);
  pane.print_button->GetEventHandler()->ProcessEvent(press);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(errors().empty());
}

}  // namespace
