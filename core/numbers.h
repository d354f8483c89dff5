#pragma once
// Numeric helpers shared by the whole engine.

namespace orven {

// A decimal constant of the computation is the single-precision value of
// that decimal widened to 64 bits: sp(0.02f) is 0.019999999552965164.
// Constants that are exact 64-bit values are written as plain doubles.
constexpr double sp(float value) { return static_cast<double>(value); }

// Integer items stored as reals are truncated toward zero when used.
// Values outside the 32-bit range (or NaN) would be undefined behaviour in a
// plain cast; they clamp to the nearest limit (NaN gives 0).
int truncate_to_int(double value);

}  // namespace orven
