#pragma once
// The frontal equation solver of the plate.

#include <cstddef>

#include "plate/plate_model.h"

namespace orven {

// Solves the element matrices against element_loads with the restraints
// (code 1: the degree of freedom takes the increment prescribed(d, k) of
// restraint record k; any other code leaves it free):
// the increment of every degree of freedom of every node some element uses
// into dsdis (cleared by the caller), the reactions into nodal_rhs. The
// front holds front_limit slots; each eliminated equation goes to the
// equation scratch and comes back in reverse order for the
// back-substitution. Units 2, 3 and 4 are rewound first. An exactly zero
// pivot writes its diagnosis to the plate listing and sets status to
// STATUS_PLATE_ZERO_PIVOT. plate_connect is restored before the return.
void front_solve(PlateModel& m, const PlateVec2<double>& prescribed, int& status);

// The back-substitution takes the first eliminated equations from memory,
// as many as fit in this many bytes, and reads the others back from the
// equation scratch; the results and the scratch file do not depend on it.
constexpr std::size_t EQUATION_MEMORY_BUDGET = std::size_t{256} << 20;
// Sets that budget (tests: 0 reads every equation back from the file).
void set_equation_memory_budget(std::size_t bytes);

}  // namespace orven
