// The fixed-field reader: values read under a record layout, as gfortran
// reads a sequential formatted file.
//
// One record per read, plus one per / and one each time the layout starts
// again; the rest of the last record is skipped. A short record reads as if
// padded with blanks; blanks inside a numeric field are ignored and a blank
// field reads 0. A comma ends a numeric field early (the next field starts
// after it), as gfortran does on files. Reals are converted from their
// decimal text with correct rounding; with no decimal point the last d
// digits are decimals; an exponent may come with or without its letter
// (E, D or Q), so "1.00000000+100" reads back what the E field wrote.
//
// A text reference of N characters read by Aw: w < N gives the w characters
// followed by blanks, w >= N the rightmost N. Under a repeated A field
// (20A4, where a Fortran reader had an array of 20 texts of 4) a longer text
// reference goes on filling from the next fields of the repeat, so (20A4)
// fills a Text<80> with 80 characters of the record. A std::string
// reference gets w characters, or the rest of the record under a bare A.
//
// Kinds that do not match: an I field read into a real stores the integer
// as a real; a real field (F, E, D, G) read into an integer, a numeric field
// read into a text, an A field read into a number and a literal text in the
// layout are read errors (gfortran refuses them too).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "core/records/layout.h"
#include "core/records/lists.h"
#include "core/records/unit_core.h"

namespace orven::rec::detail {
namespace {

using layout::Code;
using layout::Layout;
using layout::Op;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Iw (also G into an integer). Blanks are ignored; a blank field is 0.
bool parse_int(std::string_view f, std::int64_t& out) {
  std::size_t i = 0, n = f.size();
  while (i < n && f[i] == ' ') ++i;
  if (i == n) { out = 0; return true; }
  bool neg = false;
  if (f[i] == '-' || f[i] == '+') {
    neg = f[i] == '-';
    if (++i == n) return false;  // a sign alone, at the end of the field
  }
  const std::int64_t maxv = neg ? 2147483648LL : 2147483647LL;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    char c = f[i];
    if (c == ' ') continue;
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
    if (v > maxv) return false;
  }
  out = neg ? -v : v;
  return true;
}

// Infinity or NaN after the sign: "inf", "infinity", "nan", "nan(...)",
// case aside, as gfortran reads them.
bool parse_infnan(std::string_view f, bool neg, double& out) {
  std::string word;
  bool word_done = false;
  int parens = 0;
  for (char c : f) {
    if (c == ' ') {
      if (parens == 1) return false;
      word_done = true;
    } else if (c == '(') {
      ++parens;
      word_done = true;
    } else if (c == ')') {
      if (parens++ != 1) return false;
    } else {
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
      if (!word_done) word.push_back(lower(c));
    }
  }
  if (parens != 0 && parens != 2) return false;
  if (word == "inf" || word == "infinity") {
    if (parens) return false;
    out = neg ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (word != "nan") return false;
  out = std::copysign(std::nan(""), neg ? -1.0 : 1.0);
  return true;
}

// Fw.d, Ew.d, Dw.d, Gw.d into a real under scale factor k. The field is
// rewritten as a plain decimal text ("-0.5e-0003") and converted by strtod.
bool parse_real(std::string_view f, int d, int k, double& out) {
  std::size_t i = 0, n = f.size();
  while (i < n && f[i] == ' ') ++i;
  if (i == n) { out = 0.0; return true; }
  static std::string buf;
  buf.clear();
  bool neg = false;
  if (f[i] == '-' || f[i] == '+') {
    neg = f[i] == '-';
    if (neg) buf.push_back('-');
    ++i;
  }
  while (i < n && f[i] == ' ') ++i;
  if (i == n) { out = 0.0; return true; }
  if (n - i >= 3) {
    char c = lower(f[i]);
    if (c == 'i' || c == 'n') return parse_infnan(f.substr(i), neg, out);
  }
  bool seen_dp = false, seen_int = false, seen_dec = false, has_exponent = false;
  for (; i < n; ++i) {
    char c = f[i];
    if (c == '.') {
      if (seen_dp) return false;
      if (!seen_int) buf.push_back('0');
      buf.push_back('.');
      seen_dp = true;
    } else if (c == ' ') {
      continue;
    } else if (is_digit(c)) {
      (seen_dp ? seen_dec : seen_int) = true;
      buf.push_back(c);
    } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      ++i;
      has_exponent = true;
      break;
    } else if (c == '+' || c == '-') {
      has_exponent = true;  // an exponent without its letter
      break;
    } else {
      return false;
    }
  }
  long exponent = 0;
  if (has_exponent) {
    while (i < n && f[i] == ' ') ++i;
    long sign = 1;
    if (i < n && (f[i] == '-' || f[i] == '+')) {
      if (f[i] == '-') sign = -1;
      ++i;
    }
    if (i == n) return false;
    for (; i < n; ++i) {  // blanks are ignored here too, as gfortran does
      char c = f[i];
      if (c == ' ') continue;
      if (!is_digit(c)) return false;
      exponent = exponent * 10 + (c - '0');
      if (exponent > 100000) return false;
    }
    exponent *= sign;
  } else {
    exponent = -k;
  }
  if (!seen_dp) exponent -= d;
  if (seen_dp && !seen_dec) {
    buf.push_back('0');
  } else if (!seen_int && !seen_dec) {
    buf.push_back('0');  // "E5" alone: no digits, reads 0
  }
  if (exponent <= -10000 || exponent >= 10000) return false;
  if (exponent != 0) {
    buf.push_back('e');
    buf.append(std::to_string(exponent));
  }
  // The "C" locale: a decimal point whatever locale the host program has set.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  out = strtod_l(buf.c_str(), nullptr, c_locale);
  return true;
}

// The characters of a field of width w at col, as many as the record
// holds (the rest reads as blanks). A numeric field of a file ends early
// at a comma, which is passed over.
std::string_view take(const std::string& rec, std::size_t& col, int w, bool numeric) {
  std::size_t start = col < rec.size() ? col : rec.size();
  std::size_t stop = col + static_cast<std::size_t>(w);
  if (stop > rec.size()) stop = rec.size();
  std::string_view f(rec.data() + start, stop - start);
  if (numeric) {
    std::size_t c = f.find(',');
    if (c != std::string_view::npos) {
      col = start + c + 1;
      return f.substr(0, c);
    }
  }
  col += static_cast<std::size_t>(w);
  return f;
}

// The record being read, reused by every read (single-threaded engine).
std::string& record_buffer() {
  static std::string rec;
  return rec;
}

class Reader {
 public:
  Reader(core::Unit& u, const Layout& L, const RefList& refs) : u_(u), L_(L), refs_(refs.v) {}

  ReadStatus run() {
    if (!next_record()) return ReadStatus::end;
    const std::size_t n = refs_.size(), end = L_.ops.size();
    std::size_t pos = 0;
    for (;;) {
      if (pos == end) {
        if (next_ < n && L_.has_data) {
          if (!next_record()) return ReadStatus::end;
          pos = L_.revert;
          continue;
        }
        return ReadStatus::ok;
      }
      const Op& op = L_.ops[pos++];
      switch (op.code) {
        case Code::text:
          return ReadStatus::error;  // no literal text in an input layout
        case Code::skip:
          col_ += static_cast<std::size_t>(op.w);
          break;
        case Code::slash:
          if (!next_record()) return ReadStatus::end;
          break;
        case Code::colon:
          if (next_ == n) return ReadStatus::ok;
          break;
        case Code::dollar:
          break;
        case Code::scale:
          k_ = op.w;
          break;
        default:
          if (next_ == n) return ReadStatus::ok;
          if (!field(op)) return ReadStatus::error;
          break;
      }
    }
  }

 private:
  bool next_record() {
    col_ = 0;
    return core::next_record(u_, rec_);
  }

  bool field(const Op& op) {
    const Ref& r = refs_[next_];
    using K = Ref::Kind;
    bool text_ref = r.kind == K::text || r.kind == K::string;
    if (op.code == Code::a_field || (op.code == Code::g_field && text_ref)) {
      if (!text_ref) return false;
      return text(op, r);
    }
    if (text_ref) return false;
    std::string_view f = take(rec_, col_, op.w, true);
    ++next_;
    bool as_int = op.code == Code::i_field || (op.code == Code::g_field && r.kind == K::integer);
    if (as_int) {
      std::int64_t v;
      if (!parse_int(f, v)) return false;
      if (r.kind == K::integer) *static_cast<int*>(r.p) = static_cast<int>(v);
      else *static_cast<double*>(r.p) = static_cast<double>(v);
      return true;
    }
    if (r.kind != K::real) return false;
    double x;
    if (!parse_real(f, op.d, k_, x)) return false;
    *static_cast<double*>(r.p) = x;
    return true;
  }

  bool text(const Op& op, const Ref& r) {
    if (r.kind == Ref::Kind::string) {
      auto& s = *static_cast<std::string*>(r.p);
      ++next_;
      if (op.w == 0) {
        s = col_ < rec_.size() ? rec_.substr(col_) : std::string();
        if (col_ < rec_.size()) col_ = rec_.size();
        return true;
      }
      std::string_view f = take(rec_, col_, op.w, false);
      s.assign(f);
      s.append(static_cast<std::size_t>(op.w) - f.size(), ' ');
      return true;
    }
    char* p = static_cast<char*>(r.p);
    const int len = r.len;
    int w = op.w != 0 ? op.w : len - filled_;
    std::string_view f = take(rec_, col_, w, false);
    auto at = [&](int j) { return j < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(j)] : ' '; };
    // A field cut short by the end of the record counts only the
    // characters it has (gfortran: (A12) of "abcdefghij" into 8 characters
    // gives "cdefghij", of "abc" gives "abc     ").
    int have = static_cast<int>(f.size());
    if (filled_ == 0 && have >= len) {
      for (int j = 0; j < len; ++j) p[j] = f[static_cast<std::size_t>(have - len + j)];  // the rightmost
      ++next_;
      return true;
    }
    int piece = std::min(w, len - filled_);
    for (int j = 0; j < piece; ++j) p[filled_ + j] = at(j);
    filled_ += piece;
    if (filled_ == len || !op.a_run) {
      for (int j = filled_; j < len; ++j) p[j] = ' ';
      filled_ = 0;
      ++next_;
    }
    return true;
  }

  core::Unit& u_;
  const Layout& L_;
  const std::vector<Ref>& refs_;
  std::string& rec_ = record_buffer();
  std::size_t col_ = 0;
  std::size_t next_ = 0;
  int k_ = 0;
  int filled_ = 0;  // characters already read into the current text reference
};

}  // namespace

ReadStatus read_formatted(int unit, std::string_view layout, const RefList& l) {
  core::Unit* u = core::find(unit);
  if (!u || u->is_stderr) return ReadStatus::error;
  core::end_open_record(*u);
  Reader r(*u, layout::cached(layout), l);
  ReadStatus st = r.run();
  return st == ReadStatus::end ? core::end_or_error(*u) : st;
}

}  // namespace orven::rec::detail
