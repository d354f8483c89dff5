#pragma once
// Load-step control shared by the spatial and the planar cap solvers.
//
// A solution applies its load in fractions TCUR that grow from DT to 1.0 by
// repeated addition of the increment DTCUR; a step that does not converge is
// tried again from the last converged displacement with half the increment,
// until the increment falls below the smallest increment DTMIN. The two
// solvers differ in the size of their displacement vectors (6 and 3) and in
// the absolute guards of the convergence test, which are parameters here.
//
// The step loop always ends:
// - DT above 1.0 starts at the full load (TCUR = DTCUR = 1.0) instead of
//   making no step at all;
// - DT of 0 or less cannot add any load: the first step is abandoned at once
//   through the failure path (the non-convergence warning, no converged step);
// - DTMIN of 0 or less would halve for ever: the increment is then halved at
//   most MAX_HALVINGS_WITHOUT_MINIMUM times below the first increment before
//   the failure path is taken;
// - an increment so small that TCUR + DTCUR is TCUR again (a positive DTMIN
//   below the spacing of the doubles near the fraction) would repeat the
//   same converged step for ever: the load steps end there, through the
//   failure path (the non-convergence warning) unless the full load is
//   already carried;
// - a positive but tiny DT, or an increment halved far down, would take
//   millions of steps to carry the load, and a halved increment never grows
//   again: each step whose projection, the steps begun before it plus the
//   (1 - F) / DTCUR steps that the load not yet carried (F the fraction of
//   the last converged step) needs at least, exceeds MAX_LOAD_STEPS is
//   given up before it begins (no STEP record, no iteration), with a
//   warning of its own, and the outcome is the one of any solution that
//   stops short of the full load (the partial-load warning and line 2, or
//   line 3 when no step converged; line 6 or 7 when the last iteration
//   failed on the piles or on a singular tangent). The fractions are sums,
//   so the projection carries their rounding: it is allowed
//   STEP_ROUNDING_ALLOWANCE of a step beyond the limit, far more than the
//   rounding of any solution within it and far less than one step. What
//   can finish within the limit is never cut, the last sliver of a step
//   that the rounding leaves below the full load included.
// The other guards keep acting first where they meet their case (DT <= 0 at
// the begin of a step, the smallest increment in the halving, the fraction
// that no longer moves in the converged step); the step limit is tested at
// the begin of a step, after the DT <= 0 guard.

namespace orven {

constexpr int MAX_HALVINGS_WITHOUT_MINIMUM = 10;

// Steps begun by one solution, retries of halved steps included: room for
// any first increment from 1.0E-6 up (1/DT steps), so that an increment of
// 1.0E-5 still completes after three halvings. It ends loops that would
// never end or take years (increments of 1.0E-9 and below).
constexpr int MAX_LOAD_STEPS = 1000000;
// The part of a step by which the projection may pass MAX_LOAD_STEPS, for
// the rounding of the fractions (exact). A solution within the limit has
// at most MAX_LOAD_STEPS additions in its fraction, each rounded by at
// most half a unit in the last place of a number below 2: their sum, in
// steps of at least 1 / MAX_LOAD_STEPS, stays below 1.2E-4.
constexpr double STEP_ROUNDING_ALLOWANCE = 1.0E-3;

struct LoadSteps {
  double tcur;       // TCUR: the target fraction of the step in hand
  double dtcur;      // DTCUR: the current increment
  double dtmin;      // the smallest increment that is still tried
  double last_conv;  // fraction of the last converged step (0.0 before any)
  int step;          // STEP: number of the step in hand
  int begun;         // steps begun by the solution, retries included
  int step_flag;     // 0 iterating, 1 converged, -1 abandoned
  int max_iter;      // iteration limit of the step in hand, for the warning text
};

// The step limit: true when the steps begun before the step in hand
// (begun - 1) plus the uncarried / dtcur steps that carry the load not yet
// carried at least, at an increment that never grows again, exceed
// MAX_LOAD_STEPS by more than STEP_ROUNDING_ALLOWANCE, when begun alone
// exceeds MAX_LOAD_STEPS + 1 (a backstop), or when the projection is not a
// number. The plate run of a flexible cap uses it too.
bool beyond_step_limit(int begun, double uncarried, double dtcur);

// Start of a solution: TCUR := DTCUR := DT (at most 1.0), STEP := 0, no step
// begun, the last converged fraction := 0.0, and the effective smallest
// increment.
void load_steps_start(LoadSteps& s, double dt, double dtmin);

// The load-step test: another step follows while TCUR <= 1.0.
inline bool load_steps_go_on(const LoadSteps& s) { return s.tcur <= 1.0; }

// Next step: STEP := STEP + 1, one more step begun, step flag := 0, and the
// run-log line (5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4), flushed to
// disk. Returns false when the steps would exceed MAX_LOAD_STEPS (see
// above): the step is then given up before its STEP record, with the
// step-limit warning; or when the increment cannot add load (DT <= 0): the
// step is then abandoned after its STEP record, with the non-convergence
// warning (max_iter in its text). Either way step flag := -1 and the load
// steps end; STEP and the steps begun count the step given up.
bool load_step_begin(LoadSteps& s, int max_iter);

// The convergence test of one group of components (translations or
// rotations) from iteration 2 on: err <= tolerance, or inc or tot at most the
// absolute guard; failing that, after late_after iterations, inc or tot at
// most the late guard; and, independently, maxabs <= alt_tol when the
// alternate tolerances are switched on.
struct ConvergenceGuards {
  double guard;       // absolute guard on the increment and the step displacement
  double late_guard;  // relaxed guard after late_after iterations
  int late_after;     // iteration count after which the relaxed guard applies
};
bool measures_pass(double err, double inc, double tot, double maxabs, double tolerance,
                   int alt_tol_switch, double alt_tol, int iter, const ConvergenceGuards& g);

// Relative measure: inc / tot, or inc when tot is 0.
inline double relative_measure(double inc, double tot) { return tot == 0.0 ? inc : inc / tot; }

// The step has converged: step flag := 1; conv += step_disp; disp := conv
// (n components); the last converged fraction := TCUR; TCUR := TCUR + DTCUR,
// clamped to 1.0 once when it passes 1.0 before the full load has converged.
// When that leaves TCUR where it was, the load steps end (see above).
void load_step_converged(LoadSteps& s, double* disp, double* conv, const double* step_disp, int n);

// The step has failed: DTCUR := 0.5 DTCUR; disp := conv (n components). Below
// the smallest increment: the non-convergence warning to REPORT_FILE and
// RUN_LOG (unless the last iteration was singular), step flag := -1 and the
// load steps end. Otherwise the same step number is tried again at
// TCUR - DTCUR (step flag := -1).
void load_step_halve(LoadSteps& s, double* disp, const double* conv, int n, int max_iter,
                     bool singular);

// The run-log lines of one iteration's measures; the ITERATION line is
// flushed to disk.
void write_iteration_measures(int iter, double err_dsp, double inc_dsp, double tot_dsp,
                              double err_rot, double inc_rot, double tot_rot, double max_dsp,
                              double max_rot, int alt_tol_switch);

// The warning of a singular cap stiffness to REPORT_FILE and RUN_LOG (flushed).
void write_singular_stiffness_warning();

}  // namespace orven
