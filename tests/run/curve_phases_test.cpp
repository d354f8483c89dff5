// The curve phases at the end of a run: the mode words before and after,
// TABLE N and the curve data file by the switches, the planar file without
// torsion and with the pi that the t-z records store, and whole runs
// through RARAZU (a spatial one with the spatial solver, a planar one with
// an embedded cap on the driver tests' stand-in solver).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/driver.h"
#include "core/numbers.h"
#include "core/tables/tables.h"
#include "tests/run/driver_support.h"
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

const char* STIFF_CLAY_LAYER =
    "0 3\n"
    "10.0 240.0\n"
    "2 9\n"
    "0.0361 10.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n"
    "0.0361 14.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n";

std::string sand_layer(int code, const std::string& top, const std::string& bottom) {
  return "0 " + std::to_string(code) + "\n" + top + " " + bottom +
         "\n"
         "2 9\n"
         "0.0365 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n"
         "0.0365 0.0 37.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
}

// The deflections of the exported p-y curves, and of the printed curves
// that give their halves.
const double EXPORT_YS[5] = {0.0, 0.1, 0.5, 1.0, 2.0};
const char* EXPORT_LIST = "5\n0.0\n0.1\n0.5\n1.0\n2.0\n";
const char* REQUEST_DEFLECTIONS = "5\n0.0 0.1 0.5 1.0 2.0\n";

// A spatial run in English units: two vertical 24 in piles of 600 in (heads
// at X 0, group 2 standing 24 in above the ground), stiff clay from 10 to
// 240, a layer of user p-y curves to 300 and sand to 600, the tips; one
// static load case. Section 10 asks for curves at (group, X): at the four
// export midpoints of group 1 (75, 225, 375, 525) with the export's five
// deflections; at or above the ground (2, 12); below the tip (1, 650);
// above the head (1, -10); a group that does not exist (3, 100); above the
// soil top (1, 5); at the soil bottom (1, 600); in the user-curve layer
// (1, 270), at its top (1, 240) and at its bottom (2, 300); with the
// default points (2, 400). The
// curve data file unformatted with NSTA 4 (dz 150).
std::string spatial_input() {
  std::string s =
      "CURVE PHASES, SPATIAL\n"
      "TWO GROUPS\n"
      "* SECTION 1 *\n"
      "1 3 0 0 1 0 0 0 0 0 1 0 0 0 1 1\n"
      "* SECTION 2 *\n"
      "200.0 100.0 36.0\n"
      "* SECTION 3 *\n"
      "1 0 0 0 0\n";
  s += load_case("LATERAL LOAD", "100000.0 5000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  s += "* SECTION 4 *\n0 0 0 0 0\n* SECTION 5 *\n0\n";
  s +=
      "* SECTION 6 *\n"
      "2\n"
      "2 2 1 -1 0 0 0 0\n"
      "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      "0.0 -50.0 0.0 0.0 90.0 0.0\n"
      "2 2 1 -1 0 0 0 0\n"
      "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
      "0.0 50.0 0.0 0.0 90.0 24.0\n";
  s += PROPERTY_AND_SECTION;
  s += "* SECTION 9 *\n3\n";
  s += STIFF_CLAY_LAYER;
  s += sand_layer(5, "240.0", "300.0");
  s += sand_layer(4, "300.0", "600.0");
  s += "* SECTION 10 *\n14\n";
  for (const char* x : {"75.0", "225.0", "375.0", "525.0"})
    s += std::string("1 ") + x + "\n" + REQUEST_DEFLECTIONS;
  s +=
      "2 12.0\n0\n"
      "1 650.0\n0\n"
      "1 -10.0\n0\n"
      "3 100.0\n0\n"
      "1 5.0\n0\n"
      "1 600.0\n0\n"
      "1 270.0\n0\n"
      "1 240.0\n0\n"
      "2 300.0\n0\n"
      "2 400.0\n0\n";
  s +=
      "* SECTION 11 *\n"
      "1\n"
      "0 2\n"
      "0.0\n3\n0.0 0.0\n2000.0 0.5\n4000.0 2.0\n"
      "1200.0\n3\n0.0 0.0\n8000.0 0.5\n16000.0 2.0\n";
  s += "* SECTION 17 *\n4 1 0\n";
  s += EXPORT_LIST;
  return s;
}

// The printed curves of the plot file after its heading: per request its
// record (k, g, points) and, for a curve that is made, its points after the
// depth record.
struct PlotCurve {
  std::string record;
  std::vector<std::pair<double, double>> points;  // (y, p)
};

std::vector<PlotCurve> plot_curves(const std::string& plot) {
  std::vector<PlotCurve> out;
  const auto all = test::records(plot);
  size_t at = 0;
  while (at < all.size() && all[at] != "     * GENERATED P-Y CURVES *") ++at;
  if (at + 1 >= all.size()) {
    ADD_FAILURE() << "no printed curves";
    return out;
  }
  const int count = std::stoi(all[at + 1]);
  at += 2;
  for (int k = 1; k <= count; ++k) {
    if (at >= all.size() || all[at].size() != 15) {
      ADD_FAILURE() << "plot record of request " << k;
      return out;
    }
    PlotCurve c;
    c.record = all[at++];
    const int points = std::stoi(c.record.substr(10, 5));
    if (points > 0) ++at;  // the depth record
    for (int i = 0; i < points; ++i, ++at) {
      if (at >= all.size() || all[at].size() != 32) {
        ADD_FAILURE() << "point " << i + 1 << " of request " << k;
        return out;
      }
      c.points.emplace_back(std::stod(all[at].substr(0, 16)), std::stod(all[at].substr(16)));
    }
    out.push_back(c);
  }
  EXPECT_EQ(at, all.size());
  return out;
}

std::vector<std::string> plot_records(const std::vector<PlotCurve>& curves) {
  std::vector<std::string> out;
  for (const PlotCurve& c : curves) out.push_back(c.record);
  return out;
}

// The layout of every block of the file: kinds, counts, station numbers and
// coordinates (head + (i - 1) dz), record counts by the curve headers and
// the symmetry of every spring.
void expect_blocks(const CurveFile& f, int analysis_type, int nsta, double dz,
                   const std::vector<double>& heads, int py_records) {
  ASSERT_TRUE(f.complete);
  EXPECT_EQ(f.npiles, static_cast<int>(heads.size()));
  EXPECT_EQ(f.analysis_type, analysis_type);
  EXPECT_EQ(f.units, 1);
  ASSERT_EQ(f.groups.size(), heads.size());
  const size_t blocks = analysis_type == 3 ? 3 : 2;
  for (size_t n = 0; n < heads.size(); ++n) {
    const int g = static_cast<int>(n) + 1;
    SCOPED_TRACE("group " + std::to_string(g));
    const curvetest::Group& gr = f.groups[n];
    EXPECT_EQ(gr.profile.g, g);
    EXPECT_EQ(gr.profile.nsta, nsta);
    EXPECT_EQ(gr.profile.kind, 0);
    EXPECT_EQ(gr.profile.length, 600.0);
    ASSERT_EQ(gr.profile.intervals.size(), static_cast<size_t>(nsta));
    for (int i = 1; i <= nsta; ++i) {
      EXPECT_EQ(gr.profile.intervals[i - 1].i, i);
      EXPECT_DOUBLE_EQ(gr.profile.intervals[i - 1].xm, heads[n] + (i - 0.5) * dz);
      EXPECT_EQ(gr.profile.intervals[i - 1].section[0], 24.0);
    }
    ASSERT_EQ(gr.blocks.size(), blocks);
    for (size_t b = 0; b < blocks; ++b) {
      const curvetest::Block& bl = gr.blocks[b];
      EXPECT_EQ(bl.g, g);
      EXPECT_EQ(bl.kind, static_cast<int>(b) + 1);
      ASSERT_EQ(bl.count, nsta + 1);
      for (int i = 1; i <= nsta + 1; ++i) {
        const curvetest::Station& st = bl.stations[i - 1];
        const std::string what = "block " + std::to_string(b + 1) + " station " + std::to_string(i);
        EXPECT_EQ(st.i, i) << what;
        EXPECT_DOUBLE_EQ(st.x, heads[n] + (i - 1) * dz) << what;
        EXPECT_EQ(st.header.size(), b == 0 ? 3u : 2u) << what;
        if (st.header[0] == 1) {
          EXPECT_EQ(st.header[1], b == 0 ? py_records : 19) << what;
          curvetest::expect_symmetric(st, b == 1 && i == nsta + 1, what);
        } else {
          EXPECT_EQ(st.header[1], 0) << what;
        }
      }
    }
  }
}

// Station i of a p-y block of NSTA intervals holds the halves (p x dz / 2)
// of the curves printed at the midpoints of the intervals next to it.
void expect_py_halves(const curvetest::Block& py, const std::vector<PlotCurve>& mid, double dz) {
  const int nsta = static_cast<int>(mid.size());
  for (int i = 1; i <= nsta + 1; ++i) {
    const auto push = curvetest::push_side(py.stations[i - 1]);
    ASSERT_EQ(push.size(), 5u) << "station " << i;
    for (int j = 0; j < 5; ++j) {
      double expected = 0.0;
      if (i >= 2) expected += mid[i - 2].points[j].second * dz * 0.5;
      if (i <= nsta) expected += mid[i - 1].points[j].second * dz * 0.5;
      EXPECT_EQ(push[j].y, EXPORT_YS[j]);
      // The printed points carry eight significant digits.
      EXPECT_TRUE(curvetest::near_rel(push[j].p, expected, 2e-7)) << "station " << i << " y " << push[j].y;
    }
  }
}

// The tip station of a t-z block: its pull side mirrors the side half-curve
// of the last interval; its push side adds the tip's q-w curve, which is 0
// at no movement, then positive and growing.
void expect_tip_on_push_side(const curvetest::Station& tip) {
  ASSERT_EQ(tip.points.size(), 19u);
  double last = 0.0;
  for (int j = 1; j <= 10; ++j) {
    const double push = tip.points[9 + j - 1].p;
    const double side = j == 1 ? tip.points[9].p : -tip.points[10 - j].p;
    const double q = push - side;
    if (j == 1) {
      EXPECT_EQ(q, 0.0);
    } else {
      EXPECT_GT(q, 0.0) << j;
      EXPECT_GE(q, last) << j;
    }
    last = q;
  }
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
  const auto curves = plot_curves(run.read_line_file(test::LINE_PLOT));
  EXPECT_EQ(plot_records(curves),
            (std::vector<std::string>{"    1    1    5", "    2    1    5", "    3    1    5",
                                      "    4    1    5", "    5    2    0", "    6    1    0",
                                      "    7    1    0", "    8    3    0", "    9    1    0",
                                      "   10    1    0", "   11    1    0", "   12    1    0",
                                      "   13    2    0", "   14    2   17"}));
  EXPECT_TRUE(has(report, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,      24.00 IN"));
  EXPECT_TRUE(has(report, "IS BELOW TIP OF REQUIRED PILE,     600.00 IN"));
  EXPECT_TRUE(has(report, "IS ABOVE TOP OF REQUIRED PILE,       0.00 IN"));
  EXPECT_TRUE(has(report, "THE PILE GROUPS ARE NUMBERED 1 TO     2"));
  EXPECT_TRUE(has(report, "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,      10.00 IN"));
  EXPECT_TRUE(has(report, "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,     600.00 IN"));
  for (const char* x : {"    270.00 IN,", "    240.00 IN,", "    300.00 IN,"})
    EXPECT_TRUE(has(report, std::string("CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ") + x +
                                "\n         IS WITHIN LAYER   2, WHICH IS SET AS USER DEFINED P-Y CURVES"))
        << x;

  const std::string bytes = run.read_line_file(test::LINE_CURVE_EXPORT);
  const CurveFile f = read_unformatted(bytes);
  expect_blocks(f, 3, 4, 150.0, {0.0, 0.0}, 9);
  // Curve headers of group 1: clay at midpoints 75 and 225, sand at 375 and
  // 525 (no midpoint in the user-curve layer); the tip repeats the last code. Every midpoint of both groups lies
  // below the ground.
  const int codes[5] = {3, 3, 4, 4, 4};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(f.groups[0].blocks[0].stations[i - 1].header, (std::vector<int>{1, 9, codes[i - 1]}));
    for (const curvetest::Group& g : f.groups)
      for (size_t b = 1; b < 3; ++b) EXPECT_EQ(g.blocks[b].stations[i - 1].header[0], 1);
  }
  // The halves of group 1's p-y springs are the curves printed at its
  // midpoints: the stored and the printed curves of one generator.
  ASSERT_EQ(curves.size(), 14u);
  expect_py_halves(f.groups[0].blocks[0], {curves[0], curves[1], curves[2], curves[3]}, 150.0);
  for (const curvetest::Group& g : f.groups) expect_tip_on_push_side(g.blocks[1].stations[4]);

  // gfortran reads the unformatted file with plain sequential reads and
  // writes it in the formatted layouts: the same items.
  const test::FortranRun copy =
      test::run_fortran(curvetest::fortran_unformatted_to_formatted(), {{"curves.bin", bytes}});
  ASSERT_TRUE(copy.compiled) << copy.log;
  ASSERT_EQ(copy.status, 0) << copy.log;
  const CurveFile back = read_formatted(copy.out);
  expect_blocks(back, 3, 4, 150.0, {0.0, 0.0}, 9);
  ASSERT_EQ(back.groups.size(), 2u);
  for (size_t g = 0; g < 2; ++g)
    for (size_t b = 0; b < 3; ++b)
      for (size_t i = 0; i < 5; ++i) {
        const auto& a = f.groups[g].blocks[b].stations[i];
        const auto& c = back.groups[g].blocks[b].stations[i];
        EXPECT_EQ(a.header, c.header);
        ASSERT_EQ(a.points.size(), c.points.size());
        for (size_t k = 0; k < a.points.size(); ++k) {
          // G15.8: eight significant digits.
          EXPECT_TRUE(curvetest::near_rel(c.points[k].y, a.points[k].y, 6e-8));
          EXPECT_TRUE(curvetest::near_rel(c.points[k].p, a.points[k].p, 6e-8));
        }
      }
}

// A planar run with an embedded cap (the driver tests' stand-in solver; the
// curves do not depend on the solution): heads at X 36 embedded 30 below
// the ground, cap thickness 36. Section 10: the cap-level curve (1, 20),
// the second one refused (another group, 30), above the cap top (1, 0),
// below the tip (2, 700), made with two deflections (2, 100), at or above
// the ground (1, 3), a group that does not exist (5, 100), and the three
// export midpoints of group 1 (136, 336, 536) with the export's
// deflections. The curve data file formatted, NSTA 3 (dz 200).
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
  s += "* SECTION 9 *\n2\n";
  s += STIFF_CLAY_LAYER;
  s += sand_layer(4, "240.0", "1200.0");
  s +=
      "* SECTION 10 *\n"
      "10\n"
      "1 20.0\n0\n"
      "2 30.0\n0\n"
      "1 0.0\n0\n"
      "2 700.0\n0\n"
      "2 100.0\n2\n0.1 1.0\n"
      "1 3.0\n0\n"
      "5 100.0\n0\n";
  for (const char* x : {"136.0", "336.0", "536.0"})
    s += std::string("1 ") + x + "\n" + REQUEST_DEFLECTIONS;
  s += "* SECTION 17 *\n3 1 0\n";
  s += EXPORT_LIST;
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
  const auto curves = plot_curves(run.read_line_file(test::LINE_PLOT));
  EXPECT_EQ(plot_records(curves),
            (std::vector<std::string>{"    1    1   17", "    2    2    0", "    3    1    0",
                                      "    4    2    0", "    5    2    2", "    6    1    0",
                                      "    7    5    0", "    8    1    5", "    9    1    5",
                                      "   10    1    5"}));
  EXPECT_TRUE(has(report, "AT PILE CAP LEVEL, DEPTH  =     20.00 IN"));
  EXPECT_TRUE(has(report, "AT PILE CAP LEVEL CAN BE PRINTED"));
  EXPECT_TRUE(has(report, "IS ABOVE TOP OF PILE CAP,       0.00 IN"));
  EXPECT_TRUE(has(report, "IS BELOW TIP OF REQUIRED PILE,     636.00 IN"));
  EXPECT_TRUE(has(report, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       6.00 IN"));
  EXPECT_TRUE(has(report, "THE PILE GROUPS ARE NUMBERED 1 TO     2"));

  const CurveFile f = read_formatted(run.read_line_file(test::LINE_CURVE_EXPORT));
  expect_blocks(f, 2, 3, 200.0, {36.0, 36.0}, 9);
  ASSERT_EQ(curves.size(), 10u);
  expect_py_halves(f.groups[0].blocks[0], {curves[7], curves[8], curves[9]}, 200.0);
  for (const curvetest::Group& g : f.groups) expect_tip_on_push_side(g.blocks[1].stations[3]);
  // Group 2's batter of 10 degrees with the pi of group 1's t-z records.
  const double t = sp(3.1415927f) * 0.5 - 10.0 * (2.0 * std::asin(1.0)) / 180.0;
  EXPECT_NEAR(f.groups[1].profile.rows[0][0], std::cos(t), 1e-8);
}

}  // namespace
}  // namespace orven
