// Placeholders for the routines of the p-y criteria, which the dispatch and
// the generator frame call. Until a criterion is built, a layer of its soil
// model fails loudly instead of giving no springs.
#include <stdexcept>

#include "soil/py_dispatch.h"
#include "soil/py_frame.h"

namespace orven {

#define ORVEN_PENDING_GENERATOR(name, what)                                        \
  __attribute__((weak)) void name(int&, int&, int&) {                              \
    throw std::logic_error(#name " (" what ") is not built yet");                  \
  }

ORVEN_PENDING_GENERATOR(py_sand, "soil code 4, sand")
ORVEN_PENDING_GENERATOR(py_vuggy_limestone, "soil code 6, vuggy limestone")
ORVEN_PENDING_GENERATOR(py_silt, "soil code 7, silt")
ORVEN_PENDING_GENERATOR(py_api_sand, "soil code 8, sand using API criteria")

#undef ORVEN_PENDING_GENERATOR

__attribute__((weak)) void equiv_depth_layered(int&) {
  throw std::logic_error("equiv_depth_layered (equivalent depth of a layered profile) is not built yet");
}

}  // namespace orven
