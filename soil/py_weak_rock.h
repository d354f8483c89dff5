#pragma once
// The p-y criterion of weak rock (soil code 9): a straight line of slope
// Kir, then a quarter-power law scaled by yrm = krm D, capped by the
// ultimate resistance pur. The generator is declared with the dispatch
// (soil/py_dispatch.h) and runs on the shared generator frame
// (soil/py_frame.h).
//
// At every node below the ground it sets SMALL_DEFLECTION to 2.0E-5 times
// the section diameter, for every later reader. A zero compressive strength
// below the first node of a layer ends the run (status 21). It keeps the
// previous node's half-strength and the layer's strength integral between
// calls (zero in a fresh load of the library).
//
// Where the literal curve misbehaves:
// - the straight line is capped by pur as well, so the curve never exceeds
//   pur (the line alone would pass it, and then fall back at the point where
//   it meets the power law, whenever 16 Kir yrm < pur);
// - a zero deflection that the straight line does not hold (pur of zero or
//   below) gives p = 0 and Es = 0 instead of 0/0;
// - a section diameter of zero or below stores STATUS_INPUT_BAD_VALUE with a
//   warning naming the layer and the depth, before SMALL_DEFLECTION is set.

namespace orven {

// The generator as a fresh load of the library holds it (its running
// values at zero).
void reset_py_weak_rock_state();

}  // namespace orven
