// Placeholders for routines that the spatial solution calls and that are
// built elsewhere (or later). Each is weak: the real routine replaces it.
// Routines whose caller must go on are harmless no-ops; the others throw.

#include <stdexcept>

#include "plate/flexible_cap.h"
#include "spatial/embedded_cap.h"

#define ORVEN_PENDING(name) throw std::logic_error(name " is not built yet")

namespace orven {

// Flexible cap.
__attribute__((weak)) void flexible_cap(int&) { ORVEN_PENDING("flexible_cap"); }

// Embedded cap resistance.
__attribute__((weak)) void cap_side_resistance(double*, int&) { ORVEN_PENDING("cap_side_resistance"); }
__attribute__((weak)) void group_stiffness_capside(double*) { ORVEN_PENDING("group_stiffness_capside"); }
__attribute__((weak)) void cap_pile_reaction(double*, int&) { ORVEN_PENDING("cap_pile_reaction"); }
__attribute__((weak)) void group_stiffness_cappile(double*) { ORVEN_PENDING("group_stiffness_cappile"); }

}  // namespace orven
