// The generated-curve echo: TABLE H and TABLE I with the user and the
// generated curves, the working curve tables and the plot-file records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "soil/axial_curves.h"
#include "tests/run/echo/soil_curves_example.h"
#include "tests/support/golden.h"

namespace orven {
namespace {

using echo_test::EchoFixture;
using echo_test::find_line;
using echo_test::golden_path;
using echo_test::lines_of;
using echo_test::read_file;

std::vector<double> numbers_in(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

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
  // The golden files: the headings asserted above were read by hand against
  // the layouts, every report and plot row against the assembled curves;
  // the values of curve 1 of TABLE H (and its plot records) against the
  // march of GoldenLoadSettlementRowsAgainstAMarchWrittenHere. The other
  // values (curve 2, TABLE I) have no independent check here: they stand as
  // a snapshot (the same echo is checked by hand on a rigid pile in
  // si_generated_curves_test.cpp).
  test::expect_golden(report, golden_path("tables_hi_example.txt"));
  test::expect_golden(plot, golden_path("plot_hi_example.txt"));
}

// The value lines of curve 1 (the driven pipe pile, property 1) in the
// golden plot records, against the load-transfer march written here from
// its steps: on the pile's own t-z and q-w curves (as the builds of the pile
// solutions form them for a push and a pull), from the tip movement up the
// 24 increments, each increment's side resistance read between the curves
// that bracket its middle at the movement guessed, the transfer t pi D h,
// the shortening under the mean load, and the guess replaced by the
// movement at the middle until the two agree within 1.0E-4.
TEST_F(CurvesEcho, GoldenLoadSettlementRowsAgainstAMarchWrittenHere) {
  example();
  soil_phase();
  const std::vector<std::string> plot = lines_of(read_file(golden_path("plot_hi_example.txt")));
  ASSERT_GE(plot.size(), 22u);
  ASSERT_EQ(plot[2], "         1    1   19");
  const double length = 480.0, d = 24.0, ae = 29.0e6 * 75.4;
  const int n = 24;
  const double h = length / n;
  const TzCurveSet& c = tz_curve_set;
  auto on_curve = [&](int k, double w) {
    for (int i = 2; i <= c.npoints(k); ++i) {
      if (w == c.tz_z(i, k)) return c.tz_t(i, k);
      if (w < c.tz_z(i, k))
        return c.tz_t(i - 1, k) + (w - c.tz_z(i - 1, k)) * (c.tz_t(i, k) - c.tz_t(i - 1, k)) /
                                      (c.tz_z(i, k) - c.tz_z(i - 1, k));
    }
    return c.tz_t(c.npoints(k), k);
  };
  auto side = [&](double x, double w) {
    for (int k = 1; k <= c.ncurves; ++k) {
      if (x == c.tz_depth(k)) return on_curve(k, w);
      if (x < c.tz_depth(k)) {
        if (k == 1) return on_curve(1, w);
        const double lo = on_curve(k - 1, w), hi = on_curve(k, w);
        return lo + (x - c.tz_depth(k - 1)) * (hi - lo) / (c.tz_depth(k) - c.tz_depth(k - 1));
      }
    }
    return on_curve(c.ncurves, w);
  };
  auto tip = [&](double w) {
    int i = 2;
    while (i < qw_curve.count && qw_curve.qw_w(i) < w) ++i;
    return qw_curve.qw_q(i - 1) + (w - qw_curve.qw_w(i - 1)) * (qw_curve.qw_q(i) - qw_curve.qw_q(i - 1)) /
                                      (qw_curve.qw_w(i) - qw_curve.qw_w(i - 1));
  };
  const float inches[9] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f, 2.0f};
  for (int pull = 0; pull <= 1; ++pull) {
    int status = 0;
    build_tz_curves(1, 0.0, status);
    build_qw_curve(1, pull ? -1.0 : 1.0, status);
    ASSERT_EQ(status, 0);
    for (int j = 1; j <= 9; ++j) {
      const double w0 = j == 9 ? std::max(2.0, sp(0.05f) * d) : sp(inches[j - 1]);
      double p = tip(w0), w = w0, x = length - 0.5 * h, guess = w0;
      for (int m = 2; m <= n + 1; ++m) {
        double p_next = p, w_next = w;
        for (int repeat = 0; repeat < 100; ++repeat) {
          const double tr = side(x, guess) * d * sp(3.1416f) * h;
          p_next = p + tr;
          w_next = w + (p + 0.5 * tr) * h / ae;
          const double wmid = w + ((p + (p + p_next) * 0.5) * 0.5) * 0.5 * h / ae;
          if (std::fabs(wmid - guess) <= sp(1.0E-4f)) break;
          guess = wmid;
        }
        p = p_next;
        w = w_next;
        x = x - h;
        guess = w;
      }
      const auto row = numbers_in(plot[2 + (pull ? 10 - j : 10 + j)]);
      ASSERT_EQ(row.size(), 3u);
      const double sign = pull ? -1.0 : 1.0;
      // Nine digits printed, or eight decimals.
      EXPECT_NEAR(row[1], sign * p, 1e-8 * p + 5e-9) << (pull ? "pull" : "push") << " row " << j;
      EXPECT_NEAR(row[2], sign * w, 1e-8 * w + 5e-9) << (pull ? "pull" : "push") << " row " << j;
    }
  }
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
