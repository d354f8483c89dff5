/*
 * Checks the run-date block that date_time_stamp writes to the run log, the report and the
 * summary. The test fixture swaps in a clock that returns the global fixed_time, so each test sets
 * that value before calling stamp(). TearDown puts the clock back and resets the record units.
 * stamp() opens the three units afresh in a temporary directory, runs the stamp, closes the units
 * and reads each file back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/date_stamp.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

// A global, because the clock hook is a plain function and fixed_clock can read no other state.
LocalDateTime fixed_time;
LocalDateTime fixed_clock() { return fixed_time; }

using test::read_file;

// Five blanks and 73 dashes; the heading puts this rule above and below its title and ends with a
// blank line.
const std::string RULE = "     " + std::string(73, '-') + "\n";
const std::string HEADING =
    RULE + std::string(26, ' ') + "Time and Date of Analysis\n" + RULE + "\n";

class DateStamp : public ::testing::Test {
 protected:
  void SetUp() override { set_date_time_clock(fixed_clock); }
  void TearDown() override {
    set_date_time_clock(nullptr);
    // Without this reset, the next test's open of the same unit numbers would meet units still
    // held from this one.
    rec::reset_for_tests();
  }
  // Runs the stamp on freshly opened run log, report and summary, and
  // returns what each of them holds, in that order.
  std::array<std::string, 3> stamp() {
    const int units[] = {RUN_LOG, REPORT_FILE, SUMMARY_FILE};
    for (int u : units)
      EXPECT_TRUE(rec::open(u, (dir_ / std::to_string(u)).string(), rec::Access::write));
    date_time_stamp();
    std::array<std::string, 3> got;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(rec::close(units[i]));
      got[i] = read_file(dir_ / std::to_string(units[i]));
    }
    return got;
  }
  test::TempDir dir_{"date"};
};

TEST_F(DateStamp, SameBlockInRunLogReportAndSummary) {
  fixed_time = {2013, 3, 5, 9, 7, 3};
  const std::string want =
      HEADING + std::string(15, ' ') + "Date:  March 05, 2013     Time:  09:07:03\n";
  for (const std::string& got : stamp()) EXPECT_EQ(got, want);
}

TEST_F(DateStamp, EveryMonthByNameWithLeadingZeros) {
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    fixed_time = {1999 + m, m, m + 18, m + 11, 59, m - 1};
    char time[16];
    std::snprintf(time, sizeof time, "%02d:59:%02d", m + 11, m - 1);
    const std::string want = HEADING + std::string(15, ' ') + "Date:  " + names[m - 1] + " " +
                             std::to_string(m + 18) + ", " + std::to_string(1999 + m) +
                             "     Time:  " + time + "\n";
    EXPECT_EQ(stamp()[1], want) << m;
  }
  fixed_time = {2001, 12, 1, 0, 0, 0};
  EXPECT_EQ(stamp()[2], HEADING + std::string(15, ' ') +
                            "Date:  December 01, 2001     Time:  00:00:00\n");
}

TEST_F(DateStamp, NoMonthGivesTheHeadingAlone) {
  // Months outside 1..12 drop the date line and leave only the heading.
  for (int month : {0, 13, -1}) {
    fixed_time = {2013, month, 5, 9, 7, 3};
    for (const std::string& got : stamp()) EXPECT_EQ(got, HEADING) << month;
  }
}

TEST_F(DateStamp, SystemClockGivesADate) {
  const LocalDateTime t = system_local_time();
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.year, 2000);
  // With the hook cleared, the stamp reads the real clock, so only the heading prefix and the
  // "Date:" label can be checked.
  set_date_time_clock(nullptr);
  const std::string got = stamp()[0];
  EXPECT_EQ(got.rfind(HEADING, 0), 0u);
  EXPECT_NE(got.find("Date:  "), std::string::npos);
}

}  // namespace
}  // namespace orven
