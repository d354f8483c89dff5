#pragma once
// Equivalent depth of the lower layers of a layered soil profile.
//
// equiv_depth_layered (declared in soil/py_frame.h, called by the generators
// at the first node of a lower layer in analysis) finds for layer L and
// CURRENT_PILE the depth xe at which the ultimate resistance of the layer's
// own soil, integrated down from a fictitious ground surface, equals the sum
// of the layer sums of the layers above it; it stores xe in
// eq_depth_table(g, L) and py_work.layer_eq_depth(L). It reads the values
// that the generator of layer L has just left in py_work for that node. A
// depth that cannot be formed (a layer soil without resistance, so that no
// depth balances the sum: zero friction, a zero unit weight, a zero
// strength or diameter; a negative sum of the layers above) is stored as 0,
// which counts as not yet computed.

#include "soil/py_frame.h"

namespace orven {

// Empties eq_depth_table: every entry counts as not yet computed. Must run
// at the start of every run, before the first pile solution: depths left by
// another run's soil are wrong for this one.
void clear_eq_depth_table();

}  // namespace orven
