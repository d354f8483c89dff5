#pragma once
// t-z and q-w load-transfer curves of a pile property.

namespace orven {

// Rebuild the t-z curves of pile property prop without printing; value is
// not read. A zero E50 or cohesion of a clay curve stores 32 or 33 in status.
void build_tz_curves(int prop, double value, int& status);

// Rebuild the q-w tip curve of pile property prop without printing (a pull
// curve when value < 0); status as for build_tz_curves.
void build_qw_curve(int prop, double value, int& status);

}  // namespace orven
