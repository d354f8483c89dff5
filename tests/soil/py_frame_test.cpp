#include "soil/py_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "soil/py_dispatch.h"
#include "tests/soil/soil_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

// A trivial soil law on the frame: p = slope y + offset, capped at
// pu = 9 c D; es0 = slope; default points 0, 0.25, 0.5, .. 4.0. It records
// the hooks the frame calls and the node values it saw.
class LineCriterion : public PyCriterion {
 public:
  explicit LineCriterion(PyFrameOptions o = {}) : PyCriterion(o) {}
  double slope = 100.0;
  double offset = 0.0;
  std::vector<std::string> trace;
  std::vector<PyNode> seen;  // the node as criterion_values saw it

  void on_entry(int prop, int layer) override { log("entry", prop, layer); }
  void on_pass(int pass) override { log("pass", pass); }
  bool early_values(PyNode& n, int& status) override {
    log("early", n.j, n.D > 0.0 ? 1 : 0);
    return status == 0;
  }
  bool soil_values(PyNode& n, int& status) override {
    log("soil", n.j);
    return PyCriterion::soil_values(n, status);
  }
  void criterion_values(PyNode& n) override {
    log("values", n.j);
    n.pu = 9.0 * n.c * n.D;
    n.es0 = slope;
    seen.push_back(n);
  }
  void layer_sum(PyNode& n) override {
    log("sum", n.j);
    PyCriterion::layer_sum(n);
  }
  void heading(const PyNode& n) override {
    log("heading", n.j);
    rec::out(REPORT_FILE, "(5X,'HEADING',2F10.3)", n.xt, n.D);
  }
  void default_points(const PyNode&, double (&y)[17]) override {
    y[0] = 0.0;
    for (int i = 1; i < 17; ++i) y[i] = y[i - 1] + 0.25;
  }
  double resistance(const PyNode& n, double y) override {
    const double p = slope * y + offset;
    return p < n.pu ? p : n.pu;
  }

 private:
  void log(const char* what, int a, int b = -1) {
    std::string s = std::string(what) + " " + std::to_string(a);
    if (b >= 0) s += " " + std::to_string(b);
    trace.push_back(s);
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return out;
}

class Frame : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    for (int i = 1; i <= MAX_NODE_SLOTS; ++i) {
      node_springs.es(i) = -1.0;
      node_soil_reaction(i) = 99.0;
      node_es_move(i) = 77.0;
    }
    eq_depth_table(1, 3) = 5.0;  // the lower layer's equivalent depth, as if computed
  }
  void run(LineCriterion& c, int layer, int& status) {
    layer_node_range = {soil_layers.layer_first_node(layer), soil_layers.layer_last_node(layer)};
    int prop = 1;
    run_py_frame(c, prop, layer, status);
  }
  void run(LineCriterion& c, int layer) {
    int status = 0;
    run(c, layer, status);
    EXPECT_EQ(status, 0);
  }
  // A pseudo-node for a curve at coordinate x of pile group 1 (column 1 of
  // node_coords, the fixture's property), in layer `layer`.
  void curve_at(double x, int layer, int points = 0) {
    curve_mode = 1;
    kpyop = 1;
    nnodes = 1;
    input_control_state.py_group = 1;  // the curve routines name the group
    node_coords(1, 2) = x + node_coords(1, 2) - node_coords(1, 1);
    node_coords(1, 1) = x;
    for (int L = 1; L <= 3; ++L) soil_layers.layer_first_node(L) = soil_layers.layer_last_node(L) = L == layer ? 1 : 0;
    py_curve_points = points;
  }
};

// Fixture nodes X = 0, 2, ..: strength 10 + X in layer 1, diameter 1 - 0.05 X
// down to 8. Node 2: c = 12, D = 0.9, pu = 97.2; node 3: c = 14, D = 0.8.

TEST_F(Frame, SecantModulusSignAndMultipliersInAnalysis) {
  LineCriterion c;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  deflect(0.05);
  node_springs.defl(3) = -0.05;
  run(c, 1);
  // p = 5 at y = 0.05: Es = p PM / y / YM, a quarter of the bare secant.
  EXPECT_DOUBLE_EQ(node_springs.es(2), 5.0 * 0.5 / 0.05 / 2.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -2.5);  // positive deflection, negative reaction
  EXPECT_DOUBLE_EQ(node_springs.es(3), 25.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(3), 2.5);   // the reaction opposes the deflection
  // Node 1 lies at the ground: Es = 0, the reaction keeps its value.
  EXPECT_DOUBLE_EQ(node_springs.es(1), 0.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 99.0);
  EXPECT_DOUBLE_EQ(node_es_move(2), 77.0);  // no soil movement
  EXPECT_EQ(input_control_state.py_group, 1);

  // Past the cap: p = pu = 9 c D.
  deflect(3.0);
  run(c, 1);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -9.0 * 12.0 * 0.9 * 0.5);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(plot(), "");
}

// After printed curves the solvers can run an analysis with KPYOP still 1:
// the frame then leaves PY_GROUP as it stands, applies that group's
// multipliers, and writes the node arrays only for criteria that write them
// in curves.
TEST_F(Frame, AnalysisWithKpyopOneKeepsPyGroupAndItsMultipliers) {
  kpyop = 1;
  input_control_state.py_group = 2;
  group_rf.pm(2) = 0.5;
  group_rf.ym(2) = 2.0;
  pile_table(1).ground = -2.0;
  soil_layers.ground_level = 7.0;
  deflect(0.05);
  LineCriterion c;
  run(c, 1);
  EXPECT_EQ(input_control_state.py_group, 2);
  EXPECT_EQ(soil_layers.ground_level, -2.0);
  // Node 2 at X = 2: p = 5 at y = 0.05 with group 2's PM 0.5 and YM 2.
  EXPECT_DOUBLE_EQ(node_springs.es(2), 5.0 * 0.5 / 0.05 / 2.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -2.5);
  // No layer sum reset of its own for this criterion in analysis with KPYOP 1.
  EXPECT_GT(py_work.layer_pu_sum(1), 0.0);

  LineCriterion quiet({.sum_reset_in_analysis_only = true, .node_outputs_in_curves = false});
  for (int j = 1; j <= 3; ++j) node_springs.es(j) = node_soil_reaction(j) = -3.0;
  py_work.layer_pu_sum(1) = 1000.0;
  run(quiet, 1);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(node_springs.es(j), -3.0) << j;
    EXPECT_EQ(node_soil_reaction(j), -3.0) << j;
  }
  // The sum goes on from the value it held.
  EXPECT_GT(py_work.layer_pu_sum(1), 1000.0);
}

// The node range of a layer is checked once, before its first node: a range
// beyond the node tables is an engine fault before any node array is
// written.
TEST_F(Frame, ALayerRangeBeyondTheNodeTablesFaultsBeforeItsFirstNode) {
  LineCriterion c;
  deflect(0.05);
  layer_node_range = {MAX_REAL_NODES - 1, MAX_REAL_NODES + 1};
  py_work.layer_pu_sum(3) = 5.0;
  int prop = 1, layer = 3, status = 0;
  EXPECT_THROW(run_py_frame(c, prop, layer, status), IndexFault);
  EXPECT_TRUE(c.seen.empty());
  EXPECT_EQ(node_springs.es(MAX_REAL_NODES - 1), -1.0);
  EXPECT_EQ(py_work.layer_pu_sum(3), 5.0);
}

TEST_F(Frame, ZeroDeflectionTakesTheInitialModulus) {
  LineCriterion c;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  depth_rf_switch = 1;
  deflect(0.0);
  run(c, 1);
  // Below SMALL_DEFLECTION: Es = es0 without multipliers or depth factors,
  // p = y es0 = 0 with a positive sign.
  EXPECT_DOUBLE_EQ(node_springs.es(2), 100.0);
  EXPECT_EQ(node_soil_reaction(2), 0.0);
  EXPECT_FALSE(std::signbit(node_soil_reaction(2)));

  // With p from the curve below the threshold (offset 1): p keeps the curve's value.
  LineCriterion keep({.small = PySmallRule::curve_p});
  keep.offset = 1.0;
  run(keep, 1);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 100.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), 1.0 * 0.5 * 0.6);  // p PM PF, PF = 0.6 at X = 2
}

TEST_F(Frame, DepthReductionFactors) {
  LineCriterion c;
  depth_rf_switch = 1;
  deflect(0.05);
  run(c, 1);
  run(c, 3);
  // X = 2: PF 0.6, YF 1.0; X = 14: PF 1.0, YF 1.4; X = 20: YF 2.0.
  EXPECT_DOUBLE_EQ(node_springs.es(2), 0.6 * 100.0 / 1.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -5.0 * 0.6);
  EXPECT_DOUBLE_EQ(node_springs.es(8), 1.0 * 100.0 / 1.4);
  EXPECT_DOUBLE_EQ(node_springs.es(11), 100.0 / 2.0);
  // A group without a set takes no factors although the switch is on.
  pile_table(1).rfl_set = 0;
  run(c, 1);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 100.0);
}

TEST_F(Frame, SoilMovementAtTheNode) {
  LineCriterion c;
  soil_move_count = 3;
  node_move_y(2) = 0.03;
  node_move_z(2) = 0.04;  // s = 0.05
  node_move_y(3) = 0.05;
  deflect(0.15);
  node_springs.defl(3) = 0.0;
  run(c, 1);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 10.0 / 0.1);   // y = |0.15 - 0.05|
  EXPECT_DOUBLE_EQ(node_es_move(2), 0.05 * 100.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -10.0);      // Y above s
  EXPECT_DOUBLE_EQ(node_soil_reaction(3), 5.0);        // Y = 0 below s = 0.05
}

TEST_F(Frame, LayerSumsWithTheSurfaceTriangle) {
  LineCriterion c;
  pile_table(1).ground = -2.0;  // the head 2 below the ground surface
  deflect(0.05);
  run(c, 1);
  // pu = 9 c D at X = 0, 2, 4: 90, 97.2, 100.8; dx = 2; triangle -0.5 pu GROUND_LEVEL.
  const double pu1 = 9.0 * 10.0 * 1.0, pu2 = 9.0 * 12.0 * 0.9, pu3 = 9.0 * 14.0 * 0.8;
  const double triangle = sp(-0.5f) * pu1 * -2.0;
  EXPECT_DOUBLE_EQ(py_work.layer_pu_sum(1), triangle + 2.0 * pu1 + 2.0 * pu2 + 2.0 * pu3);
  EXPECT_DOUBLE_EQ(soil_layers.ground_level, -2.0);

  // Layer 3 (nodes 7 to 11): nothing at its first node; the criterion depth
  // is the equivalent depth 5 plus the distance below the layer top.
  run(c, 3);
  double sum = 0.0;
  for (int j = 8; j <= 11; ++j) {
    const double x = 2.0 * (j - 1);
    sum += 2.0 * (9.0 * (30.0 + (x - 12.0)) * 0.6);
  }
  EXPECT_NEAR(py_work.layer_pu_sum(3), sum, 1e-9);
  EXPECT_DOUBLE_EQ(py_work.layer_eq_depth(3), 5.0);
  EXPECT_EQ(py_work.soil_code, 1);
  ASSERT_EQ(c.seen.size(), 8u);
  EXPECT_DOUBLE_EQ(c.seen[3].xt, 12.0 + 2.0);
  EXPECT_DOUBLE_EQ(c.seen[3].xe, 5.0);
  EXPECT_DOUBLE_EQ(c.seen[3].x, 5.0 + 0.0);
  EXPECT_DOUBLE_EQ(c.seen[7].x, 5.0 + 8.0);
  // A first layer whose bottom is at the origin or above: x less GROUND_LEVEL.
  soil_layers.layer_bottom(1) = 0.0;
  c.seen.clear();
  run(c, 3);
  EXPECT_DOUBLE_EQ(c.seen[0].x, 5.0 + 2.0);
}

TEST_F(Frame, LayerSumsForLayerNumbersUpToForty) {
  LineCriterion c;
  soil_layers.layer_top(40) = 12.0;
  eq_depth_table(1, 40) = 3.0;
  layer_node_range = {7, 9};
  int prop = 1, layer = 40, status = 0;
  deflect(0.05);
  run_py_frame(c, prop, layer, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(py_work.layer_pu_sum(40), 0.0);
  EXPECT_DOUBLE_EQ(py_work.layer_eq_depth(40), 3.0);
}

TEST_F(Frame, CapPassAndPilePass) {
  LineCriterion c;
  pile_table(1).ground = -2.0;
  cap_passive_option = 1;
  deflect(0.5);
  run(c, 1);
  // Pass 1: node 1 with the cap width 10: pu = 900, p = 50 at y = 0.5.
  EXPECT_DOUBLE_EQ(cap_base_resistance, 50.0);
  // Pass 2: node 1 again with its own diameter 1.0: Es and p from it.
  EXPECT_DOUBLE_EQ(node_springs.es(1), 50.0 / 0.5);
  ASSERT_EQ(c.seen.size(), 4u);
  EXPECT_DOUBLE_EQ(c.seen[0].D, 10.0);
  EXPECT_TRUE(c.seen[0].cap_level);
  EXPECT_DOUBLE_EQ(c.seen[1].D, 1.0);
  EXPECT_EQ(c.trace[0], "entry 1 1");
  EXPECT_EQ(c.trace[1], "pass 1");

  // Option 2: pass 1 with the section diameter and no cap resistance.
  cap_passive_option = 2;
  cap_base_resistance = -3.0;
  c.seen.clear();
  run(c, 1);
  EXPECT_DOUBLE_EQ(cap_base_resistance, -3.0);
  EXPECT_DOUBLE_EQ(c.seen[0].D, 1.0);
  EXPECT_EQ(c.seen[0].pass, 1);

  // The cap pass evaluates node 1 only: a lower layer has nothing in it.
  cap_passive_option = 1;
  c.seen.clear();
  run(c, 3);
  ASSERT_EQ(c.seen.size(), 5u);
  EXPECT_EQ(c.seen[0].pass, 2);

  // The embedded cap evaluated as a short pile takes the cap width.
  cap_passive_option = 0;
  cap_element_flag = 1;
  c.seen.clear();
  run(c, 1);
  EXPECT_DOUBLE_EQ(c.seen[0].D, 10.0);
  // A criterion without a cap pass: one pass, its own diameter always.
  LineCriterion one({.cap_pass = false, .diameter = PyDiameter::section_always});
  cap_passive_option = 1;
  run(one, 1);
  ASSERT_EQ(one.seen.size(), 3u);
  EXPECT_DOUBLE_EQ(one.seen[0].D, 1.0);
  EXPECT_EQ(one.seen[0].pass, 2);
}

TEST_F(Frame, CapElementFlagTakesTheCapWidth) {
  // The cap solutions raise cap_element_flag around the embedded cap's
  // springs (the same word as cap_element_flag): the cap width is the diameter.
  LineCriterion c;
  cap_element_flag = 1;
  deflect(0.5);
  run(c, 1);
  ASSERT_EQ(c.seen.size(), 2u);  // nodes 2 and 3; node 1 is at the ground
  for (const PyNode& n : c.seen) EXPECT_DOUBLE_EQ(n.D, 10.0);
  EXPECT_DOUBLE_EQ(py_work.diameter, 10.0);
  // A criterion that always takes its section diameter ignores it.
  LineCriterion own({.cap_pass = false, .diameter = PyDiameter::section_always});
  run(own, 1);
  ASSERT_EQ(own.seen.size(), 2u);
  EXPECT_DOUBLE_EQ(own.seen[0].D, 0.9);
  cap_element_flag = 0;
}

TEST_F(Frame, HookOrderOfANode) {
  LineCriterion late({.diameter_early = true, .early_after_ground_step = true});
  deflect(0.05);
  layer_node_range = {2, 2};
  int prop = 1, layer = 1, status = 0;
  run_py_frame(late, prop, layer, status);
  const std::vector<std::string> order = {"entry 1 1", "pass 2", "early 2 1", "soil 2", "values 2", "sum 2"};
  EXPECT_EQ(late.trace, order);
  // Early values before the ground step, without an early diameter.
  LineCriterion early({.early_after_ground_step = false});
  kpyop = 0;
  input_control_state.py_group = 0;
  run_py_frame(early, prop, layer, status);
  EXPECT_EQ(early.trace[2], "early 2 0");
  // A criterion whose early values fail ends at once.
  struct Failing : LineCriterion {
    bool early_values(PyNode&, int& status) override {
      status = STATUS_SILT_ZERO_PHI;
      return false;
    }
  } failing;
  node_springs.es(2) = -1.0;
  run_py_frame(failing, prop, layer, status);
  EXPECT_EQ(status, STATUS_SILT_ZERO_PHI);
  EXPECT_TRUE(failing.seen.empty());
  EXPECT_DOUBLE_EQ(node_springs.es(2), -1.0);
}

TEST_F(Frame, ALookupFaultEndsTheGenerator) {
  LineCriterion c;
  soil_curve_table.soil_curve_count = 2;  // the strength curve ends at 6
  deflect(0.05);
  int status = 0;
  run(c, 3, status);
  EXPECT_EQ(status, STATUS_BEYOND_STRENGTH_CURVE);
  EXPECT_TRUE(c.seen.empty());
  EXPECT_DOUBLE_EQ(node_springs.es(7), 0.0);   // zeroed before its lookup
  EXPECT_DOUBLE_EQ(node_springs.es(8), -1.0);  // not reached
  EXPECT_NE(report().find("THE INPUT STRENGTH CURVE"), std::string::npos);

  // A code already in the word ends the generator at its first lookup.
  soil_curve_table.soil_curve_count = 6;
  status = STATUS_BEYOND_UNIT_WEIGHT_CURVE;
  LineCriterion d;
  run(d, 1, status);
  EXPECT_EQ(status, STATUS_BEYOND_UNIT_WEIGHT_CURVE);
  EXPECT_TRUE(d.seen.empty());
  EXPECT_DOUBLE_EQ(node_springs.es(3), -1.0);
}

// The rows of a printed curve: 21 blanks, two 20-column fields and the
// closing blank of END_LINE.
void expect_row(const std::string& row, double y, double p) {
  ASSERT_EQ(row.size(), 21u + 40u + 1u) << "[" << row << "]";
  EXPECT_EQ(row.substr(0, 21), std::string(21, ' '));
  EXPECT_EQ(row.back(), ' ');
  EXPECT_NEAR(std::strtod(row.substr(21, 20).c_str(), nullptr), y, 1e-9 + 1e-5 * std::fabs(y)) << row;
  EXPECT_NEAR(std::strtod(row.substr(41, 20).c_str(), nullptr), p, 1e-9 + 1e-5 * std::fabs(p)) << row;
}

TEST_F(Frame, PrintedCurveRowsAndPlotRecords) {
  ORVEN_REQUIRE_GFORTRAN();
  LineCriterion c;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  // Strength 1000 at X = 4 keeps pu far above the points.
  soil_curve_table.points(1, SOIL_CURVE_STRENGTH) = 1000.0;
  soil_curve_table.points(2, SOIL_CURVE_STRENGTH) = 1000.0;
  curve_at(4.0, 1);
  int status = 0;
  run(c, 1, status);
  EXPECT_EQ(status, 0);
  // The heading, then the 17 default points as y YM and p PM.
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], "     HEADING     4.000     0.800");
  for (int i = 1; i <= 17; ++i) expect_row(rows[i], 0.25 * (i - 1) * 2.0, 100.0 * 0.25 * (i - 1) * 0.5);

  // The plot file: the free-format depth, then one record per point, as
  // gfortran writes them.
  std::string src = "program oracle\n  implicit none\n  integer :: i\n  write(*,*) 4.0d0\n";
  src += "  do i = 0, 16\n    write(*,'(1P,2(1X,G15.8))') 0.25d0*i*2.0d0, 100.0d0*0.25d0*i*0.5d0\n  end do\n";
  src += "end program\n";
  auto fortran = test::run_fortran(src);
  ASSERT_TRUE(fortran.compiled) << fortran.log;
  EXPECT_EQ(plot(), fortran.out);
}

TEST_F(Frame, RequestedPointsAndTheSmallDeflectionWarning) {
  LineCriterion c({.small_deflection_warning = true});
  py_requests(2).ndefl = 5;
  const double ys[5] = {0.0, 1.0E-20, 0.5, 1.0, 2.0};
  for (int i = 1; i <= 5; ++i) py_requests(2).defl(i) = ys[i - 1];
  py_request_no = 2;
  curve_at(4.0, 1, 5);
  run(c, 1);
  const auto rows = lines_of(report());
  // Heading, 5 rows, and the warning after the second row (y below the
  // threshold at a point after the first).
  ASSERT_EQ(rows.size(), 1u + 5u + 4u);
  expect_row(rows[1], 0.0, 0.0);
  expect_row(rows[2], 1.0E-20, 1.0E-18);
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "                             **** WARNING ****");
  EXPECT_EQ(rows[5], "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
  EXPECT_EQ(rows[6], "     USED A SOIL MODULUS OF   0.1000E+03");
  expect_row(rows[7], 0.5, 50.0);
  expect_row(rows[9], 2.0, 9.0 * 14.0 * 0.8);
  EXPECT_EQ(lines_of(plot()).size(), 1u + 5u);
}

TEST_F(Frame, CapCurveIsBareAndPrintedOnce) {
  LineCriterion c;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  cap_passive_option = 1;
  pile_table(1).ground = -5.0;  // the head 5 below the ground, the cap 3 thick above it
  curve_at(-1.0, 1, 3);
  py_requests(1).ndefl = 3;
  py_requests(1).defl(1) = 0.0;
  py_requests(1).defl(2) = 0.5;
  py_requests(1).defl(3) = 1.0;
  py_request_no = 1;
  run(c, 1);
  // One curve, from the cap pass, with the cap width and no multipliers.
  ASSERT_EQ(c.seen.size(), 1u);
  EXPECT_DOUBLE_EQ(c.seen[0].D, 10.0);
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "     HEADING     4.000    10.000");
  expect_row(rows[2], 0.5, 50.0);
  expect_row(rows[3], 1.0, 100.0);
  EXPECT_DOUBLE_EQ(cap_base_resistance, 100.0);

  // Below the cap the pile pass prints with the multipliers.
  rec::reset_for_tests();
  ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
  ASSERT_TRUE(rec::open(PLOT_FILE, (dir_ / "plot.txt").string(), rec::Access::write));
  c.seen.clear();
  curve_at(2.0, 1, 3);
  run(c, 1);
  ASSERT_EQ(c.seen.size(), 1u);
  EXPECT_EQ(c.seen[0].pass, 2);
  expect_row(lines_of(report())[2], 1.0, 25.0);
}

TEST_F(Frame, StoredCurveFillsTheBufferAndTheExportWords) {
  LineCriterion c({.soil_code = 7});
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  curve_store_mode = 1;
  export_y_values(1) = 0.5;
  export_y_values(2) = 1.0;
  export_y_values(3) = 2.0;
  curve_at(4.0, 1, 3);
  run(c, 1);
  EXPECT_DOUBLE_EQ(py_curve_buffer.y(1), 1.0);
  EXPECT_DOUBLE_EQ(py_curve_buffer.p(1), 25.0);
  EXPECT_DOUBLE_EQ(py_curve_buffer.y(3), 4.0);
  EXPECT_DOUBLE_EQ(py_curve_buffer.p(3), 9.0 * 14.0 * 0.8 * 0.5);
  EXPECT_DOUBLE_EQ(export_depth, 4.0);
  EXPECT_EQ(export_soil_code, 7);
  EXPECT_EQ(export_below_ground, 1);
  EXPECT_EQ(report(), "");  // no heading in a stored curve
  EXPECT_EQ(plot(), "");

  // With the depth factors the stored values carry them too.
  depth_rf_switch = 1;
  run(c, 1);
  EXPECT_DOUBLE_EQ(py_curve_buffer.y(1), 1.0 * 1.0);
  EXPECT_DOUBLE_EQ(py_curve_buffer.p(1), 25.0 * 0.7);

  // A node above the ground sets the words and stores nothing.
  py_curve_buffer.y(1) = -9.0;
  curve_at(-1.0, 1, 3);
  run(c, 1);
  EXPECT_DOUBLE_EQ(export_depth, -1.0);
  EXPECT_EQ(export_below_ground, 0);
  EXPECT_DOUBLE_EQ(py_curve_buffer.y(1), -9.0);

  // Criteria that write their heading and depth record for stored curves too.
  LineCriterion loud({.heading_in_stored = true, .depth_record_in_stored = true, .depth_record_first = true});
  curve_at(4.0, 1, 3);
  run(loud, 1);
  EXPECT_EQ(lines_of(report()).size(), 1u);
  EXPECT_EQ(lines_of(plot()).size(), 1u);
}

TEST_F(Frame, NodeOutputsOnlyInAnalysis) {
  LineCriterion quiet({.node_outputs_in_curves = false});
  curve_at(4.0, 1, 0);
  node_springs.es(1) = -1.0;
  node_soil_reaction(1) = 99.0;
  run(quiet, 1);
  EXPECT_DOUBLE_EQ(node_springs.es(1), -1.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 99.0);
  LineCriterion loud;
  run(loud, 1);
  // The last point's values: p = pu = 100.8 at y = 4; Y(1) = 0 gives a positive sign.
  EXPECT_DOUBLE_EQ(node_springs.es(1), 9.0 * 14.0 * 0.8 / 4.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 9.0 * 14.0 * 0.8);
}

// ---- Shared words across layers, piles and runs ------------------------------

// A generator that raises SMALL_DEFLECTION at every node, as the weak-rock
// and liquefied-sand generators do, and one that puts it back on entry, as
// the vuggy-limestone, silt and API-sand generators do.
struct Raising : LineCriterion {
  void criterion_values(PyNode& n) override {
    LineCriterion::criterion_values(n);
    shared_consts.small_deflection = 0.1;
  }
};
struct Restoring : LineCriterion {
  void on_entry(int, int) override { shared_consts.small_deflection = sp(1.0E-14f); }
};
Raising raising;
Restoring restoring;
LineCriterion plain;
void raising_generator(int& prop, int& layer, int& status) { run_py_frame(raising, prop, layer, status); }
void restoring_generator(int& prop, int& layer, int& status) { run_py_frame(restoring, prop, layer, status); }
void plain_generator(int& prop, int& layer, int& status) { run_py_frame(plain, prop, layer, status); }

class SharedWords : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    saved_[0] = replace_py_generator_for_tests(1, plain_generator);
    saved_[1] = replace_py_generator_for_tests(9, raising_generator);
    saved_[2] = replace_py_generator_for_tests(6, restoring_generator);
    layer_soil_code(2) = 1;
  }
  void TearDown() override {
    replace_py_generator_for_tests(1, saved_[0]);
    replace_py_generator_for_tests(9, saved_[1]);
    replace_py_generator_for_tests(6, saved_[2]);
    Frame::TearDown();
  }
  PyGenerator saved_[3] = {};
};

TEST_F(SharedWords, SmallDeflectionSetByOneLayerHoldsForTheLaterOnes) {
  eq_depth_table(1, 2) = 1.0;
  deflect(0.05);
  int prop = 1, status = 0;
  // p = 100 y + 1 on the curve, so the secant (p / y) and the small-deflection
  // rule (Es = 100, p = 100 y) give different values.
  plain.offset = 1.0;
  // Layer 3 raises the threshold after layers 1 and 2 are done.
  layer_soil_code(3) = 9;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 6.0 / 0.05);  // secant: y above 1.0E-14
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -6.0);
  // The next evaluation of the pile (or of any pile) sees the raised value:
  // y = 0.02 is now below it, so p = y es0 and Es = es0 in layer 1 too.
  node_springs.defl(2) = 0.02;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(shared_consts.small_deflection, 0.1);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 100.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -0.02 * 100.0);
  plain.offset = 0.0;
  // A layer that puts it back on entry restores it for the layers after it.
  layer_soil_code(1) = 6;
  layer_soil_code(3) = 1;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(shared_consts.small_deflection, sp(1.0E-14f));
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace orven
