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

#include "core/records/records.h"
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

// Records of many lengths, the empty one included, each byte telling its
// record and place.
std::vector<std::string> varied_records() {
  std::vector<std::string> v;
  const int lengths[] = {0, 1, 4, 7, 13, 64, 300, 2, 0, 1000, 9, 5, 250, 3};
  for (std::size_t k = 0; k < std::size(lengths); ++k) {
    std::string r;
    for (int i = 0; i < lengths[k]; ++i) r.push_back(static_cast<char>(k * 37 + i * 11));
    v.push_back(r);
  }
  return v;
}

// Records just written, read backwards in blocks of every size from one
// byte up, so that block ends fall in every part of a record (lengths,
// bytes) and records span many blocks: each record comes back as
// backspace, read, backspace give it, the last first; the unit is left
// where those backspaces leave it (a read then gives the last record
// returned, a write cuts off what follows).
TEST_F(Unformatted, BackwardReaderGivesWhatBackspacesGiveAtEveryBlockSize) {
  const std::vector<std::string> recs = varied_records();
  const std::size_t n = recs.size();

  // Where the reader or the backspaces leave the unit: what it reads next,
  // its count of records, and the file after a write there.
  struct After {
    std::string next, file;
    long records = 0;
  };
  auto finish = [&](After& a) {
    std::string next;
    if (in_unformatted(UNIT, next) == ReadStatus::ok) a.next = next;
    a.records = records_read(UNIT);
    out_unformatted(UNIT, std::string("new"));
    EXPECT_TRUE(close(UNIT));
    a.file = read_file(path("b.bin"));
  };
  auto write_all = [&] {
    ASSERT_TRUE(open(UNIT, path("b.bin"), Access::write, Form::unformatted));
    for (const std::string& r : recs) out_unformatted(UNIT, r);
  };
  for (std::size_t taken : {std::size_t{1}, std::size_t{5}, n}) {
    // The oracle: backspace, read, backspace for each of the last records.
    After want;
    write_all();
    for (std::size_t k = 0; k < taken; ++k) {
      backspace(UNIT);
      std::string r;
      ASSERT_EQ(in_unformatted(UNIT, r), ReadStatus::ok);
      ASSERT_EQ(r, recs[n - 1 - k]);
      backspace(UNIT);
    }
    finish(want);
    EXPECT_EQ(want.next, taken < n ? recs[n - taken] : recs[0]);

    std::vector<std::size_t> blocks;
    for (std::size_t b = 1; b <= 48; ++b) blocks.push_back(b);
    for (std::size_t b : {64, 100, 1000, 1008, 4096}) blocks.push_back(b);
    blocks.push_back(BackwardRecords::DEFAULT_BLOCK_BYTES);
    for (std::size_t block : blocks) {
      SCOPED_TRACE("block " + std::to_string(block) + ", taken " + std::to_string(taken));
      write_all();
      {
        BackwardRecords back(UNIT, block);
        for (std::size_t k = 0; k < taken; ++k) {
          std::string_view r;
          ASSERT_EQ(back.previous(r), ReadStatus::ok) << k;
          ASSERT_EQ(r, recs[n - 1 - k]) << k;
        }
        if (taken == n) {
          std::string_view r;
          EXPECT_EQ(back.previous(r), ReadStatus::end);
        }
      }
      After got;
      finish(got);
      EXPECT_EQ(got.next, want.next);
      EXPECT_EQ(got.records, want.records);
      EXPECT_EQ(got.file, want.file);
    }
  }
}

// Records gfortran writes (of 4 to 404 bytes), read back last first.
TEST_F(Unformatted, BackwardReaderReadsWhatGfortranWrites) {
  ORVEN_REQUIRE_GFORTRAN();
  auto run = test::run_fortran_in(dir_.path(),
                                  "program write_theirs\n"
                                  "  implicit none\n"
                                  "  integer :: k, i\n"
                                  "  open(10, file='theirs.bin', form='unformatted', access='sequential',"
                                  " status='replace')\n"
                                  "  do k = 0, 50\n"
                                  "    write(10) k, (dble(k) + 0.5d0 * i, i = 1, k)\n"
                                  "  end do\n"
                                  "  close(10)\n"
                                  "end program\n");
  ASSERT_TRUE(run.compiled && run.status == 0) << run.log;
  for (std::size_t block : {std::size_t{7}, std::size_t{300}, BackwardRecords::DEFAULT_BLOCK_BYTES}) {
    SCOPED_TRACE("block " + std::to_string(block));
    ASSERT_TRUE(open(UNIT, (dir_ / "theirs.bin").string(), Access::read, Form::unformatted));
    std::string r;
    while (in_unformatted(UNIT, r) == ReadStatus::ok) {
    }
    BackwardRecords back(UNIT, block);
    for (int k = 50; k >= 0; --k) {
      std::string_view v;
      ASSERT_EQ(back.previous(v), ReadStatus::ok) << k;
      ASSERT_EQ(v.size(), 4u + 8u * k);
      std::int32_t first = -1;
      std::memcpy(&first, v.data(), 4);
      EXPECT_EQ(first, k);
      for (int i = 1; i <= k; ++i) {
        double x = 0.0;
        std::memcpy(&x, v.data() + 4 + 8 * (i - 1), 8);
        EXPECT_EQ(x, k + 0.5 * i);
      }
    }
    std::string_view v;
    EXPECT_EQ(back.previous(v), ReadStatus::end);
  }
}

// A damaged record stops the reader where it stands (it stays an error); a
// unit that holds no unformatted records is an error, an empty file the end.
TEST_F(Unformatted, BackwardReaderRefusesDamagedRecords) {
  const std::string good = raw(std::int32_t{4}) + raw(std::int32_t{5}) + raw(std::int32_t{4});
  const std::string damaged[] = {
      good + raw(std::int32_t{4}) + raw(std::int32_t{6}) + raw(std::int32_t{8}),  // lengths differ
      good + raw(std::int32_t{4}) + raw(std::int32_t{6}) + raw(std::int32_t{400}),  // past the start
      good + raw(std::int32_t{4}) + raw(std::int32_t{6}) + raw(std::int32_t{-4}),   // a subrecord
  };
  for (const std::string& content : damaged) {
    for (std::size_t block : {std::size_t{3}, BackwardRecords::DEFAULT_BLOCK_BYTES}) {
      { std::ofstream(path("d.bin"), std::ios::binary) << content; }
      ASSERT_TRUE(open(UNIT, path("d.bin"), Access::read, Form::unformatted));
      std::string r;
      while (in_unformatted(UNIT, r) == ReadStatus::ok) {
      }
      {
        BackwardRecords back(UNIT, block);
        std::string_view v;
        EXPECT_EQ(back.previous(v), ReadStatus::error);
        EXPECT_EQ(back.previous(v), ReadStatus::error);
      }
      close(UNIT);
    }
  }
  { std::ofstream(path("e.bin"), std::ios::binary); }
  ASSERT_TRUE(open(UNIT, path("e.bin"), Access::read, Form::unformatted));
  {
    BackwardRecords back(UNIT);
    std::string_view v;
    EXPECT_EQ(back.previous(v), ReadStatus::end);
  }
  close(UNIT);
  ASSERT_TRUE(open(UNIT, path("f.txt"), Access::write));
  out(UNIT, "(I5)", 1);
  {
    BackwardRecords back(UNIT);
    std::string_view v;
    EXPECT_EQ(back.previous(v), ReadStatus::error);
  }
  close(UNIT);
  BackwardRecords closed(UNIT);
  std::string_view v;
  EXPECT_EQ(closed.previous(v), ReadStatus::error);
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
