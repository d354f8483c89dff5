// The liquefied-sand p-y criterion (soil code 11): the power law by hand in
// SI, English and generic units, its caps, the deflection rules of analysis,
// the layer sum, the shared words it sets, the guards and its curve output.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

// The law by hand at depth z with unit weight gamma and diameter d.
struct Law {
  double s, c, b, a, pd;
  bool english;
  Law(double z, double gamma, double d, bool en) : english(en) {
    const double sv = z * gamma;
    s = en ? sv / 0.036 * 0.0254 + 1 : sv / 10 + 1;
    c = 2.85 * std::pow(s, -0.41);
    b = 2.8 * std::pow(s, 0.11);
    a = 3.0E-7 * std::pow(s, 6.05);
    pd = en ? 3.81 * std::log(0.0254 * d) + 5.6 : 3.81 * std::log(d) + 5.6;
  }
  double operator()(double y) const {
    return english ? a * std::pow(b * 25.4 * y, c) * pd * 5.7143 : a * std::pow(b * 1000 * y, c) * pd;
  }
};

// SI units; a pile of diameter 1 with nodes every 2 down to 10 in one
// liquefied layer from 0 to 11 of unit weight 10.
class LiquefiedSand : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    si();
    pile(10, 5, 1.0);
    sand(10.0);
  }
  void si() {
    set_report_units(-1);
    units_code = 2;
  }
  void sand(double gamma, double top = 0.0) {
    soil({{top, 11, 11, {0, 0}, {gamma, gamma}, {0, 0}}});
  }
};

TEST_F(LiquefiedSand, PowerLawByHandAndItsCaps) {
  const Law law(4.0, 10.0, 1.0, false);  // node 3, s = 5
  struct Case {
    double y, p;
  };
  const Case cases[] = {
      {0.002, law(0.002)},  // 0.47 kN/m
      {0.01, law(0.01)},
      {0.05, 15.0},  // the SI cap
      {2.0, 15.0},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(-reaction(3), k.p, 1e-5)) << k.y;
    EXPECT_TRUE(near_rel(es(3), k.p / k.y, 1e-5)) << k.y;
  }
  EXPECT_LT(law(0.01), 15.0);
  EXPECT_GT(law(0.05), 15.0);

  // Generic units: the SI law without a cap (pu = L(0.5 D) still holds).
  units_code = 0;
  ASSERT_EQ(analyse(0.05), 0);
  EXPECT_TRUE(near_rel(-reaction(3), law(0.05), 1e-5));
  ASSERT_EQ(analyse(2.0), 0);
  EXPECT_TRUE(near_rel(-reaction(3), law(0.5), 1e-5));

  // A small pile: pu = L(0.5 D) = 9.3 falls below the cap of 15.
  units_code = 2;
  pile(10, 5, 0.24);
  sand(10.0);
  const Law small(4.0, 10.0, 0.24, false);
  ASSERT_LT(small(0.12), 15.0);
  ASSERT_EQ(analyse(0.2), 0);
  EXPECT_TRUE(near_rel(-reaction(3), small(0.12), 1e-5));
}

TEST_F(LiquefiedSand, EnglishLawAndCap) {
  set_report_units(1);
  units_code = 1;
  pile(400, 10, 24);
  soil({{0, 500, 11, {0, 0}, {0.03, 0.03}, {0, 0}}});
  const Law law(120.0, 0.03, 24.0, true);  // node 4
  ASSERT_EQ(analyse(0.5), 0);
  EXPECT_TRUE(near_rel(-reaction(4), law(0.5), 1e-5));
  ASSERT_EQ(analyse(5.0), 0);
  EXPECT_TRUE(near_rel(-reaction(4), 85.0, 1e-12));
  // A zero deflection is evaluated at the first default point in inches,
  // 1.343 mm / 25.4 = 0.05287 in.
  const double y1 = std::pow(10.0, 0.12800537) / 25.4;
  EXPECT_TRUE(near_rel(y1, 0.0528654, 1e-5));
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_TRUE(near_rel(es(4), law(y1) / y1, 1e-5));
  EXPECT_TRUE(near_rel(reaction(4), law(y1), 1e-5));
}

TEST_F(LiquefiedSand, DepthAtTheTopOfTheLayerAndBelowAnUpperLayer) {
  // The head 1 below the ground, at the top of the layer: z = 1.0E-4.
  pile(10, 5, 1.0, 0.0, -1.0);
  sand(10.0);
  ASSERT_EQ(analyse(0.01), 0);
  const Law top(1.0E-4, 10.0, 1.0, false);
  EXPECT_TRUE(near_rel(top.s, 1.0001, 1e-12));
  EXPECT_TRUE(near_rel(-reaction(1), top(0.01), 1e-5));
  // Below an upper layer the depth is taken from the layer's own top: node
  // 3 (X = 4) of layer 2 lies 4 + 5 below it. So it does wherever X = 0
  // lies: with layer 1 above the origin as with the model moved 20 down (a
  // depth from GROUND_LEVEL would give 4 + 3 in the first).
  for (double move : {0.0, 20.0}) {
    SCOPED_TRACE(move);
    pile(10, 5, 1.0, move, -3.0);
    soil({{-20 + move, -5 + move, 11, {0, 0}, {10, 10}, {0, 0}},
          {-5 + move, 11 + move, 11, {0, 0}, {10, 10}, {0, 0}}});
    ASSERT_EQ(analyse(0.0005), 0);
    const double p = Law(9.0, 10.0, 1.0, false)(0.0005);
    ASSERT_LT(p, 15.0);  // below the cap, and not the value at depth 7
    ASSERT_FALSE(near_rel(p, Law(7.0, 10.0, 1.0, false)(0.0005), 1e-2));
    EXPECT_TRUE(near_rel(-reaction(3), p, 1e-5));
  }
}

TEST_F(LiquefiedSand, DeflectionRulesOfAnalysis) {
  const Law law(4.0, 10.0, 1.0, false);
  // A zero deflection is evaluated at the first default point, 1.343 mm.
  const double y1 = std::pow(10.0, 0.12800537) / 1000;
  EXPECT_TRUE(near_rel(y1, 0.00134278, 1e-5));
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_TRUE(near_rel(es(3), law(y1) / y1, 1e-5));
  EXPECT_TRUE(near_rel(reaction(3), law(y1), 1e-5));  // not above s = 0: positive
  // The point count word left by an earlier printed curve does not matter.
  py_curve_points = 2;
  py_requests(1).defl(1) = 0.0;
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_TRUE(near_rel(es(3), law(y1) / y1, 1e-5));

  // With YM = 2 the law is evaluated at half the deflection; Es = p PM / (y YM).
  group_rf.ym(1) = 2.0;
  group_rf.pm(1) = 0.5;
  ASSERT_EQ(analyse(0.02), 0);
  EXPECT_TRUE(near_rel(es(3), law(0.01) * 0.5 / (0.01 * 2.0), 1e-5));
  EXPECT_TRUE(near_rel(reaction(3), -0.5 * law(0.01), 1e-5));
  // With soil movement the deflection |Y - s| is not divided.
  soil_move_count = 1;
  for (int j = 1; j <= 6; ++j) node_move_y(j) = 0.01;
  ASSERT_EQ(analyse(0.02), 0);
  EXPECT_TRUE(near_rel(es(3), law(0.01) * 0.5 / (0.01 * 2.0), 1e-5));
  EXPECT_TRUE(near_rel(node_es_move(3), 0.01 * es(3), 1e-12));
}

TEST_F(LiquefiedSand, SetsTheSharedWords) {
  run_options_state.cycles = -2.0;
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_EQ(shared_consts.small_deflection, 2.0E-5 * 1.0);
  EXPECT_EQ(run_options_state.cycles, 1.0);
  run_options_state.cycles = 5.0;
  pile(10, 5, 0.8);
  sand(10.0);
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_EQ(shared_consts.small_deflection, 2.0E-5 * 0.8);
  EXPECT_EQ(run_options_state.cycles, 5.0);
}

TEST_F(LiquefiedSand, SmallDiametersGiveNegativeSpringsAndNoDiameterIsRefused) {
  // ln(0.2) x 3.81 + 5.6 < 0: the diameter factor, and with it p and Es, turn
  // negative; the criterion keeps them. The limit by pu = L(0.5 D) then
  // takes the more negative pu at every deflection below 0.5 D.
  pile(10, 5, 0.2);
  sand(10.0);
  ASSERT_EQ(analyse(0.01), 0);
  const Law law(4.0, 10.0, 0.2, false);
  ASSERT_LT(law.pd, 0.0);
  ASSERT_LT(law(0.1), law(0.01));
  EXPECT_TRUE(near_rel(es(3), law(0.1) / 0.01, 1e-5));
  EXPECT_LT(es(3), 0.0);
  EXPECT_GT(reaction(3), 0.0);

  // A zero diameter: the logarithm is undefined; a data fault, and
  // SMALL_DEFLECTION is left as it was.
  pile(10, 5, 0.0);
  sand(10.0);
  shared_consts.small_deflection = 1.0E-14;
  EXPECT_EQ(analyse(0.01), STATUS_INPUT_BAD_VALUE);
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);
  EXPECT_NE(report().find("SOIL LAYER   1, LIQUEFIED SAND, DEPTH      2.00 BELOW THE GROUND: DIAMETER =  "
                          "0.000E+00; THE P-Y CURVE NEEDS IT ABOVE 0"),
            std::string::npos)
      << report();
  EXPECT_NE(run_log().find("LIQUEFIED SAND"), std::string::npos);

  // A negative unit weight that makes the overburden term s <= 0.
  pile(10, 5, 1.0);
  sand(-100.0);
  EXPECT_EQ(analyse(0.01), STATUS_INPUT_BAD_VALUE);
  EXPECT_NE(report().find("GIVES AN OVERBURDEN TERM S ="), std::string::npos);
}

// s^6.05 of an overburden z gamma of two items within their bound passes
// the range of the numbers from s of about 8.9E+50: Pu was printed as
// Infinity at status 0 (and without a cap, in generic units, the curve
// itself was infinite). Such an overburden is refused; one a decade
// smaller prints its finite Pu.
TEST_F(LiquefiedSand, UltimateResistanceBeyondTheRangeIsRefused) {
  const double gamma = 1.0E30;
  struct Row {
    const char* name;
    int units;
    double x;
    bool refused;
  } rows[] = {
      {"s 1E50: a and Pu finite", 2, 1.0E21, false},
      {"s 1E51", 2, 1.0E22, true},
      {"s 1E53", 2, 1.0E24, true},
      {"s 1E51 in generic units, no cap", 0, 1.0E22, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    units_code = r.units;
    pile(1.0E25, 5, 1.0);
    soil({{0, 1.0E25, 11, {0, 0}, {gamma, gamma}, {0, 0}}});
    const Law law(r.x, gamma, 1.0, false);
    ASSERT_EQ(std::isfinite(law(0.5)), !r.refused);  // Pu = L(0.5 D) by hand
    const int status = print_curve(r.x);
    const std::string text = report();
    EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
    if (r.refused) {
      EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
      EXPECT_NE(text.find("UNIT WEIGHT =  1.000E+30 GIVES AN OVERBURDEN TERM S =  1.000E+" +
                          std::to_string(static_cast<int>(std::log10(r.x)) + 29) +
                          "; ITS ULTIMATE RESISTANCE IS BEYOND THE RANGE OF THE NUMBERS"),
                std::string::npos)
          << text;
      EXPECT_NE(run_log().find("LIQUEFIED SAND"), std::string::npos);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_NE(text.find("Pu                               = "), std::string::npos) << text;
    }
    TearDown();
  }
}

TEST_F(LiquefiedSand, ANarrowPileLeavesNoNegativeDepthBelow) {
  // D = 0.2: the negative diameter factor makes the layer sum negative. The
  // layer below gets no equivalent depth (not one above its top, where the
  // sand-type criteria would give negative moduli): it starts from its top.
  pile(20, 40, 0.2);
  for (int code : {4, 7, 8, 1, 2, 3, 10}) {
    SCOPED_TRACE(code);
    soil({{0, 5, 11, {0, 0}, {10, 10}, {0, 0}, {0, 0}},
          {5, 50, code, {50, 50}, {10, 10}, {0.01, 0.01}, {10000, 10000}}});
    for (int i = 1; i <= 4; ++i) soil_curve_table.points(i, SOIL_CURVE_PHI) = 0.6;
    eq_depth_table(1, 2) = 0.0;
    ASSERT_EQ(analyse(0.001), 0);
    ASSERT_LT(py_work.layer_pu_sum(1), 0.0);
    EXPECT_EQ(eq_depth_table(1, 2), 0.0);
    EXPECT_EQ(py_work.layer_eq_depth(2), 0.0);
    for (int j = 12; j <= 41; ++j) EXPECT_GT(es(j), 0.0) << "X " << node_coords(1, j);  // below X = 5
  }
}

TEST_F(LiquefiedSand, LayerSumByTrapezoidsResetOnlyInAnalysis) {
  auto pu = [](double x) { return Law(x, 10.0, 1.0, false)(0.5); };
  ASSERT_EQ(analyse(0.01), 0);
  // Node 1 lies at the ground; node 2 pairs with the reset previous value 0;
  // the last node adds its pu down to the layer bottom at 11.
  double sum = 0.5 * pu(2) * 2;
  for (double x = 4; x <= 10; x += 2) sum += 0.5 * (pu(x) + pu(x - 2)) * 2;
  sum += (11 - 10) * pu(10);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), sum, 1e-5));
  // A printed curve adds to the sum without clearing it: its node is the
  // layer's first and last node.
  ASSERT_EQ(print_curve(5.0), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), sum + (11 - 5) * pu(5), 1e-5));
}

TEST_F(LiquefiedSand, PrintedCurve) {
  ASSERT_EQ(print_curve(4.0), 0);
  // The 17 default points 10^(0.128 i) mm, from 1.343 mm to 150 mm; the
  // cap of 15 kN/m from the sixth point on.
  const std::string expected =
      "\n"
      "\n"
      "       p-y Curve Computed Using Liquefied Sand Criteria\n"
      "       Depth below ground surface       =        4.000  M\n"
      "       Diameter                         =        1.000  M\n"
      "       Gamma Avg                        =     10.00000  KN/ M**3\n"
      "       Pu                               =     1593.245  KN/ M\n"
      "       p-multiplier                     =      1.00000\n"
      "       y-multiplier                     =      1.00000\n"
      "\n"
      "         y,  M            p,  KN/ M\n"
      "       ------------    -------------\n";
  const std::string r = report();
  ASSERT_GE(r.size(), expected.size());
  EXPECT_EQ(r.substr(0, expected.size()), expected);
  const Law law(4.0, 10.0, 1.0, false);
  EXPECT_TRUE(near_rel(law(0.5), 1593.245, 1e-5));
  const auto rows = lines_of(r.substr(expected.size()));
  ASSERT_EQ(rows.size(), 17u);
  // PUT_BLANKS 1, PUT_REAL (14, 5) y, PUT_REAL (17, 5) p, END_LINE.
  EXPECT_EQ(rows[0], "    1.34278E-03          0.25983 ");
  EXPECT_TRUE(near_rel(law(std::pow(10.0, 0.12800537) / 1000), 0.25983, 2e-5));
  EXPECT_EQ(rows[4], "    4.36543E-03          1.47574 ");
  EXPECT_TRUE(near_rel(law(std::pow(10.0, 5 * 0.12800537) / 1000), 1.47574, 2e-5));
  EXPECT_EQ(rows[16], "        0.15000          15.0000 ");
  const auto p = lines_of(plot());
  ASSERT_EQ(p.size(), 18u);
  EXPECT_EQ(p[0], "   4.0000000000000000     ");
  EXPECT_EQ(p[1], "             1.34278157E-03      0.25983053    ");  // (7X,1P,2G20.8)
  EXPECT_EQ(p[17], "             0.15000001           15.000000    ");
}

TEST_F(LiquefiedSand, StoredCurveAndTheCapPass) {
  // A stored curve also leaves its heading in the report and its depth
  // record in the plot file; the buffer holds y YM and p PM.
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  ASSERT_EQ(store_curve(4.0, {0.002, 0.02}), 0);
  const Law law(4.0, 10.0, 1.0, false);
  EXPECT_TRUE(near_rel(py_curve_buffer.y(1), 0.004, 1e-12));
  EXPECT_TRUE(near_rel(py_curve_buffer.p(1), 0.5 * law(0.002), 1e-5));
  EXPECT_TRUE(near_rel(py_curve_buffer.p(2), 0.5 * law(0.02), 1e-5));
  EXPECT_EQ(export_soil_code, 11);
  EXPECT_EQ(export_depth, 4.0);
  EXPECT_EQ(export_below_ground, 1);
  EXPECT_NE(report().find("       p-multiplier                     =      0.50000\n"), std::string::npos);
  EXPECT_EQ(lines_of(report()).size(), 12u);  // the heading, no rows
  EXPECT_EQ(lines_of(plot()).size(), 1u);     // the depth record

  // The cap pass prints the cap's curve with the multipliers too, and
  // stores no CAP_BASE_RESISTANCE.
  pile(10, 5, 1.0, 0.0, -5.0);
  soil({{-5, 11, 11, {0, 0}, {10, 10}, {0, 0}}});
  cap_passive_option = 1;
  cap_width = 3.0;
  cap_base_resistance = -1.0;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "cap.txt").string(), rec::Access::write));
  ASSERT_EQ(print_curve(0.0, {0.002}), 0);
  rec::flush(REPORT_FILE);
  const auto r = lines_of(soiltest::read_file(dir_ / "cap.txt"));
  ASSERT_EQ(r.size(), 13u);  // one curve: the pile pass passes the node over
  EXPECT_EQ(r[4], "       Diameter                         =        3.000  M");
  const Law cap(5.0, 10.0, 3.0, false);
  EXPECT_EQ(r[12].substr(0, 15), "    4.00000E-03");
  EXPECT_TRUE(near_rel(std::stod(r[12].substr(15)), 0.5 * cap(0.002), 2e-5));
  EXPECT_EQ(cap_base_resistance, -1.0);
}

}  // namespace
}  // namespace orven::pytest
