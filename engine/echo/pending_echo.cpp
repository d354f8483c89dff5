// Stand-ins for the echo phases and the run driver that other families
// build; the real definitions replace them at link time.

#include <stdexcept>

#include "engine/driver.h"
#include "engine/echo/echo_phases.h"

namespace orven {

__attribute__((weak)) void echo_soil_data(int&) {}
__attribute__((weak)) void echo_table_g(int&) {}
__attribute__((weak)) void echo_table_h(int&) {}
__attribute__((weak)) void echo_table_i(int&) {}
__attribute__((weak)) void echo_tables_j(int&) {}
__attribute__((weak)) void echo_table_k(int&) {}

__attribute__((weak)) void run_analysis(int, int&) {
  throw std::logic_error("run_analysis is not built yet");
}

}  // namespace orven
