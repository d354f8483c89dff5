#pragma once
// Reduction factors for closely spaced piles.
//
// Every pile of the foundation gets the product of pairwise factors against
// every other pile (side by side, leading, trailing or skewed, from the
// centre distance in pile diameters), and every pile group the mean of its
// piles' products. Distances are in diameters of section 1 (top) of the pile
// property of group 1, whatever property the other groups have.
//
// The routines write nothing but the two group_rf arrays of their direction,
// for groups 1 .. npiles (the embedded cap row is not touched), use fixed
// working tables and allocate nothing: the spatial cap solver calls them in
// every iteration. Their preconditions (checked by the input echo before any
// call, TABLE K): at most MAX_SPACING_PILES piles in all and a diameter
// above 0.

namespace orven {

// Piles of the whole foundation that the working tables hold: the sum over
// the groups of NO OF PILE truncated toward zero (a group below 1 adds none).
constexpr int MAX_SPACING_PILES = 2000;

// p-multiplier of every pile group 1 .. npiles for movement along Y with the
// direction sign (+1.0 or -1.0) into group_rf.pm, and group_rf.ym := 1.0.
// A group without piles (NO OF PILE below 1) gets 1.0: it has no piles to
// reduce, and a NaN there would reach the cap sums through the p-y springs.
// More piles than the working tables hold is an IndexFault.
void spacing_rf_y(double sign);

// The same along Z, into group_rf.pmz and group_rf.ymz.
void spacing_rf_z(double sign);

// The number of piles the routines place: the sum over groups 1 .. npiles of
// NO OF PILE truncated toward zero, groups below 1 counting none (64-bit, so
// that no sum of 32-bit counts overflows).
long long spacing_pile_count();

// The diameter every distance is divided by: the top DIAM of section 1 of the
// pile property of group 1. The property must be a valid one (1 .. nprop);
// with no pile groups there is nothing to divide and the value is 0.0.
double spacing_diameter();

}  // namespace orven
