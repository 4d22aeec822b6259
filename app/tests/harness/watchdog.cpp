#include "harness/watchdog.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gui_test {

namespace {

// Standard error without stdio: a hung thread may hold stdio's lock.
void say(const char* text)
{
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = ::write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

// What the watchdog runs, made while the process is still sound: once it acts, another thread
// may hold the allocator's lock, so it neither allocates nor runs fork handlers
// (posix_spawn).
struct Debugger {
  std::vector<std::string> words;
  std::vector<char*> argv;
  posix_spawn_file_actions_t actions;
  std::string notice;

  explicit Debugger(std::chrono::seconds grace)
  {
    notice = "\nwatchdog: the process still runs " + std::to_string(grace.count()) +
             " s after its last test; the stacks of its threads:\n";
    const std::string pid = std::to_string(::getpid());
    // timeout ends a debugger that hangs too, so the wait for it needs no clock of its own.
    words = {"timeout",
             "-k",
             "5",
             "60",
             "gdb",
             "-batch",
             "-nx",
             "-iex",
             "set auto-load off",
             "-iex",
             "set debuginfod enabled off",
             "-p",
             pid,
             "-ex",
             "set pagination off",
             "-ex",
             "info threads",
             "-ex",
             "thread apply all backtrace"};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_init(&actions);
    // The stacks go where the test's output goes.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  }
};

// Runs gdb on this process and waits for it, a minute at most: a debugger that hangs too must
// not keep the process alive.
void print_stacks(Debugger& debugger)
{
  // Where the system lets only a parent trace its children, let the debugger in.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  pid_t gdb = 0;
  if (posix_spawnp(&gdb, "timeout", &debugger.actions, nullptr, debugger.argv.data(), environ) !=
      0) {
    say("watchdog: gdb could not be started: no stacks\n");
    return;
  }
  int status = 0;
  if (::waitpid(gdb, &status, 0) == gdb && WIFEXITED(status) && WEXITSTATUS(status) == 124)
    say("watchdog: gdb did not finish within a minute\n");
}

}  // namespace

void arm_exit_watchdog(std::chrono::seconds grace)
{
  // Lives as long as the process may; held by a global, so no leak check counts it.
  static Debugger* debugger = nullptr;
  debugger = new Debugger(grace);
  // A kernel timer wakes the watchdog; made here, while the process is still sound.
  const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer < 0) return;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(grace.count());
  if (::timerfd_settime(timer, 0, &when, nullptr) != 0) {
    ::close(timer);
    return;
  }
  std::thread([timer] {
    std::uint64_t expired = 0;
    while (::read(timer, &expired, sizeof expired) < 0 && errno == EINTR) {
    }
    say(debugger->notice.c_str());
    print_stacks(*debugger);
    say("watchdog: ending the process\n");
    ::_exit(ExitHung);
  }).detach();
}

[[gnu::noinline]] void hang_if_asked()
{
  if (!std::getenv(HangAfterTestsVariable)) return;
  say("hanging after the tests, as asked\n");
  for (;;) ::pause();
}

}  // namespace gui_test
