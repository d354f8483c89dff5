// The equivalent-stiffness pass that ends a closed solve of the planar
// laterally loaded pile in the final pass of a target-search point (kflag 2).

#include "engine/tables/tables.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "planar/lateral_pile_work.h"
#include "spatial/equivalent_springs.h"

namespace orven {

void lateral_pile_eqv_pass_2d(int pile, double fa) {
  // The axial secant stiffness is fa / ua, 0.0 for a vanishing ua.
  write_eqv_springs_2d(pile, fa, head_disp_local_2d(1), llp_geometry.h, llp_geometry.tip,
                       lateral_work_2d.p, llp_state.y);
}

}  // namespace orven
