// Stand-ins for routines that the run driver calls and that other families
// build. Each is weak, so the real definition replaces it at link time;
// remove a stand-in once its routine is in the tree.
//
// The solvers refuse to run. The stiffness printing
// routines and the envelope and curve phases write nothing; those whose
// result steers the driver (the skip flag of a pushed degree of freedom,
// the next factor of a target search, the open flag of the curve-results
// file) give that result as their interface describes it, so that the
// driver's own paths can be exercised before the real routines exist.

#include <cmath>
#include <stdexcept>

#include "engine/driver.h"
#include "engine/numbers.h"
#include "engine/records/records.h"
#include "engine/records/unit_numbers.h"
#include "engine/tables/run_state.h"
#include "planar/cap_solver_2d.h"
#include "planar/envelopes.h"
#include "spatial/cap_response.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/envelopes.h"
#include "spatial/equivalent_springs.h"
#include "spatial/equivalent_stiffness.h"
#include "spatial/stiffness_estimation.h"

namespace orven {

__attribute__((weak)) void solve_cap_3d(int&, int&, int&, double*, double*) {
  throw std::logic_error("solve_cap_3d is not built yet");
}
__attribute__((weak)) void solve_cap_2d(int&, int&, int&, double*, double*) {
  throw std::logic_error("solve_cap_2d is not built yet");
}

__attribute__((weak)) void cap_dof_header(int, int k, int, int, int, const double base_load[6],
                                          int& skip) {
  skip = std::fabs(base_load[k - 1]) < sp(1.0E-12f) ? 1 : 0;
}

__attribute__((weak)) void cap_stiff_matrix(int, int, int, int, int,
                                            const Arr1<double, MAX_STIFF_LEVELS>&) {}

__attribute__((weak)) void print_stiff_estimate(int) {}

__attribute__((weak)) void target_interp() {
  TargetSearch& ts = target_search;
  const int n = ts.ts_count;
  const double t = ts.ts_target;
  if (n <= 0) {
    ts.ts_current = 0.0;
    return;
  }
  if (n == 1) {
    ts.ts_current = std::fabs(ts.ts_defl(1)) <= sp(1.0E-4f)
                        ? 1.0
                        : ts.ts_factor(1) * t / ts.ts_defl(1);
    return;
  }
  for (int i = 1; i <= n - 1; ++i) {
    if (ts.ts_factor(i) > ts.ts_factor(n)) {
      const double d = ts.ts_defl(n), f = ts.ts_factor(n);
      for (int k = n; k > i; --k) {
        ts.ts_defl(k) = ts.ts_defl(k - 1);
        ts.ts_factor(k) = ts.ts_factor(k - 1);
      }
      ts.ts_defl(i) = d;
      ts.ts_factor(i) = f;
      break;
    }
  }
  int a = 1, b = 2;
  if (t <= ts.ts_defl(1)) {
    a = 1;
    b = 2;
  } else if (t >= ts.ts_defl(n)) {
    a = n - 1;
    b = n;
  } else {
    for (int j = 2; j <= n; ++j) {
      if (t <= ts.ts_defl(j)) {
        a = j - 1;
        b = j;
        break;
      }
    }
  }
  ts.ts_current = ts.ts_factor(a) + (t - ts.ts_defl(a)) * (ts.ts_factor(b) - ts.ts_factor(a)) /
                                        (ts.ts_defl(b) - ts.ts_defl(a));
}

__attribute__((weak)) void print_cap_response(int kind, int, int, int, int, int& unit12_open) {
  if (kind != 2) return;
  rec::close(CURVE_RESULTS_SCRATCH);
  unit12_open = 0;
}

__attribute__((weak)) void read_eqv_springs() {}

__attribute__((weak)) void eqv_stiffness_origin(int&, int, int, int, int, double, const double*,
                                                const double*, double k_out[36]) {
  for (int i = 0; i < 36; ++i) k_out[i] = 0.0;
}

__attribute__((weak)) void envelope_reset_3d() {}
__attribute__((weak)) void print_envelopes_3d(int, int) {}
__attribute__((weak)) void envelope_reset_2d() {}
__attribute__((weak)) void print_envelopes_2d(int, int) {}

__attribute__((weak)) void curve_phases(int&) {}

}  // namespace orven
