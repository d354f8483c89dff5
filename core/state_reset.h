#pragma once
// What a pile must not inherit from the piles solved before it, and the
// means of putting a table back as a freshly loaded library holds it.
//
// Node values that belong to the pile being solved, and that the soil
// routines write only for the nodes they evaluate, are put back to zero
// before each pile is solved: reset_pile_state. What lasts for the whole
// run is put back at the start of every call by the run's own reset
// (run/state_reset.h), which lists the tables left alone and why.

#include <memory>
#include <utility>

namespace orven {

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

template <class... T>
void renew_all(T&... x) {
  (renew(x), ...);
}

}  // namespace orven
