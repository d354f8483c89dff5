#pragma once
// The elastic planar pile world of planar_fixture.h with every output unit
// of a solution open on files in a temporary folder, the run's file names
// set and the labels of the units system filled, for the tests of what a
// planar solution writes after its iteration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_2d.h"
#include "tests/planar/planar_fixture.h"
#include "tests/spatial/results_support.h"
#include "tests/support/temp_dir.h"

namespace orven::test {

class PlanarResultsWorld : public ::testing::Test {
 protected:
  void SetUp() override { build(3); }
  void TearDown() override {
    rec::reset_for_tests();
    user_springs_seam = nullptr;  // later runs use the engine's own curves
  }

  // `groups` fixed-head vertical piles in a row along Y at HOR = 48 (g - 2),
  // every output unit open, English labels, the planar column headings.
  void build(int groups) {
    set_up_planar_world(pile, groups);
    for (int g = 1; g <= groups; ++g) place_planar_head(g, 0.0, 48.0 * (g - 2));
    // A 24 in pipe, so that the stresses are numbers.
    Section& sec = section_table(1, 1);
    sec.diam_top = sec.diam_bot = DIAMETER;
    sec.area_top = sec.area_bot = AREA;
    sec.iz_top = sec.iz_bot = INERTIA;
    dir.clear();
    for (const UnitFile& f : OUTPUT_UNITS)
      rec::open(f.unit, (dir / f.name).string(), rec::Access::write);
    run_file_names(SLOT_WARNINGS_SCRATCH).set((dir / "warnings").string());
    run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
    run_file_names(SLOT_PROGRESS_FILE).set((dir / "progress").string());
    run_file_names(SLOT_STOP_REQUEST_FILE).set((dir / "stop").string());
    run_file_names(SLOT_POINT_RESULTS_SCRATCH).set((dir / "points").string());
    run_file_names(SLOT_CURVE_RESULTS_SCRATCH).set((dir / "curves").string());
    set_report_units(1);
    set_column_headings(2);
    env_first_flag = 1;
    clear_envelopes();
    for (int c = 1; c <= 25; ++c) load_case_table(CASE_OUTPUT_COLUMNS + c - 1, 1) = 1;
  }

  void load(double x, double y, double m) {
    cap_load.fill(0.0);
    cap_load(1) = x;
    cap_load(2) = y;
    cap_load(3) = m;
  }

  int solve() {
    int comb = 0, flag = 0, status = 0;
    solve_cap_2d(comb, flag, status, load_out, disp_out);
    return status;
  }

  // Content of an output file so far (its unit flushed).
  std::string file(const char* name) {
    for (const UnitFile& f : OUTPUT_UNITS)
      if (std::string(f.name) == name) rec::flush(f.unit);
    return read_file(dir / name);
  }
  std::vector<std::string> lines(const char* name) { return text_lines(file(name)); }
  std::vector<std::string> profile_lines() { return text_lines(read_file(dir / "profile")); }

  static constexpr double DIAMETER = 24.0, AREA = 36.91, INERTIA = 2549.3;
  ElasticPile pile;
  TempDir dir{"results2d"};
  double load_out[6] = {-1, -1, -1, -1, -1, -1}, disp_out[6] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace orven::test
