// The time of one Newton iteration of the plate run of a flexible cap, for
// plates of NX = NY = 8, 16, 32 and 64 elements, against the frontal
// solver's own cost model (elements x front width^2).
//
// Each mesh: a 3 x 3 m cap 0.3 m thick on four piles on straight curves
// under a vertical load. A whole run through RARAZU writes the plate data
// and sets up the pile tables; the plate model is then read again as the
// plate run reads it, and whole iterations (element matrices, pile heads,
// loads, frontal solution and the trace) are timed, then the frontal
// solution alone. The growth of each time from the first mesh is printed
// beside the growth of the cost model: a ratio of 1 or less means the time
// grows no faster than the solver's arithmetic must.
//
//   plate_iterations [NX ...]     (default 8 16 32 64)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "run/entry.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "plate/frontal.h"
#include "plate/plate_model.h"
#include "plate/run.h"
#include "tests/plate/cap_run_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Result {
  int nx = 0, nelem = 0, equations = 0, front = 0;
  double model = 0.0, iteration = 0.0, frontal = 0.0;
  int iterations = 0;
  long long equation_bytes = 0;
};

// The largest front of the plate data check, from the plate listing.
int front_width(const fs::path& listing) {
  const std::string text = orven::test::read_file(listing);
  const std::string key = "MAXIMUM FRONTWIDTH ENCOUNTERED =";
  const auto at = text.find(key);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size());
}

bool measure(int nx, Result& r) {
  using namespace orven;
  test::TempDir dir("bench-plate");
  test::CapRunInput in;
  in.nx = in.ny = nx;
  in.dt = 1.0;
  in.dtmin = 1.0;
  in.cap_iterations = 1;
  in.piles = test::square_piles(1.2);
  in.cases = {test::vertical_load(1000.0)};
  test::write_file(dir.path() / "run.dat", in.text());
  bench::write_names(dir.path(), "run.dat");

  const fs::path saved = fs::current_path();
  fs::current_path(dir.path());
  const int run_status = RARAZU(0);
  bool ok = run_status == 0;
  if (!ok) std::fprintf(stderr, "NX = %d: the run ended with status %d\n", nx, run_status);

  auto model = std::make_unique<PlateModel>();
  PlateModel& m = *model;
  int status = 0;
  if (ok && plate_start(m, status)) {
    rec::flush(PLATE_LISTING_FILE);
    r.nx = nx;
    r.nelem = m.c.nelem;
    r.equations = 6 * m.c.npoin;
    r.front = front_width("run.out" + std::string(PLATE_LISTING_ENDING));
    r.model = static_cast<double>(r.nelem) * r.front * r.front;
    m.s.tol = 1.0e-4;
    m.s.step = 1;
    m.s.iter = 0;
    m.s.tcur = m.s.tini + m.s.dt;
    m.s.dtcur = m.s.dt;
    kflag = 0;
    run_flags_state.write_warnings = 0;

    // One iteration to warm up, then whole iterations for at least two
    // seconds (at least two, at most twenty), then the frontal solution
    // alone as often.
    PlateIterationNorms norms;
    ok = plate_iteration(m, norms, status);
    int count = 0;
    const Clock::time_point t0 = Clock::now();
    while (ok && (count < 2 || (seconds_since(t0) < 2.0 && count < 20))) {
      ok = plate_iteration(m, norms, status);
      ++count;
    }
    r.iteration = seconds_since(t0) / count;
    r.iterations = count;
    const Clock::time_point t1 = Clock::now();
    for (int k = 0; ok && k < count; ++k) {
      front_solve(m, m.fixed_increments, status);
      ok = status == 0;
    }
    r.frontal = seconds_since(t1) / count;
    rec::flush(PLATE_EQUATION_SCRATCH);
    std::error_code ec;
    r.equation_bytes = static_cast<long long>(fs::file_size("fort2", ec));
  } else {
    ok = false;
  }
  if (status != 0) std::fprintf(stderr, "NX = %d: the plate iteration ended with status %d\n", nx, status);
  plate_close_units();
  model.reset();
  fs::current_path(saved);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> meshes;
  for (int i = 1; i < argc; ++i) meshes.push_back(std::atoi(argv[i]));
  if (meshes.empty()) meshes = {8, 16, 32, 64};

  // The plate run writes its step lines to standard error: keep them out of
  // the table.
  std::fflush(stderr);
  const int saved_stderr = ::dup(2);
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    ::dup2(::fileno(null), 2);
    std::fclose(null);
  }

  std::vector<Result> results;
  bool ok = true;
  for (int nx : meshes) {
    Result r;
    if (!measure(nx, r)) {
      ok = false;
      break;
    }
    results.push_back(r);
  }
  std::fflush(stderr);
  ::dup2(saved_stderr, 2);
  ::close(saved_stderr);
  if (!ok) {
    std::fprintf(stderr, "plate_iterations: a run failed (status above)\n");
    return 1;
  }

  std::printf("Plate iterations of a 3 x 3 x 0.3 m cap on four piles (NX = NY)\n");
  std::printf("cost model: elements x front width^2; growth: against the first mesh\n\n");
  std::printf("%5s %9s %10s %6s %12s %7s %12s %8s %8s %12s %8s %13s\n", "NX", "elements",
              "equations", "front", "model", "timed", "s/iteration", "growth", "/model",
              "frontal s", "/model", "fort2 bytes");
  const Result& first = results.front();
  for (const Result& r : results) {
    const double model_growth = r.model / first.model;
    const double iter_growth = r.iteration / first.iteration;
    const double front_growth = r.frontal / first.frontal;
    std::printf("%5d %9d %10d %6d %12.4e %7d %12.4e %8.2f %8.3f %12.4e %8.3f %13lld\n", r.nx,
                r.nelem, r.equations, r.front, r.model, r.iterations, r.iteration, iter_growth,
                iter_growth / model_growth, r.frontal, front_growth / model_growth,
                r.equation_bytes);
  }
  return 0;
}
