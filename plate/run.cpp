// The plate run driver: files, control records, the load steps with their
// Newton iterations, and the end of the run.

#include "plate/run.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "plate/data_reader.h"
#include "plate/element.h"
#include "plate/frontal.h"
#include "plate/loads.h"
#include "plate/plate_model.h"
#include "plate/results.h"
#include "spatial/load_steps.h"

namespace orven {

namespace {

constexpr int CONSOLE = rec::STDERR_UNIT;
constexpr int PLATE_UNITS[] = {PLATE_DATA_FILE,        PLATE_LISTING_FILE,    PLATE_STEP_FILE,
                               PLATE_LOG_FILE,         PLATE_ELEMENT_SCRATCH, PLATE_SPARE_SCRATCH,
                               PLATE_EQUATION_SCRATCH, PLATE_TRACE_FILE};

// Closes every plate unit on every way out of the run, exceptions included.
struct PlateFiles {
  ~PlateFiles() { plate_close_units(); }
};

int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// A plate file that cannot be opened or written: a warning block in the
// report and the run log of the main run names it, and on the console.
void file_fault(int& status, std::string_view what, std::string_view name) {
  std::string text(what);
  text += name;
  rec::out(CONSOLE, "(/,/,' *** PLATE FILE FAULT: ',A)", text);
  report_data_fault(status, STATUS_PLATE_FILE_FAULT, text);
}

bool open_files(int& status, const PlateLogStart& log) {
  rec::close(PLATE_NAME_FILE);
  if (!rec::open(PLATE_NAME_FILE, PLATE_NAME_FILE_NAME, rec::Access::read)) {
    file_fault(status, "THE NAME FILE CANNOT BE OPENED: ", PLATE_NAME_FILE_NAME);
    return false;
  }
  // Records 1 and 5 are read into the same name.
  std::array<Text<128>, 5> names;
  for (int r = 0; r < 5; ++r) {
    if (rec::in(PLATE_NAME_FILE, "(A128)", names[r]) != rec::ReadStatus::ok) {
      rec::close(PLATE_NAME_FILE);
      file_fault(status, "THE NAME FILE HOLDS FEWER THAN FIVE RECORDS: ", PLATE_NAME_FILE_NAME);
      return false;
    }
  }
  rec::close(PLATE_NAME_FILE);

  struct File {
    int unit;
    std::string name;
    rec::Access access;
    rec::Form form;
  };
  const File files[] = {
      {PLATE_DATA_FILE, plate_file_name(names[2].view(), PLATE_DATA_ENDING), rec::Access::read,
       rec::Form::formatted},
      {PLATE_LISTING_FILE, plate_file_name(names[2].view(), PLATE_LISTING_ENDING),
       rec::Access::write, rec::Form::formatted},
      {PLATE_STEP_FILE, plate_file_name(names[3].view(), PLATE_STEP_ENDING), rec::Access::write,
       rec::Form::formatted},
      {PLATE_LOG_FILE, plate_file_name(names[4].view(), PLATE_LOG_ENDING),
       log.append ? rec::Access::append : rec::Access::write, rec::Form::formatted},
      {PLATE_ELEMENT_SCRATCH, std::string(PLATE_ELEMENT_SCRATCH_NAME), rec::Access::write,
       rec::Form::unformatted},
      {PLATE_SPARE_SCRATCH, std::string(PLATE_SPARE_SCRATCH_NAME), rec::Access::write,
       rec::Form::unformatted},
      {PLATE_EQUATION_SCRATCH, std::string(PLATE_EQUATION_SCRATCH_NAME), rec::Access::write,
       rec::Form::unformatted},
      {PLATE_TRACE_FILE, std::string(PLATE_TRACE_FILE_NAME), rec::Access::write,
       rec::Form::formatted},
  };
  for (const File& f : files) {
    if (!rec::open(f.unit, f.name, f.access, f.form)) {
      file_fault(status, "A PLATE FILE CANNOT BE OPENED: ", f.name);
      return false;
    }
  }
  if (!log.heading.empty()) rec::out(PLATE_LOG_FILE, log.append ? "(/,A)" : "(A)", log.heading);
  rec::set_finite_reals_only(PLATE_DATA_FILE, true);
  rec::rewind(PLATE_EQUATION_SCRATCH);
  rec::rewind(PLATE_ELEMENT_SCRATCH);
  rec::rewind(PLATE_SPARE_SCRATCH);
  return true;
}

// Title, control record and time-stepping record.
bool read_control_records(PlateModel& m, int& status) {
  std::array<Text<6>, 12> title;
  if (rec::in(PLATE_DATA_FILE, "(12A6)", title) != rec::ReadStatus::ok) {
    plate_data_fault(status, STATUS_PLATE_DATA_UNREADABLE, "THE FILE HAS NO TITLE RECORD");
    return false;
  }
  rec::out(PLATE_LISTING_FILE, "(12A6)", title);

  PlateControl& c = m.c;
  if (rec::in_list(PLATE_DATA_FILE, c.npoin, c.nelem, c.nmats, c.nnode, c.ngaus, c.nvfix,
                   c.nnlod, c.nnsti, c.ndlod, c.ndsti, c.nclod, c.ncsti, c.nedlod, c.nedsti,
                   c.nctsti, c.ipile) != rec::ReadStatus::ok) {
    plate_data_fault(status, STATUS_PLATE_DATA_UNREADABLE,
                     "THE FILE ENDS EARLY OR HOLDS AN UNREADABLE VALUE IN THE CONTROL RECORD");
    return false;
  }
  PlateSteps& s = m.s;
  if (rec::in_list(PLATE_DATA_FILE, s.dt, s.tini, s.tend, s.dtmin, s.maxiter, s.tol) !=
      rec::ReadStatus::ok) {
    plate_data_fault(status, STATUS_PLATE_DATA_UNREADABLE,
                     "THE FILE ENDS EARLY OR HOLDS AN UNREADABLE VALUE IN THE TIME-STEPPING "
                     "RECORD");
    return false;
  }

  c.ndofn = 6;
  c.ndime = 2;
  c.nstre = 8;
  c.nprop = 3;
  c.ncase = 1;
  c.ntype = 0;
  c.nevab = clamp_int(6LL * c.nnode);
  c.nstr_membrane = 3;
  c.nstr_bending = 5;
  c.nevab_membrane = clamp_int(2LL * c.nnode);
  c.nevab_bending = clamp_int(3LL * c.nnode);
  c.ndof_membrane = 2;
  c.ndof_bending = 3;
  c.ndof_drilling = 1;
  return true;
}

// A trace block: its title, then one record per node of a (plus b).
void trace_nodes(PlateModel& m, const char* title, const PlateVec2<double>& a,
                 const PlateVec2<double>* b = nullptr) {
  rec::out_list(PLATE_TRACE_FILE, title);
  for (int n = 1; n <= m.c.npoin; ++n) {
    double v[6];
    for (int d = 1; d <= 6; ++d) v[d - 1] = b ? a(d, n) + (*b)(d, n) : a(d, n);
    rec::out(PLATE_TRACE_FILE, "(I5,7E13.5)", n, std::span<const double>(v, 6));
  }
}

// The stepping stops short of TEND: its increment fell below the minimum,
// or (step_limit) the steps would exceed their limit. Besides the plate's
// own message, the main run's report and log say so, since its status stays
// 0 and its pile results (if any) are those of the last converged level.
void write_too_small(const PlateSteps& s, double converged_level, bool any_converged,
                     bool step_limit = false) {
  for (int unit : {CONSOLE, PLATE_LOG_FILE}) {
    if (step_limit)
      rec::out(unit, "('error, THE REST OF THE LOAD WOULD NEED MORE THAN ',I7,' LOAD STEPS')",
               MAX_LOAD_STEPS);
    else
      rec::out(unit, "('error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED')");
  }
  for (int unit : {REPORT_FILE, RUN_LOG}) {
    if (step_limit)
      rec::out(unit,
               "(/,/,5X,'** WARNING **  ','THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH "
               "THE FULL LOAD:',/,5X,'AT ITS LOAD INCREMENT OF ',1P,E10.3,' THE REST OF THE LOAD "
               "WOULD NEED MORE THAN ',I7,' LOAD STEPS IN ALL')",
               s.dtcur, MAX_LOAD_STEPS);
    else
      rec::out(unit,
               "(/,/,5X,'** WARNING **  ','THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH "
               "THE FULL LOAD:',/,5X,'ITS LOAD INCREMENT FELL BELOW THE MINIMUM (SEE THE PLATE "
               "LOG)')");
    if (any_converged)
      rec::out(unit, "(5X,'THE PILE RESULTS ARE THOSE OF LOAD LEVEL',F10.4,' OF',F10.4)",
               converged_level, s.tend);
    else
      rec::out(unit, "(5X,'NO LOAD STEP CONVERGED: NO PILE RESULTS ARE PRINTED')");
  }
}

// True when the increment d, the step's displacement t + d and the whole
// displacement a + (t + d) are finite numbers, all n values.
bool finite_increment(PlateVec2<double>& a, PlateVec2<double>& t, PlateVec2<double>& d, long n) {
  for (long i = 1; i <= n; ++i) {
    const double step = t.flat(i) + d.flat(i);
    if (!std::isfinite(d.flat(i)) || !std::isfinite(step) || !std::isfinite(a.flat(i) + step))
      return false;
  }
  return true;
}

// The increment that brings each prescribed degree of freedom (code 1) to
// its value at the load factor of the step: the whole difference in the
// first iteration of a step, nothing once it is there.
void prescribe_increments(PlateModel& m) {
  const double f = plate_load_factor(m);
  for (int k = 1; k <= m.c.nvfix; ++k) {
    const int n = m.fixed_nodes(k);
    for (int d = 1; d <= 6; ++d) {
      double inc = 0.0;
      if (m.fixed_codes(d, k) == 1) inc = f * m.fixed_values(d, k) - (m.asdis(d, n) + m.tsdis(d, n));
      m.fixed_increments(d, k) = inc;
    }
  }
}

// The assembled right-hand side apart at the prescribed degrees of
// freedom (code 1) and elsewhere; the prescribed entries are cleared, as
// the whole vector is after it.
void split_supports(PlateModel& m, PlateIterationNorms& norms) {
  norms.free_rhs = norms.rhs;
  norms.free_rrhs = norms.rrhs;
  norms.support_rhs = norms.support_rrhs = 0.0;
  if (m.c.nvfix <= 0) return;
  double st = 0.0, sr = 0.0;
  for (int k = 1; k <= m.c.nvfix; ++k) {
    const int node = m.fixed_nodes(k);
    for (int d = 1; d <= 6; ++d) {
      if (m.fixed_codes(d, k) != 1) continue;
      double& v = m.nodal_rhs(d, node);
      (d <= 3 ? st : sr) += v * v;
      v = 0.0;
    }
  }
  norms.support_rhs = std::sqrt(st);
  norms.support_rrhs = std::sqrt(sr);
  nodal_norms(m.nodal_rhs, norms.free_rhs, norms.free_rrhs, 6L * m.c.npoin);
}

}  // namespace

bool plate_iteration(PlateModel& m, PlateIterationNorms& norms, int& status) {
  const long n = 6L * m.c.npoin;
  PlateSteps& s = m.s;
  m.element_loads.fill(0.0);
  fill_value(m.dsdis, n, 0.0);
  s.not_finite = false;
  plate_stiffness(m, status);
  if (status != 0) return false;
  // A pile head beyond the range of the numbers fails the iteration, like
  // one that does not converge (false with status 0): the step is halved.
  if (s.not_finite) return false;
  rec::out_list(PLATE_TRACE_FILE, "ITER = ", s.iter, s.step);
  // The external loads at the nodes are what the loads add to the element
  // forces: the increment, not yet solved, holds the element forces alone
  // meanwhile.
  assemble_vector(m, m.element_loads, m.dsdis);
  plate_loads(m, status);
  if (status != 0) return false;

  fill_value(m.nodal_rhs, n, 0.0);
  assemble_vector(m, m.element_loads, m.nodal_rhs);
  nodal_norms(m.nodal_rhs, norms.rhs, norms.rrhs, n);
  for (long i = 1; i <= n; ++i) m.dsdis.flat(i) = m.nodal_rhs.flat(i) - m.dsdis.flat(i);
  nodal_norms(m.dsdis, norms.load_rhs, norms.load_rrhs, n);
  fill_value(m.dsdis, n, 0.0);
  split_supports(m, norms);
  fill_value(m.nodal_rhs, n, 0.0);

  prescribe_increments(m);
  front_solve(m, m.fixed_increments, status);
  if (status != 0 || s.not_finite) return false;

  // An increment or a displacement that is not finite fails the iteration
  // the same way, before any of it is written.
  if (!finite_increment(m.asdis, m.tsdis, m.dsdis, n) || !all_finite({norms.rhs, norms.rrhs}))
    return false;
  trace_nodes(m, "DSDIS", m.dsdis);
  add_vector(m.tsdis, m.dsdis, n);
  trace_nodes(m, "TSDIS", m.tsdis);
  trace_nodes(m, "ASDIS + TSDIS", m.asdis, &m.tsdis);

  nodal_norms(m.dsdis, norms.d, norms.r, n);
  nodal_norms(m.tsdis, norms.u, norms.ru, n);
  s.iter = s.iter + 1;
  return all_finite({norms.d, norms.r, norms.u, norms.ru});
}

bool plate_residual_has_fallen(const PlateIterationNorms& first, const PlateIterationNorms& now,
                               bool rounding_step) {
  const double left = now.free_rhs * now.u + now.free_rrhs * now.ru;
  const double carried = (now.load_rhs + now.support_rhs) * now.u +
                         (now.load_rrhs + now.support_rrhs) * now.ru;
  const double step_rhs = rounding_step ? now.load_rhs : 0.0;
  const double step_rrhs = rounding_step ? now.load_rrhs : 0.0;
  const double driving = (first.free_rhs + step_rhs + now.support_rhs) * now.u +
                         (first.free_rrhs + step_rrhs + now.support_rrhs) * now.ru;
  return std::isfinite(left) &&
         (left <= sp(1.0E-2f) * driving || left <= sp(1.0E-10f) * carried);
}

bool plate_step_is_rounding(double from, double to, int sums, double tini, double tend) {
  const double largest = std::max(std::fabs(tini), std::fabs(tend));
  return std::fabs(to - from) <= 2.0 * sums * std::numeric_limits<double>::epsilon() * largest;
}

namespace {

// One step attempt: true when it converged. status non-zero: a fault.
// rounding_step: the step adds only the rounding of the summed fractions.
bool solve_step(PlateModel& m, int& status, bool rounding_step) {
  const long n = 6L * m.c.npoin;
  const double small = sp(1.0E-10f);
  PlateSteps& s = m.s;
  s.iter = 0;
  for (int unit : {CONSOLE, PLATE_LOG_FILE, PLATE_TRACE_FILE})
    rec::out(unit, "(/,'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)", s.step, s.tcur,
             s.dtcur);
  fill_value(m.tsdis, n, 0.0);
  PlateIterationNorms first;
  for (;;) {
    // The run driver's next check comes only at the end of the load case;
    // the element and frontal loops of an iteration listen too.
    poll_stop_request();
    PlateIterationNorms it;
    if (!plate_iteration(m, it, status)) return false;
    const double err1 = it.u != 0.0 ? it.d / it.u : it.d;
    const double err2 = it.ru != 0.0 ? it.r / it.ru : it.r;
    // A relative change that overflows (a total next to nothing) fails the
    // iteration like the other numbers that are not finite, unwritten.
    if (!all_finite({err1, err2})) return false;
    rec::out(CONSOLE, "('ITER =',I5,' ERR1 =',E11.4,' ERR2 = ',E11.4)", s.iter, err1, err2);
    for (int unit : {PLATE_LOG_FILE, PLATE_TRACE_FILE})
      rec::out(unit,
               "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4,/,"
               "'      ',5X,' ERR2 =',E11.4,' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)",
               s.iter, err1, it.d, it.u, it.rhs, err2, it.r, it.ru, it.rrhs);

    if (s.iter == 1) {
      first = it;
      continue;
    }
    const bool translations = err1 <= s.tol || it.rhs <= small || it.d <= small || it.u <= small;
    const bool rotations = err2 <= s.tol || it.rrhs <= small || it.r <= small || it.ru <= small;
    // On a cap near a mechanism the first iteration's displacement is so
    // large that later increments are small beside it while the piles do
    // not balance the load: increments that pass do not make a step
    // converged unless its out-of-balance has fallen too.
    if (translations && rotations && plate_residual_has_fallen(first, it, rounding_step))
      return true;
    if (s.iter > s.maxiter) return false;
  }
}

// The load steps from TINI + DT to TEND.
void run_steps(PlateModel& m, int& status) {
  PlateSteps& s = m.s;
  const long n = 6L * m.c.npoin;
  s.tol = sp(1.0E-4f);
  s.tcur = s.tini + s.dt;
  s.dtcur = s.dt;
  fill_value(m.asdis, n, 0.0);
  fill_value(m.tsdis, n, 0.0);
  fill_value(m.dsdis, n, 0.0);
  s.step = 1;
  // An increment of 0 or less never reaches TEND: the stepping fails at
  // once; without a positive smallest increment the halving is bounded
  // relative to the first increment, as in the cap solvers.
  double converged_level = s.tini;
  if (!(s.dt > 0.0)) {
    write_too_small(s, converged_level, false);
    return;
  }
  const double dtmin = s.dtmin > 0.0 ? s.dtmin : std::ldexp(s.dt, -MAX_HALVINGS_WITHOUT_MINIMUM);

  // Step attempts, retries included: the step limit of the cap solvers.
  int begun = 0;
  while (s.tcur <= s.tend) {
    begun = begun + 1;
    if (beyond_step_limit(begun, s.tend - converged_level, s.dtcur)) {
      write_too_small(s, converged_level, s.step > 1, true);
      return;
    }
    // Each level is TINI plus the increments that led to it, one rounded
    // addition or subtraction for each step begun.
    const bool rounding = plate_step_is_rounding(converged_level, s.tcur, begun, s.tini, s.tend);
    const bool converged = solve_step(m, status, rounding);
    if (status != 0) return;
    if (converged) {
      add_vector(m.asdis, m.tsdis, n);
      print_disp_react(m);
      plate_stresses(m);
      const double previous = s.tcur;
      converged_level = previous;
      s.tcur = s.tcur + s.dtcur;
      s.step = s.step + 1;
      if (s.tcur > s.tend && previous < s.tend) s.tcur = s.tend;
      // An increment too small to change the level would repeat it for ever.
      if (s.tcur == previous) {
        write_too_small(s, converged_level, true);
        return;
      }
    } else {
      s.dtcur = 0.5 * s.dtcur;
      if (s.dtcur < dtmin || s.tcur - s.dtcur == s.tcur) {
        write_too_small(s, converged_level, s.step > 1);
        return;
      }
      s.tcur = s.tcur - s.dtcur;
    }
  }
}

// Closes the written plate files; a write that failed on any of them is a
// fault of the run when nothing else has gone wrong.
void close_plate_files(int& status) {
  for (int unit : PLATE_UNITS) {
    const std::string name = rec::unit_name(unit);
    const bool ok = rec::close(unit);
    if (!ok && status == 0 && unit != PLATE_DATA_FILE)
      file_fault(status, "A WRITE TO THIS PLATE FILE FAILED: ", name);
  }
}

}  // namespace

bool plate_start(PlateModel& m, int& status, const PlateLogStart& log) {
  if (!open_files(status, log)) return false;
  if (!read_control_records(m, status)) return false;
  plate_input(m, status);
  if (status != 0) return false;
  rec::close(PLATE_DATA_FILE);
  return true;
}

void plate_close_units() {
  for (int unit : PLATE_UNITS) rec::close(unit);
}

void plate_run(int& status, const PlateLogStart& log) {
  PlateFiles files;
  auto model = std::make_unique<PlateModel>();
  PlateModel& m = *model;

  if (!plate_start(m, status, log)) return;

  run_steps(m, status);
  if (status != 0) return;
  if (m.s.step > 1) {
    final_pile_heads(m, status);
    if (status != 0) return;
  }
  rec::out(PLATE_STEP_FILE, "('END_STEP_DATA')");
  model.reset();
  close_plate_files(status);
}

}  // namespace orven
