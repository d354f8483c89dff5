#include "soil/node_values.h"

#include <cmath>

#include "core/numbers.h"
#include "core/tables/tables.h"

namespace orven {
namespace {

constexpr int PLANAR = 2;

void set_pi() { shared_consts.pi = 2.0 * std::asin(1.0); }

// Values at the real nodes of the pile in hand from points (depth(k),
// value(k)), k = 1 .. npts, ascending in depth; coord(j) is the coordinate
// of node j, out(j) receives the value. tol: two points closer than it give
// the mean of their values (1.0E-5, exact for the loads, the
// single-precision value for the soil movements).
template <class Depth, class Value, class Coord, class Out>
void interpolate_at_nodes(int npts, Depth depth, Value value, Coord coord, Out out, double tol) {
  int k = 2;
  for (int j = 1; j <= nnodes; ++j) {
    const double x = coord(j);
    if (npts < 1 || x < depth(1) || x > depth(npts)) {
      out(j) = 0.0;
      continue;
    }
    if (npts == 1) {  // x is the one point's depth
      out(j) = value(1);
      continue;
    }
    while (k < npts && x > depth(k)) ++k;
    const double delta = depth(k) - depth(k - 1);
    if (std::fabs(delta) < tol)
      out(j) = (value(k - 1) + value(k)) * 0.5;
    else
      out(j) = value(k - 1) + (value(k) - value(k - 1)) / delta * (x - depth(k - 1));
  }
}

// Distance of node j of pile group g below its own head, along the pile:
// the node layout lays the length along X from the head (a battered pile
// too), in the group's own column of node_coords.
double below_head(int g, int j) { return node_coords(g, j) - node_coords(g, 1); }

// A node's distance below its head, for a table of points from first to
// last below it. The points of a pile's own nodes, or of X coordinates the
// input shares with its head and tip, fall on the nodes' distances but for
// the rounding of the head's coordinate. That rounding must not carry the
// head or the tip outside the points and leave it without a value: within
// 1.0E-12 of the magnitudes of the head's and the tip's X, a node beyond
// either end takes the end point's distance.
auto distance_within_points(int group, double first, double last) {
  const double slack =
      1.0E-12 * (std::fabs(node_coords(group, 1)) + std::fabs(node_coords(group, nnodes)));
  return [=](int j) {
    const double x = below_head(group, j);
    if (x < first && first - x <= slack) return first;
    if (x > last && x - last <= slack) return last;
    return x;
  };
}

template <class Load>
void dist_load_at_nodes(int group, Load load) {
  auto& d = pile_dist_loads;
  const int npts = d.dist_points(group);
  const double first = d.dist_depth(1, group), last = npts >= 1 ? d.dist_depth(npts, group) : first;
  interpolate_at_nodes(
      npts, [&](int k) { return d.dist_depth(k, group); }, [&](int k) { return load(k); },
      distance_within_points(group, first, last),
      [&](int j) -> double& { return d.dist_node_load(j); }, 1.0E-5);
}

template <class Move, class Out>
void soil_move_at_nodes(int group, Move move, Out out) {
  const int npts = soil_move_count;
  const double first = soil_move_depth(1), last = npts >= 1 ? soil_move_depth(npts) : first;
  interpolate_at_nodes(
      npts, [](int k) { return soil_move_depth(k); }, move,
      distance_within_points(group, first, last), out, sp(1.0E-5f));
}

}  // namespace

void dist_load_at_nodes_y(int, int group) {
  dist_load_at_nodes(group, [&](int k) { return pile_dist_loads.dist_load_y(k, group); });
}

void dist_load_at_nodes_z(int, int group) {
  dist_load_at_nodes(group, [&](int k) { return pile_dist_loads.dist_load_z(k, group); });
}

void soil_move_pile_axes(int group) {
  set_pi();
  const int n = soil_move_count;
  for (int p = 1; p <= n; ++p) {
    soil_move_depth(p) = 0.0;
    soil_move_y(p) = 0.0;
    soil_move_z(p) = 0.0;
  }
  const PileGroup& g = pile_table(group);
  const double pi = shared_consts.pi;
  for (int p = 1; p <= n; ++p) {
    const double my = soil_move_input_y(p);
    const double mz = soil_move_input_z(p);
    soil_move_depth(p) = soil_move_input_depth(p) - g.cor_x;
    if (analysis_type == PLANAR) {
      soil_move_y(p) = my * std::sin(pi * 0.5 - g.slope);
    } else {
      soil_move_y(p) = std::sin(g.beta) * (my * std::cos(g.alpha) + mz * std::sin(g.alpha));
      soil_move_z(p) = mz * std::cos(g.alpha) - my * std::sin(g.alpha);
    }
  }
}

void soil_move_at_nodes_y(int group) {
  soil_move_at_nodes(group, [](int k) { return soil_move_y(k); },
                     [](int j) -> double& { return node_move_y(j); });
}

void soil_move_at_nodes_z(int group) {
  soil_move_at_nodes(group, [](int k) { return soil_move_z(k); },
                     [](int j) -> double& { return node_move_z(j); });
  const PileGroup& p = pile_table(group);
  const double factor = std::cos(std::fabs(std::sin(p.alpha)) * std::fabs(p.beta - sp(1.5708f)));
  for (int j = 1; j <= nnodes; ++j) node_move_z(j) = node_move_z(j) * factor;
}

void soil_move_at_cap_nodes(int cap) {
  soil_move_at_nodes(cap, [](int k) { return soil_move_y(k); },
                     [](int j) -> double& { return node_move_y(j); });
  soil_move_at_nodes(cap, [](int k) { return soil_move_z(k); },
                     [](int j) -> double& { return node_move_z(j); });
}

void depth_reduction_factors(int group, int& n, double x, double& pf, double& yf) {
  pf = 1.0;
  yf = 1.0;
  n = pile_table(group).rfl_set;
  if (n < 1) return;
  if (n > depth_rf_set_count || n > MAX_DEPTH_RF_SETS || depth_rf_point_count(n) < 1) {
    n = 0;
    return;
  }
  const int m = depth_rf_point_count(n);
  if (x <= depth_rf_depth(1, n)) {
    pf = depth_rf_p_factor(1, n);
    yf = depth_rf_y_factor(1, n);
    return;
  }
  if (x >= depth_rf_depth(m, n)) {
    pf = depth_rf_p_factor(m, n);
    yf = depth_rf_y_factor(m, n);
    return;
  }
  int k = 2;
  while (k < m && x > depth_rf_depth(k, n)) ++k;
  const double d0 = depth_rf_depth(k - 1, n), d1 = depth_rf_depth(k, n);
  pf = depth_rf_p_factor(k - 1, n) +
       (depth_rf_p_factor(k, n) - depth_rf_p_factor(k - 1, n)) / (d1 - d0) * (x - d0);
  yf = depth_rf_y_factor(k - 1, n) +
       (depth_rf_y_factor(k, n) - depth_rf_y_factor(k - 1, n)) / (d1 - d0) * (x - d0);
}

}  // namespace orven
