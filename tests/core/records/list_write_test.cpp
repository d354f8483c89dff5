// Free-format (list-directed) writing, checked byte for byte against the
// file a gfortran program writes with the same values; and read back by our
// own reader without loss.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/lists.h"
#include "core/records/records.h"
#include "core/records/unit_core.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;

constexpr int UNIT = 16;

using test::read_file;

class ListWrite : public ::testing::Test {
 protected:
  void TearDown() override { reset_for_tests(); }
  fs::path file(const char* name) { return dir_ / name; }
  test::TempDir dir_{"listwrite"};
};

// One record's values: an int, a double or a text each.
struct Value {
  char kind;  // i, r, t
  std::int64_t i = 0;
  double r = 0.0;
  std::string t;
};
using Record = std::vector<Value>;

Value I(std::int64_t v) { return Value{'i', v, 0.0, {}}; }
Value R(double v) { return Value{'r', 0, v, {}}; }
Value T(std::string v) { return Value{'t', 0, 0.0, std::move(v)}; }

std::vector<double> awkward_reals() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {
      0.0, -0.0, 1e-300, 1e300, -1e300, 2.5, 1.0, -1.0, 0.1, -0.1, 0.5, 0.25,
      std::nextafter(0.1, 0.0), std::nextafter(0.1, 1.0), 0.09999, 0.099999999999999999,
      1e15, 1e16, 1e17, -1e17, std::nextafter(1e17, 0.0), std::nextafter(1e16, 1e17),
      99999999999999984.0, 9999999999999998.0, 123456789012345678.0,
      123456789012345.125, 123456789012345.375, 1234567890123.4565,
      1.0 / 3.0, 2.0 / 3.0, -1.0 / 3.0, 10.0, 100.0, 9.9999999999999982,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      1e-10, 1e-100, 1e-99, 1e99, 1e100, 1e-5, 1.5e-5, 0.01, 0.001, 12345.678,
      3.14159, 2.718281828459045, 6.02214076e23, 1.602176634e-19, 0.3, 0.7,
      inf, -inf, std::nan(""), -std::nan("")};
  // Random bit patterns of every magnitude, and decimal-looking values.
  std::mt19937_64 rng(4242);
  for (int k = 0; k < 150; ++k) {
    double x = std::bit_cast<double>(rng());
    if (std::isfinite(x)) v.push_back(x);
  }
  for (int k = 0; k < 150; ++k) {
    double mant = static_cast<double>(rng() % 2000001) - 1000000.0;
    int e = static_cast<int>(rng() % 41) - 20;
    v.push_back(mant * std::pow(10.0, e) / 1000.0);
  }
  return v;
}

std::vector<Record> records() {
  std::vector<Record> recs = {
      {I(1), I(-2), I(2147483647), I(-2147483648LL), I(0)},
      {I(12345), I(-99999), I(7)},
      {R(2.5)},
      {T("abc")},
      {T("")},
      {},
      {I(1), T("")},
      {T("abc"), T("def"), I(1), T("x"), R(2.5), T("y")},
      {T("it's"), T("a \"quoted\" text"), T("  lead and trail  ")},
      {I(1), T("ab")},
      {T("ab"), I(1)},
      {R(2.5), T("ab"), R(-0.0)},
      {T("A CASE NAME OF EIGHTY CHARACTERS..............................................."),
       I(3), R(1e-300), R(1e300), T("and more text after it, well beyond eighty columns")},
  };
  // Many values on one record: gfortran does not wrap records on files.
  Record longrec;
  for (int k = 1; k <= 20; ++k) longrec.push_back(I(k));
  for (int k = 1; k <= 10; ++k) longrec.push_back(R(k * 1.5));
  recs.push_back(longrec);
  auto reals = awkward_reals();
  for (std::size_t k = 0; k < reals.size(); k += 5) {
    Record r;
    for (std::size_t j = k; j < k + 5 && j < reals.size(); ++j) r.push_back(R(reals[j]));
    recs.push_back(r);
  }
  return recs;
}

void write_ours(int unit, const Record& rec) {
  detail::ItemList l;
  for (const Value& v : rec) {
    if (v.kind == 'i') detail::add(l, v.i);
    else if (v.kind == 'r') detail::add(l, v.r);
    else detail::add(l, std::string_view(v.t));
  }
  detail::write_list(unit, l);
}

std::string fortran_text(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    q.push_back(c);
    if (c == '\'') q.push_back('\'');
  }
  return q + "'";
}

// The same records written by gfortran; a text right after a text gets a
// leading blank there, which is the one blank we put between them.
std::string fortran_writer(const std::vector<Record>& recs) {
  std::ostringstream f;
  std::size_t nreal = 0;
  for (const auto& r : recs)
    for (const auto& v : r) nreal += v.kind == 'r';
  f << "program list_write\n  implicit none\n  integer(8) :: bits(" << nreal + 1 << ")\n"
    << "  real(8) :: rv(" << nreal + 1 << ")\n  integer :: k\n"
    << "  open(11, file='reals.hex', status='old', action='read')\n"
    << "  do k = 1, " << nreal << "\n    read(11, '(Z16)') bits(k)\n"
    << "    rv(k) = transfer(bits(k), rv(k))\n  end do\n  close(11)\n"
    << "  open(10, file='theirs.txt', status='replace')\n";
  std::size_t n = 0;
  for (const auto& r : recs) {
    f << "  write(10, *)";
    for (std::size_t k = 0; k < r.size(); ++k) {
      f << (k ? ", " : " ");
      const Value& v = r[k];
      if (v.kind == 'i') {
        if (v.i == -2147483648LL) f << "-2147483647-1";
        else f << v.i;
      } else if (v.kind == 'r') {
        f << "rv(" << ++n << ")";
      } else {
        bool after_text = k > 0 && r[k - 1].kind == 't';
        f << fortran_text(after_text ? " " + v.t : v.t);
      }
    }
    f << "\n";
  }
  f << "  close(10)\nend program\n";
  return f.str();
}

TEST_F(ListWrite, MatchesGfortranByteForByte) {
  ORVEN_REQUIRE_GFORTRAN();
  auto recs = records();
  {
    std::ofstream hex(file("reals.hex"));
    for (const auto& r : recs)
      for (const auto& v : r)
        if (v.kind == 'r') {
          char buf[24];
          std::snprintf(buf, sizeof buf, "%016llX",
                        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v.r)));
          hex << buf << "\n";
        }
  }
  auto run = test::run_fortran_in(dir_.path(), fortran_writer(recs));
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;

  ASSERT_TRUE(open(UNIT, file("ours.txt").string(), Access::write));
  for (const auto& r : recs) write_ours(UNIT, r);
  ASSERT_TRUE(close(UNIT));

  std::istringstream ours(read_file(file("ours.txt"))), theirs(read_file(file("theirs.txt")));
  std::string a, b;
  int line = 0;
  while (std::getline(theirs, b)) {
    ++line;
    ASSERT_TRUE(std::getline(ours, a)) << "record " << line << " missing";
    EXPECT_EQ(a, b) << "record " << line;
  }
  EXPECT_FALSE(std::getline(ours, a)) << "extra record: " << a;
  EXPECT_EQ(read_file(file("ours.txt")), read_file(file("theirs.txt")));
}

// Adjacent texts: gfortran joins them, we keep one blank between them.
TEST_F(ListWrite, AdjacentTextsAreSeparatedByABlank) {
  ASSERT_TRUE(open(UNIT, file("t.txt").string(), Access::write));
  out_list(UNIT, "abc", std::string("def"), Text<4>("gh"), 'x', 5);
  out_list(UNIT);
  out_list(UNIT, std::string_view(""));
  ASSERT_TRUE(close(UNIT));
  EXPECT_EQ(read_file(file("t.txt")), " abc def gh   x           5\n\n \n");
}

// A free-format write continues a record left open by an earlier write, as
// gfortran's does after a non-advancing write.
TEST_F(ListWrite, ContinuesARecordLeftOpen) {
  ORVEN_REQUIRE_GFORTRAN();
  auto run = test::run_fortran_in(dir_.path(),
                               "program open_record\n"
                               "  open(10, file='theirs.txt', status='replace')\n"
                               "  write(10, '(A)', advance='no') 'abc'\n"
                               "  write(10, *) 1, 2.5d0\n"
                               "  write(10, *) 4\n"
                               "  close(10)\n"
                               "end program\n");
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;
  ASSERT_TRUE(open(UNIT, file("ours.txt").string(), Access::write));
  core::put(*core::find(UNIT), "abc");
  out_list(UNIT, 1, 2.5);
  out_list(UNIT, 4);
  ASSERT_TRUE(close(UNIT));
  EXPECT_EQ(read_file(file("ours.txt")), read_file(file("theirs.txt")));
}

// Everything written reads back exactly: reals bit for bit (infinities and
// NaN too), integers and undelimited texts.
TEST_F(ListWrite, ReadsBackExactly) {
  auto reals = awkward_reals();
  ASSERT_TRUE(open(UNIT, file("rt.txt").string(), Access::write));
  for (double x : reals) out_list(UNIT, 7, x, "label");
  ASSERT_TRUE(close(UNIT));
  ASSERT_TRUE(open(UNIT, file("rt.txt").string(), Access::read));
  for (double x : reals) {
    int i = 0;
    double y = 0.0;
    Text<5> t;
    ASSERT_EQ(in_list(UNIT, i, y, t), ReadStatus::ok);
    EXPECT_EQ(i, 7);
    if (std::isnan(x)) {
      EXPECT_TRUE(std::isnan(y));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(x)) << x;
    }
    EXPECT_EQ(t.str(), "label");
  }
  int i = 0;
  EXPECT_EQ(in_list(UNIT, i), ReadStatus::end);
  close(UNIT);
}

// Written on a unit open for unformatted records, a free-format record is a
// fault of the unit, not bytes in the wrong form.
TEST_F(ListWrite, WrongFormMarksTheUnitFailed) {
  ASSERT_TRUE(open(UNIT, file("u.bin").string(), Access::write, Form::unformatted));
  out_list(UNIT, 1);
  EXPECT_TRUE(write_failed(UNIT));
  EXPECT_FALSE(close(UNIT));
  EXPECT_EQ(read_file(file("u.bin")), "");
  out_list(UNIT, 1);  // a unit that is not open: nothing happens
}

}  // namespace
}  // namespace orven::rec
