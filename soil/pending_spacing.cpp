// Stand-ins for routines of other families that TABLE K calls, until they
// are in the tree. Each is weak, so the real routine replaces it.

namespace orven {

// The load resultant of a case (engine/loads.h, with the load routines):
// leaves cap_load as it stands, so the echo can go on.
__attribute__((weak)) void case_resultant(int) {}

}  // namespace orven
