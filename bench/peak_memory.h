#pragma once
// The resident high-water mark of the benchmark process, for peak-memory counters.

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

// Hands freed heap back first, so an earlier run's pages do not count.
inline void reset_peak()
{
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

inline double peak_mb()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace bench
