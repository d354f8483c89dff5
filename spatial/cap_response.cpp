// Load-deflection and flexibility tables of one pushed degree of freedom,
// read back from the curve-results scratch file. Spatial and planar runs
// share the routine; the layouts differ.

#include "spatial/cap_response.h"

#include <span>
#include <string>
#include <string_view>

#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/index.h"
#include "core/tables/labels.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"

namespace orven {
namespace {

// Names the scratch file in the fault text that curve_fault throws.
constexpr std::string_view FILE = "curve-results scratch file";

// Every level has its two records (a failed level carries -j): a file that
// does not is an engine fault, never a silent misreading.
[[noreturn]] void curve_fault(int k, int level) {
  // The message gives the level that was expected and the pushed DOF, so a short or out-of-order
  // file can be traced to the table that was being read.
  throw IndexFault(std::string(FILE) + ": no record of level " + std::to_string(level) +
                   " of pushed DOF " + std::to_string(k) + " where one belongs");
}

// One record free-format: an integer and n reals (the rest of the record is
// passed over); the level must be +-expected.
int read_record(int k, int expected, double* values, int n) {
  // The signed level comes back to the caller. A negative value (-j) marks a level whose cap did
  // not converge, and the caller prints it as "NO CONVERGENCE" with level j.
  int level = 0;
  std::span<double> v(values, static_cast<std::size_t>(n));
  // A read error, or a level other than +expected or -expected, throws rather than returning. A
  // missing record therefore cannot shift every later level by one.
  if (rec::in_list(CURVE_RESULTS_SCRATCH, level, v) != rec::ReadStatus::ok ||
      (level != expected && level != -expected))
    curve_fault(k, expected);
  return level;
}

// Opens the scratch file for reading and sets the caller's open flag to 1. Any failure to open
// ends the run inside open_run_scratch_or_end_run.
void reopen(int& unit12_open) {
  open_run_scratch_or_end_run(CURVE_RESULTS_SCRATCH, SLOT_CURVE_RESULTS_SCRATCH, rec::Access::read);
  unit12_open = 1;
}

// Closes the file and sets the flag to 0, so the flag always matches the file's state after each
// call.
void close_curve_file(int& unit12_open) {
  rec::close(CURVE_RESULTS_SCRATCH);
  unit12_open = 0;
}

// Spatial runs give DOFs 1–3 a force column and DOFs 4–6 a moment column. Planar runs split at 2
// instead. Spatial headings list six displacements and rotations; planar headings list three.
void load_deflection_heading(bool planar, int k) {
  const ReportUnits& u = report_units;
  if (!planar && k <= 3) {
    rec::out(REPORT_FILE,
             "(/,2X,'    N',5X,'FORCE,',A3,1X,/,2X,'     ',5X,'DISP X,',A2,1X,5X,'DISP Y,',A2,1X,5X,"
             "'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,'ROT Z,',A3)",
             u.unit_force3, u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad, u.unit_rad, u.unit_rad);
  } else if (!planar) {
    rec::out(REPORT_FILE,
             "(/,2X,'    N',2X,'MOMENT,',A2,A1,A3,/,2X,'     ',5X,'DISP X,',A2,1X,5X,'DISP Y,',A2,1X,5X,"
             "'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,'ROT Z,',A3)",
             u.unit_len2, u.unit_minus, u.unit_force3, u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad,
             u.unit_rad, u.unit_rad);
  } else if (k <= 2) {
    rec::out(REPORT_FILE,
             "(/,5X,'    N',7X,'FORCE,',A3,5X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,',A3)",
             u.unit_force3, u.unit_len2, u.unit_len2, u.unit_rad);
  } else {
    rec::out(REPORT_FILE,
             "(/,5X,'    N',5X,'MOMENT,',A2,A1,A3,3X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,"
             "'ROTATION Z,',A3)",
             u.unit_len2, u.unit_minus, u.unit_force3, u.unit_len2, u.unit_len2, u.unit_rad);
  }
}

void flexibility_heading(int unit, bool planar, int k, int ndof) {
  const ReportUnits& u = report_units;
  // Label line: "S", i, k for i = 1 .. ndof.
  const std::string_view label = planar ? "(/,5X,'    N',3X,6(7X,A1,I1,I1,8X))" : "(/,2X,'    N',6(9X,A1,I1,I1,3X))";
  // Any ndof other than 3 prints all six labels. With ndof 3 and k 2, for example, the labels read
  // S12, S22, S32.
  switch (ndof) {
    case 3: rec::out(unit, label, "S", 1, k, "S", 2, k, "S", 3, k); break;
    default: rec::out(unit, label, "S", 1, k, "S", 2, k, "S", 3, k, "S", 4, k, "S", 5, k, "S", 6, k); break;
  }
  // Units line: displacement per force (or per moment for k above the split), each over its
  // column's displacement unit.
  if (!planar && k <= 3) {
    rec::out(unit,
             "(1X,'     ',1X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,6X,A3,A1,A3,2X,6X,A3,A1,A3,2X,6X,"
             "A3,A1,A3)",
             u.unit_len2, u.unit_slash, u.unit_force3, u.unit_len2, u.unit_slash, u.unit_force3, u.unit_len2,
             u.unit_slash, u.unit_force3, u.unit_rad, u.unit_slash, u.unit_force3, u.unit_rad, u.unit_slash,
             u.unit_force3, u.unit_rad, u.unit_slash, u.unit_force3);
  } else if (!planar) {
    rec::out(unit,
             "(1X,'     ',1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A3,A1,A2,A1,"
             "A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)",
             u.unit_len2, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,  //
             u.unit_len2, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,  //
             u.unit_len2, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,  //
             u.unit_rad, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,   //
             u.unit_rad, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,   //
             u.unit_rad, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3);
  } else if (k <= 2) {
    rec::out(unit, "(5X,'     ',3X,5X,A2,A1,A3,7X,5X,A2,A1,A3,7X,4X,A3,A1,A3,7X)", u.unit_len2, u.unit_slash,
             u.unit_force3, u.unit_len2, u.unit_slash, u.unit_force3, u.unit_rad, u.unit_slash, u.unit_force3);
  } else {
    rec::out(unit, "(5X,'       ',3X,2X,A2,A1,A2,A1,A3,9X,A2,A1,A2,A1,A3,9X,A3,A1,A2,A1,A3,8X)",
             u.unit_len2, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,  //
             u.unit_len2, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3,  //
             u.unit_rad, u.unit_slash, u.unit_len2, u.unit_minus, u.unit_force3);
  }
}

// One flexibility of a row: its value, or in its field the words that say
// why it has none.
void flexibility_field(int unit, bool planar, int k, int level, int i, double s) {
  // The field width, 14 for planar and 15 for spatial, matches the columns of the headings above.
  const int width = planar ? 14 : 15;
  // When flexibility_without_value reports that entry i has no value at this level, "ZERO FORCE"
  // fills the field in its place.
  if (flexibility_without_value(i, k, level) != 0)
    rec::out(unit, planar ? "(A14,$)" : "(A15,$)", "ZERO FORCE");
  else
    put_real(unit, width, 5, s);
}

void flexibility_row(int unit, bool planar, int k, int j, const double* s, int ndof) {
  // A failed level gets only the message and its positive level number; none of its s values are
  // printed.
  if (j < 1) {
    rec::out(unit, "(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')", -j);
    return;
  }
  if (planar) {
    rec::out(unit, "(5X,I5,2X,$)", j);
    put_blanks(unit, 2);
    for (int i = 0; i < ndof; ++i) {
      flexibility_field(unit, planar, k, j, i + 1, s[i]);
      put_blanks(unit, 4);
    }
  } else {
    put_blanks(unit, 2);
    put_int(unit, 5, j);
    for (int i = 0; i < ndof; ++i) flexibility_field(unit, planar, k, j, i + 1, s[i]);
  }
  end_line(unit);
}

}  // namespace

void print_cap_response(int kind, int k, int nlev, int analysis_type, int ndof, int& unit12_open) {
  // Any kind other than 2 returns at once and leaves unit12_open as it was.
  if (kind != 2) return;
  // check_index bounds ndof to 1..6 and k to 1..ndof. This keeps a[7], b[6], s[6] and d[k - 1]
  // inside their arrays.
  check_index(ndof, 1, 6);
  check_index(k, 1, ndof);
  const bool planar = analysis_type == 2;

  // Each pass expects level 1 first, so the file is closed and opened afresh before the pass
  // begins.
  close_curve_file(unit12_open);
  reopen(unit12_open);

  // Load-deflection table: report, and one line per level to the short results.
  load_deflection_heading(planar, k);
  for (int level = 1; level <= nlev; ++level) {
    double a[7];
    // Each level holds two records. The first carries the force and ndof displacements (ndof + 1
    // reals); the second carries the ndof flexibilities.
    const int j = read_record(k, level, a, ndof + 1);
    const double f = a[0];
    const double* d = a + 1;
    if (j < 1) {
      rec::out(REPORT_FILE, "(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')", -j);
    } else if (!planar) {
      put_blanks(REPORT_FILE, 2);
      put_int(REPORT_FILE, 5, j);
      put_real(REPORT_FILE, 15, 5, f);
      end_line(REPORT_FILE);
      put_blanks(REPORT_FILE, 7);
      for (int i = 0; i < ndof; ++i) put_real(REPORT_FILE, 15, 5, d[i]);
      end_line(REPORT_FILE);
    } else {
      rec::out(REPORT_FILE, "(5X,I5,2X,$)", j);
      put_blanks(REPORT_FILE, 2);
      put_real(REPORT_FILE, 14, 5, f);
      put_blanks(REPORT_FILE, 4);
      for (int i = 0; i < ndof; ++i) {
        put_real(REPORT_FILE, 14, 5, d[i]);
        put_blanks(REPORT_FILE, 4);
      }
      end_line(REPORT_FILE);
    }
    // The short-results line is written for every level, a failed one included (its level shows as
    // -j). It gives the force, then the pushed DOF's own displacement d[k - 1], then all ndof
    // displacements, at 18 columns and 8 decimals.
    rec::out(SHORT_RESULTS_FILE, "(5X,I5,2X,$)", j);
    put_blanks(SHORT_RESULTS_FILE, 2);
    put_real(SHORT_RESULTS_FILE, 18, 8, f);
    put_blanks(SHORT_RESULTS_FILE, 4);
    put_real(SHORT_RESULTS_FILE, 18, 8, d[k - 1]);
    put_blanks(SHORT_RESULTS_FILE, 4);
    for (int i = 0; i < ndof; ++i) {
      put_real(SHORT_RESULTS_FILE, 18, 8, d[i]);
      put_blanks(SHORT_RESULTS_FILE, 4);
    }
    end_line(SHORT_RESULTS_FILE);
    double b[6];
    // Reads the flexibility record and discards it, so the next pass through the loop finds level
    // + 1's first record.
    read_record(k, level, b, ndof);
  }
  close_curve_file(unit12_open);

  // Flexibility table: report and summary.
  flexibility_heading(REPORT_FILE, planar, k, ndof);
  // The report and the summary get the same heading and rows.
  flexibility_heading(SUMMARY_FILE, planar, k, ndof);
  reopen(unit12_open);
  for (int level = 1; level <= nlev; ++level) {
    double a[6];
    // Skips each level's load-deflection record to reach its flexibility record.
    read_record(k, level, a, ndof);
    double s[6];
    // The sign of j comes from the flexibility record, so that record alone decides whether the
    // row shows values or the no-convergence message.
    const int j = read_record(k, level, s, ndof);
    flexibility_row(REPORT_FILE, planar, k, j, s, ndof);
    flexibility_row(SUMMARY_FILE, planar, k, j, s, ndof);
  }
  // Leaves the file closed and unit12_open at 0 on return.
  close_curve_file(unit12_open);
}

}  // namespace orven
