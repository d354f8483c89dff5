// Planar linear pile model of the equivalent stiffness at the origin: the
// group's transformation to the origin and its head stiffness in pile axes,
// on the kernel the spatial model uses.

#include "planar/linear_stiffness.h"

#include <cmath>

#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "spatial/equivalent_stiffness.h"

namespace orven {

void pile_transform_2d(int i) {
  const PileGroup& g = pile_table(i);
  const double c = std::cos(g.slope), s = std::sin(g.slope), v = g.vert, h = g.hor;
  auto& t = pile_transform_mats_2d.t;
  t(1, 1) = c;
  t(1, 2) = -s;
  t(1, 3) = 0.0;
  t(2, 1) = s;
  t(2, 2) = c;
  t(2, 3) = 0.0;
  t(3, 1) = s * v - c * h;
  t(3, 2) = s * h + c * v;
  t(3, 3) = 1.0;
  for (int r = 1; r <= 3; ++r)
    for (int col = 1; col <= 3; ++col) pile_transform_mats_2d.t_t(col, r) = t(r, col);
}

void linear_pile_stiffness_2d(int i, int option, int& status, double k_out[9]) {
  (void)status;
  double k[9];
  linear_pile_head(i, option, 3, k);
  // The planar head has the y-direction connection only, on rotation DOF 3.
  apply_head_connection(k, 3, head_fixity(i, 1), pile_table(i).spring, 2, 3);
  k[0] = eqv_springs.top_axial_stiff(i);
  for (int n = 0; n < 9; ++n) k_out[n] = k[n];
}

}  // namespace orven
