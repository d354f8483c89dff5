#pragma once
// Envelopes of the planar results: the reset of the planar parts of the
// envelope stores, the update of the planar pile-top records and the planar
// envelope report. The cap fields and the profiles are updated by the
// shared envelope_cap and envelope_pile_profile (spatial/envelopes.h).
//
// Planar pile-top records, entries 1 .. 7: global displacement X, Y, the
// rotation, force X, force Y, the moment, the head stress; local axial
// displacement, lateral displacement, rotation, axial force, lateral force,
// moment, stress.

namespace orven {

// Clear components 1 .. 3 of the cap fields of both envelope stores and
// entries 1 .. 7 of the pile-top records and the profiles (all 25 columns,
// node slots 1 .. 107) of groups 1 .. npiles.
void envelope_reset_2d();

// The two planar pile-top records of group pile, from the values of its
// result pass in this order: global displacement X, Y, rotation; local
// axial, lateral displacement, rotation; global force X, force Y, moment;
// axial force, lateral force, local moment; head stress. The first solution
// of the loop (env_first_flag 1) sets them, every solution widens them.
void envelope_pile_top_2d(int pile, double gx, double gy, double grot, double la, double ly,
                          double lrot, double fx, double fy, double gm, double fa, double flat,
                          double lm, double stress);

// Print one planar envelope: kind 1 load cases, 2 combinations; which 1
// minimum, any other value maximum.
void print_envelopes_2d(int kind, int which);

}  // namespace orven
