// Input data file: the titles and sections 1 to 5 (control items, pile cap,
// load cases, load combinations, distributed-load sets).

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "run/input/input_records.h"
#include "run/input/input_sections.h"
#include "core/labels.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "plate/model_writer.h"

namespace orven::input {
namespace {

// A run of n consecutive integers of a table column, read as one list.
std::span<int> ints(int& first, int n) { return std::span<int>(&first, n); }
std::span<double> reals(double& first, int n) { return std::span<double>(&first, n); }

void read_control_items() {
  begin_section(1, "CONTROL ITEMS");
  read_header();
  // Read into a copy first: the analysis type is checked before anything of
  // the record is stored. A null item keeps the word's earlier value.
  std::array<int, 16> item = {units_code, analysis_type, cap_passive_option, cap_model,
                              user_py_flag, user_ls_switch, user_tr_switch, rf_mode,
                              nonlinear_ei_switch, axial_factor_switch, kpyop, 0,
                              depth_rf_switch, soil_move_switch, curve_export_switch,
                              unformatted_export_switch};
  read_items("THE RECORD OF 16 CONTROL ITEMS", item);
  check_range("ANALYSIS TYPE (ITEM 2)", item[1], 2, 3);
  units_code = item[0];
  analysis_type = item[1];
  cap_passive_option = item[2];
  cap_model = item[3];
  user_py_flag = item[4];
  user_ls_switch = item[5];
  user_tr_switch = item[6];
  rf_mode = item[7];
  nonlinear_ei_switch = item[8];
  axial_factor_switch = item[9];
  kpyop = item[10];
  depth_rf_switch = item[12];
  soil_move_switch = item[13];
  curve_export_switch = item[14];
  unformatted_export_switch = item[15];

  defined_soil_move_y = 1.0;
  defined_soil_move_z = 1.0;
  if (rf_mode == 3)
    read_items("RECORD 1B (DEFINED SOIL MOVEMENTS IN Y AND Z)", defined_soil_move_y,
               defined_soil_move_z);
  tz_export_points = 19;

  // The curve data file is opened in every run, whatever item 15 says, so
  // that it is empty when the export is off.
  rec::Form form = unformatted_export_switch == 0 ? rec::Form::formatted : rec::Form::unformatted;
  const Text<FILE_NAME_LENGTH>& name = run_file_names(SLOT_CURVE_EXPORT_FILE);
  if (!rec::open(CURVE_EXPORT_FILE, name.view(), rec::Access::write, form)) {
    fault(STATUS_RUN_FILE_OPEN_FAULT,
          "THE CURVE DATA FILE (CONTROL-FILE LINE 23) CANNOT BE OPENED: " +
              std::string(name.trimmed()));
  }

  int selector = units_code == 1 ? 1 : (units_code == 2 ? -1 : 0);
  set_report_units(selector);
  set_column_headings(analysis_type);
  stiff_option = 1;
}

// A flexible cap of a spatial run meshes the cap's plan and gives the plate
// its thickness (cap models 1 and 2): a dimension of 0 or below leaves no
// plate (no element area, a torsion load at no radius), and a plate modulus
// of 0 or below no stiffness, or one of the wrong sign.
bool cap_is_plate() { return cap_model >= 1 && analysis_type == 3; }

void check_plate_above_zero(std::string_view what, double value) {
  if (value > 0.0) return;
  fault(STATUS_INPUT_BAD_VALUE, std::string(what) + " " + real_text(value) +
                                    " IS NOT ABOVE 0: THE PLATE OF THE FLEXIBLE CAP (CAP MODEL " +
                                    std::to_string(cap_model) + ") CANNOT USE IT");
}

void check_plate_mesh() {
  if (plate_mesh_nodes(plate_nx, plate_ny) > 0) return;
  const std::string mesh = "RECORD 2C PLATE MESH NX = " + std::to_string(plate_nx) +
                           " BY NY = " + std::to_string(plate_ny) + ": ";
  if (plate_nx < 1 || plate_ny < 1)
    fault(STATUS_INPUT_BAD_VALUE, mesh + "THE MESH COUNTS NX AND NY MUST BE AT LEAST 1");
  fault(STATUS_INPUT_BAD_VALUE, mesh + "THE MESH OF (2NX+1)(NY+1)+(NX+1)NY NODES MAY HOLD AT MOST " +
                                    std::to_string(MAX_PLATE_MESH_NODES) + " NODES");
}

// The plate files print the plate's plan coordinates (its nodes, load and
// pile-head points) and the load steps DT and DTMIN with four decimals in
// fields of 10 columns (F10.4): a flexible cap's values must fit them.
constexpr const char* PLATE_FIELD = "(F10.4)";
constexpr const char* PLATE_FIELD_RANGE = "-9999.9999 TO 99999.9999";

bool fits_plate_field(double v) {
  return rec::format(PLATE_FIELD, v).find('*') == std::string::npos;
}

std::string beyond_plate_field() {
  return "BEYOND THE F10.4 FIELDS OF THE PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL " +
         std::to_string(cap_model) + ": " + PLATE_FIELD_RANGE + ")";
}

// The plan of the mesh runs from its first node to its last along both axes.
void check_plate_plan() {
  PlateMesh mesh;
  if (!plate_mesh(mesh)) return;
  double a[2], b[2];
  mesh.node(1, a[0], b[0]);
  mesh.node(mesh.npoin, a[1], b[1]);
  for (double v : {a[0], a[1], b[0], b[1]}) {
    if (fits_plate_field(v)) continue;
    fault(STATUS_INPUT_BAD_VALUE,
          "RECORD 2C PLATE X0 " + real_text(plate_x0) + " AND Y0 " + real_text(plate_y0) +
              " WITH THE CAP LENGTH AND WIDTH OF RECORD 2A PUT A PLATE NODE AT " + real_text(v) +
              ", " + beyond_plate_field());
  }
}

void check_plate_steps(std::string_view what, double dt, double dtmin) {
  if (!cap_is_plate()) return;
  for (const auto& [name, v] : {std::pair{" DT ", dt}, std::pair{" DTMIN ", dtmin}}) {
    if (!fits_plate_field(v))
      fault(STATUS_INPUT_BAD_VALUE,
            std::string(what) + name + real_text(v) + " IS " + beyond_plate_field());
  }
}

void read_pile_cap() {
  begin_section(2, "PILE CAP");
  read_header();
  read_items("RECORD 2A (CAP LENGTH, WIDTH, THICKNESS)", cap_length, cap_width, cap_thickness);
  if (cap_is_plate()) {
    // The plate of a flexible cap divides by the cap's dimensions: its
    // elements by the length and width, its torsion loads by the smallest of
    // the three (a rigid cap does not).
    const std::pair<const char*, double> dimensions[] = {
        {"LENGTH (YY)", cap_length}, {"WIDTH (ZZ)", cap_width}, {"THICKNESS (XX)", cap_thickness}};
    for (const auto& [name, value] : dimensions) {
      const std::string what = std::string("RECORD 2A CAP ") + name;
      check_plate_above_zero(what, value);
      if (!finite_reciprocal(value))
        fault(STATUS_INPUT_BAD_VALUE, what + " " + divisor_text(value) +
                                          ": THE PLATE OF THE FLEXIBLE CAP (CAP MODEL " +
                                          std::to_string(cap_model) + ") DIVIDES BY IT");
    }
  }
  cap_plan_width = cap_width;
  cap_side_model = 0;
  if (cap_passive_option >= 2) {
    int side = cap_side_model, soil = cap_soil_model, increments = cap_increments;
    read_items("RECORD 2B (CAP LATERAL MODEL, SOIL MODEL, INCREMENTS, K50, F ULT, Y MAX)", side,
               soil, increments, cap_k50, cap_f_ult, cap_y_max);
    // The increments divide the cap into elements only when the cap is
    // modelled by lateral springs, as an extra pile.
    if (side != 0)
      check_range("INCREMENTS OF THE EMBEDDED CAP", increments, 1, MAX_INCREMENTS);
    cap_side_model = side;
    cap_soil_model = soil;
    cap_increments = increments;
  }
  if (cap_model >= 1)
    read_items("RECORD 2C (PLATE X0, Y0, NX, NY, E, NU)", plate_x0, plate_y0, plate_nx, plate_ny,
               plate_e, plate_nu);
  if (cap_is_plate()) {
    check_plate_mesh();
    check_plate_above_zero("RECORD 2C PLATE MODULUS E", plate_e);
    check_plate_plan();
  }
}

void read_load_cases() {
  begin_section(3, "LOAD CASES");
  read_header();
  int n = nlc, env = case_env_switch, option = case_env_print_option, step = case_env_print_step;
  int unused = 0;
  read_items("RECORD 3A (NUMBER OF LOAD CASES AND ENVELOPE OPTIONS)", n, env, option, step,
             unused);
  checked_count("NUMBER OF LOAD CASES", n, MAX_LOAD_CASES);
  nlc = n;
  case_env_switch = env;
  case_env_print_option = option;
  case_env_print_step = step;
  if (case_env_switch > 0)
    read_items("RECORD 3B (25 COLUMNS OF THE CASE ENVELOPES)",
               ints(envelope_columns(1, ENV_CASE_LIST), ENVELOPE_COLUMN_COUNT));

  for (int i = 1; i <= nlc; ++i) {
    auto rec_of = [i](std::string_view r) { return numbered("LOAD CASE", i, r); };
    read_items(rec_of("RECORD A (7 INTEGERS)"), ints(load_case_table(1, i), 7));
    read_items(rec_of("RECORD B (TOLERANCES AND LOAD STEPS)"), reals(case_reals(1, i), 4));
    check_plate_steps(rec_of("RECORD B"), case_reals(CASE_DT, i), case_reals(CASE_DTMIN, i));
    read_name(rec_of("RECORD C (CASE NAME)"), case_names(i));
    read_items(rec_of("RECORD D (7 INTEGERS)"), ints(load_case_table(CASE_LOAD_TYPE, i), 7));
    read_items(rec_of("RECORD E (PRINT OPTIONS, SCALE, ALTERNATE TOLERANCES)"),
               load_case_table(CASE_PRINT_OPTION, i), load_case_table(CASE_PRINT_STEP, i),
               case_reals(CASE_SCALE, i), load_case_table(CASE_ALT_TOL, i),
               case_reals(CASE_ALT_TOL_DEFL, i), case_reals(CASE_ALT_TOL_ROT, i),
               load_case_table(CASE_AXIAL_VARIATION, i), load_case_table(CASE_NOT_ANALYSED, i));
    read_items(rec_of("RECORD F (1 INTEGER)"), load_case_table(23, i));
    read_items(rec_of("RECORD G (25 OUTPUT COLUMNS)"),
               ints(load_case_table(CASE_OUTPUT_COLUMNS, i), OUTPUT_COLUMN_COUNT));

    int nconc = load_case_table(CASE_NCONC, i);
    read_items(rec_of("RECORD H (NUMBER OF CONCENTRATED LOADS)"), nconc);
    checked_count(rec_of("NUMBER OF CONCENTRATED LOADS"), nconc, MAX_CONC_LOADS);
    load_case_table(CASE_NCONC, i) = nconc;
    for (int j = 1; j <= nconc; ++j)
      read_items(rec_of(("CONCENTRATED LOAD " + std::to_string(j))),
                 reals(case_conc_loads(1, j, i), 9));

    int ndist = load_case_table(CASE_NDIST, i);
    read_items(rec_of("RECORD I (NUMBER OF DISTRIBUTED LOADS)"), ndist);
    checked_count(rec_of("NUMBER OF DISTRIBUTED LOADS"), ndist, MAX_DIST_LOADS);
    load_case_table(CASE_NDIST, i) = ndist;
    for (int j = 1; j <= ndist; ++j)
      read_items(rec_of(("DISTRIBUTED LOAD " + std::to_string(j))),
                 ints(dist_load_defs(1, j, i), 6), dist_load_factors(DIST_FACTOR_Y, j, i),
                 dist_load_defs(DIST_SET_Z, j, i), dist_load_factors(DIST_FACTOR_Z, j, i));

    int nlev = load_case_table(CASE_NLEV, i);
    read_items(rec_of("RECORD J (NUMBER OF STIFFNESS ROWS)"), nlev);
    checked_count(rec_of("NUMBER OF STIFFNESS ROWS"), nlev, MAX_STIFF_LEVELS);
    load_case_table(CASE_NLEV, i) = nlev;
    for (int r = 1; r <= nlev; ++r)
      read_items(rec_of(("STIFFNESS ROW " + std::to_string(r))), stiff_levels(r, i));
  }
}

// Record D of each combination, for a refusal of its reduction factors
// once the capacities of the sections are read.
Arr1<int, MAX_LOAD_COMBS> g_record_d;

void read_load_combinations() {
  begin_section(4, "LOAD COMBINATIONS");
  read_header();
  int n = ncomb, env = comb_env_switch, option = comb_env_print_option, step = comb_env_print_step;
  int unused = 0;
  read_items("RECORD 4A (NUMBER OF COMBINATIONS AND ENVELOPE OPTIONS)", n, env, option, step,
             unused);
  checked_count("NUMBER OF LOAD COMBINATIONS", n, MAX_LOAD_COMBS);
  ncomb = n;
  comb_env_switch = env;
  comb_env_print_option = option;
  comb_env_print_step = step;
  if (comb_env_switch > 0)
    read_items("RECORD 4B (25 COLUMNS OF THE COMBINATION ENVELOPES)",
               ints(envelope_columns(1, ENV_COMB_LIST), ENVELOPE_COLUMN_COUNT));

  for (int k = 1; k <= ncomb; ++k) {
    auto rec_of = [k](std::string_view r) { return numbered("COMBINATION", k, r); };
    read_items(rec_of("RECORD A (7 INTEGERS)"), ints(load_comb_table(1, k), 7));
    read_items(rec_of("RECORD B (TOLERANCES AND LOAD STEPS)"), reals(comb_reals(1, k), 4));
    check_plate_steps(rec_of("RECORD B"), comb_reals(COMB_DT, k), comb_reals(COMB_DTMIN, k));
    read_name(rec_of("RECORD C (COMBINATION NAME)"), comb_names(k));
    // The integer of record d stands where the member count goes; record h
    // gives the count that is used.
    int not_used = 0;
    read_items(rec_of("RECORD D (BENDING RF, SHEAR RF)"), comb_reals(COMB_BENDING_RF, k),
               comb_reals(COMB_SHEAR_RF, k), not_used);
    g_record_d(k) = record_number();
    read_items(rec_of("RECORD E (PRINT OPTIONS, ALTERNATE TOLERANCES)"),
               load_comb_table(COMB_PRINT_OPTION, k), load_comb_table(COMB_PRINT_STEP, k),
               load_comb_table(COMB_ALT_TOL, k), comb_reals(COMB_ALT_TOL_DEFL, k),
               comb_reals(COMB_ALT_TOL_ROT, k), load_comb_table(COMB_AXIAL_VARIATION, k),
               load_comb_table(COMB_NOT_ANALYSED, k));
    read_items(rec_of("RECORD F (1 INTEGER)"), load_comb_table(14, k));
    read_items(rec_of("RECORD G (25 OUTPUT COLUMNS)"),
               ints(load_comb_table(COMB_OUTPUT_COLUMNS, k), OUTPUT_COLUMN_COUNT));

    int members = load_comb_table(COMB_NMEMBERS, k);
    read_items(rec_of("RECORD H (NUMBER OF MEMBER LOAD CASES)"), members);
    checked_count(rec_of("NUMBER OF MEMBER LOAD CASES"), members, MAX_COMB_MEMBERS);
    load_comb_table(COMB_NMEMBERS, k) = members;
    for (int m = 1; m <= members; ++m) {
      std::string what = rec_of(("MEMBER " + std::to_string(m)));
      int load_number = comb_members(m, k);
      double factor = comb_factors(m, k);
      read_items(what, load_number, factor);
      check_reference("LOAD NUMBER OF " + what, load_number, nlc, "LOAD CASE");
      comb_members(m, k) = load_number;
      comb_factors(m, k) = factor;
    }
  }
}

void read_dist_load_sets() {
  begin_section(5, "DISTRIBUTED-LOAD SETS");
  read_header();
  int n = dist_set_count;
  read_items("THE NUMBER OF SETS", n);
  checked_count("NUMBER OF DISTRIBUTED-LOAD SETS", n, MAX_DIST_LOAD_SETS);
  dist_set_count = n;
  for (int s = 1; s <= dist_set_count; ++s) {
    int points = dist_set_points(s);
    read_items(numbered("SET", s, "(NUMBER OF POINTS)"), points);
    checked_count(numbered("NUMBER OF POINTS OF SET", s), points, MAX_DIST_SET_POINTS);
    dist_set_points(s) = points;
    for (int k = 1; k <= points; ++k)
      read_items(numbered("SET", s, "POINT " + std::to_string(k)), dist_set_depth(k, s),
                 dist_set_load(k, s));
  }
}

// The capacity of a kind (Mn or Vn) that a ratio divides by: the first
// section of a pile property that a pile group uses whose cross section
// gives it above the guard at its top or its bottom (the ratio is 0 where it
// is not). References that name nothing are refused by the echo.
struct Capacity {
  int property = 0, section = 0, cross_section = 0;
};
Capacity capacity_that_divides(int value) {
  const double guard = sp(1.0E-14f);
  const int groups = input_group_count();
  for (int g = 1; g <= groups; ++g) {
    const int t = input_group_property(g);
    if (t < 1 || t > property_count) continue;
    for (int s = 1; s <= property_input(t).nsect; ++s) {
      const int c = property_sections(s, t).cross_sect;
      if (c < 1 || c > cross_section_count) continue;
      const CrossSectionInput& x = section_input(c);
      if (x.values(value) > guard || x.values(XS_BOTTOM + value) > guard) return {t, s, c};
    }
  }
  return {};
}

}  // namespace

// The moment and shear demand/capacity ratios of a combination's pile
// results are divided by its BENDING RF and SHEAR RF where a section has a
// capacity (Mn, Vn); elsewhere the ratio is 0 and nothing divides. In an
// analysed combination a factor that divides must be at least
// SMALLEST_RATIO_DIVISOR in magnitude.

void check_reduction_factors() {
  for (int k = 1; k <= ncomb; ++k) {
    if (load_comb_table(COMB_NOT_ANALYSED, k) == 1) continue;
    for (int column : {COMB_BENDING_RF, COMB_SHEAR_RF}) {
      const double rf = comb_reals(column, k);
      if (std::fabs(rf) >= SMALLEST_RATIO_DIVISOR) continue;
      const bool bending = column == COMB_BENDING_RF;
      const Capacity c = capacity_that_divides(bending ? XS_MN : XS_VN);
      if (c.property == 0) continue;
      begin_section(4, "LOAD COMBINATIONS");
      fault_at_record(g_record_d(k), STATUS_INPUT_BAD_VALUE,
                      numbered("COMBINATION", k, "RECORD D ") +
                          (bending ? "BENDING RF " : "SHEAR RF ") +
                          (rf == 0.0 ? std::string("0")
                                     : real_text(rf) + " (BELOW 1.0E-30 IN MAGNITUDE)") +
                          ": IT DIVIDES THE " + (bending ? "MOMENT" : "SHEAR") +
                          " DEMAND/CAPACITY RATIO (" + (bending ? "Mn" : "Vn") + " OF " +
                          numbered("CROSS SECTION", c.cross_section) + ", " +
                          numbered("PILE PROPERTY", c.property, "SECTION ") +
                          std::to_string(c.section) + ")");
    }
  }
}

void read_titles() {
  begin_section(0, "");
  std::array<Text<4>, 20> title2;  // not used
  check_read(rec::in(INPUT_DATA_FILE, "(20A4)", run_title), "TITLE 1");
  check_read(rec::in(INPUT_DATA_FILE, "(20A4)", title2), "TITLE 2");
  rec::out(RUN_LOG, "(/,12X,20A4,/,/)", run_title);
  rec::out(RUN_LOG, "(5X,'READING * TITLE AND VERSION')");
}

void read_sections_1_to_5() {
  read_control_items();
  read_pile_cap();
  read_load_cases();
  read_load_combinations();
  read_dist_load_sets();
}

}  // namespace orven::input
