#pragma once
// The clay p-y criteria: soft clay (soil code 1 and every code outside
// 1..11), stiff clay with free water (code 2), stiff clay without free water
// (code 3) and the same with an initial subgrade modulus k (code 10). The
// generators are declared with the dispatch (soil/py_dispatch.h); they run
// on the shared generator frame (soil/py_frame.h).
//
// The criteria keep running values between calls (the previous node's
// strength and the layer's strength integral; for code 2 also the previous
// node's ultimate resistance), zero in a fresh load of the library.
//
// A clay curve is undefined without a positive y50 (e50 times the diameter):
// at a node whose ultimate resistance is not zero, a y50 of zero or below
// stores STATUS_INPUT_BAD_VALUE with a warning naming the layer and the
// depth, and ends the generator. With a zero ultimate resistance the curve
// is zero at every deflection, so y50 is not needed.

namespace orven {

// The four clay generators as a fresh load of the library holds them (their
// running layer values at zero).
void reset_py_clay_state();

}  // namespace orven
