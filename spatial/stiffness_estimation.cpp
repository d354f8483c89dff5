// Cap stiffness estimation: the heading and zero-force skip of a pushed
// degree of freedom, the stiffness matrices per level read back from the
// point-results scratch file, the banner of a target-deflection search, the
// interpolation step of that search, and the per-level records that the cap
// solvers write for the readers here and in the cap response tables.

#include "spatial/stiffness_estimation.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "spatial/coupling.h"

namespace orven {
namespace {

// Layout of every record of the point-results and curve-results files.
constexpr std::string_view POINT_RECORD = "(5X,I5,2X,1P,7(G18.8,3X))";

// The readers rely on the blocks being complete and in order; a file that is
// not is an engine fault (its writers are out of step), never a silent
// misreading.
[[noreturn]] void scratch_fault(std::string_view file, int block, int level) {
  throw IndexFault(std::string(file) + ": no record of level " + std::to_string(level) +
                   " in block " + std::to_string(block) + " where one belongs");
}

// Opens a scratch file again by its control-file name, to read it from its
// first record.
void reopen_for_reading(int unit, int slot) {
  open_run_scratch_or_end_run(unit, slot, rec::Access::read);
}

// Reads one record (level, n reals) free-format; level must be +-expected.
void read_level_record(int unit, std::string_view file, int block, int expected, int& level,
                       double* values, int n) {
  level = 0;
  std::span<double> v(values, static_cast<std::size_t>(n));
  if (rec::in_list(unit, level, v) != rec::ReadStatus::ok ||
      (level != expected && level != -expected))
    scratch_fault(file, block, expected);
}

// One record of the point-results layout.
void write_point_record(int unit, int level, const double* values, int n) {
  rec::out(unit, POINT_RECORD, level, std::span<const double>(values, static_cast<std::size_t>(n)));
}

// Report and summary layouts of the stiffness matrix of one level.
struct StiffLayouts {
  std::string_view full_heading;   // with the DOF numbers 1 .. ndof
  std::string_view diag_heading;   // with the pairs (i, i)
  bool planar;                     // rows and the diagonal line of the planar member
};

constexpr StiffLayouts SPATIAL_LAYOUTS{"(2X,'  DOF',6(I11,4X))", "(2X,5X,6(9X,'K',I1,I1,3X))", false};
constexpr StiffLayouts PLANAR_LAYOUTS{"(5X,' DOF ',4X,7(I9,9X))",
                                      "(5X,'     ',3X,3(7X,'K',I1,I1,8X))", true};

// K(i, j) of a 6 x 6 column-major matrix.
inline double& at6(double* k, int i, int j) { return k[(j - 1) * 6 + (i - 1)]; }

void print_level_matrix(int unit, const StiffLayouts& lay, int matrix_option, int ndof, double* k) {
  if (matrix_option != 1) {
    int dofs[6];
    for (int i = 1; i <= ndof; ++i) dofs[i - 1] = i;
    rec::out(unit, lay.full_heading, std::span<const int>(dofs, static_cast<std::size_t>(ndof)));
    for (int i = 1; i <= ndof; ++i) {
      if (lay.planar) {
        rec::out(unit, "(5X,I5,2X,$)", i);
        put_blanks(unit, 2);
        for (int j = 1; j <= ndof; ++j) {
          put_real(unit, 14, 5, at6(k, i, j));
          put_blanks(unit, 4);
        }
      } else {
        put_blanks(unit, 2);
        put_int(unit, 5, i);
        for (int j = 1; j <= ndof; ++j) put_real(unit, 15, 5, at6(k, i, j));
      }
      end_line(unit);
    }
  } else {
    int pairs[12];
    for (int i = 1; i <= ndof; ++i) pairs[2 * i - 2] = pairs[2 * i - 1] = i;
    rec::out(unit, lay.diag_heading, std::span<const int>(pairs, static_cast<std::size_t>(2 * ndof)));
    if (lay.planar) {
      rec::out(unit, "(5X,5X,2X,$)");
      put_blanks(unit, 12);
      for (int i = 1; i <= ndof; ++i) {
        put_real(unit, 14, 5, at6(k, i, i));
        put_blanks(unit, 4);
      }
    } else {
      put_blanks(unit, 7);
      for (int i = 1; i <= ndof; ++i) put_real(unit, 15, 5, at6(k, i, i));
    }
    end_line(unit);
  }
}

// The diagonal line and the full rows in the short results, whatever the option.
void print_short_matrix(int ndof, double* k) {
  rec::out(SHORT_RESULTS_FILE, "(5X,5X,2X,$)");
  put_blanks(SHORT_RESULTS_FILE, 2);
  for (int i = 1; i <= ndof; ++i) {
    put_real(SHORT_RESULTS_FILE, 18, 8, at6(k, i, i));
    put_blanks(SHORT_RESULTS_FILE, 4);
  }
  end_line(SHORT_RESULTS_FILE);
  for (int i = 1; i <= ndof; ++i) {
    rec::out(SHORT_RESULTS_FILE, "(5X,I5,2X,$)", i);
    put_blanks(SHORT_RESULTS_FILE, 2);
    for (int j = 1; j <= ndof; ++j) {
      put_real(SHORT_RESULTS_FILE, 18, 8, at6(k, i, j));
      put_blanks(SHORT_RESULTS_FILE, 4);
    }
    end_line(SHORT_RESULTS_FILE);
  }
}

void cap_stiff_matrix_levels(const StiffLayouts& lay, int print_flag, int matrix_option, int nlev,
                             int ndof, int ld, const Arr1<double, MAX_STIFF_LEVELS>& levels) {
  if (print_flag != 1) return;
  check_index(ndof, 1, 6);
  check_index(ld, 6, 6);  // the flexibility matrix has 6 x 6 storage

  for (int u : {REPORT_FILE, SUMMARY_FILE})
    rec::out(u, "(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::out(SHORT_RESULTS_FILE, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::out(RUN_LOG, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::flush(RUN_LOG);

  rec::close(POINT_RESULTS_SCRATCH);
  constexpr std::string_view FILE = "point-results scratch file";

  for (int n = 1; n <= nlev; ++n) {
    double f[36] = {};
    reopen_for_reading(POINT_RESULTS_SCRATCH, SLOT_POINT_RESULTS_SCRATCH);
    for (int k = 1; k <= ndof; ++k) {
      double kept[6] = {};
      double v[6];
      int level;
      for (int j = 1; j <= n; ++j) read_level_record(POINT_RESULTS_SCRATCH, FILE, k, j, level, kept, ndof);
      for (int i = 1; i <= 6; ++i) at6(f, i, k) = 0.0;
      if (matrix_option == 1) {
        // A pushed degree of freedom whose force was zero at this level has
        // no flexibility there: it takes the unit column of one without
        // load, so that the others keep their stiffness at this level.
        at6(f, k, k) = flexibility_without_value(k, k, n) != 0 ? 1.0 : kept[k - 1];
      } else {
        for (int i = 1; i <= ndof; ++i) at6(f, i, k) = kept[i - 1];
      }
      for (int j = n + 1; j <= nlev; ++j) read_level_record(POINT_RESULTS_SCRATCH, FILE, k, j, level, v, ndof);
    }
    rec::close(POINT_RESULTS_SCRATCH);

    int singular = 0;
    mat_invert(f, ndof, ld, singular);
    // A pivot that is not 0 but whose reciprocal overflows (the flexibility
    // of a level of about 5E-324) leaves no finite inverse either.
    if (singular == 0 && !all_finite(f, 36)) singular = 1;
    // A singular flexibility matrix has no inverse: print zeros rather than
    // what a partial reduction leaves, and say why.
    if (singular != 0)
      for (double& x : f) x = 0.0;

    for (int u : {REPORT_FILE, SUMMARY_FILE}) rec::out(u, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", n, levels(n));
    rec::out(SHORT_RESULTS_FILE, "(4X,'   N:',I5,'  FACTOR :',F10.4)", n, levels(n));
    for (int u : {REPORT_FILE, SUMMARY_FILE}) {
      if (singular != 0)
        rec::out(u, "(5X,'** WARNING **  ','FLEXIBILITY MATRIX IS SINGULAR,',' NO STIFFNESS MATRIX AT THIS LEVEL')");
      else
        print_level_matrix(u, lay, matrix_option, ndof, f);
    }
    if (singular != 0) {
      rec::out(RUN_LOG, "(5X,'** WARNING **  ','FLEXIBILITY MATRIX IS SINGULAR,',' NO STIFFNESS MATRIX AT LEVEL',I5)", n);
      rec::flush(RUN_LOG);
    }
    print_short_matrix(ndof, f);
  }
}

}  // namespace

void cap_dof_header(int mode, int k, int analysis_type, int nlev, int ndof,
                    const double base_load[6], int& skip) {
  skip = 0;
  if (mode != 2) return;
  check_index(ndof, 1, 6);
  check_index(k, 1, ndof);

  static constexpr std::string_view DOF_LINE[6] = {
      "(/,5X,'DOF   : 1 (FORCE X)')",  "(/,5X,'DOF   : 2 (FORCE Y)')",  "(/,5X,'DOF   : 3 (FORCE Z)')",
      "(/,5X,'DOF   : 4 (MOMENT X)')", "(/,5X,'DOF   : 5 (MOMENT Y)')", "(/,5X,'DOF   : 6 (MOMENT Z)')"};
  static constexpr std::string_view SHORT_LINE[6] = {
      "(5X,'CAP FLEX., 1, FORCE X')",  "(5X,'CAP FLEX., 2, FORCE Y')",  "(5X,'CAP FLEX., 3, FORCE Z')",
      "(5X,'CAP FLEX., 4, MOMENT X')", "(5X,'CAP FLEX., 5, MOMENT Y')", "(5X,'CAP FLEX., 6, MOMENT Z')"};
  const bool planar_moment = analysis_type == 2 && k == 3;
  const std::string_view dof_line = planar_moment ? "(/,5X,'DOF   : 3 (MOMENT Z)')" : DOF_LINE[k - 1];
  const std::string_view short_line = planar_moment ? "(5X,'CAP FLEX., 3, MOMENT Z')" : SHORT_LINE[k - 1];
  rec::out(REPORT_FILE, dof_line);
  rec::out(SUMMARY_FILE, dof_line);
  rec::out(SHORT_RESULTS_FILE, short_line);

  if (!(std::fabs(base_load[k - 1]) < sp(1.0E-12f))) return;

  for (int u : {REPORT_FILE, SUMMARY_FILE})
    rec::out(u, "(/,'             DOF NOT CONSIDERED',' SINCE APPLIED FORCE AT CAP IS ZERO')");
  for (int j = 1; j <= nlev; ++j) {
    rec::out(STATUS_FILE, "(6X,'DOF : ',I5,' POINT : ',I5)", k, j);
    rec::out(STATUS_FILE, "('    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO')");
  }
  double unit_vector[6] = {};
  unit_vector[k - 1] = 1.0;
  for (int j = 1; j <= nlev; ++j) {
    for (int i = 1; i <= ndof; ++i) flexibility_without_value(i, k, j) = 0;
    write_point_record(POINT_RESULTS_SCRATCH, j, unit_vector, ndof);
    rec::out(SHORT_RESULTS_FILE, "(5X,I5,2X,$)", -j);
    put_blanks(SHORT_RESULTS_FILE, 2);
    put_real(SHORT_RESULTS_FILE, 18, 8, 0.0);
    end_line(SHORT_RESULTS_FILE);
  }
  skip = 1;
}

void cap_stiff_matrix(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                      const Arr1<double, MAX_STIFF_LEVELS>& levels) {
  if (ndof == 3)
    cap_stiff_matrix_2d(print_flag, matrix_option, nlev, ndof, ld, levels);
  else
    cap_stiff_matrix_3d(print_flag, matrix_option, nlev, ndof, ld, levels);
}

void cap_stiff_matrix_2d(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                         const Arr1<double, MAX_STIFF_LEVELS>& levels) {
  cap_stiff_matrix_levels(PLANAR_LAYOUTS, print_flag, matrix_option, nlev, ndof, ld, levels);
}

void cap_stiff_matrix_3d(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                         const Arr1<double, MAX_STIFF_LEVELS>& levels) {
  cap_stiff_matrix_levels(SPATIAL_LAYOUTS, print_flag, matrix_option, nlev, ndof, ld, levels);
}

void print_stiff_estimate(int basis) {
  for (int u : {REPORT_FILE, SUMMARY_FILE})
    rec::out(u, "(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::out(SHORT_RESULTS_FILE, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::out(RUN_LOG, "(/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  rec::flush(RUN_LOG);
  const std::string_view line =
      basis == 0 ? "(5X,'- BASED ON TOTAL APPLIED LOAD  ')" : "(5X,'- BASED ON TARGET DEFLECTION   ')";
  rec::out(REPORT_FILE, line);
  rec::out(SUMMARY_FILE, line);
}

int target_interp() {
  TargetSearch& ts = target_search;
  const int n = ts.ts_count;
  check_index(n, 0, MAX_TARGET_PAIRS);
  const double t = ts.ts_target;
  auto& d = ts.ts_defl;
  auto& f = ts.ts_factor;

  double factor;
  if (n == 0) {
    ts.ts_current = 0.0;
    return 0;
  } else if (n == 1) {
    if (std::fabs(d(1)) <= sp(1.0E-4f)) {
      ts.ts_current = 1.0;
      return 0;
    }
    factor = f(1) * t / d(1);
  } else {
    // The newest pair goes before the first stored pair with a greater
    // factor; pairs of equal factors keep their order of arrival.
    int place = 0;
    for (int i = 1; i <= n - 1; ++i)
      if (f(i) > f(n)) {
        place = i;
        break;
      }
    if (place > 0) {
      const double new_defl = d(n), new_factor = f(n);
      for (int i = n; i > place; --i) {
        d(i) = d(i - 1);
        f(i) = f(i - 1);
      }
      d(place) = new_defl;
      f(place) = new_factor;
    }
    int lo, hi;
    if (t <= d(1)) {
      lo = 1;
      hi = 2;
    } else if (t >= d(n)) {
      lo = n - 1;
      hi = n;
    } else {
      int k = 2;
      while (k < n && !(t <= d(k))) ++k;
      lo = k - 1;
      hi = k;
    }
    const double span_defl = d(hi) - d(lo);
    factor = span_defl != 0.0 ? f(lo) + (t - d(lo)) * (f(hi) - f(lo)) / span_defl
                              : std::nan("");
  }
  if (!std::isfinite(factor)) {
    // Two solutions at different factors gave the same deflection: the
    // search cannot go on from them.
    ts.ts_state = -1;
    rec::out(RUN_LOG, "(/,5X,'STIFFNESS ESTIMATION, ',' SEARCH STOPPED: NO LOAD FACTOR',' FOR THE TARGET FROM THE DEFLECTIONS REACHED')");
    rec::flush(RUN_LOG);
    rec::out(REPORT_FILE, "(/,5X,'** WARNING **  ','STIFFNESS ESTIMATION STOPPED: NO LOAD FACTOR',' FOR THE TARGET FROM THE DEFLECTIONS REACHED')");
    return 1;
  }
  ts.ts_current = factor;
  return 0;
}

void write_dof_level_records(int n, int k, int ndof, double f, const double disp[], double load_k) {
  check_index(ndof, 1, 6);
  check_index(k, 1, ndof);
  double a[7];
  a[0] = f;
  for (int i = 0; i < ndof; ++i) a[i + 1] = disp[i];
  write_point_record(CURVE_RESULTS_SCRATCH, n, a, ndof + 1);
  double b[6];
  for (int i = 0; i < ndof; ++i) {
    b[i] = std::fabs(load_k) >= sp(1.0E-14f) ? disp[i] / f : disp[i];
    // A force of zero leaves the flexibility without a value: 0.0 in the
    // files (a zero column leaves the full matrix without a stiffness
    // matrix), words in the table.
    flexibility_without_value(i + 1, k, n) = std::isfinite(b[i]) ? 0 : 1;
    if (!std::isfinite(b[i])) b[i] = 0.0;
  }
  write_point_record(CURVE_RESULTS_SCRATCH, n, b, ndof);
  write_point_record(POINT_RESULTS_SCRATCH, n, b, ndof);
}

void write_dof_failed_records(int n, int k, int ndof) {
  check_index(ndof, 1, 6);
  check_index(k, 1, ndof);
  const double zeros[7] = {};
  for (int i = 1; i <= ndof; ++i) flexibility_without_value(i, k, n) = 0;
  write_point_record(CURVE_RESULTS_SCRATCH, -n, zeros, ndof + 1);
  write_point_record(CURVE_RESULTS_SCRATCH, -n, zeros, ndof);
  double unit_vector[6] = {};
  unit_vector[k - 1] = 1.0;
  write_point_record(POINT_RESULTS_SCRATCH, n, unit_vector, ndof);
}

}  // namespace orven
