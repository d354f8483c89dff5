// The layout parser and the cache of parsed layouts.

#include "core/records/layout.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

namespace orven::rec::layout {
namespace {

// Far beyond any layout of the engine; keeps a mistyped repeat count from
// expanding into a huge table.
constexpr long MAX_OPS = 200000;
// Upper bound for any single number in a layout. number() checks it after each digit, so "100001"
// fails at its sixth digit before the value can grow further.
constexpr long MAX_NUMBER = 100000;

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // The layout must open with '(' and list(top=true) consumes through the matching ')'. After that
  // only blanks may follow. finish() then sets has_data from revert. L_ is moved out, so run() is
  // called once per Parser.
  Layout run() {
    skip_blanks();
    if (!eat('(')) fail("a layout starts with '('");
    list(L_.ops, true);
    skip_blanks();
    if (p_ != s_.size()) fail("text after the closing ')'");
    finish();
    return std::move(L_);
  }

 private:
  [[noreturn]] void fail(const char* why) const {
    // p_ is 0-based, so the reported column is p_ + 1 at the point of failure.
    throw LayoutFault("bad record layout " + std::string(s_) + ": " + why + " (at column " +
                      std::to_string(p_ + 1) + ")");
  }

  void skip_blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  char peek() {
    skip_blanks();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  // Skips blanks, then compares case-insensitively, since upper() only folds a-z. Callers pass
  // upper-case letters, so eat('E') also accepts 'e'.
  bool eat(char c) {
    if (upper(peek()) != c) return false;
    ++p_;
    return true;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // An unsigned number (blanks inside are ignored, as in every layout);
  // -1 when there is none.
  long number() {
    // peek() skips blanks between digits, so "1 2X" reads 12.
    if (!digit(peek())) return -1;
    long n = 0;
    while (digit(peek())) {
      n = n * 10 + (s_[p_++] - '0');
      if (n > MAX_NUMBER) fail("number too large");
    }
    return n;
  }
  int required(const char* what) {
    long n = number();
    if (n < 0) fail(what);
    return static_cast<int>(n);
  }

  void add(std::vector<Op>& out, const Op& op, long count) {
    // The limit is checked before anything is pushed, so a failing add leaves out unchanged.
    if (static_cast<long>(out.size()) + count > MAX_OPS) fail("layout too long once expanded");
    for (long i = 0; i < count; ++i) out.push_back(op);
  }

  void add_text(std::vector<Op>& out, std::string_view bytes) {
    Op op{Code::text};
    // An op refers to its bytes by offset into L_.texts, so later appends to texts leave earlier
    // ops valid.
    op.text_pos = static_cast<std::uint32_t>(L_.texts.size());
    op.text_len = static_cast<std::uint32_t>(bytes.size());
    L_.texts.append(bytes);
    add(out, op, 1);
  }

  void quoted(std::vector<Op>& out, char q) {
    std::string bytes;
    for (;;) {
      // Reads s_ directly, not through peek(), so blanks inside a quoted text are kept.
      if (p_ >= s_.size()) fail("unterminated text");
      char c = s_[p_++];
      if (c == q) {
        // A doubled quote stands for one quote, so 'it''s' gives the four bytes it's.
        if (p_ < s_.size() && s_[p_] == q) {
          bytes.push_back(q);
          ++p_;
          continue;
        }
        break;
      }
      bytes.push_back(c);
    }
    add_text(out, bytes);
  }

  // The items of a group up to and including its ')'.
  void list(std::vector<Op>& out, bool top) {
    // Commas are skipped wherever they appear, so "(,I2,,X)" parses the same as "(I2,X)".
    for (;;) {
      char c = peek();
      if (c == '\0') fail("missing ')'");
      if (c == ',') { ++p_; continue; }
      if (c == ')') { ++p_; return; }
      item(out, top);
    }
  }

  void item(std::vector<Op>& out, bool top) {
    char c = peek();
    if (c == '\'' || c == '"') {
      ++p_;
      quoted(out, c);
      return;
    }
    if (c == '/') { ++p_; add(out, Op{Code::slash}, 1); return; }
    if (c == ':') { ++p_; add(out, Op{Code::colon}, 1); return; }
    if (c == '$' || c == '\\') { ++p_; add(out, Op{Code::dollar}, 1); return; }

    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      ++p_;
      if (!digit(peek())) fail("a sign must be followed by a scale factor");
    }
    long n = number();
    // A sign must be followed by a digit, so n is never -1 here. For example "-2P" gives n = -2.
    if (negative && n >= 0) n = -n;
    char d = upper(peek());
    if (d == '\0') fail("missing ')'");
    ++p_;

    if (negative && d != 'P') fail("a signed number must be a scale factor");
    switch (d) {
      case 'P': {
        // n is -1 only when no number came before P, as in a bare "P".
        if (n == -1 && !negative) fail("P needs its scale factor");
        Op op{Code::scale};
        op.w = static_cast<int>(n);
        add(out, op, 1);
        return;
      }
      case 'X': {
        Op op{Code::skip};
        // A bare X skips one position.
        op.w = n < 0 ? 1 : static_cast<int>(n);
        add(out, op, 1);
        return;
      }
      case 'H': {
        if (n <= 0) fail("H needs its character count");
        // H takes exactly n raw characters from p_, blanks included. For example "3Habc" gives the
        // text "abc".
        if (p_ + static_cast<std::size_t>(n) > s_.size()) fail("H text runs past the layout");
        add_text(out, s_.substr(p_, static_cast<std::size_t>(n)));
        p_ += static_cast<std::size_t>(n);
        return;
      }
      case '(': {
        std::vector<Op> body;
        list(body, false);
        long times = n < 0 ? 1 : n;
        // The offset is recorded before the group is expanded. Each top-level group overwrites it,
        // so the last one wins, and nested groups never set it.
        if (top) L_.revert = out.size();
        if (static_cast<long>(out.size()) + times * static_cast<long>(body.size()) > MAX_OPS)
          fail("layout too long once expanded");
        // "3(I2,X)" expands its two-op body into six ops.
        for (long i = 0; i < times; ++i) out.insert(out.end(), body.begin(), body.end());
        return;
      }
      case '/': {
        // A count of 0 before '/' adds no slash.
        add(out, Op{Code::slash}, n < 0 ? 1 : n);
        return;
      }
      default:
        break;
    }

    // As with '/', a leading 0 (e.g. "0I5") makes the descriptor add nothing.
    long repeat = n < 0 ? 1 : n;
    Op op{Code::i_field};
    switch (d) {
      case 'I':
        op.code = Code::i_field;
        op.w = required("I needs its width");
        if (eat('.')) op.d = required("I needs its digits after '.'");
        break;
      case 'F':
      case 'D':
        op.code = d == 'F' ? Code::f_field : Code::d_field;
        op.w = required("missing field width");
        if (!eat('.')) fail("missing '.' and decimals");
        op.d = required("missing decimals");
        // F accepts width 0; D, E and G reject it.
        if (d == 'D' && op.w == 0) fail("zero field width");
        break;
      case 'E':
      case 'G':
        op.code = d == 'E' ? Code::e_field : Code::g_field;
        op.w = required("missing field width");
        if (op.w == 0) fail("zero field width");
        if (!eat('.')) fail("missing '.' and decimals");
        op.d = required("missing decimals");
        if (eat('E')) {
          op.e = required("missing exponent digits");
          if (op.e == 0) fail("zero exponent digits");
        }
        break;
      case 'A': {
        op.code = Code::a_field;
        long w = number();
        if (w == 0) fail("zero field width");
        // A bare A is stored with width 0; "A0" is rejected.
        op.w = w < 0 ? 0 : static_cast<int>(w);
        break;
      }
      default:
        // Steps back so the reported column points at the unknown letter.
        --p_;
        fail("unknown edit descriptor");
    }
    // For "3A4" the first two copies get a_run set and the last one does not, so a read stops
    // filling at the end of the repeat.
    if (op.code == Code::a_field && repeat > 1) {
      if (static_cast<long>(out.size()) + repeat > MAX_OPS) fail("layout too long once expanded");
      op.a_run = true;
      add(out, op, repeat - 1);
      op.a_run = false;
      add(out, op, 1);
      return;
    }
    add(out, op, repeat);
  }

  // Only ops from revert on count. For "(I2,('x'))" revert is 1, so has_data stays false.
  void finish() {
    for (std::size_t i = L_.revert; i < L_.ops.size(); ++i)
      if (L_.ops[i].is_data()) L_.has_data = true;
  }

  std::string_view s_;
  std::size_t p_ = 0;
  Layout L_;
};

// Transparent, together with std::equal_to<>, so cache.find takes a string_view without building a
// std::string.
struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

Layout parse(std::string_view source) { return Parser(source).run(); }

const Layout& cached(std::string_view source) {
  static std::unordered_map<std::string, std::unique_ptr<Layout>, Hash, std::equal_to<>> cache;
  // Nearly every layout is a string literal, written from the same address
  // again and again: a small table by address finds it without hashing its
  // text. The text is compared all the same (a buffer that held one layout
  // may hold another by the next write); a miss goes to the cache by text.
  struct Recent {
    const char* data = nullptr;
    std::size_t size = 0;
    const std::string* text = nullptr;  // the cache's key, which stays where it is
    const Layout* layout = nullptr;
  };
  // Each slot holds one entry. A later layout hashing to the same slot replaces it, and the entry
  // is found again through the map.
  static Recent recent[256];
  const auto address = reinterpret_cast<std::uintptr_t>(source.data());
  // The slot index mixes two ranges of address bits with the length, then keeps the low 8 bits.
  Recent& r = recent[((address >> 4) ^ (address >> 12) ^ source.size()) & 255];
  // The text is compared against the cache's own key. A buffer reused with a different layout of
  // the same length misses here.
  if (r.layout != nullptr && r.data == source.data() && r.size == source.size() &&
      std::memcmp(r.text->data(), source.data(), source.size()) == 0)
    return *r.layout;
  auto it = cache.find(source);
  // parse() runs before emplace is called. A throwing layout therefore inserts nothing and leaves
  // r untouched.
  if (it == cache.end()) it = cache.emplace(std::string(source), std::make_unique<Layout>(parse(source))).first;
  // Keys and values of an unordered_map keep their addresses across rehashing, so these pointers
  // stay valid.
  r = {source.data(), source.size(), &it->first, it->second.get()};
  return *it->second;
}

}  // namespace orven::rec::layout
