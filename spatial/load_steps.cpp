#include "spatial/load_steps.h"

#include <cmath>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"

namespace orven {

namespace {

// TCUR value that ends the load steps; anything above 1.0 does.
constexpr double END_OF_STEPS = 1.1;

void write_no_convergence_warning(int max_iter) {
  constexpr const char* layout =
      "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,',I5,2X,'ITERATIONS')";
  rec::out(REPORT_FILE, layout, max_iter);
  rec::out(RUN_LOG, layout, max_iter);
  rec::flush(RUN_LOG);
}

void write_step_limit_warning(double dtcur) {
  constexpr const char* layout =
      "(/,/,5X,'** WARNING **  ','THE LOAD STEPS END BEFORE THE FULL LOAD: AT THE CURRENT',/,5X,15X,"
      "'LOAD INCREMENT OF ',1P,E10.3,' THE REST OF THE LOAD WOULD NEED',/,5X,15X,'MORE THAN ',I7,"
      "' LOAD STEPS IN ALL')";
  rec::out(REPORT_FILE, layout, dtcur, MAX_LOAD_STEPS);
  rec::out(RUN_LOG, layout, dtcur, MAX_LOAD_STEPS);
  rec::flush(RUN_LOG);
}

}  // namespace

bool beyond_step_limit(int begun, double uncarried, double dtcur) {
  const double projection = (begun - 1) + uncarried / dtcur;
  return begun > MAX_LOAD_STEPS + 1 ||
         !(projection <= MAX_LOAD_STEPS + STEP_ROUNDING_ALLOWANCE);
}

void load_steps_start(LoadSteps& s, double dt, double dtmin) {
  // A first increment above the whole load means the whole load at once;
  // one that is not a number adds no load, like zero.
  double first = dt > 1.0 ? 1.0 : dt;
  if (std::isnan(first)) first = 0.0;
  s.tcur = first;
  s.dtcur = first;
  s.step = 0;
  s.begun = 0;
  s.step_flag = 0;
  s.max_iter = 0;
  s.last_conv = 0.0;
  // Without a positive minimum the halving is bounded relative to the
  // first increment.
  s.dtmin = dtmin > 0.0 ? dtmin : std::ldexp(first, -MAX_HALVINGS_WITHOUT_MINIMUM);
}

bool load_step_begin(LoadSteps& s, int max_iter) {
  s.step += 1;
  s.begun += 1;
  s.step_flag = 0;
  s.max_iter = max_iter;
  const bool adds_load = s.dtcur > 0.0;
  if (adds_load && beyond_step_limit(s.begun, 1.0 - s.last_conv, s.dtcur)) {
    // Given up before it begins: it writes no STEP record.
    write_step_limit_warning(s.dtcur);
  } else {
    rec::out(RUN_LOG, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", s.step, s.tcur, s.dtcur);
    rec::flush(RUN_LOG);
    if (adds_load) return true;
    // An increment of zero or less never reaches the full load.
    write_no_convergence_warning(max_iter);
  }
  // The step is abandoned before its first iteration.
  s.step_flag = -1;
  s.tcur = END_OF_STEPS;
  return false;
}

bool measures_pass(double err, double inc, double tot, double maxabs, double tolerance,
                   int alt_tol_switch, double alt_tol, int iter, const ConvergenceGuards& g) {
  bool pass = err <= tolerance || inc <= g.guard || tot <= g.guard;
  if (!pass && iter > g.late_after) pass = inc <= g.late_guard || tot <= g.late_guard;
  if (alt_tol_switch == 1 && maxabs <= alt_tol) pass = true;
  return pass;
}

void load_step_converged(LoadSteps& s, double* disp, double* conv, const double* step_disp, int n) {
  s.step_flag = 1;
  for (int i = 0; i < n; ++i) {
    conv[i] = conv[i] + step_disp[i];
    disp[i] = conv[i];
  }
  s.last_conv = s.tcur;
  s.tcur = s.tcur + s.dtcur;
  if (s.tcur > 1.0 && s.last_conv < 1.0) s.tcur = 1.0;
  if (s.tcur == s.last_conv) {
    // The increment no longer moves the fraction: the next step would be
    // this one again.
    if (s.last_conv < 1.0) write_no_convergence_warning(s.max_iter);
    s.tcur = END_OF_STEPS;
  }
}

void load_step_halve(LoadSteps& s, double* disp, const double* conv, int n, int max_iter,
                     bool singular) {
  s.dtcur = 0.5 * s.dtcur;
  for (int i = 0; i < n; ++i) disp[i] = conv[i];
  s.step_flag = -1;
  if (s.dtcur < s.dtmin) {
    if (!singular) write_no_convergence_warning(max_iter);
    s.tcur = END_OF_STEPS;
  } else {
    s.step -= 1;
    s.tcur = s.tcur - s.dtcur;
  }
}

void write_iteration_measures(int iter, double err_dsp, double inc_dsp, double tot_dsp,
                              double err_rot, double inc_rot, double tot_rot, double max_dsp,
                              double max_rot, int alt_tol_switch) {
  rec::out(RUN_LOG, "(5X,'ITERATION ',I4)", iter);
  rec::flush(RUN_LOG);
  rec::out(RUN_LOG, "(5X,'          ',4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)",
           err_dsp, inc_dsp, tot_dsp);
  rec::out(RUN_LOG, "(5X,'          ',4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)",
           err_rot, inc_rot, tot_rot);
  if (alt_tol_switch == 1)
    rec::out(RUN_LOG, "(5X,'          ',4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", max_dsp, max_rot);
}

void write_singular_stiffness_warning() {
  rec::out(REPORT_FILE, "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
  rec::out(RUN_LOG, "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
  rec::flush(RUN_LOG);
}

}  // namespace orven
