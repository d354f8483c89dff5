// The examples read by an independent gfortran program that follows the
// record sequence of the sections with gfortran's list-directed input:
// it must reach the end of each file exactly after the last section, and
// the counts, names and sums of every value it read must match the tables.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "tests/run/input/input_test_support.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using namespace testing_input;

// The sums the oracle forms, from the tables.
void table_sums(double& reals, long& ints) {
  // Both totals are passed by reference, so they are reset here; otherwise whatever the caller
  // held would be added into the sums.
  reals = 0.0;
  ints = 0;
  for (int i = 1; i <= nlc; ++i) {
    // Integer columns 1 to 14 and 18 to 22 of each load case are summed; columns 15 to 17 are left
    // out of the integer total.
    for (int c = 1; c <= 14; ++c) ints += load_case_table(c, i);
    for (int c = 18; c <= 22; ++c) ints += load_case_table(c, i);
    for (int c = 1; c <= 7; ++c) reals += case_reals(c, i);
    // The concentrated-load, distributed-load and stiffness-level loops run as many times as the
    // case's own counts in the table, so a count of 0 adds nothing.
    for (int j = 1; j <= load_case_table(CASE_NCONC, i); ++j)
      for (int c = 1; c <= 9; ++c) reals += case_conc_loads(c, j, i);
    for (int j = 1; j <= load_case_table(CASE_NDIST, i); ++j)
      reals += dist_load_factors(1, j, i) + dist_load_factors(2, j, i);
    for (int r = 1; r <= load_case_table(CASE_NLEV, i); ++r) reals += stiff_levels(r, i);
  }
  for (int k = 1; k <= ncomb; ++k)
    for (int m = 1; m <= load_comb_table(COMB_NMEMBERS, k); ++m) {
      ints += comb_members(m, k);
      reals += comb_factors(m, k);
    }
  for (int s = 1; s <= dist_set_count; ++s)
    for (int k = 1; k <= dist_set_points(s); ++k) reals += dist_set_depth(k, s) + dist_set_load(k, s);
  // Only analysis type 2 sums the planar group table; any other value sums the spatial one, and
  // the two tables add different fields.
  if (analysis_type == 2) {
    for (int g = 1; g <= group_count_2d; ++g) {
      const GroupInput2D& p = group_input_2d(g);
      ints += p.connect + p.no_of_pile + p.pile_prop + p.py_curve + p.ls_curve + p.rfl_set;
      reals += p.spring + p.spacing + p.p_factor + p.y_factor + p.fact_axial_load + p.vert + p.hor +
               p.slope + p.ground;
    }
  } else {
    for (int g = 1; g <= group_count_3d; ++g) {
      const GroupInput3D& p = group_input_3d(g);
      ints += p.connecty + p.connectz + p.pile_prop + p.py_curve + p.ls_curve + p.tr_curve +
              p.rfl_set + p.unused;
      reals += p.sp_y + p.sp_z + p.p_factor_y + p.y_factor_y + p.p_factor_z + p.y_factor_z +
               p.fact_ax_ld + p.cor_x + p.cor_y + p.cor_z + p.alpha + p.beta + p.ground;
    }
  }
  for (int t = 1; t <= property_count; ++t)
    for (int s = 1; s <= property_input(t).nsect; ++s)
      reals += property_sections(s, t).from + property_sections(s, t).to + property_sections(s, t).e;
  for (int c = 1; c <= cross_section_count; ++c) {
    for (int v = 1; v <= 17; ++v) reals += section_input(c).values(v);
    // Values 19 to 36 are added only for a tapered section (taper 1 or more); value 18 is never
    // added, whether or not the section is tapered.
    if (section_input(c).taper >= 1)
      for (int v = 19; v <= 36; ++v) reals += section_input(c).values(v);
  }
  for (int l = 1; l <= soil_layer_count; ++l)
    for (int r = 1; r <= soil_layer_input(l).nrows; ++r)
      for (int v = 1; v <= soil_layer_input(l).nvalues; ++v) reals += soil_layer_input(l).values(v, r);
  // Each optional section below is summed only when its switch is exactly 1, so values left in a
  // switched-off table from an earlier run do not enter the totals.
  if (kpyop == 1)
    for (int k = 1; k <= py_request_count; ++k)
      for (int d = 1; d <= py_requests(k).ndefl; ++d) reals += py_requests(k).defl(d);
  if (user_py_flag == 1)
    for (int s = 1; s <= user_py_set_count; ++s)
      for (int c = 1; c <= user_py_curve_count(s); ++c)
        for (int k = 1; k <= user_py_point_count(c, s); ++k)
          reals += user_py_p(k, c, s) + user_py_y(k, c, s);
  if (user_ls_switch == 1)
    for (int c = 1; c <= user_ls_curve_count; ++c)
      for (int k = 1; k <= user_ls_point_count(c); ++k) reals += user_ls_load(k, c) + user_ls_disp(k, c);
  if (user_tr_switch == 1)
    for (int c = 1; c <= user_tr_curve_count; ++c)
      for (int k = 1; k <= user_tr_point_count(c); ++k)
        reals += user_tr_torque(k, c) + user_tr_rotation(k, c);
  if (nonlinear_ei_switch == 1)
    for (int s = 1; s <= mc_set_count; ++s)
      for (int c = 1; c <= mc_curve_count(s); ++c)
        for (int k = 1; k <= mc_point_count(c, s); ++k) reals += mc_moment(k, c, s) + mc_curvature(k, c, s);
  if (depth_rf_switch == 1)
    for (int s = 1; s <= depth_rf_set_count; ++s)
      for (int k = 1; k <= depth_rf_point_count(s); ++k)
        reals += depth_rf_depth(k, s) + depth_rf_p_factor(k, s) + depth_rf_y_factor(k, s);
  for (int p = 1; p <= soil_move_count; ++p)
    reals += soil_move_input_depth(p) + soil_move_input_y(p) + soil_move_input_z(p);
  // Both export lists sit under the curve-export switch, and each list also needs its own switch
  // to be 1.
  if (curve_export_switch == 1) {
    if (export_list1_switch == 1)
      for (int k = 1; k <= export_y_count; ++k) reals += export_y_values(k);
    if (export_list2_switch == 1)
      for (int k = 1; k <= export_list2_count; ++k) reals += export_list2_values(k);
  }
}

// Returns an empty map if the Fortran source fails to compile or the run exits with a nonzero
// status; the missing END key then fails the caller's first assertion.
std::map<std::string, std::string> run_oracle(const InputHarness& h, const std::string& text) {
  const std::string source =
      read_file(fs::path(ORVEN_SOURCE_DIR) / "tests/run/input/fixtures/read_input_data.f90");
  test::write_file(h.path("input.dat"), text);
  const test::FortranRun run = test::run_fortran_in(h.path(""), source);
  std::map<std::string, std::string> out;
  if (!run.compiled || run.status != 0) return out;
  std::istringstream in(run.out);
  // Each output line is split at its first space into a key and the rest of the line; a line with
  // no space gives an empty value, and a repeated key keeps its last value.
  for (std::string line; std::getline(in, line);) {
    auto sp = line.find(' ');
    out[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  return out;
}

TEST(InputGfortran, ExamplesReadAsGfortranReadsThem) {
  ORVEN_REQUIRE_GFORTRAN();
  // Every input data file of the examples folder, so that a new one is
  // read here too.
  std::set<std::string> names;
  // The set orders the file names, so the files are always visited in the same order whatever
  // order the directory listing gives.
  for (const auto& entry : fs::directory_iterator(fs::path(ORVEN_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".dat") names.insert(entry.path().filename().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A fresh harness for each file gives a new temporary directory, and its destructor resets the
    // records after the file is done.
    InputHarness h;
    const std::string text = example(name.c_str());
    auto oracle = run_oracle(h, text);
    // The oracle runs first, so a file it cannot read to the end fails before the reader itself is
    // run.
    ASSERT_TRUE(oracle.count("END")) << "the oracle did not reach the end of the file";
    ASSERT_EQ(h.read(text), STATUS_OK) << h.run_log();
    EXPECT_EQ(std::stoi(oracle["nlc"]), nlc);
    EXPECT_EQ(std::stoi(oracle["ncomb"]), ncomb);
    // The oracle reports a single group count, so it is compared with whichever table the analysis
    // type selects.
    EXPECT_EQ(std::stoi(oracle["groups"]), analysis_type == 2 ? group_count_2d : group_count_3d);
    EXPECT_EQ(std::stoi(oracle["layers"]), soil_layer_count);
    EXPECT_EQ(oracle["last_case_name"], std::string(case_names(nlc).trimmed()));
    EXPECT_EQ(oracle["last_section_name"], std::string(section_input(cross_section_count).name.trimmed()));
    double reals = 0.0;
    long ints = 0;
    table_sums(reals, ints);
    EXPECT_EQ(std::stol(oracle["sum_ints"]), ints);
    double expected = std::stod(oracle["sum_reals"]);
    // The tolerance is relative; for example, an expected sum of 1.0E6 allows a difference of
    // 1.0E-6, and an expected sum of 0 requires an exact match.
    EXPECT_NEAR(reals, expected, 1e-12 * std::fabs(expected));
  }
}

}  // namespace
}  // namespace orven
