#pragma once
// A GUI test process that does not end after its last test (a thread, a nested loop, an exit
// handler waiting on something that never comes) is ended by its watchdog: it names the hang in
// the test's output instead of leaving CTest to kill a silent process.

#include <chrono>

namespace gui_test {

// How long a process may live on after its last test.
constexpr std::chrono::seconds ExitGrace{20};

// Starts the watchdog: if the process still runs grace later, it prints the stacks of all its
// threads to standard error (gdb in batch mode) and ends the process with ExitHung.
void arm_exit_watchdog(std::chrono::seconds grace = ExitGrace);
constexpr int ExitHung = 3;

// The test-only hook that makes a process hang after its last test, so that the watchdog's
// own test sees it act: set in that test's child alone, never in a normal run.
constexpr const char* HangAfterTestsVariable = "KERRIN_GUI_TEST_HANG_AFTER_TESTS";
// Hangs (never returns) when the hook is set.
void hang_if_asked();

}  // namespace gui_test
