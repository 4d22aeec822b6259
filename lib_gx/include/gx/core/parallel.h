#pragma once
// Independent pieces of one long job spread over the processor's cores: the views of long
// curves and the streams of a large file take most of a user's wait, and each is separate.

#include <cstddef>
#include <functional>

namespace gx {

// Calls job(i) for every i below count, on as many threads as there are cores the process may
// run on (the calling thread among them), at most count, and returns when all are done. Jobs
// are handed out in index order, so the longest go first when the caller sorts them so. The
// first exception a job throws is thrown here once the running jobs have ended; jobs not yet
// begun are then skipped. threads: at most this many (0: the cores).
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job,
                  unsigned threads = 0);

}  // namespace gx
