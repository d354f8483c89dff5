#pragma once
// Envelopes of the spatial results and the group extremes tables.

namespace orven {

// Clear the cap fields of both envelope stores and the pile-top records and
// profiles of groups 1 .. npiles.
void envelope_reset_3d();

// Print one envelope: kind 1 load cases, 2 combinations; which 1 minimum,
// any other value maximum.
void print_envelopes_3d(int kind, int which);

// One group extremes table of the summary from the profile scratch file:
// table 1 global pile-top values, 2 local, 3 along-pile extremes; kind 1, 2
// or 3. Of the last five arguments only npiles and columns are used.
void print_extremes_kind_3d(int table, int kind, int selector, int npiles, int profile_switch,
                            int axial_columns_flag, const int columns[25]);

}  // namespace orven
