// The bare kernel: a 600 mm steel pipe pile, 20 m long, with a fixed head
// moved along both lateral directions, under an axial load, on a soft-clay
// p-y curve p = 0.5 pu cbrt(r / y50) (p <= pu) whose ultimate resistance
// and y50 per node are computed once, before the clock starts. Each solve
// starts from moduli growing with depth, as the engine's first solve does;
// every iteration solves each direction with the engine's own band solver
// and then takes the secant modulus p / r at every node at the resultant
// deflection r. The iterations are spread evenly over the solves.
//
// The kernel is timed by its thread's CPU time (user and system), the clock
// of the run's CPU time, so that time spent waiting for a processor on a
// loaded machine counts in neither.

#include "bench/bare_kernel.h"

#include <sys/resource.h>

#include <cmath>

#include "spatial/lateral_kernel.h"

namespace orven::bench {

namespace {

constexpr double LENGTH = 20.0;
constexpr double EI = 2.0e8 * 0.0015344;
constexpr double AXIAL = 700.0;
constexpr double DIAMETER = 0.6;

struct Pile {
  int n = 0, tip = 0;
  double h = 0.0, h2 = 0.0, h4 = 0.0;
  NodeArray r, q, w, es0, pu, y50;
  NodeArray es, y, z;
  LateralBand band;
};

void set_up(Pile& p, int nodes) {
  p.n = nodes - 1;
  p.tip = p.n + 4;
  p.h = LENGTH / p.n;
  p.h2 = p.h * p.h;
  p.h4 = p.h2 * p.h2;
  p.r.fill(EI);
  p.q.fill(AXIAL);
  p.w.fill(0.0);
  for (int j = 1; j <= p.n + 1; ++j) {
    const double x = (j - 1) * p.h;  // depth below the ground at the head
    const double c = 15.0 + 2.0 * x, gamma = 7.0, eps50 = 0.02;
    const double np = std::fmin(3.0 + gamma * x / c + 0.5 * x / DIAMETER, 9.0);
    p.pu(j + 3) = np * c * DIAMETER;
    p.y50(j + 3) = 2.5 * eps50 * DIAMETER;
    p.es0(j + 3) = 20000.0 * x;
  }
}

// One pile solve of the given number of iterations; returns the head force
// of the last solve, so that nothing of the work can be dropped.
double solve(Pile& p, int directions, long long iterations) {
  const double yt = 0.005, zt = 0.003;
  double a3y, c3y, a3z, c3z;
  lateral_head_row_3d(2, yt, 0.0, 0.0, p.r(4), p.h, p.h2, a3y, c3y);
  lateral_head_row_3d(2, zt, 0.0, 0.0, p.r(4), p.h, p.h2, a3z, c3z);
  p.es = p.es0;
  p.y.fill(0.0);
  p.z.fill(0.0);
  for (long long it = 0; it < iterations; ++it) {
    lateral_band_solve(p.r, p.q, p.es, p.w, p.h2, p.h4, p.tip, yt, a3y, c3y, p.band, p.y);
    if (directions > 1)
      lateral_band_solve(p.r, p.q, p.es, p.w, p.h2, p.h4, p.tip, zt, a3z, c3z, p.band, p.z);
    for (int k = 4; k <= p.tip; ++k) {
      const double rr = std::fmax(std::sqrt(p.y(k) * p.y(k) + p.z(k) * p.z(k)), 1.0e-14);
      const double pr = std::fmin(0.5 * p.pu(k) * std::cbrt(rr / p.y50(k)), p.pu(k));
      p.es(k) = pr / rr;
    }
  }
  return p.es(4) * p.y(4);
}

// User and system time of the calling thread so far.
double thread_cpu_seconds() {
  rusage ru{};
  if (::getrusage(RUSAGE_THREAD, &ru) != 0) return 0.0;
  return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + ru.ru_stime.tv_sec +
         ru.ru_stime.tv_usec * 1e-6;
}

}  // namespace

double time_bare_kernel(const KernelCounts& c) {
  static Pile pile;
  if (c.pile_solves <= 0 || c.iterations <= 0) return 0.0;
  set_up(pile, c.nodes < 2 ? 2 : (c.nodes > MAX_REAL_NODES ? MAX_REAL_NODES : c.nodes));
  const long long each = c.iterations / c.pile_solves;
  const long long extra = c.iterations % c.pile_solves;
  volatile double sink = 0.0;
  const double t0 = thread_cpu_seconds();
  for (long long s = 0; s < c.pile_solves; ++s)
    sink = sink + solve(pile, c.directions, each + (s < extra ? 1 : 0));
  return thread_cpu_seconds() - t0;
}

}  // namespace orven::bench
