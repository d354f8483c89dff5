// The status-file and run-log records of a whole run, compared with what
// gfortran writes for the same layouts and values in the same order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/tables/input_control.h"
#include "tests/run/driver_support.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using driver_test::add_case;
using driver_test::add_comb;
using driver_test::CaseSetup;
using driver_test::DriverFiles;
using driver_test::foundation;
using driver_test::SolveCall;

// A Fortran literal that reads back as exactly this double.
std::string dlit(double x) {
  // Formats with 17 digits after the point, enough for the double to round-trip, then swaps the
  // exponent letter to 'd' so Fortran reads it as double precision; 1.0 becomes
  // 1.00000000000000000d+00.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", x);
  std::string s = buf;
  s[s.find('e')] = 'd';
  return s;
}

// Builds the body of a Fortran program: one write per record group.
struct Oracle {
  // The Fortran unit every write goes to; it must match the file name given to fortran_output, as
  // 19 with fort.19.
  int unit;
  std::string body;
  // Each call appends one statement line: the layout sits between double quotes as the format, and
  // the value list follows after a space only when it is not empty.
  void write(const std::string& layout, const std::string& values = "") {
    body += "write(" + std::to_string(unit) + ",\"" + layout + "\")";
    if (!values.empty()) body += " " + values;
    body += "\n";
  }
  // The line is wrapped in single quotes without escaping, so it must not contain a single quote
  // itself.
  void text(const std::string& line) { write("(A)", "'" + line + "'"); }
};

// Declarations that open every oracle body; the title is 80 characters, which (20A4) writes as
// twenty four-character slices, and n1 to c2 are the names that the run-log headings write in A80
// fields.
const char* const DECLS =
    "character(len=80) :: t, n1, n2, n3, c1, c2\n"
    "integer :: k\n"
    "t = 'DRIVER TEST TITLE'\n"
    "n1 = 'FIRST 1'\nn2 = 'SKIPPED 2'\nn3 = 'SEARCH 3'\nc1 = 'COMB 1'\nc2 = 'COMB 2'\n";

// Every test reads the same run from SetUp: case 1 estimates flexibility at two levels, case 2 is
// flagged not to be analysed, case 3 searches, and there are two combinations, the second given 1
// as add_comb's extra argument.
class DriverLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVEN_REQUIRE_GFORTRAN();
    driver_test::reset_tables();
    const double kd[6] = {1.0E4, 2.0E3, 3.0E3, 1.0E5, 2.0E5, 3.0E5};
    driver_test::diagonal_foundation(kd);
    CaseSetup first;
    const double load[6] = {100, 20, 30, 4, 5, 6};
    std::copy(std::begin(load), std::end(load), first.load);
    first.option = 1;
    first.levels = {0.5, 1.0};
    first.name = "FIRST";
    add_case(first);
    CaseSetup skipped;
    skipped.not_analysed = 1;
    skipped.name = "SKIPPED";
    add_case(skipped);
    CaseSetup search;
    search.load[0] = 100;
    search.load[1] = 10;
    search.load[5] = 3;
    search.option = 11;
    search.levels = {1.0, 1, 2, 0, 0.004, 0, 0, 0, 0, 0.5, 4, 0, 0};
    search.name = "SEARCH";
    add_case(search);
    add_comb({{1, 1.0}, {3, 0.5}});
    add_comb({}, 1);
    ASSERT_EQ(files_.run(0), 0);
  }
  DriverFiles files_;
};

TEST_F(DriverLayout, StatusFileRecords) {
  const std::vector<SolveCall>& calls = foundation().calls;
  // Case 1 makes 6 DOFs × 2 levels = 12 solutions plus its total load, case 3 makes 3 search
  // solutions plus its total load, and combination 1 makes one: 18 in all, with nothing for case 2
  // or combination 2.
  ASSERT_EQ(calls.size(), 12u + 1u + 3u + 1u + 1u);
  Oracle o{19, DECLS};
  o.write("('COMPUTATION RESULTS')");
  o.write("(20A4)", "(t(4*k-3:4*k), k=1,20)");
  o.write("('LOAD CASES RESULTS ')");
  o.write("('LOAD CASE : ',I5)", "1");
  // DOF is the outer loop and level the inner one, which is the order of the recorded solutions.
  for (int p = 1; p <= 6; ++p)
    for (int lv = 1; lv <= 2; ++lv) {
      o.write("(6X,'DOF : ',I5,' POINT : ',I5)", std::to_string(p) + ", " + std::to_string(lv));
      o.text("    1 ANALYSIS COMPLETED");
    }
  o.write("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.text("    1 ANALYSIS COMPLETED");
  o.write("('LOAD CASE : ',I5)", "2");
  o.write("('       ANALYSIS TO NOT RUN   ')");
  o.write("('     9 ANALYSIS NOT PERFORMED')");
  o.write("('LOAD CASE : ',I5)", "3");
  // The point line of the search is written once, before its iterations, as point 1 of 1 with
  // factor 1.0.
  o.write("(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
          "1, 1, " + dlit(1.0));
  // Calls 0 to 11 are the flexibility points and call 12 is case 1's total load, so 13 to 15 are
  // the search iterations; their count and factor come from the recorded calls.
  for (int n = 13; n <= 15; ++n) {
    const SolveCall& c = calls[n];
    o.write("(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
            std::to_string(c.ts_count) + ", " + dlit(c.ts_current));
    o.text(c.ts_state_out == 2 ? "    10 ANALYSIS COMPLETED" : "    1 ANALYSIS COMPLETED");
  }
  // The last search iteration must leave state 0, so it writes the ordinary completion text.
  EXPECT_EQ(calls[15].ts_state_out, 0);
  o.write("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.text("    1 ANALYSIS COMPLETED");
  o.write("('LOAD COMBINATIONS RESULTS ')");
  o.write("('LOAD COMB. : ',I5)", "1");
  o.write("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.text("    1 ANALYSIS COMPLETED");
  o.write("('LOAD COMB. : ',I5)", "2");
  o.write("('       ANALYSIS TO NOT RUN   ')");
  o.write("('     9 ANALYSIS NOT PERFORMED')");
  // The comparison is of whole file contents, so spacing and record breaks must match too.
  EXPECT_EQ(files_.read("run.sts"), test::fortran_output(o.body, "fort.19"));
}

TEST_F(DriverLayout, RunLogRecords) {
  const std::vector<SolveCall>& calls = foundation().calls;
  ASSERT_EQ(calls.size(), 18u);
  Oracle o{10, DECLS};
  o.write("(/,/,/,5X,'COMPUTATION IS PROCEEDING......')");
  o.write("(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)", "1, n1");
  o.write("(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
  for (int p = 1; p <= 6; ++p)
    for (int lv = 1; lv <= 2; ++lv)
      o.write("(5X,'DOF : ',I5,' POINT : ',I5)", std::to_string(p) + ", " + std::to_string(lv));
  o.write("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.write("('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", "1, 3");
  o.write("(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)", "2, n2");
  o.write("(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
  o.write("(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)", "3, n3");
  o.write("(/,5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
          "1, 1, " + dlit(1.0));
  for (int n = 13; n <= 15; ++n) {
    const SolveCall& c = calls[n];
    o.write("(/,5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
            std::to_string(c.ts_count) + ", " + dlit(c.ts_current));
    std::string load;
    for (int i = 0; i < 6; ++i) load += (i ? ", " : "") + dlit(c.load[i]);
    o.write("(/,5X,'LOAD : ',6E13.5)", load);
    // The stand-in solver's own search line.
    const double e = std::fabs((c.disp[1] - c.ts_target) / c.ts_target);
    o.write("(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,"
            "' ERROR(%): ',F11.4)",
            dlit(c.disp[1]) + ", " + dlit(c.ts_target) + ", " + dlit(100.0 * e));
  }
  o.write("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.write("('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", "3, 3");
  o.write("(/,/,/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)", "1, c1");
  o.write("('     ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/,/)", "1, 2");
  o.write("(/,/,/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)", "2, c2");
  o.write("(5X,'NOTE: LOAD COMB WILL NOT BE ANALYZED')");

  // The search banner belongs to the stiffness-estimation routines.
  std::vector<std::string> log = files_.lines("run.log");
  // Starting at 1 keeps log[k - 1] valid; only the first banner and the blank record before it are
  // removed, because the oracle program does not write them.
  for (std::size_t k = 1; k < log.size(); ++k) {
    if (log[k] == "     * PILE CAP STIFFNESS ESTIMATION *" && log[k - 1].empty()) {
      log.erase(log.begin() + static_cast<long>(k) - 1, log.begin() + static_cast<long>(k) + 1);
      break;
    }
  }
  EXPECT_EQ(log, test::records(test::fortran_output(o.body, "fort.10")));
  // After the run the progress file holds only the started line of combination 2 of 2.
  EXPECT_EQ(files_.read("run.prg"),
            test::fortran_output("write(21,\"('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,"
                                 "' STARTED',/,/)\") 2, 2\n",
                                 "fort.21"));
}

// The iteration trace gets the case line of every analysed case, the
// total-load line after a flexibility estimation (not after a search) and
// the iteration lines of a search; nothing of the combinations.
TEST_F(DriverLayout, IterationTraceRecords) {
  // The run holds the same 18 solutions as in the other two tests, so indices 13 to 15 are again
  // the search iterations.
  const std::vector<SolveCall>& calls = foundation().calls;
  ASSERT_EQ(calls.size(), 18u);
  Oracle o{30, DECLS};
  o.write("('LOAD CASE : ',I5)", "1");
  o.write("(5X,'ANALYSIS DUE TO TOTAL LOAD')");
  o.write("('LOAD CASE : ',I5)", "3");
  // Only the iteration lines of the search go to the trace: there is no point line and no
  // total-load line for case 3.
  for (int n = 13; n <= 15; ++n)
    o.write("(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
            std::to_string(calls[n].ts_count) + ", " + dlit(calls[n].ts_current));
  EXPECT_EQ(files_.read("run.itr"), test::fortran_output(o.body, "fort.30"));
}

}  // namespace
}  // namespace orven
