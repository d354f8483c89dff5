#pragma once
// The result pass of the planar laterally loaded pile (kflag 1,
// lateral_pile_results_pass_2d in planar/lateral_pile.h) and the pieces of
// its output that the planar envelope report shares.

#include "spatial/profile.h"

namespace orven {

// The planar node arrays into the columns of the along-pile table: the
// whole table to 0.0, then for every node slot 1 .. 107 y to column 2, M
// to 9, V to 12, p to 15, the stress to 19, EI to 20, the demand/capacity
// ratios to 24 and 25, the axial movement m to 1, the axial force q to 18,
// the global displacements to 5 and 6, the distributed load W to 22.
void store_profile_2d(ProfileTable& table, const ProfileArray& y, const ProfileArray& m,
                      const ProfileArray& v, const ProfileArray& p, const ProfileArray& stress,
                      const ProfileArray& ei, const ProfileArray& dm, const ProfileArray& dv,
                      const ProfileArray& qm, const ProfileArray& qa, const ProfileArray& xg,
                      const ProfileArray& yg, const ProfileArray& w);

// The planar pile-top tables of the report after their group headings: the
// global system (displacements X, Y, the slope, force X, force Y, the
// moment, then the head stress) and the pile's own system (axial, lateral,
// slope, axial force, lateral force, moment, stress); g and l hold the
// seven values each.
void write_pile_top_tables_2d(const double g[7], const double l[7]);

}  // namespace orven
