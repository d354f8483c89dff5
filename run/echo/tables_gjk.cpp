// Echo phases 7, 10 and 11: TABLE G with the working user p-y curves,
// TABLES J, J1 and J2 with the working moment-curvature sets, and TABLE K,
// the group reduction factors.

#include <cmath>
#include <string>

#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "run/loads.h"
#include "soil/spacing_factors.h"

namespace orven {

namespace {

// Every output call in this file writes to R, the report file unit.
constexpr int R = REPORT_FILE;

// The start of a point row of TABLES G, J and J2: the point number and two
// values; the caller adds any further value and ends the line.
void point_row_12_5(int k, double first, double second) {
  // Row layout: 10 blanks, the point number in 5 columns, 11 blanks, then two 12-wide fields with
  // 5 decimals separated by 9 blanks. TABLE J2 appends a third field with the same 9-blank gap.
  put_blanks(R, 10);
  put_int(R, 5, k);
  put_blanks(R, 11);
  put_real(R, 12, 5, first);
  put_blanks(R, 9);
  put_real(R, 12, 5, second);
}

// ---- TABLE G ----------------------------------------------------------------

void copy_user_py_curves() {
  // The source accessors take (point, curve, set) while the working table takes (set, curve,
  // point). The counts and p are stored twice, into the working fields and the *_read fields,
  // while y is stored only once.
  InputPyCurves& w = input_py_curves;
  for (int s = 1; s <= user_py_set_count; ++s) {
    const int nc = user_py_curve_count(s);
    w.nc(s) = nc;
    w.nc_read(s) = nc;
    for (int c = 1; c <= nc; ++c) {
      const int n = user_py_point_count(c, s);
      w.d(s, c) = user_py_depth(c, s);
      w.n(s, c) = n;
      w.n_read(s, c) = n;
      for (int k = 1; k <= n; ++k) {
        w.p(s, c, k) = user_py_p(k, c, s);
        w.p_read(s, c, k) = user_py_p(k, c, s);
        w.y(s, c, k) = user_py_y(k, c, s);
      }
    }
  }
}

// Everything but the set count is read back from the working table, so copy_user_py_curves must
// have run first, as echo_table_g ensures.
void print_user_py_curves() {
  const InputPyCurves& w = input_py_curves;
  const int nsets = user_py_set_count;
  rec::out(R, "(/,/,/,5X,'* TABLE G *   INPUT P-Y CURVES')");
  rec::out(R, "(/,7X,'NUM OF SETS :',I3)", nsets);
  for (int s = 1; s <= nsets; ++s) {
    rec::out(R, "(/,/,7X,'SET',I3,10X,'NUM OF CURVES',I3,/)", s, w.nc(s));
    for (int c = 1; c <= w.nc(s); ++c) {
      // The trailing $ keeps the record open, so the put_int and put_real calls continue the same
      // line until end_line after the length unit.
      rec::out(R, "(/,8X,'CURVE',$)");
      put_int(R, 8, c);
      put_blanks(R, 6);
      rec::out(R, "('DISTANCE FROM ORIGIN (X-COORD.)',$)");
      put_blanks(R, 3);
      put_real(R, 10, 5, w.d(s, c));
      rec::out(R, "(A3)", report_units.unit_len3);
      end_line(R);
      // The column heading carries the unit labels: force in 4 characters, length in 3.
      rec::out(R, "(12X,'POINT',13X,'P',A4,17X,'Y',A3)", report_units.unit_force4,
               report_units.unit_len3);
      for (int k = 1; k <= w.n(s, c); ++k) {
        point_row_12_5(k, w.p(s, c, k), w.y(s, c, k));
        end_line(R);
      }
    }
  }
}

// ---- TABLES J, J1 and J2 ----------------------------------------------------

void copy_moment_curvature() {
  // Unlike TABLE G, the working set is indexed in the same order as its source: axial load and
  // point count by (curve, set), and moment and curvature by (point, curve, set).
  MomentCurvature& w = moment_curvature;
  for (int s = 1; s <= mc_set_count; ++s) {
    const int nc = mc_curve_count(s);
    w.nc(s) = nc;
    for (int c = 1; c <= nc; ++c) {
      const int n = mc_point_count(c, s);
      w.axial_load(c, s) = mc_axial_load(c, s);
      w.np(c, s) = n;
      for (int k = 1; k <= n; ++k) {
        w.moment(k, c, s) = mc_moment(k, c, s);
        w.curvature(k, c, s) = mc_curvature(k, c, s);
      }
    }
  }
}

// The curve data come from the working copy, so copy_moment_curvature must run first;
// echo_tables_j calls them in that order, and only when there is at least one set.
void print_moment_curvature() {
  const MomentCurvature& w = moment_curvature;
  rec::out(R, "(/,/,5X,'  USER DEFINED MOMENT CURVATURE')");
  rec::out(R, "(/,7X,'NUM OF SETS :',I3)", mc_set_count);
  for (int s = 1; s <= mc_set_count; ++s) {
    rec::out(R, "(/,/,7X,'CURVE SET',I3,10X,'NUM OF CURVES',I3,/)", s, w.nc(s));
    for (int c = 1; c <= w.nc(s); ++c) {
      // The axial load is printed in E10.3, not in the 12.5 fixed fields used for the points.
      rec::out(R, "(/,8X,'CURVE',I3,6X,'        AXIAL LOAD ',3X,E10.3,A4,/)", c,
               w.axial_load(c, s), report_units.unit_force4);
      // Moment is labelled force-length and curvature radians per length, both with the
      // 2-character length unit.
      rec::out(R,
               "(12X,'POINT',9X,'MOMENT',13X,'CURVATURE',/,12X,'     ',8X,A4,'-',A2,13X,"
               "'RADIAN/',A2)",
               report_units.unit_force4, report_units.unit_len2, report_units.unit_len2);
      for (int k = 1; k <= w.np(c, s); ++k) {
        point_row_12_5(k, w.moment(k, c, s), w.curvature(k, c, s));
        end_line(R);
      }
    }
  }
}

// The heading is written on every call; a set count of zero or less ends the table right after it.
// The values come straight from the input accessors, with no working copy.
void print_depth_reduction_factors() {
  rec::out(R, "(/,/,/,5X,'* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ')");
  if (depth_rf_set_count <= 0) return;
  rec::out(R, "(/,7X,'NUM OF SETS :',I3)", depth_rf_set_count);
  for (int s = 1; s <= depth_rf_set_count; ++s) {
    const int m = depth_rf_point_count(s);
    rec::out(R, "(/,8X,'  SET',I3,10X,'NUM OF POINTS',I3,/)", s, m);
    rec::out(R, "(12X,'     DEPTH,',A2,10X,'P-FACTOR   ',10X,'Y-FACTOR   ')",
             report_units.unit_len2);
    for (int k = 1; k <= m; ++k) {
      // These rows carry three values and no point number, so they do not use point_row_12_5; 11
      // leading blanks align the depth.
      put_blanks(R, 11);
      put_real(R, 12, 5, depth_rf_depth(k, s));
      put_blanks(R, 9);
      put_real(R, 12, 5, depth_rf_p_factor(k, s));
      put_blanks(R, 9);
      put_real(R, 12, 5, depth_rf_y_factor(k, s));
      end_line(R);
    }
  }
}

void print_soil_movements() {
  // With analysis_type 2 only the Y movement column is printed; any other type adds a Z column. A
  // zero soil_move_count leaves just the headings.
  const bool planar = analysis_type == 2;
  const auto& len = report_units.unit_len2;
  rec::out(R, "(/,/,/,5X,'* TABLE J2 *  SOIL MOVEMENT DATA       ')");
  if (planar) {
    rec::out(R, "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',/,12X,'     ',9X,2X,A2,18X,A2)", len,
             len);
  } else {
    rec::out(R,
             "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',13X,'MOVE Z-DIR',/,12X,'     ',9X,2X,A2,"
             "18X,A2,18X,A2)",
             len, len, len);
  }
  // The points as read (the per-pile conversion works on the other copy).
  for (int k = 1; k <= soil_move_count; ++k) {
    point_row_12_5(k, soil_move_input_depth(k), soil_move_input_y(k));
    if (!planar) {
      put_blanks(R, 9);
      put_real(R, 12, 5, soil_move_input_z(k));
    }
    end_line(R);
  }
}

// ---- TABLE K ----------------------------------------------------------------

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }
// Zero gives "(+)", matching sign_of, which takes zero as direction +1.
const char* mark_of(double v) { return v >= 0.0 ? "(+)" : "(-)"; }

void heading_k0() { rec::out(R, "(/,/,/,5X,'* TABLE K *   REDUCTION FACTORS        ')"); }

// Prints the same spacing_diameter() value that spacing_inputs_usable has checked.
void diameter_line() {
  rec::out(R, "(/,7X,'PILE DIAMETER = ',F10.3,1X,A3)", spacing_diameter(),
           report_units.unit_len3);
}

using GroupColumn = Arr1<double, MAX_WORK_GROUPS>;

// One row per pile, g = 1 to npiles, with the index in 5 columns and both factors in 12.4 fields.
// The arrays are indexed from 1.
void factor_rows(const GroupColumn& a, const GroupColumn& b) {
  for (int g = 1; g <= npiles; ++g) {
    put_blanks(R, 12);
    put_int(R, 5, g);
    put_blanks(R, 5);
    put_real(R, 12, 4, a(g));
    put_blanks(R, 1);
    put_real(R, 12, 4, b(g));
    end_line(R);
  }
}

// The estimate of the spacing factors divides by the pile diameter and
// places every pile in fixed working tables: both must hold before the
// first call. Returns false after storing a data fault.
bool spacing_inputs_usable(int& status) {
  // The checks run in a fixed order: total pile count, the property of group 1, its first section,
  // then its diameter. Each failure stores one fault and returns at once, so only the first
  // problem is reported.
  const long long piles = spacing_pile_count();
  if (piles > MAX_SPACING_PILES) {
    report_data_fault(status, STATUS_INPUT_ABOVE_LIMIT,
                      "SECTION 6 (PILE GROUPS), NO OF PILE: THE GROUPS HOLD " +
                          std::to_string(piles) + " PILES IN ALL, ABOVE THE LIMIT OF " +
                          std::to_string(MAX_SPACING_PILES) +
                          " FOR THE REDUCTION FACTORS OF CLOSELY-SPACED PILES (MODE " +
                          std::to_string(rf_mode) + ")");
    return false;
  }
  // With no piles the remaining checks are skipped and the inputs count as usable.
  if (npiles < 1) return true;  // no distance to divide
  // Only group 1 is examined; its property alone supplies the diameter.
  const int prop = pile_table(1).pile_prop;
  // The property must lie within 1..nprop and within the working table limit; for example, 0 or
  // nprop+1 is refused.
  if (prop < 1 || prop > nprop || prop > MAX_WORK_PROPERTIES) {
    report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                      "SECTION 6 (PILE GROUPS), GROUP 1: PILE PROP " + std::to_string(prop) +
                          " NAMES NO PILE PROPERTY; ITS DIAMETER IS NEEDED FOR THE REDUCTION"
                          " FACTORS OF CLOSELY-SPACED PILES (MODE " +
                          std::to_string(rf_mode) + ")");
    return false;
  }
  if (pile_types(prop).nsect < 1) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      "SECTION 7 (PILE PROPERTIES), PILE PROPERTY " + std::to_string(prop) +
                          " OF GROUP 1 HAS NO SECTION; THE DIAMETER OF ITS FIRST SECTION IS"
                          " NEEDED FOR THE REDUCTION FACTORS OF CLOSELY-SPACED PILES (MODE " +
                          std::to_string(rf_mode) + ")");
    return false;
  }
  // The spacings in diameters are ratios of the head coordinates to it: at
  // SMALLEST_RATIO_DIVISOR or more they stay finite.
  const double d = spacing_diameter();
  // Written as a negated >= so that a NaN diameter also fails. The message says "ABOVE 0" for a
  // zero, negative or NaN diameter, and "AT LEAST 1.0E-30" for a positive one that is too small.
  if (!(d >= SMALLEST_RATIO_DIVISOR)) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      "SECTION 8 (CROSS SECTIONS), CROSS SECTION " +
                          std::to_string(section_eiset(prop, 1).cross_sect) +
                          ": THE DIAMETER AT THE TOP OF SECTION 1 OF PILE PROPERTY " +
                          std::to_string(prop) + " (GROUP 1) MUST BE " +
                          (d > 0.0 ? "AT LEAST 1.0E-30" : "ABOVE 0") +
                          " FOR THE REDUCTION FACTORS OF CLOSELY-SPACED PILES (MODE " +
                          std::to_string(rf_mode) + ")");
    return false;
  }
  return true;
}

// Mode 0 prints nothing, not even the heading. Modes 1 and 3 estimate the factors first. Any other
// mode prints whatever pm and ym already hold, without the diameter line.
void table_k_planar(int mode) {
  if (mode == 0) return;
  const bool estimated = mode == 1 || mode == 3;
  if (estimated) {
    // The direction is the sign of cap_load(2) after the resultant of case 1. In mode 3 only a
    // negative defined Y movement overrides it. For example, cap_load(2) = -5 with a defined
    // movement of +0.2 keeps dir = -1.
    case_resultant(1);
    double dir = sign_of(cap_load(2));
    if (mode == 3 && defined_soil_move_y < 0.0) dir = -1.0;
    // The factors printed below are read from pm and ym.
    spacing_rf_y(dir);
  }
  heading_k0();
  if (estimated) diameter_line();
  rec::out(R,
           "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',/,7X,'                    "
           "             ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  factor_rows(group_rf.pm, group_rf.ym);
}

// The estimates of the two directions, kept apart in the Y arrays, and their
// combination by the weights of the two directions into the multipliers
// the p-y generators apply.
void combine_directions(double wy, double wz) {
  // The Y estimates are saved into pmy and ymy first, because pm and ym are overwritten with the
  // combination below.
  GroupRf& rf = group_rf;
  for (int g = 1; g <= npiles; ++g) {
    rf.pmy(g) = rf.pm(g);
    rf.ymy(g) = rf.ym(g);
  }
  // With both weights zero the two directions weigh equally.
  if (wy == 0.0 && wz == 0.0) wy = wz = 1.0;
  // The weights become a unit vector, so equal factors in both directions give the same factor
  // back. Example: wy = 3, wz = 4 gives cy = 0.6, cz = 0.8; pmy = 0.5 and pmz = 1.0 then give pm =
  // sqrt(0.09 + 0.64) ≈ 0.854.
  const double r = std::sqrt(wy * wy + wz * wz);
  const double cy = wy / r;
  const double cz = wz / r;
  for (int g = 1; g <= npiles; ++g) {
    const double py = cy * rf.pmy(g), pz = cz * rf.pmz(g);
    const double yy = cy * rf.ymy(g), yz = cz * rf.ymz(g);
    rf.pm(g) = std::sqrt(py * py + pz * pz);
    rf.ym(g) = std::sqrt(yy * yy + yz * yz);
  }
}

// Mode 2 prints the stored Y and Z factors with no estimate or diameter line. Mode 1 estimates
// from the cap loads and mode 3 from the defined soil movement. Mode 0, or any other mode, prints
// nothing.
void table_k_spatial(int mode) {
  GroupRf& rf = group_rf;
  if (mode == 2) {
    heading_k0();
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Y-DIRECTION',/,"
             "7X,'                                 ',/,7X,'     GROUP NO     P-FACTOR     "
             "Y-FACTOR        ',/)");
    factor_rows(rf.pmy, rf.ymy);
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Z-DIRECTION',/,"
             "7X,'                                 ',/,7X,'     GROUP NO     P-FACTOR     "
             "Y-FACTOR        ',/)");
    factor_rows(rf.pmz, rf.ymz);
    return;
  }
  if (mode == 1) {
    case_resultant(1);
    // Indices 2 and 3 are read as the Y and Z forces, and 5 and 6 as the moments.
    const double fy = cap_load(2), fz = cap_load(3);
    const double my = cap_load(5), mz = cap_load(6);
    // A zero force counts as positive through sign_of.
    spacing_rf_y(sign_of(fy));
    spacing_rf_z(sign_of(fz));
    heading_k0();
    diameter_line();
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Y-DIRECTION',/,"
             "7X,'ESTIMATED ASSUMING MOVEMENT IN',1X,'THE DIRECTION OF Y-FORCE ',A3,/,7X,'      "
             "                           ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        "
             "',/)",
             mark_of(fy));
    factor_rows(rf.pm, rf.ym);
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Z-DIRECTION',/,"
             "7X,'ESTIMATED ASSUMING MOVEMENT IN',1X,'THE DIRECTION OF Z-FORCE ',A3,/,7X,'      "
             "                           ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        "
             "',/)",
             mark_of(fz));
    factor_rows(rf.pmz, rf.ymz);
    // The weights are the absolute forces. When both are zero the moments weigh crosswise: |mz|
    // for Y and |my| for Z. For example, fy = fz = 0, my = 10, mz = 0 puts all the weight on Z.
    double wy = std::fabs(fy), wz = std::fabs(fz);
    if (wy == 0.0 && wz == 0.0) {
      wy = std::fabs(mz);
      wz = std::fabs(my);
    }
    // Runs after both tables are printed, so the report shows the separate estimates, while pm and
    // ym end up holding the unprinted combination.
    combine_directions(wy, wz);
    return;
  }
  if (mode == 3) {
    case_resultant(1);  // its result is not used
    // Here my and mz are the defined soil movements, not moments.
    const double my = defined_soil_move_y, mz = defined_soil_move_z;
    spacing_rf_y(sign_of(my));
    spacing_rf_z(sign_of(mz));
    heading_k0();
    diameter_line();
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Y-DIRECTION',/,"
             "7X,'ESTIMATED BASED ON DEFINED MOVEMENT IN',1X,'THE Y-DIRECTION OF ',A3,/,7X,'    "
             "                             ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR    "
             "    ',/)",
             mark_of(my));
    factor_rows(rf.pm, rf.ym);
    rec::out(R,
             "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,'ALONG Z-DIRECTION',/,"
             "7X,'ESTIMATED BASED ON DEFINED MOVEMENT IN',1X,'THE Z-DIRECTION OF ',A3,/,7X,'    "
             "                             ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR    "
             "    ',/)",
             mark_of(mz));
    factor_rows(rf.pmz, rf.ymz);
    // If both movements are zero, combine_directions weighs the directions equally.
    combine_directions(std::fabs(my), std::fabs(mz));
  }
}

}  // namespace

// The set count is recorded whenever the flag is 1, even with zero sets. Copying and printing need
// at least one set. The status word is not touched.
void echo_table_g(int& /*status*/) {
  if (user_py_flag == 1) run_flags_state.user_py_sets = user_py_set_count;
  if (user_py_flag != 1 || user_py_set_count <= 0) return;
  copy_user_py_curves();
  print_user_py_curves();
}

// The three parts are independent. TABLE J prints its heading whenever the switch is 1, even with
// no sets, while J1 and J2 follow their own switches.
void echo_tables_j(int& /*status*/) {
  if (nonlinear_ei_switch == 1) {
    input_control_state.mc_sets = mc_set_count;
    rec::out(R, "(/,/,/,5X,'* TABLE J *   MOMENT CURVATURE SETS    ')");
    if (mc_set_count > 0) {
      copy_moment_curvature();
      print_moment_curvature();
    }
  }
  if (depth_rf_switch == 1) print_depth_reduction_factors();
  if (soil_move_switch == 1) print_soil_movements();
}

// Only the estimating modes 1 and 3 need the diameter checks. A failure skips TABLE K entirely and
// leaves the fault in status. Mode 2 prints without them.
void echo_table_k(int& status) {
  const int mode = rf_mode;
  if ((mode == 1 || mode == 3) && !spacing_inputs_usable(status)) return;
  if (analysis_type == 2)
    table_k_planar(mode);
  else
    table_k_spatial(mode);
}

}  // namespace orven
