// The per-pile reset: the node arrays that the soil routines fill node by
// node (the run's reset, run/state_reset.cpp, accounts for every other
// table).

#include "core/state_reset.h"

#include "core/tables/pile_state.h"

namespace orven {

void reset_pile_state() {
  renew_all(node_springs, node_move_y, node_move_z, node_soil_reaction, node_es_move);
  renew(pile_dist_loads.dist_node_load);
}

}  // namespace orven
