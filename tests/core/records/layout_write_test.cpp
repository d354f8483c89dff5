// The formatted writer against gfortran: the same layouts and values
// written by a Fortran program and by the record layer must give the same
// bytes, apart from the documented nX-before-$ rule (the oracle layout then
// writes the kept blanks as text) and \ (which gfortran spells $).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "core/records/layout.h"
#include "core/records/lists.h"
#include "core/records/records.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;
using test::fortran_string;

using test::read_file;

// Splits at each LF into records without their LFs, so a final LF adds no empty record and an
// empty string gives none; "ab\n\ncd\n" gives "ab", "", "cd".
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> v;
  std::size_t a = 0;
  while (a < s.size()) {
    std::size_t b = s.find('\n', a);
    if (b == std::string::npos) b = s.size();
    v.push_back(s.substr(a, b - a));
    a = b + 1;
  }
  return v;
}

// Copies the 8 bytes of the double unchanged, so NaN payloads, the sign of zero and subnormals
// survive into the hex text given to Fortran; from_bits below is the inverse.
std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

double from_bits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}

// A value of a write, in C++ and as a Fortran expression.
struct V {
  // Only the member kind selects is read by fortran_value and write_values; the other two keep
  // their defaults.
  Item::Kind kind;
  std::int64_t i = 0;
  double r = 0;
  std::string t;
};
// Builders for the value tables, one per kind: I(5), R(0.5), T("x").
V I(std::int64_t i) { return V{Item::Kind::integer, i, 0, {}}; }
V R(double r) { return V{Item::Kind::real, 0, r, {}}; }
V T(std::string t) { return V{Item::Kind::text, 0, 0, std::move(t)}; }

// Integers go out as decimal literals and texts as quoted Fortran strings. Reals go out as a
// transfer of their 64-bit pattern, so gfortran gets the very same double, including NaN, the
// infinities and -0.0, which no decimal literal gives; R(1.0) becomes
// transfer(int(z'3FF0000000000000',8),0d0).
std::string fortran_value(const V& v) {
  switch (v.kind) {
    case Item::Kind::integer:
      return std::to_string(v.i);
    case Item::Kind::text:
      return fortran_string(v.t);
    default: {
      char b[64];
      std::snprintf(b, sizeof b, "transfer(int(z'%016" PRIX64 "',8),0d0)", bits(v.r));
      return b;
    }
  }
}

// The list from detail::items() is taken by reference and reused from call to call, so it is
// cleared first; otherwise earlier values would be written again. Each value is added through the
// overload of its kind, in order, and then written under the layout.
void write_values(int unit, std::string_view layout, const std::vector<V>& vals) {
  auto& l = detail::items();
  detail::clear(l);
  for (const V& v : vals) {
    if (v.kind == Item::Kind::integer) detail::add(l, v.i);
    else if (v.kind == Item::Kind::real) detail::add(l, v.r);
    else detail::add(l, std::string_view(v.t));
  }
  detail::write_formatted(unit, layout, l);
}

// Every test runs reset_for_tests on its way out, and path puts a file name inside this test's
// temporary folder.
class LayoutWrite : public ::testing::Test {
 protected:
  void TearDown() override { reset_for_tests(); }
  std::string path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_{"layout-write"};
};

// ---------------------------------------------------------------------------
// Record structure: layouts of the engine's own records, sequences of
// writes to one file.

struct Write {
  // An empty oracle makes the Fortran program write with layout itself; otherwise it writes with
  // oracle while our side still writes with layout.
  Write(std::string l, std::vector<V> v, std::string o = {})
      : layout(std::move(l)), values(std::move(v)), oracle(std::move(o)) {}
  std::string layout;
  std::vector<V> values;
  std::string oracle;  // the layout gfortran writes instead ("" = the same)
};

// The name becomes a marker record "@@ name" on both sides, which is how the two outputs are later
// cut into comparable pieces.
struct Case {
  std::string name;
  std::vector<Write> writes;
};

std::vector<Case> structure_cases() {
  // Used by the special values group, which covers each width at which an infinity still fits or
  // turns to asterisks.
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {"banner",
       {{"(5X,73('='),/,/,20X,'  ORVEN for Windows, Version ',A12,/,/,20X,'   Analysis of A Group "
         "of Piles ',/,20X,'Subjected to Axial and Lateral Loading ',/,/,5X,73('='),/,/)",
         {T("2024.1")}},
        {"(5X,73('='),/,/,20X,'  ORVEN for Windows, Version ',A12,/)", {T("a much longer version text")}}}},
      {"date",
       {{"(15X,'Date:  January ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
         {I(5), I(2024), I(9), I(3), I(0)}},
        {"(15X,'Date:  January ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
         {I(123), I(-5), I(-1), I(10)}}}},
      {"stiffness rows",
       {{"(5X,I5,2X,1P,7(G18.8,3X))", {I(1), R(1.0), R(0.0), R(-0.0), R(1.5e-12), R(123456789.0), R(-0.1), R(99999999.5)}},
        {"(5X,I5,2X,1P,7(G18.8,3X))", {I(2), R(1.0), R(2.0)}},
        {"(5X,I5,1P,2X,7(G18.8,3X))", {I(3), R(1e100), R(-1e-100), R(3.0), R(4.0), R(5.0), R(6.0), R(7.0), R(8.0), R(9.0)}}}},
      {"scale factor persists over reversion",
       {{"(1P,E12.4)", {R(1234.5678), R(-0.001), R(0.0)}},
        {"(E14.4)", {R(1234.5678), R(-0.001)}},
        {"(F10.3)", {R(3.14159), R(-2.0005), R(1e9)}},
        {"(1P,2(1X,G15.8))", {R(1.0), R(2.0), R(3.0), R(4.0), R(5.0)}}}},
      {"too wide",
       {{"(I1)", {I(12)}}, {"(I1)", {I(7)}}, {"(I3)", {I(-100)}}, {"(F4.1)", {R(123.45)}},
        {"(E8.4)", {R(1.0)}}, {"(G9.4)", {R(1e10)}}}},
      {"fewer values than fields",
       {{"(2(I3,2X,F6.2))", {I(1), R(2.5), I(3)}},
        {"(2(I3,2X,F6.2))", {I(1)}},
        {"(2(I3,2X,F6.2))", {}},
        {"(5X,'NPILES=',I5)", {I(12)}},
        {"(5X,'NPILES=',I5)", {}},
        {"(I5,3X,'after',2X,I5,4X)", {I(1)}},
        {"(I5,/,I5)", {I(1)}},
        {"(I5,:,'never',I5)", {I(1)}},
        {"(I5,:,'never',I5)", {I(1), I(2)}},
        {"(/,5X,'TEXT',:)", {}},
        {"(5X,'A',3X)", {}}}},
      {"reversion with more values than fields",
       {{"(2(I3,2X,F6.2))", {I(1), R(2.5), I(3), R(4.5), I(5), R(6.5), I(7)}},
        {"(I4,I4,/)", {I(1), I(2), I(3)}},
        {"(I2,2(1X,I3),'|')", {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8)}},
        {"('head',I3,(1X,I2))", {I(1), I(2), I(3), I(4)}},
        {"(I3,2X)", {I(1), I(2), I(3)}},
        {"(7X,1P,2G20.8)", {R(1.0), R(2.0), R(3.0), R(4.0), R(5.0)}}}},
      {"records and slashes",
       {{"(/,10X,'* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *')", {}},
        {"(/,/,/,5X,'* TABLE B *  PILE CAP OPTIONS')", {}},
        {"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5,/)",
         {I(1), I(4), I(12), R(0.25), I(3)}},
        {"(3X/I2)", {I(4)}},
        {"(I2,3X/)", {I(4)}},
        {"(2/,I2,2/)", {I(4)}},
        {"(/)", {}}}},
      {"open records continued",
       {{"(A1,$)", {T("x")}}, {"(A1,$)", {T("yz")}}, {"(A)", {T("end")}},
        {"(5X,I5,2X,$)", {I(7)}, "(5X,I5,'  ',$)"}, {"(A)", {T("  ")}},
        {"('  TARGET =',$)", {}}, {"(1P,1E13.05,\\)", {R(0.5)}, "(1P,1E13.05,$)"},
        {"(   1F13.05,\\)", {R(-0.5)}, "(   1F13.05,$)"}, {"(    I05,\\)", {I(42)}, "(    I05,$)"},
        {"(A10 ,\\)", {T("a text longer than ten")}, "(A10 ,$)"},
        {"(1H ,\\)", {}, "(1H ,$)"}, {"(1H )", {}},
        {"(3X,$)", {}, "('   ',$)"}, {"(A)", {T("u")}},
        {"(I5,I5,$)", {I(1)}}, {"(A)", {T("after a $ not reached")}},
        {"(I3,/,$)", {I(1)}}, {"(A)", {T("w")}}}},
      {"colon",
       {{"(/,5X,'LABEL',:)", {}},
        {"(3(I3,:,','))", {I(1), I(2)}},
        {"(3(I3,:,','))", {I(1), I(2), I(3)}},
        {"(3(I3,','),:,'tail')", {I(1), I(2), I(3)}},
        {"('x',:,I3)", {}}}},
      {"texts",
       {{"(A,'|',A3,'|',A6,'|',A1)", {T("free"), T("abcdef"), T("ab"), T("qrs")}},
        {"('it''s',1X,\"q\"\"q\",2H''x)", {}},
        {"(G12.4,'|',G3.1)", {T("ab"), T("abcdef")}},
        {"(G12.4,'|',G3.1,'|',G8.2)", {I(5), I(-12345), I(0)}}}},
      {"special values",
       {{"(F10.3,F8.3,F7.3,F3.1,F2.1)", {R(inf), R(inf), R(inf), R(inf), R(inf)}},
        {"(F10.3,F9.3,F8.3,F4.1,F3.1)", {R(-inf), R(-inf), R(-inf), R(-inf), R(-inf)}},
        {"(1P,E12.4,G12.4,G3.1,E2.1)", {R(std::nan("")), R(-std::nan("")), R(std::nan("")), R(std::nan(""))}}}},
  };
}

// Both sides are built in one pass: each write is added as a Fortran statement to the program's
// source and made by us on unit 16 in the same order, each case behind its marker record. The
// program's standard output is then compared with our file.
TEST_F(LayoutWrite, EngineRecordsMatchGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  auto cases = structure_cases();
  std::string src = "program oracle\n  implicit none\n";
  ASSERT_TRUE(open(16, path("ours.txt"), Access::write));
  for (const Case& c : cases) {
    std::string marker = "@@ " + c.name;
    src += "  write(*,'(A)') " + fortran_string(marker) + "\n";
    out(16, "(A)", marker);
    for (const Write& w : c.writes) {
      src += "  write(*," + fortran_string(w.oracle.empty() ? w.layout : w.oracle) + ")";
      // The values follow as a list: a blank before the first, ", " before each later one.
      for (std::size_t i = 0; i < w.values.size(); ++i) src += (i ? ", " : " ") + fortran_value(w.values[i]);
      src += "\n";
      write_values(16, w.layout, w.values);
    }
  }
  src += "end program\n";
  // Closing before the file is read ends any record a $ layout left open and gets all bytes into
  // the file.
  ASSERT_TRUE(close(16));
  auto run = test::run_fortran(src);
  ASSERT_TRUE(run.compiled) << run.log << src;
  ASSERT_EQ(run.status, 0) << run.log;
  std::string ours = read_file(path("ours.txt"));
  // Compare case by case, so that a failure names its case.
  auto split = [](const std::string& s) {
    std::vector<std::string> parts;
    std::size_t a = 0;
    for (;;) {
      std::size_t b = s.find("@@ ", a + 1);
      parts.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
      if (b == std::string::npos) break;
      a = b;
    }
    return parts;
  };
  auto theirs_parts = split(run.out), ours_parts = split(ours);
  // Equal counts are checked first, so indexing theirs_parts by our indices stays in range.
  ASSERT_EQ(theirs_parts.size(), ours_parts.size()) << "ours:\n" << ours << "\ngfortran:\n" << run.out;
  for (std::size_t i = 0; i < ours_parts.size(); ++i)
    EXPECT_EQ(ours_parts[i], theirs_parts[i]);
}

// ---------------------------------------------------------------------------
// Numbers: every real layout over a table of values, one record each. The
// Fortran program reads the values as bit patterns, so both sides write
// exactly the same doubles.

const char* const REAL_LAYOUTS[] = {
    "(F10.3)", "(F5.2)", "(F8.0)", "(F3.1)", "(F4.3)", "(F6.3)", "(F12.6)", "(F20.10)", "(F0.3)",
    "(F0.0)", "(F2.0)", "(F40.2)",
    "(E12.4)", "(E10.3)", "(E9.2)", "(E8.1)", "(E14.4)", "(E17.8)", "(E12.4E3)", "(E10.3E1)",
    "(E15.5E4)", "(E20.5E12)", "(E12.4E2)", "(E30.20)", "(D12.4)", "(D15.7)",
    "(1P,E12.4)", "(1P,E10.3)", "(1P,E17.8)", "(1P,E8.0)", "(2P,E12.4)", "(-1P,E12.4)",
    "(1P,D14.6)", "(1P,E12.4E3)", "(1PE13.5)", "(3P,E10.2)", "(-1P,E10.2)",
    "(G12.5)", "(G15.8)", "(G18.8)", "(G12.4)", "(G10.3)", "(G8.2)", "(G6.1)", "(G5.1)",
    "(G12.5E3)", "(G20.12)", "(G25.17)", "(G4.1)",
    "(1P,G12.5)", "(1P,G15.8)", "(1P,G18.8)", "(1P,G12.4)", "(2P,G12.4)", "(-1P,G14.5)",
    "(1P,F10.3)", "(-2P,F10.3)", "(3P,F12.2)", "(-5P,F10.3)",
};

// The values come in a fixed order, the random ones from a fixed seed, so the nth value is the
// same on every run and an output record's index leads back to it.
std::vector<double> value_table() {
  std::vector<double> v = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan(""),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(), 1e-310, -1e-300};
  // Ties, exact in binary: they round to even.
  for (double t : {0.125, 0.375, 0.625, 0.875, 2.5, 3.5, 0.5, 1.5, 0.0625, 1.125, 1.0625, 9.5, 99.5,
                   999.5, 9999.5, 99999.5, 999999.5, 12345.5, 1234.5, 0.25, 0.75, 4.5, 1.25e-2})
    for (double s : {1.0, -1.0}) v.push_back(s * t);
  // Decimal ties that are not exact, and the edges of the G ranges.
  for (double t : {0.05, 0.15, 0.35, 0.0995, 0.09951, 0.1, 0.09999, 0.099995, 0.0999995, 0.099999995,
                   0.0999999995, 9.99995, 0.99995, 9999.95, 99999.95, 99999999.5, 999999995.0,
                   1e4, 1e5, 1e8, 1.00005, 0.001, 0.0005, 0.00049999, 0.0004, 0.0001, 1.0E-5,
                   123456789.0, 2.0005, 3.14159, 1234.5678})
    for (double s : {1.0, -1.0}) v.push_back(s * t);
  // The two doubles next to 0.1 on either side, where the last digits of a decimal field differ.
  v.push_back(std::nextafter(0.1, 0.0));
  v.push_back(std::nextafter(0.1, 1.0));
  // Powers of ten and their neighbours, including two- and three-digit
  // exponents.
  for (int e = -25; e <= 25; ++e) {
    // Each power of ten, the next double toward zero, and the negation of the next double away
    // from zero.
    double p = std::pow(10.0, e);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(-std::nextafter(p, 2 * p));
  }
  // At e = -310 the power is already subnormal, and -9.9999999999 times 1e308 overflows to
  // negative infinity, so these rows also reach the ends of the double range.
  for (int e : {-310, -308, -300, -200, -101, -100, -99, -98, 97, 98, 99, 100, 101, 200, 300, 308}) {
    v.push_back(1.2345678901234567 * std::pow(10.0, e));
    v.push_back(-9.9999999999 * std::pow(10.0, e));
  }
  // Across the decades.
  for (int e = -20; e <= 20; ++e) {
    v.push_back(1.2345678901234567 * std::pow(10.0, e));
    v.push_back(-7.6543210987654321 * std::pow(10.0, e));
    v.push_back(9.87654321 * std::pow(10.0, e));
  }
  // Random values, from raw bits so that the table is the same everywhere.
  std::mt19937_64 rng(20240611);
  // The biased exponent 1023 + e lies between 953 and 1092, so these are normal doubles of
  // magnitude about 2^-70 to 2^70 with a random sign and mantissa.
  for (int n = 0; n < 250; ++n) {
    std::uint64_t mant = rng() & ((1ULL << 52) - 1);
    int e = static_cast<int>(rng() % 140) - 70;  // binary exponent around 1
    std::uint64_t sign = (rng() & 1) << 63;
    v.push_back(from_bits(sign | (static_cast<std::uint64_t>(1023 + e) << 52) | mant));
  }
  // Raw 64-bit patterns can be any double. Infinities and NaNs are dropped, so fewer than 40 may
  // be added.
  for (int n = 0; n < 40; ++n) {
    std::uint64_t b = rng();
    double x = from_bits(b);
    if (std::isfinite(x)) v.push_back(x);
  }
  return v;
}

// The values reach Fortran as a file: a count, then one 16-digit hex line per double, read back
// with Z16 and transfer. Both sides loop with the layout outside and the value inside, so output
// record n is layout n / size and value n % size.
TEST_F(LayoutWrite, RealFieldsMatchGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  const auto values = value_table();
  std::string data = std::to_string(values.size()) + "\n";
  for (double x : values) {
    // 16 hex digits, the LF and the terminating NUL fit in 24 bytes.
    char b[24];
    std::snprintf(b, sizeof b, "%016" PRIX64 "\n", bits(x));
    data += b;
  }
  const std::size_t nl = std::size(REAL_LAYOUTS);
  // lay has one CHARACTER(40) entry per layout, so every layout text must fit in 40 characters.
  std::string src =
      "program oracle\n  implicit none\n  integer :: i, j, nv\n  integer(8) :: b\n"
      "  real(8), allocatable :: v(:)\n  character(len=40) :: lay(" +
      std::to_string(nl) + ")\n";
  for (std::size_t i = 0; i < nl; ++i)
    src += "  lay(" + std::to_string(i + 1) + ") = " + fortran_string(REAL_LAYOUTS[i]) + "\n";
  src +=
      "  open(10, file='values.txt', status='old')\n  read(10,*) nv\n  allocate(v(nv))\n"
      "  do j = 1, nv\n    read(10,'(Z16)') b\n    v(j) = transfer(b, 0d0)\n  end do\n"
      "  do i = 1, " + std::to_string(nl) + "\n    do j = 1, nv\n      write(*, lay(i)) v(j)\n"
      "    end do\n  end do\nend program\n";
  // values.txt is handed over with the source, next to the program, and opened by it with
  // status='old'.
  auto run = test::run_fortran(src, {{"values.txt", data}});
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;

  ASSERT_TRUE(open(16, path("ours.txt"), Access::write));
  for (const char* lay : REAL_LAYOUTS)
    for (double x : values) out(16, lay, x);
  ASSERT_TRUE(close(16));
  auto ours = lines(read_file(path("ours.txt"))), theirs = lines(run.out);
  ASSERT_EQ(ours.size(), theirs.size());
  int failures = 0;
  // No more than 40 differing records are reported, so that one wrong layout does not flood the
  // log.
  for (std::size_t n = 0; n < ours.size() && failures < 40; ++n) {
    if (ours[n] == theirs[n]) continue;
    ++failures;
    // With 500 values, record 1003 would be layout index 2, "(F8.0)", applied to values[3],
    // negative infinity.
    double x = values[n % values.size()];
    ADD_FAILURE() << REAL_LAYOUTS[n / values.size()] << " of " << std::hexfloat << x << std::defaultfloat
                  << " (" << x << "): ours [" << ours[n] << "] gfortran [" << theirs[n] << "]";
  }
}

// The fields written without layout texts: byte for byte what their
// layouts write (whose bytes the tests above hold against gfortran), for
// every value of the table and the widths and decimals of the report
// fields, narrow ones included, with several fields sharing one record.
TEST_F(LayoutWrite, FieldsWithoutLayoutTextsWriteWhatTheirLayoutsWrite) {
  // Unit 16 gets the direct writers and unit 17 the layouts they stand for, each ending in $ so
  // that every field stays in one record; the two files must then be equal byte for byte.
  const auto values = value_table();
  ASSERT_TRUE(open(16, path("direct.txt"), Access::write));
  ASSERT_TRUE(open(17, path("layouts.txt"), Access::write));
  // layout("(F", 8, 2, ",$)") gives "(F8.2,$)"; a negative d leaves out the decimals: layout("(I",
  // 5, -1, ",$)") gives "(I5,$)".
  const auto layout = [](const char* head, int w, int d, const char* tail) {
    return std::string(head) + std::to_string(w) + (d >= 0 ? "." + std::to_string(d) : "") + tail;
  };
  for (int w : {0, 1, 2, 3, 5, 8, 10, 12, 13, 14, 17, 20, 25, 40, 99}) {
    for (int d : {0, 1, 2, 3, 4, 5, 8, 12, 17, 40, 99}) {
      const std::string f = layout("(F", w, d, ",$)"), e = layout("(1P,E", w, d, ",$)");
      for (double x : values) {
        write_fixed(16, w, d, x);
        out(17, f, x);
        // The exponent form is skipped at width 0, since a layout such as "(E0.3)" is a fault, as
        // the parsing test shows.
        if (w > 0) {
          write_exponent(16, w, d, x);
          out(17, e, x);
        }
      }
      // Passing true ends the record, as "(' ')" does, so each width and decimal pair closes one
      // record with a blank.
      write_text(16, " ", true);
      out(17, "(' ')");
    }
    const std::string i = layout("(I", w, -1, ",$)");
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7}, std::int64_t{12345},
                           std::int64_t{-99999}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
      write_integer(16, w, v);
      out(17, i, v);
    }
    // Without the flag the record stays open. The text's quote appears doubled in the layout,
    // which gives one quote in the output.
    write_text(16, "ab'c");
    out(17, "('ab''c',$)");
    write_text(16, "");
    out(17, "('',$)");
    write_text(16, "end", true);
    out(17, "('end')");
  }
  // A record left open by these writers goes on with a layout's fields.
  write_fixed(16, 8, 2, 1.5);
  out(16, "(I3)", 4);
  out(17, "(F8.2,$)", 1.5);
  out(17, "(I3)", 4);
  ASSERT_TRUE(close(16));
  ASSERT_TRUE(close(17));
  // Equal file sizes are checked first; the record-by-record check after it then names the first
  // record that differs.
  const std::string direct = read_file(path("direct.txt")), layouts = read_file(path("layouts.txt"));
  ASSERT_EQ(direct.size(), layouts.size());
  const auto a = lines(direct), b = lines(layouts);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t n = 0; n < a.size(); ++n) ASSERT_EQ(a[n], b[n]) << "record " << n;
  // Units that are not open take nothing.
  write_fixed(16, 8, 2, 1.5);
  write_exponent(18, 8, 2, 1.5);
  write_integer(0 - 1, 3, 1);
  write_text(MAX_UNIT + 1, "x", true);
  EXPECT_EQ(read_file(path("direct.txt")), direct);
}

TEST_F(LayoutWrite, IntegerAndTextFieldsMatchGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  const char* const int_layouts[] = {"(I5)", "(I1)", "(I3)", "(I2.2)", "(I5.3)", "(I6.5)", "(I3.3)",
                                     "(I5.0)", "(I0)", "(I12)", "(I11)", "(G12.4)", "(G5.1)", "(I2.3)"};
  const std::int64_t ints[] = {0, 1, -1, 5, 12, -12, 99, 100, -99, 999, 12345, 99999, 100000, -9999,
                               -99999, 2147483647, -2147483647 - 1};
  const char* const text_layouts[] = {"(A)", "(A1)", "(A3)", "(A10)", "(G6.2)", "('[',A,']')"};
  const char* const texts[] = {"", "x", "abc", "abcdefghijkl", " ab cd ", "\xED-phi"};
  std::string src = "program oracle\n  implicit none\n";
  ASSERT_TRUE(open(16, path("ours.txt"), Access::write));
  for (const char* lay : int_layouts)
    for (std::int64_t i : ints) {
      // gfortran refuses Iw.m with m > w at run time; we write asterisks.
      if (std::string_view(lay) == "(I2.3)") continue;
      // The most negative 32-bit integer is written as an expression, because in Fortran
      // -2147483648 is the literal 2147483648 with a minus applied, and that literal does not fit
      // a default integer.
      std::string lit = i < -2147483647 ? "(-2147483647-1)" : std::to_string(i);
      src += "  write(*," + fortran_string(lay) + ") " + lit + "\n";
      out(16, lay, i);
    }
  for (const char* lay : text_layouts)
    for (const char* t : texts) {
      src += "  write(*," + fortran_string(lay) + ") " + fortran_string(t) + "\n";
      out(16, lay, t);
    }
  src += "end program\n";
  ASSERT_TRUE(close(16));
  auto run = test::run_fortran(src);
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  // The whole file is compared at once, since no case needs its own marker here.
  EXPECT_EQ(read_file(path("ours.txt")), run.out);
}

// ---------------------------------------------------------------------------
// Our own rules, where gfortran refuses or differs.

TEST_F(LayoutWrite, DocumentedDepartures) {
  // Each got is what format returns and want is the literal expected. Integers under F, E and D
  // are written as reals, so 2 becomes "  2.00". Reals under I, integers under A, and impossible
  // forms such as I2.3 or E10.0 fill their fields with asterisks, and A without a width gives one.
  struct {
    std::string got, want;
  } cases[] = {
      // nX before $ is kept.
      {format("(5X,I5,2X,$)", 7) + format("(A)", "  "), "         7    "},
      // A $ layout that starts again starts a new record (gfortran keeps
      // one line).
      {format("(I3,$)", 1, 2, 3), "  1\n  2\n  3"},
      // Kinds gfortran refuses at run time.
      {format("(F6.2,'|',E10.3,'|',D10.3)", 2, 3, -4), "  2.00| 0.300E+01|-0.400D+01"},
      {format("(I5,'|',I3,'|',A4,'|',A,'|',F5.1)", 2.5, 1e300, 7, 7, "t"), "*****|***|****|*|*****"},
      {format("(I2.3,'|',E10.0,'|',G10.0,'|',4P,E10.2,'|',-2P,E10.2)", 5, 1.0, 1.0, 1.0, 1.0),
       "**|**********|**********|**********|**********"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(LayoutWrite, StringsSeparateRecordsByNewline) {
  // Records are joined by LF with none after the last one, unless a trailing / ends it. Reversion
  // starts a new record for each value that comes back, and an array gives one item per element.
  EXPECT_EQ(format("(I5)", 5), "    5");
  EXPECT_EQ(format("(I5,/)", 5), "    5\n");
  EXPECT_EQ(format("(I5,/,I5)", 5, 6), "    5\n    6");
  EXPECT_EQ(format("(I5,$)", 5), "    5");
  EXPECT_EQ(format("(I5,/,$)", 5), "    5\n");
  EXPECT_EQ(format("(I3)", 1, 2), "  1\n  2");
  EXPECT_EQ(format("(I3)"), "");
  EXPECT_EQ(format("(2I3)", std::array<int, 4>{1, 2, 3, 4}), "  1  2\n  3  4");
}

TEST_F(LayoutWrite, UnitsNotOpenAreIgnoredAndStandardErrorIsUnitZero) {
  // These writes go to units that are not open, so none may fail loudly or reach a file.
  out(5, "(I5)", 1);   // never opened
  out(-1, "(I5)", 1);  // no such unit
  out(99, "(I5)", 1);
  ASSERT_TRUE(open(16, path("a.txt"), Access::write));
  ASSERT_TRUE(close(16));
  out(16, "(I5)", 1);  // closed again
  EXPECT_EQ(read_file(path("a.txt")), "");

  // Standard error is flushed before descriptor 2 is pointed at the file, so earlier buffered text
  // does not land there. The original descriptor is kept by dup and put back afterwards.
  std::fflush(stderr);
  int saved = ::dup(2);
  std::FILE* f = std::fopen(path("err.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  ::dup2(::fileno(f), 2);
  // The $ leaves "warn" open, and the next write goes on the same record: 1X adds one blank and I3
  // adds " 42", giving "warn  42".
  out(STDERR_UNIT, "(A,$)", "warn");
  out(STDERR_UNIT, "(1X,I3)", 42);
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(f);
  EXPECT_EQ(read_file(path("err.txt")), "warn  42\n");
}

TEST_F(LayoutWrite, OpenRecordIsSharedWithOtherWritersOfTheUnit) {
  ASSERT_TRUE(open(16, path("a.txt"), Access::write));
  // "     L  " keeps its two trailing blanks because of the nX-before-$ rule, and "  4" follows on
  // the same record.
  out(16, "(5X,'L',2X,$)");
  out(16, "(I3,$)", 4);
  ASSERT_TRUE(close(16));  // closing ends the open record
  EXPECT_EQ(read_file(path("a.txt")), "     L    4\n");
}

TEST_F(LayoutWrite, LayoutsAreParsedOnceAndBadOnesAreFaults) {
  // Layouts are cached by their text, so an equal text held in another string gives back the same
  // object.
  const layout::Layout& a = layout::cached("(5X,I5,2X,1P,7(G18.8,3X))");
  std::string copy = "(5X,I5,2X,1P,7(G18.8,3X))";
  EXPECT_EQ(&a, &layout::cached(copy));
  EXPECT_EQ(a.revert, 4u);  // the repeated group: 1P stays in force
  // Four single ops (5X, I5, 2X, 1P) and the group's two ops repeated seven times make 18 ops,
  // which puts the repeated group at index 4.
  EXPECT_EQ(a.ops.size(), 4u + 14u);
  for (const char* bad : {"I5", "(I5", "(I5))", "(Q5)", "(F5)", "(E5.)", "('abc)", "(P)", "(-2X)",
                          "(E0.3)", "(5H abc)", "(100000000(I5))"})
    EXPECT_THROW(format(bad, 1), layout::LayoutFault) << bad;
  // Blanks outside quoted text are ignored: 1PE12.4 of 1.0 is "  1.0000E+00", 2X adds two blanks
  // and I5 of 2 adds "    2".
  EXPECT_NO_THROW(format("( 1 P , e 1 2 . 4 , 2 x , i 5 )", 1.0, 2));
  EXPECT_EQ(format("( 1 P , e 1 2 . 4 , 2 x , i 5 )", 1.0, 2), "  1.0000E+00      2");
}

TEST_F(LayoutWrite, ALayoutIsReadFromItsTextWhereverItLies) {
  // One buffer holding one layout after another, of one length and of
  // another: each write takes the layout the buffer holds at that moment.
  char buf[16];
  // snprintf rewrites the same buffer, so the address stays the same while the text changes; each
  // write must use the text that is there at that moment.
  const auto hold = [&](const char* layout) { std::snprintf(buf, sizeof buf, "%s", layout); };
  hold("(I3)");
  EXPECT_EQ(format(buf, 5), "  5");
  hold("(I4)");
  EXPECT_EQ(format(buf, 5), "   5");
  hold("(F5.1)");
  // 2.25 is exact in binary, so F5.1 faces a true tie and rounds to even, giving 2.2.
  EXPECT_EQ(format(buf, 2.25), "  2.2");
  hold("(I3)");
  EXPECT_EQ(format(buf, 5), "  5");
  std::string s = "(I2)";
  EXPECT_EQ(format(s, 5), " 5");
  // The text becomes "(I6)" in place.
  s[2] = '6';
  EXPECT_EQ(format(s, 5), "     5");
  // One text at two addresses is one layout.
  EXPECT_EQ(&layout::cached(buf), &layout::cached(std::string(buf)));
  // A fault stays a fault at every write, from a literal too.
  for (int i = 0; i < 3; ++i) EXPECT_THROW(format("(Q5)", 1), layout::LayoutFault);
}

}  // namespace
}  // namespace orven::rec
