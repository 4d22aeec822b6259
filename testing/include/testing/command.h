#pragma once
// Runs outside tools (PDF checkers, Python readers) from tests and benchmarks.

#include <cstdio>
#include <string>

namespace testing_support {

struct Run {
  int status;       // as pclose gives it; -1 when the command could not start
  std::string out;  // its standard output only: add " 2>&1" to the command for its errors
};

// Runs a shell command to its end.
inline Run run(const std::string& command)
{
  Run r{-1, {}};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, got);
  r.status = pclose(pipe);
  return r;
}

}  // namespace testing_support
