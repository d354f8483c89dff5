#pragma once
// Test seam of the laterally loaded pile solvers (spatial and planar): when
// set, the routine is called in place of input_py_springs for groups on
// input p-y curves, with the same protocol (deflections of node slots
// 4 .. N + 4 in node_springs.defl, moduli of the same slots into
// node_springs.es). Tests set it to give a pile known springs; the engine
// never sets it.

namespace orven {

using UserSpringsFn = void (*)(int group);
inline UserSpringsFn user_springs_seam = nullptr;

}  // namespace orven
