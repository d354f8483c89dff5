#pragma once
// The convergence measures of one Newton iteration of a cap solver, shared
// by the spatial and the planar solver (6 and 3 displacements, each with
// its own norms).

namespace orven {

struct IterationMeasures {
  double inc_dsp, inc_rot, tot_dsp, tot_rot, max_dsp, max_rot, err_dsp, err_rot;
};

using DispMeasure = void (*)(const double* v, double& translations, double& rotations);

// The displacement disp + inc and the step's displacement step + inc (n
// components) into new_disp and new_step, and the measures of inc and of the
// new step displacement: IncDsp, IncRot and TotDsp, TotRot by norms, MaxDsp,
// MaxRot by maxabs, ErrDsp and ErrRot relative. False when any of them is not
// a finite number: the iteration then fails before anything of it is
// written or kept.
bool iteration_measures(const double* inc, const double* disp, const double* step, int n,
                        DispMeasure norms, DispMeasure maxabs, double* new_disp, double* new_step,
                        IterationMeasures& m);

}  // namespace orven
