// Free-format (list-directed) records: reading and writing as gfortran 12
// does, with a few deliberate differences noted where they are made.
//
// Reading works on a character stream over the unit's records in which each
// record ends in '\n' (a last record without its LF ends the same way) and
// the end of the file is END_OF_FILE. The rules that decide where values,
// null values and separators are follow gfortran's list-directed input; in
// particular an end of record counts as a blank, a comma at the start of the
// first record read is a null value while a comma right after an end of
// record merely separates, and each read starts on a new record and skips
// the rest of the last record it used.

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "core/records/lists.h"
#include "core/records/unit_core.h"

namespace orven::rec::detail {
namespace {

using core::Unit;

constexpr int END_OF_FILE = -1;

// gfortran refuses repeat counts above this.
constexpr long MAX_REPEAT = 200000000;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Blanks inside a record. A CR that is not part of a CRLF record end acts as
// a blank, as it does for gfortran.
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Characters that end a value. gfortran 12 also ends values at ';' even
// with decimal points; we do not (';' is an ordinary character, as in the
// Fortran standard and later gfortran releases).
bool is_separator(int c) { return is_blank(c) || c == ',' || c == '/' || c == '\n'; }

bool ends_value(int c) { return is_separator(c) || c == END_OF_FILE; }

// The records of a unit as one stream of characters.
class Stream {
 public:
  explicit Stream(Unit& u) : u_(u) {}

  int next() {
    int c;
    if (has_back_) {
      has_back_ = false;
      c = back_;
    } else if (!in_record_) {
      if (eof_ || !core::next_record(u_, line_)) {
        eof_ = true;
        c = END_OF_FILE;
      } else {
        in_record_ = true;
        pos_ = 0;
        c = take();
      }
    } else {
      c = take();
    }
    at_eol = (c == '\n' || c == END_OF_FILE);
    return c;
  }

  void unget(int c) {
    has_back_ = true;
    back_ = c;
  }

  // Set when the character last taken ended a record (or the file).
  bool at_eol = false;

 private:
  int take() {
    if (pos_ < line_.size()) return static_cast<unsigned char>(line_[pos_++]);
    in_record_ = false;
    return '\n';
  }

  Unit& u_;
  std::string line_;
  std::size_t pos_ = 0;
  bool in_record_ = false;
  bool eof_ = false;
  bool has_back_ = false;
  int back_ = 0;
};

// What one item of the read list is, for the repeat checks: a repeated
// value goes only to items of the kind that read it, as in gfortran.
enum class Class { integer, real, character };

Class class_of(const Ref& r) {
  switch (r.kind) {
    case Ref::Kind::integer: return Class::integer;
    case Ref::Kind::real: return Class::real;
    default: return Class::character;
  }
}

// The C library reads the digits; the "C" locale keeps the decimal point a
// point whatever locale the host program has set.
double to_double(const std::string& s) {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(s.c_str(), nullptr, c_locale);
}

class Reader {
 public:
  explicit Reader(Unit& u) : s_(u), finite_only_(u.finite_only) {}

  ReadStatus item(const Ref& ref, bool first) {
    if (first) {
      int c = eat_blanks();
      if (c == END_OF_FILE) return ReadStatus::end;
      if (is_separator(c)) {
        eat_separator();
        if (c != '\n') return ReadStatus::ok;  // a null value, or '/'
        // The first record is blank: what follows decides (a comma there
        // only separates).
        if (!finish_separator()) return ReadStatus::end;
      }
    } else {
      if (repeat_left_ > 0) {
        --repeat_left_;
        return assign_saved(ref);
      }
      if (input_complete_) return ReadStatus::ok;
      if (s_.at_eol) {
        finish_separator();
      } else {
        eat_blanks();
        if (s_.at_eol) finish_separator();
      }
    }
    // gfortran 12 reads one more value right after a '/' that starts a
    // continuation record; a slash ends the read here.
    if (input_complete_) return ReadStatus::ok;
    return read_value(ref);
  }

 private:
  // Skips blanks within the record; returns the next character, unread.
  int eat_blanks() {
    int c;
    do c = s_.next();
    while (is_blank(c));
    s_.unget(c);
    return c;
  }

  // After a value (or a null one): the separator that follows it.
  void eat_separator() {
    eat_blanks();
    comma_seen_ = false;
    int c = s_.next();
    switch (c) {
      case END_OF_FILE: break;
      case ',':
        comma_seen_ = true;
        eat_blanks();
        break;
      case '/': input_complete_ = true; break;
      case '\n': break;
      default: s_.unget(c); break;
    }
  }

  // At the start of an item after an end of record: skips blank records, and
  // a comma there unless a comma came before the end of record (then it
  // marks a null value). False at the end of the file.
  bool finish_separator() {
    for (;;) {
      eat_blanks();
      int c = s_.next();
      switch (c) {
        case END_OF_FILE: return false;
        case ',':
          if (comma_seen_) {
            s_.unget(c);
            return true;
          }
          c = eat_blanks();
          if (c == END_OF_FILE) return false;
          if (c == '\n') continue;
          return true;
        case '/': input_complete_ = true; return true;
        case '\n': continue;
        default: s_.unget(c); return true;
      }
    }
  }

  ReadStatus read_value(const Ref& ref) {
    repeat_ = 1;
    saved_null_ = true;
    ReadStatus st;
    switch (class_of(ref)) {
      case Class::integer: st = read_integer(); break;
      case Class::real: st = read_real(); break;
      default: st = read_character(); break;
    }
    if (st != ReadStatus::ok) return st;
    saved_class_ = class_of(ref);
    repeat_left_ = repeat_ - 1;
    return assign_saved(ref);
  }

  ReadStatus assign_saved(const Ref& ref) {
    if (saved_null_) return ReadStatus::ok;
    if (class_of(ref) != saved_class_) return ReadStatus::error;
    switch (ref.kind) {
      case Ref::Kind::integer: *static_cast<int*>(ref.p) = saved_int_; break;
      case Ref::Kind::real: *static_cast<double*>(ref.p) = saved_real_; break;
      case Ref::Kind::string: *static_cast<std::string*>(ref.p) = saved_text_; break;
      case Ref::Kind::text: {
        char* t = static_cast<char*>(ref.p);
        std::size_t n = static_cast<std::size_t>(ref.len);
        for (std::size_t k = 0; k < n; ++k) t[k] = k < saved_text_.size() ? saved_text_[k] : ' ';
        break;
      }
    }
    return ReadStatus::ok;
  }

  // A character that cannot continue a value: a read error, or the end of the
  // file where it cuts a value short.
  static ReadStatus bad(int c) { return c == END_OF_FILE ? ReadStatus::end : ReadStatus::error; }

  // The digits before '*' as the repeat count.
  bool set_repeat(const std::string& digits) {
    long n = 0;
    for (char d : digits) {
      n = n * 10 + (d - '0');
      if (n > MAX_REPEAT) return false;
    }
    if (n == 0) return false;
    repeat_ = static_cast<int>(n);
    return true;
  }

  // A null value ends at the separator c: consume it.
  ReadStatus null_value(int c) {
    s_.unget(c);
    eat_separator();
    return ReadStatus::ok;
  }

  ReadStatus read_integer() {
    std::string digits;
    bool negative = false;
    int c = s_.next();
    if (c == '+' || c == '-') {
      negative = (c == '-');
      c = s_.next();
    } else {
      if (is_separator(c)) return null_value(c);
      if (!is_digit(c)) return bad(c);
      digits.push_back(static_cast<char>(c));
      for (;;) {
        c = s_.next();
        if (is_digit(c)) {
          digits.push_back(static_cast<char>(c));
        } else if (c == '*') {
          break;
        } else if (ends_value(c)) {
          return finish_integer(c, digits, false);
        } else {
          return bad(c);
        }
      }
      // A repeat count.
      if (!set_repeat(digits)) return ReadStatus::error;
      digits.clear();
      c = s_.next();
      if (ends_value(c)) return null_value(c);
      if (c == '+' || c == '-') {
        negative = (c == '-');
        c = s_.next();
      }
    }
    if (!is_digit(c)) return bad(c);
    digits.push_back(static_cast<char>(c));
    for (;;) {
      c = s_.next();
      if (is_digit(c)) {
        digits.push_back(static_cast<char>(c));
      } else if (ends_value(c)) {
        return finish_integer(c, digits, negative);
      } else {
        return bad(c);
      }
    }
  }

  ReadStatus finish_integer(int c, const std::string& digits, bool negative) {
    s_.unget(c);
    eat_separator();
    // 32-bit, with -2147483648 allowed.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t v = 0;
    for (char d : digits) {
      v = v * 10 + (d - '0');
      if (v > limit) return ReadStatus::error;
    }
    saved_int_ = static_cast<int>(negative ? -v : v);
    saved_null_ = false;
    return ReadStatus::ok;
  }

  // Reals: [sign] digits [. digits] [exponent], where the exponent is a
  // letter E, D or Q (either case) with an optional sign, or a sign alone
  // (1.0+100, as E and G fields write exponents above 99), then digits;
  // or Inf, Infinity, NaN, NaN(...), case-insensitive.
  ReadStatus read_real() {
    std::string buf;
    bool seen_point = false;
    int c = s_.next();
    if (is_digit(c) || c == '.') {
      // The digits may be a repeat count.
      buf.push_back(static_cast<char>(c));
      seen_point = (c == '.');
      for (;;) {
        c = s_.next();
        if (is_digit(c)) {
          buf.push_back(static_cast<char>(c));
        } else if (c == '.') {
          if (seen_point) return bad(c);
          seen_point = true;
          buf.push_back('.');
          return real_mantissa(buf, seen_point);
        } else if (c == '*') {
          if (seen_point || !set_repeat(buf)) return ReadStatus::error;
          break;
        } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
          return real_exponent(buf, false, 0);
        } else if (c == '+' || c == '-') {
          return real_exponent(buf, true, c);
        } else if (ends_value(c)) {
          return finish_real(c, buf);
        } else {
          return bad(c);
        }
      }
      // After the repeat count: the value itself, or a null value.
      buf.clear();
      c = s_.next();
      if (ends_value(c)) return null_value(c);
    } else if (is_separator(c)) {
      return null_value(c);
    } else if (c != '+' && c != '-' && c != 'i' && c != 'I' && c != 'n' && c != 'N') {
      return bad(c);
    }
    if (c == '+' || c == '-') {
      if (c == '-') buf.push_back('-');
      c = s_.next();
    }
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return real_inf_nan(c, buf);
    if (!is_digit(c) && c != '.') return bad(c);
    seen_point = (c == '.');
    buf.push_back(static_cast<char>(c));
    return real_mantissa(buf, seen_point);
  }

  ReadStatus real_mantissa(std::string& buf, bool seen_point) {
    for (;;) {
      int c = s_.next();
      if (is_digit(c)) {
        buf.push_back(static_cast<char>(c));
      } else if (c == '.') {
        if (seen_point) return bad(c);
        seen_point = true;
        buf.push_back('.');
      } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
        return real_exponent(buf, false, 0);
      } else if (c == '+' || c == '-') {
        return real_exponent(buf, true, c);
      } else if (ends_value(c)) {
        return finish_real(c, buf);
      } else {
        return bad(c);
      }
    }
  }

  // The exponent, after its letter (sign_only false) or after its sign when
  // there is no letter.
  ReadStatus real_exponent(std::string& buf, bool sign_only, int sign) {
    buf.push_back('e');
    int c;
    if (sign_only) {
      buf.push_back(static_cast<char>(sign));
      c = s_.next();
    } else {
      c = s_.next();
      if (c == '+' || c == '-') {
        buf.push_back(static_cast<char>(c));
        c = s_.next();
      }
    }
    if (!is_digit(c)) return bad(c);
    // Leading zeros of the exponent add nothing; very long exponents are
    // kept whole, the C library saturates them.
    buf.push_back(static_cast<char>(c));
    for (;;) {
      c = s_.next();
      if (is_digit(c)) {
        buf.push_back(static_cast<char>(c));
      } else if (ends_value(c)) {
        return finish_real(c, buf);
      } else {
        return bad(c);
      }
    }
  }

  ReadStatus finish_real(int c, const std::string& buf) {
    s_.unget(c);
    eat_separator();
    // A mantissa needs a digit ("." and "-.e5" are errors).
    bool digit = false;
    for (char d : buf) {
      if (d == 'e') break;
      if (is_digit(d)) digit = true;
    }
    if (!digit) return ReadStatus::error;
    return store_real(to_double(buf));
  }

  static int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

  // Inf, Infinity, NaN or NaN(...), its first letter already read.
  ReadStatus real_inf_nan(int c, const std::string& sign) {
    const char* word = lower(c) == 'i' ? "inf" : "nan";
    for (int k = 1; k < 3; ++k) {
      c = s_.next();
      if (lower(c) != word[k]) return bad(c);
    }
    c = s_.next();
    if (word[0] == 'i') {
      if (!ends_value(c)) {
        for (const char* p = "inity"; *p; ++p) {
          if (lower(c) != *p) return bad(c);
          c = s_.next();
        }
      }
    } else if (c == '(') {
      // NaN(...): anything up to ')' but a separator.
      do {
        c = s_.next();
        if (ends_value(c)) return bad(c);
      } while (c != ')');
      c = s_.next();
    }
    if (!ends_value(c)) return bad(c);
    s_.unget(c);
    eat_separator();
    bool negative = !sign.empty();
    double v = word[0] == 'i' ? HUGE_VAL : std::nan("");
    return store_real(negative ? -v : v);
  }

  ReadStatus store_real(double v) {
    if (finite_only_ && !std::isfinite(v)) return ReadStatus::error;
    saved_real_ = v;
    saved_null_ = false;
    return ReadStatus::ok;
  }

  // Texts: a quoted string (' or ", the quote doubled inside it), which may
  // go on over the following records (their ends add nothing), or an
  // undelimited string up to a blank, comma, slash or the end of the record.
  ReadStatus read_character() {
    std::string text;
    int quote = 0;
    int c = s_.next();
    if (is_separator(c)) return null_value(c);
    if (c == END_OF_FILE) return ReadStatus::end;
    bool opening = true;  // c may open a quoted string
    if (is_digit(c)) {
      // Digits may be a repeat count; otherwise they begin an undelimited
      // string ("12abc", "12'ab").
      text.push_back(static_cast<char>(c));
      for (;;) {
        c = s_.next();
        if (is_digit(c)) {
          text.push_back(static_cast<char>(c));
        } else if (c == '*') {
          if (!set_repeat(text)) return ReadStatus::error;
          text.clear();
          c = s_.next();
          if (ends_value(c)) return null_value(c);
          break;
        } else if (ends_value(c)) {
          return finish_text(c, text);
        } else {
          opening = false;
          break;
        }
      }
    }
    if (opening && (c == '\'' || c == '"')) {
      quote = c;
    } else {
      text.push_back(static_cast<char>(c));
    }
    for (;;) {
      c = s_.next();
      if (quote == 0) {
        if (ends_value(c)) return finish_text(c, text);
        text.push_back(static_cast<char>(c));
        continue;
      }
      if (c == END_OF_FILE) {
        // gfortran ends an unclosed string at the end of the file.
        saved_text_ = text;
        saved_null_ = false;
        return ReadStatus::ok;
      }
      if (c == quote) {
        c = s_.next();
        if (c == quote) {
          text.push_back(static_cast<char>(c));
          continue;
        }
        // A closing quote must be followed by a separator.
        if (!ends_value(c)) return ReadStatus::error;
        return finish_text(c, text);
      }
      if (c == '\n' || c == '\r') continue;  // record ends add nothing
      text.push_back(static_cast<char>(c));
    }
  }

  ReadStatus finish_text(int c, std::string& text) {
    s_.unget(c);
    eat_separator();
    saved_text_ = std::move(text);
    saved_null_ = false;
    return ReadStatus::ok;
  }

  Stream s_;
  bool finite_only_;
  bool comma_seen_ = false;      // the last separator held a comma
  bool input_complete_ = false;  // a '/' ended the read
  int repeat_ = 1;
  int repeat_left_ = 0;
  // The value last read (for its repeats), or a null value.
  bool saved_null_ = true;
  Class saved_class_ = Class::integer;
  int saved_int_ = 0;
  double saved_real_ = 0.0;
  std::string saved_text_;
};

// ---------------------------------------------------------------------------
// Writing.

void right_justify(std::string& out, std::string_view field, std::size_t width) {
  if (field.size() < width) out.append(width - field.size(), ' ');
  out.append(field);
}

// A default INTEGER: right-justified in 11 characters.
void put_integer(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right_justify(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), 11);
}

// A REAL(8) as gfortran writes it, 1PG25.17E3 with 17 significant digits:
// a magnitude that rounds to at least 0.1 and below 1E17 in fixed notation
// in 20 characters followed by 5 blanks ("   2.5000000000000000     "),
// any other in exponent notation in 25 characters with a three-digit
// exponent ("   1.0000000000000000E-300").
void put_real(std::string& out, double x) {
  if (std::isnan(x)) {
    right_justify(out, "NaN", 25);
    return;
  }
  if (std::isinf(x)) {
    right_justify(out, x < 0 ? "-Infinity" : "Infinity", 25);
    return;
  }
  // d.dddddddddddddddde[+-]xx, correctly rounded, whatever the locale.
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 16);
  std::string_view s(sci, static_cast<std::size_t>(r.ptr - sci));
  std::size_t epos = s.find('e');
  std::string digits;  // the 17 significant digits
  digits.push_back(s[0]);
  digits.append(s.substr(2, epos - 2));
  int exp10 = 0;
  std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+'), s.data() + s.size(), exp10);

  std::string field;
  if (std::signbit(x)) field.push_back('-');
  if (exp10 >= -1 && exp10 <= 16) {
    if (exp10 < 0) {
      field += "0.";
      field += digits;
    } else {
      field.append(digits, 0, static_cast<std::size_t>(exp10) + 1);
      field.push_back('.');
      field.append(digits, static_cast<std::size_t>(exp10) + 1, std::string::npos);
    }
    right_justify(out, field, 20);
    out.append(5, ' ');
  } else {
    field.push_back(digits[0]);
    field.push_back('.');
    field.append(digits, 1, std::string::npos);
    field.push_back('E');
    field.push_back(exp10 < 0 ? '-' : '+');
    int e = exp10 < 0 ? -exp10 : exp10;
    char eb[8];
    auto er = std::to_chars(eb, eb + sizeof eb, e);
    std::size_t n = static_cast<std::size_t>(er.ptr - eb);
    if (n < 3) field.append(3 - n, '0');
    field.append(eb, n);
    right_justify(out, field, 25);
  }
}

}  // namespace

ReadStatus read_list(int unit, const RefList& l) {
  Unit* u = core::find(unit);
  if (!u || u->is_stderr || u->form != Form::formatted) return ReadStatus::error;
  core::end_open_record(*u);
  if (l.v.empty()) {
    // An empty read list passes over one record.
    std::string line;
    return core::next_record(*u, line) ? ReadStatus::ok : core::end_or_error(*u);
  }
  Reader r(*u);
  for (std::size_t k = 0; k < l.v.size(); ++k) {
    ReadStatus st = r.item(l.v[k], k == 0);
    if (st == ReadStatus::end) return core::end_or_error(*u);
    if (st != ReadStatus::ok) return st;
  }
  return ReadStatus::ok;
}

void write_list(int unit, const ItemList& l) {
  Unit* u = core::find(unit);
  if (!u) return;
  if (u->form != Form::formatted) {
    core::note_failure(*u);
    return;
  }
  // Every value is preceded by one blank: the leading blank of the record,
  // then the separators. gfortran puts no blank between two adjacent texts;
  // we do, so that they stay apart.
  std::string rec;
  for (const Item& it : l.v) {
    rec.push_back(' ');
    switch (it.kind) {
      case Item::Kind::integer: put_integer(rec, it.i); break;
      case Item::Kind::real: put_real(rec, it.r); break;
      case Item::Kind::text: rec.append(it.s); break;
    }
  }
  core::put(*u, rec);
  core::end_record(*u);
}

}  // namespace orven::rec::detail
