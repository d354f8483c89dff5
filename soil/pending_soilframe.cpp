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

ORVEN_PENDING_GENERATOR(py_soft_clay, "soil code 1 and codes outside 1..11, soft clay")
ORVEN_PENDING_GENERATOR(py_stiff_clay_free_water, "soil code 2, stiff clay with free water")
ORVEN_PENDING_GENERATOR(py_stiff_clay_no_water, "soil code 3, stiff clay without free water")
ORVEN_PENDING_GENERATOR(py_weak_rock, "soil code 9, weak rock")
ORVEN_PENDING_GENERATOR(py_stiff_clay_no_water_k, "soil code 10, stiff clay without free water using initial k")
ORVEN_PENDING_GENERATOR(py_liquefied_sand, "soil code 11, liquefied sand")

#undef ORVEN_PENDING_GENERATOR

}  // namespace orven
