// Stand-ins for routines that the run driver calls and that other families
// build. Each is weak, so the real definition replaces it at link time;
// remove a stand-in once its routine is in the tree.
//
// The envelopes write nothing, so that a run without them still ends in
// order.

#include "planar/envelopes.h"

namespace orven {

__attribute__((weak)) void envelope_reset_2d() {}
__attribute__((weak)) void print_envelopes_2d(int, int) {}

}  // namespace orven
