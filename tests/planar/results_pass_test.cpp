// The result pass of the planar laterally loaded pile (kflag 1) on one
// battered pile under soil movement and a distributed load: the along-pile
// table holds the moment of the opposite sign to the head moment, the soil
// reaction that the p-y evaluation stored for each real node, the
// distributed load alone (not the soil-movement load the solve used), the
// global displacements turned by the batter in degrees, the head force
// along a pile without an axial profile, and the demand/capacity ratios of
// a combination only; the envelope takes what the table holds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "planar/lateral_pile_work.h"
#include "planar/linear_stiffness.h"
#include "spatial/profile.h"
#include "tests/planar/results_world_2d.h"

namespace orven {
namespace {

constexpr double BATTER_DEG = 10.0;
constexpr double MN = 5.0e6, VN = 4.0e5, BENDING_RF = 0.8, SHEAR_RF = 0.5;
constexpr double SOIL_MOVE = 0.02, DIST_LOAD = 15.0;

class ResultPass2d : public test::PlanarResultsWorld {
 protected:
  void SetUp() override {
    pile.increments = 20;
    build(1);
    const double pi = 2.0 * std::asin(1.0);
    test::place_planar_head(1, 0.0, 0.0, BATTER_DEG * pi / 180.0);
    Section& sec = section_table(1, 1);
    sec.mn_top = sec.mn_bot = MN;
    sec.vn_top = sec.vn_bot = VN;
    control_params.print_option = 0;
    control_params.axial_variation = 0;
    // Soil moving uniformly, and a uniform distributed load below the head.
    soil_move_count = 2;
    soil_move_input_depth(1) = 0.0;
    soil_move_input_depth(2) = pile.length;
    soil_move_input_y(1) = soil_move_input_y(2) = SOIL_MOVE;
    soil_move_input_z(1) = soil_move_input_z(2) = 0.0;
    PileDistLoads& d = pile_dist_loads;
    d.dist_points(1) = 3;
    d.dist_depth(1, 1) = 0.0;
    d.dist_depth(2, 1) = 1.0e-3;
    d.dist_depth(3, 1) = pile.length;
    d.dist_load_y(1, 1) = 0.0;
    d.dist_load_y(2, 1) = d.dist_load_y(3, 1) = DIST_LOAD;
  }
  void TearDown() override {
    soil_move_count = 0;
    pile_dist_loads.dist_points(1) = 0;
    profile_output = {1.0, 1.0, 0};
    test::PlanarResultsWorld::TearDown();
  }

  // One pass with kflag 1 at the head displacement (ua, yt, theta), the
  // soil reactions that the p-y evaluation stores being 7 + the node number.
  void pass(int comb) {
    profile_output.current_comb = comb;
    profile_output.bending_rf = comb == 0 ? 1.0 : BENDING_RF;
    profile_output.shear_rf = comb == 0 ? 1.0 : SHEAR_RF;
    test::stub_reaction = [](int j) { return 7.0 + j; };
    pile_transform_2d(1);
    head_disp_local_2d(1) = 0.003;
    head_disp_local_2d(2) = 0.01;
    head_disp_local_2d(3) = 1.0e-4;
    int status = 0;
    pile_nodes_2d(1, status);
    ASSERT_EQ(status, 0);
    rec::open(PROFILE_SCRATCH, (dir / "profile").string(), rec::Access::write);
    begin_profile_blocks(3);
    kflag = 1;
    double flat = 0.0;
    lateral_pile_2d(1, head_disp_local_2d(2), head_disp_local_2d(3), FA, flat, status);
    kflag = 0;
    ASSERT_EQ(end_profile_blocks(1), 0);
    rec::close(PROFILE_SCRATCH);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(solution_status, 0);
  }

  static constexpr double FA = 2.0e5;
};

TEST_F(ResultPass2d, AlongPileTableOfABatteredPileUnderSoilMovement) {
  const test::StubSoil soil([](double) { return 1000.0; });
  pass(1);
  const int tip = pile.increments + 4;
  const double h = pile.length / pile.increments;
  const double beta = BATTER_DEG * 2.0 * std::asin(1.0) / 180.0;
  const LlpState& s = llp_state;
  const LateralWork2d& w = lateral_work_2d;
  bool load_differs = false;
  for (int k = 4; k <= tip; ++k) {
    const double y = s.y(k);
    // The moment column: R (y(k-1) - 2 y(k) + y(k+1)) / h^2, while the
    // solver keeps the head moment for the coupling with its own sign.
    const double m = pile.ei * (s.y(k - 1) - 2.0 * y + s.y(k + 1)) / (h * h);
    EXPECT_NEAR(profile_table(k, 9), m, 1e-9 * std::fabs(m) + 1e-6) << k;
    EXPECT_EQ(profile_table(k, 9), -s.m1(k)) << k;
    EXPECT_EQ(profile_table(k, 2), y) << k;
    // The soil reaction the p-y evaluation stored for real node k - 3, not
    // Es y.
    EXPECT_EQ(profile_table(k, 15), 7.0 + (k - 3)) << k;
    // The distributed load alone.
    EXPECT_EQ(profile_table(k, 22), pile_dist_loads.dist_node_load(k - 3)) << k;
    if (w.w(k) != profile_table(k, 22)) load_differs = true;
    // No axial profile: no axial movement, the head force all along.
    EXPECT_EQ(profile_table(k, 1), 0.0) << k;
    EXPECT_EQ(profile_table(k, 18), FA) << k;
    // Global displacements with the batter in degrees.
    EXPECT_NEAR(profile_table(k, 5), -y * std::sin(beta), 1e-15) << k;
    EXPECT_NEAR(profile_table(k, 6), y * std::cos(beta), 1e-15) << k;
    // A combination divides by its reduction factors.
    EXPECT_NEAR(profile_table(k, 24), std::fabs(m) / MN / BENDING_RF, 1e-9 * std::fabs(m) / MN + 1e-15) << k;
    EXPECT_EQ(profile_table(k, 25), std::fabs(w.v(k)) / VN / SHEAR_RF) << k;
    EXPECT_EQ(profile_table(k, 20), pile.ei) << k;
    // The envelope of the first solution of the loop is the table.
    for (int c : {9, 15, 22, 24})
      EXPECT_EQ(envelope_max.profile(k, c, 1), profile_table(k, c)) << k << " " << c;
  }
  // The solve itself carried the soil movement as a load through the springs.
  EXPECT_TRUE(load_differs);
  for (int c : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23})
    for (int k = 1; k <= MAX_NODE_SLOTS; ++k) EXPECT_EQ(profile_table(k, c), 0.0) << c;
  EXPECT_EQ(shared_consts.pi, 2.0 * std::asin(1.0));
}

TEST_F(ResultPass2d, ALoadCaseHasNoDemandCapacityRatios) {
  const test::StubSoil soil([](double) { return 1000.0; });
  pass(0);
  double largest_moment = 0.0;
  for (int k = 4; k <= pile.increments + 4; ++k) {
    EXPECT_EQ(profile_table(k, 24), 0.0) << k;
    EXPECT_EQ(profile_table(k, 25), 0.0) << k;
    largest_moment = std::fmax(largest_moment, std::fabs(profile_table(k, 9)));
  }
  // The ratios were formed for the pass all the same.
  EXPECT_GT(largest_moment, 0.0);
  EXPECT_GT(lateral_work_2d.dm(4), 0.0);
}

}  // namespace
}  // namespace orven
