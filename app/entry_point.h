#pragma once
// Every entry point from the toolkit (event handlers, list and grid callbacks, start-up, the
// single-instance server) runs its work through guarded, so no exception leaves it: a
// std::exception is shown as "Error" with its message, anything else as "Error" /
// "Unexpected error". Nothing is retried; the state stays as the throw left it.

#include <exception>
#include <utility>

// Shows the exception in flight through the UI service. Call only inside a catch block.
void report_current_exception() noexcept;

// Runs fn; true when it returned, false when it threw (and the error was shown).
template <class Fn>
bool guarded(Fn&& fn) noexcept
{
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (...) {
    report_current_exception();
    return false;
  }
}
