// The driver inside a whole run through RARAZU: a stop request found after
// the second of five load cases, with the stop texts of the run frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/driver.h"
#include "run/entry.h"
#include "tests/run/driver_support.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using driver_test::foundation;

// A spatial run without pile groups, properties or soil and with five
// load cases of one concentrated load each, no combinations.
std::string five_case_input() {
  std::string s =
      "FIVE CASES\n"
      "SECOND TITLE LINE\n"
      "CONTROL ITEMS\n"
      "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "PILE CAP\n"
      "10.0 10.0 2.0\n"
      "LOAD CASES\n"
      "5 0 0 0 0\n";
  for (int i = 1; i <= 5; ++i) {
    s += "0 0 0 1 0 100 100\n";
    s += "1.0E-5 1.0E-5 1.0 0.01\n";
    s += "CASE " + std::to_string(i) + "\n";
    s += "1 0 0 0 0 0 0\n";
    s += "0 1 1.0 0 0.0 0.0 0 0\n";
    s += "0\n";
    s += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    s += "1\n";
    s += std::to_string(100 * i) + " 10 0 0 0 0 0 0 0\n";
    s += "0\n";
    s += "0\n";
  }
  s +=
      "LOAD COMBINATIONS\n"
      "0 0 0 0 0\n"
      "DISTRIBUTED LOAD SETS\n"
      "0\n"
      "PILE GROUPS\n"
      "0\n"
      "PILE PROPERTIES\n"
      "0\n"
      "CROSS SECTIONS\n"
      "0\n"
      "SOIL LAYERS\n"
      "0\n";
  return s;
}

struct HookGuard {
  HookGuard() {
    solver_hooks() = SolverHooks{&driver_test::linear_solve_2d, &driver_test::linear_solve_3d};
  }
  ~HookGuard() { reset_solver_hooks(); }
};

TEST(DriverEntry, StopAfterTheSecondOfFiveCases) {
  driver_test::reset_tables();
  foundation().stop_after_call = 2;
  test::RunFixture run("driver-entry");
  run.write_names();
  run.write_input(five_case_input());
  int status = -1;
  {
    HookGuard hooks;
    status = run.run();
  }
  ASSERT_EQ(status, 4) << run.read_line_file(test::LINE_RUN_LOG);
  ASSERT_EQ(foundation().calls.size(), 2u);
  EXPECT_EQ(foundation().calls[1].load[0], 200.0);

  const auto log = test::records(run.read_line_file(test::LINE_RUN_LOG));
  const std::string finished = "     ANALYSIS FOR LOAD CASE   2/  5 FINISHED";
  auto at = std::find(log.begin(), log.end(), finished);
  ASSERT_NE(at, log.end());
  // After the finishing line only the status text of the stop.
  const std::vector<std::string> rest(at + 1, log.end());
  std::vector<std::string> expected = {"", ""};  // the end of the finishing line
  for (const std::string& r : test::records(test::fortran_output(
           "write(10,*) '    '\nwrite(10,*) '     *** ANALYSIS STOPPED BY USER ***'\n", "fort.10")))
    expected.push_back(r);
  EXPECT_EQ(rest, expected);

  const std::string report = run.read_line_file(test::LINE_REPORT);
  EXPECT_NE(report.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  EXPECT_EQ(report.find("LOAD CASE :     3"), std::string::npos);
  const std::string summary = run.read_line_file(test::LINE_SUMMARY);
  EXPECT_NE(summary.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  const auto status_lines = test::records(run.read_line_file(test::LINE_STATUS));
  ASSERT_FALSE(status_lines.empty());
  EXPECT_EQ(status_lines.back(), "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(run.read_line_file(test::LINE_STATUS).find("LOAD CASE :     3"), std::string::npos);
}

}  // namespace
}  // namespace orven
