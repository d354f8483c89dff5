#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/echo/echo_phases.h"
#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "tests/soil/spacing_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::OraclePile;
using test::oracle_group_means;

constexpr double UNTOUCHED = 7.0;

std::string blanks(int n) { return std::string(n, ' '); }
std::string fixed(int w, int d, double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%*.*f", w, d, x);
  return b;
}
std::string int_field(int w, int v) {
  char b[32];
  std::snprintf(b, sizeof b, "%*d", w, v);
  return b;
}
// A point row of TABLES G, J and J2 for values in [1, 10), which the field
// writer prints with 5 decimals.
std::string point_row(int k, double a, double b) {
  return blanks(10) + int_field(5, k) + blanks(11) + fixed(12, 5, a) + blanks(9) +
         fixed(12, 5, b);
}
// A factor row of TABLE K for values in [0.1, 10) (4 decimals).
std::string factor_row(int g, double a, double b) {
  return blanks(12) + int_field(5, g) + blanks(5) + fixed(12, 4, a) + " " + fixed(12, 4, b) + " ";
}
const std::string GROUP_NO_LINE = blanks(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        ";
const std::string RULE_LINE = blanks(7) + blanks(33);
const std::string K0 = blanks(5) + "* TABLE K *   REDUCTION FACTORS        ";

class EchoTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(RUN_LOG, (dir_ / "run.log").string(), rec::Access::write));
    set_report_units(1);
    user_py_flag = 0;
    nonlinear_ei_switch = 0;
    depth_rf_switch = 0;
    soil_move_switch = 0;
    rf_mode = 0;
    analysis_type = 3;
    npiles = 0;
    nprop = 2;
    pile_types(1).nsect = 1;
    pile_types(2).nsect = 1;
    section_table(1, 1).diam_top = 0.5;
    section_table(2, 1).diam_top = 40.0;  // other groups' properties are not used
    section_eiset(1, 1).cross_sect = 3;
    for (auto* a : {&group_rf.pm, &group_rf.ym, &group_rf.pmz, &group_rf.ymz, &group_rf.pmy,
                    &group_rf.ymy})
      a->fill(UNTOUCHED);
    defined_soil_move_y = defined_soil_move_z = 1.0;
  }
  void TearDown() override { rec::reset_for_tests(); }
  Lines read(const char* name) {
    rec::close(REPORT_FILE);
    rec::close(RUN_LOG);
    std::ifstream f(dir_ / name, std::ios::binary);
    Lines lines;
    std::string line;
    while (std::getline(f, line)) lines.push_back(line);
    return lines;
  }
  Lines report() { return read("report.txt"); }
  std::string report_text() {
    std::string s;
    for (const auto& l : report()) s += l + "\n";
    return s;
  }

  // Load case 1: one load at the origin; cap_load holds its resultant as
  // the load routines form it.
  void set_case_load(double fy, double fz, double my, double mz) {
    const bool planar = analysis_type == 2;
    nlc = 1;
    load_case_table(CASE_NCONC, 1) = 1;
    case_reals(CASE_SCALE, 1) = 1.0;
    for (int c = 1; c <= 9; ++c) case_conc_loads(c, 1, 1) = 0.0;
    case_conc_loads(CONC_HOR_Y, 1, 1) = fy;
    case_conc_loads(CONC_HOR_Z, 1, 1) = fz;
    case_conc_loads(CONC_MOMENT_Y, 1, 1) = my;
    case_conc_loads(CONC_MOMENT_Z, 1, 1) = mz;
    cap_load.fill(0.0);
    cap_load(2) = fy;
    cap_load(3) = planar ? 0.0 : fz;
    cap_load(5) = planar ? 0.0 : my;
    cap_load(6) = mz;
  }
  int add_group(double no_of_pile, double y, double z, int prop = 1) {
    const int g = ++npiles;
    pile_table(g) = PileGroup{};
    pile_table(g).no_of_pile = no_of_pile;
    pile_table(g).cor_y = y;
    pile_table(g).cor_z = z;
    pile_table(g).pile_prop = prop;
    group_spacing(g) = 1.5;
    return g;
  }
  // Four spatial piles on a square at 3 diameters, the last of another
  // pile property; the piles as the oracle takes them for movement along Y
  // and along Z.
  struct Square {
    std::vector<OraclePile> along_y, along_z;
  };
  Square square() {
    analysis_type = 3;
    npiles = 0;
    const double yz[4][2] = {{0.0, 0.0}, {1.5, 0.0}, {0.0, 1.5}, {1.5, 1.5}};
    Square sq;
    for (int i = 0; i < 4; ++i) {
      const int g = add_group(1.0, yz[i][0], yz[i][1], i == 3 ? 2 : 1);
      sq.along_y.push_back(OraclePile{yz[i][0], yz[i][1], g});
      sq.along_z.push_back(OraclePile{yz[i][1], yz[i][0], g});
    }
    return sq;
  }
  test::TempDir dir_{"gjk"};
};

// ---- TABLE G ------------------------------------------------------------------

TEST_F(EchoTables, TableGCopiesAndPrintsTheUserCurves) {
  user_py_flag = 1;
  user_py_set_count = 2;
  user_py_curve_count(1) = 2;
  user_py_curve_count(2) = 0;
  user_py_depth(1, 1) = 2.5;
  user_py_point_count(1, 1) = 3;
  const double p1[3] = {1.25, 3.5, -4.75}, y1[3] = {2.5, 7.25, 9.5};
  for (int k = 1; k <= 3; ++k) {
    user_py_p(k, 1, 1) = p1[k - 1];
    user_py_y(k, 1, 1) = y1[k - 1];
  }
  user_py_depth(2, 1) = 6.0;
  user_py_point_count(2, 1) = 25;
  for (int k = 1; k <= 25; ++k) {
    user_py_p(k, 2, 1) = 1.0 + 0.25 * k;
    user_py_y(k, 2, 1) = 1.0 + 0.125 * k;
  }
  int status = 0;
  echo_table_g(status);
  EXPECT_EQ(status, 0);

  const InputPyCurves& w = input_py_curves;
  EXPECT_EQ(run_flags_state.user_py_sets, 2);
  EXPECT_EQ(w.nc(1), 2);
  EXPECT_EQ(w.nc(2), 0);
  EXPECT_EQ(w.nc_read(1), 2);
  EXPECT_EQ(w.d(1, 1), 2.5);
  EXPECT_EQ(w.d(1, 2), 6.0);
  EXPECT_EQ(w.n(1, 2), 25);
  EXPECT_EQ(w.n_read(1, 2), 25);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(w.p(1, 1, k), p1[k - 1]);  // the first real of the point record
    EXPECT_EQ(w.p_read(1, 1, k), p1[k - 1]);
    EXPECT_EQ(w.y(1, 1, k), y1[k - 1]);
  }
  EXPECT_EQ(w.p(1, 2, 25), 7.25);
  EXPECT_EQ(w.y(1, 2, 25), 4.125);

  const Lines got = report();
  const std::string point_head =
      blanks(12) + "POINT" + blanks(13) + "P LBS" + blanks(17) + "Y IN";
  const std::string curve1 = blanks(8) + "CURVE" + int_field(8, 1) + blanks(6) +
                             "DISTANCE FROM ORIGIN (X-COORD.)" + blanks(3) + "   2.50000 IN";
  const Lines head = {"",
                      "",
                      "",
                      "     * TABLE G *   INPUT P-Y CURVES",
                      "",
                      "       NUM OF SETS :  2",
                      "",
                      "",
                      "       SET  1          NUM OF CURVES  2",
                      "",
                      "",
                      curve1,
                      " ",
                      point_head,
                      point_row(1, 1.25, 2.5) + " ",
                      point_row(2, 3.5, 7.25) + " ",
                      point_row(3, -4.75, 9.5) + " ",
                      "",
                      blanks(8) + "CURVE" + int_field(8, 2) + blanks(6) +
                          "DISTANCE FROM ORIGIN (X-COORD.)" + blanks(3) + "   6.00000 IN",
                      " ",
                      point_head};
  ASSERT_GE(got.size(), head.size() + 25);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(got[i], head[i]) << "line " << i + 1;
  for (int k = 1; k <= 25; ++k)
    EXPECT_EQ(got[head.size() + k - 1], point_row(k, 1.0 + 0.25 * k, 1.0 + 0.125 * k) + " ");
  const Lines tail = {"", "", "       SET  2          NUM OF CURVES  0", ""};
  ASSERT_EQ(got.size(), head.size() + 25 + tail.size());
  for (size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(got[head.size() + 25 + i], tail[i]);
}

TEST_F(EchoTables, TableGNeedsTheSwitchAndASet) {
  input_py_curves.nc(1) = 9;
  input_py_curves.d(1, 1) = -1.0;
  run_flags_state.user_py_sets = 5;
  user_py_curve_count(1) = 1;
  user_py_depth(1, 1) = 3.0;

  user_py_set_count = 1;
  user_py_flag = 0;  // switched off: the tables keep what they hold
  int status = 0;
  echo_table_g(status);
  EXPECT_EQ(run_flags_state.user_py_sets, 5);

  user_py_flag = 1;
  user_py_set_count = 0;  // no set: nothing copied, nothing printed
  echo_table_g(status);
  EXPECT_EQ(run_flags_state.user_py_sets, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(input_py_curves.nc(1), 9);
  EXPECT_EQ(input_py_curves.d(1, 1), -1.0);
  EXPECT_TRUE(report().empty());
}

// ---- TABLES J, J1 and J2 -------------------------------------------------------

TEST_F(EchoTables, TableJCopiesAndPrintsTheMomentCurvatureSets) {
  nonlinear_ei_switch = 1;
  mc_set_count = 1;
  mc_curve_count(1) = 2;
  mc_axial_load(1, 1) = 100.0;
  mc_axial_load(2, 1) = -2500.0;
  mc_point_count(1, 1) = 2;
  mc_point_count(2, 1) = 1;
  mc_moment(1, 1, 1) = 1.5;
  mc_curvature(1, 1, 1) = 2.0;
  mc_moment(2, 1, 1) = 3.25;
  mc_curvature(2, 1, 1) = 4.5;
  mc_moment(1, 2, 1) = 9.75;
  mc_curvature(1, 2, 1) = 8.125;
  int status = 0;
  echo_tables_j(status);
  EXPECT_EQ(status, 0);

  const MomentCurvature& w = moment_curvature;
  EXPECT_EQ(input_control_state.mc_sets, 1);
  EXPECT_EQ(w.nc(1), 2);
  EXPECT_EQ(w.axial_load(2, 1), -2500.0);
  EXPECT_EQ(w.np(1, 1), 2);
  EXPECT_EQ(w.np(2, 1), 1);
  EXPECT_EQ(w.moment(2, 1, 1), 3.25);  // the first real of the point record
  EXPECT_EQ(w.curvature(2, 1, 1), 4.5);
  EXPECT_EQ(w.moment(1, 2, 1), 9.75);

  const std::string heads = blanks(12) + "POINT" + blanks(9) + "MOMENT" + blanks(13) + "CURVATURE";
  const std::string units = blanks(12) + blanks(5) + blanks(8) + " LBS-IN" + blanks(13) + "RADIAN/IN";
  const Lines want = {"",
                      "",
                      "",
                      "     * TABLE J *   MOMENT CURVATURE SETS    ",
                      "",
                      "",
                      "       USER DEFINED MOMENT CURVATURE",
                      "",
                      "       NUM OF SETS :  1",
                      "",
                      "",
                      "       CURVE SET  1          NUM OF CURVES  2",
                      "",
                      "",
                      "        CURVE  1              AXIAL LOAD     0.100E+03 LBS",
                      "",
                      heads,
                      units,
                      point_row(1, 1.5, 2.0) + " ",
                      point_row(2, 3.25, 4.5) + " ",
                      "",
                      "        CURVE  2              AXIAL LOAD    -0.250E+04 LBS",
                      "",
                      heads,
                      units,
                      point_row(1, 9.75, 8.125) + " "};
  EXPECT_EQ(report(), want);
}

TEST_F(EchoTables, TableJWithoutSetsPrintsItsHeadingOnly) {
  nonlinear_ei_switch = 1;
  mc_set_count = 0;
  moment_curvature.nc(1) = 4;
  input_control_state.mc_sets = 3;
  int status = 0;
  echo_tables_j(status);
  EXPECT_EQ(input_control_state.mc_sets, 0);
  EXPECT_EQ(moment_curvature.nc(1), 4);
  EXPECT_EQ(report(), (Lines{"", "", "", "     * TABLE J *   MOMENT CURVATURE SETS    "}));
}

TEST_F(EchoTables, TableJ1ListsEverySetWithItsPoints) {
  depth_rf_switch = 1;
  depth_rf_set_count = 2;
  depth_rf_point_count(1) = 3;
  depth_rf_point_count(2) = 5;
  for (int s = 1; s <= 2; ++s)
    for (int k = 1; k <= 5; ++k) {
      depth_rf_depth(k, s) = 1.0 + k;
      depth_rf_p_factor(k, s) = 1.0 + 0.5 * s;
      depth_rf_y_factor(k, s) = 9.0 - k;
    }
  int status = 0;
  echo_tables_j(status);
  const std::string col = blanks(12) + "     DEPTH,IN" + blanks(10) + "P-FACTOR   " + blanks(10) +
                          "Y-FACTOR   ";
  auto row = [](int k, int s) {
    return blanks(11) + fixed(12, 5, 1.0 + k) + blanks(9) + fixed(12, 5, 1.0 + 0.5 * s) +
           blanks(9) + fixed(12, 5, 9.0 - k) + " ";
  };
  Lines want = {"", "", "", "     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ", "",
                "       NUM OF SETS :  2"};
  for (int s = 1; s <= 2; ++s) {
    want.push_back("");
    want.push_back("          SET  " + std::to_string(s) + "          NUM OF POINTS  " +
                   std::to_string(s == 1 ? 3 : 5));
    want.push_back("");
    want.push_back(col);
    for (int k = 1; k <= (s == 1 ? 3 : 5); ++k) want.push_back(row(k, s));
  }
  EXPECT_EQ(report(), want);
}

TEST_F(EchoTables, TableJ2ShowsTheSoilMovementsAsRead) {
  for (int type : {3, 2}) {
    SCOPED_TRACE(type == 3 ? "spatial" : "planar");
    SetUp();
    analysis_type = type;
    soil_move_switch = 1;
    soil_move_count = 2;
    for (int k = 1; k <= 2; ++k) {
      soil_move_input_depth(k) = 1.5 * k;
      soil_move_input_y(k) = 2.25 * k;
      soil_move_input_z(k) = 4.5 / k;
      // the per-pile copy, which the echo does not show
      soil_move_depth(k) = soil_move_y(k) = soil_move_z(k) = -99.0;
    }
    int status = 0;
    echo_tables_j(status);
    Lines want = {"", "", "", "     * TABLE J2 *  SOIL MOVEMENT DATA       "};
    if (type == 3) {
      want.push_back(blanks(12) + "POINT" + blanks(9) + "DEPTH" + blanks(13) + "MOVE Y-DIR" +
                     blanks(13) + "MOVE Z-DIR");
      want.push_back(blanks(28) + "IN" + blanks(18) + "IN" + blanks(18) + "IN");
    } else {
      want.push_back(blanks(12) + "POINT" + blanks(9) + "DEPTH" + blanks(13) + "MOVE Y-DIR");
      want.push_back(blanks(28) + "IN" + blanks(18) + "IN");
    }
    for (int k = 1; k <= 2; ++k)
      want.push_back(point_row(k, 1.5 * k, 2.25 * k) +
                     (type == 3 ? blanks(9) + fixed(12, 5, 4.5 / k) : "") + " ");
    EXPECT_EQ(report(), want);
    TearDown();
  }
}

// ---- TABLE K ----------------------------------------------------------------------

// Case 1 loads Fy = 30 and Fz = -40: Y estimated for +1, Z for -1, printed
// apart, then combined with cy = 0.6 and cz = 0.8.
TEST_F(EchoTables, TableKSpatialLoadDirectionCombined) {
  rf_mode = 1;
  const Square sq = square();
  set_case_load(30.0, -40.0, 0.0, 0.0);
  int status = 0;
  echo_table_k(status);
  ASSERT_EQ(status, 0);

  const auto py = oracle_group_means(sq.along_y, 4, 0.5, 1.0);
  const auto pz = oracle_group_means(sq.along_z, 4, 0.5, -1.0);
  for (int g = 1; g <= 4; ++g) {
    SCOPED_TRACE(::testing::Message() << "group " << g);
    EXPECT_NEAR(group_rf.pmy(g), py[g], 1e-12);
    EXPECT_NEAR(group_rf.pmz(g), pz[g], 1e-12);
    EXPECT_EQ(group_rf.ymy(g), 1.0);
    EXPECT_EQ(group_rf.ymz(g), 1.0);
    EXPECT_NEAR(group_rf.pm(g), std::hypot(0.6 * py[g], 0.8 * pz[g]), 1e-12);
    EXPECT_NEAR(group_rf.ym(g), 1.0, 1e-15);
  }
  EXPECT_EQ(group_rf.pm(5), UNTOUCHED);
  // The direction shows: the piles at Y = 1.5 lead along +Y, those at Z = 0
  // lead along -Z.
  EXPECT_GT(py[2], py[1]);
  EXPECT_GT(pz[1], pz[3]);

  Lines want = {"", "", "", K0, "", "       PILE DIAMETER =      0.500  IN", "",
                "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION",
                "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE (+)", RULE_LINE,
                GROUP_NO_LINE, ""};
  for (int g = 1; g <= 4; ++g) want.push_back(factor_row(g, py[g], 1.0));
  for (const std::string& l :
       {std::string(""),
        std::string("       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION"),
        std::string("       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (-)"),
        RULE_LINE, GROUP_NO_LINE, std::string("")})
    want.push_back(l);
  for (int g = 1; g <= 4; ++g) want.push_back(factor_row(g, pz[g], 1.0));
  EXPECT_EQ(report(), want);
}

// Only a moment about Z: the weights come from |Mz| and |My|, so the
// combination is the Y estimate.
TEST_F(EchoTables, TableKSpatialMomentOnlyWeights) {
  rf_mode = 1;
  square();
  set_case_load(0.0, 0.0, 0.0, 50.0);
  int status = 0;
  echo_table_k(status);
  ASSERT_EQ(status, 0);
  for (int g = 1; g <= 4; ++g) {
    EXPECT_DOUBLE_EQ(group_rf.pm(g), group_rf.pmy(g));
    EXPECT_EQ(group_rf.ym(g), 1.0);
  }
  const std::string text = report_text();
  EXPECT_NE(text.find("THE DIRECTION OF Y-FORCE (+)"), std::string::npos);
  EXPECT_NE(text.find("THE DIRECTION OF Z-FORCE (+)"), std::string::npos);
}

// Mode 3: the signs and weights of the defined soil movements; the load of
// case 1 is not used.
TEST_F(EchoTables, TableKSpatialSoilMovementDirection) {
  struct Case { double my, mz, cy, cz; const char *ymark, *zmark; };
  const Case cases[] = {
      {0.0, 0.0, std::sqrt(0.5), std::sqrt(0.5), "(+)", "(+)"},
      {-0.5, 2.0, 0.5 / std::hypot(0.5, 2.0), 2.0 / std::hypot(0.5, 2.0), "(-)", "(+)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "my " << c.my << " mz " << c.mz);
    SetUp();
    rf_mode = 3;
    defined_soil_move_y = c.my;
    defined_soil_move_z = c.mz;
    const Square sq = square();
    set_case_load(-30.0, -40.0, 0.0, 0.0);
    int status = 0;
    echo_table_k(status);
    ASSERT_EQ(status, 0);
    const auto py = oracle_group_means(sq.along_y, 4, 0.5, c.my < 0 ? -1.0 : 1.0);
    const auto pz = oracle_group_means(sq.along_z, 4, 0.5, c.mz < 0 ? -1.0 : 1.0);
    for (int g = 1; g <= 4; ++g) {
      EXPECT_NEAR(group_rf.pmy(g), py[g], 1e-12);
      EXPECT_NEAR(group_rf.pmz(g), pz[g], 1e-12);
      EXPECT_NEAR(group_rf.pm(g), std::hypot(c.cy * py[g], c.cz * pz[g]), 1e-12);
    }
    const Lines got = report();
    ASSERT_GE(got.size(), 9u);
    EXPECT_EQ(got[5], "       PILE DIAMETER =      0.500  IN");
    EXPECT_EQ(got[7],
              "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION");
    EXPECT_EQ(got[8], std::string("       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF ") +
                          c.ymark);
    EXPECT_EQ(got[11 + 4 + 3],
              std::string("       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF ") +
                  c.zmark);
    TearDown();
  }
}

TEST_F(EchoTables, TableKSpatialUserFactors) {
  rf_mode = 2;
  section_table(1, 1).diam_top = 0.0;  // nothing divides in this mode
  square();
  for (int g = 1; g <= 4; ++g) {
    group_rf.pmy(g) = group_rf.pm(g) = 0.5 + 0.1 * g;
    group_rf.ymy(g) = group_rf.ym(g) = 1.5;
    group_rf.pmz(g) = 0.25 * g;
    group_rf.ymz(g) = 2.0;
  }
  int status = 0;
  echo_table_k(status);
  ASSERT_EQ(status, 0);
  Lines want = {"", "", "", K0, "",
                "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION",
                RULE_LINE, GROUP_NO_LINE, ""};
  for (int g = 1; g <= 4; ++g) want.push_back(factor_row(g, 0.5 + 0.1 * g, 1.5));
  for (const std::string& l :
       {std::string(""),
        std::string("       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION"),
        RULE_LINE, GROUP_NO_LINE, std::string("")})
    want.push_back(l);
  for (int g = 1; g <= 4; ++g) want.push_back(factor_row(g, 0.25 * g, 2.0));
  EXPECT_EQ(report(), want);
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(group_rf.pm(g), 0.5 + 0.1 * g);
}

// Two single-pile planar groups in line along Y at 3 diameters: the sign
// given to the estimate decides which one leads.
TEST_F(EchoTables, TableKPlanarDirection) {
  struct Case { int mode; double my, fy; bool second_leads; };
  const Case cases[] = {
      {1, 1.0, 10.0, true},    // the sign of the load
      {1, -2.0, -10.0, false},
      {3, 0.5, -10.0, false},  // a positive movement keeps the sign of the load
      {3, -0.5, 10.0, false},  // a negative movement makes it negative
      {3, 0.5, 10.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " my " << c.my << " Fy " << c.fy);
    SetUp();
    analysis_type = 2;
    rf_mode = c.mode;
    defined_soil_move_y = c.my;
    add_group(1.0, 0.0, 0.0);
    add_group(1.0, 1.5, 0.0);
    set_case_load(c.fy, 0.0, 0.0, 0.0);
    int status = 0;
    echo_table_k(status);
    ASSERT_EQ(status, 0);
    const double lead = 0.9314, trail = 0.7287;
    EXPECT_NEAR(group_rf.pm(1), c.second_leads ? trail : lead, 5e-5);
    EXPECT_NEAR(group_rf.pm(2), c.second_leads ? lead : trail, 5e-5);
    EXPECT_EQ(group_rf.pmz(1), UNTOUCHED);
    EXPECT_EQ(group_rf.pmy(1), UNTOUCHED);  // no combination in a planar run
    const Lines got = report();
    ASSERT_EQ(got.size(), 13u);
    EXPECT_EQ(got[3], K0);
    EXPECT_EQ(got[5], "       PILE DIAMETER =      0.500  IN");
    EXPECT_EQ(got[7], "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
    EXPECT_EQ(got[8], RULE_LINE);
    EXPECT_EQ(got[9], GROUP_NO_LINE);
    EXPECT_EQ(got[10], "");
    EXPECT_EQ(got[11], factor_row(1, group_rf.pm(1), 1.0));
    EXPECT_EQ(got[12], factor_row(2, group_rf.pm(2), 1.0));
    TearDown();
  }
}

// Planar modes other than 0, 1 and 3 list the factors as they stand,
// without the diameter line; mode 0 writes nothing, and so does a spatial
// run in a mode other than 1, 2 and 3.
TEST_F(EchoTables, TableKModesWithoutEstimate) {
  struct Case { int type, mode; bool listed; };
  const Case cases[] = {{2, 2, true}, {2, 4, true}, {2, 0, false}, {3, 0, false}, {3, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " mode " << c.mode);
    SetUp();
    analysis_type = c.type;
    rf_mode = c.mode;
    section_table(1, 1).diam_top = 0.0;
    add_group(3.0, 0.0, 0.0);
    add_group(2.0, 1.0, 0.0);
    group_rf.pm(1) = 0.8;
    group_rf.ym(1) = 1.25;
    group_rf.pm(2) = 0.625;
    group_rf.ym(2) = 2.5;
    int status = 0;
    echo_table_k(status);
    ASSERT_EQ(status, 0);
    const Lines want =
        c.listed ? Lines{"", "", "", K0, "", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",
                         RULE_LINE, GROUP_NO_LINE, "", factor_row(1, 0.8, 1.25),
                         factor_row(2, 0.625, 2.5)}
                 : Lines{};
    EXPECT_EQ(report(), want);
    EXPECT_EQ(group_rf.pm(1), 0.8);
    EXPECT_EQ(group_rf.pm(2), 0.625);
    TearDown();
  }
}

// In the modes that estimate, more piles than the working tables hold or no
// diameter to divide by ends the run before anything is computed or printed.
TEST_F(EchoTables, TableKRejectsWhatTheEstimateCannotUse) {
  struct Case {
    const char* what;
    int type, mode;
    double n1, n2, diam;
    int nsect;
    int code;          // 0: accepted
    const char* text;  // in the warning
  };
  const Case cases[] = {
      {"2001 piles", 2, 1, 1500, 501, 0.5, 1, STATUS_INPUT_ABOVE_LIMIT, "2001 PILES IN ALL"},
      {"sum beyond 32 bits", 2, 3, 2147483647.0, 2147483647.0, 0.5, 1, STATUS_INPUT_ABOVE_LIMIT,
       "4294967294 PILES IN ALL, ABOVE THE LIMIT OF 2000"},
      {"2001 piles, user factors", 2, 2, 1500, 501, 0.5, 1, 0, ""},
      {"negative count adds none", 2, 1, -3000, 2000, 0.5, 1, 0, ""},
      {"zero diameter", 3, 1, 1, 1, 0.0, 1, STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 3: THE DIAMETER AT THE TOP OF SECTION 1 OF PILE PROPERTY 1"},
      {"negative diameter", 2, 3, 2, 1, -1.0, 1, STATUS_INPUT_BAD_VALUE, "MUST BE ABOVE 0"},
      // The spacings in diameters divide the head coordinates by it: a
      // subnormal diameter made them infinite and the factors NaN.
      {"diameter 5E-324", 2, 1, 1, 1, 5.0E-324, 1, STATUS_INPUT_BAD_VALUE,
       "(GROUP 1) MUST BE AT LEAST 1.0E-30 FOR THE REDUCTION FACTORS OF CLOSELY-SPACED PILES (MODE 1)"},
      {"diameter 9.9E-31", 3, 3, 1, 1, 9.9E-31, 1, STATUS_INPUT_BAD_VALUE, "MUST BE AT LEAST 1.0E-30"},
      {"diameter 1E-30", 3, 1, 1, 1, 1.0E-30, 1, 0, ""},
      {"property without sections", 3, 3, 1, 1, 0.5, 0, STATUS_INPUT_BAD_VALUE,
       "PILE PROPERTY 1 OF GROUP 1 HAS NO SECTION"},
      {"zero diameter, user factors", 3, 2, 1, 1, 0.0, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    analysis_type = c.type;
    rf_mode = c.mode;
    section_table(1, 1).diam_top = c.diam;
    pile_types(1).nsect = c.nsect;
    add_group(c.n1, 0.0, 0.0);
    add_group(c.n2, 40.0, 0.0);
    set_case_load(10.0, 10.0, 0.0, 0.0);
    int status = 0;
    echo_table_k(status);
    EXPECT_EQ(status, c.code);
    const std::string text = report_text();
    if (c.code != 0) {
      EXPECT_NE(text.find("**** WARNING ****"), std::string::npos);
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
      EXPECT_EQ(text.find("TABLE K"), std::string::npos);
      EXPECT_EQ(group_rf.pm(1), UNTOUCHED);
      Lines log = read("run.log");
      ASSERT_FALSE(log.empty());
      EXPECT_NE(log.back().find(c.text), std::string::npos);
    } else {
      EXPECT_NE(text.find("TABLE K"), std::string::npos);
      EXPECT_TRUE(std::isfinite(group_rf.pm(1)) && std::isfinite(group_rf.pm(2)));
    }
    TearDown();
  }
}

// No pile groups: nothing to estimate or divide; the table has no rows.
TEST_F(EchoTables, TableKWithoutGroups) {
  analysis_type = 3;
  rf_mode = 1;
  pile_table(1).pile_prop = 0;  // the cap row, not a group
  set_case_load(1.0, 1.0, 0.0, 0.0);
  int status = 0;
  echo_table_k(status);
  EXPECT_EQ(status, 0);
  const Lines got = report();
  ASSERT_EQ(got.size(), 18u);
  EXPECT_EQ(got[5], "       PILE DIAMETER =      0.000  IN");
  EXPECT_EQ(got[10], GROUP_NO_LINE);
  EXPECT_EQ(got[16], GROUP_NO_LINE);
  EXPECT_EQ(got[17], "");
}

}  // namespace
}  // namespace orven
