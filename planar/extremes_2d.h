#pragma once
// Group extremes tables of the summary after a planar writer of the profile
// scratch file (the final pass of a planar solution or a planar envelope),
// on the readers that the spatial tables use (spatial/extremes.h).

namespace orven {

// The banners and the six tables: (1, 1) and (1, 2) global, (2, 1) and
// (2, 2) local pile-top values, (3, 1) and (3, 2) along-pile extremes. Of
// the arguments only npiles and columns are used.
void print_group_extremes_2d(int selector, int npiles, int profile_switch, int axial_columns_flag,
                             const int columns[25]);

// One planar group extremes table: table 1 global, 2 local, 3 along-pile;
// kind 1 displacements (minima along the pile) or 2 reactions with the head
// stress (maxima); any other kind writes nothing. Of the last five
// arguments only npiles and columns are used.
void print_extremes_kind_2d(int table, int kind, int selector, int npiles, int profile_switch,
                            int axial_columns_flag, const int columns[25]);

}  // namespace orven
