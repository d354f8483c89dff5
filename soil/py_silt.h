#pragma once
// The p-y generator of silt (soil code 7) is declared in soil/py_dispatch.h.
// Between calls it keeps the ultimate resistance of the node it evaluated
// last, for the trapezoid sum of the next node.

namespace orven {

// Forgets that resistance, as in a fresh load of the library.
void reset_py_silt_state();

}  // namespace orven
