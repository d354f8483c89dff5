// The equivalent-stiffness pass that ends a closed solve of the planar
// laterally loaded pile in the final pass of a target-search point (kflag 2).

#include "core/tables/tables.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "planar/lateral_pile_work.h"
#include "spatial/equivalent_springs.h"
#include "spatial/pile_results.h"

namespace orven {

void lateral_pile_eqv_pass_2d(int pile, double fa) {
  // A group skipped since the last block (no closure at the final
  // displacement) is counted and reported, as in the spatial pass.
  eqv_block_for(pile);
  // The axial secant stiffness is fa / ua, 0.0 for a vanishing ua.
  write_eqv_springs_2d(pile, fa, head_disp_local_2d(1), llp_geometry.h, llp_geometry.tip,
                       lateral_work_2d.p, llp_state.y);
}

}  // namespace orven
