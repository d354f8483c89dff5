#include <gtest/gtest.h>


#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/report_fields.h"
#include "core/tables/index.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

constexpr int UNIT = 16;

std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(f, line)) lines.push_back(line);
  return lines;
}

using test::read_file;

class ReportFields : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rec::open(UNIT, (dir_ / "out.txt").string(), rec::Access::write));
  }
  void TearDown() override { rec::reset_for_tests(); }
  // Closes the unit and returns what was written.
  std::string written() {
    EXPECT_TRUE(rec::close(UNIT));
    return read_file(dir_ / "out.txt");
  }
  // One put_real field on a line of its own, without end_line's blank.
  std::string real_field(int w, int nd, double x) {
    rec::reset_for_tests();
    EXPECT_TRUE(rec::open(UNIT, (dir_ / "one.txt").string(), rec::Access::write));
    put_real(UNIT, w, nd, x);
    end_line(UNIT);
    EXPECT_TRUE(rec::close(UNIT));
    std::string s = read_file(dir_ / "one.txt");
    if (s.size() < 2 || s.substr(s.size() - 2) != " \n") return "<no line: " + s + ">";
    return s.substr(0, s.size() - 2);
  }
  test::TempDir dir_{"fields"};
};

// Expected fields worked out by hand from the form rule: thresholds
// lo = 10^(3-nd) and hi = 10^nd in single precision, strict on both sides.
TEST_F(ReportFields, RealFormRuleByHand) {
  struct Case { int w, nd; double x; const char* field; };
  const Case cases[] = {
      // Zero of either sign, and magnitudes below 1.0E-50, as a fixed zero.
      {12, 4, 0.0, "      0.0000"},
      {12, 4, -0.0, "      0.0000"},
      {12, 4, 1.0E-60, "      0.0000"},
      {12, 4, -1.0E-60, "      0.0000"},
      // 1.0E-50 itself is not below the threshold: exponent form.
      {12, 4, 1.0E-50, "  1.0000E-50"},
      // nd = 4: 0.1 is not above lo, which is float(0.1) = 0.10000000149...
      {12, 4, 0.1, "  1.0000E-01"},
      {12, 4, 0.10001, "      0.1000"},
      // nd = 3 (lo = 1, hi = 1000).
      {10, 3, 1000.0, " 1.000E+03"},
      {10, 3, 999.5, "     999.5"},
      {10, 3, 1.0, " 1.000E+00"},
      {10, 3, 1.5, "     1.500"},
      {10, 3, -1.5, "    -1.500"},
      // nd = 5 (lo = 0.01, hi = 1.0E5).
      {13, 5, 99999.9, "      99999.9"},
      {13, 5, 1.0E5, "  1.00000E+05"},
      {13, 5, 0.5, "      0.50000"},
      {13, 5, 0.05, "    0.0500000"},
      {13, 5, 0.01, "  1.00000E-02"},
      {13, 5, 0.005, "  5.00000E-03"},
      {13, 5, 0.0, "      0.00000"},
      {13, 5, 12.5, "      12.5000"},
      {13, 5, -1234.5678, "     -1234.57"},
      // NaN and infinities take the exponent form as the E field writes them.
      {12, 4, std::numeric_limits<double>::quiet_NaN(), "         NaN"},
      {12, 4, std::numeric_limits<double>::infinity(), "    Infinity"},
      {12, 4, -std::numeric_limits<double>::infinity(), "   -Infinity"},
      // A value too wide for its field fills it with asterisks.
      {8, 3, 1.0E5, "********"},
      {5, 3, -999.4, "*****"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_field(c.w, c.nd, c.x), c.field)
        << "w=" << c.w << " nd=" << c.nd << " x=" << c.x;
  }
}

// From nd = 39 up, 10^nd overflows single precision: every large value lies
// below hi and would need fewer than 0 decimals. It takes the exponent form
// instead of a layout that cannot be formed.
TEST_F(ReportFields, DecimalsBeyondTheSinglePrecisionRangeStillWrite) {
  std::string field;
  ASSERT_NO_THROW(field = real_field(60, 40, 1.0E300));
  // 1P,E60.40: 14 blanks, 1., the 40 decimals of the exact binary value,
  // the exponent without its letter.
  EXPECT_EQ(field, std::string(14, ' ') + "1.0000000000000000525047602552044202487045+300");
  ASSERT_NO_THROW(field = real_field(60, 99, -2.5E100));
  EXPECT_EQ(field, std::string(60, '*'));
}

TEST_F(ReportFields, WidthsAndDecimalsOutsideTwoDigitsAreFaults) {
  EXPECT_THROW(put_real(UNIT, 100, 4, 1.0), IndexFault);
  EXPECT_THROW(put_real(UNIT, -1, 4, 1.0), IndexFault);
  EXPECT_THROW(put_real(UNIT, 12, 100, 1.0), IndexFault);
  EXPECT_THROW(put_real(UNIT, 12, -1, 1.0), IndexFault);
  EXPECT_THROW(put_int(UNIT, 100, 1), IndexFault);
  EXPECT_EQ(written(), "");
}

TEST_F(ReportFields, LinesBuiltFieldByField) {
  // Width 5, value 12, then end_line: three blanks, 12, the trailing blank.
  put_int(UNIT, 5, 12);
  end_line(UNIT);
  // Blanks of 0 or fewer write nothing.
  put_text1(UNIT, "AXYZ");
  put_blanks(UNIT, 0);
  put_blanks(UNIT, -3);
  put_text2(UNIT, "BCXYZ");
  put_blanks(UNIT, 3);
  put_text3(UNIT, "DEFXYZ");
  end_line(UNIT);
  // The framed texts: one blank on each side of the first 10 (6) characters.
  put_text10(UNIT, "ABCDEFGHIJKLMNOP");
  put_text6(UNIT, "PILE 12345");
  put_int(UNIT, 3, -1234);
  put_int(UNIT, 4, -12);
  end_line(UNIT);
  // Texts shorter than the field are blank-padded on the right.
  put_text10(UNIT, "AB");
  put_text3(UNIT, "C");
  put_text6(UNIT, "");
  end_line(UNIT);
  // A line of fields after a complete record starts a line of its own, and a
  // record written after end_line starts a new one.
  rec::out(UNIT, "('HEAD')");
  put_real(UNIT, 12, 4, 2.5);
  put_real(UNIT, 13, 5, 1.0E6);
  end_line(UNIT);
  rec::out(UNIT, "('TAIL')");
  EXPECT_EQ(written(),
            "   12 \n"
            "ABC   DEF \n"
            " ABCDEFGHIJ  PILE 1 *** -12 \n"
            " AB         C           \n"
            "HEAD\n"
            "      2.5000  1.00000E+06 \n"
            "TAIL\n");
}

// ---------------------------------------------------------------------------
// gfortran as the oracle: a Fortran transcription of the form rule, forming
// each field's layout from the writer templates with two-digit widths and
// decimals, writes every case; the engine's writer must give the same line.
// The transcription carries the two mends of the rule: the tiny threshold is
// the 64-bit 1.0D-50, and a NaN goes to the exponent form instead of the
// logarithm. "$" stands for the record-keeping "\" that gfortran refuses.

constexpr const char* ORACLE_SOURCE = R"(program put_real_oracle
  implicit none
  integer :: w, nd, ios
  integer(8) :: bits
  real(8) :: x
  do
    read (*, *, iostat=ios) w, nd, bits
    if (ios /= 0) exit
    x = transfer(bits, x)
    call put_real(6, w, nd, x)
    write (6, '('' '')')
  end do
contains
  subroutine put_real(unit, w, nd, x)
    integer, intent(in) :: unit, w, nd
    real(8), intent(in) :: x
    real :: lo, hi
    integer :: e, d
    character(len=20) :: layout
    lo = 10.0**(3 - nd)
    hi = 10.0**nd
    if (x == 0.0d0 .or. abs(x) < 1.0d-50) then
      write (layout, '(A,I2.2,A,I2.2,A)') '(   1F', w, '.', nd, ',$)'
      write (unit, layout) 0.0d0
      return
    end if
    if (.not. (x /= x)) then
      if (abs(x) > lo .and. abs(x) < hi) then
        e = int(log10(abs(x)))
        if (e < 0) e = e - 1
        d = nd - e
        if (d <= nd + 2) then
          write (layout, '(A,I2.2,A,I2.2,A)') '(   1F', w, '.', d, ',$)'
          write (unit, layout) x
          return
        end if
      end if
    end if
    write (layout, '(A,I2.2,A,I2.2,A)') '(1P,1E', w, '.', nd, ',$)'
    write (unit, layout) x
  end subroutine
end program
)";

struct RealCase {
  int w, nd;
  double x;
};

std::vector<RealCase> oracle_cases() {
  std::vector<RealCase> cases;
  const double inf = std::numeric_limits<double>::infinity();
  for (int nd = 2; nd <= 8; ++nd) {
    // A roomy width and one so narrow that the exponent form overflows.
    for (int w : {nd + 9, nd + 5}) {
      std::vector<double> xs = {0.0, -0.0, 1.0E-60, -1.0E-60, 1.0E-50,
                                std::nextafter(1.0E-50, 0.0), std::nextafter(1.0E-50, 1.0),
                                5.0E-324, 1.0E300, -1.0E300, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
      // The thresholds as single-precision values widened, the decimal
      // powers of ten, and one ulp either side of each.
      for (double t : {static_cast<double>(static_cast<float>(std::pow(10.0, 3 - nd))),
                       static_cast<double>(static_cast<float>(std::pow(10.0, nd))),
                       std::pow(10.0, 3 - nd), std::pow(10.0, nd)}) {
        for (double v : {t, std::nextafter(t, 0.0), std::nextafter(t, inf)}) {
          xs.push_back(v);
          xs.push_back(-v);
        }
      }
      // Across the decades, at the decade boundaries (where the logarithm is
      // an integer), and with mantissas that round up into the next decade.
      for (int k = -nd - 4; k <= nd + 2; ++k) {
        const double p = std::pow(10.0, k);
        for (double m : {1.0, 1.5, 2.5, 5.0, 9.5, 9.99999, 9.9999999999})
          xs.push_back(m * p);
        xs.push_back(std::nextafter(p, 0.0));
        xs.push_back(std::nextafter(p, inf));
        xs.push_back(-3.25 * p);
        xs.push_back(static_cast<double>(static_cast<float>(1.2345678 * p)));
      }
      for (double x : xs) cases.push_back({w, nd, x});
    }
  }
  // The pairs the report tables use most.
  for (auto [w, nd] : {std::pair{13, 5}, {14, 5}, {12, 4}, {17, 8}, {20, 5}, {18, 8}, {15, 5}})
    for (double x : {0.123456789, -98765.4321, 0.0123456789, 3.0E-7, 12345678.9, 0.5})
      cases.push_back({w, nd, x});
  return cases;
}

TEST_F(ReportFields, RealMatchesGfortranOracle) {
  ORVEN_REQUIRE_GFORTRAN();
  const fs::path in = dir_ / "cases.txt";
  const fs::path expected = dir_ / "expected.txt";

  const std::vector<RealCase> cases = oracle_cases();
  {
    std::ofstream f(in);
    for (const RealCase& c : cases) {
      std::int64_t bits;
      std::memcpy(&bits, &c.x, sizeof bits);
      f << c.w << ' ' << c.nd << ' ' << bits << '\n';
    }
  }
  // The program reads the cases from its standard input.
  const test::FortranRun run = test::run_fortran_in(dir_.path(), ORACLE_SOURCE, {}, "cases.txt");
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  test::write_file(expected, run.out);

  for (const RealCase& c : cases) {
    put_real(UNIT, c.w, c.nd, c.x);
    end_line(UNIT);
  }
  ASSERT_TRUE(rec::close(UNIT));
  const std::vector<std::string> want = read_lines(expected);
  const std::vector<std::string> got = read_lines(dir_ / "out.txt");
  ASSERT_EQ(want.size(), cases.size());
  ASSERT_EQ(got.size(), cases.size());
  int mismatches = 0;
  for (std::size_t i = 0; i < cases.size() && mismatches < 20; ++i) {
    if (got[i] != want[i]) {
      ++mismatches;
      ADD_FAILURE() << "w=" << cases[i].w << " nd=" << cases[i].nd << " x="
                    << std::hexfloat << cases[i].x << std::defaultfloat << " ("
                    << std::setprecision(17) << cases[i].x << ")\n  engine:   [" << got[i]
                    << "]\n  gfortran: [" << want[i] << "]";
    }
  }
}

}  // namespace
}  // namespace orven
