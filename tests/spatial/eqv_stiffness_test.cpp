// Equivalent stiffness at the origin: the spatial linear pile model against
// a whole-pile assembly, the closed form of a beam on an elastic foundation
// and the axial and torsional springs, a symmetric group against the sum of
// its piles, and the printed layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "spatial/equivalent_stiffness.h"
#include "run/stiffness_at_origin.h"
#include "tests/spatial/eqv_test_support.h"
#include "tests/spatial/stiffness_test_support.h"

namespace orven {
namespace {

using test::Head2;
using test::PileLayout;

// Returns n spaces.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Right-justifies s in a field of width w, so rj(13, "0.50000") has six leading spaces.
std::string rj(int w, const std::string& s) { return blanks(w - static_cast<int>(s.size())) + s; }

// Reads the 1-based entry (i, j) of a column-major n x n matrix: at(k, 2, 6) is k[5 * 6 + 1] =
// k[31].
double at(const double* k, int i, int j, int n = 6) { return k[(j - 1) * n + (i - 1)]; }

// The tolerance scales with the expected value, so an expected 0 must match exactly.
void expect_rel(double actual, double expected, double tol, const char* what) {
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

// Fixture that clears the pile tables, the head fixity codes, the springs and the search state,
// which persist between tests as globals.
class EqvStiffness : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    analysis_type = 3;
    pile_table = {};
    head_fixity = {};
    eqv_springs = EqvSprings{};
    stiff_state = StiffState{};
    target_search = TargetSearch{};
  }
  // Head stiffness of group 1 in pile axes.
  std::vector<double> head(int option = 0) {
    std::vector<double> k(36);
    int status = 0;
    linear_pile_stiffness_3d(1, option, status, k.data());
    EXPECT_EQ(status, 0);
    return k;
  }
};

// With 1 increment the pile has two nodes, which checks the single-element case; with 7 it checks
// a longer chain against the same dense oracle.
TEST_F(EqvStiffness, SinglePileAgainstTheWholePileAssembly) {
  // Different rigidities in the two planes, a stepped spring profile, and
  // piles of 1 and 7 increments.
  for (int n_incr : {1, 7}) {
    PileLayout pl;
    pl.length = 12.0;
    pl.increments = n_incr;
    pl.ei_y_plane = 3.0e4;
    pl.ei_z_plane = 8.0e4;
    test::layout_property(pl);
    // Alpha 0 and beta pi/2 keep the pile axes on the global axes (see the Q matrix in the
    // battered test).
    test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
    const double h = pl.length / n_incr;
    std::vector<double> s;
    for (int n = 1; n <= n_incr + 1; ++n) {
      // Springs 50, 100, ... with 300 added at the tip, so no two nodes match and a wrongly
      // indexed spring would change the result.
      s.push_back(50.0 * n + (n == n_incr + 1 ? 300.0 : 0.0));
      eqv_springs.node_spring(n, 1) = s.back();
    }
    auto k = head();
    const Head2 y = test::assembled_head_stiffness(pl.ei_y_plane, h, s);
    const Head2 z = test::assembled_head_stiffness(pl.ei_z_plane, h, s);
    expect_rel(at(k.data(), 2, 2), y.vv, 1e-10, "K22");
    expect_rel(at(k.data(), 2, 6), y.vt, 1e-10, "K26");
    expect_rel(at(k.data(), 6, 2), y.vt, 1e-10, "K62");
    expect_rel(at(k.data(), 6, 6), y.tt, 1e-10, "K66");
    // z plane: a positive rotation about y is a negative slope dz/dx.
    expect_rel(at(k.data(), 3, 3), z.vv, 1e-10, "K33");
    expect_rel(at(k.data(), 3, 5), -z.vt, 1e-10, "K35");
    expect_rel(at(k.data(), 5, 5), z.tt, 1e-10, "K55");
    // The axial and torsional entries are the nonlinear solution's secants.
    EXPECT_EQ(at(k.data(), 1, 1), pl.axial_stiff);
    // These two diagonal entries are copied from the top values, so they are compared exactly.
    EXPECT_EQ(at(k.data(), 4, 4), pl.torsion_stiff);
    // Only the lateral-rotation pairs 2-6 and 3-5 couple; every other entry off the diagonal must
    // be exactly 0.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        const bool coupled = (i == j) || (i == 2 && j == 6) || (i == 6 && j == 2) || (i == 3 && j == 5) ||
                             (i == 5 && j == 3);
        if (!coupled) {
          EXPECT_EQ(at(k.data(), i, j), 0.0) << i << "," << j;
        }
      }
    // The call records the group it built in input_control_state.py_group.
    EXPECT_EQ(input_control_state.py_group, 1);
  }
}

// A tapered pile: each element carries the mean of the rigidities at its
// own two nodes, the nodes whose springs it joins.
TEST_F(EqvStiffness, TaperedPileTakesTheRigiditiesOfItsOwnNodes) {
  PileLayout pl;
  pl.length = 10.0;
  pl.increments = 5;
  test::layout_property(pl);
  // Section fields named for the axis are the bending rigidities of the other plane: ei_z is the
  // x-y plane, matching PileLayout.
  Section& sec = section_table(1, 1);
  sec.ei_z_top = 1.0e4;  // x-y plane, stiffer downwards
  sec.ei_z_bot = 5.0e4;
  sec.ei_y_top = sec.ei_y_bot = 2.0e4;
  test::layout_group(1, pl, 3.0, 0.0, 0.0, 0.0, test::HALF_PI);
  const double h = pl.length / pl.increments;
  const auto s = test::trapezoid_springs(pl.modulus, pl.increments, h);
  std::vector<double> ei_el;
  for (int el = 0; el < pl.increments; ++el) {
    // Rigidity varies linearly from 1e4 at the head to 5e4 at the tip. Element 0 takes (1.0e4 +
    // 1.8e4) / 2 = 1.4e4.
    const double top = 1.0e4 + 4.0e4 * el / pl.increments;
    const double bottom = 1.0e4 + 4.0e4 * (el + 1) / pl.increments;
    ei_el.push_back((top + bottom) / 2.0);
  }
  auto k = head();
  const Head2 y = test::assembled_head_stiffness(ei_el, h, s);
  expect_rel(at(k.data(), 2, 2), y.vv, 1e-10, "K22");
  expect_rel(at(k.data(), 2, 6), y.vt, 1e-10, "K26");
  expect_rel(at(k.data(), 6, 6), y.tt, 1e-10, "K66");
  // The x-z plane has a uniform 2e4, so its entries do not depend on the taper.
  const Head2 z = test::assembled_head_stiffness(2.0e4, h, s);
  expect_rel(at(k.data(), 5, 5), z.tt, 1e-10, "K55");
}

TEST_F(EqvStiffness, LongPileMatchesTheBeamOnElasticFoundation) {
  // Defaults: beta = (100 / (4 * 1e7))^(1/4), about 0.0398. With L = 250 and h = 2.5 this gives
  // beta L of about 9.9 and beta h of about 0.1.
  PileLayout pl;  // beta L about 10, beta h about 0.1
  test::layout_property(pl);
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
  auto k = head();
  const Head2 w = test::winkler_head_stiffness(pl.ei_y_plane, pl.modulus);
  expect_rel(at(k.data(), 2, 2), w.vv, 0.002, "fixed-head lateral stiffness k / beta");
  expect_rel(at(k.data(), 2, 6), w.vt, 0.002, "coupling k / (2 beta^2)");
  expect_rel(at(k.data(), 6, 6), w.tt, 0.002, "rotational stiffness k / (2 beta^3)");

  // Pinned in both planes: the free-head stiffness k / (2 beta), nothing
  // in rows and columns 5 and 6; a code 3 with a zero spring is pinned too.
  for (int code : {1, 3}) {
    // Code 2 is fixed (the default), code 1 is pinned, and code 3 adds a rotational spring, here
    // of 0.
    test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI, code, code, 0.0, 0.0);
    auto kp = head();
    // The free-head stiffness of a long pile is k/(2 beta), half the fixed-head k/beta, within 1%.
    expect_rel(at(kp.data(), 2, 2), w.vv / 2.0, 0.01, "free-head lateral stiffness");
    expect_rel(at(kp.data(), 3, 3), w.vv / 2.0, 0.01, "free-head lateral stiffness, z");
    for (int i = 1; i <= 6; ++i)
      for (int r : {5, 6}) {
        EXPECT_EQ(at(kp.data(), i, r), 0.0);
        EXPECT_EQ(at(kp.data(), r, i), 0.0);
      }
  }
}

TEST_F(EqvStiffness, RotationalHeadSpringActsInSeries) {
  PileLayout pl;
  pl.length = 40.0;
  pl.increments = 20;
  test::layout_property(pl);
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
  const auto fixed = head();
  const double kr = 3.0e5;
  // Fixed in y, a spring in z; then pinned in y, fixed in z.
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI, 2, 3, 0.0, kr);
  auto k = head();
  const double k33 = at(fixed.data(), 3, 3), k35 = at(fixed.data(), 3, 5), k55 = at(fixed.data(), 5, 5);
  // The head rotation is condensed out with kr in series: K33' = K33 - K35^2 / (K55 + kr). K55' is
  // the series pair K55 kr / (K55 + kr).
  expect_rel(at(k.data(), 3, 3), k33 - k35 * k35 / (k55 + kr), 1e-12, "K33 with the spring");
  expect_rel(at(k.data(), 3, 5), k35 * kr / (k55 + kr), 1e-12, "K35 with the spring");
  expect_rel(at(k.data(), 5, 5), k55 * kr / (k55 + kr), 1e-12, "K55 with the spring");
  // The y plane is untouched by the z spring, so its entries match exactly.
  EXPECT_EQ(at(k.data(), 2, 2), at(fixed.data(), 2, 2));
  EXPECT_EQ(at(k.data(), 6, 6), at(fixed.data(), 6, 6));

  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI, 1, 2);
  k = head();
  // A pinned head is the full condensation, K22 - K26^2 / K66.
  expect_rel(at(k.data(), 2, 2), at(fixed.data(), 2, 2) - std::pow(at(fixed.data(), 2, 6), 2) / at(fixed.data(), 6, 6),
             1e-12, "pinned y");
  EXPECT_EQ(at(k.data(), 3, 3), k33);
  // A very stiff spring approaches the fixed head.
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI, 3, 3, 1.0e15, 1.0e15);
  k = head();
  expect_rel(at(k.data(), 2, 2), at(fixed.data(), 2, 2), 1e-6, "stiff spring");
}

TEST_F(EqvStiffness, AxialForceEntersOnlyWithTheSwitch) {
  PileLayout pl;
  pl.length = 30.0;
  pl.increments = 6;
  test::layout_property(pl);
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
  const auto no_force = head(1);
  // With P = 0 the geometric terms are zero, so both options give the same matrix bit for bit.
  EXPECT_EQ(head(0), no_force);  // P = 0: the switch makes no difference
  pl.axial_force = 2.0e4;        // compression
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
  EXPECT_EQ(head(0), no_force);  // switch off: purely elastic
  auto k = head(1);
  // Compression softens the lateral stiffness.
  EXPECT_LT(at(k.data(), 2, 2), at(no_force.data(), 2, 2));
  const double h = pl.length / pl.increments;
  const auto s = test::trapezoid_springs(pl.modulus, pl.increments, h);
  // Geometric stiffness with the lateral coefficient 1.0, from the compressive axial force.
  const Head2 y = test::assembled_head_stiffness(pl.ei_y_plane, h, s, pl.axial_force, true);
  expect_rel(at(k.data(), 2, 2), y.vv, 1e-10, "K22 with the axial force");
  expect_rel(at(k.data(), 2, 6), y.vt, 1e-10, "K26 with the axial force");
  expect_rel(at(k.data(), 6, 6), y.tt, 1e-10, "K66 with the axial force");
  const Head2 z = test::assembled_head_stiffness(pl.ei_z_plane, h, s, pl.axial_force, true);
  expect_rel(at(k.data(), 3, 5), -z.vt, 1e-10, "K35 with the axial force");
  expect_rel(at(k.data(), 5, 5), z.tt, 1e-10, "K55 with the axial force");
}

TEST_F(EqvStiffness, SymmetricGroupAtTheOrigin) {
  // Four vertical piles at (0, +-a, +-a): the sums of the closed forms.
  PileLayout pl;
  pl.length = 40.0;
  pl.increments = 20;
  test::layout_property(pl);
  const double a = 3.0;
  npiles = 4;
  int g = 0;
  for (double y : {-a, a})
    for (double z : {-a, a}) test::layout_group(++g, pl, 0.0, y, z, 0.0, test::HALF_PI);
  const auto kp = head();
  double k[36];
  int status = 0;
  const double load[6] = {}, disp[6] = {};
  eqv_stiffness_origin(status, 0, 1, 1, 1, 1.0, load, disp, k);
  const double ka = pl.axial_stiff, kt = pl.torsion_stiff;
  const double kyy = at(kp.data(), 2, 2), kzz = at(kp.data(), 3, 3);
  const double tol = 1e-12;
  expect_rel(at(k, 1, 1), 4 * ka, tol, "vertical");
  expect_rel(at(k, 2, 2), 4 * kyy, tol, "Y");
  expect_rel(at(k, 3, 3), 4 * kzz, tol, "Z");
  expect_rel(at(k, 4, 4), 4 * kt + 4 * a * a * (kyy + kzz), tol, "rotation X");
  expect_rel(at(k, 5, 5), 4 * at(kp.data(), 5, 5) + 4 * ka * a * a, tol, "rotation Y");
  expect_rel(at(k, 6, 6), 4 * at(kp.data(), 6, 6) + 4 * ka * a * a, tol, "rotation Z");
  expect_rel(at(k, 2, 6), 4 * at(kp.data(), 2, 6), tol, "Y - rotation Z");
  expect_rel(at(k, 3, 5), 4 * at(kp.data(), 3, 5), tol, "Z - rotation Y");
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      // i + j == 8 picks out the pairs (2, 6), (6, 2), (3, 5) and (5, 3).
      const bool coupled = (i == j) || (i + j == 8 && (i == 2 || i == 6)) || (i + j == 8 && (i == 3 || i == 5));
      if (!coupled) {
        // Entries that cancel only by summation are compared against a scale of 1e-9 * K11 rather
        // than exactly.
        EXPECT_NEAR(at(k, i, j), 0.0, 1e-9 * at(k, 1, 1)) << i << "," << j;
      }
    }
}

TEST_F(EqvStiffness, BatteredGroupIsTheSumOfRotatedPileStiffnesses) {
  // Two piles battered out of the vertical in opposite directions, one of
  // them with a pinned head: each is added once as A^T R^T Kp R A.
  PileLayout pl;
  pl.length = 20.0;
  pl.increments = 10;
  pl.ei_z_plane = 2.0e7;
  test::layout_property(pl);
  npiles = 2;
  // 75 degrees in radians. Pile 2 has alpha = pi, so the two piles are battered in opposite
  // directions, and its head codes are 1 and 2 (pinned y, fixed z).
  const double beta = 75.0 * 2.0 * std::asin(1.0) / 180.0;
  test::layout_group(1, pl, 0.5, 2.0, -1.0, 0.0, beta);
  test::layout_group(2, pl, 0.5, -2.0, 1.5, 2.0 * test::HALF_PI, beta, 1, 2);
  double expected[36] = {};
  for (int i = 1; i <= 2; ++i) {
    double kp[36];
    int status = 0;
    linear_pile_stiffness_3d(i, 0, status, kp);
    const PileGroup& g = pile_table(i);
    // u_local = Q (u + theta x r) and theta_local = Q theta: T (6 x 6).
    const double sa = std::sin(g.alpha), ca = std::cos(g.alpha), sb = std::sin(g.beta), cb = std::cos(g.beta);
    // Rows are the pile axes in global terms. For the vertical case, alpha 0 and beta pi/2 give sb
    // = 1 and cb = 0, so Q is the identity.
    const double q[3][3] = {{sb, ca * cb, sa * cb}, {-cb, ca * sb, sa * sb}, {0, -sa, ca}};
    const double x = g.cor_x, y = g.cor_y, z = g.cor_z;
    // theta x r = (theta_y z - theta_z y, theta_z x - theta_x z, theta_x y - theta_y x), written
    // as a matrix acting on theta.
    const double cross[3][3] = {{0, z, -y}, {-z, 0, x}, {y, -x, 0}};  // theta x r as a matrix on theta
    double t[6][6] = {};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // T = [[Q, Q C], [0, Q]], where C is the cross-product matrix: the head translation takes
        // the rotation's lever arm about the origin.
        t[r][c] = t[r + 3][c + 3] = q[r][c];
        for (int m = 0; m < 3; ++m) t[r][c + 3] += q[r][m] * cross[m][c];
      }
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c)
        for (int m = 0; m < 6; ++m)
          for (int n = 0; n < 6; ++n) expected[c * 6 + r] += t[m][r] * kp[n * 6 + m] * t[n][c];
  }
  double k[36];
  int status = 0;
  const double load[6] = {}, disp[6] = {};
  eqv_stiffness_origin(status, 0, 1, 1, 1, 1.0, load, disp, k);
  double scale = 0.0;
  // The tolerance scales with the largest entry, since the rotated matrix mixes entries of very
  // different size.
  for (double v : expected) scale = std::max(scale, std::fabs(v));
  for (int n = 0; n < 36; ++n) EXPECT_NEAR(k[n], expected[n], 1e-12 * scale) << n;
  // The matrix at the origin is symmetric.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(at(k, i, j), at(k, j, i), 1e-12 * scale);
}

TEST_F(EqvStiffness, TargetLine) {
  struct Case { int type; double basis, code; std::string line; };
  // The target and the computed value each take 13 columns after their labels.
  const std::string tgt = "  TARGET =" + rj(13, "0.50000");
  const std::string cmp = " , COMPUTED =" + rj(13, "0.49000");
  const Case cases[] = {
      {3, 1, 2, "       DISPLACEMENT Y," + tgt + " IN" + cmp + " IN "},
      {3, 1, 3.7, "       DISPLACEMENT Z," + tgt + " IN" + cmp + " IN "},
      {2, 1, 3, "           ROTATION Z," + tgt + cmp + " "},
      {3, 1, 4, "           ROTATION X," + tgt + cmp + " "},
      {3, 1, 5, "           ROTATION Y," + tgt + cmp + " "},
      {3, 1, 6, "           ROTATION Z," + tgt + cmp + " "},
      {3, 1, 7, cmp.substr(0) + " "},  // no label and no target for codes outside 1 .. 6
      {3, 1, 0, cmp + " IN "},
  };
  for (const Case& c : cases) {
    analysis_type = c.type;
    // For m = 3 the basis is read at levels(4) and the code at levels(5).
    stiff_state.levels(4) = c.basis;  // m = 3
    stiff_state.levels(5) = c.code;
    print_target(REPORT_FILE, 3, 0.49, 0.5, stiff_state.levels);
  }
  stiff_state.levels(4) = 0.0;
  // A basis of 0 prints no line, so the report has exactly one line per case.
  print_target(REPORT_FILE, 3, 0.49, 0.5, stiff_state.levels);  // basis 0: nothing
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), std::size(cases));
  for (std::size_t i = 0; i < report.size(); ++i) EXPECT_EQ(report[i], cases[i].line) << i;
}

TEST_F(EqvStiffness, PrintedBlocksOfOnePile) {
  PileLayout pl;
  pl.length = 20.0;
  pl.increments = 4;
  // With no soil, only node 5's spring of 1e4 (set below) holds the pile laterally.
  pl.modulus = 0.0;   // no soil: the head is held by the tip spring below
  test::layout_property(pl);
  npiles = 1;
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI);
  eqv_springs.node_spring(5, 1) = 1.0e4;
  // levels(1) is the point factor, levels(2) the basis and levels(3) the DOF for m = 1.
  stiff_state.levels(1) = 0.5;      // m = 1: the point factor
  stiff_state.levels(2) = 1.0;      // basis: target deflection
  stiff_state.levels(3) = 1.0;      // DOF 1
  target_search.ts_target = 0.5;
  target_search.ts_computed = 0.49;
  const double load[6] = {1000.0, 0, 0, 0, 0, 0}, disp[6] = {0.0025, 0, 0, 0, 0, 0};
  double k[36];
  int status = 0;
  eqv_stiffness_origin(status, 0, 1, 1, 1, 0.5, load, disp, k);
  EXPECT_EQ(status, 0);

  auto matrix = lines(STIFFNESS_MATRIX_FILE);
  // The title and then six rows. Each row is 5 blanks, six fields of 19 and a trailing space.
  ASSERT_EQ(matrix.size(), 7u);
  EXPECT_EQ(matrix[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  // (Off the diagonal the vertical pile's axes differ from the global axes
  // by cos 90 degrees in floating point: those entries are not exact zeros.)
  EXPECT_EQ(matrix[1].substr(0, 5 + 19), blanks(5) + rj(19, "4.00000E+05"));
  EXPECT_EQ(matrix[1].size(), 5u + 6u * 19u + 1u);
  // Row 4's fourth field is K44, the torsional stiffness.
  EXPECT_EQ(matrix[4].substr(5 + 3 * 19, 19), rj(19, "2.50000E+07"));

  const std::string target = "       DISPLACEMENT X,  TARGET =" + rj(13, "0.50000") + " IN , COMPUTED =" +
                             rj(13, "0.49000") + " IN ";
  const std::string load_line = "   LOAD" + rj(15, "1000.00") + rj(15, "0.00000") + rj(15, "0.00000") +
                                rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") + " ";
  std::string heading = "    DOF";
  for (int j = 1; j <= 6; ++j) heading += blanks(10) + std::to_string(j) + (j < 6 ? blanks(4) : "");
  auto report = lines(REPORT_FILE);
  // Target line, load and displacement rows, a blank and the title, the DOF heading, and six
  // matrix rows.
  ASSERT_EQ(report.size(), 3u + 2u + 1u + 6u);
  EXPECT_EQ(report[0], target);
  EXPECT_EQ(report[1], load_line);
  EXPECT_EQ(report[2], "   DISP" + rj(15, "2.50000E-03") + rj(15, "0.00000") + rj(15, "0.00000") +
                           rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") + " ");
  EXPECT_EQ(report[3], "");
  EXPECT_EQ(report[4], "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  EXPECT_EQ(report[5], heading);
  EXPECT_EQ(report[6].substr(0, 7 + 15), "      1" + rj(15, "4.00000E+05"));

  auto summary = lines(SUMMARY_FILE);
  // A blank and the N/factor line, three lines of target, load and displacement, the title block,
  // and six matrix rows.
  ASSERT_EQ(summary.size(), 2u + 3u + 3u + 6u);
  EXPECT_EQ(summary[0], "");
  EXPECT_EQ(summary[1], "       N:    1  FACTOR :    0.5000");
  EXPECT_EQ(summary[2], target);
  EXPECT_EQ(summary[6], "          * EQV. STIFFNESS MATRIX AT ORIGIN *");

  auto shortl = lines(SHORT_RESULTS_FILE);
  // Case line, load title, load values, displacement title, and then the matrix rows.
  ASSERT_EQ(shortl.size(), 5u + 1u + 6u);
  EXPECT_EQ(shortl[0], "        1   N:    1  FACTOR :    0.5000");
  EXPECT_EQ(shortl[1], "       * EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(shortl[2].substr(0, 7 + 18 + 5), blanks(7) + rj(18, "1000.00000") + blanks(5));
  EXPECT_EQ(shortl[3], "       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  EXPECT_EQ(shortl[5].substr(0, 14 + 22), blanks(14) + rj(18, "400000.000") + blanks(4));
  EXPECT_EQ(shortl[6].substr(0, 14 + 22), rj(10, "1") + blanks(4) + rj(18, "400000.000") + blanks(4));

  auto trace = lines(STIFFNESS_TRACE);
  // NPILES, then the pile line with its 5 nodes, then the axial and torsional stiffness, then one
  // spring per node. Node 1's spring is 0 because the modulus is 0; node 5's is 1e4.
  ASSERT_EQ(trace.size(), 1u + 1u + 1u + 5u);
  EXPECT_EQ(trace[0], "     NPILES=    1");
  EXPECT_EQ(trace[1], "     PILE=    1     NNODES=    5");
  char* end = nullptr;
  EXPECT_EQ(std::strtod(trace[2].c_str(), &end), pl.axial_stiff);
  EXPECT_EQ(std::strtod(end, nullptr), pl.torsion_stiff);
  EXPECT_EQ(std::strtod(trace[3].c_str(), nullptr), 0.0);
  EXPECT_EQ(std::strtod(trace[7].c_str(), nullptr), 1.0e4);

  // The output matrix is the one printed.
  EXPECT_DOUBLE_EQ(k[0], pl.axial_stiff);
  EXPECT_DOUBLE_EQ(at(k, 4, 4), pl.torsion_stiff);
}

}  // namespace
}  // namespace orven
