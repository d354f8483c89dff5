#pragma once
// Result tables shared by the spatial and planar solutions: the along-pile
// table of the pile in hand and the minimum and maximum envelope stores.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Along-pile results of one pile, profile_table(slot, column): 25 columns of
// 107 node slots; only slots 4 .. N + 4 carry results. A planar analysis
// fills columns 1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22, 24 and 25.
inline Arr2<double, MAX_NODE_SLOTS, PROFILE_COLUMN_COUNT> profile_table;

// One envelope store. Pile-top records: spatial global 1-3 displacement
// X, Y, Z, 4-6 rotation about X, Y, Z, 7-9 force X, Y, Z, 10-12 moment about
// X, Y, Z, 13 head stress (local: the same in pile axes); planar global 1-3
// displacement X, Y, rotation, 4-6 force X, Y, moment, 7 head stress (local:
// axial, lateral, rotation, axial force, lateral force, moment, stress).
struct Envelope {
  Arr1<double, CAP_DOF_3D> cap_load;                                       // cap load at the origin
  Arr1<double, CAP_DOF_3D> cap_disp;                                       // cap displacement at the origin
  Arr2<double, PILE_TOP_ENTRIES, MAX_WORK_GROUPS> top_global;              // global pile-top record, (entry, group)
  Arr2<double, PILE_TOP_ENTRIES, MAX_WORK_GROUPS> top_local;               // local pile-top record, (entry, group)
  Arr3<double, MAX_NODE_SLOTS, PROFILE_COLUMN_COUNT, MAX_WORK_GROUPS> profile;  // profile_table entries of each group, (slot, column, group)
};

inline Envelope envelope_min;
inline Envelope envelope_max;

}  // namespace orven
