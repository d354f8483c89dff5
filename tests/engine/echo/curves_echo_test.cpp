// The generated-curve echo: TABLE H and TABLE I with the user and the
// generated curves, the working curve tables and the plot-file records.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/echo/echo_phases.h"
#include "engine/status_codes.h"
#include "tests/engine/echo/soil_curves_example.h"

namespace orven {
namespace {

using echo_test::EchoFixture;
using echo_test::find_line;
using echo_test::golden_path;
using echo_test::lines_of;
using echo_test::read_file;

class CurvesEcho : public EchoFixture {
 protected:
  // The soil phase first, its TABLE F kept apart from the tables tested.
  void soil_phase() {
    int status = 0;
    echo_soil_data(status);
    ASSERT_EQ(status, 0);
    rec::open(REPORT_FILE, path("tables_hi.txt"), rec::Access::write);
  }
  void both_tables(int& status) {
    echo_table_h(status);
    if (status == 0) echo_table_i(status);
  }
};

// The example's TABLES H and I and plot records, checked by hand against the
// layouts and the assembly rules, then kept as golden files.
TEST_F(CurvesEcho, TablesHAndIOfTheExample) {
  example();
  soil_phase();
  int status = 0;
  both_tables(status);
  ASSERT_EQ(status, 0);
  const std::string report = text("tables_hi.txt");
  const std::string plot = read_file(path("plot.txt"));
  const auto l = lines_of(report);
  EXPECT_EQ(l[3], "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ");
  EXPECT_EQ(l[5], "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(l[7], "       NUM OF CURVES  2");
  EXPECT_EQ(l[9], "        CURVE  1          NUM OF POINTS 19");
  EXPECT_EQ(l[10], "");
  EXPECT_EQ(l[11], "       DISPLACEMENT, IN       AXIAL LOAD,LBS");
  // Point 10 is the origin; PUT_BLANKS(10), PUT_REAL(12, 5), PUT_BLANKS(9),
  // PUT_REAL(12, 5), END_LINE.
  EXPECT_EQ(l[12 + 9], "               0.00000              0.00000 ");
  const int i_head = find_line(l, "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ");
  ASSERT_GT(i_head, 0);
  EXPECT_EQ(l[i_head + 2], "     TORQUE-ROTATION CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(l[i_head + 8], "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN");
  // The first positive rotation of the 24-inch pile: the tip's 0.0001 / 12
  // = 8.33E-6 plus the twist of the shaft under its torque.
  EXPECT_EQ(l[i_head + 9 + 10].substr(0, 22), "           8.74116E-05");

  const auto p = lines_of(plot);
  ASSERT_EQ(p.size(), 4u * 21u);
  EXPECT_EQ(p[0], "     * AXIAL LOAD-DISPLACEMENT CURVES *");
  EXPECT_EQ(p[1], "         2");
  EXPECT_EQ(p[2], "         1    1   19");
  // PUT_BLANKS(10), PUT_INT(5), PUT_BLANKS(11), PUT_REAL(15, 8) load,
  // PUT_BLANKS(9), PUT_REAL(15, 8) movement, END_LINE.
  EXPECT_EQ(p[2 + 10], "             10                0.00000000              0.00000000 ");
  EXPECT_EQ(p[22], "         2    2   19");
  EXPECT_EQ(p[42], "     * TORQUE-ROTATION CURVES *");
  EXPECT_EQ(p[43], "         2");
  EXPECT_EQ(p[44], "         1    1   19");

  // The plot rows carry the load first, the report rows the movement first.
  for (int j = 1; j <= 19; ++j) {
    const double m = axial_curves.gen_movement(j, 1), f = axial_curves.gen_load(j, 1);
    const std::string& row = p[2 + j];
    EXPECT_EQ(std::stoi(row.substr(10, 5)), j);
    EXPECT_NEAR(std::stod(row.substr(26, 15)), f, 1e-7 * std::fabs(f)) << row;
    EXPECT_NEAR(std::stod(row.substr(50, 15)), m, 1e-7 * std::fabs(m)) << row;
    const std::string& rep = l[11 + j];
    EXPECT_NEAR(std::stod(rep.substr(10, 12)), m, 5e-5 * std::fabs(m)) << rep;
    EXPECT_NEAR(std::stod(rep.substr(31, 12)), f, 5e-5 * std::fabs(f)) << rep;
  }
  EXPECT_EQ(report, read_file(golden_path("tables_hi_example.txt")));
  EXPECT_EQ(plot, read_file(golden_path("plot_hi_example.txt")));
}

TEST_F(CurvesEcho, CurvesAreAssembledThroughTheOriginFromBothRuns) {
  example();
  soil_phase();
  int status = 0;
  both_tables(status);
  ASSERT_EQ(status, 0);
  for (int t = 1; t <= 2; ++t) {
    EXPECT_EQ(axial_curves.gen_count(t), 19);
    EXPECT_EQ(axial_curves.gen_movement(10, t), 0.0);
    EXPECT_EQ(axial_curves.gen_load(10, t), 0.0);
    EXPECT_EQ(ls_table.top_movement(10, t), 0.0);
    for (int p = 1; p <= 19; ++p) {
      // The assembled curve is the load-settlement table's head rows.
      EXPECT_EQ(axial_curves.gen_movement(p, t), ls_table.top_movement(p, t)) << t << " " << p;
      EXPECT_EQ(axial_curves.gen_load(p, t), ls_table.top_load(p, t)) << t << " " << p;
      if (p > 1) {
        EXPECT_LT(axial_curves.gen_movement(p - 1, t), axial_curves.gen_movement(p, t));
        EXPECT_LT(torsion_curves.gen_movement(p - 1, t), torsion_curves.gen_movement(p, t));
      }
      // The two torsional runs march alike: the curve is antisymmetric.
      EXPECT_EQ(torsion_curves.gen_movement(p, t), -torsion_curves.gen_movement(20 - p, t));
      EXPECT_EQ(torsion_curves.gen_load(p, t), -torsion_curves.gen_load(20 - p, t));
    }
  }
  EXPECT_EQ(ls_table_count, 19);
  EXPECT_EQ(axial_curves.gen_nprop, 2);
  EXPECT_EQ(torsion_curves.gen_nprop, 2);
  EXPECT_EQ(pile_table(1).ls_curve, -1);
  EXPECT_EQ(pile_table(2).tr_curve, -2);
}

// A drilled shaft whose tip lies in sand below 30 degrees takes a tip load
// of 0.1 for pull and push alike: its load-settlement curve is
// antisymmetric about point 10 as well.
TEST_F(CurvesEcho, DrilledShaftWithTheSameTipCurveBothWaysIsAntisymmetric) {
  input_layer(1, 4, 0.0, 720.0, {0.04, 0.0, 25.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0},
              {0.04, 0.0, 28.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  property(1, 300.0, 15, 2, 36.0, 1017.9, 3.6e6, 2.0e11);
  group(1, 1, 0.0);
  soil_phase();
  int status = 0;
  echo_table_h(status);
  ASSERT_EQ(status, 0);
  for (int p = 1; p <= 19; ++p) {
    EXPECT_EQ(axial_curves.gen_movement(p, 1), -axial_curves.gen_movement(20 - p, 1)) << p;
    EXPECT_EQ(axial_curves.gen_load(p, 1), -axial_curves.gen_load(20 - p, 1)) << p;
  }
  EXPECT_EQ(ls_table.tip_load(19, 1), -ls_table.tip_load(1, 1));
}

// Groups using properties 2, 2 and 1: two curves, in property order.
TEST_F(CurvesEcho, OneCurvePerPropertyInAscendingOrder) {
  example();
  group(1, 2, 0.0);
  group(2, 2, 0.0);
  group(3, 1, 0.0);
  soil_phase();
  int status = 0;
  echo_table_h(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(pile_table(1).ls_curve, -2);
  EXPECT_EQ(pile_table(2).ls_curve, -2);
  EXPECT_EQ(pile_table(3).ls_curve, -1);
  EXPECT_EQ(axial_curves.needed(1), 1);
  EXPECT_EQ(axial_curves.needed(2), 1);
  const auto p = lines_of(text("plot.txt"));
  EXPECT_EQ(p[2], "         1    1   19");
  EXPECT_EQ(p[22], "         2    2   19");
}

// A user curve beside a generated one; the user point (100.0, 0.5) is load
// first, movement second.
TEST_F(CurvesEcho, UserCurvesBesideGeneratedOnes) {
  example();
  group(1, 1, 0.0, 1);  // user curve 1
  group(2, 2, 0.0);     // generated
  user_ls_switch = 1;
  user_ls_curve_count = 1;
  user_ls_point_count(1) = 2;
  user_ls_load(1, 1) = 0.0;
  user_ls_disp(1, 1) = 0.0;
  user_ls_load(2, 1) = 100.0;
  user_ls_disp(2, 1) = 0.5;
  soil_phase();
  int status = 0;
  echo_table_h(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(axial_curves.nuser, 1);
  EXPECT_EQ(axial_curves.user_movement(2, 1), 0.5);
  EXPECT_EQ(axial_curves.user_load(2, 1), 100.0);
  EXPECT_EQ(pile_table(1).ls_curve, 1);
  EXPECT_EQ(pile_table(2).ls_curve, -2);
  EXPECT_EQ(axial_curves.needed(1), 0);
  const auto l = lines_of(text("tables_hi.txt"));
  EXPECT_EQ(l[5], "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES");
  EXPECT_EQ(l[7], "       NUM OF CURVES  1");
  EXPECT_EQ(l[9], "        CURVE  1          NUM OF POINTS  2");
  EXPECT_EQ(l[11], "       DISPLACEMENT, IN       AXIAL LOAD,LBS");
  EXPECT_EQ(l[13], "               0.50000              100.000 ");
  EXPECT_EQ(l[15], "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(l[17], "       NUM OF CURVES  1");
  EXPECT_EQ(l[19], "        CURVE  2          NUM OF POINTS 19");
  const auto p = lines_of(read_file(path("plot.txt")));
  EXPECT_EQ(p[1], "         1");
  EXPECT_EQ(p[2], "         1    2   19");
}

TEST_F(CurvesEcho, UserTorqueRotationCurves) {
  example();
  group(1, 1, 0.0, 0, 1);
  group(2, 1, 0.0, 0, 1);
  user_tr_switch = 1;
  user_tr_curve_count = 1;
  user_tr_point_count(1) = 1;
  user_tr_torque(1, 1) = 5000.0;
  user_tr_rotation(1, 1) = 0.01;
  soil_phase();
  int status = 0;
  both_tables(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(torsion_curves.user_movement(1, 1), 0.01);
  const auto l = lines_of(text("tables_hi.txt"));
  const int i_head = find_line(l, "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ");
  ASSERT_GT(i_head, 0);
  EXPECT_EQ(l[i_head + 2], "     USER DEFINED TORQUE-ROTATION CURVE");
  EXPECT_EQ(l[i_head + 4], "       NUM OF CURVES  1");
  EXPECT_EQ(l[i_head + 6], "        CURVE  1          NUM OF POINTS  1");
  EXPECT_EQ(l[i_head + 8], "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN");
  EXPECT_EQ(l[i_head + 9], "           1.00000E-02              5000.00 ");
  // No group asks for a generated torque-rotation curve.
  EXPECT_EQ(l.size(), static_cast<std::size_t>(i_head + 10));
}

TEST_F(CurvesEcho, UserSwitchSetsTheCountEvenWhenThereAreNone) {
  example();
  axial_curves.nuser = 7;
  user_ls_switch = 1;
  user_ls_curve_count = 0;
  soil_phase();
  int status = 0;
  echo_table_h(status);
  EXPECT_EQ(axial_curves.nuser, 0);
  EXPECT_EQ(text("tables_hi.txt").find("USER DEFINED"), std::string::npos);
}

TEST_F(CurvesEcho, NoSoilLayersNoGeneratedCurves) {
  example();
  soil_layer_count = 0;
  soil_phase();
  int status = 0;
  both_tables(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pile_table(1).ls_curve, 0);
  EXPECT_EQ(pile_table(2).tr_curve, 0);
  EXPECT_EQ(text("tables_hi.txt"),
            "\n\n\n     * TABLE H *   AXIAL LOAD VS DISPLACEMENT \n"
            "\n\n\n     * TABLE I *   TORS. MOM. VS ANGLE ROT. \n");
  EXPECT_EQ(read_file(path("plot.txt")), "");
}

TEST_F(CurvesEcho, PlanarRunWritesNoTableI) {
  example();
  analysis_type = 2;
  soil_phase();
  int status = 0;
  both_tables(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text("tables_hi.txt").find("TABLE I"), std::string::npos);
  EXPECT_EQ(pile_table(1).tr_curve, 0);
}

// A march fault ends the echo: the curves so far stay, the block's headings
// and plot records are not written.
TEST_F(CurvesEcho, MarchFaultEndsTheEchoBeforeTheHeadings) {
  example();
  // Property 2 ends in a clay without E50: its driven clay tip stops the march.
  soil_layer_input(2).soil_code = 1;
  soil_layer_input(2).values(SOIL_STRENGTH, 1) = 5.0;
  soil_layer_input(2).values(SOIL_STRENGTH, 2) = 5.0;
  pile_types(2).pile_type = 1;
  soil_phase();
  int status = 0;
  both_tables(status);
  EXPECT_EQ(status, STATUS_LS_CURVE_ZERO_E50);
  EXPECT_EQ(pile_table(2).ls_curve, -2);
  const std::string report = text("tables_hi.txt");
  EXPECT_EQ(report.find("GENERATED INTERNALLY"), std::string::npos);
  EXPECT_NE(report.find("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"),
            std::string::npos);
  EXPECT_EQ(read_file(path("plot.txt")), "");
}

TEST_F(CurvesEcho, GroupWithAnUnknownPropertyIsRejected) {
  example();
  group(2, 7, 0.0);
  soil_phase();
  int status = 0;
  echo_table_h(status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
  EXPECT_NE(text("tables_hi.txt").find("PILE GROUP 2: PILE PROPERTY 7 IS NOT ONE OF THE 1 TO 2"),
            std::string::npos);
}

}  // namespace
}  // namespace orven
