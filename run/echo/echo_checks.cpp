// Checks of the input made by the echo before it prints an item.

#include "run/echo/echo_checks.h"

#include <string>

#include "run/loads.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/sizes.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "soil/user_py.h"

namespace orven::echo {
namespace {

using std::to_string;

std::string one_to(int high) { return high < 1 ? "NONE IS DEFINED" : "1 TO " + to_string(high); }

bool fault(int& status, int code, const std::string& message) {
  report_data_fault(status, code, message);
  return false;
}

std::string case_prefix(int c) {
  return "SECTION 3 (LOAD CASES), LOAD CASE " + to_string(c) + ": ";
}

// The parameters of a target search follow the m level rows; the run reads
// the degree of freedom and, with a target-deflection basis, the iteration
// limit, whose pairs must fit the search table.
bool check_search_rows(int c, int& status) {
  const int nl = load_case_table(CASE_NLEV, c);
  const int m = nl - 12;
  const std::string at = case_prefix(c) + "STIFFNESS ROW ";

  const int dof = truncate_to_int(stiff_levels(m + 2, c));
  const bool planar = analysis_type == 2;
  const bool dof_ok = planar ? (dof == 1 || dof == 2 || dof == 3 || dof == 6)
                             : (dof >= 1 && dof <= CAP_DOF_3D);
  if (!dof_ok) {
    return fault(status, STATUS_INPUT_BAD_VALUE,
                 at + to_string(m + 2) + " (DEGREE OF FREEDOM OF THE TARGET SEARCH) " +
                     to_string(dof) + " IS NOT " + (planar ? "1, 2, 3 OR 6" : "1 TO 6"));
  }
  // The run driver searches for the target with any basis that truncates to
  // a value other than 0 (not only 1), iterating L(m+10) times.
  const int basis = truncate_to_int(stiff_levels(m + 1, c));
  const int iterations = truncate_to_int(stiff_levels(m + 10, c));
  // The first pair of a point is the seed of the case; each iteration adds one.
  constexpr int MAX_SEARCH_ITERATIONS = MAX_TARGET_PAIRS - 1;
  if (basis != 0 && iterations > MAX_SEARCH_ITERATIONS) {
    return fault(status, STATUS_INPUT_BAD_VALUE,
                 at + to_string(m + 10) + " (ITERATION LIMIT OF THE TARGET SEARCH) " +
                     to_string(iterations) + " IS ABOVE THE LIMIT OF " +
                     to_string(MAX_SEARCH_ITERATIONS));
  }
  return true;
}

bool check_stiffness_rows(int c, int& status) {
  const int option = load_case_table(CASE_STIFF_OPTION, c);
  if (option <= 0) return true;
  const int nl = load_case_table(CASE_NLEV, c);
  const bool analysed = load_case_table(CASE_NOT_ANALYSED, c) != 1;
  // A flexible cap hands every solution to the plate model, which gives no
  // cap displacement at the origin: neither a flexibility column of a pushed
  // degree of freedom nor the deflection of a target search exists there.
  if (analysed && analysis_type == 3 && cap_model >= 1) {
    return fault(status, STATUS_INPUT_BAD_VALUE,
                 case_prefix(c) + "STIFFNESS OPTION " + to_string(option) +
                     " CANNOT BE USED WITH A FLEXIBLE CAP (CAP MODEL " + to_string(cap_model) +
                     "): THE STIFFNESS ESTIMATION NEEDS A RIGID CAP (CAP MODEL 0)");
  }
  // Above option 10 the list is the level rows and twelve search parameters;
  // the driver reads them only for a case it analyses.
  constexpr int SEARCH_PARAMETERS = 12;
  if (option > 10 && analysed) {
    if (nl < SEARCH_PARAMETERS + 1) {
      return fault(status, STATUS_INPUT_BAD_VALUE,
                   case_prefix(c) + "THE NUMBER OF STIFFNESS ROWS " + to_string(nl) +
                       " IS BELOW 13, THE LEAST FOR STIFFNESS OPTION " + to_string(option) +
                       " (ONE LEVEL AND 12 SEARCH PARAMETERS)");
    }
    return check_search_rows(c, status);
  }
  // Eleven rows would put the search parameters one row before the list.
  if (nl == SEARCH_PARAMETERS - 1) {
    return fault(status, STATUS_INPUT_BAD_VALUE,
                 case_prefix(c) + "THE NUMBER OF STIFFNESS ROWS 11 IS NOT ALLOWED WITH " +
                     "STIFFNESS OPTION " + to_string(option) + " (0 TO 10, OR 12 AND ABOVE)");
  }
  return true;
}

bool check_dist_loads(int c, int& status) {
  if (!case_loads_are_used(c)) return true;
  const int ndist = load_case_table(CASE_NDIST, c);
  const int groups = input_group_count();
  for (int j = 1; j <= ndist; ++j) {
    const std::string at = case_prefix(c) + "DISTRIBUTED LOAD " + to_string(j) + ": ";
    // A set number of 0 or less means no load in that direction.
    const int set_y = dist_load_defs(DIST_SET_Y, j, c);
    if (set_y > dist_set_count) {
      return fault(status, STATUS_INPUT_BAD_REFERENCE,
                   at + "SET_Y " + to_string(set_y) + " NAMES NO DISTRIBUTED-LOAD SET (" +
                       one_to(dist_set_count) + ")");
    }
    const int set_z = dist_load_defs(DIST_SET_Z, j, c);
    if (analysis_type != 2 && set_z > dist_set_count) {
      return fault(status, STATUS_INPUT_BAD_REFERENCE,
                   at + "SET_Z " + to_string(set_z) + " NAMES NO DISTRIBUTED-LOAD SET (" +
                       one_to(dist_set_count) + ")");
    }
    const int ini = dist_load_defs(DIST_INI_PILE, j, c);
    const int end = dist_load_defs(DIST_END_PILE, j, c);
    const int inc = dist_load_defs(DIST_INC_PILE, j, c);
    int beyond = 0;
    walk_dist_load_groups(ini, end, inc, [&](int g) {
      if (g > groups) beyond = g;
      return beyond == 0;
    });
    if (beyond != 0) {
      return fault(status, STATUS_INPUT_BAD_REFERENCE,
                   at + "INI_PILE " + to_string(ini) + ", END_PILE " + to_string(end) +
                       ", INC_PILE " + to_string(inc) + " LOAD PILE GROUP " + to_string(beyond) +
                       ", WHICH IS NOT DEFINED (" + one_to(groups) + ")");
    }
  }
  return true;
}

}  // namespace

bool case_loads_are_used(int c) {
  if (load_case_table(CASE_NOT_ANALYSED, c) != 1) return true;
  for (int k = 1; k <= ncomb; ++k) {
    if (load_comb_table(COMB_NOT_ANALYSED, k) == 1) continue;
    const int members = load_comb_table(COMB_NMEMBERS, k);
    for (int m = 1; m <= members; ++m)
      if (comb_members(m, k) == c) return true;
  }
  return false;
}

bool check_load_case(int c, int& status) {
  return check_stiffness_rows(c, status) && check_dist_loads(c, status);
}

namespace {

// Sets of an optional input section that this run read: none when its
// switch is off or its count is 0 or less.
int sets_read(int input_switch, int count) { return input_switch == 1 && count > 0 ? count : 0; }

bool check_group(int g, int& status) {
  const bool planar = analysis_type == 2;
  const int prop = input_group_property(g);
  const int py_curve = planar ? group_input_2d(g).py_curve : group_input_3d(g).py_curve;
  const int rfl_set = planar ? group_input_2d(g).rfl_set : group_input_3d(g).rfl_set;
  const std::string at = "SECTION 6 (PILE GROUPS), GROUP " + to_string(g) + ": ";
  if (prop < 1 || prop > property_count) {
    return fault(status, STATUS_INPUT_BAD_REFERENCE,
                 at + "PILE PROP " + to_string(prop) + " NAMES NO PILE PROPERTY (" +
                     one_to(property_count) + ")");
  }
  // Every lookup along the pile needs a section to look in.
  if (property_input(prop).nsect < 1) {
    return fault(status, STATUS_INPUT_BAD_VALUE,
                 at + "PILE PROP " + to_string(prop) + " HAS NO SECTIONS ALONG THE PILE (NSECT " +
                     to_string(property_input(prop).nsect) + ")");
  }
  // A positive P-Y CURVE gives the whole pile the springs of that user set
  // when section 11 is present; 0 or less means no user curves for the pile
  // (a code-5 layer takes |P-Y CURVE| and is checked where it is used).
  const int py_sets = user_py_sets_read();
  if (user_py_flag == 1 && py_curve > py_sets) {
    return fault(status, STATUS_INPUT_BAD_REFERENCE,
                 at + "P-Y CURVE " + to_string(py_curve) + " NAMES NO SET OF USER P-Y CURVES (" +
                     one_to(py_sets) + ")");
  }
  // A set number of 0 or less means no reduction factors along depth.
  const int rf_sets = sets_read(depth_rf_switch, depth_rf_set_count);
  if (depth_rf_switch == 1 && rfl_set > rf_sets) {
    return fault(status, STATUS_INPUT_BAD_REFERENCE,
                 at + "R-F-L SET " + to_string(rfl_set) +
                     " NAMES NO SET OF REDUCTION FACTORS ALONG DEPTH (" + one_to(rf_sets) + ")");
  }
  return true;
}

// The moment-curvature sets of a section, read for the piles of a property
// that a group uses when nonlinear rigidity is on; the second direction in
// a spatial run only. A set number of 0 or less keeps the elastic rigidity.
bool check_section_mc_sets(int t, int s, int& status) {
  if (nonlinear_ei_switch != 1 || !property_used_by_a_group(t)) return true;
  const int sets = sets_read(nonlinear_ei_switch, mc_set_count);
  const PropertySection& x = property_sections(s, t);
  const auto check = [&](const char* name, int set) {
    if (set <= sets) return true;
    return fault(status, STATUS_INPUT_BAD_REFERENCE,
                 "SECTION 7 (PILE PROPERTIES), PILE PROPERTY " + to_string(t) + " SECTION " +
                     to_string(s) + ": " + name + " " + to_string(set) +
                     " NAMES NO MOMENT-CURVATURE SET (" + one_to(sets) + ")");
  };
  if (!check("SET NLEIY", x.set_nlei_y)) return false;
  return analysis_type == 2 || check("SET NLEIZ", x.set_nlei_z);
}

}  // namespace

bool check_group_properties(int& status) {
  const int groups = input_group_count();
  for (int g = 1; g <= groups; ++g)
    if (!check_group(g, status)) return false;
  return true;
}

bool check_section_cross_sections(int& status) {
  for (int t = 1; t <= property_count; ++t) {
    const int nsect = property_input(t).nsect;
    for (int s = 1; s <= nsect; ++s) {
      const int cs = property_sections(s, t).cross_sect;
      if (cs < 1 || cs > cross_section_count) {
        return fault(status, STATUS_INPUT_BAD_REFERENCE,
                     "SECTION 7 (PILE PROPERTIES), PILE PROPERTY " + to_string(t) + " SECTION " +
                         to_string(s) + ": CROSS SECT " + to_string(cs) +
                         " NAMES NO CROSS SECTION (" + one_to(cross_section_count) + ")");
      }
      if (!check_section_mc_sets(t, s, status)) return false;
    }
  }
  return true;
}

}  // namespace orven::echo
