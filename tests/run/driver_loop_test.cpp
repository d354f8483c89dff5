// The loop over load cases and combinations: the p-y flag of every
// solution, the control words, stop requests, solver faults, cases not
// analysed and a run without cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/run_files.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/run_state.h"
#include "tests/run/driver_support.h"

namespace orven {
namespace {

using driver_test::add_case;
using driver_test::add_comb;
using driver_test::CaseSetup;
using driver_test::DriverFiles;
using driver_test::foundation;
using driver_test::SolveCall;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool any_containing(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The title as (20A4) writes it.
const std::string TITLE = std::string("DRIVER TEST TITLE") + std::string(63, ' ');

CaseSetup simple_case(double x = 100.0) {
  CaseSetup s;
  s.load[0] = x;
  s.load[1] = 10.0;
  s.load[5] = 3.0;
  return s;
}

class DriverLoop : public ::testing::Test {
 protected:
  void SetUp() override { driver_test::reset_tables(); }
  const std::vector<SolveCall>& calls() const { return foundation().calls; }
  DriverFiles files_;
};

// The p-y flag is 0 until the solution whose running number is NLC + NCOMB
// and the saved KPYOP from there on; every solution itself runs with kpyop
// 0, and kpyop is the saved value again for the curve phases, then 0 when
// it was 1.
TEST_F(DriverLoop, PyFlagOfEverySolution) {
  struct Row {
    const char* what;
    int analysis;
    int cases;
    int combs;
    int saved;
    std::vector<int> flags;
    int kpyop_after;
  };
  const Row rows[] = {
      {"two cases, spatial", 3, 2, 0, 1, {0, 1}, 0},
      {"two cases, planar", 2, 2, 0, 1, {0, 1}, 0},
      {"two cases and a combination", 3, 2, 1, 1, {0, 0, 0}, 0},
      {"combinations only", 3, 0, 2, 1, {0, 1}, 0},
      {"curves only", 3, 2, 0, -1, {0, -1}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    driver_test::reset_tables();
    analysis_type = row.analysis;
    for (int i = 0; i < row.cases; ++i) add_case(simple_case());
    for (int j = 0; j < row.combs; ++j) add_comb({});
    DriverFiles files;
    ASSERT_EQ(files.run(row.saved), 0);
    ASSERT_EQ(calls().size(), row.flags.size());
    for (std::size_t n = 0; n < calls().size(); ++n) {
      EXPECT_EQ(calls()[n].py_flag, row.flags[n]) << n;
      EXPECT_EQ(calls()[n].kpyop, 0) << n;
      EXPECT_EQ(calls()[n].solver, row.analysis);
    }
    EXPECT_EQ(kpyop, row.kpyop_after);
    EXPECT_EQ(kflag, 0);
  }
}

// The spatial solver leaves the p-y flag in kpyop; in a last case with a
// search the next solution must still run with kpyop 0.
TEST_F(DriverLoop, AnalysisSolutionsRunWithKpyopZero) {
  CaseSetup setup = simple_case();
  setup.option = 12;
  setup.levels = {0.5, 1.0, 0, 2, 0, 0.01, 0, 0, 0, 0, 1, 5, 0, 0};
  add_case(setup);
  ASSERT_EQ(files_.run(1), 0);
  ASSERT_EQ(calls().size(), 3u);
  for (const SolveCall& c : calls()) {
    EXPECT_EQ(c.py_flag, 1);
    EXPECT_EQ(c.kpyop, 0);
  }
  EXPECT_EQ(kpyop, 0);
}

// The control words of every case and combination, the reduction factors,
// the combination's load and the first-solution count of the envelopes.
TEST_F(DriverLoop, ControlWordsAndLoadsOfCasesAndCombinations) {
  add_case(simple_case(100.0));
  add_case(simple_case(40.0));
  add_comb({{1, 1.5}, {2, 2.0}});
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(calls()[0].max_iter, 100);
  EXPECT_EQ(calls()[0].tolerance, 1.0E-5);
  EXPECT_EQ(calls()[1].tolerance, 2.0E-5);
  EXPECT_EQ(calls()[0].bending_rf, 1.0);
  EXPECT_EQ(calls()[2].bending_rf, 0.75);
  EXPECT_EQ(calls()[2].max_iter, 201);
  EXPECT_EQ(calls()[2].comb, 1);
  EXPECT_EQ(calls()[0].comb, 0);
  EXPECT_EQ(calls()[2].current_comb, 1);
  EXPECT_EQ(calls()[1].current_comb, 0);
  EXPECT_EQ(calls()[2].case_no, 1);
  EXPECT_EQ(calls()[2].stiff_option, 0);
  EXPECT_EQ(calls()[2].load[0], 1.5 * 100.0 + 2.0 * 40.0);
  EXPECT_EQ(calls()[2].load[1], 1.5 * 10.0 + 2.0 * 10.0);
  EXPECT_EQ(calls()[2].load[5], 1.5 * 3.0 + 2.0 * 3.0);
  // 1 before the first solution of each loop; the solver raises it.
  EXPECT_EQ(calls()[0].env_first_flag, 1);
  EXPECT_EQ(calls()[1].env_first_flag, 2);
  EXPECT_EQ(calls()[2].env_first_flag, 1);
  for (const SolveCall& c : calls()) {
    EXPECT_EQ(c.eqv_open, c.comb == 0);
    EXPECT_EQ(c.matrix_open, c.comb == 0);
  }
  EXPECT_EQ(profile_output.shear_rf, 0.5);
}

// A stop request found after case 2 of 5: status 4, nothing of cases 3 to
// 5 or of the combinations, the stiffness-matrix file closed.
TEST_F(DriverLoop, StopAfterTheSecondOfFiveCases) {
  for (int i = 0; i < 5; ++i) add_case(simple_case());
  add_comb({{1, 1.0}});
  foundation().stop_after_call = 2;
  ASSERT_EQ(files_.run(0), 4);
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_FALSE(files_.stiffness_matrix_left_open);
  EXPECT_FALSE(files_.curve_scratch_left_open);

  const auto log = files_.lines("run.log");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "     ANALYSIS FOR LOAD CASE   2/  5 FINISHED");
  EXPECT_EQ(log[log.size() - 2], "");
  EXPECT_EQ(log.back(), "");
  for (const char* file : {"run.log", "run.out", "run.sts", "run.sht", "run.css"}) {
    EXPECT_FALSE(any_containing(files_.read(file), "LOAD CASE :     3")) << file;
    EXPECT_FALSE(any_containing(files_.read(file), "COMB")) << file;
  }
  const auto status = files_.lines("run.sts");
  EXPECT_EQ(status.back(), "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(files_.lines("run.prg"),
            (std::vector<std::string>{"- ANALYSIS FOR LOAD CASE   2/  5 FINISHED", "", ""}));
}

// A stop request before the first case, and one found in the combination
// loop.
TEST_F(DriverLoop, StopBeforeTheFirstCaseAndInTheCombinations) {
  add_case(simple_case());
  add_comb({{1, 1.0}});
  add_comb({{1, 2.0}});
  files_.write("run.stp", "1\n");
  ASSERT_EQ(files_.run(0), 4);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(files_.lines("run.sts"),
            (std::vector<std::string>{"COMPUTATION RESULTS", TITLE}));
  EXPECT_FALSE(files_.stiffness_matrix_left_open);

  driver_test::reset_tables();
  add_case(simple_case());
  add_comb({{1, 1.0}});
  add_comb({{1, 2.0}});
  DriverFiles files;
  foundation().stop_after_call = 2;
  ASSERT_EQ(files.run(0), 4);
  EXPECT_EQ(calls().size(), 2u);
  const auto log = files.lines("run.log");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "     ANALYSIS FOR LOAD COMB.   1/  2 FINISHED");
  EXPECT_FALSE(any_containing(files.read("run.sts"), "LOAD COMB. :     2"));
}

// A fault status from a solver ends the driver with it at once; the units
// the driver holds are closed.
TEST_F(DriverLoop, SolverFaultEndsTheDriver) {
  CaseSetup setup = simple_case();
  setup.option = 1;
  setup.levels = {0.5, 1.0};
  add_case(setup);
  add_case(simple_case());
  add_comb({{1, 1.0}});
  foundation().fault_call = 2;
  foundation().fault_status = 22;
  ASSERT_EQ(files_.run(0), 22);
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_FALSE(files_.stiffness_matrix_left_open);
  EXPECT_FALSE(files_.curve_scratch_left_open);
  EXPECT_FALSE(any_containing(files_.read("run.log"), "FINISHED"));
  EXPECT_FALSE(any_containing(files_.read("run.sts"), "LOAD CASE :     2"));
}

// A case flagged not to be analysed gets its headings, the note and the two
// status lines only; the first case still writes the summary banners.
TEST_F(DriverLoop, CaseNotAnalysed) {
  CaseSetup skipped = simple_case();
  skipped.not_analysed = 1;
  skipped.option = 3;
  skipped.levels = {1.0};
  add_case(skipped);
  add_case(simple_case());
  add_comb({{2, 1.0}}, 1);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].case_no, 2);

  EXPECT_EQ(files_.lines("run.css"),
            (std::vector<std::string>{"", "", "     * TABLE L *   COMPUTATION ON PILE CAP", "", "",
                                      "                 *****     LOAD CASES RESULTS      *****",
                                      "", "     LOAD CASE :     2", "", "",
                                      "                 *****     LOAD COMBINATIONS RESULTS      *****"}));
  const auto status = files_.lines("run.sts");
  const std::vector<std::string> expected_status = {
      "COMPUTATION RESULTS",           TITLE,
      "LOAD CASES RESULTS ",           "LOAD CASE :     1",
      "       ANALYSIS TO NOT RUN   ",  "     9 ANALYSIS NOT PERFORMED",
      "LOAD CASE :     2",             "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",      "LOAD COMBINATIONS RESULTS ",
      "LOAD COMB. :     1",            "       ANALYSIS TO NOT RUN   ",
      "     9 ANALYSIS NOT PERFORMED"};
  EXPECT_EQ(status, expected_status);
  const std::string log = files_.read("run.log");
  EXPECT_TRUE(any_containing(log, "     NOTE: LOAD CASE WILL NOT BE ANALYZED"));
  EXPECT_TRUE(any_containing(log, "     NOTE: LOAD COMB WILL NOT BE ANALYZED"));
  EXPECT_FALSE(any_containing(log, "LOAD CASE   1/  2 FINISHED"));
  EXPECT_TRUE(any_containing(log, "LOAD CASE   2/  2 FINISHED"));
  EXPECT_FALSE(any_containing(log, "FLEXIBILITY"));
}

// The search state belongs to the search points of its case: the total
// load, the next case and the combinations are ordinary solutions.
TEST_F(DriverLoop, SearchStateEndsWithItsPoints) {
  CaseSetup search = simple_case();
  search.option = 12;
  search.levels = {1.0, 1, 2, 0, 0.001, 0, 0, 0, 0, 1, 5, 0, 0};
  add_case(search);
  add_case(simple_case());
  add_comb({{1, 1.0}});
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 3u + 1u + 1u + 1u);
  for (std::size_t n = 0; n < calls().size(); ++n) EXPECT_EQ(calls()[n].ts_active, n < 3 ? 1 : 0);
}

// A scratch file that cannot be opened ends the run with its warning and
// status, the units of the case loop closed.
TEST_F(DriverLoop, ScratchFileThatCannotBeOpened) {
  struct Row {
    int slot;
    int solutions;
  };
  for (const Row& row : {Row{SLOT_STIFFNESS_MATRIX_FILE, 0}, Row{SLOT_POINT_RESULTS_SCRATCH, 0},
                         Row{SLOT_CURVE_RESULTS_SCRATCH, 0}, Row{SLOT_EQV_STIFFNESS_FILE, 0}}) {
    SCOPED_TRACE(row.slot);
    driver_test::reset_tables();
    CaseSetup setup = simple_case();
    setup.option = 1;
    setup.levels = {1.0};
    add_case(setup);
    DriverFiles files;
    const std::string name = files.path("no-such-folder/scratch");
    run_file_names(row.slot).set(name);
    ASSERT_EQ(files.run(0), STATUS_RUN_FILE_OPEN_FAULT);
    EXPECT_EQ(static_cast<int>(calls().size()), row.solutions);
    EXPECT_TRUE(any_containing(files.read("run.log"), "THIS FILE CANNOT BE OPENED: " + name));
    EXPECT_TRUE(any_containing(files.read("run.out"), "THIS FILE CANNOT BE OPENED: " + name));
    EXPECT_FALSE(files.stiffness_matrix_left_open);
    EXPECT_FALSE(files.curve_scratch_left_open);
  }
}

// No cases and no combinations: the banners, the stiffness-matrix file
// opened and closed, and the curve phases with kpyop restored.
TEST_F(DriverLoop, NoCasesAndNoCombinations) {
  case_env_switch = 1;
  comb_env_switch = 1;
  ASSERT_EQ(files_.run(-1), 0);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(files_.lines("run.sts"),
            (std::vector<std::string>{"COMPUTATION RESULTS", TITLE}));
  EXPECT_EQ(files_.lines("run.sht"),
            (std::vector<std::string>{"** COMPUTATION RESULTS **", TITLE}));
  EXPECT_EQ(files_.lines("run.log"),
            (std::vector<std::string>{"", "", "", "     COMPUTATION IS PROCEEDING......"}));
  const auto report = files_.lines("run.out");
  EXPECT_TRUE(contains(report, "                 *****     COMPUTATION RESULTS     *****"));
  EXPECT_TRUE(contains(report, "     " + TITLE));
  // The report goes on with TABLE N (kpyop -1), which the summary has not.
  const auto summary = files_.lines("run.sum");
  ASSERT_LE(summary.size(), report.size());
  EXPECT_TRUE(std::equal(summary.begin(), summary.end(), report.begin()));
  EXPECT_TRUE(contains(report, "     * TABLE N *   PRINTED P-Y CURVES"));
  EXPECT_FALSE(files_.stiffness_matrix_left_open);
  EXPECT_TRUE(rec::open(STIFFNESS_MATRIX_FILE, files_.path("run.stm"), rec::Access::read));
  rec::close(STIFFNESS_MATRIX_FILE);
  EXPECT_EQ(kpyop, -1);
}

}  // namespace
}  // namespace orven
