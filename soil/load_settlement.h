#pragma once
// Load-settlement march and axial load profile of a pile.

namespace orven {

// For axial head movement head_movement of pile property prop, find the tip
// movement in the property's load-settlement table and march up the pile,
// storing movement and load of slots 4 .. N + 4 in axial_profile (negated
// for pull); range_flag := 0 within the table, 1 below it, 2 above it.
void axial_load_profile(int prop, double head_movement, int& range_flag);

}  // namespace orven
