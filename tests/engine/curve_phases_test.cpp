// The curve phases at the end of a run: the mode words before and after,
// TABLE N and the curve data file by the switches, the planar file without
// torsion and with the pi that the t-z records store, and whole runs
// through RARAZU (a spatial one with the spatial solver, a planar one with
// an embedded cap on the driver tests' stand-in solver).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/numbers.h"
#include "engine/tables/tables.h"
#include "tests/engine/driver_support.h"
#include "tests/soil/curve_file_reader.h"
#include "tests/soil/curve_scene.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using curvetest::CurveFile;
using curvetest::read_formatted;
using curvetest::read_unformatted;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CurvePhases : public curvetest::CurveScene {
 protected:
  int run_phases(int saved) {
    open_curve_file();
    int status = 0;
    curve_phases(saved, status);
    return status;
  }
};

// KPYOP and the export switch decide what is written; kpyop ends 0 when it
// was 1 during the phases, kflag always 0.
TEST_F(CurvePhases, ModeWordsAndWhatIsWritten) {
  struct Row {
    const char* what;
    int saved;
    int export_switch;
    bool table_n;
    bool file;
    int kpyop_after;
  };
  const Row rows[] = {
      {"neither", 0, 0, false, false, 0},
      {"curves only, no export", -1, 0, true, false, -1},
      {"curves only, export", -1, 1, true, true, 0},
      {"printed curves and export", 1, 1, true, true, 0},
      {"export only", 0, 1, false, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    curve_export_switch = row.export_switch;
    py_request_count = 1;
    py_requests(1) = PyRequest{1, 4.0, 0, {}};
    kpyop = 0;      // as the solvers leave it
    kflag = 2;
    curve_store_mode = 1;  // an export of an earlier run
    EXPECT_EQ(run_phases(row.saved), 0);
    const std::string rep = report();
    EXPECT_EQ(has(rep, "     * TABLE N *   PRINTED P-Y CURVES"), row.table_n);
    const std::string file = curve_file();
    EXPECT_EQ(!file.empty(), row.file);
    EXPECT_EQ(kpyop, row.kpyop_after);
    EXPECT_EQ(kflag, 0);
    if (row.table_n) {
      // Requests of this run exist only with KPYOP 1; -1 prints none.
      EXPECT_EQ(has(rep, "NUMBER OF CURVES  :    1"), row.saved == 1);
      EXPECT_EQ(has(rep, "NUMBER OF CURVES  :    0"), row.saved == -1);
      // Printed to the report although the earlier export left store mode 1.
      EXPECT_EQ(has(rep, "DEPTH BELOW GS"), row.saved == 1);
    }
    if (row.file) {
      const CurveFile f = read_formatted(file);
      EXPECT_TRUE(f.complete);
      EXPECT_EQ(f.groups.size(), 3u);
      EXPECT_EQ(curve_store_mode, 1);
    }
  }
}

// A planar export: blocks P, Y and T only, and the orientation rows of a
// later group use the pi that the t-z records of an earlier group stored.
TEST_F(CurvePhases, PlanarExportAndThePiItStores) {
  analysis_type = 2;
  pile_table(1).slope = 0.0;
  pile_table(2).slope = 0.0;
  pile_table(3).slope = 0.2;
  shared_consts.pi = 2.0 * std::asin(1.0);
  EXPECT_EQ(run_phases(0), 0);
  const CurveFile f = read_formatted(curve_file());
  ASSERT_TRUE(f.complete);
  EXPECT_EQ(f.analysis_type, 2);
  for (const curvetest::Group& g : f.groups) {
    ASSERT_EQ(g.blocks.size(), 2u);
    EXPECT_EQ(g.blocks[0].kind, 1);
    EXPECT_EQ(g.blocks[1].kind, 2);
    EXPECT_EQ(g.profile.head.size(), 2u);
    EXPECT_EQ(g.profile.intervals[0].section.size(), 4u);
  }
  // Group 1: t = pi / 2 with the echo's pi, cos t about 6.1E-17; group 2:
  // with 3.1415927 (single precision), cos t = -4.371139E-08.
  const double t1 = 2.0 * std::asin(1.0) * 0.5, t2 = sp(3.1415927f) * 0.5;
  EXPECT_NEAR(f.groups[0].profile.rows[0][0], std::cos(t1), 1e-24);
  EXPECT_NEAR(f.groups[1].profile.rows[0][0], std::cos(t2), 1e-16);
  EXPECT_LT(f.groups[1].profile.rows[0][0], -4.3E-08);
  EXPECT_NEAR(f.groups[2].profile.rows[0][1], std::sin(t2 - 0.2), 1e-8);
  EXPECT_NEAR(f.groups[2].profile.rows[1][0], -std::sin(t2 - 0.2), 1e-8);
}

// ---- Whole runs ------------------------------------------------------------------------

std::string load_case(const std::string& name, const std::string& load) {
  return "0 0 0 1 0 100 100\n"
         "1.0E-4 1.0E-5 0.25 0.01\n" +
         name +
         "\n"
         "1 0 0 0 0 0 0\n"
         "0 1 1.0 0 0.0 0.0 0 0\n"
         "0\n"
         "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "1\n" +
         load +
         "\n"
         "0\n"
         "0\n";
}

const char* PROPERTY_AND_SECTION =
    "* SECTION 7 *\n"
    "1\n"
    "0 1\n"
    "20 600.0 1\n"
    "0.0 600.0 1 2.9E7 0 0\n"
    "* SECTION 8 *\n"
    "1\n"
    "0 0 1\n"
    "'PIPE 24 IN x 0.5 IN'\n"
    "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "1.12E7 36.91 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0\n";

// Stiff clay from 10 to 240 over sand to `bottom`.
std::string soil_layers_text(const std::string& bottom) {
  return "* SECTION 9 *\n"
         "2\n"
         "0 3\n"
         "10.0 240.0\n"
         "2 9\n"
         "0.0361 10.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n"
         "0.0361 14.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n"
         "0 4\n"
         "240.0 " +
         bottom +
         "\n"
         "2 9\n"
         "0.0365 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n"
         "0.0365 0.0 37.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
}

// A spatial run in English units: two vertical 24 in piles of 600 in, group 2
// standing 24 in above the ground, one static load case; section 10 asks
// for curves at (group, X): made (1, 100), at or above the ground (2, 12),
// below the tip (1, 650), above the head (1, -10), made with three
// deflections (2, 300), a group that does not exist (3, 100), above the
// soil top (1, 5); the curve data file unformatted with NSTA 4.
std::string spatial_input() {
  std::string s =
      "CURVE PHASES, SPATIAL\n"
      "TWO GROUPS\n"
      "* SECTION 1 *\n"
      "1 3 0 0 0 0 0 0 0 0 1 0 0 0 1 1\n"
      "* SECTION 2 *\n"
      "200.0 100.0 36.0\n"
      "* SECTION 3 *\n"
      "1 0 0 0 0\n";
  s += load_case("LATERAL LOAD", "100000.0 5000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  s += "* SECTION 4 *\n0 0 0 0 0\n* SECTION 5 *\n0\n";
  s +=
      "* SECTION 6 *\n"
      "2\n"
      "2 2 1 0 0 0 0 0\n"
      "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      "0.0 -50.0 0.0 0.0 90.0 0.0\n"
      "2 2 1 0 0 0 0 0\n"
      "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      "0.0 50.0 0.0 0.0 90.0 24.0\n";
  s += PROPERTY_AND_SECTION;
  s += soil_layers_text("1200.0");
  s +=
      "* SECTION 10 *\n"
      "7\n"
      "1 100.0\n0\n"
      "2 12.0\n0\n"
      "1 650.0\n0\n"
      "1 -10.0\n0\n"
      "2 300.0\n3\n0.1 0.5 1.0\n"
      "3 100.0\n0\n"
      "1 5.0\n0\n"
      "* SECTION 17 *\n"
      "4 1 0\n"
      "5\n0.0\n0.1\n0.5\n1.0\n2.0\n";
  return s;
}

std::vector<std::string> plot_records_of_requests(const std::string& plot) {
  std::vector<std::string> out;
  const auto all = test::records(plot);
  size_t at = 0;
  while (at < all.size() && all[at] != "     * GENERATED P-Y CURVES *") ++at;
  if (at + 1 >= all.size()) return out;
  const int count = std::stoi(all[at + 1]);
  at += 2;
  for (int k = 1; k <= count && at < all.size(); ++k) {
    out.push_back(all[at]);
    const int points = std::stoi(all[at].substr(10, 5));
    at += 1 + (points > 0 ? 1 + static_cast<size_t>(points) : 0);
  }
  return out;
}

TEST(CurvePhasesRun, SpatialRunThroughRarazu) {
  ORVEN_REQUIRE_GFORTRAN();
  test::RunFixture run("curve-phases-3d");
  run.write_names();
  run.write_input(spatial_input());
  const int status = run.run();
  const std::string report = run.read_line_file(test::LINE_REPORT);
  ASSERT_EQ(status, 0) << run.read_line_file(test::LINE_RUN_LOG);
  EXPECT_TRUE(has(report, "     * TABLE N *   PRINTED P-Y CURVES"));
  EXPECT_EQ(plot_records_of_requests(run.read_line_file(test::LINE_PLOT)),
            (std::vector<std::string>{"    1    1   17", "    2    2    0", "    3    1    0",
                                      "    4    1    0", "    5    2    3", "    6    3    0",
                                      "    7    1    0"}));
  EXPECT_TRUE(has(report, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,      24.00 IN"));
  EXPECT_TRUE(has(report, "IS BELOW TIP OF REQUIRED PILE,     600.00 IN"));
  EXPECT_TRUE(has(report, "IS ABOVE TOP OF REQUIRED PILE,       0.00 IN"));
  EXPECT_TRUE(has(report, "THE PILE GROUPS ARE NUMBERED 1 TO     2"));
  EXPECT_TRUE(has(report, "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,      10.00 IN"));

  const std::string bytes = run.read_line_file(test::LINE_CURVE_EXPORT);
  const CurveFile f = read_unformatted(bytes);
  ASSERT_TRUE(f.complete);
  EXPECT_EQ(f.npiles, 2);
  EXPECT_EQ(f.analysis_type, 3);
  ASSERT_EQ(f.groups.size(), 2u);
  for (const curvetest::Group& g : f.groups) {
    ASSERT_EQ(g.blocks.size(), 3u);
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(g.blocks[b].kind, b + 1);
      for (const curvetest::Station& s : g.blocks[b].stations) {
        if (s.header[0] == 1) {
          EXPECT_EQ(static_cast<int>(s.points.size()), b == 0 ? 9 : 19);
        }
      }
    }
    // Stations 2 to 4: each the sum of its halves, so above the tip
    // station's half (the last half alone) at the largest deflection.
    const auto& py = g.blocks[0].stations;
    EXPECT_GT(py[3].points.back().p, py[4].points.back().p);
    // The tip station of the t-z block: the pull side is the side
    // resistance alone, the push side adds the tip.
    const auto& tip = g.blocks[1].stations[4];
    ASSERT_EQ(tip.points.size(), 19u);
    EXPECT_GT(tip.points[18].p, -tip.points[0].p);
  }
  // Group 2 stands 24 in above the ground: with intervals of 150 in its
  // first midpoint (75) is below the ground.
  EXPECT_EQ(f.groups[1].blocks[0].stations[0].header[0], 1);

  // gfortran reads the unformatted file with plain sequential reads.
  const test::FortranRun copy =
      test::run_fortran(curvetest::fortran_unformatted_to_formatted(), {{"curves.bin", bytes}});
  ASSERT_TRUE(copy.compiled) << copy.log;
  ASSERT_EQ(copy.status, 0) << copy.log;
  const CurveFile back = read_formatted(copy.out);
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.groups.size(), 2u);
}

// A planar run with an embedded cap (the driver tests' stand-in solver):
// the cap-level curve, the second one refused (another group), above the
// cap top, below the tip; the formatted curve data file without torsion.
std::string planar_input() {
  std::string s =
      "CURVE PHASES, PLANAR\n"
      "EMBEDDED CAP\n"
      "* SECTION 1 *\n"
      "1 2 1 0 0 0 0 0 0 0 1 0 0 0 1 0\n"
      "* SECTION 2 *\n"
      "200.0 100.0 36.0\n"
      "* SECTION 3 *\n"
      "1 0 0 0 0\n";
  s += load_case("LATERAL LOAD", "100000.0 5000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  s += "* SECTION 4 *\n0 0 0 0 0\n* SECTION 5 *\n0\n";
  s +=
      "* SECTION 6 *\n"
      "2\n"
      "2 1 1 0 0 0\n"
      "0.0 72.0 1.0 1.0 1.0\n"
      "36.0 -72.0 0.0 -30.0\n"
      "2 1 1 0 0 0\n"
      "0.0 72.0 1.0 1.0 1.0\n"
      "36.0 72.0 10.0 -30.0\n";
  s += PROPERTY_AND_SECTION;
  s += soil_layers_text("1200.0");
  s +=
      "* SECTION 10 *\n"
      "5\n"
      "1 20.0\n0\n"
      "2 30.0\n0\n"
      "1 0.0\n0\n"
      "2 700.0\n0\n"
      "2 100.0\n2\n0.1 1.0\n"
      "* SECTION 17 *\n"
      "3 0 0\n";
  return s;
}

struct StandInSolvers {
  StandInSolvers() {
    driver_test::reset_tables();
    solver_hooks() = SolverHooks{&driver_test::linear_solve_2d, &driver_test::linear_solve_3d};
  }
  ~StandInSolvers() { reset_solver_hooks(); }
};

TEST(CurvePhasesRun, PlanarRunWithAnEmbeddedCap) {
  StandInSolvers solvers;
  test::RunFixture run("curve-phases-2d");
  run.write_names();
  run.write_input(planar_input());
  const int status = run.run();
  ASSERT_EQ(status, 0) << run.read_line_file(test::LINE_RUN_LOG);
  const std::string report = run.read_line_file(test::LINE_REPORT);
  EXPECT_EQ(plot_records_of_requests(run.read_line_file(test::LINE_PLOT)),
            (std::vector<std::string>{"    1    1   17", "    2    2    0", "    3    1    0",
                                      "    4    2    0", "    5    2    2"}));
  EXPECT_TRUE(has(report, "AT PILE CAP LEVEL, DEPTH  =     20.00 IN"));
  EXPECT_TRUE(has(report, "AT PILE CAP LEVEL CAN BE PRINTED"));
  EXPECT_TRUE(has(report, "IS ABOVE TOP OF PILE CAP,       0.00 IN"));
  EXPECT_TRUE(has(report, "IS BELOW TIP OF REQUIRED PILE,     636.00 IN"));

  const CurveFile f = read_formatted(run.read_line_file(test::LINE_CURVE_EXPORT));
  ASSERT_TRUE(f.complete);
  EXPECT_EQ(f.analysis_type, 2);
  ASSERT_EQ(f.groups.size(), 2u);
  for (const curvetest::Group& g : f.groups) {
    EXPECT_EQ(g.blocks.size(), 2u);
    EXPECT_EQ(g.profile.nsta, 3);
    // The default 17 points without a first list.
    for (const curvetest::Station& s : g.blocks[0].stations) {
      if (s.header[0] == 1) {
        EXPECT_EQ(s.header[1], 33);
      }
    }
  }
  // Group 2's batter of 10 degrees with the pi of group 1's t-z records.
  const double t = sp(3.1415927f) * 0.5 - 10.0 * (2.0 * std::asin(1.0)) / 180.0;
  EXPECT_NEAR(f.groups[1].profile.rows[0][0], std::cos(t), 1e-8);
}

}  // namespace
}  // namespace orven
