// Unformatted sequential records: gfortran's framing (a 4-byte length before
// and after each record), proved by gfortran reading what we write and us
// reading what gfortran writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/records/records.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;

constexpr int UNIT = 28;

using test::read_file;

std::string hex_bits(double x) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return buf;
}

class Unformatted : public ::testing::Test {
 protected:
  void TearDown() override { reset_for_tests(); }
  std::string path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_{"unformatted"};
};

template <class T>
std::string raw(const T& v) {
  std::string s(sizeof(T), '\0');
  std::memcpy(s.data(), &v, sizeof(T));
  return s;
}

TEST_F(Unformatted, OneWriteIsOneFramedRecord) {
  ASSERT_TRUE(open(UNIT, path("a.bin"), Access::write, Form::unformatted));
  out_unformatted(UNIT, 7, 2.5, Text<3>("abc"));
  out_unformatted(UNIT);
  ASSERT_TRUE(close(UNIT));
  const std::string expected = raw(std::int32_t{15}) + raw(std::int32_t{7}) + raw(2.5) + "abc" +
                               raw(std::int32_t{15}) + raw(std::int32_t{0}) + raw(std::int32_t{0});
  EXPECT_EQ(read_file(path("a.bin")), expected);
}

TEST_F(Unformatted, RoundTripShortListsPastTheEndAndBackspace) {
  ASSERT_TRUE(open(UNIT, path("r.bin"), Access::write, Form::unformatted));
  int ints[3] = {1, -2, 2147483647};
  double reals[2] = {-0.0, 1e-300};
  out_unformatted(UNIT, ints, reals, std::string("text"));
  out_unformatted(UNIT, 42, 3.5);
  out_unformatted(UNIT, 9);
  ASSERT_TRUE(close(UNIT));

  ASSERT_TRUE(open(UNIT, path("r.bin"), Access::read, Form::unformatted));
  int i3[3] = {};
  double r2[2] = {};
  Text<4> t;
  ASSERT_EQ(in_unformatted(UNIT, i3, r2, t), ReadStatus::ok);
  EXPECT_EQ(i3[0], 1);
  EXPECT_EQ(i3[1], -2);
  EXPECT_EQ(i3[2], 2147483647);
  EXPECT_EQ(hex_bits(r2[0]), hex_bits(-0.0));
  EXPECT_EQ(r2[1], 1e-300);
  EXPECT_EQ(t.str(), "text");
  // A shorter list leaves the rest of its record.
  int i = 0;
  ASSERT_EQ(in_unformatted(UNIT, i), ReadStatus::ok);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(records_read(UNIT), 2);
  // Reading past the end of a record is an error; the next read goes on
  // with the record after it.
  double x = -1.0;
  EXPECT_EQ(in_unformatted(UNIT, i, x), ReadStatus::error);
  EXPECT_EQ(i, 9);
  EXPECT_EQ(x, -1.0);
  EXPECT_EQ(records_read(UNIT), 3);
  EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::end);
  // After the end, the first backspace steps back over the end only; each
  // further one over one whole record.
  backspace(UNIT);
  EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::end);
  backspace(UNIT);
  backspace(UNIT);
  backspace(UNIT);
  ASSERT_EQ(in_unformatted(UNIT, i, x), ReadStatus::ok);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(x, 3.5);
  // A string takes the rest of its record.
  rewind(UNIT);
  std::string rest;
  ASSERT_EQ(in_unformatted(UNIT, i3, rest), ReadStatus::ok);
  EXPECT_EQ(rest, raw(-0.0) + raw(1e-300) + "text");
  close(UNIT);
}

// A write after a rewind ends the file there, as gfortran's does: the
// records after it are gone.
TEST_F(Unformatted, WriteAfterRewindEndsTheFile) {
  ASSERT_TRUE(open(UNIT, path("t.bin"), Access::write, Form::unformatted));
  out_unformatted(UNIT, 1, 2);
  out_unformatted(UNIT, 3);
  out_unformatted(UNIT, 4);
  rewind(UNIT);
  int i = 0, j = 0;
  ASSERT_EQ(in_unformatted(UNIT, i), ReadStatus::ok);
  out_unformatted(UNIT, 30);
  rewind(UNIT);
  ASSERT_EQ(in_unformatted(UNIT, i, j), ReadStatus::ok);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);
  ASSERT_EQ(in_unformatted(UNIT, i), ReadStatus::ok);
  EXPECT_EQ(i, 30);
  EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::end);
  ASSERT_TRUE(close(UNIT));
  EXPECT_EQ(fs::file_size(path("t.bin")), 16u + 12u);  // the records (1, 2) and (30)
}

TEST_F(Unformatted, DamagedFilesAndWrongUse) {
  const std::string body = raw(std::int32_t{5});
  const std::vector<std::string> damaged = {
      raw(std::int32_t{4}) + body,                            // no length after it
      raw(std::int32_t{4}) + body + raw(std::int32_t{8}),     // lengths differ
      raw(std::int32_t{2000000000}) + body + raw(std::int32_t{4}),  // a length past the file
      raw(std::int32_t{-4}) + body + raw(std::int32_t{-4}),   // a gfortran subrecord
      raw(std::int32_t{4}) + "ab",                            // cut short
  };
  for (const auto& content : damaged) {
    { std::ofstream(path("d.bin"), std::ios::binary) << content; }
    ASSERT_TRUE(open(UNIT, path("d.bin"), Access::read, Form::unformatted));
    int i = -1;
    EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::error);
    close(UNIT);
  }
  // A few stray bytes where a record would start read as the end.
  { std::ofstream(path("s.bin"), std::ios::binary) << "ab"; }
  ASSERT_TRUE(open(UNIT, path("s.bin"), Access::read, Form::unformatted));
  int i = 0;
  EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::end);
  close(UNIT);

  // Unformatted records on a formatted unit, and a 64-bit value that is no
  // 32-bit integer, are faults of the unit.
  ASSERT_TRUE(open(UNIT, path("f.txt"), Access::write));
  out_unformatted(UNIT, 1);
  EXPECT_TRUE(write_failed(UNIT));
  EXPECT_EQ(in_unformatted(UNIT, i), ReadStatus::error);
  close(UNIT);
  ASSERT_TRUE(open(UNIT, path("w.bin"), Access::write, Form::unformatted));
  out_unformatted(UNIT, std::int64_t{1} << 40);
  EXPECT_TRUE(write_failed(UNIT));
  close(UNIT);
}

// The values both sides write and read: integers, reals, an 8-character text.
struct Rec {
  int n;
  double x[3];
  char name[9];
};
const Rec kRecords[] = {
    {1, {0.0, -0.0, 2.5}, "FIRST   "},
    {-2147483647 - 1, {1e-300, 1e300, 1.0 / 3.0}, "second  "},
    {2147483647, {-1.5, 4.9e-324, 123456.789}, "it's  it"},
};

std::string expected_listing() {
  std::string s;
  for (const Rec& r : kRecords) {
    s += std::to_string(r.n);
    for (double v : r.x) s += " " + hex_bits(v);
    s += " [" + std::string(r.name) + "]\n";
  }
  return s;
}

TEST_F(Unformatted, GfortranReadsWhatWeWrite) {
  ORVEN_REQUIRE_GFORTRAN();
  ASSERT_TRUE(open(UNIT, (dir_ / "ours.bin").string(), Access::write, Form::unformatted));
  for (const Rec& r : kRecords) out_unformatted(UNIT, r.n, r.x, Text<8>(r.name));
  out_unformatted(UNIT, 5, 6);  // read with a shorter list below
  ASSERT_TRUE(close(UNIT));
  auto run = test::run_fortran_in(dir_.path(),
                               "program read_ours\n"
                               "  implicit none\n"
                               "  integer :: n, k, m, ios\n"
                               "  real(8) :: x(3)\n"
                               "  character(len=8) :: name\n"
                               "  open(10, file='ours.bin', form='unformatted', access='sequential',"
                               " status='old', action='read')\n"
                               "  do k = 1, 3\n"
                               "    read(10) n, x, name\n"
                               "    write(*, '(I0,3(1X,Z16.16),3A)') n, x, ' [', name, ']'\n"
                               "  end do\n"
                               "  read(10) m\n"
                               "  write(*, '(I0)') m\n"
                               "  read(10, iostat=ios) m\n"
                               "  write(*, '(A,L1)') 'end ', ios < 0\n"
                               "  close(10)\n"
                               "end program\n");
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;
  EXPECT_EQ(run.out, expected_listing() + "5\nend T\n");
}

TEST_F(Unformatted, WeReadWhatGfortranWrites) {
  ORVEN_REQUIRE_GFORTRAN();
  auto run = test::run_fortran_in(dir_.path(),
                               "program write_theirs\n"
                               "  implicit none\n"
                               "  open(10, file='theirs.bin', form='unformatted', access='sequential',"
                               " status='replace')\n"
                               "  write(10) 1, 0.0d0, -0.0d0, 2.5d0, 'FIRST   '\n"
                               "  write(10) -2147483647-1, 1d-300, 1d300, 1d0/3d0, 'second  '\n"
                               "  write(10) 2147483647, -1.5d0, nearest(0d0, 1d0), 123456.789d0, 'it''s  it'\n"
                               "  write(10)\n"
                               "  close(10)\n"
                               "end program\n");
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;
  ASSERT_TRUE(open(UNIT, (dir_ / "theirs.bin").string(), Access::read, Form::unformatted));
  std::string listing;
  for (std::size_t k = 0; k < std::size(kRecords); ++k) {
    int n = 0;
    double x[3] = {};
    Text<8> name;
    ASSERT_EQ(in_unformatted(UNIT, n, x, name), ReadStatus::ok);
    listing += std::to_string(n);
    for (double v : x) listing += " " + hex_bits(v);
    listing += " [" + name.str() + "]\n";
  }
  EXPECT_EQ(listing, expected_listing());
  ASSERT_EQ(in_unformatted(UNIT), ReadStatus::ok);  // the empty record
  int n = 0;
  EXPECT_EQ(in_unformatted(UNIT, n), ReadStatus::end);
  close(UNIT);
}

}  // namespace
}  // namespace orven::rec
