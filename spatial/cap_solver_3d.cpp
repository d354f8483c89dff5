// Spatial rigid-cap solver: the load steps and the Newton iteration on the
// six cap displacements at the origin.

#include "spatial/cap_solver_3d.h"

#include <cmath>
#include <stdexcept>

#include "core/scratch_files.h"
#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/spacing_factors.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/embedded_cap.h"
#include "spatial/iteration_measures.h"
#include "spatial/load_steps.h"
#include "spatial/pile_head.h"

namespace orven {

namespace {

constexpr ConvergenceGuards SPATIAL_GUARDS = {sp(1.0E-12f), sp(1.0E-8f), 40};

// The plate model's entry, as the run handed it down.
FlexibleCapEntry g_flexible_cap = nullptr;

void write_progress(int comb) {
  const StiffState& st = stiff_state;
  const CapSolverWork3d& w = cap_solver_work_3d;
  const int count = comb == 0 ? nlc : ncomb;
  if (st.npoints == 1 || st.point_no == st.npoints) {
    progress_message(comb == 0
                         ? "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,"
                           "' ITERATION:',I5,/)"
                         : "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,"
                           "' ITERATION:',I5,/)",
                     current_case, count, w.steps.step, w.steps.tcur, w.iter);
  } else {
    progress_message(comb == 0
                         ? "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' DOF:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F9.3,' ITERATION:',I5,/)"
                         : "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,/,' DOF:',I3,'/',I3,' STEP:',"
                           "I5,' TCUR:',F9.3,' ITERATION:',I5,/)",
                     current_case, count, st.point_no, st.level_no, w.steps.step, w.steps.tcur,
                     w.iter);
  }
}

// Group reduction factors of the iteration, combined from the Y and Z
// directions by the direction of the cap movement (or of the soil movement).
void update_group_factors() {
  GroupRf& rf = group_rf;
  if (rf_mode == 1) {
    spacing_rf_y(cap_disp(2) >= 0.0 ? 1.0 : -1.0);
    spacing_rf_z(cap_disp(3) >= 0.0 ? 1.0 : -1.0);
    for (int g = 1; g <= npiles; ++g) {
      rf.pmy(g) = rf.pm(g);
      rf.ymy(g) = rf.ym(g);
    }
  }
  double a, b;
  if (rf_mode == 3) {
    a = std::fabs(defined_soil_move_y);
    b = std::fabs(defined_soil_move_z);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
  } else {
    a = std::fabs(cap_disp(2));
    b = std::fabs(cap_disp(3));
    if (a == 0.0 && b == 0.0) {
      a = std::fabs(cap_load(2));
      b = std::fabs(cap_load(3));
      if (a == 0.0 && b == 0.0) {
        a = 1.0;
        b = 0.0;
      }
    }
  }
  const double s = std::sqrt(a * a + b * b);
  const double cy = a / s, cz = b / s;
  for (int g = 1; g <= npiles; ++g) {
    const double p1 = cy * rf.pmy(g), p2 = cz * rf.pmz(g);
    rf.pm(g) = std::sqrt(p1 * p1 + p2 * p2);
    const double y1 = cy * rf.ymy(g), y2 = cz * rf.ymz(g);
    rf.ym(g) = std::sqrt(y1 * y1 + y2 * y2);
  }
}

// Passive resistance of an embedded cap, added to the reaction and tangent.
void add_passive_resistance(int& status) {
  CapSolverWork3d& w = cap_solver_work_3d;
  double* fp = w.passive_force.data();
  double* kp = mat_data(w.passive_stiffness);
  if (cap_side_model == 0) {
    cap_side_resistance(fp, status);
    w.passive_fy = std::fabs(fp[1]);
    w.passive_fz = std::fabs(fp[2]);
    w.passive_position = w.passive_fy == 0.0 ? pile_table(npiles).cor_x : fp[5] / fp[1];
    group_stiffness_capside(kp);
  } else {
    cap_pile_reaction(fp, status);
    group_stiffness_cappile(kp);
  }
  for (int i = 1; i <= 6; ++i) w.reaction(i) = w.reaction(i) + w.passive_force(i);
  double* k = mat_data(w.stiffness);
  for (int i = 0; i < 36; ++i) k[i] = k[i] + kp[i];
  cap_element_flag = 0;
}

void trace_vector(const char* layout, const Arr1<double, 6>& v) {
  rec::out(ITERATION_TRACE, layout, v.a);
}

// One Newton iteration of the step in hand. Returns false when the solution
// must end at once (stop request or a fault status); otherwise sets forced
// when the iteration failed outright (a pile that did not close, a singular
// tangent, a number that is not finite) and fills the measures.
bool iterate(int comb, int& status, bool& forced, IterationMeasures& m) {
  CapSolverWork3d& w = cap_solver_work_3d;
  forced = false;
  w.iter += 1;
  solution_status = 0;
  run_flags_state.bearing_count = 0;
  run_flags_state.pullout_count = 0;
  run_flags_state.torsion_count = 0;

  write_progress(comb);
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    return false;
  }
  if (rf_mode > 0) update_group_factors();

  // Reaction pass, the only one that writes and counts failure warnings.
  if (!open_run_scratch(WARNINGS_SCRATCH, SLOT_WARNINGS_SCRATCH, rec::Access::write, status))
    return false;
  run_flags_state.write_warnings = 1;
  sum_pile_reactions_3d(w.reaction.data(), status);
  rec::close(WARNINGS_SCRATCH);
  run_flags_state.write_warnings = 0;
  if (status != 0) return false;
  if (solution_status == 1) {
    forced = true;
    return true;
  }

  const double target = w.steps.tcur;
  for (int i = 1; i <= 6; ++i) cap_load(i) = target * w.load_total(i);
  sum_pile_stiffness(status);
  if (cap_passive_option > 0) {
    add_passive_resistance(status);
    // A fault of the cap's own soil springs is met in no reaction pass of
    // the pile groups: it ends the solution here.
    if (status != 0) return false;
  }
  for (int i = 1; i <= 6; ++i) w.residual(i) = -cap_load(i) - w.reaction(i);
  if (solution_status == 1) {
    forced = true;
    return true;
  }
  // A load, reaction or tangent beyond the range of the numbers (an
  // overflowing load or pile) fails the iteration like a step that does not
  // converge; nothing of it is written.
  if (!all_finite(cap_load.data(), 6) || !all_finite(w.reaction.data(), 6) ||
      !all_finite(w.residual.data(), 6) || !all_finite(mat_data(w.stiffness), 36)) {
    forced = true;
    return true;
  }

  rec::out_list(ITERATION_TRACE);
  rec::out_list(ITERATION_TRACE, w.iter);
  w.saved_stiffness = w.stiffness;
  for (int k = 1; k <= 6; ++k)
    rec::out(ITERATION_TRACE, "('SS  ',I1,7E13.5)", k, w.stiffness(k, 1), w.stiffness(k, 2),
             w.stiffness(k, 3), w.stiffness(k, 4), w.stiffness(k, 5), w.stiffness(k, 6));

  int singular = 0;
  mat_invert(mat_data(w.stiffness), 6, 6, singular);
  if (singular != 0) {
    write_singular_stiffness_warning();
    solution_status = 2;
    forced = true;
    return true;
  }
  mat6_mul(w.increment.data(), mat_data(w.stiffness), w.residual.data(), 1);
  // An increment or a measure beyond the range of the numbers (a tangent
  // close to singular under a huge load): the iteration fails, unwritten.
  Arr1<double, 6> disp, step_disp;
  if (!iteration_measures(w.increment.data(), cap_disp.data(), w.step_disp.data(), 6,
                          disp_norms_3d, disp_maxabs_3d, disp.data(), step_disp.data(), m)) {
    forced = true;
    return true;
  }
  trace_vector("('DDV  ',7E13.5)", w.increment);
  trace_vector("('DFV  ',7E13.5)", w.residual);
  cap_disp = disp;
  w.step_disp = step_disp;
  trace_vector("('UDV  ',7E13.5)", w.step_disp);
  trace_vector("('DV   ',7E13.5)", cap_disp);
  trace_vector("('FV   ',7E13.5)", cap_load);
  trace_vector("('RV   ',7E13.5)", w.reaction);

  write_iteration_measures(w.iter, m.err_dsp, m.inc_dsp, m.tot_dsp, m.err_rot, m.inc_rot,
                           m.tot_rot, m.max_dsp, m.max_rot, control_params.alt_tol_switch);
  return true;
}

// The load steps of a rigid-cap solution. Returns false when the solution
// ends at once (stop request or fault status).
bool run_load_steps(int comb, int& status) {
  CapSolverWork3d& w = cap_solver_work_3d;
  const ControlParams& cp = control_params;
  while (load_steps_go_on(w.steps)) {
    // A step abandoned at its begin leaves the iteration count of the step
    // before it to the outcome's tables.
    if (!load_step_begin(w.steps, cp.max_iter)) break;
    w.iter = 0;
    w.step_disp.fill(0.0);
    w.increment.fill(0.0);
    while (w.steps.step_flag == 0) {
      bool forced = false;
      IterationMeasures m{};
      if (!iterate(comb, status, forced, m)) return false;
      bool converged = false;
      if (!forced && w.iter > 1) {
        const bool trans = measures_pass(m.err_dsp, m.inc_dsp, m.tot_dsp, m.max_dsp, cp.tolerance,
                                         cp.alt_tol_switch, cp.alt_tol_disp, w.iter, SPATIAL_GUARDS);
        const bool rot = measures_pass(m.err_rot, m.inc_rot, m.tot_rot, m.max_rot, cp.tolerance,
                                       cp.alt_tol_switch, cp.alt_tol_rot, w.iter, SPATIAL_GUARDS);
        converged = trans && rot;
      }
      if (forced) w.iter = cp.max_iter + 1;
      if (converged) {
        load_step_converged(w.steps, cap_disp.data(), w.conv_disp.data(), w.step_disp.data(), 6);
      } else if (forced || (w.iter > 1 && w.iter > cp.max_iter)) {
        load_step_halve(w.steps, cap_disp.data(), w.conv_disp.data(), 6, cp.max_iter,
                        solution_status == 2);
      }
    }
  }
  return true;
}

}  // namespace

void set_flexible_cap_entry(FlexibleCapEntry entry) { g_flexible_cap = entry; }

void solve_cap_3d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]) {
  CapSolverWork3d& w = cap_solver_work_3d;
  cap_element_flag = 0;
  curve_mode = 0;
  solution_status = 0;
  // Every solution runs its p-y evaluations in solution mode.
  kpyop = 0;

  // A curve that a group refers to must be usable before anything is solved.
  check_head_curves(true, status);
  if (status != 0) return;

  w.axial_columns_flag = 1;
  for (int g = 1; g <= npiles; ++g)
    if (pile_table(g).ls_curve < 1) w.axial_columns_flag = -1;
  run_flags_state.bearing_count = 0;
  run_flags_state.pullout_count = 0;
  run_flags_state.torsion_count = 0;
  run_flags_state.write_warnings = 0;
  cap_element_flag = 0;

  if (cap_model > 0) {
    if (g_flexible_cap == nullptr)
      throw std::logic_error("flexible cap: the run has not handed the plate model to the spatial solver");
    g_flexible_cap(status);
  } else {
    solution_status = 0;
    run_options_state.print_curves = 0;
    w.load_total = cap_load;
    w.increment.fill(0.0);
    load_steps_start(w.steps, control_params.dt, control_params.dtmin);
    w.iter = 0;
    cap_disp.fill(0.0);
    w.conv_disp.fill(0.0);
    rec::out(RUN_LOG, "(/,'     GLOBAL ITERATIONS')");
    rec::flush(RUN_LOG);
    if (!run_load_steps(comb, status)) return;
    solve_cap_3d_outcome(status, load_out, disp_out);
  }
  // Normal end. The run log's records reach the system as they are
  // written; the disk gets them once per solution.
  rec::flush_to_disk(RUN_LOG);
  kpyop = py_flag;
  kflag = 0;
}

}  // namespace orven
