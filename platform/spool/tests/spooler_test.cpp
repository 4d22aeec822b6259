#include <spool/spooler.h>

#include <gtest/gtest.h>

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
    job->write(text.data(), 3);
    job->write(text.data() + 3, text.size() - 3);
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
    EXPECT_THROW(job->finish(), spool::Error);
  }
  {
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
  spool::FileSpooler gone(dir / "missing", {});
  EXPECT_THROW(gone.start_job(spool::FileSpooler::printer_name, "t", {}), spool::Error);
}

TEST(CupsSpooler, UnknownPrinterIsAnError)
{
  auto spooler = spool::make_cups_spooler();
  for (const auto& name : spooler->printers()) EXPECT_FALSE(name.empty());
  EXPECT_THROW(spooler->capabilities("kerrin-no-such-printer", {}), spool::Error);
  EXPECT_THROW(spooler->start_job("kerrin-no-such-printer", "t", {}), spool::Error);
}

}  // namespace
