// Planar rigid-cap solver: the load steps and the Newton iteration on the
// three cap displacements at the origin (vertical, horizontal, rotation),
// with the tangent by central differences of the summed pile reactions and
// a 3 x 3 solve through the adjugate.

#include "planar/cap_solver_2d.h"

#include <climits>
#include <cmath>

#include "core/scratch_files.h"
#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_work_2d.h"
#include "planar/coupling.h"
#include "spatial/iteration_measures.h"
#include "spatial/load_steps.h"
#include "spatial/pile_head.h"

namespace orven {

void mat3_mul(double* r, const double* m, const double* v, int n) {
  for (int j = 0; j < n; ++j) {
    const double* col = v + j * 3;
    for (int i = 0; i < 3; ++i) r[j * 3 + i] = m[i] * col[0] + m[3 + i] * col[1] + m[6 + i] * col[2];
  }
}

void disp_norms_2d(const double v[3], double& dsp, double& rot) {
  dsp = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  rot = std::sqrt(v[2] * v[2]);
}

void disp_maxabs_2d(const double v[3], double& dsp, double& rot) {
  const double a = std::fabs(v[0]), b = std::fabs(v[1]);
  dsp = a > b ? a : b;
  rot = std::fabs(v[2]);
}

void passive_side_2d(const double disp[3], double& f, double& m, double& position) {
  f = 0.0;
  m = 0.0;
  const double xc = pile_table(npiles).vert;
  position = xc;
  const double ground = soil_layers.ground_level;
  if (!(ground < -sp(1.0E-6f))) return;
  const double e = std::fabs(ground);
  const double t = cap_thickness;
  const double p = cap_base_resistance;
  double l, q;
  if (e > t) {
    l = t;
    q = p * (e - t) / e;
  } else {
    l = e;
    q = 0.0;
  }
  f = 0.5 * (q + p) * l;
  m = l * q * (l / 2.0 - xc) + 0.5 * (p - q) * l * (l / 3.0 - xc);
  // A cap that has not moved yet meets the full force in the +Y sense.
  if (disp[1] < 0.0) {
    f = -f;
    m = -m;
  }
  const double s = q * (l * l) / 2.0 + (p - q) * (l * l) / 6.0;
  if (f != 0.0) position = xc - s / std::fabs(f);
}

namespace {

// Iteration 1 is never tested; the guards are those of the planar solution,
// with no relaxed rule after many iterations.
constexpr ConvergenceGuards PLANAR_GUARDS = {sp(1.0E-10f), sp(1.0E-10f), INT_MAX};
// Rotation step of the tangent.
constexpr double ROTATION_STEP = sp(1.0E-8f);

void write_progress(int comb) {
  const StiffState& st = stiff_state;
  const CapSolverWork2d& w = cap_solver_work_2d;
  const int count = comb == 0 ? nlc : ncomb;
  if (st.npoints == 1 || st.point_no == st.npoints) {
    progress_message(comb == 0
                         ? "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,"
                           "' ITERATION:',I5,/)"
                         : "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,"
                           "' ITERATION:',I5,/)",
                     current_case, count, w.steps.step, w.steps.tcur, w.iter);
  } else if (target_search.ts_active == 1) {
    progress_message(comb == 0
                         ? "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' POINT:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F9.3,' ITERATION:',I5,/)"
                         : "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,/,' POINT:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F9.3,' ITERATION:',I5,/)",
                     current_case, count, st.point_no, st.level_no, w.steps.step, w.steps.tcur,
                     w.iter);
  } else {
    progress_message(comb == 0
                         ? "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' DOF:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F10.4,' ITERATION:',I5,/)"
                         : "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,/,' DOF:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F10.4,' ITERATION:',I5,/)",
                     current_case, count, st.point_no, st.level_no, w.steps.step, w.steps.tcur,
                     w.iter);
  }
}

void trace_vector(const char* layout, const Vec3& v) { rec::out(ITERATION_TRACE, layout, v.a); }

// Step of component j (0-based) of the tangent.
double tangent_step(int j) { return j < 2 ? cap_solver_work_2d.step_length : ROTATION_STEP; }

// The passive vector Q = (0, -F, M) at the current cap displacement.
void passive_vector(double q[3]) {
  double f, m, position;
  passive_side_2d(cap_disp_2d.data(), f, m, position);
  q[0] = 0.0;
  q[1] = -f;
  q[2] = m;
}

// The tangent of the passive resistance: at each of the six perturbed
// displacements the piles are evaluated (their reactions are not used; the
// evaluation refreshes the cap-base resistance) and then the passive vector.
void passive_tangent(int& status) {
  CapSolverWork2d& w = cap_solver_work_2d;
  double q_minus[3][3], q_plus[3][3], unused[3];
  for (int j = 0; j < 3; ++j) {
    const double d = tangent_step(j);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] - d;
    sum_pile_reactions_2d(unused, status);
    passive_vector(q_minus[j]);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] + d;
  }
  for (int j = 0; j < 3; ++j) {
    const double d = tangent_step(j);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] + d;
    sum_pile_reactions_2d(unused, status);
    passive_vector(q_plus[j]);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] - d;
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      w.passive_stiffness(i + 1, j + 1) = 0.5 * (q_plus[j][i] - q_minus[j][i]) / tangent_step(j);
}

// The tangent of the piles: six evaluations, each perturbation undone by the
// opposite addition of the same step before the next one.
void pile_tangent(int& status) {
  CapSolverWork2d& w = cap_solver_work_2d;
  for (int j = 0; j < 3; ++j) {
    const double d = tangent_step(j);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] - d;
    sum_pile_reactions_2d(w.minus[j].data(), status);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] + d;
  }
  for (int j = 0; j < 3; ++j) {
    const double d = tangent_step(j);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] + d;
    sum_pile_reactions_2d(w.plus[j].data(), status);
    cap_disp_2d.a[j] = cap_disp_2d.a[j] - d;
  }
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      w.stiffness(i, j) = 0.5 * (w.plus[j - 1](i) - w.minus[j - 1](i)) / tangent_step(j - 1);
}

// The 2 by 2 minor of k without row i and column j.
double minor_of(const Mat3& k, int i, int j) {
  const int r1 = i == 1 ? 2 : 1, r2 = i == 3 ? 2 : 3;
  const int c1 = j == 1 ? 2 : 1, c2 = j == 3 ? 2 : 3;
  return k(r1, c1) * k(r2, c2) - k(r1, c2) * k(r2, c1);
}

// Replaces the tangent by its inverse through the adjugate; false when its
// determinant is at most 1.0E-14 in magnitude (the tangent is then kept).
bool adjugate_solve() {
  CapSolverWork2d& w = cap_solver_work_2d;
  Mat3& k = w.stiffness;
  Mat3& c = w.cofactor;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) c(i, j) = ((i + j) % 2 == 0) ? minor_of(k, i, j) : -minor_of(k, i, j);
  const double det = k(1, 1) * c(1, 1) + k(1, 2) * c(1, 2) + k(1, 3) * c(1, 3);
  // A determinant that is not a number is no usable inverse either.
  if (!(std::fabs(det) > sp(1.0E-14f))) return false;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) k(i, j) = c(j, i) / det;
  return true;
}

// One Newton iteration of the step in hand. Returns false when the solution
// must end at once (stop request or a fault status of the reaction pass);
// otherwise sets forced when the iteration failed outright (a pile that did
// not close, a singular tangent, a number that is not finite) and fills the
// measures.
bool iterate(int comb, int& status, bool& forced, IterationMeasures& m) {
  CapSolverWork2d& w = cap_solver_work_2d;
  forced = false;
  run_flags_state.bearing_count = 0;
  run_flags_state.pullout_count = 0;
  solution_status = 0;
  w.iter += 1;

  write_progress(comb);
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    return false;
  }

  // Reaction pass, the only one that writes and counts failure warnings.
  if (!open_run_scratch(WARNINGS_SCRATCH, SLOT_WARNINGS_SCRATCH, rec::Access::write, status))
    return false;
  run_flags_state.write_warnings = 1;
  sum_pile_reactions_2d(w.reaction.data(), status);
  rec::close(WARNINGS_SCRATCH);
  run_flags_state.write_warnings = 0;
  if (status != 0) return false;
  if (solution_status == 1) {
    forced = true;
    return true;
  }

  const double target = w.steps.tcur;
  for (int i = 1; i <= 3; ++i) w.load(i) = target * w.load_total(i);
  w.passive_stiffness.fill(0.0);
  if (cap_passive_option == 1) {
    // The reaction pass has just refreshed the cap-base resistance.
    double f, mp, position;
    passive_side_2d(cap_disp_2d.data(), f, mp, position);
    w.load(2) = w.load(2) - f;
    w.load(3) = w.load(3) + mp;
    w.passive_force = f;
    w.passive_position = position;
    passive_tangent(status);
  }
  for (int i = 1; i <= 3; ++i) w.residual(i) = w.load(i) - w.reaction(i);
  // A load or reaction beyond the range of the numbers (an overflowing load
  // or pile) fails the iteration like a step that does not converge; nothing
  // of it is written.
  if (!all_finite(w.load.data(), 3) || !all_finite(w.reaction.data(), 3) ||
      !all_finite(w.residual.data(), 3)) {
    forced = true;
    return true;
  }

  rec::out_list(ITERATION_TRACE);
  rec::out_list(ITERATION_TRACE, w.iter);

  pile_tangent(status);
  if (solution_status == 1) {
    forced = true;
    return true;
  }
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) w.stiffness(i, j) = w.stiffness(i, j) - w.passive_stiffness(i, j);
  if (!all_finite(w.stiffness.column(1), 9)) {
    forced = true;
    return true;
  }
  w.saved_stiffness = w.stiffness;
  for (int i = 1; i <= 3; ++i)
    rec::out(ITERATION_TRACE, "('SS  ',I1,7E18.10)", i, w.stiffness(i, 1), w.stiffness(i, 2),
             w.stiffness(i, 3));

  if (!adjugate_solve()) {
    write_singular_stiffness_warning();
    solution_status = 2;
    forced = true;
    return true;
  }
  mat3_mul(w.increment.data(), w.stiffness.column(1), w.residual.data(), 1);
  // An increment or a measure beyond the range of the numbers (a tangent
  // close to singular under a huge load): the iteration fails, unwritten.
  Vec3 disp, step_disp;
  if (!iteration_measures(w.increment.data(), cap_disp_2d.data(), w.step_disp.data(), 3,
                          disp_norms_2d, disp_maxabs_2d, disp.data(), step_disp.data(), m)) {
    forced = true;
    return true;
  }
  cap_disp_2d = disp;
  w.step_disp = step_disp;
  trace_vector("('DDV  ',7E18.10)", w.increment);
  trace_vector("('DFV  ',7E18.10)", w.residual);
  trace_vector("('UDV  ',7E18.10)", w.step_disp);
  trace_vector("('DV   ',7E18.10)", cap_disp_2d);
  trace_vector("('FV   ',7E18.10)", w.load);
  trace_vector("('RV   ',7E18.10)", w.reaction);

  write_iteration_measures(w.iter, m.err_dsp, m.inc_dsp, m.tot_dsp, m.err_rot, m.inc_rot,
                           m.tot_rot, m.max_dsp, m.max_rot, control_params.alt_tol_switch);
  rec::flush(RUN_LOG);
  return true;
}

// The load steps of a solution. Returns false when the solution ends at
// once (stop request or fault status).
bool run_load_steps(int comb, int& status) {
  CapSolverWork2d& w = cap_solver_work_2d;
  const ControlParams& cp = control_params;
  const int beyond_limit = cp.max_iter < INT_MAX ? cp.max_iter + 1 : INT_MAX;
  while (load_steps_go_on(w.steps)) {
    // A step abandoned at its begin leaves the iteration count of the step
    // before it to the outcome's tables.
    if (!load_step_begin(w.steps, cp.max_iter)) break;
    w.iter = 0;
    w.increment.fill(0.0);
    w.step_disp.fill(0.0);
    run_options_state.print_curves = 0;
    // 2.54E-7 m is 1.0E-5 in.
    w.step_length = units_code == 2 ? sp(2.54E-7f) : sp(1.0E-5f);
    while (w.steps.step_flag == 0) {
      bool forced = false;
      IterationMeasures m{};
      if (!iterate(comb, status, forced, m)) return false;
      bool converged = false;
      if (!forced && w.iter > 1) {
        const bool trans = measures_pass(m.err_dsp, m.inc_dsp, m.tot_dsp, m.max_dsp, cp.tolerance,
                                         cp.alt_tol_switch, cp.alt_tol_disp, w.iter, PLANAR_GUARDS);
        const bool rot = measures_pass(m.err_rot, m.inc_rot, m.tot_rot, m.max_rot, cp.tolerance,
                                       cp.alt_tol_switch, cp.alt_tol_rot, w.iter, PLANAR_GUARDS);
        converged = trans && rot;
      }
      if (forced) w.iter = beyond_limit;
      if (converged) {
        load_step_converged(w.steps, cap_disp_2d.data(), w.conv_disp.data(), w.step_disp.data(), 3);
      } else if (forced || (w.iter > 1 && w.iter > cp.max_iter)) {
        load_step_halve(w.steps, cap_disp_2d.data(), w.conv_disp.data(), 3, cp.max_iter,
                        solution_status == 2);
      }
    }
  }
  return true;
}

}  // namespace

void solve_cap_2d(int& comb, int& /*py_flag*/, int& status, double load_out[6], double disp_out[6]) {
  CapSolverWork2d& w = cap_solver_work_2d;
  // The p-y routines run in solution mode throughout.
  kpyop = 0;
  kflag = 0;
  curve_mode = 0;
  cap_element_flag = 0;
  // Also the outcome of a solution that makes no iteration (DT <= 0).
  solution_status = 0;

  // A curve that a group refers to must be usable before anything is solved.
  check_head_curves(false, status);
  if (status != 0) return;

  w.axial_columns_flag = 1;
  for (int g = 1; g <= npiles; ++g)
    if (pile_table(g).ls_curve < 1) w.axial_columns_flag = -1;
  for (int i = 1; i <= 3; ++i) w.load_total(i) = cap_load(i);
  cap_disp_2d.fill(0.0);
  w.conv_disp.fill(0.0);
  load_steps_start(w.steps, control_params.dt, control_params.dtmin);
  w.iter = 0;
  run_flags_state.bearing_count = 0;
  run_flags_state.pullout_count = 0;
  run_flags_state.torsion_count = 0;
  run_flags_state.write_warnings = 0;
  rec::out(RUN_LOG, "(/,'     GLOBAL ITERATIONS')");
  rec::flush(RUN_LOG);

  if (!run_load_steps(comb, status)) return;
  solve_cap_2d_outcome(status, load_out, disp_out);
  // The run log's records reach the system as they are written; the disk
  // gets them once per solution.
  rec::flush_to_disk(RUN_LOG);
}

}  // namespace orven
