#pragma once
// Jobs timed as whole processes beside their peers, alternating in one run: the benchmark
// starts its own program again in job mode ("--job NAME ARGS...") and then the peer (a Python
// script), once each per iteration. Every process reports its job's own time as a line
// "job_ms=<ms>" (and any other "key=<number>" lines, which become counters); the benchmark
// adds each process's wall time from start to end and its peak resident memory. The machine's
// load average is reported beside the figures, since other builds share the machine.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace whole_process {

struct Result {
  int status = -1;
  double wall_ms = 0;
  double peak_mb = 0;
  std::map<std::string, double> values;  // the "key=<number>" lines of its output
};

// Runs argv to its end as a process of its own, its output read through a pipe.
inline Result run(const std::vector<std::string>& argv)
{
  Result result;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, std::size_t(got));
  close(pipe_fds[0]);
  if (pid < 0) return result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.peak_mb = double(usage.ru_maxrss) / 1024.0;
  std::size_t begin = 0;
  while (begin < out.size()) {
    std::size_t end = out.find('\n', begin);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(begin, end - begin);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && eq > 0 && line.find(' ') == std::string::npos) {
      char* stop = nullptr;
      const double v = std::strtod(line.c_str() + eq + 1, &stop);
      if (stop && *stop == '\0') result.values[line.substr(0, eq)] = v;
    }
    begin = end + 1;
  }
  return result;
}

// The 1-minute load average.
inline double load()
{
  std::ifstream file("/proc/loadavg");
  double v = 0;
  file >> v;
  return v;
}

// This program started again in job mode.
inline std::vector<std::string> job(const std::string& name, std::vector<std::string> args = {})
{
  std::vector<std::string> argv{"/proc/self/exe", "--job", name};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// A Python script of bench/ under the interpreter that has the Debian numpy and matplotlib.
inline std::vector<std::string> python(const std::string& script, std::vector<std::string> args)
{
  std::vector<std::string> argv{"/usr/bin/python3",
                                std::string(KERRIN_SOURCE_DIR "/bench/") + script};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

inline double median(std::vector<double> v)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Alternates the two processes, one each per iteration; the iteration's time is the program's
// job time. Counters (medians): <name>_ms (the job), <name>_wall_ms, <name>_MB and every value
// a process printed, prefixed by its name; ratio is the peer's job time over the program's.
inline void versus(benchmark::State& state, const std::vector<std::string>& kerrin,
                   const std::vector<std::string>& peer, const std::string& peer_name)
{
  std::map<std::string, std::vector<double>> figures;
  const auto add = [&figures](const std::string& who, const Result& r) {
    figures[who + "_wall_ms"].push_back(r.wall_ms);
    figures[who + "_MB"].push_back(r.peak_mb);
    for (const auto& [key, value] : r.values) figures[who + "_" + key].push_back(value);
  };
  figures["load"].push_back(load());
  for (auto _ : state) {
    const Result k = run(kerrin);
    if (k.status != 0 || !k.values.count("job_ms")) {
      state.SkipWithError("the program's job failed");
      return;
    }
    add("kerrin", k);
    state.SetIterationTime(k.values.at("job_ms") / 1000);
    if (peer.empty()) continue;
    const Result p = run(peer);
    if (p.status != 0 || !p.values.count("job_ms")) {
      state.SkipWithError((peer_name + " did not run").c_str());
      return;
    }
    add(peer_name, p);
  }
  figures["load"].push_back(load());
  for (const auto& [key, values] : figures) state.counters[key] = median(values);
  if (!peer.empty())
    state.counters["ratio"] =
        state.counters[peer_name + "_job_ms"] / state.counters["kerrin_job_ms"];
}

// In job mode (argv: program --job NAME ARGS...), runs the job of that name, prints its time
// and ends the process; otherwise returns. A job returns its own figures besides its time, and
// its time itself (job_ms) when only part of it counts.
using Job = std::function<std::map<std::string, double>(const std::vector<std::string>& args)>;

inline void run_job_mode(int argc, char** argv, const std::map<std::string, Job>& jobs)
{
  if (argc < 3 || std::string(argv[1]) != "--job") return;
  const auto found = jobs.find(argv[2]);
  if (found == jobs.end()) {
    std::fprintf(stderr, "no job %s\n", argv[2]);
    std::exit(2);
  }
  const std::vector<std::string> args(argv + 3, argv + argc);
  const auto start = std::chrono::steady_clock::now();
  std::map<std::string, double> values = found->second(args);
  // A job that prepares its data first times its work itself.
  if (!values.count("job_ms"))
    values["job_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (const auto& [key, value] : values) std::printf("%s=%.6g\n", key.c_str(), value);
  std::fflush(stdout);
  std::exit(0);
}

// The time since start in ms.
inline double ms_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A benchmark program's main: its jobs in job mode, else its benchmarks.
inline int main(int argc, char** argv, const std::map<std::string, Job>& jobs)
{
  run_job_mode(argc, argv, jobs);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace whole_process
