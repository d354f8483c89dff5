// The real fields' decimal texts come from integer arithmetic on the binary
// value or from std::to_chars, not snprintf: they must agree with it digit
// for digit (all exact, ties to even) over every kind of double, at the
// precisions the fields ask for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/records/real_text.h"

namespace orven::rec::detail {
namespace {

double from_bits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Both texts for one value and precision; returns the first difference.
std::string compare(double x, int p) {
  const std::string f(fixed_text(x, p)), pf(printed_fixed_text(x, p));
  if (f != pf) return "fixed " + std::to_string(p) + ": " + f + " vs " + pf;
  const std::string e(exponent_text(x, p)), pe(printed_exponent_text(x, p));
  if (e != pe) return "exponent " + std::to_string(p) + ": " + e + " vs " + pe;
  return {};
}

TEST(RealText, AgreesWithTheCLibraryOnChosenValues) {
  using L = std::numeric_limits<double>;
  const std::vector<double> values = {
      0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 0.125, 0.375, 1e22, 1e23, 9.5, 99.5, 0.05, 0.15,
      0.25, 1.0 / 3.0, 2.0 / 3.0, 123456789.125, 9.999999999999999e22, 4.35, 1e-5, 5e-5,
      L::min(), L::denorm_min(), -L::denorm_min(), L::max(), -L::max(), L::epsilon(),
      2.2250738585072009e-308, L::infinity(), -L::infinity(), L::quiet_NaN(),
      -L::quiet_NaN(), 9007199254740993.0, 0.1f, 1e300, 1e-300, 6.02214076e23, 999.9995,
      0.00049999999999999999};
  for (double x : values)
    for (int p = 0; p <= 40; ++p) EXPECT_EQ(compare(x, p), "") << x;
  // The exact expansions the scale factor's F field asks for.
  for (double x : {L::denorm_min(), L::min(), 0.1, L::max(), 1e-200})
    for (int p : {300, 767, 1100}) EXPECT_EQ(compare(x, p), "") << x;
}

TEST(RealText, AgreesWithTheCLibraryOnRandomValues) {
  std::mt19937_64 rng(20);
  std::uniform_int_distribution<int> precision(0, 30);
  for (int i = 0; i < 60000; ++i) {
    // Every bit pattern: denormals, huge and tiny, NaN and Inf included.
    const double x = from_bits(rng());
    const int p = precision(rng);
    ASSERT_EQ(compare(x, p), "") << i;
  }
  for (int i = 0; i < 60000; ++i) {
    // Magnitudes the reports print, and exact ties: m / 2^k has k decimals,
    // so at k - 1 decimals (or k - 1 significant digits) it is often a tie.
    const int k = static_cast<int>(rng() % 24) + 1;
    const double m = static_cast<double>(rng() % 100000000);
    const double x = (rng() & 1 ? -m : m) / std::ldexp(1.0, k);
    ASSERT_EQ(compare(x, k - 1), "") << i;
    ASSERT_EQ(compare(x, precision(rng)), "") << i;
    const double y = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 150);
    ASSERT_EQ(compare(y, precision(rng)), "") << i;
  }
}

// Most texts are formed in 64- and 128-bit integers: the texts at the edges
// of that path (a quotient just below or above 2^64, shifts of 63 to 64
// and 117 to 128 bits, exponents at and next to powers of ten, carries into
// the next power, ties at every precision) against the C library's.
TEST(RealText, AgreesWithTheCLibraryWhereTheIntegerFormsEnd) {
  std::vector<double> values;
  for (int k = -30; k <= 30; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), 0.5 * p, 9.5 * p,
                     9.999999999999999 * p, 9.9999999999999995 * p, 1.0000000000000002 * p})
      values.push_back(v);
  }
  for (int d = 0; d <= 19; ++d) {
    // |x| 10^d around 2^64, and around 2^63 and 2^53.
    for (double two : {18446744073709551616.0, 9223372036854775808.0, 9007199254740992.0}) {
      const double x = two / std::pow(10.0, d);
      for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x)}) values.push_back(v);
    }
  }
  // Binary exponents across the shifts, and the smallest numbers.
  for (int e = -1074; e <= 80; e += (e < -1000 || e > -200 ? 1 : 37)) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::ldexp(1.5, e));
    values.push_back(std::ldexp(1.9999999999999998, e));
  }
  // Ties at d decimals: odd multiples of 5 10^-(d + 1) that are exact in binary.
  for (int d = 0; d <= 18; ++d)
    for (int j = 1; j <= 41; j += 2) values.push_back(std::ldexp(static_cast<double>(j), -(d + 1)));
  for (double x : values)
    for (double v : {x, -x})
      for (int p = 0; p <= 20; ++p) ASSERT_EQ(compare(v, p), "") << std::hexfloat << v << " at " << p;
}

// A short text after a long one must not run on into the long one's digits.
TEST(RealText, TextEndsWithANul) {
  (void)exponent_text(1.0, 30);
  const std::string_view e = exponent_text(1000.0, 3);
  EXPECT_EQ(e, "1.000e+03");
  EXPECT_EQ(e.data()[e.size()], '\0');
  (void)fixed_text(1e300, 5);
  const std::string_view f = fixed_text(7.0, 0);
  EXPECT_EQ(f, "7.");
  EXPECT_EQ(f.data()[f.size()], '\0');
}

TEST(RealText, FixedTextAlwaysHasAPoint) {
  EXPECT_EQ(fixed_text(12.5, 0), "12.");
  EXPECT_EQ(fixed_text(13.5, 0), "14.");
  EXPECT_EQ(fixed_text(0.0, 0), "0.");
  EXPECT_EQ(fixed_text(std::numeric_limits<double>::infinity(), 0), "inf");
}

}  // namespace
}  // namespace orven::rec::detail
