#pragma once
// What a call must not inherit from the calls before it.
//
// A front end keeps the library loaded between analyses, so whatever lasts
// for the run is put back, at the start of every call, to what a freshly
// loaded library holds: reset_run_state. The node values of the pile in
// hand are put back before each pile (reset_pile_state, core/state_reset.h).
// Tables that every run or pile sets before it reads them are left alone;
// state_reset.cpp lists which and why.

namespace orven {

// Every table and word of the run back to its value in a fresh load of the
// library. Called first thing in every call of RARAZU.
void reset_run_state();

}  // namespace orven
