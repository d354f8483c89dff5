#pragma once
// Results of a converged plate step: displacements and reactions, stress
// resultants at the Gauss points with their extremes, nodal averages and
// the step block of the step-result file.

#include "plate/plate_model.h"

namespace orven {

// The step's displacements (asdis) and reactions (nodal_rhs) to the listing.
void print_disp_react(PlateModel& m);

// Stress resultants of every element from the element records of scratch
// unit 3 (from its current position) to the listing, their extremes, the
// nodal averages into nodal_stresses and the step block to the step file.
// An element record that cannot be read back is an engine fault.
void plate_stresses(PlateModel& m);

}  // namespace orven
