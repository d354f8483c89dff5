// The axial load profile of a pile head: the rebuilt curves, the tip
// movement found in the load-settlement table, and the march along the pile.

#include <gtest/gtest.h>

#include <cmath>

#include "core/tables/pile_state.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "tests/soil/axial_fixture.h"

namespace orven {
namespace {

using axial_test::AxialFixture;
using axial_test::LayerValues;

// A driven pile of 500 in, 50 increments, in clay with side friction 2 psi,
// its load-settlement table generated as the echo does it.
class HeadProfile : public AxialFixture {
 protected:
  static constexpr int N = 50;

  void SetUp() override {
    AxialFixture::SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = 5.0;
    v.e50 = 0.005;
    v.side_friction = 2.0;
    add_layer(1, 0.0, 1000.0, v);
    set_property(1, 500.0, N, 1, 24.0, 400.0, 4.0e6);
    set_group(1, 1, 0.0);
    ls_table_count = 19;
    ls_table.top_movement(10, 1) = ls_table.top_load(10, 1) = 0.0;
    ls_table.tip_movement(10, 1) = ls_table.tip_load(10, 1) = 0.0;
    int status = 0;
    load_settlement_curve(1, 1, status);
    load_settlement_curve(1, 2, status);
    ASSERT_EQ(status, 0);
  }

  // The solvers' sequence: clear, rebuild both curves, march.
  int profile(double w) {
    axial_profile.movement.fill(0.0);
    axial_profile.load.fill(0.0);
    int st = 0, flag = -1;
    build_tz_curves(1, w, st);
    build_qw_curve(1, w, st);
    axial_load_profile(1, w, flag);
    EXPECT_EQ(st, 0);
    return flag;
  }
  static double head_move() { return axial_profile.movement(4); }
  static double head_load() { return axial_profile.load(4); }
};

TEST_F(HeadProfile, HeadMovementOfATablePointGivesThatPointsRow) {
  for (int p : {12, 15, 18}) {
    const double w = ls_table.top_movement(p, 1);
    EXPECT_EQ(profile(w), 0);
    EXPECT_NEAR(head_move(), w, 1e-12 * w) << p;
    EXPECT_NEAR(head_load(), ls_table.top_load(p, 1), 1e-9 * ls_table.top_load(p, 1)) << p;
    EXPECT_NEAR(axial_profile.movement(N + 4), ls_table.tip_movement(p, 1), 1e-15) << p;
    EXPECT_NEAR(axial_profile.load(N + 4), ls_table.tip_load(p, 1), 1e-9) << p;
  }
}

TEST_F(HeadProfile, HeadMovementBetweenPointsClosesOnIt) {
  for (double w : {0.003, 0.02, 0.3, 1.7}) {
    EXPECT_EQ(profile(w), 0);
    EXPECT_LE(std::fabs((head_move() - w) / w), 1.0e-4) << w;
    // The load grows from the tip to the head, the movement likewise.
    for (int k = 5; k <= N + 4; ++k) {
      EXPECT_GE(axial_profile.load(k - 1), axial_profile.load(k)) << w << " " << k;
      EXPECT_GE(axial_profile.movement(k - 1), axial_profile.movement(k)) << w << " " << k;
    }
    // Only the pile's slots are written.
    EXPECT_EQ(axial_profile.load(3), 0.0);
    EXPECT_EQ(axial_profile.load(N + 5), 0.0);
  }
}

TEST_F(HeadProfile, ZeroHeadMovementGivesAProfileOfZeros) {
  EXPECT_EQ(profile(0.0), 0);
  for (int k = 4; k <= N + 4; ++k) {
    EXPECT_EQ(axial_profile.load(k), 0.0);
    EXPECT_EQ(axial_profile.movement(k), 0.0);
  }
}

TEST_F(HeadProfile, PullMarchesTheMagnitudeAndStoresItNegated) {
  const double w = ls_table.top_movement(5, 1);  // a pull point
  ASSERT_LT(w, 0.0);
  EXPECT_EQ(profile(w), 0);
  EXPECT_EQ(axial_shaft.a_tip, sp(1.0e-4f));
  EXPECT_NEAR(head_move(), w, 1e-12 * std::fabs(w));
  EXPECT_NEAR(head_load(), ls_table.top_load(5, 1), 1e-9 * std::fabs(ls_table.top_load(5, 1)));
  EXPECT_LT(axial_profile.load(N + 4), 0.0);
}

TEST_F(HeadProfile, MovementsBeyondTheTableGiveTheEndPointsProfile) {
  EXPECT_EQ(profile(ls_table.top_movement(19, 1) * 2.0), 2);
  EXPECT_NEAR(head_move(), ls_table.top_movement(19, 1), 1e-12);
  EXPECT_EQ(profile(ls_table.top_movement(1, 1) * 2.0), 1);
  EXPECT_NEAR(head_move(), ls_table.top_movement(1, 1), 1e-12);
}

}  // namespace
}  // namespace orven
