#pragma once
// Envelopes of the planar results and the planar group extremes tables.

namespace orven {

// Clear components 1 .. 3 of the cap fields of both envelope stores, entries
// 1 .. 7 of the pile-top records and columns 1 .. 8 of the profiles of
// groups 1 .. npiles.
void envelope_reset_2d();

// Print one planar envelope: kind 1 load cases, 2 combinations; which 1
// minimum, any other value maximum.
void print_envelopes_2d(int kind, int which);

// One planar group extremes table of the summary from the profile scratch
// file: table 1 global, 2 local, 3 along-pile; kind 1 or 2. Of the last five
// arguments only npiles and columns are used.
void print_extremes_kind_2d(int table, int kind, int selector, int npiles, int profile_switch,
                            int axial_columns_flag, const int columns[25]);

}  // namespace orven
