// Spreading independent jobs over threads: every index exactly once, at most the threads asked
// for, and a job's failure thrown to the caller.

#include <gx/core/parallel.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(Parallel, EveryIndexRunsOnceOnAtMostTheThreadsAskedFor)
{
  struct Case {
    std::size_t count;
    unsigned threads;
  };
  // Covers no jobs at all, a single one, and more jobs than threads; a thread count of 0 sets no
  // limit to check.
  const Case cases[] = {{0, 0}, {1, 0}, {7, 1}, {100, 3}, {1000, 0}};
  for (const Case& c : cases) {
    // Jobs on different threads count here at once, hence the atomics.
    std::vector<std::atomic<int>> runs(c.count);
    std::mutex mutex;
    std::set<std::thread::id> seen;
    gx::parallel_for(
        c.count,
        [&](std::size_t i) {
          ++runs[i];
          // std::set may not be changed by two threads at the same time.
          const std::lock_guard<std::mutex> lock(mutex);
          seen.insert(std::this_thread::get_id());
        },
        c.threads);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i], 1) << c.count << " jobs, " << i;
    if (c.threads > 0) {
      EXPECT_LE(seen.size(), c.threads) << c.count << " jobs";
    }
    if (c.count == 1) {
      EXPECT_EQ(*seen.begin(), std::this_thread::get_id()) << "one job runs on the caller";
    }
  }
}

TEST(Parallel, AFailureReachesTheCaller)
{
  // The exception must arrive with one thread as well as from several.
  for (unsigned threads : {1u, 4u}) {
    try {
      gx::parallel_for(
          100,
          [](std::size_t i) {
            if (i == 3) throw std::runtime_error("job 3");
          },
          threads);
      // Reached only if the call returns normally; it records the failure and lets the loop go on.
      ADD_FAILURE() << "nothing thrown on " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "job 3");
    }
  }
}
