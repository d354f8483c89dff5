// Stand-ins for the echo phases and the run driver that other families
// build; the real definitions replace them at link time.

#include "engine/driver.h"
#include "engine/echo/echo_phases.h"

namespace orven {

__attribute__((weak)) void echo_soil_data(int&) {}
__attribute__((weak)) void echo_table_h(int&) {}
__attribute__((weak)) void echo_table_i(int&) {}

// Until the driver is in, a run ends after the echo as it did before the
// echo existed, so that the frame and its tests go on.
__attribute__((weak)) void run_analysis(int, int&) {}

}  // namespace orven
