/*
 * Checks the folder spooler, the paper matching and the CUPS spooler, the last against a
 * CupsScheduler run by the test support. Tests that need the scheduler skip themselves when
 * CupsScheduler::unavailable() gives a reason. The CupsQueues fixture sets up four queues afresh
 * for each of its tests, while the test of stopping and starting runs a scheduler of its own.
 */
#include <spool/spooler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <testing/cups_scheduler.h>
#include <testing/testdata.h>

namespace {

namespace fs = std::filesystem;

using testing_support::read_file;

TEST(FileSpooler, WritesEachFinishedJobToItsOwnFile)
{
  const auto dir = testing_support::scratch_dir("file_spooler_jobs");
  spool::FileSpooler spooler(dir, {});
  EXPECT_EQ(spooler.printers(), std::vector<std::string>{spool::FileSpooler::printer_name});
  EXPECT_EQ(spooler.default_printer(), spool::FileSpooler::printer_name);

  for (std::string text : {"first", "second"}) {
    auto job = spooler.start_job(spool::FileSpooler::printer_name, "title", {});
    // Written in two pieces, "fir" and "st" for the first job, to show that the pieces end up
    // joined in one file.
    job->write(text.data(), 3);
    job->write(text.data() + 3, text.size() - 3);
    // In the second round job-1.pdf already exists, so an empty folder can be expected only in the
    // first.
    EXPECT_TRUE(fs::is_empty(dir) || text == "second");  // nothing appears before finish
    job->finish();
  }
  EXPECT_EQ(read_file(dir / "job-1.pdf"), "first");
  EXPECT_EQ(read_file(dir / "job-2.pdf"), "second");
}

TEST(FileSpooler, CancelledOrAbandonedJobsLeaveNoFile)
{
  const auto dir = testing_support::scratch_dir("file_spooler_cancel");
  spool::FileSpooler spooler(dir, {});
  {
    auto job = spooler.start_job(spool::FileSpooler::printer_name, "t", {});
    job->write("abc", 3);
    job->cancel();
    // Cancelling closes the job, so finish() must throw instead of writing an empty file.
    EXPECT_THROW(job->finish(), spool::Error);
  }
  {
    // Never finished: the job is destroyed at the end of the block, which must not send its bytes.
    auto job = spooler.start_job(spool::FileSpooler::printer_name, "t", {});
    job->write("abc", 3);
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(FileSpooler, RefusesUnknownPrintersAndMissingFolders)
{
  const auto dir = testing_support::scratch_dir("file_spooler_errors");
  spool::FileSpooler spooler(dir, {});
  EXPECT_THROW(spooler.capabilities("other", {}), spool::Error);
  EXPECT_THROW(spooler.start_job("other", "t", {}), spool::Error);
  // A spooler may be built on a missing folder; the error comes when a job is started.
  spool::FileSpooler gone(dir / "missing", {});
  EXPECT_THROW(gone.start_job(spool::FileSpooler::printer_name, "t", {}), spool::Error);
}

}  // namespace

namespace {

using testing_support::CupsScheduler;

TEST(FindPaper, MatchesByNameThenBySize)
{
  // The A4 entry is slightly off its nominal size, as a queue may report it. "custom_210x297mm"
  // differs by 0.1 and 0.04 mm, so it matches only through the tolerance.
  const std::vector<spool::Paper> papers = {{"iso_a4_210x297mm", 209.9, 297.04, 4, 6, 4, 6},
                                            {"na_letter_8.5x11in", 215.9, 279.4, 4, 6, 4, 6}};
  // The cases cover exact names in either letter case, name prefixes, names resolved through the
  // CUPS tables and sizes rounded to whole millimetres. The null cases include names with a known
  // size that is not listed, such as "A5", and a name that gives no size.
  const struct {
    const char* media;
    const char* found;  // null: no paper
  } cases[] = {
      {"iso_a4_210x297mm", "iso_a4_210x297mm"},
      {"ISO_A4_210x297mm", "iso_a4_210x297mm"},
      {"iso_a4", "iso_a4_210x297mm"},
      {"na_letter", "na_letter_8.5x11in"},
      {"A4", "iso_a4_210x297mm"},
      {"Letter", "na_letter_8.5x11in"},
      {"custom_210x297mm", "iso_a4_210x297mm"},
      {"custom_216x279mm", "na_letter_8.5x11in"},
      {"custom_215.9x279.4mm", "na_letter_8.5x11in"},
      {"om_small-photo_100x150mm", nullptr},
      {"custom_148x210mm", nullptr},
      {"", nullptr},
      {"A5", nullptr},
      {"no such paper", nullptr},
  };
  for (const auto& c : cases) {
    const auto paper = spool::find_paper(papers, c.media);
    if (!c.found) {
      EXPECT_FALSE(paper) << c.media;
      continue;
    }
    // Fatal, because the next line reads through the optional.
    ASSERT_TRUE(paper) << c.media;
    EXPECT_EQ(paper->name, c.found) << c.media;
  }
}

TEST(FileSpooler, ChoosesItsPaperByNameOrSizeAndRefusesOthers)
{
  const auto dir = testing_support::scratch_dir("file_spooler_paper");
  spool::Capabilities caps;
  caps.paper = {"iso_a4_210x297mm", 210, 297, 5, 5, 5, 5};
  spool::FileSpooler spooler(dir, caps);
  const std::string printer = spool::FileSpooler::printer_name;
  // The request matches by size, but the answer carries the spooler's own paper name, not the
  // requested one.
  EXPECT_EQ(spooler.capabilities(printer, {{"media", "custom_210x297mm"}}).paper.name,
            "iso_a4_210x297mm");
  EXPECT_THROW(spooler.capabilities(printer, {{"media", "na_letter_8.5x11in"}}), spool::Error);
  EXPECT_EQ(spooler.papers(printer).size(), 1u);
  EXPECT_FALSE(spooler.status(printer).paused);
}

// Gives each test a running scheduler and a spooler that talks to it.
class CupsQueues : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A skip in SetUp() also keeps the test body from running, so the pointers below stay unused.
    if (const std::string why = CupsScheduler::unavailable(); !why.empty()) GTEST_SKIP() << why;
    // After the name and paper come two flags: the third value pauses the queue, and a false
    // fourth makes it refuse jobs.
    scheduler = std::make_unique<CupsScheduler>(
        std::vector<CupsScheduler::Queue>{{"a4", "A4"},
                                          {"letter", "Letter"},
                                          {"paused", "A4", true},
                                          {"closed", "A4", false, false}});
    ASSERT_TRUE(scheduler->ready()) << scheduler->error();
    spooler = spool::make_cups_spooler();
  }

  std::unique_ptr<CupsScheduler> scheduler;
  std::unique_ptr<spool::Spooler> spooler;
};

// An unknown printer of a running scheduler is named as unknown; it is not a service down.
TEST_F(CupsQueues, UnknownPrinterIsAnError)
{
  for (const auto& name : spooler->printers()) EXPECT_FALSE(name.empty());
  // These calls all look the printer up by name first, so they must fail with the same message.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { spooler->capabilities("kerrin-no-such-printer", {}); },
           [&] { spooler->start_job("kerrin-no-such-printer", "t", {}); },
           [&] { spooler->status("kerrin-no-such-printer"); }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const spool::ServiceDown& e) {
      // ServiceDown has its own handler ahead of Error, so it cannot pass for the expected error.
      ADD_FAILURE() << e.what();
    } catch (const spool::Error& e) {
      EXPECT_STREQ(e.what(), "no printer named kerrin-no-such-printer");
    }
  }
}

// The scheduler is asked again at every call: stopped, every call says the service is not
// running, whichever printer it names; started again, its queues and their states come back,
// and a queue paused meanwhile is seen paused.
TEST(CupsSpooler, FollowsTheSchedulerStoppedStartedAndPaused)
{
  if (const std::string why = CupsScheduler::unavailable(); !why.empty()) GTEST_SKIP() << why;
  // The false leaves the scheduler stopped, so the first round of calls meets no service.
  CupsScheduler scheduler({{"a4", "A4"}, {"letter", "Letter"}}, false);
  // One spooler serves the whole test, which shows that it keeps no connection state that a stop
  // or start would spoil.
  auto spooler = spool::make_cups_spooler();
  const auto all_say_down = [&] {
    const std::vector<std::function<void()>> calls = {[&] { spooler->printers(); },
                                                      [&] { spooler->default_printer(); },
                                                      [&] { spooler->capabilities("a4", {}); },
                                                      [&] { spooler->papers("a4"); },
                                                      [&] { spooler->status("a4"); },
                                                      [&] { spooler->start_job("a4", "t", {}); }};
    // The index goes into the failure text, since the calls themselves have no names.
    for (std::size_t i = 0; i < calls.size(); ++i) {
      try {
        calls[i]();
        ADD_FAILURE() << "call " << i << ": no error";
      } catch (const spool::ServiceDown& e) {
        EXPECT_STREQ(e.what(), "The print service is not running");
      } catch (const std::exception& e) {
        ADD_FAILURE() << "call " << i << ": " << e.what();
      }
    }
  };
  all_say_down();

  ASSERT_TRUE(scheduler.start()) << scheduler.error();
  EXPECT_EQ(spooler->printers(), (std::vector<std::string>{"a4", "letter"}));
  EXPECT_EQ(spooler->default_printer(), "a4");
  EXPECT_FALSE(spooler->status("letter").paused);
  // Only one queue is paused, so the checks below also show that the state is read per queue.
  ASSERT_TRUE(scheduler.pause("letter"));
  EXPECT_TRUE(spooler->status("letter").paused);
  EXPECT_FALSE(spooler->status("a4").paused);

  scheduler.stop();
  all_say_down();
  // Reading a paper needs more than the list of queues, so this shows that full queries work again
  // after the restart.
  ASSERT_TRUE(scheduler.start()) << scheduler.error();
  EXPECT_EQ(spooler->capabilities("a4", {}).paper.name, "iso_a4_210x297mm");
}

TEST_F(CupsQueues, DefaultPaperIsTheQueuesOwn)
{
  EXPECT_EQ(spooler->default_printer(), "a4");
  const spool::Paper a4 = spooler->capabilities("a4", {}).paper;
  EXPECT_EQ(a4.name, "iso_a4_210x297mm");
  // The tolerance leaves room for a size that was rounded to whole points or to hundredths of a
  // millimetre.
  EXPECT_NEAR(a4.width_mm, 210, 0.2);
  EXPECT_NEAR(a4.height_mm, 297, 0.2);
  // The queue's margins: 12 pt at the sides, 18 pt at top and bottom.
  EXPECT_NEAR(a4.left_mm, 12 * 25.4 / 72, 0.01);
  // 12 * 25.4 / 72 is 4.233 mm, which CUPS can hold only as 4.23; the tolerance of 0.01 covers
  // that. 18 pt is exactly 6.35 mm.
  EXPECT_NEAR(a4.right_mm, 12 * 25.4 / 72, 0.01);
  EXPECT_NEAR(a4.top_mm, 18 * 25.4 / 72, 0.01);
  EXPECT_NEAR(a4.bottom_mm, 18 * 25.4 / 72, 0.01);
  // With both queues checked, a default taken from the locale would be wrong for at least one of
  // them.
  EXPECT_EQ(spooler->capabilities("letter", {}).paper.name, "na_letter_8.5x11in");
}

TEST_F(CupsQueues, EveryListedPaperAndEveryNameOfItsSizeIsAccepted)
{
  const auto papers = spooler->papers("a4");
  ASSERT_EQ(papers.size(), 2u);
  for (const spool::Paper& paper : papers) {
    EXPECT_EQ(spooler->capabilities("a4", {{"media", paper.name}}).paper.name, paper.name);
    // Adding 0.5 before the cut to int rounds to the nearest millimetre: 215.9 x 279.4 becomes
    // "custom_216x279mm", which must lead back to the same paper.
    const std::string size = "custom_" + std::to_string(int(paper.width_mm + 0.5)) + "x" +
                             std::to_string(int(paper.height_mm + 0.5)) + "mm";
    EXPECT_EQ(spooler->capabilities("a4", {{"media", size}}).paper.name, paper.name) << size;
  }
  for (const char* legacy : {"A4", "iso_a4"})
    EXPECT_EQ(spooler->capabilities("a4", {{"media", legacy}}).paper.name, "iso_a4_210x297mm");
  for (const char* legacy : {"Letter", "na_letter"})
    EXPECT_EQ(spooler->capabilities("a4", {{"media", legacy}}).paper.name, "na_letter_8.5x11in");
  // No listed paper is within a millimetre of this size, and the queue does not offer it by name
  // either.
  EXPECT_THROW(spooler->capabilities("a4", {{"media", "custom_100x100mm"}}), spool::Error);
}

TEST_F(CupsQueues, StateAndHeldJobs)
{
  EXPECT_FALSE(spooler->status("a4").paused);
  EXPECT_TRUE(spooler->status("a4").accepting);
  EXPECT_TRUE(spooler->status("paused").paused);
  EXPECT_FALSE(spooler->status("closed").accepting);

  // Small, but compared byte for byte with the printer's output at the end.
  const std::string pdf = "%PDF-1.4\n%%EOF\n";
  auto held = spooler->start_job("paused", "held", {{"media", "iso_a4_210x297mm"}});
  held->write(pdf.data(), pdf.size());
  held->finish();
  EXPECT_TRUE(held->held());
  // Fatal, because an id of 0 would make the next check meaningless.
  ASSERT_NE(held->id(), 0);
  EXPECT_FALSE(spooler->job_ended("paused", held->id())) << "held until the queue resumes";

  // start_job() only checks that the queue exists, so a queue that refuses jobs is noticed at
  // finish(), when the job is sent.
  auto refused = spooler->start_job("closed", "refused", {});
  refused->write(pdf.data(), pdf.size());
  EXPECT_THROW(refused->finish(), spool::Error);

  auto printed = spooler->start_job("a4", "printed", {{"media", "iso_a4_210x297mm"}});
  printed->write(pdf.data(), pdf.size());
  printed->finish();
  EXPECT_FALSE(printed->held());
  // Printing goes on after finish() returns, so the checks of the ended job and its output must
  // wait for it.
  ASSERT_TRUE(scheduler->wait_until_printed("a4"));
  EXPECT_TRUE(spooler->job_ended("a4", printed->id()));
  // An id far above the last one has no state at the scheduler, and that counts as ended while the
  // service answers.
  EXPECT_TRUE(spooler->job_ended("a4", printed->id() + 1000)) << "a job no longer known";
  EXPECT_EQ(read_file(scheduler->output("a4")), pdf);  // the job as it was sent
  const auto options = scheduler->job_options("a4", scheduler->last_job("a4"));
  // Shows that the option given to start_job() travelled with the job to the scheduler.
  EXPECT_NE(std::find(options.begin(), options.end(), "media=iso_a4_210x297mm"), options.end());
}

}  // namespace
