#pragma once
// What a call must not inherit from the calls before it, and a pile from the
// piles solved before it.
//
// A front end keeps the library loaded between analyses, so whatever lasts
// for the run is put back, at the start of every call, to what a freshly
// loaded library holds: reset_run_state. Node values that belong to the pile
// being solved, and that the soil routines write only for the nodes they
// evaluate, are put back to zero before each pile is solved:
// reset_pile_state. Tables that every run or pile sets before it reads them
// are left alone; state_reset.cpp lists which and why.

#include <memory>
#include <utility>

namespace orven {

// Every table and word of the run back to its value in a fresh load of the
// library. Called first thing in every call of RARAZU.
void reset_run_state();

// The node arrays that the soil routines fill node by node back to zero.
// Called by the set-up of every laterally loaded pile and of the embedded
// cap element, before anything of that pile is evaluated.
void reset_pile_state();

// x as a fresh load of the library holds it: destroyed and built again in
// place (with the constructor arguments of its definition), so that tables
// of megabytes need no copy on the stack.
template <class T, class... Args>
void renew(T& x, Args&&... args) {
  std::destroy_at(&x);
  std::construct_at(&x, std::forward<Args>(args)...);
}

}  // namespace orven
