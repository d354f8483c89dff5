#pragma once
// The curve data file (CURVE_EXPORT_FILE, unit 28): per pile group its
// profile and, at the ends of NSTA equal intervals (the stations), the p-y,
// t-z and (spatial) torque-twist springs of the soil on either side of each
// station, as curves symmetric about the origin. Formatted (the layouts
// below) when input control item 16 is 0, unformatted (the same items,
// integers 32-bit, reals 64-bit, gfortran's record framing) otherwise.
//
// Blocks per group, each opened by a header (g, count, kind):
//   kind 0 profile:  (g, NSTA, 0), length, head position, orientation rows,
//                    per interval its number and midpoint, then its section
//   kind 1 p-y:      (g, NSTA + 1, 1), per station (i, X), a curve header
//                    (flag, records, soil code) and, when flag is 1, the points
//   kind 2 t-z:      (g, NSTA + 1, 2), per station (i, X), a curve header
//                    (1, 19) followed by 19 points, or (0, 0) and none
//   kind 3 torsion:  as kind 2 (spatial analyses only)
// A station whose work a status code ends (a soil lookup beyond its curve,
// a tip curve without E50 or cohesion), and every later station of that
// block, gets the header (0, 0) in a t-z or torsion block, so that every
// block holds as many records as its headers announce.

namespace orven {

// The file header: NPILES, ANALYSIS_TYPE and the units code.
void write_curve_file_header();

// The profile block of pile group g.
void export_pile_profile(int& g, int& status);

// The p-y block of pile group g: one stored curve per interval (the p-y
// generator of the layer at its midpoint), half of it for each end station.
// The status word is handed to the dispatch and neither tested nor reset.
void export_py_curves(int& g, int& status);

// The t-z block of pile group g: one t-z curve per interval at its
// midpoint, and at the tip station the tip's q-w curve on the push side.
void export_tz_curves(int& g, int& status);

// The torque-twist block of pile group g (spatial analyses).
void export_tq_curves(int& g, int& status);

// A curve header: flag := 1 when the depth word x is at least 1.0E-6, else
// 0; writes (flag, n when flag is 1 else 0, code). form: control item 16.
void write_curve_header(double x, int& flag, int code, int n, int form);

// The 2n - 1 point records of the curve (y(j), p(j)), j = 1 .. n in
// increasing y: (k, -y(j), -p(j)) for j = n down to 2, then (k, y(j), p(j))
// for j = 1 .. n, k counting from 1.
void write_curve_records(const double* y, const double* p, int n, int form);

}  // namespace orven
