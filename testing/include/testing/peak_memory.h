#pragma once
// The resident high-water mark of the process, for benchmarks' peak-memory counters and
// tests that bound what an operation costs.

#include <malloc.h>

#include <fstream>
#include <string>

namespace testing_support {

// Hands freed heap back first, so an earlier run's pages do not count.
inline void reset_peak()
{
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// In MB, from the time of reset_peak().
inline double peak_mb()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace testing_support
