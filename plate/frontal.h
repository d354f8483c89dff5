#pragma once
// The frontal equation solver of the plate.

#include "plate/plate_model.h"

namespace orven {

// Solves the element matrices against element_loads with the restraints
// (code 1: the degree of freedom takes the increment prescribed(d, k) of
// restraint record k; any other code leaves it free):
// the increment of every degree of freedom of every node some element uses
// into dsdis (cleared by the caller), the reactions into nodal_rhs. The
// front holds front_limit slots; each eliminated equation goes to the
// equation scratch and comes back in reverse order (backspacing) for the
// back-substitution. Units 2, 3 and 4 are rewound first. An exactly zero
// pivot writes its diagnosis to the plate listing and sets status to
// STATUS_PLATE_ZERO_PIVOT. plate_connect is restored before the return.
void front_solve(PlateModel& m, const PlateVec2<double>& prescribed, int& status);

}  // namespace orven
