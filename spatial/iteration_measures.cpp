/*
 * Adds one Newton increment to the total and to the step displacement, then measures the increment
 * and the new step through the norm functions the caller passes, so one routine serves six or
 * three components. It returns false on any non-finite result.
 */
#include "spatial/iteration_measures.h"

#include "core/numbers.h"
#include "spatial/load_steps.h"

namespace orven {

bool iteration_measures(const double* inc, const double* disp, const double* step, int n,
                        DispMeasure norms, DispMeasure maxabs, double* new_disp, double* new_step,
                        IterationMeasures& m) {
  for (int i = 0; i < n; ++i) {
    new_disp[i] = disp[i] + inc[i];
    new_step[i] = step[i] + inc[i];
  }
  norms(inc, m.inc_dsp, m.inc_rot);
  norms(new_step, m.tot_dsp, m.tot_rot);
  maxabs(inc, m.max_dsp, m.max_rot);
  // The errors are the increment relative to the step's total, taken separately for translations
  // and rotations.
  m.err_dsp = relative_measure(m.inc_dsp, m.tot_dsp);
  m.err_rot = relative_measure(m.inc_rot, m.tot_rot);
  return all_finite(new_disp, n) && all_finite(new_step, n) &&
         all_finite({m.inc_dsp, m.inc_rot, m.tot_dsp, m.tot_rot, m.max_dsp, m.max_rot, m.err_dsp,
                     m.err_rot});
}

}  // namespace orven
