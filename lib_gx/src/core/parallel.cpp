/*
 * Runs a job for every index below a count on several threads, the calling one included. The
 * threads draw indices from one shared counter; the first exception stops further drawing and is
 * rethrown to the caller after all helpers have been joined.
 */
#include <gx/core/parallel.h>

#include <io/processors.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace gx {

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job, unsigned threads)
{
  if (threads == 0) threads = io::processors();
  // The caller works too, so 8 threads and 3 jobs need 2 helpers. A count of 0 subtracts nothing,
  // which would otherwise wrap round.
  const std::size_t helpers = std::min<std::size_t>(threads, count) - (count > 0 ? 1 : 0);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::exception_ptr failure;
  const auto work = [&] {
    for (std::size_t i; !failed && (i = next++) < count;) {
      try {
        job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  try {
    for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: those there are, and this one, do all the work.
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace gx
