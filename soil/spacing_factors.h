#pragma once
// Reduction factors for closely spaced piles.

namespace orven {

// p-multiplier of every pile group 1 .. npiles for movement along Y with the
// direction sign (+1.0 or -1.0) into group_rf.pm, and group_rf.ym := 1.0.
void spacing_rf_y(double sign);

// The same along Z, into group_rf.pmz and group_rf.ymz.
void spacing_rf_z(double sign);

}  // namespace orven
