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

// A "<key>:" line of /proc/<process>/status (given in kB), in MB; 0 when absent.
inline double status_mb(const std::string& key, const std::string& process = "self")
{
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0 && line.size() > key.size() && line[key.size()] == ':')
      return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

// In MB, from the time of reset_peak(); of this process or another one (its id).
inline double peak_mb(const std::string& process = "self")
{
  return status_mb("VmHWM", process);
}

// The resident size now, in MB.
inline double resident_mb()
{
  return status_mb("VmRSS");
}

}  // namespace testing_support
