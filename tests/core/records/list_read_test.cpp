// Free-format (list-directed) reading, checked against gfortran: the same
// records are read by our reader and by a gfortran program with the same
// read lists, and the status and the values must agree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/lists.h"
#include "core/records/records.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;

constexpr int UNIT = 15;
constexpr int STRING_WIDTH = 40;  // gfortran reads the std::string items into CHARACTER(40)
constexpr int MAX_ITEMS = 12;
constexpr char SEP = '\x01';      // between the values of one result line

// One file and the reads made on it in turn. A read list is a pattern of
// item kinds: i integer, r real, t Text<8>, s std::string.
struct Case {
  std::string content;
  std::vector<std::string> reads;
};

struct ReadResult {
  std::string status;  // ok, end, error
  std::string message; // gfortran's message (empty for ours)
  std::vector<std::string> values;
};

std::string hex_bits(double x) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return buf;
}

const char* status_name(ReadStatus s) {
  switch (s) {
    case ReadStatus::ok: return "ok";
    case ReadStatus::end: return "end";
    default: return "error";
  }
}

// A folder of the test; the units are reset before it goes.
class Dir {
 public:
  explicit Dir(const char* tag) : dir_(tag) {}
  ~Dir() { reset_for_tests(); }
  const fs::path& path() const { return dir_.path(); }
  fs::path file(const std::string& name) const { return dir_ / name; }

 private:
  test::TempDir dir_;
};

using test::write_file;

// Our reads of one case, up to the first that is not ok.
std::vector<ReadResult> engine_reads(const fs::path& file, const Case& c, bool finite_only = false) {
  std::vector<ReadResult> out;
  EXPECT_TRUE(open(UNIT, file.string(), Access::read));
  set_finite_reals_only(UNIT, finite_only);
  for (const std::string& pat : c.reads) {
    std::vector<int> iv(pat.size(), -7);
    std::vector<double> rv(pat.size(), -7.0);
    std::vector<Text<8>> tv(pat.size(), Text<8>("init"));
    std::vector<std::string> sv(pat.size(), "init");
    detail::RefList l;
    for (std::size_t k = 0; k < pat.size(); ++k) {
      switch (pat[k]) {
        case 'i': detail::add_ref(l, iv[k]); break;
        case 'r': detail::add_ref(l, rv[k]); break;
        case 't': detail::add_ref(l, tv[k].c, 8); break;
        default: detail::add_ref(l, sv[k]); break;
      }
    }
    ReadResult r;
    r.status = status_name(detail::read_list(UNIT, l));
    for (std::size_t k = 0; k < pat.size(); ++k) {
      switch (pat[k]) {
        case 'i': r.values.push_back(std::to_string(iv[k])); break;
        case 'r': r.values.push_back(hex_bits(rv[k])); break;
        case 't': r.values.push_back("[" + tv[k].str() + "]"); break;
        default: {
          std::string s = sv[k];
          s.resize(STRING_WIDTH, ' ');
          r.values.push_back("[" + s + "]");
          break;
        }
      }
    }
    out.push_back(r);
    if (r.status != "ok") break;
  }
  close(UNIT);
  return out;
}

// A gfortran program that makes the reads of every case, files c<k>.txt.
std::string fortran_reader(const std::vector<Case>& cases) {
  std::ostringstream f;
  f << "program list_read\n  implicit none\n  integer :: ios\n"
    << "  integer :: iv(" << MAX_ITEMS << ")\n  real(8) :: rv(" << MAX_ITEMS << ")\n"
    << "  character(len=8) :: tv(" << MAX_ITEMS << ")\n"
    << "  character(len=" << STRING_WIDTH << ") :: sv(" << MAX_ITEMS << ")\n"
    << "  character(len=300) :: msg\n";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    f << "  open(10, file='c" << k << ".txt', status='old', action='read')\n  do\n";
    for (const std::string& pat : cases[k].reads) {
      f << "    call init()\n    read(10, *, iostat=ios, iomsg=msg)";
      for (std::size_t j = 0; j < pat.size(); ++j) {
        f << (j ? ", " : " ");
        switch (pat[j]) {
          case 'i': f << "iv(" << j + 1 << ")"; break;
          case 'r': f << "rv(" << j + 1 << ")"; break;
          case 't': f << "tv(" << j + 1 << ")"; break;
          default: f << "sv(" << j + 1 << ")"; break;
        }
      }
      f << "\n    call report('" << pat << "')\n    if (ios /= 0) exit\n";
    }
    f << "    exit\n  end do\n  close(10)\n";
  }
  f << "contains\n"
    << "  subroutine init()\n    iv = -7\n    rv = -7d0\n    tv = 'init'\n    sv = 'init'\n"
    << "    msg = ''\n  end subroutine\n"
    << "  subroutine report(pat)\n    character(len=*), intent(in) :: pat\n    integer :: k\n"
    << "    if (ios == 0) then\n      write(*, '(A)', advance='no') 'ok'\n"
    << "    else if (ios < 0) then\n      write(*, '(A)', advance='no') 'end'\n"
    << "    else\n      write(*, '(A)', advance='no') 'error'\n    end if\n"
    << "    write(*, '(2A)', advance='no') char(1), trim(msg)\n"
    << "    do k = 1, len(pat)\n      write(*, '(A)', advance='no') char(1)\n"
    << "      select case (pat(k:k))\n"
    << "      case ('i')\n        write(*, '(I0)', advance='no') iv(k)\n"
    << "      case ('r')\n        write(*, '(Z16.16)', advance='no') rv(k)\n"
    << "      case ('t')\n        write(*, '(3A)', advance='no') '[', tv(k), ']'\n"
    << "      case default\n        write(*, '(3A)', advance='no') '[', sv(k), ']'\n"
    << "      end select\n    end do\n    write(*, '(A)') ''\n  end subroutine\n"
    << "end program\n";
  return f.str();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return parts;
    start = p + 1;
  }
}

// gfortran's results, one list per case in order.
std::vector<std::vector<ReadResult>> gfortran_reads(const std::string& output,
                                                    const std::vector<Case>& cases) {
  std::vector<std::vector<ReadResult>> all(cases.size());
  std::istringstream in(output);
  std::string line;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    for (std::size_t j = 0; j < cases[k].reads.size(); ++j) {
      if (!std::getline(in, line)) return all;
      auto parts = split(line, SEP);
      ReadResult r;
      r.status = parts[0];
      r.message = parts.size() > 1 ? parts[1] : "";
      r.values.assign(parts.begin() + std::min<std::size_t>(2, parts.size()), parts.end());
      all[k].push_back(r);
      if (r.status != "ok") break;
    }
  }
  return all;
}

// The item that failed, from gfortran's message ("... item 3 ..."), or 0.
std::size_t failed_item(const std::string& message) {
  std::size_t p = message.find("item ");
  if (p == std::string::npos) return 0;
  return static_cast<std::size_t>(std::atoi(message.c_str() + p + 5));
}

std::string show(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '\n') o += "\\n";
    else if (c == '\t') o += "\\t";
    else if (c == '\r') o += "\\r";
    else o.push_back(c);
  }
  return o;
}

// Reads every case both ways and compares. On a read error the values of
// the items before the failing one must agree (gfortran leaves some failed
// items half-assigned; ours keep their value).
void compare_with_gfortran(const std::vector<Case>& cases, const char* tag) {
  ORVEN_REQUIRE_GFORTRAN();
  Dir dir(tag);
  for (std::size_t k = 0; k < cases.size(); ++k)
    write_file(dir.file("c" + std::to_string(k) + ".txt"), cases[k].content);
  auto run = test::run_fortran_in(dir.path(), fortran_reader(cases));
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;
  auto theirs = gfortran_reads(run.out, cases);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    auto ours = engine_reads(dir.file("c" + std::to_string(k) + ".txt"), cases[k]);
    SCOPED_TRACE("case " + std::to_string(k) + ": \"" + show(cases[k].content) + "\"");
    ASSERT_EQ(ours.size(), theirs[k].size());
    for (std::size_t j = 0; j < ours.size(); ++j) {
      SCOPED_TRACE("read " + std::to_string(j + 1) + " (" + cases[k].reads[j] + ")");
      const ReadResult& g = theirs[k][j];
      EXPECT_EQ(ours[j].status, g.status) << g.message;
      ASSERT_EQ(ours[j].values.size(), g.values.size());
      std::size_t n = g.values.size();
      if (g.status == "error") n = failed_item(g.message) ? failed_item(g.message) - 1 : 0;
      for (std::size_t v = 0; v < n; ++v) EXPECT_EQ(ours[j].values[v], g.values[v]) << "item " << v + 1;
    }
  }
}

// Awkward records, one behaviour per group.
const std::vector<Case>& corpus() {
  static const std::vector<Case> cases = {
      // Separators: blanks, commas, a comma between blanks, tabs.
      {"1 2 3\n", {"iii"}},
      {"1,2,3\n", {"iii"}},
      {"1 , 2 ,3\n", {"iii"}},
      {"1\t2 \t 3\n", {"iii"}},
      {"   7\n", {"i"}},
      // Null values: two commas, a leading comma, commas at record ends.
      {"1,,2\n", {"iii"}},
      {"1 ,, 2\n", {"iii"}},
      {", 1\n", {"ii"}},
      {",,\n", {"ii"}},
      {"1,2,,\n", {"iiii"}},
      {"1,2, ,\n", {"iiii"}},
      {"1,2,\n3\n", {"iii"}},
      {"1,2,\n,3\n", {"iii"}},
      {"1\n,2\n", {"ii"}},
      {"1\n,2\n", {"i", "i"}},
      {"1 ,\n, 2\n", {"iii"}},
      {"1\n,\n,2\n", {"ii"}},
      {"\n,5\n", {"ii"}},
      {"\n , , 5\n", {"ii"}},
      {"1.5,\n,2\n", {"rrr"}},
      {"'a' ,\n,'b'\n", {"tt"}},
      // Slash: ends the read, the rest unchanged, the record skipped.
      {"1 / 2\n", {"ii"}},
      {"1/2\n", {"ii"}},
      {"1,/\n", {"iii"}},
      {"/\n7\n", {"i", "i"}},
      {"1 2 /junk\n3\n", {"ii", "i"}},
      {"1\n/\n", {"ii"}},
      {"\n/\n5\n", {"i", "i"}},
      {"1.5e+05/\n", {"rr"}},
      {"'abc'/x\n", {"tt"}},
      {"nan(x)/\n", {"rr"}},
      // Items over several records; the rest of the last record skipped.
      {"1 2\n3 4\n", {"iiii"}},
      {"1 2 3\n4 5\n", {"ii", "ii"}},
      {"1 2\n3\n", {"iii", "i"}},
      {"1\n\n\n2\n", {"ii"}},
      {"1\n \t \n2\n", {"ii"}},
      {"1 2\n", {"i", "i"}},
      // Repeats: r*c and r* (null values), overflow, zero, type of the repeat.
      {"3*7 1\n", {"iiii"}},
      {"2*1.5 3\n", {"rrr"}},
      {"5*1\n9\n", {"ii", "i"}},
      {"2*,3\n", {"iii"}},
      {"2* 3\n", {"iii"}},
      {"3*\n", {"iii"}},
      {"2*/\n", {"iii"}},
      {"2*5/\n", {"iii"}},
      {"3*,5\n", {"iiii"}},
      {"2*\n,3\n", {"iii"}},
      {"3*+5 3*-5\n", {"iiiiii"}},
      {"2*-inf 2*nan\n", {"rrrr"}},
      {"3*'a b' 2*abc\n", {"ttttt"}},
      {"12* 1*x\n", {"ttt"}},
      {"0*5\n", {"ii"}},
      {"00*5\n", {"ii"}},
      {"200000000*1\n", {"ii"}},
      {"200000001*1\n", {"ii"}},
      {"3*5*\n", {"iii"}},
      {"3 *5\n", {"iii"}},
      {"-3*5\n", {"iii"}},
      {"3.0*5\n", {"rrr"}},
      {"2*5\n", {"ir"}},
      {"2*5\n", {"ri"}},
      {"2*5\n", {"it"}},
      {"2*5.5\n", {"rt"}},
      {"2*\n", {"ir"}},
      {"2*abc\n", {"ts"}},
      // Reals: integers, points, E/D/Q exponents, exponents without letter.
      {"1 -2 +3 0 -0\n", {"rrrrr"}},
      {"1.5 .5 5. -.5e-1 +.5\n", {"rrrrr"}},
      {"1e5 1E+05 1d05 1D+5 1.e5 .1e6 1q5 1.5Q-3\n", {"rrrrrrrr"}},
      {"1.00000000+100 -2.50000000-120 1+5 1.0-5 1.5-3\n", {"rrrrr"}},
      {"0.1000000000000000055511151231257827021181583404541015625 0.30000000000000004\n", {"rr"}},
      {"123456789012345678901234567890 1.7976931348623157E+308 4.9E-324 2.4E-324 1.0E-400\n",
       {"rrrrr"}},
      {"1.5d400 1.7976931348623159E+308 -1.0E400 1e99999999999\n", {"rrrr"}},
      {"inf Inf INFINITY +inf -Infinity InFiNiTy\n", {"rrrrrr"}},
      {"nan NaN -nan nan() nan(123) nan(a.b) nan(()\n", {"rrrrrrr"}},
      {"infx\n", {"r"}},
      {"infinit\n", {"r"}},
      {"nan(a b)\n", {"r"}},
      {"nan(a,b)\n", {"r"}},
      {"nan()x\n", {"r"}},
      {"1.5.5\n", {"r"}},
      {"1.5x\n", {"r"}},
      {"1e\n", {"r"}},
      {"1e+\n", {"r"}},
      {"1+\n", {"r"}},
      {"e5\n", {"r"}},
      {".\n", {"r"}},
      {"-.\n", {"r"}},
      {"1.5E 5\n", {"rr"}},
      {"1.5'x'\n", {"r"}},
      {"0x10\n", {"r"}},
      {"abc\n", {"r"}},
      {"'1.5'\n", {"r"}},
      {"1.5 2 3e1\n", {"rri"}},
      // Integers: a real or an exponent is an error ("Bad integer"), overflow.
      {"1 -1 +1 00012 -0\n", {"iiiii"}},
      {"2147483647 -2147483648\n", {"ii"}},
      {"2147483648\n", {"i"}},
      {"-2147483649\n", {"i"}},
      {"99999999999999999999999\n", {"i"}},
      {"1.5\n", {"i"}},
      {"1.\n", {"i"}},
      {"1E2\n", {"i"}},
      {"1d2\n", {"i"}},
      {"1 2 3.5\n", {"iii"}},
      {"3*1.5\n", {"ii"}},
      {"+\n", {"i"}},
      {"-\n", {"i"}},
      {"1-\n", {"i"}},
      {"12abc\n", {"i"}},
      {"inf\n", {"i"}},
      {"'12'\n", {"i"}},
      {"1 ! comment\n", {"ii"}},
      {"1 2 ! comment\n", {"ii"}},
      // Texts: quoted (both quotes, doubled quotes), undelimited, cut or padded.
      {"abc def\n", {"tt"}},
      {"'a b' \"c d\"\n", {"tt"}},
      {"'it''s' \"say \"\"hi\"\"\"\n", {"tt"}},
      {"'a/b,c' x\n", {"tt"}},
      {"abcdefghijkl 'abcdefghijkl'\n", {"tt"}},
      {"ab'c d\"e\n", {"tt"}},
      {"12abc 12 1.5 12'ab\n", {"tttt"}},
      {"*x a*b\n", {"tt"}},
      {"'abc',def\n", {"tt"}},
      {"'abc'def\n", {"tt"}},
      {"'x'1\n", {"ti"}},
      {"2*'ab'cd\n", {"tt"}},
      {"'' 5\n", {"ti"}},
      {"'  lead' x!y x=y (1,2)\n", {"tttt"}},
      {"\"a'b\" 'a\"b' '''' \"\"\"\"\n", {"tttt"}},
      {"'abc\ndef' 5\n", {"ti"}},
      {"'ab''\nxyz'\n", {"t"}},
      {"'abc\n", {"ti"}},
      {"'abc\n", {"t"}},
      {"abc 5 1.5\n", {"tir"}},
      {"5 abc\n", {"it"}},
      {"'a' \"b\" c\n", {"ssi"}},
      {"'a long text with blanks, commas and / slashes'\n", {"s"}},
      {"'a\rb' 1\r2\n", {"tii"}},
      {"1 \r 2\n", {"ii"}},
      {"\r,5 1\r\r\n2\n", {"i", "ii"}},
      {"ab\rcd 1,\r,2\n", {"ttiii"}},
      {"\t,5\n", {"ii"}},
      // CRLF records.
      {"1\r\n2\r\n'x y'\r\n", {"ii", "t"}},
      // Blank records, the end of the file, empty read lists.
      {"\n\n  hello\n", {"t"}},
      {"\n\n", {"i"}},
      {"", {"i"}},
      {"", {""}},
      {"\n", {""}},
      {"5\n", {"", "i"}},
      {"1 2\n", {"iii"}},
      {"1,\n", {"ii"}},
      {"1\n", {"i", "i"}},
      {"4*\n", {"rr", "r"}},
      // A last record without its LF.
      {"1 2", {"ii", "i"}},
      {"1,", {"ii"}},
      {"'ab", {"t"}},
      {"7", {"i"}},
  };
  return cases;
}

TEST(ListRead, AgreesWithGfortranOnAwkwardRecords) { compare_with_gfortran(corpus(), "listread"); }

// Random records built from awkward tokens, read with random lists. The
// second set keeps to values every real or text item takes, so that reads
// run long before anything fails.
std::vector<Case> random_cases(unsigned seed, int count, bool values_only) {
  static const std::vector<std::string> awkward = {
      "1",      "-23",   "+4",     "0",        "2147483647", "2147483648", "1.5",   "-.5",
      "2.",     "1e3",   "1.5D-2", "7E+400",   "1.0+100",    "2-3",        "inf",   "-Infinity",
      "nan",    "2*",    "3*7",    "2*1.5",    "2*'a b'",    "0*1",        "abc",   "'x,y'",
      "\"q\"\"r\"", "'it''s'", "12abc", "x/y", "1.5x",      ",",          ",",     ", ",
      " , ",    "/ ",    " ",      "  ",       "\n",         "\n",         "\n\n",  "*",
      ".",      "'a\nb'", "1.5e",  "+",        "'",          "\t"};
  static const std::vector<std::string> values = {
      "1",   "-23", "+4",  "0",   "1.5", "-.5",  "2.",   "1e3",  "1.5D-2", "1.0+100", "2-3",
      "inf", "2*",  "3*",  "3*7", "2*1.5", ",",  ",",    ", ",   " , ",    " ",       "  ",
      "\n",  "\n",  "\n\n", "\n,", ",\n", "/ ",  "\t"};
  const auto& tokens = values_only ? values : awkward;
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<Case> cases;
  for (int k = 0; k < count; ++k) {
    Case c;
    std::size_t n = 1 + pick(values_only ? 16 : 10);
    for (std::size_t t = 0; t < n; ++t) {
      c.content += tokens[pick(tokens.size())];
      if (pick(3) != 0) c.content += ' ';
    }
    c.content += '\n';
    std::size_t reads = 1 + pick(3);
    for (std::size_t r = 0; r < reads; ++r) {
      std::string pat;
      std::size_t items = pick(values_only ? 8 : 5);
      for (std::size_t i = 0; i < items; ++i) pat.push_back((values_only ? "rrrts" : "irts")[pick(values_only ? 5 : 4)]);
      c.reads.push_back(pat);
    }
    cases.push_back(c);
  }
  return cases;
}

TEST(ListRead, AgreesWithGfortranOnRandomRecords) {
  compare_with_gfortran(random_cases(20240611u, 600, false), "listrand");
  compare_with_gfortran(random_cases(777u, 400, true), "listrand2");
}

// Where we part from gfortran 12 on purpose, with what we do instead.
struct Expected {
  Case c;
  std::vector<std::string> results;  // per read: status, then the values
};

std::string flatten(const ReadResult& r) {
  std::string s = r.status;
  for (const auto& v : r.values) s += " " + v;
  return s;
}

TEST(ListRead, DeliberateDifferencesFromGfortran) {
  const std::vector<Expected> cases = {
      // gfortran 12 takes ';' as a comma even with decimal points (1 and 2;
      // "ab"); it is an ordinary character here, as in later gfortran.
      {{"1;2\n", {"ii"}}, {"error -7 -7"}},
      {{"ab;cd x\n", {"tt"}}, {"ok [ab;cd   ] [x       ]"}},
      // A '/' at the start of a continuation record: gfortran still reads one
      // value from right after it (5); the slash ends the read.
      {{"1\n/5 6\n", {"iii"}}, {"ok 1 -7 -7"}},
      {{"\n/5\n", {"i"}}, {"ok -7"}},
      // A last record without its LF reads as it does with one; gfortran
      // reports the end of the file for some values cut by it.
      {{"3*", {"ii"}}, {"ok -7 -7"}},
      {{"-", {"i"}}, {"error -7"}},
  };
  Dir dir("listdiff");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k) + ": \"" + show(cases[k].c.content) + "\"");
    fs::path f = dir.file("d" + std::to_string(k) + ".txt");
    write_file(f, cases[k].c.content);
    auto ours = engine_reads(f, cases[k].c);
    ASSERT_EQ(ours.size(), cases[k].results.size());
    for (std::size_t j = 0; j < ours.size(); ++j) EXPECT_EQ(flatten(ours[j]), cases[k].results[j]);
  }
}

// With the finite-only flag (the input data file), a real that reads as
// infinity or NaN is a read error; the items before it keep their values,
// the failing one is left as it was, and the record that failed is known.
TEST(ListRead, FiniteOnlyRejectsInfinityAndNaN) {
  Dir dir("listfinite");
  const std::vector<std::string> bad = {
      "1.0 2.0\n3.0 Inf\n",
      "1.0 2.0\n3.0 NaN\n",
      "1.0 2.0\n3.0 1.0E400\n",
      "1.0 2.0\n3.0 -1.0D999\n",
      "1.0 2.0\n3.0 1.7976931348623159E+308\n",
      "1.0 2.0\n3.0 2*nan\n",
      "1.0 2.0\n3.0 -infinity\n",
  };
  for (const std::string& content : bad) {
    SCOPED_TRACE(show(content));
    fs::path f = dir.file("f.txt");
    write_file(f, content);
    auto ours = engine_reads(f, Case{content, {"rrrr"}}, true);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(flatten(ours[0]),
              "error 3FF0000000000000 4000000000000000 4008000000000000 C01C000000000000");
    // Without the flag the same record reads.
    auto plain = engine_reads(f, Case{content, {"rrrr"}}, false);
    EXPECT_EQ(plain[0].status, "ok");
    // The failing record is the second.
    ASSERT_TRUE(open(UNIT, f.string(), Access::read));
    set_finite_reals_only(UNIT, true);
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(in_list(UNIT, a, b, c, d), ReadStatus::error);
    EXPECT_EQ(records_read(UNIT), 2);
    close(UNIT);
  }
  // Finite extremes and underflow to zero are values.
  const std::string fine = "1.7976931348623157E+308 4.9E-324 1.0E-400 -0.0\n";
  write_file(dir.file("g.txt"), fine);
  auto ours = engine_reads(dir.file("g.txt"), Case{fine, {"rrrr"}}, true);
  EXPECT_EQ(flatten(ours[0]), "ok 7FEFFFFFFFFFFFFF 0000000000000001 0000000000000000 8000000000000000");
}

// The caller names the record that failed, or the last one read before the
// end of the file.
TEST(ListRead, CountsTheRecordsRead) {
  Dir dir("listcount");
  write_file(dir.file("n.txt"), "title\n\n1 2\n3\n'a\nb' 4\n5 x\n");
  ASSERT_TRUE(open(UNIT, dir.file("n.txt").string(), Access::read));
  std::string title;
  EXPECT_EQ(read_record(UNIT, title), ReadStatus::ok);
  int i = 0, j = 0, k = 0;
  EXPECT_EQ(in_list(UNIT, i, j, k), ReadStatus::ok);  // records 2 to 4
  EXPECT_EQ(records_read(UNIT), 4);
  EXPECT_EQ(i * 100 + j * 10 + k, 123);
  Text<4> t;
  EXPECT_EQ(in_list(UNIT, t, i), ReadStatus::ok);  // records 5 and 6
  EXPECT_EQ(t.str(), "ab  ");
  EXPECT_EQ(i, 4);
  EXPECT_EQ(records_read(UNIT), 6);
  EXPECT_EQ(in_list(UNIT, i, j), ReadStatus::error);  // record 7: x
  EXPECT_EQ(records_read(UNIT), 7);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(in_list(UNIT, i), ReadStatus::end);
  EXPECT_EQ(records_read(UNIT), 7);
  rewind(UNIT);
  EXPECT_EQ(records_read(UNIT), 0);
  // Spans and arrays of references take one item per element.
  EXPECT_EQ(read_record(UNIT, title), ReadStatus::ok);
  int v[3] = {0, 0, 0};
  EXPECT_EQ(in_list(UNIT, v), ReadStatus::ok);
  EXPECT_EQ(v[0] + v[1] + v[2], 6);
  close(UNIT);
  // Units that are not open, or open for unformatted records, cannot be read.
  EXPECT_EQ(in_list(UNIT, i), ReadStatus::error);
  EXPECT_EQ(in_list(STDERR_UNIT, i), ReadStatus::error);
}

}  // namespace
}  // namespace orven::rec
