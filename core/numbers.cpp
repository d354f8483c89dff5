/*
 * Converts doubles to int with clamping instead of an unchecked cast, and reports whether a set of
 * values holds any NaN or infinity.
 */
#include "core/numbers.h"

#include <cmath>
#include <limits>

namespace orven {

int truncate_to_int(double value) {
  // NaN gives 0. Values beyond int's range clamp to its limits, so 3e9 gives 2147483647, because
  // casting such values is undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  // The cast truncates toward zero: -2.7 gives -2.
  return static_cast<int>(value);
}

bool all_finite(const double* values, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

bool all_finite(std::initializer_list<double> values) {
  return all_finite(values.begin(), static_cast<int>(values.size()));
}

}  // namespace orven
