// The formatted writer: values written under a record layout, as gfortran
// writes them.
//
// Choices where the layout notation leaves one follow gfortran 12 (the
// reference of the layout tests), with two deliberate departures:
// - an nX right before $ (or \) is written, so a record continued by the
//   next write goes on at the right column (gfortran drops it);
// - when a layout with $ starts again for remaining values, the new pass
//   starts a new record, as the notation says (gfortran keeps one line).
// Otherwise: an nX is a pending move that only output after it makes real,
// so a trailing nX writes nothing, and when the values run out the record
// ends before the next data field and any nX in front of it.
//
// Numbers are rounded from their exact binary value, ties to even (the C
// library's conversions, as gfortran uses them). A value that does not fit
// its field fills it with asterisks, and so does a field gfortran refuses
// at run time (Iw.m with m > w, Ew.0 without scale factor, a scale factor
// out of range for E). Items of the wrong kind never stop a write: an
// integer in an F, E or D field is written as its real value (exact up to
// 2^53); a G field writes an integer as Iw and a text as Aw, as gfortran
// does; a real in an I field, a text in a numeric field or a number in an A
// field fills the field with asterisks (one asterisk for a bare A).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "core/records/layout.h"
#include "core/records/lists.h"
#include "core/records/real_text.h"
#include "core/records/unit_core.h"

namespace orven::rec::detail {
namespace {

using layout::Code;
using layout::Layout;
using layout::Op;

void stars(std::string& o, int w) { o.append(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

void blanks(std::string& o, int n) {
  if (n > 0) o.append(static_cast<std::size_t>(n), ' ');
}

// snprintf into a reusable buffer; returns the text. It runs under the "C"
// locale whatever locale the host program has set, so that the decimal
// point is always a point.
std::string_view print(const char* fmt, int precision, double a) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  static std::string buf(512, '\0');
  const locale_t host = uselocale(c_locale);
  int n;
  for (;;) {
    n = std::snprintf(buf.data(), buf.size(), fmt, precision, a);
    if (n >= 0 && static_cast<std::size_t>(n) < buf.size()) break;
    buf.resize(n < 0 ? buf.size() * 2 : static_cast<std::size_t>(n) + 1);
  }
  uselocale(host);
  return std::string_view(buf.data(), static_cast<std::size_t>(n));
}

// std::to_chars gives the digits printf gives (both exact, ties to even)
// without its parsing of the format, its locale switch and its big-number
// arithmetic; it is locale-free. Texts too long for the buffer (only huge
// precisions) go to snprintf. Like snprintf's, the text is followed by a
// NUL.
char real_buf[2048];

// Room is left for the point of fixed_text and the NUL.
std::string_view to_chars_text(double x, std::chars_format form, int precision) {
  const std::to_chars_result r =
      std::to_chars(real_buf, real_buf + sizeof real_buf - 2, x, form, precision);
  if (r.ec != std::errc()) return {};
  *r.ptr = '\0';
  return std::string_view(real_buf, static_cast<std::size_t>(r.ptr - real_buf));
}

// The common fields, without to_chars: |x| 10^k (k >= 0) or |x| / 10^-k
// rounded to an integer, ties to even, in exact integer arithmetic on the
// binary value m 2^e, when the factor and the result fit 64 bits and the
// intermediates 128 (false otherwise: the general conversions take it).
using Wide = unsigned __int128;

constexpr std::uint64_t POW10[20] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// num / den rounded to the nearest integer, ties to even; false when the
// quotient does not fit 64 bits.
bool rounded_quotient(Wide num, Wide den, std::uint64_t& n) {
  Wide q = num / den;
  const Wide r = num - q * den;
  const Wide twice = r << 1;  // r < den < 2^127
  if (twice > den || (twice == den && (q & 1) != 0)) q += 1;
  if ((q >> 64) != 0) return false;
  n = static_cast<std::uint64_t>(q);
  return true;
}

bool scaled_integer(double x, int k, std::uint64_t& n) {
  if (k < -19 || k > 19) return false;
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  const int be = static_cast<int>((b >> 52) & 0x7FF);
  if (be == 0x7FF) return false;  // Inf and NaN
  std::uint64_t m = b & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (be != 0) {
    m |= std::uint64_t{1} << 52;
    e = be - 1075;
  }
  if (m == 0) {
    n = 0;
    return true;
  }
  // |x| 10^k = num / den, with the power of two on one side.
  Wide num = m, den = 1;
  if (k >= 0) num = num * POW10[k]; else den = POW10[-k];
  if (e >= 0) {
    if (e > 63 || (num >> (127 - e)) != 0) return false;
    num <<= e;
  } else if (-e >= 64) {
    if (k < 0) return false;
    // num < 2^117 against half of 2^-e: rounds to zero unless the shift is
    // short enough to hold.
    if (-e >= 118) {
      n = 0;
      return true;
    }
    const int s = -e;
    Wide q = num >> s;
    const Wide r = num - (q << s);
    const Wide half = Wide{1} << (s - 1);
    if (r > half || (r == half && (q & 1) != 0)) q += 1;
    if ((q >> 64) != 0) return false;
    n = static_cast<std::uint64_t>(q);
    return true;
  } else {
    den <<= -e;
  }
  return rounded_quotient(num, den, n);
}

// The decimal digits of v into p, at least `digits` of them (leading
// zeros); returns the end. Two digits at a time.
char* decimal(char* p, std::uint64_t v, int digits) {
  static constexpr char PAIRS[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int n = 1;
  while (n < 20 && v >= POW10[n]) ++n;
  if (n < digits) n = digits;
  char* end = p + n;
  char* q = end;
  while (v >= 100) {
    const std::size_t i = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--q = PAIRS[i + 1];
    *--q = PAIRS[i];
  }
  if (v >= 10) {
    const std::size_t i = static_cast<std::size_t>(v) * 2;
    *--q = PAIRS[i + 1];
    *--q = PAIRS[i];
  } else {
    *--q = static_cast<char>('0' + v);
  }
  while (q > p) *--q = '0';
  return end;
}

std::string_view ended(char* end) {
  *end = '\0';
  return std::string_view(real_buf, static_cast<std::size_t>(end - real_buf));
}

// "%#.*f" of x with decimals in 0..19, when |x| 10^decimals rounds below
// 2^64.
bool quick_fixed_text(double x, int decimals, std::string_view& t) {
  std::uint64_t n;
  if (decimals < 0 || !scaled_integer(x, decimals, n)) return false;
  char* p = real_buf;
  if (std::signbit(x)) *p++ = '-';
  p = decimal(p, n / POW10[decimals], 1);
  *p++ = '.';
  if (decimals > 0) p = decimal(p, n % POW10[decimals], decimals);
  t = ended(p);
  return true;
}

// "%.*e" of a finite non-zero x with up to 18 digits after the point, when
// its decimal exponent lies within 19 of that count.
bool quick_exponent_text(double x, int after, std::string_view& t) {
  if (after < 0 || after > 18 || x == 0 || !std::isfinite(x)) return false;
  const std::uint64_t lowest = POW10[after], beyond = POW10[after + 1];
  // The exponent: the smallest E at which |x| 10^(after - E), rounded, is
  // below 10^(after + 1) (the digits then start at 10^after, or are exactly
  // 10^after after a carry from E - 1). The guess from the binary exponent
  // (log10 2 = 78913 / 2^18 to within 3E-7) is off by one at most.
  int e2;
  std::frexp(x, &e2);
  int exp10 = ((e2 - 1) * 78913) >> 18;
  std::uint64_t n = 0;
  for (int tries = 0;; ++tries) {
    if (tries == 4 || !scaled_integer(x, after - exp10, n)) return false;
    if (n >= beyond) {
      exp10 += 1;
    } else if (n < lowest) {
      exp10 -= 1;
    } else {
      // Digits of exactly 10^after may come of a carry at this exponent or
      // be what the exponent below gives too: the one below wins if it can.
      std::uint64_t below;
      if (n == lowest) {
        if (!scaled_integer(x, after - exp10 + 1, below)) return false;
        if (below < beyond) {
          exp10 -= 1;
          n = below;
        }
      }
      break;
    }
  }
  char* p = real_buf;
  if (std::signbit(x)) *p++ = '-';
  char digits[20];
  char* end = decimal(digits, n, after + 1);
  *p++ = digits[0];
  if (after > 0) {
    *p++ = '.';
    for (char* d = digits + 1; d < end; ++d) *p++ = *d;
  }
  *p++ = 'e';
  *p++ = exp10 < 0 ? '-' : '+';
  p = decimal(p, static_cast<std::uint64_t>(exp10 < 0 ? -exp10 : exp10), 2);
  t = ended(p);
  return true;
}

}  // namespace

std::string_view printed_fixed_text(double x, int decimals) { return print("%#.*f", decimals, x); }

std::string_view printed_exponent_text(double x, int digits_after_point) {
  return print("%.*e", digits_after_point, x);
}

std::string_view fixed_text(double x, int decimals) {
  std::string_view quick;
  if (quick_fixed_text(x, decimals, quick)) return quick;
  const std::string_view t = to_chars_text(x, std::chars_format::fixed, decimals);
  if (t.empty()) return printed_fixed_text(x, decimals);
  // The # of the format: a point even without decimals (not after inf or nan).
  if (decimals != 0 || !std::isfinite(x)) return t;
  real_buf[t.size()] = '.';
  real_buf[t.size() + 1] = '\0';
  return std::string_view(real_buf, t.size() + 1);
}

std::string_view exponent_text(double x, int digits_after_point) {
  std::string_view quick;
  if (quick_exponent_text(x, digits_after_point, quick)) return quick;
  const std::string_view t = to_chars_text(x, std::chars_format::scientific, digits_after_point);
  return t.empty() ? printed_exponent_text(x, digits_after_point) : t;
}

namespace {

// The exponent of an exponent_text, whose 'e' is at epos: a sign and digits
// to the end of the text.
int exponent_after(std::string_view p, std::size_t epos) {
  std::size_t i = epos + 1;
  const bool minus = i < p.size() && p[i] == '-';
  if (i < p.size() && (p[i] == '-' || p[i] == '+')) ++i;
  int v = 0;
  for (; i < p.size(); ++i) v = v * 10 + (p[i] - '0');
  return minus ? -v : v;
}

// ---------------------------------------------------------------------------
// Integers.

void int_field(std::string& o, std::int64_t v, int w, int m) {
  char digits[32];
  int nd = 0;
  std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  if (!(a == 0 && m == 0)) {
    do {
      digits[nd++] = static_cast<char>('0' + a % 10);
      a /= 10;
    } while (a != 0);
  }
  int zeros = m > nd ? m - nd : 0;
  int len = nd + zeros + (v < 0 ? 1 : 0);
  if (w == 0) w = len;  // I0: as narrow as the value
  if ((m > w) || len > w) return stars(o, w);
  blanks(o, w - len);
  if (v < 0) o.push_back('-');
  o.append(static_cast<std::size_t>(zeros), '0');
  while (nd > 0) o.push_back(digits[--nd]);
}

// ---------------------------------------------------------------------------
// Reals.

// Infinity and NaN as gfortran writes them in any real field.
bool infnan_field(std::string& o, double x, int w) {
  if (std::isfinite(x)) return false;
  std::string_view t;
  if (std::isnan(x)) {
    t = "NaN";
  } else if (std::signbit(x)) {
    t = w >= 9 ? "-Infinity" : "-Inf";
  } else {
    t = w >= 8 ? "Infinity" : "Inf";
  }
  if (w == 0) w = static_cast<int>(t.size());
  if (static_cast<int>(t.size()) > w) {
    stars(o, w);
  } else {
    blanks(o, w - static_cast<int>(t.size()));
    o.append(t);
  }
  return true;
}

// |x| times 10^k in fixed notation with d decimals ("12.345", "0.", ...),
// rounded from the exact decimal expansion of x, ties to even. For a
// scale factor other than 0 (rare: F after kP).
std::string scaled_fixed(double a, int d, int k) {
  // Enough digits to print a exactly: its lowest bit is 2^(e - 53), which
  // has 53 - e decimals.
  int e2 = 0;
  std::frexp(a, &e2);
  int x10 = a == 0 ? 0 : static_cast<int>(std::floor(std::log10(a)));
  int precision = std::clamp(x10 + 2 + std::max(0, 53 - e2), 1, 1100);
  std::string_view exact = exponent_text(a, precision);
  std::string digits;
  digits.push_back(exact[0]);
  std::size_t epos = exact.find('e');
  digits.append(exact.substr(2, epos - 2));
  int x = exponent_after(exact, epos);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (a == 0) digits = "0";
  // a * 10^k = 0.digits * 10^point
  long point = x + 1 + k;
  long keep = point + d;  // digits kept before rounding
  std::string kept;
  bool up = false;
  if (keep < 0) {
    up = false;
  } else {
    long n = static_cast<long>(digits.size());
    kept = digits.substr(0, static_cast<std::size_t>(std::min(keep, n)));
    if (keep < n) {
      char r = digits[static_cast<std::size_t>(keep)];
      bool rest = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
      bool odd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
      up = r > '5' || (r == '5' && (rest || odd));
    }
    kept.append(static_cast<std::size_t>(std::max(0L, keep - n)), '0');
  }
  // kept holds the digits of round(a * 10^(k + d)) with leading zeros as
  // they come; add the carry.
  if (up) {
    long i = static_cast<long>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) kept[static_cast<std::size_t>(i)]++; else kept.insert(kept.begin(), '1');
  }
  if (static_cast<long>(kept.size()) < d + 1)
    kept.insert(kept.begin(), static_cast<std::size_t>(d + 1 - static_cast<long>(kept.size())), '0');
  std::size_t ip = kept.size() - static_cast<std::size_t>(d);
  std::size_t lead = kept.find_first_not_of('0');
  if (lead == std::string::npos || lead >= ip) lead = ip - 1;
  return kept.substr(lead, ip - lead) + "." + kept.substr(ip);
}

// A fixed-notation text s ("12.345", "0.500", "0.") with its sign in w
// characters (w = 0: as narrow as the value). Returns false, writing
// nothing, when it does not fit.
bool fit_fixed(std::string& o, bool neg, std::string_view s, int w, int d) {
  // A zero before the point is dropped when the field has no room for it.
  bool zero_optional = d > 0 && s.size() >= 2 && s[0] == '0' && s[1] == '.';
  int len = static_cast<int>(s.size()) + (neg ? 1 : 0);
  if (w == 0) {
    if (zero_optional) { s.remove_prefix(1); --len; }
    w = len;
  } else if (len > w) {
    if (!zero_optional || len - 1 > w) return false;
    s.remove_prefix(1);
    --len;
  }
  blanks(o, w - len);
  if (neg) o.push_back('-');
  o.append(s);
  return true;
}

// Fw.d under scale factor k.
void f_field(std::string& o, double x, int w, int d, int k) {
  if (infnan_field(o, x, w)) return;
  bool neg = std::signbit(x);  // -0.0 and small negatives keep their sign
  double a = std::fabs(x);
  bool fits;
  if (k == 0) {
    fits = fit_fixed(o, neg, fixed_text(a, d), w, d);
  } else {
    fits = fit_fixed(o, neg, scaled_fixed(a, d, k), w, d);
  }
  if (!fits) stars(o, w);
}

// Ew.d, Ew.dEe and Dw.d under scale factor k.
void e_field(std::string& o, double x, int w, int d, int e, int k, char letter) {
  if (infnan_field(o, x, w)) return;
  if (!(k > -d && k < d + 2)) return stars(o, w);
  bool neg = std::signbit(x);
  double a = std::fabs(x);
  int nsig = k > 0 ? d + 1 : d + k;
  // The significant digits: nsig zeros for zero, else the first digit of
  // the exponent text and those after its point.
  std::string_view p, rest;
  int ndig = nsig;
  int exp = 0;
  if (a != 0) {
    p = exponent_text(a, nsig - 1);
    std::size_t epos = p.find('e');
    if (nsig > 1) rest = p.substr(2, epos - 2);
    ndig = 1 + static_cast<int>(rest.size());
    exp = exponent_after(p, epos) + 1 - k;
  }
  // Digits from..to - 1 of the significant digits, at q.
  const auto digits = [&](char* q, int from, int to) {
    if (from >= to) return q;
    if (a == 0) return static_cast<char*>(std::memset(q, '0', static_cast<std::size_t>(to - from))) + (to - from);
    if (from == 0) *q++ = p[0];
    const int r0 = from == 0 ? 0 : from - 1, count = to - 1 - r0;
    if (count > 0) std::memcpy(q, rest.data() + r0, static_cast<std::size_t>(count));
    return q + count;
  };
  // The mantissa: 0.(-k zeros)(digits) for k <= 0, whose zero may give way;
  // otherwise k digits, the point and the rest.
  const int before = k <= 0 ? 0 : std::min(k, ndig);
  const int mlen = k <= 0 ? 2 - k + ndig : before + 1 + (ndig - before);
  // The exponent: Ee gives e digits after the letter and sign; otherwise
  // two digits, or three with the letter giving way (0.1000+121).
  char ex[24];
  int ae = exp < 0 ? -exp : exp;
  int ne = ae > 99 ? 3 : 2;
  std::size_t nex = 0;
  if (e > 0) {
    int digits_of_ae = ae > 99 ? 3 : (ae > 9 ? 2 : 1);
    if (digits_of_ae > e || e > 20) return stars(o, w);
    ne = e;
    ex[nex++] = letter;
  } else if (ae <= 99) {
    ex[nex++] = letter;
  } else if (ae > 999) {
    return stars(o, w);
  }
  ex[nex++] = exp < 0 ? '-' : '+';
  for (int j = ne - 1; j >= 0; --j, ae /= 10) ex[nex + static_cast<std::size_t>(j)] = static_cast<char>('0' + ae % 10);
  nex += static_cast<std::size_t>(ne);
  int len = (neg ? 1 : 0) + mlen + static_cast<int>(nex);
  bool zero_dropped = false;
  if (len > w) {
    if (k > 0 || len - 1 > w) return stars(o, w);
    zero_dropped = true;
    --len;
  }
  // The field is w characters: blanks, then the len characters, written in
  // place.
  const std::size_t at = o.size();
  o.resize(at + static_cast<std::size_t>(w), ' ');
  char* q = o.data() + at + (w - len);
  if (neg) *q++ = '-';
  if (k <= 0) {
    if (!zero_dropped) *q++ = '0';
    *q++ = '.';
    q = static_cast<char*>(std::memset(q, '0', static_cast<std::size_t>(-k))) + (-k);
    q = digits(q, 0, ndig);
  } else {
    q = digits(q, 0, before);
    *q++ = '.';
    q = digits(q, before, ndig);
  }
  std::memcpy(q, ex, nex);
}

// The fixed form of a G field: the text in w - n characters, n blanks.
void fit_g(std::string& o, bool neg, std::string_view fixed, int w, int n, int decimals) {
  if (w - n <= 0 || !fit_fixed(o, neg, fixed, w - n, decimals)) return stars(o, w);
  blanks(o, n);
}

// Gw.d and Gw.dEe: fixed notation with d significant digits and the
// exponent's room left blank when the rounded magnitude lies in
// [0.1, 10^d) (and for zero), otherwise Ew.d under the scale factor.
void g_field(std::string& o, double x, int w, int d, int e, int k) {
  if (infnan_field(o, x, w)) return;
  if (d == 0) return stars(o, w);
  int n = e > 0 ? e + 2 : 4;
  bool neg = std::signbit(x);
  double a = std::fabs(x);
  // The fixed text, from the same d rounded digits as the range test.
  char fixed[64];
  std::size_t len = 0;
  int decimals = d - 1;
  bool long_digits = d > 40;  // beyond the buffer: print the fixed text
  if (a == 0) {
    if (long_digits) return fit_g(o, neg, fixed_text(a, decimals), w, n, decimals);
    fixed[len++] = '0';
    fixed[len++] = '.';
    for (int j = 0; j < d - 1; ++j) fixed[len++] = '0';
  } else {
    std::string_view p = exponent_text(a, d - 1);
    std::size_t epos = p.find('e');
    int x10 = exponent_after(p, epos);
    if (x10 < -1 || x10 > d - 1) return e_field(o, x, w, d, e, k, 'E');
    decimals = d - 1 - x10;
    if (long_digits) return fit_g(o, neg, fixed_text(a, decimals), w, n, decimals);
    std::string_view digits_after = d > 1 ? p.substr(2, epos - 2) : std::string_view();
    if (x10 == -1) {
      fixed[len++] = '0';
      fixed[len++] = '.';
      fixed[len++] = p[0];
      for (char c : digits_after) fixed[len++] = c;
    } else {
      fixed[len++] = p[0];
      for (int j = 0; j < x10; ++j) fixed[len++] = digits_after[static_cast<std::size_t>(j)];
      fixed[len++] = '.';
      for (std::size_t j = static_cast<std::size_t>(x10); j < digits_after.size(); ++j)
        fixed[len++] = digits_after[j];
    }
  }
  fit_g(o, neg, std::string_view(fixed, len), w, n, decimals);
}

// ---------------------------------------------------------------------------
// Texts.

void a_field(std::string& o, std::string_view s, int w) {
  if (w == 0) {
    o.append(s);
  } else if (static_cast<int>(s.size()) < w) {
    blanks(o, w - static_cast<int>(s.size()));
    o.append(s);
  } else {
    o.append(s.substr(0, static_cast<std::size_t>(w)));
  }
}

// One value under one data field.
void field(std::string& o, const Op& op, const Item& it, int k) {
  using K = Item::Kind;
  switch (op.code) {
    case Code::i_field:
      if (it.kind == K::integer) return int_field(o, it.i, op.w, op.d);
      return stars(o, op.w);
    case Code::a_field:
      if (it.kind == K::text) return a_field(o, it.s, op.w);
      return stars(o, op.w);
    case Code::g_field:
      if (it.kind == K::integer) return int_field(o, it.i, op.w, -1);
      if (it.kind == K::text) return a_field(o, it.s, op.w);
      return g_field(o, it.r, op.w, op.d, op.e, k);
    default:
      break;
  }
  if (it.kind == K::text) return stars(o, op.w);
  double x = it.kind == K::integer ? static_cast<double>(it.i) : it.r;
  switch (op.code) {
    case Code::f_field: return f_field(o, x, op.w, op.d, k);
    case Code::e_field: return e_field(o, x, op.w, op.d, op.e, k, 'E');
    case Code::d_field: return e_field(o, x, op.w, op.d, -1, k, 'D');
    default: return;
  }
}

// Runs a layout over the values. Sink: text() is the record under
// construction to append to, end() ends it, keep_open() leaves it open.
template <class Sink>
void run(const Layout& L, const ItemList& items, Sink& sink) {
  const std::size_t n = items.v.size();
  std::size_t next = 0, pos = 0;
  int k = 0;          // scale factor, in force until the next kP of this write
  long pending = 0;   // nX not yet written
  bool keep_open = false;
  const std::size_t end = L.ops.size();
  auto flush_pending = [&] {
    if (pending > 0) {
      sink.text().append(static_cast<std::size_t>(pending), ' ');
      pending = 0;
    }
  };
  for (;;) {
    if (pos == end) {
      if (next < n && L.has_data) {
        pending = 0;
        sink.end();
        pos = L.revert;
        continue;
      }
      break;
    }
    const Op& op = L.ops[pos++];
    switch (op.code) {
      case Code::text:
        flush_pending();
        sink.text().append(L.text(op));
        break;
      case Code::skip:
        pending += op.w;
        break;
      case Code::slash:
        pending = 0;
        sink.end();
        break;
      case Code::colon:
        if (next == n) goto done;
        break;
      case Code::dollar:
        flush_pending();
        keep_open = true;
        break;
      case Code::scale:
        k = op.w;
        break;
      default:
        if (next == n) goto done;
        flush_pending();
        field(sink.text(), op, items.v[next++], k);
        break;
    }
  }
done:
  if (keep_open) {
    sink.keep_open();
  } else {
    sink.end();
  }
}

struct UnitSink {
  core::Unit& u;
  std::string& text() { return core::record_text(u); }
  void end() { core::end_record(u); }
  void keep_open() { core::put(u, {}); }
};

struct StringSink {
  std::string& s;
  bool left_open = false;
  std::string& text() { return s; }
  void end() { s.push_back('\n'); }
  void keep_open() { left_open = true; }
};

}  // namespace

void write_formatted(int unit, std::string_view layout, const ItemList& l) {
  core::Unit* u = core::find(unit);
  if (!u) return;  // not open: the engine writes only to open units
  UnitSink sink{*u};
  run(layout::cached(layout), l, sink);
}

std::string format_string(std::string_view layout, const ItemList& l) {
  std::string s;
  StringSink sink{s};
  run(layout::cached(layout), l, sink);
  // Records are separated by '\n': the end of the last record adds none.
  if (!sink.left_open) s.pop_back();
  return s;
}

}  // namespace orven::rec::detail

namespace orven::rec {

void write_fixed(int unit, int w, int d, double x) {
  if (core::Unit* u = core::find(unit)) detail::f_field(core::record_text(*u), x, w, d, 0);
}

void write_exponent(int unit, int w, int d, double x) {
  if (core::Unit* u = core::find(unit)) detail::e_field(core::record_text(*u), x, w, d, -1, 1, 'E');
}

void write_integer(int unit, int w, std::int64_t v) {
  if (core::Unit* u = core::find(unit)) detail::int_field(core::record_text(*u), v, w, -1);
}

void write_text(int unit, std::string_view s, bool end_record) {
  core::Unit* u = core::find(unit);
  if (!u) return;
  core::record_text(*u).append(s);
  if (end_record) core::end_record(*u);
}

}  // namespace orven::rec
