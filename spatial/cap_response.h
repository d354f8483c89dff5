#pragma once
// Load-deflection and flexibility tables of a pushed degree of freedom.

namespace orven {

// Kind 2: print the tables of pushed DOF k from the curve-results scratch
// file, then leave that file closed and unit12_open := 0. Kind 0: nothing.
void print_cap_response(int kind, int k, int nlev, int analysis_type, int ndof, int& unit12_open);

}  // namespace orven
