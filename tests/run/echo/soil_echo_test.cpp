// The soil data echo: the working soil tables, TABLE F with its estimated
// values, and the print-request block.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "tests/run/echo/soil_curves_example.h"
#include "tests/support/golden.h"

namespace orven {
namespace {

using echo_test::EchoFixture;
using echo_test::find_line;
using echo_test::golden_path;
using echo_test::lines_of;
using echo_test::read_file;

class SoilEcho : public EchoFixture {};

// The example's TABLE F, checked line by line by hand against the layouts
// and the estimate rules, then kept as a golden file.
TEST_F(SoilEcho, TableFOfTheExample) {
  example();
  int status = 0;
  echo_soil_data(status);
  ASSERT_EQ(status, 0);
  const std::string report = text("report.txt");
  const auto l = lines_of(report);
  ASSERT_GE(l.size(), 38u);
  EXPECT_EQ(l[3], "     * TABLE F *   SOIL DATA");
  EXPECT_EQ(l[6], "     SOILS INFORMATION");
  // 8X, the label, PUT_REAL(13, 5, 0.0), ' ', " IN".
  EXPECT_EQ(l[8], "         GROUND SURFACE          =      0.00000  IN");
  EXPECT_EQ(l[10], "         2 LAYER(S) OF SOIL");
  EXPECT_EQ(l[12], "         LAYER  1");
  EXPECT_EQ(l[13], "         THE SOIL IS A SOFT CLAY");
  EXPECT_EQ(l[14], std::string(55, ' ') + "TOP OF LAYER    BOTTOM OF LAYER ");
  // Label (39) + unit (12), then two PUT_REAL(14, 5) four blanks apart and
  // the blank of END_LINE.
  EXPECT_EQ(l[15], "         X COORDINATE                         (IN)        0.00000           240.000 ");
  EXPECT_EQ(l[16], "         EFFECTIVE UNIT WEIGHT         (LBS/IN**3)      0.0360000         0.0380000 ");
  EXPECT_EQ(l[17], "         UNDRAINED COHESION, C         (LBS/IN**2)        2.00000           3.00000 ");
  EXPECT_EQ(l[18], "         STRAIN AT 50% STRESS                         1.00000E-02       1.00000E-02 ");
  // Zero friction entered, driven and drilled piles present. Top: the
  // driven rule at depth 1.0 (c = 2.00417, psi = 55.7, alpha 0.18 raised
  // to 1.0 as c < 3.47), the drilled 0.55 x 2.0. Bottom at 240: c = 3.0 of
  // the clay (the sand below has none), g = 0.037, psi = 0.338, alpha =
  // 0.5 / sqrt(psi) = 0.8603 -> 2.5807; drilled 0.55 x 3.0.
  EXPECT_EQ(l[19], "         ULTIMATE UNIT SIDE FRICTION   (LBS/IN**2)        2.00417 (P)       2.58070 (P) ");
  EXPECT_EQ(l[20], std::string(58, ' ') + "1.10000 (S)       1.65000 (S) ");
  // No pile tip in the clay: the input values.
  EXPECT_EQ(l[21], "         ULTIMATE UNIT TIP RESISTANCE  (LBS/IN**2)        0.00000           0.00000 ");
  EXPECT_EQ(l[23], "         LAYER  2");
  EXPECT_EQ(l[24], "         THE SOIL IS A SAND");
  EXPECT_EQ(l[27], "         EFFECTIVE UNIT WEIGHT         (LBS/IN**3)      0.0400000         0.0400000 ");
  EXPECT_EQ(l[28], "         FRICTION ANGLE                  (DEGREES)        30.0000           34.0000 ");
  EXPECT_EQ(l[29], "         P-Y SUBGRADE MODULUS          (LBS/IN**3)        90.0000           90.0000 ");
  // Top estimated (0.8 g x tan(phi - 0.087) = 3.31495; beta g x with beta
  // = 1.5 - 0.135 sqrt(20) = 0.8963 -> 7.9588), bottom entered as 1.5.
  EXPECT_EQ(l[30], "         ULTIMATE UNIT SIDE FRICTION   (LBS/IN**2)        3.31495 (P)       1.50000 ");
  EXPECT_EQ(l[31], std::string(58, ' ') + "7.95880 (S) ");
  // Both tips lie in the sand: x g Nq with Nq 20 at 30 degrees (240 x
  // 0.037 x 20) and 36 at 34 degrees (720 x 0.039 x 36); drilled 0.1 below
  // 0.5236 rad and 222.2 above.
  EXPECT_EQ(l[32], "         ULTIMATE UNIT TIP RESISTANCE  (LBS/IN**2)        177.604 (P)       1010.89 (P) ");
  EXPECT_EQ(l[33], std::string(58, ' ') + "0.10000 (S)       222.200 (S) ");
  EXPECT_EQ(l[35], "       Notes :  Program estimated values for ");
  EXPECT_EQ(l[36], "                ULTIMATE UNIT SIDE FRICTION  and ULTIMATE UNIT TIP RESISTANCE ");
  EXPECT_EQ(l[37], "                if zero input values were entered.");
  EXPECT_EQ(l[38], "                (P) Driven Piles, (S) Drilled Shafts");
  EXPECT_EQ(l.size(), 39u);
  // The golden file: every line but the empty ones is asserted above, read
  // by hand against the layouts and the estimate rules.
  test::expect_golden(report, golden_path("table_f_example.txt"));
  EXPECT_EQ(read_file(path("run.log")), "");
}

TEST_F(SoilEcho, WorkingSoilTablesOfTheExample) {
  example();
  int status = 0;
  echo_soil_data(status);
  const auto& t = soil_curve_table;
  EXPECT_EQ(soil_layers.nlayers, 2);
  EXPECT_EQ(t.soil_curve_count, 4);
  EXPECT_EQ(t.unit_weight_count, 4);
  EXPECT_EQ(layer_soil_code(2), 4);
  EXPECT_EQ(soil_layers.layer_top(2), 240.0);
  EXPECT_EQ(t.points(3, SOIL_CURVE_DEPTH), 240.0);
  EXPECT_EQ(t.points(4, SOIL_CURVE_WEIGHT_DEPTH), 720.0);
  EXPECT_EQ(t.points(3, SOIL_CURVE_PHI), 30.0 * shared_consts.pi / 180.0);
  EXPECT_NEAR(t.points(3, SOIL_CURVE_PHI), 0.5236, 1e-4);
  EXPECT_EQ(t.points(4, SOIL_CURVE_SIDE_FRICTION), 1.5);
  EXPECT_EQ(t.points(1, SOIL_CURVE_K), 0.0);  // soft clay has no k
  EXPECT_EQ(t.points(2, SOIL_CURVE_E50), 0.01);
}

// Which values each soil model keeps: every input value set, then cleared
// by the code's rule.
TEST_F(SoilEcho, ValuesASoilModelDoesNotUseAreCleared) {
  enum { K = 1, ER = 2, STRENGTH = 5, PHI = 6, E50 = 7, RQD = 10 };
  struct Case {
    int code;
    std::vector<int> cleared;
  };
  const Case cases[] = {
      {1, {PHI, K, RQD}},         {3, {PHI, K, RQD}},
      {2, {PHI, RQD}},            {10, {PHI, RQD}},
      {4, {STRENGTH, ER, E50, RQD}}, {8, {STRENGTH, ER, E50, RQD}},
      {5, {STRENGTH, PHI, K, ER, E50, RQD}}, {11, {STRENGTH, PHI, K, ER, E50, RQD}},
      {6, {PHI, K, ER, RQD}},     {7, {ER, E50}},
      {9, {PHI, K}},              {12, {}},
  };
  for (const Case& k : cases) {
    soil_layer_count = 0;
    input_layer(1, k.code, 0.0, 100.0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    int status = 0;
    echo_soil_data(status);
    for (int col : {K, ER, STRENGTH, PHI, E50, RQD}) {
      bool clear = false;
      for (int c : k.cleared) clear = clear || c == col;
      for (int p = 1; p <= 2; ++p) {
        const double v = soil_curve_table.points(p, col);
        if (clear)
          EXPECT_EQ(v, col == E50 && k.code == 6 ? sp(0.0005f) : 0.0) << k.code << " " << col;
        else if (col == E50 && k.code == 6)
          EXPECT_EQ(v, sp(0.0005f));
        else
          EXPECT_NE(v, 0.0) << k.code << " " << col;
      }
    }
    // Never cleared: unit weight, tip resistance, side friction.
    EXPECT_EQ(soil_curve_table.points(1, SOIL_CURVE_UNIT_WEIGHT), 1.0);
    EXPECT_EQ(soil_curve_table.points(2, SOIL_CURVE_TIP_RESISTANCE), 9.0);
    EXPECT_EQ(soil_curve_table.points(2, SOIL_CURVE_SIDE_FRICTION), 8.0);
  }
}

TEST_F(SoilEcho, WeakRockAndVuggyLimestoneLines) {
  //                       g    c     phi  k    Er    krm  RQD  side tip
  input_layer(1, 9, 0.0, 100.0, {0.05, 500.0, 20.0, 0.0, 1.0e5, 0.0005, 50.0, 1.0, 1.0},
              {0.05, 500.0, 20.0, 0.0, 1.0e5, 0.0005, 50.0, 1.0, 1.0});
  input_layer(2, 6, 100.0, 200.0, {0.05, 800.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0},
              {0.05, 800.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0});
  int status = 0;
  echo_soil_data(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(soil_curve_table.points(3, SOIL_CURVE_E50), sp(0.0005f));
  const auto l = lines_of(text("report.txt"));
  const int rock = find_line(l, "         THE LAYER IS A WEAK ROCK");
  ASSERT_GT(rock, 0);
  EXPECT_EQ(l[rock + 4], "         UNIAXIAL COMPRESSIVE STRENGTH (LBS/IN**2)        500.000           500.000 ");
  EXPECT_EQ(l[rock + 5], "         YOUNG MODULUS,ER              (LBS/IN**2)    1.00000E+05       1.00000E+05 ");
  EXPECT_EQ(l[rock + 6], "         KRM                                          5.00000E-04       5.00000E-04 ");
  EXPECT_EQ(l[rock + 7], "         RQD                                   (%)        50.0000           50.0000 ");
  EXPECT_EQ(l[rock + 8].substr(0, 40), "         ULTIMATE UNIT SIDE FRICTION   (");
  const int vuggy = find_line(l, "         THE LAYER IS A VUGGY LIMESTONE");
  ASSERT_GT(vuggy, 0);
  EXPECT_EQ(l[vuggy + 4].substr(0, 40), "         UNIAXIAL COMPRESSIVE STRENGTH (");
  EXPECT_EQ(l[vuggy + 5].substr(0, 40), "         ULTIMATE UNIT SIDE FRICTION   (");
}

TEST_F(SoilEcho, NoSoilLayers) {
  soil_layer_count = 0;
  soil_curve_table.soil_curve_count = 7;
  int status = 0;
  echo_soil_data(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(soil_layers.nlayers, 0);
  EXPECT_EQ(soil_curve_table.soil_curve_count, 0);
  EXPECT_EQ(soil_curve_table.unit_weight_count, 0);
  EXPECT_EQ(text("report.txt"), "\n\n\n     * TABLE F *   SOIL DATA\n\n       NO SOIL LAYERS DEFINED\n");
}

TEST_F(SoilEcho, PrintRequestBlock) {
  kpyop = 1;
  py_request_count = 0;
  int status = 0;
  echo_soil_data(status);
  EXPECT_EQ(text("report.txt"),
            "\n\n\n     * TABLE F *   SOIL DATA\n\n       NO SOIL LAYERS DEFINED\n"
            "\n\n     * DATA TO PRINT GENERATED P-Y CURVES *\n");
  SetUp();
  kpyop = 1;
  py_request_count = 2;
  py_requests(1).pile_group = 1;
  py_requests(1).depth = 12.0;
  py_requests(2).pile_group = 20;
  py_requests(2).depth = 300.0;
  echo_soil_data(status);
  const auto l = lines_of(text("report.txt"));
  const int head = find_line(l, "     * DATA TO PRINT GENERATED P-Y CURVES *");
  ASSERT_GT(head, 0);
  EXPECT_EQ(l[head + 2], "      NUMBER OF CURVES TO PRINT :     2");
  EXPECT_EQ(l[head + 4], "       CURVE NUMBER     PILE GROUP         DEPTH (IN)   ");
  // PUT_BLANKS(5), PUT_INT(8), PUT_BLANKS(8), PUT_INT(8), PUT_BLANKS(10),
  // PUT_REAL(14, 5), END_LINE.
  EXPECT_EQ(l[head + 5], "            1               1                 12.0000 ");
  EXPECT_EQ(l[head + 6], "            2              20                 300.000 ");
  EXPECT_EQ(l.size(), static_cast<std::size_t>(head + 7));
  // KPYOP other than 1: no block.
  SetUp();
  kpyop = -1;
  py_request_count = 2;
  echo_soil_data(status);
  EXPECT_EQ(text("report.txt").find("P-Y CURVES"), std::string::npos);
}

// Only driven piles: the estimates marked (P), no second line; only drilled
// shafts: the drilled estimates marked (S). A tip at a layer's bottom
// belongs to the layer below.
TEST_F(SoilEcho, MarksByInstallationAndTheLayerOfATip) {
  for (int type : {1, 2}) {
    SetUp();
    input_layer(1, 1, 0.0, 240.0, {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0},
                {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0});
    input_layer(2, 1, 240.0, 480.0, {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0},
                {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0});
    property(1, 240.0, 10, type, 24.0, 100.0, 1.0e6, 1.0e10);
    group(1, 1, 0.0);
    int status = 0;
    echo_soil_data(status);
    ASSERT_EQ(status, 0);
    const auto l = lines_of(text("report.txt"));
    const int layer1 = find_line(l, "         LAYER  1");
    const int layer2 = find_line(l, "         LAYER  2");
    ASSERT_GT(layer2, layer1);
    const std::string side = l[layer1 + 7];
    const std::string tip1 = l[layer1 + 8];
    EXPECT_EQ(side.substr(0, 40), "         ULTIMATE UNIT SIDE FRICTION   (");
    EXPECT_NE(side.find(type == 1 ? " (P)" : " (S)"), std::string::npos) << side;
    EXPECT_EQ(side.find(type == 1 ? " (S)" : " (P)"), std::string::npos) << side;
    // Layer 1 holds no tip: its input zeros; layer 2 holds it: 9 c = 18.
    EXPECT_EQ(tip1, "         ULTIMATE UNIT TIP RESISTANCE  (LBS/IN**2)        0.00000           0.00000 ");
    const std::string mark = type == 1 ? " (P)" : " (S)";
    EXPECT_EQ(l[layer2 + 8], "         ULTIMATE UNIT TIP RESISTANCE  (LBS/IN**2)        18.0000" + mark +
                                 "       18.0000" + mark + " ");
    EXPECT_EQ(l[layer2 + 9], "");
  }
}

// A layer whose bottom lies above its top puts the deepest point above the
// last layer's top: the estimate at that top is beyond the soil, and the
// echo ends there with the lookup's status.
TEST_F(SoilEcho, EstimateStatusEndsTheEcho) {
  input_layer(1, 1, 0.0, 240.0, {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0},
              {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0});
  input_layer(2, 1, 300.0, 200.0, {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0},
              {0.036, 2.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0});
  kpyop = 1;
  int status = 0;
  echo_soil_data(status);
  EXPECT_EQ(status, STATUS_BEYOND_SIDE_FRICTION_CURVE);
  const std::string report = text("report.txt");
  const auto l = lines_of(report);
  const int layer2 = find_line(l, "         LAYER  2");
  ASSERT_GT(layer2, 0);
  EXPECT_EQ(report.find("ULTIMATE UNIT SIDE FRICTION", report.find("LAYER  2")), std::string::npos);
  EXPECT_EQ(report.find("Notes"), std::string::npos);
  EXPECT_EQ(report.find("P-Y CURVES"), std::string::npos);
}

}  // namespace
}  // namespace orven
