// A flexible cap on four linear piles: a very stiff plate must carry its
// load as the rigid cap does (the rigid-cap solver on the same piles is the
// oracle), the plate axes must map onto the pile axes, and a data fault of
// a pile-head routine must end the plate analysis.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../spatial/spatial_fixture.h"
#include "run/control_file.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "plate/element.h"
#include "plate/flexible_cap.h"
#include "plate/plate_model.h"
#include "plate/run.h"
#include "plate_fixture.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/coupling.h"

namespace orven {
namespace {

using test::PlateDir;

class StiffPlateOnPiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<PlateDir>(
        std::string("piles_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    test::set_up_world(pile, 4);
    const double y[4] = {a, -a, a, -a}, z[4] = {b, b, -b, -b};
    for (int g = 1; g <= 4; ++g) test::place_head(g, 0.0, y[g - 1], z[g - 1]);
    // Names.dat for the hand-over, the run's files by their roles.
    std::string names = "1.0.0\n\n\n\n";
    const char* roles[21] = {"input.dat", "run.out",  "run.sum",  "run.plt",  "run.log",
                             "run.st",    "run.res",  "run.prg",  "run.axl",  "run.pts",
                             "run.crv",   "run.prf",  "run.stop", "run.eqv",  "run.mat",
                             "run.wrn",   "run.itr",  "run.mrc",  "run.exp",  "run.str",
                             "run.ssc"};
    for (const char* r : roles) names += std::string(r) + "\n";
    dir->write("Names.dat", names);
    ASSERT_TRUE(read_control_file());
    for (auto [unit, line] : {std::pair{REPORT_FILE, 6}, {SUMMARY_FILE, 7}, {PLOT_FILE, 8},
                              {RUN_LOG, 9}, {ITERATION_TRACE, 21}})
      rec::open(unit, control_file_lines(line).view(), rec::Access::write);
    cap_length = cap_width = cap_plan_width = 120.0;
    cap_thickness = 36.0;
    plate_x0 = plate_y0 = 0.0;
    plate_nx = plate_ny = 2;
    plate_e = 1.0e12;
    plate_nu = 0.3;
    control_params.tolerance = 1.0e-6;
    // The hand-over that the run makes before the analysis.
    set_flexible_cap_entry(&flexible_cap);
  }
  void TearDown() override {
    cap_model = 0;
    kflag = 0;
    dir.reset();
  }

  // The rigid-cap displacement at the origin for the load.
  void rigid(const double load[6], double disp[6]) {
    cap_model = 0;
    for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
    int comb = 0, flag = 0, status = 0;
    double lo[6], dout[6];
    solve_cap_3d(comb, flag, status, lo, dout);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= 6; ++i) disp[i - 1] = cap_disp(i);
  }

  // The plate's displacement at its centre node (the origin), in cap order.
  int flexible(const double load[6], double disp[6]) {
    cap_model = 1;
    for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
    int comb = 0, flag = 0, status = 0;
    double lo[6], dout[6];
    solve_cap_3d(comb, flag, status, lo, dout);
    if (status != 0) return status;
    const std::string listing = dir->read("run.out" + std::string(PLATE_LISTING_ENDING));
    // Node 11 is the middle corner node of a 2 x 2 mesh.
    auto w = test::listed_node(listing, "DISPLACEMENTS", 11);
    EXPECT_EQ(w.size(), 6u);
    if (w.size() == 6) plate_to_pile(w.data(), disp);
    return status;
  }

  // Translations and the tilts agree closely; the twist about X of the
  // rigid cap (small here, from the coupling of the piles' responses) is
  // not the plate's drilling rotation, so it is held to the scale of the
  // tilts only.
  static void expect_same_cap(const double got[6], const double want[6]) {
    const double tilt = std::fmax(std::fabs(want[4]), std::fabs(want[5]));
    for (int i = 0; i < 6; ++i) {
      const double tol = i < 3 ? 2e-3 * std::fabs(want[i]) + 1e-7
                               : (i == 3 ? 1e-2 * tilt : 2e-3 * std::fabs(want[i]) + 1e-9);
      EXPECT_NEAR(got[i], want[i], tol) << "component " << i + 1;
    }
  }

  test::ElasticPile pile;
  double a = 36.0, b = 24.0;
  std::unique_ptr<PlateDir> dir;
};

// A flexible cap solved before the run has handed the plate model to the
// spatial solver is a fault of the engine (the entry routine reports it),
// not a call through an empty pointer.
TEST_F(StiffPlateOnPiles, AFlexibleCapWithoutThePlateEntryIsAnEngineFault) {
  set_flexible_cap_entry(nullptr);
  cap_model = 1;
  const double load[6] = {500.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  int comb = 0, flag = 0, status = 0;
  double lo[6], dout[6];
  EXPECT_THROW(solve_cap_3d(comb, flag, status, lo, dout), std::logic_error);
  set_flexible_cap_entry(&flexible_cap);
}

TEST_F(StiffPlateOnPiles, CarriesTheLoadAsARigidCapWithFixedHeads) {
  // Fixed heads: the head rotations of the plate reach the piles as the
  // rotations of a rigid cap would.
  const double load[6] = {4.0e4, 1.2e3, -8.0e2, 0.0, -3.0e5, 2.0e5};
  double want[6], got[6];
  rigid(load, want);
  ASSERT_EQ(flexible(load, got), 0);
  expect_same_cap(got, want);
  // Moments about Y and Z tilt the plate about the same axes as the cap.
  EXPECT_LT(got[4], 0.0);
  EXPECT_GT(got[5], 0.0);
  // The final pass prints every pile's results.
  rec::flush(REPORT_FILE);
  const std::string report = dir->read("run.out");
  EXPECT_NE(report.find("COMPUTATION RESULTS"), std::string::npos);
}

TEST_F(StiffPlateOnPiles, CarriesTheLoadAsARigidCapWithPinnedHeads) {
  for (int g = 1; g <= 4; ++g) head_fixity(g, 1) = head_fixity(g, 2) = 1;
  const double load[6] = {2.0e4, -9.0e2, 1.5e3, 0.0, 1.0e5, -4.0e5};
  double want[6], got[6];
  rigid(load, want);
  ASSERT_EQ(flexible(load, got), 0);
  expect_same_cap(got, want);
}

// A flexible plate (a thousandth of the stiff one) under a central
// vertical load: by symmetry the four piles take equal shares, and the head
// forces that the pile routines give at the final head displacements (from
// the trace of the final pass) balance the load.
TEST_F(StiffPlateOnPiles, AFlexiblePlateSharesACentralLoadEquallyAndBalancesIt) {
  plate_e = 1.0e9;
  const double load[6] = {4.0e4, 0.0, 0.0, 0.0, 0.0, 0.0};
  double got[6];
  ASSERT_EQ(flexible(load, got), 0);
  EXPECT_GT(got[0], 0.0);
  const std::string trace = dir->read("fort9");
  const auto last = trace.rfind(" ITER = ");
  ASSERT_NE(last, std::string::npos);
  std::vector<std::array<double, 6>> heads;
  for (const auto& l : test::lines_of(trace.substr(last))) {
    if (l.rfind("DD2  ", 0) != 0) continue;
    std::array<double, 6> d{};
    for (int i = 0; i < 6; ++i) d[i] = std::stod(l.substr(5 + 13 * i, 13));
    heads.push_back(d);
  }
  ASSERT_EQ(heads.size(), 4u);
  double sum[6] = {};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(heads[k - 1][0], heads[0][0]) << "pile " << k;
    double f[6];
    int status = 0;
    pile_head_response(k, f, heads[k - 1].data(), status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(f[0], -load[0] / 4.0, 1e-3 * load[0] / 4.0) << "pile " << k;
    for (int i = 0; i < 6; ++i) sum[i] += f[i];
  }
  EXPECT_NEAR(sum[0], -load[0], 1e-4 * load[0]);
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(sum[i], 0.0, 1e-6 * load[0]) << i;
}

TEST_F(StiffPlateOnPiles, TorsionIsCarriedByTheLateralPileForces) {
  // A moment about the vertical axis goes into the plate as in-plane forces
  // whose moment is the applied one: pinned heads resist it by their
  // lateral forces only, as under a rigid cap.
  for (int g = 1; g <= 4; ++g) head_fixity(g, 1) = head_fixity(g, 2) = 1;
  const double load[6] = {0.0, 0.0, 0.0, 6.0e4, 0.0, 0.0};
  double want[6], got[6];
  rigid(load, want);
  ASSERT_EQ(flexible(load, got), 0);
  ASSERT_GT(want[3], 0.0);
  // The plate's drilling rotation is not tied to the membrane: compare the
  // twist of the heads instead, from the lateral movement of node 1's
  // corner... the rotation follows from the in-plane displacement field.
  const std::string listing = dir->read("run.out" + std::string(PLATE_LISTING_ENDING));
  // Corner nodes 1 (x = b0, y = a0) and 3 (x = b0, y = a0 + L/2): the
  // rotation about X is -(rotation about plate z) = -(dv/dx - du/dy)/2.
  auto n1 = test::listed_node(listing, "DISPLACEMENTS", 1);
  auto n5 = test::listed_node(listing, "DISPLACEMENTS", 5);
  ASSERT_EQ(n1.size(), 6u);
  ASSERT_EQ(n5.size(), 6u);
  // Nodes 1 and 5 lie at plate x = 60, y = -60 and y = +60: a rigid twist
  // about plate z by phi moves them along x by -phi y.
  const double phi = -(n5[0] - n1[0]) / 120.0;
  EXPECT_NEAR(-phi, want[3], 5e-3 * want[3]);
}

// One pile under the centre of an element of a stiff 2 x 2 plate, the
// plate data written by hand (plate axes: the load -P on w is P
// downwards). One element alone would not do: besides its six rigid
// motions it has a bending mode without strain at its four Gauss points,
// and one pile point restrains six motions only.
class OnePileUnderAnElement : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<PlateDir>(
        std::string("onepile_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    test::set_up_world(pile, 1);
    test::place_head(1, 0.0, 0.0, 0.0);
  }
  void TearDown() override {
    kflag = 0;
    dir.reset();
  }

  int run(int maxiter, double dtmin, int pile_points = 1) {
    test::GridMesh g(8, 2, 2, 60.0, 60.0);
    for (double& x : g.x) x -= 30.0;
    for (double& y : g.y) y -= 30.0;
    test::PlateData data(g);
    data.e = 1.0e12;
    data.t = 24.0;
    data.maxiter = maxiter;
    data.dtmin = dtmin;
    data.ipile = 1;
    data.conc_loads.push_back(load_at);
    for (int k = 0; k < pile_points; ++k) data.pile_points.push_back("-15.0 -15.0");
    dir->write_data(data.text());
    kflag = 0;
    int status = 0;
    plate_run(status);
    return status;
  }

  // One 8-node element of side 60 in memory, with the pile at (xi, eta).
  static void one_element_model(PlateModel& m, double xi, double eta) {
    test::GridMesh g(8, 1, 1, 60.0, 60.0);
    test::build_model(m, g, 2);
    m.c.ipile = 1;
    m.c.nctsti = 1;
    m.pile_elements.resize(1);
    m.pile_points.resize(2, 1);
    m.pile_elements(1) = 1;
    m.pile_points(1, 1) = xi;
    m.pile_points(2, 1) = eta;
  }

  test::ElasticPile pile;
  std::unique_ptr<PlateDir> dir;
  std::string load_at = "-15.0 -15.0 0.0 0.0 -1000.0 0.0 0.0 0.0";
};

TEST_F(OnePileUnderAnElement, ConvergesToThePileStiffnessAndEndsWithTheFinalPass) {
  ASSERT_EQ(run(50, 0.1), 0);
  const std::string listing = dir->listing();
  // A rigid plate loaded over its pile: every node moves down by P / ka.
  for (int n = 1; n <= 21; ++n) {
    auto v = test::listed_node(listing, "DISPLACEMENTS", n);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[2], -1000.0 / pile.axial_slope, 1e-4 * 1000.0 / pile.axial_slope) << n;
  }
  // The final pass of the pile-head routines ran in printing mode.
  EXPECT_EQ(kflag, 1);
  const std::string trace = dir->read("fort9");
  const auto last = trace.rfind(" ITER = ");
  ASSERT_NE(last, std::string::npos);
  EXPECT_NE(trace.find("DD2  ", last), std::string::npos);
}

TEST_F(OnePileUnderAnElement, StepsThatFailAreHalvedDownToTheSmallestIncrement) {
  // A head curve that softens tenfold beyond a settlement of 2E-7 (every
  // load level of the test goes past it): the Newton iteration needs a
  // third iteration, more than an iteration limit of 1 allows, so every
  // attempt fails.
  const double ka = pile.axial_slope, kink = 2.0e-7, reach = 10.0;
  const double x[7] = {-reach, -kink, -1.0e-9, 0.0, 1.0e-9, kink, reach};
  axial_curves.user_count(1) = 7;
  for (int m = 1; m <= 7; ++m) {
    const double v = x[m - 1], past = std::fabs(v) > kink ? std::fabs(v) - kink : 0.0;
    axial_curves.user_movement(m, 1) = v;
    axial_curves.user_load(m, 1) = std::copysign(ka * (std::fabs(v) - past) + 0.1 * ka * past, v);
  }
  load_at = "12.0 -7.0 0.0 0.0 -1000.0 0.0 0.0 0.0";
  rec::open(REPORT_FILE, "main.out", rec::Access::write);
  rec::open(RUN_LOG, "main.log", rec::Access::write);
  ASSERT_EQ(run(1, 0.2), 0);
  const std::string log = dir->log();
  for (const char* line : {"\nSTEP     1   TCUR   =    1.0000  DT =     1.0000\n",
                           "\nSTEP     1   TCUR   =    0.5000  DT =     0.5000\n",
                           "\nSTEP     1   TCUR   =    0.2500  DT =     0.2500\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  EXPECT_EQ(test::occurrences(log, "\nSTEP "), 3);
  EXPECT_EQ(test::occurrences(log, "ITER =    3"), 0);
  EXPECT_NE(log.find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\n"), std::string::npos);
  // No step converged: no final pass, and the step file holds its end only.
  EXPECT_EQ(kflag, 0);
  EXPECT_EQ(dir->steps(), "END_STEP_DATA\n");
  // The main run's report and log say that the plate did not reach the
  // load, although the status stays 0.
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  for (const char* name : {"main.out", "main.log"}) {
    const std::string text = dir->read(name);
    EXPECT_NE(text.find("\n\n     ** WARNING **  THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT "
                        "REACH THE FULL LOAD:\n     ITS LOAD INCREMENT FELL BELOW THE MINIMUM (SEE "
                        "THE PLATE LOG)\n     NO LOAD STEP CONVERGED: NO PILE RESULTS ARE PRINTED\n"),
              std::string::npos)
        << name << ":\n" << text;
  }

  // Without a smallest increment the halving stops after ten halvings.
  ASSERT_EQ(run(1, 0.0), 0);
  EXPECT_EQ(test::occurrences(dir->log(), "\nSTEP "), 11);
  EXPECT_NE(dir->log().find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\n"),
            std::string::npos);
}

TEST_F(OnePileUnderAnElement, APointAtACornerCouplesThatNodeAloneButForItsTwist) {
  PlateModel m;
  one_element_model(m, -1.0, -1.0);
  rec::open(PLATE_TRACE_FILE, "trace", rec::Access::write);
  // Node 1 lowered and tilted in the plate's x-z plane.
  m.asdis(3, 1) = -0.01;
  m.asdis(4, 1) = 2.0e-4;
  plate_element_work.element_stiffness.fill(0.0);
  m.element_loads.fill(0.0);
  int status = 0;
  couple_pile_heads(m, 1, status);
  ASSERT_EQ(status, 0);
  rec::close(PLATE_TRACE_FILE);
  const auto lines = test::lines_of(dir->read("trace"));
  // The displacement at the head in plate axes, then in the pile's: X is
  // -w, the rotation about Y is minus the slope dw/dx.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 44), "DDD    0.00000E+00  0.00000E+00 -0.10000E-01");
  EXPECT_EQ(lines[1].substr(0, 83),
            "DD2    0.10000E-01  0.00000E+00  0.00000E+00  0.00000E+00 -0.20000E-03  0.00000E+00");
  // Translations and slopes couple node 1 alone. The twist of the head is
  // the plate's in-plane rotation 1/2 (dv/dx - du/dy) at the corner: by the
  // derivatives of the 8-node functions there (dN/dxi of nodes 1, 2, 5 =
  // -1.5, -0.5, 2 and dN/deta of nodes 1, 4, 8 likewise, over a side of 60)
  // it weighs u of nodes 1, 4, 8 by 1/40, 1/120, -1/30 and v of nodes 1, 2,
  // 5 by -1/40, -1/120, 1/30, and the pile's torsional stiffness kt enters
  // between them as kt b_r b_c. No drilling rotation takes part.
  const auto& k = plate_element_work.element_stiffness;
  const double kt = pile.torsion_slope;
  double twist[48] = {};
  twist[0] = 1.0 / 40.0;          // u of node 1
  twist[1] = -1.0 / 40.0;         // v of node 1
  twist[6 * 3] = 1.0 / 120.0;     // u of node 4
  twist[6 * 1 + 1] = -1.0 / 120.0;  // v of node 2
  twist[6 * 7] = -1.0 / 30.0;     // u of node 8
  twist[6 * 4 + 1] = 1.0 / 30.0;  // v of node 5
  for (int r = 1; r <= 48; ++r)
    for (int c = 1; c <= 48; ++c) {
      const double want = kt * twist[r - 1] * twist[c - 1];
      if (r > 6 || c > 6) {
        EXPECT_NEAR(k(r, c), want, 1e-6 * kt / 900.0) << r << "," << c;
      }
    }
  for (int i = 1; i <= 48; i += 6) {
    for (int c = 1; c <= 48; ++c) {
      EXPECT_EQ(k(i + 5, c), 0.0) << "drilling row of position " << (i + 5) / 6;
      EXPECT_EQ(k(c, i + 5), 0.0) << "drilling column of position " << (i + 5) / 6;
    }
  }
  EXPECT_GT(k(3, 3), 0.0);
  // The pile pushes the lowered corner back up; the head is not twisted,
  // so the other nodes receive no more than the rounding of a torque of 0.
  EXPECT_GT(m.element_loads(3, 1), 0.0);
  for (int r = 7; r <= 48; ++r)
    EXPECT_NEAR(m.element_loads(r, 1), 0.0, 1e-12 * m.element_loads(3, 1)) << r;
}

// The plate iteration balances the forces b^T F(b u) of a pile inside an
// element; its tangent must be their derivative, between every pair of the
// element's nodes. Checked against central differences of the element
// forces over every degree of freedom of the element, at a displaced and
// tilted state, for a point off the centre and for the centre.
TEST_F(OnePileUnderAnElement, InsideAnElementTheTangentIsTheDerivativeOfTheForces) {
  PlateModel m;
  for (auto [xi, eta] : {std::pair{0.3, -0.55}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE("xi " + std::to_string(xi) + ", eta " + std::to_string(eta));
    one_element_model(m, xi, eta);
    for (int n = 1; n <= 8; ++n)
      for (int d = 1; d <= 6; ++d)
        m.asdis(d, n) = (d <= 3 ? 1.0e-3 : 2.0e-5) * std::sin(1.3 * n + 0.7 * d);
    auto forces = [&](std::vector<double>& f) {
      plate_element_work.element_stiffness.fill(0.0);
      m.element_loads.fill(0.0);
      int status = 0;
      couple_pile_heads(m, 1, status);
      ASSERT_EQ(status, 0);
      f.assign(48, 0.0);
      for (int r = 1; r <= 48; ++r) f[r - 1] = m.element_loads(r, 1);
    };
    std::vector<double> f0, fp, fm;
    forces(f0);
    const auto k = plate_element_work.element_stiffness;
    double largest = 0.0;
    for (int r = 1; r <= 48; ++r)
      for (int c = 1; c <= 48; ++c) largest = std::fmax(largest, std::fabs(k(r, c)));
    for (int c = 1; c <= 48; ++c) {
      const int n = m.plate_connect((c - 1) / 6 + 1, 1), d = (c - 1) % 6 + 1;
      const double h = d <= 3 ? 1.0e-5 : 1.0e-7, keep = m.asdis(d, n);
      m.asdis(d, n) = keep + h;
      forces(fp);
      m.asdis(d, n) = keep - h;
      forces(fm);
      m.asdis(d, n) = keep;
      for (int r = 1; r <= 48; ++r)
        EXPECT_NEAR(k(r, c), -(fp[r - 1] - fm[r - 1]) / (2.0 * h), 1e-4 * largest)
            << "row " << r << ", column " << c;
    }
    if (xi == 0.0) {
      // At the centre the corners take -1/4 and the mid-sides 1/2 of the
      // head's vertical force.
      for (int n = 2; n <= 8; ++n)
        EXPECT_NEAR(f0[6 * (n - 1) + 2], f0[2] * (n <= 4 ? 1.0 : -2.0), 1e-12 * std::fabs(f0[2]))
            << "node " << n;
    }
  }
}

TEST_F(StiffPlateOnPiles, ADataFaultOfAPileEndsThePlateRun) {
  // A pile reaching below the deepest layer is a fatal data fault of the
  // pile-head routines: it ends the plate analysis with its status.
  soil_layers.layer_bottom(1) = 100.0;
  for (int g = 1; g <= 4; ++g) pile_table(g).py_curve = 0;
  const double load[6] = {1.0e4, 0.0, 0.0, 0.0, 0.0, 0.0};
  double got[6];
  EXPECT_EQ(flexible(load, got), STATUS_NODE_BELOW_DEEPEST_LAYER_3D);
  for (int unit = 2; unit <= 9; ++unit) EXPECT_FALSE(rec::is_open(unit));
}

}  // namespace
}  // namespace orven
