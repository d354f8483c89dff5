// The fixed-field reader against gfortran: a corpus of records read with
// the same layouts by a Fortran program and by the record layer, every
// value printed losslessly (reals as their bit patterns) and compared.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/records/lists.h"
#include "core/records/records.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;
using test::fortran_string;

// One reference of a read: an integer, a real, a text of len characters,
// or (array) `count` texts of len for Fortran and one text of len * count
// for us, as the engine reads a title into one long text.
struct Slot {
  // 'i' integer, 'r' real, 't' one text; any other letter, here 'a', takes the array branch on
  // both sides.
  char kind;  // 'i', 'r', 't', 'a'
  // Characters in one text, or in each array element; it stays zero for numbers. Our side
  // allocates len * count characters, so a 'TxtArray(4, 20)' becomes one text of 80.
  int len = 0;
  int count = 1;
};

// One layout, the references filled by each read with it, and the records that are written one per
// line into the file c<index>.txt.
struct ReadCase {
  std::string layout;
  std::vector<Slot> slots;
  std::vector<std::string> records;
};

// Numeric slots keep len 0 and count 1; Txt keeps count 1, so len * count is just len.
Slot Int() { return {'i'}; }
Slot Real() { return {'r'}; }
Slot Txt(int n) { return {'t', n}; }
Slot TxtArray(int len, int count) { return {'a', len, count}; }

// long_line joins "ABCDEFGHI0" through "ABCDEFGHI11": ten pieces of 10 characters and two of 11,
// 122 in all, longer than any text field here. The titles also hold an empty record and a byte
// above 127 followed by blanks.
std::vector<ReadCase> read_cases() {
  std::string long_line;
  for (int i = 0; i < 12; ++i) long_line += "ABCDEFGHI" + std::to_string(i);
  const std::vector<std::string> titles = {
      "  PILE GROUP UNDER A COMMON CAP - EXAMPLE 1, units: kN and m", "short", "", long_line,
      "\xED phi byte and trailing blanks    "};
  // Some cases set layout and references against each other on purpose: more references than edits
  // (layout reuse across records), a colon stopping the layout, G edits into an integer and a
  // text, a short A field into a long text. Whatever gfortran does there is the expected result.
  return {
      {"(I6)", {Int()},
       {"     5", "    -5", "  1 2 ", "", "+7", "-", "   -  ", "12345678", "abc", "1.5", " 3,4  ",
        "   +  ", "999999", "  0012", "1e3", "--5"}},
      {"(I10)", {Int()},
       {"2147483647", "-2147483648", "2147483648", " -2147483649", "  +  12", "1 2 3 4 5", "     -0"}},
      {"(F8.2)", {Real()},
       {"  1.5", "15", "  1 5", "-15", "1.5E2", "1.5+2", "1.5D2", "1.5e-2", "15E2", ".5", "5.", "+.5", "",
        "1.5-300", "1.5E400", "Inf", "-Inf", "NaN", "nan(abc)", "E5", ".", "-", "1.5Q2", "1,5", "abc",
        "1.5 E 2", "1.5E", " 2 5 0 ", "1e+", "1e+   ", "1.5E+ 2", "1.5E   ", "1.5E+  x", "1 .5", "infinity", "1.2.3", "1.5E+ 2", "  -0.0", "1e-400",
        "0.1", "12345678901"}},
      {"(E14.4)", {Real()},
       {"   0.1235E+04", "  -1.0000E-03", "  0.12345E+04", "1.00000000+100", "1.0-100", "12345",
        "  1.5  E  2", "0.1E+400", "-0.0", "      ", "1.5e-400", "  1.23456789012345678E+05",
        "  2.2250738585072014E-308", "4.9406564584124654E-324", "  1.7976931348623157E+308"}},
      {"(G12.5)", {Real()},
       {" 0.10000    ", "  99999.    ", " 0.12346E+06", "1.5", "12345", " 9.99990E-02", "1.00000+100"}},
      {"(D15.7)", {Real()}, {"  0.1234567D+04", "1.0d5", "1234567", "  0.1000000+101"}},
      {"(2E17.8)", {Real(), Real()},
       {"   0.12345678E+01  -0.98765432E-03", "   0.1E+01", "1.5,2.5", "", " 1.00000000+100 1.0E-5"}},
      {"(23X,2E17.8)", {Real(), Real()},
       {format("(I5,1X,3E17.8)", 1, 0.0, 1.2345678, -0.98765432e-3),
        format("(I5,1X,1P,3E17.8)", 2, 0.0, 1.2345678e100, 5.0), "    3 short"}},
      {"(A80)", {Txt(80)}, titles},
      {"(20A4)", {TxtArray(4, 20)}, titles},
      {"(A4)", {Txt(80)}, titles},
      {"(A12)", {Txt(8)}, {"abcdefghijklmnop", "abc", "abcdefghij", "abcdefghij   "}},
      {"(A12,I2)", {Txt(8), Int()}, {"abcdefghijklm5"}},
      {"(A12)", {Txt(16)}, {"abcdefghijklmnop", "abc"}},
      {"(A)", {Txt(10)}, {"0123456789abc", "xy"}},
      {"(A4,I5)", {Txt(4), Int()}, {"abcd   12", "ab", "abcdefghi"}},
      {"(A2,A3)", {Txt(2), Txt(3)}, {"abcdef"}},
      {"(A8,A8)", {Txt(10), Txt(6)}, {"abcdefghijklmnopq"}},
      {"(A5,3X,A5)", {Txt(5), Txt(5)}, {"abcdefghijklmn", "abc"}},
      {"(10A8)", {TxtArray(8, 10)}, titles},
      {"(I5,/,I5)", {Int(), Int()}, {"1", "2", "3"}},
      {"(/,A10)", {Txt(10)}, {"first", "second", "third"}},
      {"(2I4)", {Int(), Int(), Int(), Int(), Int()}, {"1   2", "3   4", "5   6", "7"}},
      {"(3I4)", {Int(), Int(), Int()}, {"1,2,3", "  12,,3", "1,  2, 3", "1234,5"}},
      {"(I3,2X,F6.2)", {Int(), Real()}, {"  1    2.50", "  1", "  1  xx"}},
      {"(I3,:,I3)", {Int()}, {"  1  2"}},
      {"(5X,F8.3)", {Real()}, {"abcde   1.5  ", "abc"}},
      {"(F5.0)", {Real()}, {"  1.5", "   15", "  -.5"}},
      {"(1P,F10.3)", {Real()}, {"       1.5", "     1.5E1", "      1500"}},
      {"(-1P,F10.3)", {Real()}, {"       1.5", "     1.5E1", "      1500"}},
      {"(I5,F10.3,A3)", {Int(), Real(), Txt(3)}, {"    1       2.5abc", "    2   bad    xyz"}},
      {"(G10.3,G5.1)", {Int(), Txt(3)}, {"        42abcde"}},
  };
}

// A real prints as its 64 bits in 16 uppercase hex digits, the same text as Fortran's Z16.16 of
// transfer(x, 0_8); 1.0 gives 3FF0000000000000 and -0.0 gives 8000000000000000, so signed zeros
// differ. Every NaN prints as the one word NaN on both sides, so its payload bits are never
// compared.
std::string real_text(double x) {
  if (std::isnan(x)) return "NaN";
  std::uint64_t b;
  std::memcpy(&b, &x, 8);
  char s[24];
  std::snprintf(s, sizeof s, "%016" PRIX64, b);
  return s;
}

// Each case gets its variables v<case>_<slot>. Before each read they are reset to -777 or filled
// with '#', so a reference the read left alone shows up. Each case then reads at most 60 times
// with iostat and prints END (then stops), ERR or OK, then every value. The printout must match
// our_reads byte for byte.
std::string fortran_program(const std::vector<ReadCase>& cases) {
  std::string decl, body;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const ReadCase& rc = cases[c];
    std::string list, reset, show;
    for (std::size_t k = 0; k < rc.slots.size(); ++k) {
      const Slot& s = rc.slots[k];
      std::string v = "v" + std::to_string(c) + "_" + std::to_string(k);
      list += (k ? ", " : "") + v;
      switch (s.kind) {
        case 'i':
          decl += "  integer :: " + v + "\n";
          reset += "    " + v + " = -777\n";
          show += "    write(*,'(I0)') " + v + "\n";
          break;
        case 'r':
          decl += "  real(8) :: " + v + "\n";
          reset += "    " + v + " = -777d0\n";
          show += "    call show_real(" + v + ")\n";
          break;
        case 't':
          decl += "  character(len=" + std::to_string(s.len) + ") :: " + v + "\n";
          reset += "    " + v + " = repeat('#', " + std::to_string(s.len) + ")\n";
          show += "    write(*,'(3A)') '[', " + v + ", ']'\n";
          break;
        default:
          // count elements of len, printed with (200A) between brackets, so the elements run
          // together into one text, as our side reads them.
          decl += "  character(len=" + std::to_string(s.len) + ") :: " + v + "(" + std::to_string(s.count) + ")\n";
          reset += "    " + v + " = repeat('#', " + std::to_string(s.len) + ")\n";
          show += "    write(*,'(200A)') '[', " + v + ", ']'\n";
          break;
      }
    }
    // The "@@ " line starts each case's block; the split in CorpusMatchesGfortran cuts the output
    // at these markers.
    body += "  write(*,'(A)') " + fortran_string("@@ " + rc.layout) + "\n";
    // status='old' needs the file to exist, so each c<case>.txt must be among the files handed to
    // run_fortran.
    body += "  open(10, file='c" + std::to_string(c) + ".txt', status='old')\n";
    body += "  do n = 1, 60\n" + reset;
    body += "    read(10, " + fortran_string(rc.layout) + ", iostat=ios) " + list + "\n";
    // Only end-of-file leaves the loop; after ERR the next read still runs, on the following
    // record.
    body += "    if (ios < 0) then\n      write(*,'(A)') 'END'\n      exit\n    end if\n";
    body += "    if (ios > 0) write(*,'(A)') 'ERR'\n    if (ios == 0) write(*,'(A)') 'OK'\n" + show;
    body += "  end do\n  close(10)\n";
  }
  return "program oracle\n  implicit none\n  integer :: n, ios\n" + decl + body +
         "contains\n  subroutine show_real(x)\n    real(8), intent(in) :: x\n"
         "    if (x /= x) then\n      write(*,'(A)') 'NaN'\n    else\n"
         "      write(*,'(Z16.16)') transfer(x, 0_8)\n    end if\n  end subroutine\nend program\n";
}

// TearDown resets the record layer, so a unit left open by one test is closed before the next.
class LayoutRead : public ::testing::Test {
 protected:
  void TearDown() override { reset_for_tests(); }
  std::string path(const std::string& name) { return (dir_ / name).string(); }
  void spit(const std::string& name, const std::string& s) { test::write_file(path(name), s); }
  test::TempDir dir_{"layout-read"};
};

// Our side of one case: the same loop and the same printout.
std::string our_reads(const ReadCase& rc, const std::string& file) {
  // Each block starts with the same marker line as the Fortran side, so the two outputs split at
  // the same points.
  std::string out = "@@ " + rc.layout + "\n";
  EXPECT_TRUE(open(15, file, Access::read));
  // The vectors are sized once and never resized, so references into ints and reals stay valid
  // while the list holds them.
  std::vector<int> ints(rc.slots.size());
  std::vector<double> reals(rc.slots.size());
  std::vector<std::string> texts(rc.slots.size());
  // Same cap of 60 reads as the Fortran do loop.
  for (int n = 0; n < 60; ++n) {
    // The shared reference list is cleared before each read, so only this read's references are
    // filled.
    auto& l = detail::refs();
    detail::clear(l);
    for (std::size_t k = 0; k < rc.slots.size(); ++k) {
      const Slot& s = rc.slots[k];
      if (s.kind == 'i') {
        ints[k] = -777;
        detail::add_ref(l, ints[k]);
      } else if (s.kind == 'r') {
        reals[k] = -777.0;
        detail::add_ref(l, reals[k]);
      } else {
        // A fresh '#' fill per read; data() is taken after assign, so the pointer is the current
        // buffer's.
        texts[k].assign(static_cast<std::size_t>(s.len * s.count), '#');
        detail::add_ref(l, texts[k].data(), s.len * s.count);
      }
    }
    ReadStatus st = detail::read_formatted(15, rc.layout, l);
    // As on the Fortran side, only end-of-file stops the loop; an error prints ERR and reading
    // goes on.
    if (st == ReadStatus::end) {
      out += "END\n";
      break;
    }
    out += st == ReadStatus::ok ? "OK\n" : "ERR\n";
    for (std::size_t k = 0; k < rc.slots.size(); ++k) {
      const Slot& s = rc.slots[k];
      if (s.kind == 'i') out += std::to_string(ints[k]) + "\n";
      else if (s.kind == 'r') out += real_text(reals[k]) + "\n";
      else out += "[" + texts[k] + "]\n";
    }
  }
  close(15);
  return out;
}

TEST_F(LayoutRead, CorpusMatchesGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  auto cases = read_cases();
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::string content;
    // Each record ends with a newline, so an empty record becomes an empty line rather than
    // vanishing.
    for (const auto& r : cases[c].records) content += r + "\n";
    files.emplace_back("c" + std::to_string(c) + ".txt", content);
  }
  auto run = test::run_fortran(fortran_program(cases), files);
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  std::string ours;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    // The same files are written into this test's folder for our reads.
    spit(files[c].first, files[c].second);
    ours += our_reads(cases[c], path(files[c].first));
  }
  // Compare case by case, so that a failure names its layout.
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
  // A different count of blocks means a case printed a marker out of step; the whole Fortran
  // output is shown.
  ASSERT_EQ(theirs_parts.size(), ours_parts.size()) << run.out;
  for (std::size_t i = 0; i < ours_parts.size(); ++i) EXPECT_EQ(ours_parts[i], theirs_parts[i]);
}

// ---------------------------------------------------------------------------
// What gfortran cannot show: C++ reference kinds, CRLF records, units.

TEST_F(LayoutRead, StringsTextsAndCrlf) {
  spit("a.txt", "title line\r\n  12  3.5\r\nABCDEFGH\r\n0123456789abc\r\n");
  ASSERT_TRUE(open(15, path("a.txt"), Access::read));
  std::string s;
  ASSERT_EQ(in(15, "(A)", s), ReadStatus::ok);
  EXPECT_EQ(s, "title line");  // the rest of the record, CR dropped
  int i = 0;
  double x = 0;
  ASSERT_EQ(in(15, "(I4,F5.1)", i, x), ReadStatus::ok);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(x, 3.5);
  std::string a, b;
  // A3 takes "ABC"; the bare A then takes the rest of the record, "DEFGH", without the CR.
  ASSERT_EQ(in(15, "(A3,A)", a, b), ReadStatus::ok);
  EXPECT_EQ(a, "ABC");
  EXPECT_EQ(b, "DEFGH");
  // 20A4 spans 80 characters but the record holds 13; trimmed() gives back just those 13.
  Text<80> title;
  ASSERT_EQ(in(15, "(20A4)", title), ReadStatus::ok);
  EXPECT_EQ(title.trimmed(), "0123456789abc");
  // All four records are consumed, so the fifth read reports end.
  EXPECT_EQ(in(15, "(A)", s), ReadStatus::end);
}

TEST_F(LayoutRead, StringWidthsPadAndKindsConvertOrFail) {
  spit("a.txt", "ab\n  42\n  4.5\n abc\n   7\n");
  ASSERT_TRUE(open(15, path("a.txt"), Access::read));
  std::string s;
  // A width wider than the record pads the string with blanks to that width.
  ASSERT_EQ(in(15, "(A5)", s), ReadStatus::ok);
  EXPECT_EQ(s, "ab   ");
  double x = 0;
  ASSERT_EQ(in(15, "(I4)", x), ReadStatus::ok);  // an I field into a real
  EXPECT_EQ(x, 42.0);
  int i = -1;
  EXPECT_EQ(in(15, "(F5.1)", i), ReadStatus::error);  // a real field into an integer
  // A failed read leaves the integer as it was.
  EXPECT_EQ(i, -1);
  EXPECT_EQ(in(15, "(I4)", s), ReadStatus::error);  // a numeric field into a text
  EXPECT_EQ(in(15, "('x',I4)", i), ReadStatus::error);  // a literal text in an input layout
  // Five reads, three of them failing, consumed five records: a read that fails still moves past
  // its record.
  EXPECT_EQ(records_read(15), 5);
}

TEST_F(LayoutRead, SpansOfRealsAndUnitsThatCannotBeRead) {
  // I5 and 1X take 6 columns and each E17.8 takes 17, so 23X below skips the integer and the first
  // real.
  spit("a.txt", format("(I5,1X,3E17.8)", 1, 0.0, 1.2345678, -0.98765432e-3) + "\n");
  ASSERT_TRUE(open(15, path("a.txt"), Access::read));
  double v[2] = {0, 0};
  std::span<double> row(v);
  // A span of two doubles counts as two references, one for each E17.8 field.
  ASSERT_EQ(in(15, "(23X,2E17.8)", row), ReadStatus::ok);
  EXPECT_EQ(v[0], 1.2345678);
  EXPECT_EQ(v[1], -0.98765432e-3);
  int i = 0;
  // The file holds one record, already read.
  EXPECT_EQ(in(15, "(I5)", i), ReadStatus::end);
  EXPECT_EQ(in(3, "(I5)", i), ReadStatus::error);  // not open
  // The error unit and an unopened unit number give an error, not end.
  EXPECT_EQ(in(STDERR_UNIT, "(I5)", i), ReadStatus::error);
  EXPECT_EQ(in(99, "(I5)", i), ReadStatus::error);
}

TEST_F(LayoutRead, WhatTheWriterWritesReadsBack) {
  // Scratch files hold what the engine wrote, exponents above 99 included.
  const double values[] = {1.0, -1.0e100, 1.2345678901234567e-200, 0.0, -0.0, 123456.789, 1e-5};
  ASSERT_TRUE(open(30, path("s.txt"), Access::write));
  // Each record holds 1, x and -x, written with a scale factor of 1P.
  for (double x : values) out(30, "(5X,I5,2X,1P,2(G18.8,3X))", 1, x, -x);
  ASSERT_TRUE(close(30));
  ASSERT_TRUE(open(30, path("s.txt"), Access::read));
  for (double x : values) {
    int n = 0;
    double a = 7, b = 7;
    // The same fields are read without 1P; 5X, I5 and 2X place the two reals after column 12, as
    // written.
    ASSERT_EQ(in(30, "(5X,I5,2X,2(G18.8,3X))", n, a, b), ReadStatus::ok);
    EXPECT_EQ(n, 1);
    // The tolerance is relative to x, so for 0.0 and -0.0 it is zero and the value must come back
    // exactly.
    EXPECT_NEAR(a, x, std::fabs(x) * 1e-8);
    // -x is written with the same digits as x and only the sign flipped, so it reads back as
    // exactly -a.
    EXPECT_DOUBLE_EQ(b, -a);
  }
}

}  // namespace
}  // namespace orven::rec
