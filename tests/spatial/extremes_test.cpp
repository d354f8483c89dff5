// Group extremes tables of the summary, read back from seeded blocks of the
// profile scratch file: the rows of every group, the closing extremes and
// their groups (ties keep the lower group), the column flags, the values as
// the text of the scratch file gives them, groups without results, a file
// with fewer blocks than groups, and the closing rows against gfortran.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "results_support.h"
#include "spatial/extremes.h"
#include "spatial/profile.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::line_starting;
using test::numbers_of;
namespace fs = std::filesystem;

struct Block {
  int pile;
  double ug[6], pg[6], ul[6], pl[6], stress;
  double column_scale;  // profile column c at slot m: column_scale * (c + m)
};

class Extremes : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset_for_tests();
    run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
    rec::open(SUMMARY_FILE, (dir / "summary").string(), rec::Access::write);
    set_report_units(1);
    set_column_headings(3);
    analysis_type = 3;
  }
  void TearDown() override { rec::reset_for_tests(); }
  void write_blocks(const std::vector<Block>& blocks, int tip = 6) {
    rec::open(PROFILE_SCRATCH, run_file_names(SLOT_PROFILE_SCRATCH).view(), rec::Access::write);
    for (const Block& b : blocks) {
      write_pile_top_block_3d(b.pile, b.ug, b.pg, b.ul, b.pl, b.stress);
      ProfileTable t;
      for (int c = 1; c <= 25; ++c)
        for (int m = 4; m <= tip; ++m) t(m, c) = b.column_scale * (c + m);
      write_profile_table(b.pile, tip, 3, 10.0, t);
    }
    rec::close(PROFILE_SCRATCH);
  }
  std::vector<std::string> summary() {
    rec::close(SUMMARY_FILE);
    return test::text_lines(test::read_file(dir / "summary"));
  }
  test::TempDir dir{"extremes"};
};

// Three groups: group 3 ties group 1 in some entries.
std::vector<Block> three_blocks() {
  return {{1, {1, -2, 3, 0.5, 0, 9}, {10, 20, -30, 40, 50, 60}, {1, 2, 3, 4, 5, 6},
           {-1, -2, -3, -4, -5, -6}, 100.0, 1.0},
          {2, {4, -1, 2, 0.25, 1, 9}, {15, -20, -10, 45, 55, 65}, {6, 5, 4, 3, 2, 1},
           {1, 2, 3, 4, 5, 6}, 300.0, -2.0},
          {3, {1, -2, 5, 0.5, -1, 8}, {10, 25, -30, 35, 50, 70}, {1, 2, 3, 4, 5, 6},
           {-1, -2, -3, -4, -5, -6}, 100.0, 0.5}};
}

TEST_F(Extremes, PileTopTablesRowsAndClosingExtremes) {
  write_blocks(three_blocks());
  int columns[25] = {};
  columns[1] = columns[10] = 1;
  print_group_extremes_3d(0, 3, 0, -1, columns);
  const auto s = summary();
  EXPECT_EQ(s[0], "");
  EXPECT_EQ(s[2], "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  const int t = line_starting(s, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_GE(t, 0);
  EXPECT_EQ(s[t + 2], "      PILE GROUP   DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   "
                      "ROT. Z,RAD");
  EXPECT_EQ(s[t + 3], "      **********  ***********  ***********  ***********  ***********  "
                      "***********  ***********");
  // Rows: 5 blanks, the group in 6, 5 blanks, values in 13 with 5 digits.
  EXPECT_EQ(s[t + 4].size(), 5u + 6u + 5u + 6u * 13u + 1u);
  EXPECT_EQ(s[t + 4].substr(0, 29), "          1            1.0000");
  EXPECT_EQ(numbers_of(s[t + 4]), std::vector<double>({1, 1, -2, 3, 0.5, 0, 9}));
  EXPECT_EQ(numbers_of(s[t + 5]), std::vector<double>({2, 4, -1, 2, 0.25, 1, 9}));
  EXPECT_EQ(s[t + 7], "");
  // Minima and maxima with the groups where they occur; ties keep the lower.
  EXPECT_EQ(s[t + 8].substr(0, 16), "       MINIMUM  ");
  EXPECT_EQ(numbers_of(s[t + 8].substr(16)), std::vector<double>({1, -2, 2, 0.25, -1, 8}));
  EXPECT_EQ(s[t + 9], "       Pile N.          1            1            2            2            3"
                      "            3");
  EXPECT_EQ(s[t + 9], rec::format("(5X,'  Pile N. ',4X,6(I6,7X),I7)", std::vector<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(numbers_of(s[t + 10].substr(16)), std::vector<double>({4, -1, 5, 0.5, 1, 9}));
  EXPECT_EQ(numbers_of(s[t + 11].substr(15)), std::vector<double>({2, 2, 3, 1, 2, 1}));

  // Reactions, global: record 2.
  const int r = line_starting(s, "       * PILE TOP REACTIONS *", t);
  ASSERT_GE(r, 0);
  EXPECT_EQ(s[r + 2], "      PILE GROUP   FOR. X,LBS   FOR. Y,LBS   FOR. Z,LBS MOM X,LBS-IN MOM Y,LBS-IN "
                      "MOM Z,LBS-IN");
  EXPECT_EQ(numbers_of(s[r + 8].substr(16)), std::vector<double>({10, -20, -30, 35, 50, 60}));
  EXPECT_EQ(numbers_of(s[r + 9].substr(15)), std::vector<double>({1, 2, 1, 3, 1, 1}));

  // The local tables: records 3 and 4, then the head stress alone.
  const int local = line_starting(s, "       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  ASSERT_GT(local, r);
  const int st = line_starting(s, "      PILE GROUP   STRESS,LBS/IN**2");
  ASSERT_GT(st, local);
  EXPECT_EQ(s[st + 1], "      **********  ****************");
  EXPECT_EQ(s[st + 2], "          1            100.00 ");
  EXPECT_EQ(s[st + 4], "          3            100.00 ");
  EXPECT_EQ(s[st + 6], "       MINIMUM         100.00 ");
  EXPECT_EQ(s[st + 7], "       Pile N.          1");
  EXPECT_EQ(s[st + 8], "       MAXIMUM         300.00 ");
  EXPECT_EQ(s[st + 9], "       Pile N.          2");
}

TEST_F(Extremes, AlongPileTablesShowTheFlaggedColumns) {
  write_blocks(three_blocks());
  int columns[25] = {};
  columns[1] = columns[10] = 1;  // columns 2 and 11
  print_group_extremes_3d(1, 3, 0, -1, columns);
  const auto s = summary();
  const int e = line_starting(s, "       * EFFECTS FOR LATERALLY LOADED PILE *   ");
  ASSERT_GE(e, 0);
  const int mn = line_starting(s, "       * MINIMUM VALUES AND LOCATIONS *", e);
  ASSERT_EQ(mn, e + 2);
  // The summary headings of the two columns.
  EXPECT_EQ(s[mn + 1], " ");
  EXPECT_EQ(s[mn + 2], "     PILE     DISPL.      MOMENT    ");
  EXPECT_EQ(s[mn + 5], "    ******  **********  **********  ");
  // Group rows: the minimum of column c over slots 4 .. 6 is scale (c + 4)
  // for a positive scale (at depth 0), scale (c + 6) for a negative one
  // (at depth 20).
  EXPECT_EQ(s[mn + 6], "        1       6.0000      15.000 ");
  EXPECT_EQ(s[mn + 7], "     x(IN)      0.0000      0.0000 ");
  EXPECT_EQ(numbers_of(s[mn + 8]), std::vector<double>({2, -16, -34}));
  EXPECT_EQ(s[mn + 9], "     x(IN)      20.000      20.000 ");
  EXPECT_EQ(s[mn + 12], "");
  EXPECT_EQ(s[mn + 13], "      Min.     -16.000     -34.000 ");
  EXPECT_EQ(s[mn + 14], "   Pile N.       2           2       ");
  const int mx = line_starting(s, "       * MAXIMUM VALUES AND LOCATIONS *", mn);
  ASSERT_GT(mx, mn);
  EXPECT_EQ(numbers_of(s[mx + 6]), std::vector<double>({1, 8, 17}));
  EXPECT_EQ(s[mx + 7], "     x(IN)      20.000      20.000 ");
  EXPECT_EQ(s[mx + 13], "      Max.      8.0000      17.000 ");
  EXPECT_EQ(s[mx + 14], "   Pile N.       1           1       ");
}

TEST_F(Extremes, ValuesPassThroughTheTextOfTheScratchFile) {
  // The scratch record keeps six digits (1.23465E-02, stored below the
  // half); the summary rounds that to five: 1.2346E-02, where the value
  // itself would give 1.2347E-02.
  std::vector<Block> b = three_blocks();
  b.resize(1);
  b[0].ug[0] = 0.01234650001;
  write_blocks(b);
  int columns[25] = {};
  print_extremes_kind_3d(1, 1, 0, 1, 0, 1, columns);
  const auto s = summary();
  const int t = line_starting(s, "          1");
  ASSERT_GE(t, 0);
  EXPECT_EQ(s[t].substr(16, 13), "   1.2346E-02");
  EXPECT_EQ(rec::format("(1P,E13.4)", 0.01234650001), "   1.2347E-02");
  // One group: the closing rows repeat it, group 1.
  EXPECT_EQ(s[t + 2].substr(16, 13), "   1.2346E-02");
  EXPECT_EQ(numbers_of(s[t + 3].substr(15)), std::vector<double>(6, 1.0));
}

TEST_F(Extremes, GroupsWithoutResultsAndMissingBlocksAreLeftOut) {
  // Group 1 without results: group 2 starts the extremes, which the
  // cleared zeros must not keep.
  std::vector<Block> b = three_blocks();
  begin_profile_blocks();
  rec::open(PROFILE_SCRATCH, run_file_names(SLOT_PROFILE_SCRATCH).view(), rec::Access::write);
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  ProfileTable t;
  for (int g : {2, 3}) {
    profile_block_for(g);
    const Block& x = b[g - 1];
    write_pile_top_block_3d(g, x.ug, x.pg, x.ul, x.pl, x.stress);
    for (int c = 1; c <= 25; ++c)
      for (int m = 4; m <= 6; ++m) t(m, c) = x.column_scale * (c + m);
    write_profile_table(g, 6, 3, 10.0, t);
  }
  EXPECT_EQ(end_profile_blocks(3), 1);
  rec::close(PROFILE_SCRATCH);
  int columns[25] = {};
  columns[0] = 1;
  print_extremes_kind_3d(1, 1, 0, 3, 0, -1, columns);
  print_extremes_kind_3d(3, 2, 0, 3, 0, -1, columns);
  // Four groups asked for, three blocks in the file: the table closes with
  // what it read.
  print_extremes_kind_3d(2, 3, 0, 4, 0, -1, columns);
  const auto s = summary();
  const int t1 = line_starting(s, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_GE(t1, 0);
  EXPECT_EQ(s[t1 + 4].substr(0, 11), "          2");
  EXPECT_EQ(s[t1 + 5].substr(0, 11), "          3");
  EXPECT_EQ(s[t1 + 6], "");
  EXPECT_EQ(numbers_of(s[t1 + 7].substr(16)), std::vector<double>({1, -2, 2, 0.25, -1, 8}));
  EXPECT_EQ(numbers_of(s[t1 + 8].substr(15)), std::vector<double>({3, 3, 2, 2, 3, 3}));
  const int mx = line_starting(s, "       * MAXIMUM VALUES AND LOCATIONS *");
  ASSERT_GE(mx, 0);
  EXPECT_EQ(s[mx + 6].substr(0, 9), "        2");
  EXPECT_EQ(s[mx + 8].substr(0, 9), "        3");
  EXPECT_EQ(s[mx + 11], "      Max.      3.5000 ");
  EXPECT_EQ(s[mx + 12], "   Pile N.       3       ");
  const int st = line_starting(s, "      PILE GROUP   STRESS");
  ASSERT_GE(st, 0);
  EXPECT_EQ(s[st + 2].substr(0, 11), "          2");
  EXPECT_EQ(s[st + 3].substr(0, 11), "          3");
  EXPECT_EQ(s[st + 4], "");
  EXPECT_EQ(s[st + 5], "       MINIMUM         100.00 ");
}

TEST_F(Extremes, MissingFileGivesTheClearedExtremes) {
  int columns[25] = {};
  columns[4] = 1;
  print_extremes_kind_3d(3, 1, 0, 2, 0, -1, columns);
  const auto s = summary();
  const int c = line_starting(s, "      Min.");
  ASSERT_GE(c, 0);
  EXPECT_EQ(s[c], "      Min.      0.0000 ");
  EXPECT_EQ(s[c + 1], "   Pile N.       1       ");
}

TEST_F(Extremes, ClosingGroupRowsAsGfortranWritesThem) {
  ORVEN_REQUIRE_GFORTRAN();
  const test::FortranRun f = test::run_fortran(
      "program p\n"
      "write(*,'(5X,''  Pile N. '',4X,6(I6,7X),I7)') 1, 22, 333, 4, 5, 6\n"
      "write(*,'(5X,''  Pile N. '',4X,6(I6,7X),I7)') 17\n"
      "write(*,'(5X,''  MINIMUM  '',$)')\n"
      "write(*,'(A)') 'x'\n"
      "end program\n");
  ASSERT_TRUE(f.compiled) << f.log;
  const auto want = test::text_lines(f.out);
  const int six[6] = {1, 22, 333, 4, 5, 6};
  const int one[1] = {17};
  EXPECT_EQ(rec::format("(5X,'  Pile N. ',4X,6(I6,7X),I7)", six), want[0]);
  EXPECT_EQ(rec::format("(5X,'  Pile N. ',4X,6(I6,7X),I7)", one), want[1]);
  EXPECT_EQ(rec::format("(5X,'  MINIMUM  ',$)") + "x", want[2]);
}

}  // namespace
}  // namespace orven
