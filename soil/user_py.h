#pragma once
// Springs from the user p-y curves.

namespace orven {

// Secant moduli of node slots 4 .. N + 4 of the pile in hand from the user
// p-y curve set of the group, at the deflections of node_springs.defl by
// slot; curves that do not reach a node write their message and set
// solution_status := 1 (no status argument; the caller goes on).
void input_py_springs(int group);

}  // namespace orven
