// Printing through a CUPS scheduler that the test starts itself, with queues whose device
// writes each job to a file: the example sheet printed from the print pane comes out on the
// queue's paper, at its scale, tiled without a gap and upright in landscape; Page Setup takes
// every paper of the queue; a paused queue says so and holds the job, and the print command
// says what each queue did with its job.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/printdlg.h>
#include <wx/uiaction.h>

#include <gx/print/printer.h>
#include <krb/document/document.h>
#include <spool/spooler.h>
#include <testing/cups_scheduler.h>
#include <testing/testdata.h>

#include "action/document.h"
#include "action/print.h"
#include "app_paths.h"
#include "ctrl/status_bar.h"
#include "data/print/valid_printout.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "frame_fixture.h"
#include "pane/print_pane.h"

namespace fs = std::filesystem;

namespace {

using testing_support::CupsScheduler;

constexpr double PtPerMm = 72 / 25.4;

struct Word {
  std::string text;
  double x0, y0, x1, y1;  // points from the page's top-left corner
};

struct PdfPage {
  double width = 0, height = 0;  // points
  std::vector<Word> words;
};

// The pages of a PDF with their sizes and words, as poppler lays them out.
std::vector<PdfPage> read_pdf(const fs::path& pdf)
{
  const std::string xml = gui_test::run("pdftotext -bbox '" + pdf.string() + "' -").out;
  std::vector<PdfPage> pages;
  static const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  static const std::regex word(
      "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">"
      "([^<]*)</word>");
  std::smatch m;
  std::string rest = xml;
  while (std::regex_search(rest, m, page)) {
    PdfPage p;
    p.width = std::stod(m[1]);
    p.height = std::stod(m[2]);
    rest = m.suffix();
    const std::size_t end = rest.find("</page>");
    const std::string body = rest.substr(0, end);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), word);
         it != std::sregex_iterator(); ++it) {
      const auto& w = *it;
      p.words.push_back({w[5], std::stod(w[1]), std::stod(w[2]), std::stod(w[3]), std::stod(w[4])});
    }
    pages.push_back(std::move(p));
    rest = end == std::string::npos ? std::string() : rest.substr(end);
  }
  return pages;
}

// A grey picture of one page: pdftoppm's PGM at 2 pixels per millimetre.
struct Gray {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  bool ink(int x, int y) const
  {
    return x >= 0 && y >= 0 && x < w && y < h && px[std::size_t(y) * std::size_t(w) + x] < 160;
  }
};

constexpr double PxPerMm = 2;

std::vector<Gray> render(const fs::path& pdf)
{
  const fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "-r");
  gui_test::run("pdftoppm -gray -aa no -aaVector no -thinlinemode solid -r " +
                std::to_string(PxPerMm * 25.4) + " '" + pdf.string() + "' '" + prefix.string() +
                "'");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pdf.parent_path()))
    if (entry.path().filename().string().rfind(prefix.filename().string() + "-", 0) == 0 &&
        entry.path().extension() == ".pgm")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const auto n = [](const fs::path& p) {
      const std::string s = p.stem().string();
      return std::stoi(s.substr(s.rfind('-') + 1));
    };
    return n(a) < n(b);
  });
  std::vector<Gray> pages;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    Gray g;
    in >> magic >> g.w >> g.h >> max;
    in.get();
    g.px.resize(std::size_t(g.w) * std::size_t(g.h));
    in.read(reinterpret_cast<char*>(g.px.data()), std::streamsize(g.px.size()));
    pages.push_back(std::move(g));
  }
  return pages;
}

// Every page that shows the depths 1200 and 1210 shows them 10 m apart at 1:200, 50 mm;
// gives how many pages showed both. Upright text is wider than high.
int check_scale(const std::vector<PdfPage>& pages)
{
  int shown = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The depth ruler's labels: "1200" and "1210" in one column (the header names the
    // depths too, elsewhere).
    bool found = false;
    for (const Word& top : pages[i].words) {
      if (top.text != "1200") continue;
      for (const Word& next : pages[i].words) {
        if (next.text != "1210" || std::abs(next.x0 - top.x0) > 0.5) continue;
        found = true;
        EXPECT_NEAR((next.y0 + next.y1 - top.y0 - top.y1) / 2 / PtPerMm, 50.0, 0.3)
            << "page " << i + 1;
        EXPECT_GT(top.x1 - top.x0, top.y1 - top.y0) << "page " << i + 1 << ": text upright";
      }
    }
    shown += found ? 1 : 0;
  }
  return shown;
}

std::wstring sample_well()
{
  return (paths().examples_dir + wxS("/Sample well.krx")).ToStdWstring();
}

class CupsPrintTest : public gui_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    if (const std::string why = CupsScheduler::unavailable(); !why.empty()) GTEST_SKIP() << why;
    scheduler = std::make_unique<CupsScheduler>(std::vector<CupsScheduler::Queue>{
        {"a4", "A4"}, {"letter", "Letter"}, {"paused", "A4", true}});
    ASSERT_TRUE(scheduler->ready()) << scheduler->error();
    gx::print::set_spooler(spool::make_cups_spooler());
    dir = testing_support::scratch_dir("jobs");
  }
  void TearDown() override
  {
    FrameTest::TearDown();
    gx::print::set_spooler(nullptr);
    gx::print::set_output_folder(L"");
    scheduler.reset();
  }

  pane::PrintPane& pane() { return frame->print_pane.pane(); }

  // The example sheet opened in the frame, with the print pane shown.
  pane::center::DocumentPage& open_sample_well()
  {
    open_frame();
    action::open_document((paths().examples_dir + wxS("/Sample well.krx")).ToStdWstring());
    frame->show_pane(frame->print_pane.host(), true);
    gui_test::process_events();
    frame->update_panes();
    return *frame->current_page();
  }

  void choose(const std::wstring& printer)
  {
    const auto& names = pane().printer_names();
    const auto at = std::find(names.begin(), names.end(), printer);
    ASSERT_NE(at, names.end());
    pane().printer_choice->SetSelection(int(at - names.begin()));
    click(pane().printer_choice, wxEVT_CHOICE);
  }
  void click(wxControl* control, wxEventType type = wxEVT_BUTTON)
  {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    if (type == wxEVT_CHOICE) event.SetInt(pane().printer_choice->GetSelection());
    control->GetEventHandler()->ProcessEvent(event);
    gui_test::process_events();
  }
  // Page Setup answered with this paper (mm, upright) and orientation, as the toolkit's
  // dialog answers for a paper it names by its size alone: no paper id.
  void page_setup(wxSize paper, bool landscape, int code = wxID_OK)
  {
    ui.answer([=](wxDialog& dialog) {
      wxPageSetupDialogData& data =
          dynamic_cast<wxPageSetupDialogBase&>(dialog).GetPageSetupDialogData();
      data.GetPrintData().SetPaperId(wxPAPER_NONE);
      data.SetPaperSize(paper);
      data.GetPrintData().SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
      return code;
    });
    click(pane().configure_button);
  }
  // Page Setup answered as the toolkit's GTK dialog answers for a paper of its list: the
  // paper's id set, the size left as the dialog was given it. Gives the paper and orientation
  // the dialog started on.
  std::pair<wxPaperSize, wxPrintOrientation> page_setup(wxPaperSize paper, bool landscape,
                                                        int code = wxID_OK)
  {
    std::pair<wxPaperSize, wxPrintOrientation> offered{wxPAPER_NONE, wxPORTRAIT};
    ui.answer([&, paper, landscape, code](wxDialog& dialog) {
      wxPrintData& data =
          dynamic_cast<wxPageSetupDialogBase&>(dialog).GetPageSetupDialogData().GetPrintData();
      offered = {data.GetPaperId(), data.GetOrientation()};
      data.SetPaperId(paper);
      data.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
      return code;
    });
    click(pane().configure_button);
    return offered;
  }
  // Print pressed; the job as the queue's device wrote it.
  fs::path print_on(const std::string& queue)
  {
    fs::remove(scheduler->output(queue));
    click(pane().print_button);
    EXPECT_TRUE(scheduler->wait_until_printed(queue));
    const fs::path copy = dir / (queue + "-" + std::to_string(++jobs) + ".pdf");
    fs::copy_file(scheduler->output(queue), copy);
    return copy;
  }

  // The whole sheet on one page of its own size, through the file printer: what the tiled
  // pages must put together again.
  fs::path whole_sheet(pane::center::DocumentPage& page)
  {
    const gx::print::Layout tiled = page.editor().print_layout;
    spool::Capabilities caps;
    caps.paper = {"sheet", tiled.area.w, tiled.area.h, 0, 0, 0, 0};
    const fs::path folder = testing_support::scratch_dir("whole");
    gx::print::set_spooler(std::make_unique<spool::FileSpooler>(folder, caps));
    gx::print::Layout one;
    one.area = tiled.area;
    one.pages = {tiled.area};
    gx::print::Printer(L"File printer")
        .print(std::make_unique<data::print::ValidPrintout>(page, one));
    gx::print::set_spooler(spool::make_cups_spooler());
    return folder / "job-1.pdf";
  }

  // The pages' printable areas laid side by side as the layout places them give the sheet
  // back: no row (and no column) of the sheet is missing or shifted.
  void check_tiling(const fs::path& job, const fs::path& sheet, const gx::print::Layout& layout,
                    const gx::print::Printer& printer)
  {
    const std::vector<Gray> pages = render(job);
    const std::vector<Gray> whole = render(sheet);
    ASSERT_EQ(pages.size(), layout.pages.size());
    ASSERT_EQ(whole.size(), 1u);
    const Gray& ref = whole[0];
    Gray tiled;
    tiled.w = ref.w;
    tiled.h = ref.h;
    tiled.px.assign(ref.px.size(), 255);
    const double left = printer.physical_offset.x / printer.dpi.x * 25.4;
    const double top = printer.physical_offset.y / printer.dpi.y * 25.4;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const gx::Rect& r = layout.pages[i];
      for (int y = 0; y < int(r.h * PxPerMm); ++y)
        for (int x = 0; x < int(r.w * PxPerMm); ++x) {
          const int sx = int(std::lround(left * PxPerMm)) + x;
          const int sy = int(std::lround(top * PxPerMm)) + y;
          const int tx = int(std::lround((r.x - layout.area.x) * PxPerMm)) + x;
          const int ty = int(std::lround((r.y - layout.area.y) * PxPerMm)) + y;
          if (sx >= pages[i].w || sy >= pages[i].h || tx >= tiled.w || ty >= tiled.h) continue;
          auto& to = tiled.px[std::size_t(ty) * std::size_t(tiled.w) + tx];
          to = std::min(to, pages[i].px[std::size_t(sy) * std::size_t(pages[i].w) + sx]);
        }
    }
    {
      // Kept beside the job, to look at when this fails.
      std::ofstream out(fs::path(job).replace_extension(".tiled.pgm"), std::ios::binary);
      out << "P5\n" << tiled.w << " " << tiled.h << "\n255\n";
      out.write(reinterpret_cast<const char*>(tiled.px.data()), std::streamsize(tiled.px.size()));
    }
    // Each inked pixel of one picture has ink within a pixel in the other.
    const auto near_ink = [](const Gray& g, int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (g.ink(x + dx, y + dy)) return true;
      return false;
    };
    long inked = 0, lost = 0, added = 0;
    int missing_rows = 0;
    std::ostringstream missing;
    for (int y = 0; y < ref.h; ++y) {
      long row_lost = 0, row_ink = 0;
      for (int x = 0; x < ref.w; ++x) {
        if (ref.ink(x, y)) {
          ++inked;
          ++row_ink;
          if (!near_ink(tiled, x, y)) ++lost, ++row_lost;
        }
        if (tiled.ink(x, y) && !near_ink(ref, x, y)) ++added;
      }
      // A row with 10 mm of ink or more that lost most of it: a strip of the sheet that is on
      // no page (a rendering's stray pixels make shorter rows differ now and then).
      if (row_ink >= 10 * PxPerMm && row_lost * 2 > row_ink) {
        ++missing_rows;
        missing << " " << y / PxPerMm << " mm (" << row_lost << " of " << row_ink << ")";
      }
    }
    ASSERT_GT(inked, 1000);
    EXPECT_EQ(missing_rows, 0) << "rows of the sheet lost:" << missing.str();
    EXPECT_LT(double(lost) / inked, 0.01);
    EXPECT_LT(double(added) / inked, 0.01);
  }

  std::unique_ptr<CupsScheduler> scheduler;
  fs::path dir;
  int jobs = 0;
};

TEST_F(CupsPrintTest, SampleWellPrintsAtItsScaleOnEachQueuesPaper)
{
  pane::center::DocumentPage& page = open_sample_well();
  EXPECT_EQ(pane().printer_names(), (std::vector<std::wstring>{L"a4", L"letter", L"paused"}));
  const struct {
    const wchar_t* queue;
    const char* media;
    double width_pt, height_pt;
  } queues[] = {{L"a4", "iso_a4_210x297mm", 595, 842}, {L"letter", "na_letter_8.5x11in", 612, 792}};
  for (const auto& q : queues) {
    SCOPED_TRACE(wxString(q.queue).ToStdString());
    choose(q.queue);
    ASSERT_NE(pane().printer(), nullptr);
    EXPECT_EQ(pane().printer()->form, wxString(q.media).ToStdWstring());
    const gx::print::Layout layout = page.editor().print_layout;
    // The page frames are the queue's paper less its margins (12 pt at the sides, 18 pt at
    // top and bottom).
    EXPECT_NEAR(layout.page_size.x, (q.width_pt - 24) / PtPerMm, 0.05);
    EXPECT_NEAR(layout.page_size.y, (q.height_pt - 36) / PtPerMm, 0.05);

    const std::string queue = wxString(q.queue).ToStdString();
    const fs::path job = print_on(queue);
    const auto options = scheduler->job_options(queue, scheduler->last_job(queue));
    EXPECT_NE(std::find(options.begin(), options.end(), std::string("media=") + q.media),
              options.end());
    const std::vector<PdfPage> pages = read_pdf(job);
    ASSERT_EQ(pages.size(), layout.pages.size());
    for (const PdfPage& p : pages) {
      EXPECT_NEAR(p.width, q.width_pt, 0.5);
      EXPECT_NEAR(p.height, q.height_pt, 0.5);
    }
    EXPECT_GE(check_scale(pages), 1);
    check_tiling(job, whole_sheet(page), layout, *pane().printer());
    EXPECT_TRUE(errors().empty());
  }
}

TEST_F(CupsPrintTest, LandscapePagesAreLandscapeWithTheTextUpright)
{
  pane::center::DocumentPage& page = open_sample_well();
  choose(L"a4");
  page_setup(wxSize(210, 297), true);
  ASSERT_NE(pane().printer(), nullptr);
  EXPECT_EQ(pane().printer()->form, L"iso_a4_210x297mm");
  const gx::print::Layout layout = page.editor().print_layout;
  EXPECT_NEAR(layout.page_size.x, (842 - 36) / PtPerMm, 0.05);  // the preview follows at once
  EXPECT_NEAR(layout.page_size.y, (595 - 24) / PtPerMm, 0.05);
  EXPECT_FALSE(page.history().modified());

  const fs::path job = print_on("a4");
  const auto options = scheduler->job_options("a4", scheduler->last_job("a4"));
  EXPECT_NE(std::find(options.begin(), options.end(), "media=iso_a4_210x297mm"), options.end());
  for (const std::string& option : options)
    EXPECT_EQ(option.rfind("orientation-requested", 0), std::string::npos) << option;
  const std::vector<PdfPage> pages = read_pdf(job);
  ASSERT_EQ(pages.size(), layout.pages.size());
  for (const PdfPage& p : pages) {
    EXPECT_NEAR(p.width, 842, 0.5);
    EXPECT_NEAR(p.height, 595, 0.5);
  }
  EXPECT_GE(check_scale(pages), 1);
  check_tiling(job, whole_sheet(page), layout, *pane().printer());

  // Another queue, which has A4 too, and back: the document keeps A4 across.
  for (const wchar_t* queue : {L"letter", L"a4"}) {
    choose(queue);
    ASSERT_NE(pane().printer(), nullptr);
    EXPECT_TRUE(pane().printer()->landscape()) << wxString(queue);
    EXPECT_EQ(pane().printer()->form, L"iso_a4_210x297mm") << wxString(queue);
    EXPECT_NEAR(page.editor().print_layout.page_size.x, (842 - 36) / PtPerMm, 0.05);
  }
  EXPECT_TRUE(errors().empty());
  EXPECT_FALSE(page.history().modified());
}

TEST_F(CupsPrintTest, PageSetupTakesEveryPaperOfTheQueueAndCancelChangesNothing)
{
  pane::center::DocumentPage& page = open_sample_well();
  choose(L"a4");
  ASSERT_NE(pane().printer(), nullptr);
  const std::vector<gx::print::Paper> papers = pane().printer()->papers();
  ASSERT_EQ(papers.size(), 2u);

  // The queue's papers, and the toolkit's papers of the same sizes, by their sizes in whole
  // millimetres as the dialog gives them.
  std::vector<std::pair<wxSize, std::wstring>> choices;
  for (const auto& paper : papers)
    choices.emplace_back(wxSize(int(std::lround(paper.size.x)), int(std::lround(paper.size.y))),
                         paper.name);
  GList* sizes = gtk_paper_size_get_paper_sizes(FALSE);
  for (GList* at = sizes; at; at = at->next) {
    auto* size = static_cast<GtkPaperSize*>(at->data);
    const double w = gtk_paper_size_get_width(size, GTK_UNIT_MM);
    const double h = gtk_paper_size_get_height(size, GTK_UNIT_MM);
    for (const auto& paper : papers)
      if (std::abs(paper.size.x - w) < 1 && std::abs(paper.size.y - h) < 1)
        choices.emplace_back(wxSize(int(std::lround(w)), int(std::lround(h))), paper.name);
    gtk_paper_size_free(size);
  }
  g_list_free(sizes);
  ASSERT_GT(choices.size(), papers.size());

  for (const auto& [size, name] : choices) {
    page_setup(size, false);
    EXPECT_EQ(pane().printer()->form, name) << size.x << " x " << size.y;
  }
  EXPECT_TRUE(errors().empty()) << errors().front();

  // Cancel, or the same settings again, leave the printer, the layout and the document.
  const gx::print::Printer::Settings settings = pane().printer()->settings;
  const gx::print::Layout layout = page.editor().print_layout;
  page_setup(wxSize(148, 210), true, wxID_CANCEL);
  EXPECT_EQ(pane().printer()->settings, settings);
  EXPECT_EQ(page.editor().print_layout.pages, layout.pages);
  page_setup(choices.back().first, false);
  EXPECT_EQ(page.editor().print_layout.pages, layout.pages);
  EXPECT_FALSE(page.history().modified());

  // A paper the queue has nothing like: the pane says so and nothing is printed on another.
  page_setup(wxSize(100, 100), false);
  EXPECT_TRUE(pane().paper_note->IsShown());
  EXPECT_EQ(pane().paper_note->GetLabel(),
            "a4 has no paper 100 x 100 mm: choose another printer, or another paper in Configure");
  EXPECT_FALSE(pane().print_button->IsEnabled());
  EXPECT_TRUE(pane().configure_button->IsEnabled());
  page_setup(choices.front().first, false);
  EXPECT_FALSE(pane().paper_note->IsShown());
  EXPECT_TRUE(pane().print_button->IsEnabled());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CupsPrintTest, PausedQueueIsShownPausedAndItsJobIsHeld)
{
  pane::center::DocumentPage& page = open_sample_well();
  EXPECT_EQ(pane().printer_choice->GetString(0), wxS("a4"));
  EXPECT_EQ(pane().printer_choice->GetString(2), wxS("paused (paused)"));
  choose(L"paused");
  ui.answer(wxOK);
  click(pane().print_button);
  ASSERT_EQ(ui.unanswered(), 0u);
  const auto& box = ui.shown().back();
  EXPECT_EQ(box.kind, "message");
  const wxString expected = wxString::Format(
      "%u pages sent to paused: the printer is paused, so the job is held until it is resumed",
      unsigned(page.editor().print_layout.pages.size()));
  EXPECT_EQ(box.message, expected + ".");
  EXPECT_EQ(frame->status_bar->GetStatusText(2), expected);
  EXPECT_TRUE(errors().empty());
  EXPECT_FALSE(page.history().modified());

  // The pane hands its page and layout to the print command, which says what the queue did
  // with the job: printed on the queue that prints, held on the paused one.
  const unsigned pages = unsigned(page.editor().print_layout.pages.size());
  for (const std::string queue : {"a4", "paused"}) {
    SCOPED_TRACE(queue);
    choose(wxString(queue).ToStdWstring());
    fs::remove(scheduler->output(queue));
    const action::Printed job = pane().print();
    EXPECT_EQ(job.pages, pages);
    EXPECT_EQ(job.held, queue == "paused");
    const wxString sent = wxString::Format("%u pages sent to %s", pages, queue);
    EXPECT_EQ(job.message, job.held ? expected : sent);
    if (!job.held) {
      ASSERT_TRUE(scheduler->wait_until_printed(queue));
      EXPECT_EQ(read_pdf(scheduler->output(queue)).size(), std::size_t(job.pages));
    }
  }
  EXPECT_TRUE(errors().empty());
}

// A job's message belongs to the printed document's page: it leaves the status bar while
// another page is shown and comes back with its page; once the queue has printed the job, it
// goes.
TEST_F(CupsPrintTest, AJobsMessageBelongsToItsPageAndGoesWhenTheJobHasEnded)
{
  pane::center::DocumentPage& page = open_sample_well();
  const unsigned pages = unsigned(page.editor().print_layout.pages.size());
  choose(L"paused");
  ui.answer(wxOK);
  click(pane().print_button);
  const wxString held = wxString::Format(
      "%u pages sent to paused: the printer is paused, so the job is held until it is resumed",
      pages);
  EXPECT_TRUE(status_shows(held));
  add_page(L"Other");
  gui_test::process_events();
  EXPECT_FALSE(status_shows(held));
  frame->center->SetSelection(frame->center->GetPageIndex(&page));
  gui_test::process_events();
  EXPECT_TRUE(status_shows(held)) << "a held job has not ended";

  choose(L"a4");
  fs::remove(scheduler->output("a4"));
  click(pane().print_button);
  EXPECT_FALSE(status_shows(held)) << "the next job's message takes its place";
  ASSERT_TRUE(scheduler->wait_until_printed("a4"));
  EXPECT_TRUE(gui_test::wait_until([&] { return frame->status_bar->GetStatusText(2).empty(); }));
  EXPECT_TRUE(errors().empty());
}

// The pane follows the scheduler: stopped, the pane says the service is not running and
// Print and Configure say the same, the last job's message gone from the status bar; started,
// its queues are listed at the next showing; a queue paused meanwhile shows paused at the
// next showing, or when the list is opened.
TEST_F(CupsPrintTest, PaneFollowsTheSchedulerStoppedStartedAndQueuesPaused)
{
  scheduler.reset();  // the fixture's, with three queues
  scheduler = std::make_unique<CupsScheduler>(
      std::vector<CupsScheduler::Queue>{{"a4", "A4"}, {"letter", "Letter"}}, false);
  open_frame();
  action::open_document(sample_well());
  pane::center::DocumentPage& page = *frame->current_page();
  const auto show = [&] {
    frame->show_pane(frame->print_pane.host(), false);
    gui_test::process_events();
    frame->update_panes();
    frame->show_pane(frame->print_pane.host(), true);
    gui_test::process_events();
    frame->update_panes();
  };
  const auto entries = [&] {
    std::vector<wxString> shown;
    for (unsigned i = 0; i < pane().printer_choice->GetCount(); ++i)
      shown.push_back(pane().printer_choice->GetString(i));
    return shown;
  };
  const auto says_service_down = [&] {
    EXPECT_TRUE(pane().no_printer_text->IsShown());
    EXPECT_EQ(pane().no_printer_text->GetLabel(), wxS("The print service is not running"));
    EXPECT_FALSE(pane().printer_choice->IsShown());
    EXPECT_EQ(pane().printer(), nullptr);
    EXPECT_FALSE(pane().configure_button->IsEnabled());
    EXPECT_FALSE(pane().print_button->IsEnabled());
  };

  show();
  says_service_down();
  EXPECT_TRUE(errors().empty()) << "showing the pane is no error";
  gui_test::screenshot(pane(), "print_pane_service_down");

  ASSERT_TRUE(scheduler->start()) << scheduler->error();
  show();
  EXPECT_TRUE(pane().printer_choice->IsShown());
  EXPECT_FALSE(pane().no_printer_text->IsShown());
  EXPECT_EQ(entries(), (std::vector<wxString>{"a4", "letter"}));
  ASSERT_NE(pane().printer(), nullptr);
  EXPECT_EQ(pane().printer()->name, L"a4");
  EXPECT_FALSE(page.editor().print_layout.pages.empty());
  print_on("a4");
  EXPECT_EQ(
      frame->status_bar->GetStatusText(2),
      wxString::Format("%u pages sent to a4", unsigned(page.editor().print_layout.pages.size())));

  ASSERT_TRUE(scheduler->pause("letter"));
  show();
  EXPECT_EQ(entries(), (std::vector<wxString>{"a4", "letter (paused)"}));
  EXPECT_EQ(pane().printer()->name, L"a4") << "the chosen printer stays";

  // Opening the list reads it again.
  ASSERT_TRUE(scheduler->pause("a4"));
  auto* list = GTK_COMBO_BOX(pane().printer_choice->GetHandle());
  gtk_combo_box_popup(list);
  EXPECT_TRUE(
      gui_test::wait_until([&] { return pane().printer_choice->GetString(0) == "a4 (paused)"; }));
  gtk_combo_box_popdown(list);
  gui_test::process_events();
  EXPECT_EQ(entries(), (std::vector<wxString>{"a4 (paused)", "letter (paused)"}));

  // Print with the scheduler stopped: nothing is sent to a printer that seemed fine.
  scheduler->stop();
  ASSERT_TRUE(pane().print_button->IsEnabled());
  click(pane().print_button);
  EXPECT_EQ(errors(), std::vector<wxString>{"The print service is not running"});
  says_service_down();
  EXPECT_EQ(frame->status_bar->GetStatusText(2), wxString());

  // Configure says the same.
  ASSERT_TRUE(scheduler->start()) << scheduler->error();
  show();
  ASSERT_TRUE(pane().configure_button->IsEnabled());
  scheduler->stop();
  click(pane().configure_button);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[1], wxS("The print service is not running"));
  for (const auto& box : ui.shown()) EXPECT_NE(box.kind, "dialog") << "no Page Setup";
  says_service_down();
  EXPECT_FALSE(page.history().modified());
}

// The papers of the toolkit's list, chosen by name in Page Setup: the page frames, the job
// (its pages and the queue's media) and the next Page Setup have each; a queue without the
// paper says so in the pane and prints nothing on another.
TEST_F(CupsPrintTest, PageSetupTakesThePaperChosenByItsName)
{
  scheduler.reset();  // the fixture's, with three queues
  scheduler = std::make_unique<CupsScheduler>(std::vector<CupsScheduler::Queue>{
      {"a4", "A4", false, true, {"A3", "A4", "A5"}}, {"letter", "Letter"}});
  ASSERT_TRUE(scheduler->ready()) << scheduler->error();
  pane::center::DocumentPage& page = open_sample_well();
  choose(L"a4");
  const struct {
    wxPaperSize id;
    const char* media;
    double width_pt, height_pt;  // upright
  } papers[] = {{wxPAPER_A5, "iso_a5_148x210mm", 420, 595},
                {wxPAPER_A3, "iso_a3_297x420mm", 842, 1191}};
  wxPaperSize before = wxPAPER_A4;
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.media);
    const auto offered = page_setup(paper.id, true);
    EXPECT_EQ(offered.first, before) << "Page Setup starts on the paper printed on";
    before = paper.id;
    ASSERT_NE(pane().printer(), nullptr);
    EXPECT_EQ(pane().printer()->form, wxString(paper.media).ToStdWstring());
    const gx::print::Layout layout = page.editor().print_layout;
    EXPECT_NEAR(layout.page_size.x, (paper.height_pt - 36) / PtPerMm, 0.05);
    EXPECT_NEAR(layout.page_size.y, (paper.width_pt - 24) / PtPerMm, 0.05);
    EXPECT_TRUE(pane().print_button->IsEnabled());

    const fs::path job = print_on("a4");
    const auto options = scheduler->job_options("a4", scheduler->last_job("a4"));
    EXPECT_NE(std::find(options.begin(), options.end(), std::string("media=") + paper.media),
              options.end());
    const std::vector<PdfPage> pages = read_pdf(job);
    ASSERT_EQ(pages.size(), layout.pages.size());
    for (const PdfPage& p : pages) {
      EXPECT_NEAR(p.width, paper.height_pt, 0.5);
      EXPECT_NEAR(p.height, paper.width_pt, 0.5);
    }
  }
  EXPECT_EQ(page_setup(wxPAPER_A4, false, wxID_CANCEL), std::make_pair(wxPAPER_A3, wxLANDSCAPE));
  gui_test::screenshot(*frame, "page_setup_a3");

  // US Letter's queue has no A3: the pane says so and Print stays off, until A3's queue is
  // chosen again.
  choose(L"letter");
  EXPECT_TRUE(pane().paper_note->IsShown());
  EXPECT_EQ(pane().paper_note->GetLabel(),
            "letter has no paper A3 sheet, 297 x 420 mm: choose another printer, or another "
            "paper in Configure");
  EXPECT_FALSE(pane().print_button->IsEnabled());
  gui_test::screenshot(pane(), "print_pane_paper_missing");
  choose(L"a4");
  EXPECT_FALSE(pane().paper_note->IsShown());
  EXPECT_TRUE(pane().print_button->IsEnabled());
  EXPECT_EQ(pane().printer()->form, L"iso_a3_297x420mm");
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(page.history().modified());
}

// The entries of the list's open drop-down, top to bottom, as GTK shows them; empty while it
// is closed. An entry shown without its text is "".
std::vector<std::string> shown_entries(wxChoice& list)
{
  std::vector<std::string> texts;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (!child || !GTK_IS_MENU(child) || !gtk_widget_get_mapped(child) ||
        gtk_menu_get_attach_widget(GTK_MENU(child)) != list.GetHandle())
      continue;
    GList* items = gtk_container_get_children(GTK_CONTAINER(child));
    for (GList* i = items; i; i = i->next) {
      GtkWidget* item = GTK_WIDGET(i->data);
      if (!gtk_widget_get_visible(item)) continue;
      std::string text;
      GtkWidget* view = gtk_bin_get_child(GTK_BIN(item));
      if (view && GTK_IS_CELL_VIEW(view)) {
        GtkTreeModel* model = gtk_cell_view_get_model(GTK_CELL_VIEW(view));
        GtkTreePath* path = gtk_cell_view_get_displayed_row(GTK_CELL_VIEW(view));
        GtkTreeIter at;
        if (model && path && gtk_tree_model_get_iter(model, &at, path)) {
          gchar* value = nullptr;
          gtk_tree_model_get(model, &at, 0, &value, -1);
          text = value ? value : "";
          g_free(value);
        }
        if (path) gtk_tree_path_free(path);
      }
      texts.push_back(text);
    }
    g_list_free(items);
  }
  g_list_free(windows);
  return texts;
}

// Opens the printer list as the user does, with a click on it.
void click_list(pane::PrintPane& pane)
{
  wxUIActionSimulator mouse;
  mouse.MouseMove(pane.printer_choice->GetScreenRect().GetPosition() +
                  pane.printer_choice->GetSize() / 2);
  gui_test::process_events();
  mouse.MouseClick();
  gui_test::process_events();
}

// A queue added while the program runs is in the list at its very first opening, among the
// others, each entry with its text.
TEST_F(CupsPrintTest, ListOpenedFirstAfterAQueueWasAddedShowsEveryQueue)
{
  open_sample_well();
  ASSERT_TRUE(gui_test::wait_until_laid_out(*pane().printer_choice));
  ASSERT_TRUE(scheduler->add({"added", "A4"}));
  click_list(pane());
  // In the order the scheduler lists them.
  const std::vector<std::string> every = {"a4", "added", "letter", "paused (paused)"};
  EXPECT_TRUE(gui_test::wait_until([&] { return shown_entries(*pane().printer_choice) == every; }))
      << ::testing::PrintToString(shown_entries(*pane().printer_choice));
  gui_test::screenshot(*frame, "print_list_queue_added");
  gtk_combo_box_popdown(GTK_COMBO_BOX(pane().printer_choice->GetHandle()));
  gui_test::process_events();
  EXPECT_EQ(pane().printer()->name, L"a4") << "the chosen printer stays";
  EXPECT_TRUE(errors().empty());
}

// Whatever the scheduler did while the pane showed its queues, opening the list afterwards
// leaves the program taking keys and menu commands: the list's drop-down keeps no hold on the
// pointer and keyboard once the list is gone.
TEST_F(CupsPrintTest, ListOpenedAfterItsQueuesWentAwayLeavesTheProgramResponsive)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  scheduler.reset();  // the fixture's, with three queues
  scheduler = std::make_unique<CupsScheduler>(
      std::vector<CupsScheduler::Queue>{{"a4", "A4"}, {"letter", "Letter"}});
  ASSERT_TRUE(scheduler->ready()) << scheduler->error();
  open_frame();
  frame->SetSize(0, 0, 1000, 700);
  action::open_document(sample_well());
  frame->Raise();
  ASSERT_TRUE(gui_test::wait_until_mapped(*frame));
  int keys = 0, clicks = 0;
  frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
    if (event.GetKeyCode() == 'K') ++keys;
    event.Skip();
  });
  editor::Canvas& canvas = *frame->current_page()->editor().canvas;
  canvas.Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
    ++clicks;
    event.Skip();
  });

  const struct {
    const char* what;
    std::function<bool()> take_away;
    const char* says;
  } cases[] = {
      {"the scheduler stopped", [&] { return scheduler->stop(), true; },
       "The print service is not running"},
      {"every queue removed",
       [&] { return scheduler->start() && scheduler->remove("a4") && scheduler->remove("letter"); },
       "No printer is installed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(scheduler->start()) << scheduler->error();
    frame->show_pane(frame->print_pane.host(), false);
    frame->show_pane(frame->stats_pane.host(), false);
    gui_test::process_events();
    frame->show_pane(frame->print_pane.host(), true);
    gui_test::process_events();
    frame->update_panes();
    ASSERT_EQ(pane().printer_names(), (std::vector<std::wstring>{L"a4", L"letter"}));
    ASSERT_TRUE(gui_test::wait_until_laid_out(*pane().printer_choice));

    ASSERT_TRUE(c.take_away());
    click_list(pane());
    ASSERT_TRUE(gui_test::wait_until([&] {
      return pane().no_printer_text->IsShown() && pane().no_printer_text->GetLabel() == c.says;
    }));
    EXPECT_FALSE(pane().printer_choice->IsShown());

    // A click on the page, a key, and a menu command through its accelerator reach the
    // program.
    const int before = keys, clicked = clicks;
    wxUIActionSimulator keyboard;
    keyboard.MouseMove(canvas.GetScreenRect().GetPosition() + canvas.GetSize() / 2);
    keyboard.MouseClick();
    EXPECT_TRUE(gui_test::wait_until([&] { return clicks > clicked; })) << "the click was lost";
    keyboard.Char('k');
    EXPECT_TRUE(gui_test::wait_until([&] { return keys > before; })) << "the key was lost";
    keyboard.Char('e', wxMOD_CONTROL);
    EXPECT_TRUE(gui_test::wait_until([&] {
      return frame->is_pane_shown(frame->stats_pane.host());
    })) << "the Statistics command did not come";
    gui_test::screenshot(
        *frame, std::string("print_list_gone_") + (c.says[0] == 'T' ? "service_down" : "no_queue"));
  }
  EXPECT_TRUE(errors().empty());
}

// The example on the file printer, the printer the tests use in place of the desktop's (A4,
// 5 mm margins): as many pages as the sheet had on it before the margins on the far sides
// counted, at the sheet's scale, and the status bar says where they went.
class FilePrinterTest : public gui_test::FrameTest {
 protected:
  void TearDown() override
  {
    FrameTest::TearDown();
    gx::print::set_output_folder(L"");
  }
};

TEST_F(FilePrinterTest, SampleWellKeepsItsPagesAndScale)
{
  const fs::path jobs = testing_support::scratch_dir("jobs");
  gx::print::set_output_folder(jobs.wstring());
  open_frame();
  action::open_document(sample_well());
  frame->show_pane(frame->print_pane.host(), true);
  gui_test::process_events();
  frame->update_panes();
  pane::center::DocumentPage& page = *frame->current_page();
  const gx::print::Layout layout = page.editor().print_layout;
  EXPECT_NEAR(layout.page_size.x, 200, 1e-6);
  EXPECT_NEAR(layout.page_size.y, 287, 1e-6);
  gx::print::Layout before;
  before.area = layout.area;
  before.page_size = {205, 292};
  before.overlap = layout.overlap;
  before.update();
  EXPECT_EQ(layout.pages.size(), before.pages.size());

  wxCommandEvent press(wxEVT_BUTTON, frame->print_pane.pane().print_button->GetId());
  press.SetEventObject(frame->print_pane.pane().print_button);
  frame->print_pane.pane().print_button->GetEventHandler()->ProcessEvent(press);
  const std::vector<PdfPage> pages = read_pdf(jobs / "job-1.pdf");
  EXPECT_EQ(pages.size(), layout.pages.size());
  EXPECT_GE(check_scale(pages), 1);
  EXPECT_EQ(frame->status_bar->GetStatusText(2),
            wxString::Format("%u pages sent to File printer", unsigned(layout.pages.size())));
  EXPECT_TRUE(errors().empty());
}

}  // namespace
