#pragma once
// The p-y criterion of liquefied sand (soil code 11): an empirical power law
// p = A (B y)^C in millimetres, times a diameter factor, capped. The
// generator is declared with the dispatch (soil/py_dispatch.h) and runs on
// the shared generator frame (soil/py_frame.h).
//
// At every node it evaluates it sets SMALL_DEFLECTION to 2.0E-5 times the
// node's diameter, for every later reader. It keeps the previous node's
// ultimate resistance between calls (zero in a fresh load of the library).
//
// The law needs a positive diameter (its logarithm) and a positive
// overburden term s (its powers): a node without them stores
// STATUS_INPUT_BAD_VALUE with a warning naming the layer and the depth, and
// ends the generator before SMALL_DEFLECTION is touched. Small positive
// diameters (below exp(-5.6 / 3.81) = 0.230 m, or 9.05 in) give a negative
// diameter factor, and the curve keeps it; the layer sum is then negative,
// and a layer below takes no equivalent depth from it.

namespace orven {

// The generator as a fresh load of the library holds it (its running value
// at zero).
void reset_py_liquefied_sand_state();

}  // namespace orven
