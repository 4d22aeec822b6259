#include <io/processors.h>
#include <io/storage.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "deflate.h"

namespace io {

struct StreamPacker::State {
  struct Job {
    Stream* stream;
    std::function<void(Stream&)> fill;
  };

  std::mutex mutex;
  std::condition_variable work;  // a stream is queued, or the threads are to end
  std::condition_variable room;  // a stream is done
  std::deque<Job> queue;
  std::size_t in_hand = 0;  // queued or being packed
  std::size_t limit = 0;
  bool ending = false;
  std::exception_ptr failure;
  std::vector<std::thread> threads;

  void run()
  {
    // One compressor and scratch buffer a thread, for all the streams it packs.
    detail::Deflater deflater;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [this] { return ending || !queue.empty(); });
      if (queue.empty()) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::exception_ptr error;
      try {
        if (job.fill) job.fill(*job.stream);
        job.stream->pack(deflater);
      } catch (...) {
        error = std::current_exception();
      }
      job.fill = nullptr;  // what it held goes with the work, not with the queue
      lock.lock();
      if (error && !failure) failure = error;
      --in_hand;
      room.notify_all();
    }
  }
};

StreamPacker::StreamPacker(unsigned threads) : m_state(std::make_unique<State>())
{
  m_state->limit = threads;
  for (unsigned i = 0; i < threads; ++i)
    m_state->threads.emplace_back([s = m_state.get()] { s->run(); });
}

StreamPacker::~StreamPacker()
{
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->ending = true;
  }
  m_state->work.notify_all();
  for (std::thread& t : m_state->threads) t.join();
}

void StreamPacker::pack(Stream& stream)
{
  pack(stream, nullptr);
}

void StreamPacker::pack(Stream& stream, std::function<void(Stream&)> fill)
{
  State& s = *m_state;
  if (s.threads.empty()) {
    if (fill) fill(stream);
    stream.pack();
    return;
  }
  std::unique_lock<std::mutex> lock(s.mutex);
  s.room.wait(lock, [&s] { return s.in_hand < s.limit; });
  s.queue.push_back({&stream, std::move(fill)});
  ++s.in_hand;
  s.work.notify_one();
}

void StreamPacker::wait()
{
  State& s = *m_state;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.room.wait(lock, [&s] { return s.in_hand == 0; });
  if (s.failure) std::rethrow_exception(std::exchange(s.failure, nullptr));
}

unsigned StreamPacker::default_threads()
{
  const unsigned cores = processors();
  return cores > 1 ? cores : 0;
}

}  // namespace io
