#pragma once
// The frontal equation solver of the plate.

#include <cstddef>

#include "core/records/records.h"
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
// STATUS_PLATE_ZERO_PIVOT. An equation that is not finite is not written:
// the solution stops there with m.s.not_finite set. plate_connect is
// restored before the return.
void front_solve(PlateModel& m, const PlateVec2<double>& prescribed, int& status);

// The back-substitution takes the first eliminated equations from memory,
// as many as fit in this many bytes (and in what the plate model's working
// space leaves), and reads the others back from the equation scratch in
// blocks; the results and the scratch file do not depend on it.
constexpr std::size_t EQUATION_MEMORY_BUDGET = std::size_t{256} << 20;

// Test-only: how the back-substitution takes the equations back.
struct EquationReadback {
  std::size_t memory_budget = EQUATION_MEMORY_BUDGET;  // 0: every equation from the file
  std::size_t block_bytes = rec::BackwardRecords::DEFAULT_BLOCK_BYTES;
  bool store_allocation_fails = false;  // the store's memory cannot be had
};
void set_equation_readback(const EquationReadback& r);

}  // namespace orven
