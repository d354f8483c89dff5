// The echo inside a whole run through RARAZU: a fault found by the echo ends
// the run with its status, its warning in the report and the run log, and
// the status text of its code; the analysis does not start.

#include <gtest/gtest.h>

#include "core/status_codes.h"
#include "tests/run/echo/echo_test_support.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using namespace testing_echo;

// True when tail is a suffix of s. The size check runs first, so the start offset s.size() -
// tail.size() cannot wrap when tail is longer; an empty tail always matches.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Each row builds a deck with a single fault. The run must return that row's status and stop once
// the echo is done.
TEST(EchoRun, AFaultOfTheEchoEndsTheRunWithItsStatus) {
  struct Row {
    int status;
    const char* text;  // the run-log text of the code
    const char* warning;
    // A table heading that the echo prints before it reaches the fault.
    const char* last_table;
    // Text that the echo would print only after the fault, so it must not appear in the report.
    const char* absent;
  } rows[] = {
      {STATUS_INPUT_BAD_REFERENCE, "    INPUT DATA REFER TO AN ITEM THAT IS NOT DEFINED",
       "SECTION 6 (PILE GROUPS), GROUP 1: PILE PROP 4 NAMES NO PILE PROPERTY (1 TO 1)",
       "* TABLE C *", "* TABLE D *"},
      {STATUS_INPUT_BAD_VALUE, "    INPUT DATA HOLD A VALUE OUTSIDE ITS RANGE",
       "SECTION 3 (LOAD CASES), LOAD CASE 1: THE NUMBER OF STIFFNESS ROWS 11 IS NOT ALLOWED",
       "* TABLE C *", "LOAD CASE    :     1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.warning);
    Deck d;
    d.items = control_items(3);
    // Pile property 4 gives the bad-reference row its undefined item; the other row names property
    // 1, which exists.
    d.groups = {spatial_group(2, 2, r.status == STATUS_INPUT_BAD_REFERENCE ? 4 : 1, 0, 0, 0, 0,
                              90)};
    CaseSetup c;
    if (r.status == STATUS_INPUT_BAD_VALUE) {
      // Stiffness option 2 with eleven level rows is the row count that the value row's warning
      // rejects.
      c.stiff_option = 2;
      c.levels.assign(11, 0.5);
    }
    d.cases = {c};
    test::RunFixture f("echo-fault");
    f.write_names();
    f.write_input(d.text());
    EXPECT_EQ(f.run(), r.status);

    const std::string report = f.read_line_file(test::LINE_REPORT);
    // The warning block starts on a line of its own: a newline, the banner line, then five blanks
    // before the row's text.
    const std::string warning = std::string("\n     **** WARNING ****\n     ") + r.warning;
    const std::size_t at = report.find(warning);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_NE(report.find(r.last_table), std::string::npos);
    EXPECT_EQ(report.find(r.absent), std::string::npos);
    // Nothing of the analysis: the report ends with the warning.
    EXPECT_EQ(report.find("COMPUTATION RESULTS"), std::string::npos);
    // The first newline after the warning must be the report's last character, so nothing is
    // written after the warning line.
    EXPECT_EQ(report.find('\n', at + warning.size()), report.size() - 1);

    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(log.find(r.warning), std::string::npos);
    // The run log must end with the status text of the returned code.
    EXPECT_TRUE(ends_with(log, std::string(r.text) + "\n")) << log;
    // After a faulty run, every record unit from 1 to rec::MAX_UNIT must be closed.
    for (int unit = 1; unit <= rec::MAX_UNIT; ++unit) EXPECT_FALSE(rec::is_open(unit)) << unit;
  }
}

// A valid planar run in metric units with cap option 1 and nonzero cap dimensions, so TABLE B
// prints the embedded-cap note.
TEST(EchoRun, TheEchoOfARunComesAfterTheBannerAndDate) {
  Deck d;
  d.items = control_items(2, 2, 1);
  d.cap = "2.0 1.0 0.5\n";
  d.groups = {planar_group(1, 1, 0.0, 0.0, 5.0)};
  test::RunFixture f("echo-run");
  f.write_names();
  f.write_input(d.text());
  f.run();
  const std::string report = f.read_line_file(test::LINE_REPORT);
  const std::size_t date = report.find("Time and Date of Analysis");
  const std::size_t heading = report.find("*****     INPUT INFORMATION     *****");
  ASSERT_NE(date, std::string::npos);
  ASSERT_NE(heading, std::string::npos);
  EXPECT_LT(date, heading);
  EXPECT_NE(report.find("\n     UNITS SYSTEM  = METR\n"), std::string::npos);
  EXPECT_NE(report.find("\n     * PILE CAP IS EMBEDDED AND PASSIVE EARTH\n"), std::string::npos);
  // Connection code 1 of the single group prints as PIN, with one pile.
  EXPECT_NE(report.find("\n         1       PIN         1            1           0            0"
                        "            0\n"),
            std::string::npos);
  EXPECT_NE(report.find("     * TABLE E *   PILE GEOMETRY AND PROPERTIES "), std::string::npos);
}

}  // namespace
}  // namespace orven
