#pragma once
// Checks of the input that the echo makes before it prints an item: the
// references that the run uses as indices and the stiffness-estimation rows
// that the run reads. A fault writes its warning block and stores its code
// (report_data_fault); the check then returns false.

namespace orven::echo {

// Load case c: its stiffness-estimation rows and its distributed loads, as
// far as the run uses them.
bool check_load_case(int c, int& status);

// The references of every pile group: its pile property and, where their
// switches are on, its set of user p-y curves and its set of reduction
// factors along depth.
bool check_group_properties(int& status);

// The cross section of every section of every pile property and, with
// nonlinear rigidity on, the moment-curvature sets of the sections of the
// properties that the groups use.
bool check_section_cross_sections(int& status);

// True when the distributed loads of load case c are applied in the run:
// the case is analysed, or an analysed combination names it.
bool case_loads_are_used(int c);

}  // namespace orven::echo
