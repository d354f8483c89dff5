// Whole runs of a fixed set of inputs against the bare lateral pile kernel.
//
// Each input runs through RARAZU in a child process of its own (fork), in a
// folder of its own on the build's disk, as the runner would run it; the
// parent takes the child's CPU time and peak memory from its resource usage
// and reads back, through a pipe, the run's wall time, status and the
// engine's counts of lateral pile solves and closure iterations. The bare
// kernel (bench/bare_kernel.cpp) is then timed in this process for the same
// counts and node count by its thread's CPU time, and the table shows run
// time / kernel time. The run's CPU time and the kernel's are the same
// clock (the engine starts no threads), so CPU/k is not lowered by a
// machine whose other work keeps the kernel waiting.
//
//   run_times [--repeat N] [INPUT ...]
//
// Without inputs, the fixed set: the family of bench/inputs (see
// bench/make_family.py; g16-c8-n61 is the middle case), the embedded-cap
// group, the planar row and the flexible (plate) cap of examples/. With
// --repeat N every input runs N times and the medians are shown.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bare_kernel.h"
#include "bench/bench_support.h"
#include "run/entry.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/piles.h"
#include "spatial/lateral_kernel.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* MIDDLE_CASE = "family-g16-c8-n61";

const char* const DEFAULT_INPUTS[] = {
    "bench/inputs/family-g4-c8-n61.dat",  "bench/inputs/family-g16-c8-n61.dat",
    "bench/inputs/family-g64-c8-n61.dat", "bench/inputs/family-g16-c2-n61.dat",
    "bench/inputs/family-g16-c32-n61.dat", "bench/inputs/family-g16-c8-n31.dat",
    "bench/inputs/family-g16-c8-n101.dat", "examples/spatial-group.dat",
    "examples/planar-row.dat",            "examples/plate-cap.dat",
};

// What the child reports of its run.
struct ChildReport {
  int status = 0;
  double wall = 0.0;
  int groups = 0, cases = 0, combinations = 0, analysis = 0, cap = 0;
  orven::LateralSolveCounts counts;
};

struct Run {
  ChildReport report;
  double cpu = 0.0;
  long peak_kb = 0;
  double kernel = 0.0;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; }

// Real nodes per band solve, the mean over the run.
int mean_nodes(const orven::LateralSolveCounts& c) {
  return c.band_solves > 0 ? static_cast<int>((c.band_nodes + c.band_solves / 2) / c.band_solves)
                           : 0;
}

[[noreturn]] void child_run(const fs::path& dir, int fd) {
  ChildReport r;
  if (::chdir(dir.c_str()) != 0) ::_exit(3);
  // The plate run writes its step lines to standard error.
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  const auto t0 = std::chrono::steady_clock::now();
  r.status = RARAZU(0);
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The tables of a run stay as it left them until the next run begins.
  r.groups = orven::npiles;
  r.cases = orven::nlc;
  r.combinations = orven::ncomb;
  r.analysis = orven::analysis_type;
  r.cap = orven::cap_model;
  r.counts = orven::lateral_solve_counts;
  const bool sent = ::write(fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  ::_exit(sent ? 0 : 4);
}

// One run of the input in a fresh folder dir; false when it could not be
// run or did not end with status 0.
bool run_once(const fs::path& input, const fs::path& dir, Run& run) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  orven::bench::write_names(dir, fs::absolute(input).string());
  std::ofstream(dir / "run.stp") << "0\n";  // as the runner leaves it: go on

  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(fds[0]);
    child_run(dir, fds[1]);
  }
  ::close(fds[1]);
  const bool got = ::read(fds[0], &run.report, sizeof run.report) ==
                   static_cast<ssize_t>(sizeof run.report);
  ::close(fds[0]);
  int wstatus = 0;
  rusage ru{};
  if (::wait4(pid, &wstatus, 0, &ru) != pid) return false;
  if (!got || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    std::fprintf(stderr, "run_times: %s: the run did not end normally\n", input.c_str());
    return false;
  }
  if (run.report.status != 0) {
    std::fprintf(stderr, "run_times: %s: the run ended with status %d\n", input.c_str(),
                 run.report.status);
    return false;
  }
  run.cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
  run.peak_kb = ru.ru_maxrss;

  const orven::LateralSolveCounts& c = run.report.counts;
  orven::bench::KernelCounts k;
  k.pile_solves = c.pile_solves;
  k.iterations = c.closure_iterations;
  k.directions = run.report.analysis == 2 ? 1 : 2;
  k.nodes = mean_nodes(c);
  run.kernel = orven::bench::time_bare_kernel(k);
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 1;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: run_times [--repeat N] [INPUT ...]\n");
      return 2;
    } else {
      inputs.emplace_back(a);
    }
  }
  if (inputs.empty())
    for (const char* p : DEFAULT_INPUTS) inputs.push_back(fs::path(ORVEN_SOURCE_DIR) / p);
  const fs::path runs = fs::path(ORVEN_BENCH_RUN_DIR);

  std::printf("Whole runs against the bare lateral pile kernel (%d run%s each, medians)\n", repeat,
              repeat == 1 ? "" : "s");
  std::printf("run folders: %s\n\n", runs.c_str());
  std::printf("%-26s %6s %5s %5s %5s %8s %8s %7s %11s %7s %8s %7s %7s\n", "input", "groups", "cases",
              "combs", "nodes", "wall s", "CPU s", "peak MB", "pile solves", "it/solv", "kernel s",
              "wall/k", "CPU/k");
  bool ok = true;
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    std::vector<double> wall, cpu, kernel;
    long peak = 0;
    Run last;
    for (int r = 0; r < repeat && ok; ++r) {
      Run run;
      if (!run_once(input, runs / name, run)) {
        ok = false;
        break;
      }
      wall.push_back(run.report.wall);
      cpu.push_back(run.cpu);
      kernel.push_back(run.kernel);
      peak = std::max(peak, run.peak_kb);
      last = run;
    }
    if (!ok) break;
    const orven::LateralSolveCounts& c = last.report.counts;
    const double w = median(wall), u = median(cpu), k = median(kernel);
    const std::string label = name + (name == MIDDLE_CASE ? " *" : "");
    std::printf("%-26s %6d %5d %5d %5d %8.3f %8.3f %7.1f %11lld %7.2f %8.3f %7.2f %7.2f\n",
                label.c_str(), last.report.groups, last.report.cases, last.report.combinations,
                mean_nodes(c), w, u, peak / 1024.0, c.pile_solves,
                c.pile_solves > 0 ? static_cast<double>(c.closure_iterations) / c.pile_solves : 0.0,
                k, k > 0.0 ? w / k : 0.0, k > 0.0 ? u / k : 0.0);
    std::fflush(stdout);
  }
  if (!ok) return 1;
  std::printf(
      "\n* the middle case of the family.\n"
      "nodes: real nodes per pile (mean over the band solves); it/solv: closure iterations per\n"
      "lateral pile solve; kernel s: the CPU time of the bare kernel for the same pile solves,\n"
      "iterations and nodes (per iteration one band solve per lateral direction, two spatial,\n"
      "one planar, and a p-y secant update at every node); wall/k and CPU/k: the run's wall\n"
      "and CPU time over the kernel's CPU time. Wall and CPU times are of the whole run in its\n"
      "own process; CPU times are user and system time.\n");
  return 0;
}
