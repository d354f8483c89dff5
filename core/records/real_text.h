#pragma once
// The decimal texts the formatted writer builds its real fields from, as the
// C library prints them in the "C" locale: fixed_text(x, d) is "%#.*f" (d
// decimals, the point always written) and exponent_text(x, p) is "%.*e" (p
// digits after the point). Both are rounded from the exact binary value,
// ties to even. The text lives in a buffer reused by the next call and is
// followed by a NUL, as snprintf leaves it. Only the record layer (and its
// tests) include this.

#include <string_view>

namespace orven::rec::detail {

std::string_view fixed_text(double x, int decimals);
std::string_view exponent_text(double x, int digits_after_point);

// The same texts through the C library itself (snprintf under the "C"
// locale): the conversions above fall back to it for a text longer than
// their buffer, and the tests compare the two.
std::string_view printed_fixed_text(double x, int decimals);
std::string_view printed_exponent_text(double x, int digits_after_point);

}  // namespace orven::rec::detail
