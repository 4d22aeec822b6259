// The print pane on the real main frame: the printer list, the page layout handed to the
// editor, and printing to the file printer.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <wx/printdlg.h>
#include <wx/uiaction.h>

#include <gx/print/printer.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <spool/spooler.h>

#include "action/print.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "pane/print_pane.h"
#include "sheet_sample.h"

namespace fs = std::filesystem;

namespace {

// Three printers, the second the default under another letter case; or none.
class FakeSpooler : public spool::Spooler {
 public:
  explicit FakeSpooler(std::vector<std::string> names, std::string fallback)
      : m_names(std::move(names)), m_default(std::move(fallback))
  {
  }
  std::vector<std::string> printers() override { return m_names; }
  std::string default_printer() override { return m_default; }
  spool::Capabilities capabilities(const std::string&, const spool::Options&) override
  {
    spool::Capabilities caps;
    caps.paper = {"iso_a4_210x297mm", 210, 297, 5, 5, 5, 5};
    return caps;
  }
  std::unique_ptr<spool::Job> start_job(const std::string&, const std::string&,
                                        const spool::Options&) override
  {
    throw spool::Error("no jobs here");
  }

 private:
  std::vector<std::string> m_names;
  std::string m_default;
};

// One printer whose paper follows the "media" setting ("custom_<w>x<h>mm", A4 without one);
// no margins. The orientation is the printer's own business: it is never asked to turn.
class PaperSpooler : public FakeSpooler {
 public:
  PaperSpooler() : FakeSpooler({"Paper"}, "Paper") {}
  spool::Capabilities capabilities(const std::string&, const spool::Options& options) override
  {
    double w = 210, h = 297;
    for (const auto& [name, value] : options) {
      EXPECT_NE(name, "orientation-requested");
      if (name == "media") std::sscanf(value.c_str(), "custom_%lfx%lfmm", &w, &h);
    }
    spool::Capabilities caps;
    caps.paper = {"paper", w, h, 0, 0, 0, 0};
    return caps;
  }
};

// Two printers without margins: "Wide" with A4 and A3, "Narrow" with A4 alone; the "media"
// setting ("custom_<w>x<h>mm") chooses the paper, A4 without one.
class TwoPaperSpooler : public FakeSpooler {
 public:
  TwoPaperSpooler() : FakeSpooler({"Wide", "Narrow"}, "Wide") {}
  spool::Capabilities capabilities(const std::string& printer,
                                   const spool::Options& options) override
  {
    double w = 210, h = 297;
    for (const auto& [name, value] : options)
      if (name == "media") std::sscanf(value.c_str(), "custom_%lfx%lfmm", &w, &h);
    const bool a4 = std::abs(w - 210) < 1 && std::abs(h - 297) < 1;
    const bool a3 = std::abs(w - 297) < 1 && std::abs(h - 420) < 1;
    if (!a4 && !(a3 && printer == "Wide")) throw spool::Error(printer + " has no such paper");
    spool::Capabilities caps;
    caps.paper = {a4 ? "a4" : "a3", w, h, 0, 0, 0, 0};
    return caps;
  }
};

// Prints its layout's pages but fails on the second, as a printer out of paper would.
class FailingPrintout : public gx::print::SimplePrintout {
 public:
  FailingPrintout(gx::print::Layout layout, unsigned* printed)
      : SimplePrintout(std::move(layout)), m_printed(printed)
  {
  }
  void print_page(gx::gui::Graphics& g, unsigned page) const override
  {
    if (page == 1) throw std::runtime_error("Out of paper");
    SimplePrintout::print_page(g, page);
    ++*m_printed;
  }
  void draw_page(gx::gui::Graphics&) const override {}

 private:
  unsigned* m_printed;
};

// A document whose header is w x h mm, laid out.
std::unique_ptr<krb::Document> sheet(double w, double h)
{
  auto document = std::make_unique<krb::Document>();
  auto header = std::make_unique<krb::Header>();
  header->set_min_size({w, h});
  document->append(std::move(header));
  document->update();
  return document;
}

class PrintPaneTest : public gui_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    dir = fs::temp_directory_path() / ("print-pane-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    gx::print::set_output_folder(dir.wstring());
  }
  void TearDown() override
  {
    FrameTest::TearDown();
    action::set_printout_maker(nullptr);
    gx::print::set_output_folder(L"");
    fs::remove_all(dir);
  }
  pane::PrintPane& pane() { return frame->print_pane.pane(); }
  void show_print_pane()
  {
    frame->show_pane(frame->print_pane.host(), true);
    gui_test::process_events();
    frame->update_panes();
  }
  void press(wxButton* button)
  {
    frame->Raise();
    gui_test::process_events();
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    gui_test::process_events();
    sim.MouseClick();
    gui_test::wait_until([&] { return !fs::is_empty(dir) || !errors().empty(); });
    gui_test::process_events();
  }
  int page_count(const fs::path& job)
  {
    const std::string info = gui_test::run("pdfinfo '" + job.string() + "'").out;
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }

  fs::path dir;
};

TEST_F(PrintPaneTest, LaysTheDocumentOutOnTheFilePrintersPages)
{
  open_frame();
  // The printing system is asked only once the pane shows.
  EXPECT_EQ(pane().printer_choice->GetCount(), 0u);
  EXPECT_FALSE(pane().print_button->IsEnabled());

  pane::center::DocumentPage& small = add_page(L"small.krx", sheet(180, 250));
  show_print_pane();
  ASSERT_EQ(pane().printer_choice->GetCount(), 1u);
  EXPECT_EQ(pane().printer_choice->GetString(0), wxS("File printer"));
  EXPECT_EQ(pane().page(), &small);
  EXPECT_TRUE(pane().print_button->IsEnabled());
  const gx::print::Layout& one = small.editor().print_layout;
  ASSERT_EQ(one.pages.size(), 1u);
  EXPECT_NEAR(one.page_size.x, 200, 1e-6);  // A4 less the 5 mm margins on both sides
  EXPECT_NEAR(one.page_size.y, 287, 1e-6);
  EXPECT_NEAR(one.area.x, small.document().bounds().x - 5, 1e-9);

  // Another tab is laid out when selected; the pages advance by the size less the overlap.
  pane::center::DocumentPage& large = add_page(L"large.krx", sheet(400, 600));
  gui_test::process_events();
  frame->update_panes();
  const gx::print::Layout& many = large.editor().print_layout;
  ASSERT_GT(many.pages.size(), 2u);
  EXPECT_NEAR(many.pages[1].x - many.pages[0].x, 190, 1e-6);
  const auto next_row = std::find_if(many.pages.begin(), many.pages.end(),
                                     [&](const gx::Rect& r) { return r.y != many.pages[0].y; });
  ASSERT_NE(next_row, many.pages.end());
  EXPECT_NEAR(next_row->y - many.pages[0].y, 277, 1e-6);

  // Hidden, the pane leaves no frames behind.
  frame->show_pane(frame->print_pane.host(), false);
  gui_test::process_events();
  frame->update_panes();
  EXPECT_TRUE(large.editor().print_layout.pages.empty());
  EXPECT_EQ(pane().page(), nullptr);
}

TEST_F(PrintPaneTest, PrintWritesOneJobOfTheLayoutsPages)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"sheet.krx", gui_test::sample_sheet());
  show_print_pane();
  const std::size_t pages = page.editor().print_layout.pages.size();
  ASSERT_GT(pages, 0u);
  press(pane().print_button);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(page_count(dir / "job-1.pdf"), static_cast<int>(pages));
  EXPECT_TRUE(pane().print_button->IsEnabled());
  EXPECT_TRUE(pane().configure_button->IsEnabled());

  // Page 1 rendered: the sheet's ink lies where the layout puts the document, the first
  // page's corner on the printable area's corner 5 mm inside the paper.
  constexpr int Dpi = 100;
  const fs::path png = dir / "page-1";
  const gui_test::Run render =
      gui_test::run("pdftoppm -png -singlefile -f 1 -l 1 -r " + std::to_string(Dpi) + " '" +
                    (dir / "job-1.pdf").string() + "' '" + png.string() + "'");
  ASSERT_EQ(render.status, 0) << render.err;
  wxImage shown;
  ASSERT_TRUE(shown.LoadFile(png.string() + ".png", wxBITMAP_TYPE_PNG));
  const double px_per_mm = Dpi / 25.4;
  EXPECT_NEAR(shown.GetWidth() / px_per_mm, 210, 1);
  EXPECT_NEAR(shown.GetHeight() / px_per_mm, 297, 1);
  wxRect ink;
  for (int y = 0; y < shown.GetHeight(); ++y)
    for (int x = 0; x < shown.GetWidth(); ++x)
      if (shown.GetRed(x, y) < 200 || shown.GetGreen(x, y) < 200 || shown.GetBlue(x, y) < 200)
        ink = ink.IsEmpty() ? wxRect(x, y, 1, 1) : ink.Union(wxRect(x, y, 1, 1));
  ASSERT_FALSE(ink.IsEmpty());
  const gx::Rect& first = page.editor().print_layout.pages[0];
  const gx::Rect& bounds = page.document().bounds();
  const double left = 5 + bounds.x - first.x, top = 5 + bounds.y - first.y;
  constexpr double Tolerance = 1.5;  // mm: line widths and the rendering's rounding
  EXPECT_NEAR(ink.x / px_per_mm, left, Tolerance);
  EXPECT_NEAR(ink.y / px_per_mm, top, Tolerance);
  EXPECT_NEAR(ink.GetRight() / px_per_mm, left + bounds.w, Tolerance);
  EXPECT_NEAR(ink.GetBottom() / px_per_mm, top + bounds.h, Tolerance);
}

TEST_F(PrintPaneTest, FailedJobIsReportedOnceAndLeavesNoFile)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"sheet.krx", gui_test::sample_sheet());
  show_print_pane();
  const gx::print::Layout before = page.editor().print_layout;
  // The printer's folder is a file: no job can be written there.
  const fs::path blocked = dir / "blocked";
  std::ofstream(blocked) << "x";
  gx::print::set_output_folder(blocked.wstring());
  frame->print_pane.pane().printer_choice->SetSelection(0);
  frame->print_pane.pane().choose_printer();
  wxCommandEvent event(wxEVT_BUTTON, pane().print_button->GetId());
  event.SetEventObject(pane().print_button);
  pane().print_button->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_TRUE(pane().print_button->IsEnabled());
  EXPECT_TRUE(pane().configure_button->IsEnabled());
  EXPECT_EQ(page.editor().print_layout.pages.size(), before.pages.size());
  EXPECT_FALSE(page.history().modified());
}

TEST_F(PrintPaneTest, PrintoutFailingOnItsSecondPageIsReportedOnceAndLeavesNoJob)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"large.krx", sheet(400, 600));
  show_print_pane();
  const gx::print::Layout before = page.editor().print_layout;
  ASSERT_GT(before.pages.size(), 2u);
  unsigned printed = 0;
  action::set_printout_maker([&](pane::center::DocumentPage&, const gx::print::Layout& layout) {
    return std::make_unique<FailingPrintout>(layout, &printed);
  });
  press(pane().print_button);
  EXPECT_EQ(printed, 1u);  // the first page went out before the failure
  EXPECT_EQ(errors(),
            std::vector<wxString>{wxS("Nothing was printed on File printer: Out of paper")});
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(pane().print_button->IsEnabled());
  EXPECT_TRUE(pane().configure_button->IsEnabled());
  EXPECT_EQ(page.editor().print_layout.pages, before.pages);
  EXPECT_FALSE(page.history().modified());

  // The next job prints whole.
  action::set_printout_maker(nullptr);
  wxCommandEvent event(wxEVT_BUTTON, pane().print_button->GetId());
  event.SetEventObject(pane().print_button);
  pane().print_button->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(page_count(dir / "job-1.pdf"), static_cast<int>(before.pages.size()));
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(PrintPaneTest, ConfigureStoresPaperAndOrientationAndLaysOutAgain)
{
  gx::print::set_spooler(std::make_unique<PaperSpooler>());
  open_frame();
  pane::center::DocumentPage& page = add_page(L"large.krx", sheet(400, 600));
  show_print_pane();
  EXPECT_NEAR(page.editor().print_layout.page_size.x, 210, 1e-6);
  EXPECT_NEAR(page.editor().print_layout.page_size.y, 297, 1e-6);

  // The toolkit's page set-up dialog, answered as a user choosing A5 across.
  wxSize offered;
  ui.answer([&](wxDialog& dialog) {
    wxPageSetupDialogData& data =
        dynamic_cast<wxPageSetupDialogBase&>(dialog).GetPageSetupDialogData();
    offered = data.GetPaperSize();
    // As the toolkit's dialog leaves a paper of its list: the id, the size as it was.
    data.GetPrintData().SetPaperId(wxPAPER_A5);
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    return wxID_OK;
  });
  frame->Raise();
  gui_test::process_events();
  wxUIActionSimulator sim;
  sim.MouseMove(pane().configure_button->GetScreenRect().GetPosition() +
                pane().configure_button->GetSize() / 2);
  gui_test::process_events();
  sim.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return ui.unanswered() == 0; }));
  gui_test::process_events();
  EXPECT_EQ(offered, wxSize(210, 297));  // the dialog starts on the printer's paper
  ASSERT_NE(pane().printer(), nullptr);
  const gx::print::Printer::Settings expected = {{"media", "custom_148x210mm"},
                                                 {"orientation-requested", "4"}};
  EXPECT_EQ(pane().printer()->settings, expected);
  const gx::print::Layout& layout = page.editor().print_layout;
  EXPECT_NEAR(layout.page_size.x, 210, 1e-6);
  EXPECT_NEAR(layout.page_size.y, 148, 1e-6);
  ASSERT_GT(layout.pages.size(), 1u);
  EXPECT_NEAR(layout.pages[1].x - layout.pages[0].x, 200, 1e-6);  // less the 10 mm overlap

  // Cancel keeps the settings and the layout.
  ui.answer(wxID_CANCEL);
  wxCommandEvent event(wxEVT_BUTTON, pane().configure_button->GetId());
  event.SetEventObject(pane().configure_button);
  pane().configure_button->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(pane().printer()->settings, expected);
  EXPECT_NEAR(page.editor().print_layout.page_size.y, 148, 1e-6);
  EXPECT_TRUE(errors().empty());
}

// The paper and orientation chosen in Page Setup belong to the document: another printer
// takes them (where it has not that paper, the pane says so, lays the pages out on its own
// paper and prints nothing), the first printer chosen again has them back, and another
// document has its own.
TEST_F(PrintPaneTest, ChosenPaperAndOrientationStayWithTheDocumentAcrossPrinters)
{
  gx::print::set_spooler(std::make_unique<TwoPaperSpooler>());
  open_frame();
  pane::center::DocumentPage& first = add_page(L"first.krx", sheet(400, 600));
  show_print_pane();
  const auto choose = [&](int index) {
    pane().printer_choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, pane().printer_choice->GetId());
    event.SetEventObject(pane().printer_choice);
    event.SetInt(index);
    pane().printer_choice->GetEventHandler()->ProcessEvent(event);
  };
  const auto page_size = [](pane::center::DocumentPage& page) {
    const gx::Point2 size = page.editor().print_layout.page_size;
    return wxSize(int(std::lround(size.x)), int(std::lround(size.y)));
  };
  ASSERT_EQ(pane().printer()->name, L"Wide");
  ui.answer([&](wxDialog& dialog) {
    wxPageSetupDialogData& data =
        dynamic_cast<wxPageSetupDialogBase&>(dialog).GetPageSetupDialogData();
    data.GetPrintData().SetPaperId(wxPAPER_A3);
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    return wxID_OK;
  });
  wxCommandEvent configure(wxEVT_BUTTON, pane().configure_button->GetId());
  configure.SetEventObject(pane().configure_button);
  pane().configure_button->GetEventHandler()->ProcessEvent(configure);
  ASSERT_EQ(ui.unanswered(), 0u);
  EXPECT_EQ(page_size(first), wxSize(420, 297));

  const struct {
    int printer;
    const wchar_t* name;
    wxSize page;  // A3 across where the printer has it, else A4 across
  } steps[] = {{1, L"Narrow", {297, 210}}, {0, L"Wide", {420, 297}}, {1, L"Narrow", {297, 210}}};
  for (const auto& step : steps) {
    choose(step.printer);
    ASSERT_NE(pane().printer(), nullptr);
    EXPECT_EQ(pane().printer()->name, step.name);
    EXPECT_TRUE(pane().printer()->landscape()) << wxString(step.name);
    EXPECT_EQ(page_size(first), step.page) << wxString(step.name);
    const bool has_a3 = step.page.x == 420;
    EXPECT_EQ(pane().paper_note->IsShown(), !has_a3) << wxString(step.name);
    EXPECT_EQ(pane().print_button->IsEnabled(), has_a3) << wxString(step.name);
  }
  choose(0);

  // Another document prints on the printer's own paper, upright, until chosen otherwise; the
  // first has its choice again when it is selected.
  pane::center::DocumentPage& second = add_page(L"second.krx", sheet(100, 100));
  gui_test::process_events();
  frame->update_panes();
  EXPECT_EQ(page_size(second), wxSize(210, 297));
  frame->center->SetSelection(frame->center->GetPageIndex(&first));
  gui_test::process_events();
  frame->update_panes();
  EXPECT_EQ(pane().page(), &first);
  EXPECT_EQ(page_size(first), wxSize(420, 297));
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(first.history().modified());
}

TEST_F(PrintPaneTest, DefaultPrinterIsFoundWhateverItsCase)
{
  gx::print::set_spooler(std::make_unique<FakeSpooler>(
      std::vector<std::string>{"First", "Second", "Third"}, "SECOND"));
  open_frame();
  show_print_pane();  // without a page: showing alone lists the printers
  EXPECT_EQ(pane().printer_choice->GetCount(), 3u);
  EXPECT_EQ(pane().printer_choice->GetSelection(), 1);
  ASSERT_NE(pane().printer(), nullptr);
  EXPECT_EQ(pane().printer()->name, L"Second");
}

TEST_F(PrintPaneTest, WithoutPrinterThePaneSaysSoAndPdfExportRemains)
{
  gx::print::set_spooler(std::make_unique<FakeSpooler>(std::vector<std::string>{}, ""));
  open_frame();
  auto& page = add_page(L"sheet.krx", gui_test::sample_sheet());
  show_print_pane();
  EXPECT_EQ(pane().printer(), nullptr);
  EXPECT_TRUE(pane().no_printer_text->IsShown());
  EXPECT_EQ(pane().no_printer_text->GetLabel(), wxS("No printer is installed"));
  EXPECT_FALSE(pane().printer_choice->IsShown());
  EXPECT_FALSE(pane().configure_button->IsEnabled());
  EXPECT_FALSE(pane().print_button->IsEnabled());
  // The whole text shows: the pane is at least as wide as the text's best width.
  gui_test::process_events();
  EXPECT_GE(pane().no_printer_text->GetSize().x, pane().no_printer_text->GetBestSize().x);
  EXPECT_TRUE(pane().GetScreenRect().Contains(pane().no_printer_text->GetScreenRect()));
  gui_test::screenshot(pane(), "print_pane_without_printer");
  EXPECT_TRUE(page.editor().print_layout.pages.empty()) << "no printer pages to show";

  // The way out: the document still goes to a PDF file.
  const fs::path pdf = dir / "sheet.pdf";
  ui.answer_paths({pdf.wstring()});
  menu(ID_EXPORT_PDF);
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(page_count(pdf), 1);
}

TEST_F(PrintPaneTest, DefaultPrinterThatCannotOpenIsReportedOnceWhenThePaneShows)
{
  // A spooler that lists a printer it cannot describe.
  struct Broken : FakeSpooler {
    Broken() : FakeSpooler({"Broken"}, "Broken") {}
    spool::Capabilities capabilities(const std::string&, const spool::Options&) override
    {
      throw spool::Error("offline");
    }
  };
  gx::print::set_spooler(std::make_unique<Broken>());
  open_frame();
  EXPECT_TRUE(errors().empty()) << errors().front();
  add_page(L"sheet.krx", gui_test::sample_sheet());
  show_print_pane();
  frame->show_pane(frame->print_pane.host(), false);
  show_print_pane();
  EXPECT_EQ(pane().printer(), nullptr);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], wxS("Can't open printer"));
}

}  // namespace
