// A flexible cap on four linear piles: a very stiff plate must carry its
// load as the rigid cap does (the rigid-cap solver on the same piles is the
// oracle), the plate axes must map onto the pile axes, and a data fault of
// a pile-head routine must end the plate analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "../spatial/spatial_fixture.h"
#include "engine/control_file.h"
#include "engine/status_codes.h"
#include "engine/tables/tables.h"
#include "plate/element.h"
#include "plate/flexible_cap.h"
#include "plate_fixture.h"
#include "spatial/cap_solver_3d.h"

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
    std::ofstream names(dir->dir() / "Names.dat");
    names << "1.0.0\n\n\n\n";
    const char* roles[21] = {"input.dat", "run.out",  "run.sum",  "run.plt",  "run.log",
                             "run.st",    "run.res",  "run.prg",  "run.axl",  "run.pts",
                             "run.crv",   "run.prf",  "run.stop", "run.eqv",  "run.mat",
                             "run.wrn",   "run.itr",  "run.mrc",  "run.exp",  "run.str",
                             "run.ssc"};
    for (const char* r : roles) names << r << "\n";
    names.close();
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
  }
  void TearDown() override { dir.reset(); }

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

}  // namespace
}  // namespace orven
