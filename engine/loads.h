#pragma once
// Load resultants and distributed loads on piles.

namespace orven {

// Turn the input soil-movement points into the axes of pile group group's
// pile (depth below its head, movement along its two lateral directions),
// starting each time from the copy of the points as read; also stores
// shared_consts.pi := 2 asin(1). No failure.
void soil_move_pile_axes(int group);

}  // namespace orven
