#include "harness/watchdog.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char** environ;

namespace gui_test {

namespace {

// The watcher, a process of its own: a thread inside could not act when the whole process is
// stopped, as a leak checker stops it to scan its memory. It reads a pipe that only this process
// holds open, so the read ends at once when the process is gone and times out when it is not.
// Then it prints the stacks of its threads (or, when another tracer holds them, that tracer's)
// and the kernel's view of each thread, and ends the process.
constexpr const char* WatcherScript = R"sh(
grace=$1 pid=$2
read -r -t "$grace" -u 3 _
[ $? -gt 128 ] || exit 0
exec 1>&2
printf '\nwatchdog: the process still runs %s s after its last test; the stacks of its threads:\n' "$grace"
for task in /proc/"$pid"/task/*; do
  printf 'watchdog: thread %s %s, waiting in %s\n' "${task##*/}" \
    "$(awk '/^State:/ { print $2, $3 }' "$task"/status)" "$(cat "$task"/wchan)"
done
target=$pid
tracer=$(awk '/^TracerPid:/ { print $2 }' /proc/"$pid"/status)
if [ -n "$tracer" ] && [ "$tracer" != 0 ]; then
  printf 'watchdog: the process is held by its tracer %s (%s); its stacks instead:\n' \
    "$tracer" "$(tr '\0' ' ' < /proc/"$tracer"/cmdline)"
  target=$tracer
fi
timeout -k 5 60 gdb -batch -nx -iex 'set auto-load off' -iex 'set debuginfod enabled off' \
  -p "$target" -ex 'set pagination off' -ex 'info threads' -ex 'thread apply all backtrace' \
  || echo "watchdog: gdb ended with status $?"
echo 'watchdog: ending the process'
kill -KILL "$pid"
)sh";

}  // namespace

void arm_exit_watchdog(std::chrono::seconds grace)
{
  if (const char* given = std::getenv(ExitGraceVariable))
    grace = std::chrono::seconds(std::atoi(given));
  // The watcher's end of the pipe stays open in the process alone (close-on-exec), so the
  // programs it starts do not keep the watcher waiting.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  // Where the system lets only a parent trace its children, let the debugger in.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 3);
  const std::string seconds = std::to_string(grace.count());
  const std::string pid = std::to_string(::getpid());
  const char* argv[] = {"bash",          "-c",        WatcherScript, "watchdog",
                        seconds.c_str(), pid.c_str(), nullptr};
  pid_t watcher = 0;
  if (posix_spawnp(&watcher, "bash", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    ::write(STDERR_FILENO, "watchdog: bash could not be started\n", 36);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  // ends[1] is held until the process ends; closing it is the sign that it has.
}

[[gnu::noinline]] void hang_if_asked()
{
  const char* how = std::getenv(HangAfterTestsVariable);
  if (!how) return;
  if (std::string(how) == "stopped") {
    // Every thread frozen, as a leak checker's scan leaves them while it runs.
    ::write(STDERR_FILENO, "stopping after the tests, as asked\n", 35);
    ::kill(::getpid(), SIGSTOP);
  }
  ::write(STDERR_FILENO, "hanging after the tests, as asked\n", 34);
  for (;;) ::pause();
}

}  // namespace gui_test
