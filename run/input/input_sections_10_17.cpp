// Input data file: the optional sections 10 to 17, each present only when
// its switch of section 1 is 1 (printed p-y curves, user p-y,
// load-settlement and torque-rotation curves, moment-curvature sets,
// reduction factors along depth, soil movements, curve data file options).

#include <span>

#include "run/input/input_records.h"
#include "run/input/input_sections.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/pile_input.h"
#include "core/tables/input_control.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"

namespace orven::input {
namespace {

// Treats n consecutive entries of a table column, starting at first, as one list for a single
// record read.
std::span<double> reals(double& first, int n) { return std::span<double>(&first, n); }

// A count record of its own: read, checked, then returned for storing.
int read_count(std::string_view record, std::string_view count_name, int current, int limit) {
  // Starting from the current value lets a null item keep it. The checked result turns a negative
  // count into 0, so the loops that follow read nothing.
  int n = current;
  read_items(record, n);
  return checked_count(count_name, n, limit);
}

void read_py_requests() {
  begin_section(10, "P-Y CURVES TO PRINT");
  read_header();
  py_request_count = read_count("THE NUMBER OF REQUESTED CURVES", "NUMBER OF REQUESTED P-Y CURVES",
                                py_request_count, MAX_PY_REQUESTS);
  // The count has already passed its limit check, so k never runs past the table.
  for (int k = 1; k <= py_request_count; ++k) {
    PyRequest& q = py_requests(k);
    read_items(numbered("CURVE", k, "(PILE GROUP, DEPTH)"), q.pile_group, q.depth);
    q.ndefl = read_count(numbered("CURVE", k, "(NUMBER OF DEFLECTIONS)"),
                         numbered("NUMBER OF DEFLECTIONS OF CURVE", k), q.ndefl,
                         MAX_REQUEST_DEFLECTIONS);
    // A curve with no deflections reads no deflection record at all.
    if (q.ndefl > 0)
      read_items(numbered("CURVE", k, "(DEFLECTIONS)"), reals(q.defl(1), q.ndefl));
  }
}

void read_user_py_curves() {
  begin_section(11, "USER P-Y CURVES");
  read_header();
  user_py_set_count = read_count("THE NUMBER OF SETS", "NUMBER OF P-Y CURVE SETS",
                                 user_py_set_count, MAX_USER_PY_SETS);
  for (int s = 1; s <= user_py_set_count; ++s) {
    // The set record's first item is read and discarded. The count is held in a local and stored
    // only after its check, so the table never holds a count above its limit.
    int unused = 0, curves = user_py_curve_count(s);
    read_items(numbered("SET", s, "(NUMBER OF CURVES)"), unused, curves);
    checked_count(numbered("NUMBER OF CURVES OF SET", s), curves, MAX_USER_PY_CURVES);
    user_py_curve_count(s) = curves;
    for (int c = 1; c <= curves; ++c) {
      std::string curve = numbered("SET", s, "CURVE " + std::to_string(c));
      read_items(curve + " (DEPTH)", user_py_depth(c, s));
      user_py_point_count(c, s) =
          read_count(curve + " (NUMBER OF POINTS)", "NUMBER OF POINTS OF " + curve,
                     user_py_point_count(c, s), MAX_USER_PY_POINTS);
      // Loops on the stored point count, which has already been checked.
      for (int k = 1; k <= user_py_point_count(c, s); ++k)
        read_items(curve + " POINT " + std::to_string(k), user_py_p(k, c, s), user_py_y(k, c, s));
    }
  }
}

// Sections 12 and 13 share their layout: per curve a count record, then one
// record per point with the load (torque) first.
template <int P, int C>
void read_head_curves(int section, std::string_view title, int& count, Arr1<int, C>& points,
                      Arr2<double, P, C>& first, Arr2<double, P, C>& second) {
  begin_section(section, title);
  read_header();
  // The table's column count C is also the limit on curves, and its row count P the limit on
  // points.
  count = read_count("THE NUMBER OF CURVES", "NUMBER OF CURVES", count, C);
  for (int c = 1; c <= count; ++c) {
    int unused = 0, n = points(c);
    read_items(numbered("CURVE", c, "(NUMBER OF POINTS)"), unused, n);
    checked_count(numbered("NUMBER OF POINTS OF CURVE", c), n, P);
    points(c) = n;
    for (int k = 1; k <= n; ++k)
      read_items(numbered("CURVE", c, "POINT " + std::to_string(k)), first(k, c), second(k, c));
  }
}

void read_moment_curvature() {
  begin_section(14, "MOMENT-CURVATURE SETS");
  read_header();
  mc_set_count = read_count("THE NUMBER OF SETS", "NUMBER OF MOMENT-CURVATURE SETS", mc_set_count,
                            MAX_MC_SETS);
  for (int s = 1; s <= mc_set_count; ++s) {
    int unused = 0, curves = mc_curve_count(s);
    read_items(numbered("SET", s, "(NUMBER OF CURVES)"), unused, curves);
    checked_count(numbered("NUMBER OF CURVES OF SET", s), curves, MAX_MC_CURVES);
    mc_curve_count(s) = curves;
    for (int c = 1; c <= curves; ++c) {
      std::string curve = numbered("SET", s, "CURVE " + std::to_string(c));
      read_items(curve + " (AXIAL LOAD)", mc_axial_load(c, s));
      // Two integers read into one word: the second, the point count, remains.
      int n = mc_point_count(c, s);
      read_items(curve + " (NUMBER OF POINTS)", n, n);
      checked_count("NUMBER OF POINTS OF " + curve, n, MAX_MC_POINTS);
      mc_point_count(c, s) = n;
      for (int k = 1; k <= n; ++k)
        read_items(curve + " POINT " + std::to_string(k), mc_moment(k, c, s),
                   mc_curvature(k, c, s));
    }
  }
}

// The first pile group whose R-F-L SET is set s (0: none). The groups of
// section 6 are read before this section.
int first_group_of_rf_set(int s) {
  // Type 2 uses the 2D group tables and any other type uses the 3D ones; section 1 allows only 2
  // and 3.
  const int groups = analysis_type == 2 ? group_count_2d : group_count_3d;
  for (int g = 1; g <= groups; ++g) {
    const int set = analysis_type == 2 ? group_input_2d(g).rfl_set : group_input_3d(g).rfl_set;
    // The first match wins, so the fault names the lowest-numbered group that uses the set.
    if (set == s) return g;
  }
  return 0;
}

void read_depth_rf() {
  begin_section(15, "REDUCTION FACTORS ALONG DEPTH");
  read_header();
  depth_rf_set_count = read_count("THE NUMBER OF SETS", "NUMBER OF REDUCTION-FACTOR SETS",
                                  depth_rf_set_count, MAX_DEPTH_RF_SETS);
  for (int s = 1; s <= depth_rf_set_count; ++s) {
    int unused = 0, n = depth_rf_point_count(s);
    read_items(numbered("SET", s, "(NUMBER OF POINTS)"), unused, n);
    checked_count(numbered("NUMBER OF POINTS OF SET", s), n, MAX_DEPTH_RF_POINTS);
    depth_rf_point_count(s) = n;
    for (int k = 1; k <= n; ++k) {
      read_items(numbered("SET", s, "POINT " + std::to_string(k)), depth_rf_depth(k, s),
                 depth_rf_p_factor(k, s), depth_rf_y_factor(k, s));
      // The soil modulus of a group that uses the set is divided by the
      // Y-FACTOR; a negative factor keeps its formula, 0 and a magnitude
      // whose reciprocal overflows leave no finite modulus.
      const double y_factor = depth_rf_y_factor(k, s);
      // A Y-factor with a finite reciprocal needs no group lookup. A bad factor in a set that no
      // group uses is accepted.
      const int g = finite_reciprocal(y_factor) ? 0 : first_group_of_rf_set(s);
      if (g != 0) {
        fault(STATUS_INPUT_BAD_VALUE,
              numbered("SET", s, "POINT " + std::to_string(k)) + " Y-FACTOR " +
                  divisor_text(y_factor) + " DIVIDES THE SOIL MODULUS OF " +
                  numbered("PILE GROUP", g) + " (R-F-L SET " + std::to_string(s) + ")");
      }
    }
  }
}

void read_soil_movements() {
  begin_section(16, "SOIL MOVEMENTS");
  read_header();
  // Unlike the other sections, the count starts from 0, so a null item means no points.
  int n = read_count("THE NUMBER OF POINTS", "NUMBER OF SOIL-MOVEMENT POINTS", 0,
                     MAX_SOIL_MOVE_POINTS);
  for (int p = 1; p <= n; ++p)
    read_items(numbered("POINT", p), soil_move_depth(p), soil_move_y(p), soil_move_z(p));
  // The input copies are filled only after every point has been read, so a fault partway through
  // leaves them untouched.
  for (int p = 1; p <= n; ++p) {
    soil_move_input_depth(p) = soil_move_depth(p);
    soil_move_input_y(p) = soil_move_y(p);
    soil_move_input_z(p) = soil_move_z(p);
  }
  // The count is stored last; until then the 0 set by read_sections_10_to_17 stays in force.
  soil_move_count = n;
}

void read_export_options() {
  begin_section(17, "CURVE DATA FILE OPTIONS");
  read_header();
  int stations = nsta, switch1 = export_list1_switch, switch2 = export_list2_switch;
  read_items("THE RECORD OF NSTA AND THE LIST SWITCHES", stations, switch1, switch2);
  // The export cuts every pile into NSTA equal intervals.
  check_minimum("NSTA (INTERVALS PER PILE)", stations, 1);
  check_range("NSTA (INTERVALS PER PILE)", stations, 1, MAX_EXPORT_INTERVALS);
  nsta = stations;
  export_list1_switch = switch1;
  export_list2_switch = switch2;
  // Each list is read only when its switch is exactly 1; any other value skips its count and
  // values.
  if (export_list1_switch == 1) {
    export_y_count = read_count("THE COUNT OF THE FIRST LIST", "NUMBER OF EXPORT Y VALUES",
                                export_y_count, MAX_EXPORT_Y_VALUES);
    for (int k = 1; k <= export_y_count; ++k)
      read_items(numbered("EXPORT Y VALUE", k), export_y_values(k));
  }
  if (export_list2_switch == 1) {
    export_list2_count = read_count("THE COUNT OF THE SECOND LIST",
                                    "NUMBER OF VALUES OF THE SECOND LIST", export_list2_count,
                                    MAX_EXPORT_LIST2_VALUES);
    for (int k = 1; k <= export_list2_count; ++k)
      read_items(numbered("SECOND-LIST VALUE", k), export_list2_values(k));
  }
}

}  // namespace

void read_sections_10_to_17() {
  // Sections are read in file order, and each only when its section-1 switch is exactly 1. A
  // skipped section reads no record, so the next present section follows directly.
  if (kpyop == 1) read_py_requests();
  if (user_py_flag == 1) read_user_py_curves();
  if (user_ls_switch == 1)
    read_head_curves(12, "USER LOAD-SETTLEMENT CURVES", user_ls_curve_count, user_ls_point_count,
                     user_ls_load, user_ls_disp);
  if (user_tr_switch == 1)
    read_head_curves(13, "USER TORQUE-ROTATION CURVES", user_tr_curve_count, user_tr_point_count,
                     user_tr_torque, user_tr_rotation);
  if (nonlinear_ei_switch == 1) read_moment_curvature();
  if (depth_rf_switch == 1) read_depth_rf();
  // No soil movement acts in a run without the section.
  soil_move_count = 0;
  if (soil_move_switch == 1) read_soil_movements();
  if (curve_export_switch == 1) read_export_options();
}

}  // namespace orven::input
