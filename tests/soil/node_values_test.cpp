#include "soil/node_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

constexpr double PI = 3.14159265358979323846;

// n vertical pile groups of pile property 1 in an analysis of this type.
void set_groups(int type, int n) {
  analysis_type = type;
  npiles = n;
  for (int g = 1; g <= n; ++g) {
    pile_table(g) = PileGroup{};
    pile_table(g).pile_prop = 1;
    pile_table(g).beta = PI / 2;  // vertical
  }
}

class NodeValues : public soiltest::SoilScene {
 protected:
  // Distributed-load points of group 1 at the given distances.
  void loads(std::initializer_list<double> depth, std::initializer_list<double> y,
             std::initializer_list<double> z) {
    auto& d = pile_dist_loads;
    int k = 0;
    for (double v : depth) d.dist_depth(++k, 1) = v;
    d.dist_points(1) = k;
    k = 0;
    for (double v : y) d.dist_load_y(++k, 1) = v;
    k = 0;
    for (double v : z) d.dist_load_z(++k, 1) = v;
  }
  void movements(std::initializer_list<double> depth, std::initializer_list<double> y,
                 std::initializer_list<double> z) {
    int k = 0;
    for (double v : depth) soil_move_depth(++k) = v;
    soil_move_count = k;
    k = 0;
    for (double v : y) soil_move_y(++k) = v;
    k = 0;
    for (double v : z) soil_move_z(++k) = v;
  }
};

TEST_F(NodeValues, DistributedLoadsAtTheNodes) {
  // Nodes at 0, 2, .. 20; points 0, 5, 10 with loads 0, 5, 10 cover 0 .. 10.
  loads({0.0, 5.0, 10.0}, {0.0, 2.5, 10.0}, {1.0, 2.0, 3.0});
  dist_load_at_nodes_y(1, 1);
  const double y_expected[11] = {0.0, 1.0, 2.0, 2.5 + 7.5 / 5.0, 2.5 + 7.5 * 3.0 / 5.0, 10.0,
                                 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int j = 1; j <= 11; ++j) EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(j), y_expected[j - 1]) << j;
  dist_load_at_nodes_z(1, 1);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(2), 1.4);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(6), 3.0);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(7), 0.0);

  loads({0.0, 10.0, 20.0}, {0.0, 5.0, 10.0}, {0.0, 0.0, 0.0});
  for (int j = 1; j <= 11; ++j) node_coords(1, j) = j == 2 ? 5.0 : j == 3 ? 25.0 : 0.0;
  dist_load_at_nodes_y(1, 1);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(2), 2.5);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(3), 0.0);
}

TEST_F(NodeValues, CoincidentPointsGiveTheMeanOfTheirLoads) {
  loads({0.0, 6.0, 6.0 + 5.0E-6, 20.0}, {1.0, 2.0, 8.0, 8.0}, {0, 0, 0, 0});
  dist_load_at_nodes_y(1, 1);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(4), 2.0);  // x = 6: the upper pair's end
  node_coords(1, 4) = 6.0 + 2.0E-6;  // between the two points 5.0E-6 apart
  dist_load_at_nodes_y(1, 1);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(4), 5.0);
  // A single point serves its own depth only.
  loads({4.0}, {3.0}, {0.0});
  soiltest::layout_nodes(1);
  dist_load_at_nodes_y(1, 1);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(3), 3.0);
  EXPECT_DOUBLE_EQ(pile_dist_loads.dist_node_load(4), 0.0);
}

TEST_F(NodeValues, SoilMovementAtTheNodesAndTheBatterFactor) {
  movements({0.0, 10.0}, {1.0, 3.0}, {2.0, 4.0});
  pile_table(1).alpha = 0.0;
  pile_table(1).beta = 3.141592653589793 * 90.0 / 180.0;
  soil_move_at_nodes_y(1);
  soil_move_at_nodes_z(1);
  EXPECT_DOUBLE_EQ(node_move_y(1), 1.0);
  EXPECT_DOUBLE_EQ(node_move_y(3), 1.0 + 2.0 * 4.0 / 10.0);
  EXPECT_DOUBLE_EQ(node_move_y(6), 3.0);
  EXPECT_DOUBLE_EQ(node_move_y(7), 0.0);  // x = 12, below the last point
  EXPECT_DOUBLE_EQ(node_move_z(3), 2.0 + 2.0 * 4.0 / 10.0);  // sin(ALPHA) = 0: factor 1

  // A vertical spatial pile with sin(ALPHA) = 1 keeps it but for the last digits.
  pile_table(1).alpha = 3.141592653589793 / 2.0;
  soil_move_at_nodes_z(1);
  EXPECT_NEAR(node_move_z(3), 2.8, 1e-9);
  EXPECT_NE(node_move_z(3), 2.8);
  // BETA 0.2 rad away from 1.5708, sin(ALPHA) = 1: times cos(0.2).
  pile_table(1).beta = sp(1.5708f) - 0.2;
  soil_move_at_nodes_z(1);
  EXPECT_NEAR(node_move_z(3), 2.8 * std::cos(0.2), 1e-12);
  EXPECT_DOUBLE_EQ(node_move_y(3), 1.8);  // the first direction has no factor

  // Movement points from 0 to 10 vary linearly: a node at 5 gets the mean.
  movements({0.0, 10.0}, {0.0, 1.0}, {0.0, 0.0});
  node_coords(1, 2) = 5.0;
  soil_move_at_nodes_y(1);
  EXPECT_DOUBLE_EQ(node_move_y(2), 0.5);
}

TEST_F(NodeValues, SoilMovementAtEachNodesDistanceBelowItsOwnHead) {
  // Group 2, on pile property 1, with its head at X = 100: its nodes in its
  // own column at 100, 102, .. 120 take the movement at 0, 2, .. 20 below the
  // head. Column 1, that of its property, holds nodes 50 lower and 3 apart,
  // which would give other values: not read.
  movements({0.0, 10.0}, {0.0, 10.0}, {0.0, 0.0});
  pile_table(2) = pile_table(1);
  for (int j = 1; j <= 11; ++j) {
    node_coords(2, j) = 100.0 + 2.0 * (j - 1);
    node_coords(1, j) = 150.0 + 3.0 * (j - 1);
  }
  soil_move_at_nodes_y(2);
  soil_move_at_nodes_z(2);
  for (int j = 1; j <= 11; ++j) {
    const double expected = j <= 6 ? 2.0 * (j - 1) : 0.0;
    EXPECT_DOUBLE_EQ(node_move_y(j), expected) << j;
    EXPECT_DOUBLE_EQ(node_move_z(j), 0.0) << j;
  }
}

TEST_F(NodeValues, DistributedLoadsAtEachNodesDistanceBelowItsOwnHead) {
  // The points at the nodes of a pile of 7 increments of 600 / 7, laid out
  // from heads at several levels; the load grows with the depth, 1 per unit.
  // Each node takes its own point's load but for the rounding of the head's
  // coordinate, the head and the tip included: the head 36 above the origin
  // puts the tip 1.1E-13 beyond the last point.
  const int n = 7;
  const double h = 600.0 / n;
  auto& d = pile_dist_loads;
  double x = 0.0;
  for (int k = 1; k <= n + 1; ++k) {
    if (k >= 2) x += h;
    d.dist_depth(k, 1) = x;
    d.dist_load_y(k, 1) = x;
  }
  d.dist_points(1) = n + 1;
  nnodes = n + 1;
  for (double head : {0.0, 120.0, -36.0, 10.3, 1.0E6}) {
    SCOPED_TRACE(head);
    node_coords(1, 1) = head;
    for (int j = 2; j <= n + 1; ++j) node_coords(1, j) = node_coords(1, j - 1) + h;
    dist_load_at_nodes_y(1, 1);
    for (int j = 1; j <= n + 1; ++j)
      EXPECT_NEAR(d.dist_node_load(j), d.dist_load_y(j, 1), 1.0E-8) << j;
  }
  // Beyond the slack a node is off the points and gets none.
  node_coords(1, 1) = 0.0;
  node_coords(1, n + 1) = 600.0 + 1.0E-6;
  dist_load_at_nodes_y(1, 1);
  EXPECT_EQ(d.dist_node_load(n + 1), 0.0);
}

TEST_F(NodeValues, DepthReductionFactors) {
  struct Case { double x, pf, yf; };
  const Case cases[] = {{-3.0, 0.5, 1.0}, {0.0, 0.5, 1.0}, {5.0, 0.75, 1.0}, {10.0, 1.0, 1.0},
                        {15.0, 1.0, 1.5}, {20.0, 1.0, 2.0}, {30.0, 1.0, 2.0}};
  for (const Case& c : cases) {
    int n = -7;
    double pf = 0.0, yf = 0.0;
    depth_reduction_factors(1, n, c.x, pf, yf);
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(pf, c.pf) << c.x;
    EXPECT_DOUBLE_EQ(yf, c.yf) << c.x;
  }
  // No set, or a set that was not read in this run: no factors.
  for (int set : {0, -2, 2, 150}) {
    pile_table(1).rfl_set = set;
    int n = -7;
    double pf = 0.0, yf = 0.0;
    depth_reduction_factors(1, n, 5.0, pf, yf);
    EXPECT_EQ(n, set < 1 ? set : 0) << set;
    EXPECT_DOUBLE_EQ(pf, 1.0);
    EXPECT_DOUBLE_EQ(yf, 1.0);
  }
}

TEST(SoilMovePileAxes, ConvertsTheReadPointsAfreshForEachPile) {
  soil_move_count = 2;
  soil_move_input_depth(1) = 1.0, soil_move_input_y(1) = 0.5, soil_move_input_z(1) = -0.2;
  soil_move_input_depth(2) = 6.0, soil_move_input_y(2) = 0.1, soil_move_input_z(2) = 0.3;

  set_groups(3, 2);
  pile_table(1).cor_x = 0.5;
  pile_table(1).alpha = PI / 6;
  pile_table(1).beta = PI / 3;
  for (int repeat = 0; repeat < 2; ++repeat) {  // never compounds
    soil_move_pile_axes(1);
    for (int p = 1; p <= 2; ++p) {
      const double my = soil_move_input_y(p), mz = soil_move_input_z(p);
      EXPECT_DOUBLE_EQ(soil_move_depth(p), soil_move_input_depth(p) - 0.5);
      EXPECT_NEAR(soil_move_y(p),
                  std::sin(PI / 3) * (my * std::cos(PI / 6) + mz * std::sin(PI / 6)), 1e-15);
      EXPECT_NEAR(soil_move_z(p), mz * std::cos(PI / 6) - my * std::sin(PI / 6), 1e-15);
    }
  }
  // A vertical pile takes the movements unchanged.
  pile_table(2).cor_x = -1.0;
  soil_move_pile_axes(2);
  EXPECT_DOUBLE_EQ(soil_move_depth(1), 2.0);
  EXPECT_NEAR(soil_move_y(1), 0.5, 1e-15);
  EXPECT_NEAR(soil_move_z(1), -0.2, 1e-15);

  // Planar: the lateral share of the Y movement, no Z movement.
  set_groups(2, 1);
  pile_table(1).slope = PI / 4;
  soil_move_pile_axes(1);
  EXPECT_NEAR(soil_move_y(1), 0.5 * std::cos(PI / 4), 1e-15);
  EXPECT_EQ(soil_move_z(1), 0.0);
  EXPECT_EQ(shared_consts.pi, 2.0 * std::asin(1.0));
}

}  // namespace
}  // namespace orven
