// Stand-in for the run driver until it is in; the real definition
// replaces it at link time.

#include "engine/driver.h"

namespace orven {

// Until the driver is in, a run ends after the echo as it did before the
// echo existed, so that the frame and its tests go on.
__attribute__((weak)) void run_analysis(int, int&) {}

}  // namespace orven
