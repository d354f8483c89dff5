#include "core/report_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/records/records.h"
#include "core/tables/index.h"

namespace orven {
namespace {

// Magnitudes below this print as zero. It lies outside the single-precision
// range (as a float it would be 0 and nothing would ever count as tiny), so
// it is an exact 64-bit value.
constexpr double TINY = 1.0E-50;

// Widths and decimals are written into the layout as numbers of at most two
// digits.
constexpr int MAX_FIELD_NUMBER = 99;

// A layout under construction, in a fixed buffer (no allocation per field).
class Layout {
 public:
  Layout& text(std::string_view s) {
    for (char c : s)
      if (n_ < static_cast<int>(sizeof buf_)) buf_[n_++] = c;
    return *this;
  }
  Layout& number(int v) {
    auto r = std::to_chars(buf_ + n_, buf_ + sizeof buf_, v);
    n_ = static_cast<int>(r.ptr - buf_);
    return *this;
  }
  std::string_view view() const { return std::string_view(buf_, n_); }

 private:
  char buf_[32];
  int n_ = 0;
};

void check_field_number(const char* what, int v) {
  if (v < 0 || v > MAX_FIELD_NUMBER) index_fault(what, v, 0, MAX_FIELD_NUMBER);
}

// 10^n as the single-precision power of the real 10.0: the power by repeated
// squaring (exact up to 10^10), its reciprocal for n < 0, so that for the
// decimals in use 10^-k is the single-precision value nearest to 10^-k.
// Widened, 10^-1 is 0.10000000149..., so a 64-bit 0.1 is not above it.
float float_power_of_ten(int n) {
  unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  float x = 10.0f;
  float y = (u & 1u) ? x : 1.0f;
  while (u >>= 1) {
    x = x * x;
    if (u & 1u) y = y * x;
  }
  return n < 0 ? 1.0f / y : y;
}

// (1P,Ew.nd,$). The record layer writes the field without a layout text;
// a zero width is no E field at all, and its layout says so.
void put_exponent_form(int unit, int w, int nd, double x) {
  if (w > 0) return rec::write_exponent(unit, w, nd, x);
  Layout l;
  l.text("(1P,E").number(w).text(".").number(nd).text(",$)");
  rec::out(unit, l.view(), x);
}

// (Fw.d,$).
void put_fixed_form(int unit, int w, int d, double x) { rec::write_fixed(unit, w, d, x); }

}  // namespace

void put_real(int unit, int w, int nd, double x) {
  check_field_number("field width", w);
  check_field_number("field decimals", nd);
  const double lo = static_cast<double>(float_power_of_ten(3 - nd));
  const double hi = static_cast<double>(float_power_of_ten(nd));
  const double ax = std::fabs(x);

  if (x == 0.0 || ax < TINY) {
    put_fixed_form(unit, w, nd, 0.0);  // never a negative zero
    return;
  }
  // Outside the open range (lo, hi), and NaN, which compares false with
  // both: the exponent form. A NaN must not reach the logarithm below.
  if (!(ax > lo && ax < hi)) {
    put_exponent_form(unit, w, nd, x);
    return;
  }
  // ax is finite and positive here, so the logarithm fits an int.
  int e = static_cast<int>(std::log10(ax));
  if (e < 0) e = e - 1;
  const int d = nd - e;
  // Only nd of 98 or 99 can ask for more than 99 decimals, and only nd of 39
  // and more (where 10^nd overflows single precision, so hi is infinite) for
  // fewer than 0: a layout cannot hold either, so those take the exponent
  // form.
  if (d <= nd + 2 && d >= 0 && d <= MAX_FIELD_NUMBER)
    put_fixed_form(unit, w, d, x);
  else
    put_exponent_form(unit, w, nd, x);
}

// The fields below are what (Iw,$), (' ',$), (An,$) and (' ') write; the
// record layer writes them without layout texts.

void put_int(int unit, int w, int value) {
  check_field_number("field width", w);
  rec::write_integer(unit, w, value);
}

void put_blanks(int unit, int n) {
  static constexpr std::string_view BLANKS = "                                ";
  for (; n > 0; n -= static_cast<int>(BLANKS.size()))
    rec::write_text(unit, BLANKS.substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), BLANKS.size())));
}

namespace {

// An N-character text field: the text cut to N characters or padded with
// blanks, as AN writes a text of that fixed length.
template <int N>
void put_padded(int unit, std::string_view text) {
  rec::write_text(unit, Text<N>(text).view());
}

}  // namespace

void put_text10(int unit, std::string_view text) {
  put_blanks(unit, 1);
  put_padded<10>(unit, text);
  put_blanks(unit, 1);
}

void put_text6(int unit, std::string_view text) {
  put_blanks(unit, 1);
  put_padded<6>(unit, text);
  put_blanks(unit, 1);
}

void put_text1(int unit, std::string_view text) { put_padded<1>(unit, text); }
void put_text2(int unit, std::string_view text) { put_padded<2>(unit, text); }
void put_text3(int unit, std::string_view text) { put_padded<3>(unit, text); }

void end_line(int unit) { rec::write_text(unit, " ", true); }

}  // namespace orven
