#pragma once
// Numeric helpers shared by the whole engine.

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace orven {

// A decimal constant of the computation is the single-precision value of
// that decimal widened to 64 bits: sp(0.02f) is 0.019999999552965164.
// Constants that are exact 64-bit values are written as plain doubles.
constexpr double sp(float value) { return static_cast<double>(value); }

// Integer items stored as reals are truncated toward zero when used.
// Values outside the 32-bit range (or NaN) would be undefined behaviour in a
// plain cast; they clamp to the nearest limit (NaN gives 0).
int truncate_to_int(double value);

// True when none of the n values is an infinity or NaN: a number that is not
// finite is never printed, it ends what it belongs to through its failure path.
bool all_finite(const double* values, int n);
bool all_finite(std::initializer_list<double> values);

// sqrt(a^2 + b^2) as written, bit for bit; where the squares overflow
// although the resultant itself is a finite number (components above about
// 1.3E154), or underflow to 0 although a component is not 0 (below about
// 1.5E-162), the resultant formed without them: a direction divided by it
// stays finite.
inline double resultant_of(double a, double b) {
  const double r = std::sqrt(a * a + b * b);
  if (!std::isfinite(r) || (r == 0.0 && (a != 0.0 || b != 0.0))) return std::hypot(a, b);
  return r;
}

// True when 1 / x is a finite number: x is neither 0 nor so small in
// magnitude (below about 5.56E-309) that its reciprocal overflows. An input
// value that divides must pass it: below that, a dividend of 1 or more in
// magnitude has no finite quotient.
inline bool finite_reciprocal(double x) { return std::isfinite(1.0 / x); }

// The largest magnitude of a real item of the input data file (the reader
// refuses any beyond it), and the smallest magnitude of a value that divides
// a ratio the engine prints (a demand/capacity factor, a target deflection):
// its reciprocal, so that such a divisor multiplies the ratio by no more
// than the bound.
constexpr double REAL_ITEM_BOUND = 1.0E30;
constexpr double SMALLEST_RATIO_DIVISOR = 1.0E-30;

// x, or the largest finite number of its sign where x is an infinity: a
// printed ratio that would pass the range of the numbers.
inline double capped(double x) { return std::isinf(x) ? std::copysign(DBL_MAX, x) : x; }

// A demand/capacity ratio, demand / capacity / factor as written. The input
// keeps the factor at SMALLEST_RATIO_DIVISOR or more in magnitude, so the
// ratio stays in range for any quotient demand / capacity below about
// 1.8E+278; beyond it the ratio is capped.
inline double demand_ratio(double demand, double capacity, double factor) {
  return capped(demand / capacity / factor);
}

}  // namespace orven
