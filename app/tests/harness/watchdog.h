#pragma once
// A GUI test process that does not end after its last test (a thread, a nested loop, an exit
// handler waiting on something that never comes, a leak checker's scan that never ends) is
// ended by its watchdog: it names the hang in the test's output instead of leaving CTest to
// kill a silent process.

#include <chrono>

namespace gui_test {

// How long a process may live on after its last test.
constexpr std::chrono::seconds ExitGrace{20};

// Starts the watchdog, a process of its own: if this process still runs grace later, it prints
// the stacks of all its threads to standard error (gdb in batch mode) and kills the process.
void arm_exit_watchdog(std::chrono::seconds grace = ExitGrace);
// Test-only: the grace in seconds, so that the watchdog's own test need not wait 20 s.
constexpr const char* ExitGraceVariable = "KERRIN_GUI_TEST_EXIT_GRACE";

// The test-only hook that makes a process hang after its last test, so that the watchdog's
// own test sees it act: set in that test's child alone, never in a normal run. "stopped" stops
// every thread of the process, as a leak checker's scan does; any other value hangs the main
// thread alone.
constexpr const char* HangAfterTestsVariable = "KERRIN_GUI_TEST_HANG_AFTER_TESTS";
// Hangs (never returns) when the hook is set.
void hang_if_asked();

}  // namespace gui_test
