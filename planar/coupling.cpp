// Planar pile-group coupling: the reactions of every pile group at the
// origin, and the node layout and axial head force of a planar group on the
// kernels the spatial solution shares.

#include "planar/coupling.h"

#include <cmath>

#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_2d.h"
#include "planar/lateral_pile.h"
#include "planar/linear_stiffness.h"
#include "spatial/pile_head.h"

namespace orven {

void pile_nodes_2d(int pile, int& status) {
  const PileGroup& g = pile_table(pile);
  PileType& t = pile_types(g.pile_prop);
  const int n = t.increments;
  const double h = t.length / n;
  t.increment_length = h;
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  lay_out_pile_nodes(pile, n, h, g.vert, user_py, t.length, STATUS_NODE_BELOW_DEEPEST_LAYER_2D,
                     status);
}

void axial_head_force_2d(int pile, double& force) {
  axial_head_force(pile, head_disp_local_2d(1), BEARING_WARNING_2D, force);
}

void sum_pile_reactions_2d(double reaction[3], int& status) {
  for (int i = 0; i < 3; ++i) reaction[i] = 0.0;
  // The user p-y curves at the cap level take the horizontal deflection of
  // the cap being evaluated.
  if (cap_passive_option == 1) cap_deflection = std::sqrt(cap_disp_2d(2) * cap_disp_2d(2));
  for (int i = 1; i <= npiles; ++i) {
    const PileGroup& g = pile_table(i);
    pile_transform_2d(i);
    mat3_mul(head_disp_local_2d.data(), pile_transform_mats_2d.t_t.column(1), cap_disp_2d.data(),
             1);
    double fa = 0.0;
    axial_head_force_2d(i, fa);
    fa = fa * g.fact_axial_load;
    pile_nodes_2d(i, status);
    // A pile whose nodes could not be laid out is not solved: its result
    // would not be used and its nodes are only partly defined.
    double flat = 0.0;
    if (status == 0)
      lateral_pile_2d(i, head_disp_local_2d(2), head_disp_local_2d(3), fa, flat, status);
    if (status != 0) return;
    const double n = g.no_of_pile;
    const double local[3] = {n * fa, n * flat, n * llp_state.m1(HEAD_SLOT)};
    double global[3];
    mat3_mul(global, pile_transform_mats_2d.t.column(1), local, 1);
    for (int k = 0; k < 3; ++k) reaction[k] = reaction[k] + global[k];
  }
}

}  // namespace orven
