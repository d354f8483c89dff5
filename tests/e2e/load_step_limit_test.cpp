// The step limit of a solution: each step whose projection (the steps begun
// before it plus the (1 - F) / DTCUR steps that the load not yet carried
// needs at least, F the last converged fraction, since a halved increment
// never grows again) exceeds MAX_LOAD_STEPS is given up before it begins (no
// STEP record, no iteration), with a warning of its own, through the outcome
// of a solution that stops short of the full load: the partial-load warning
// and line 2 after converged steps, line 3 when none converged, line 6 or 7
// when the last iteration failed on the piles or on a singular tangent. What
// can finish within the limit is never cut.
//
// On linear piles every step converges in two iterations whatever its load,
// so a tiny first increment ends at once, spatial and planar, and a first
// increment of 0.001 (1000 steps), of 0.0002 (5001 steps: the fractions,
// sums, fall short of the full load by a sliver) or of 0.01 halved three
// times (804 steps) carries the whole load. Piles that never close halve the
// first step until the projection ends it; a nonlinear pile whose steps stop
// converging near the end of its p-y curves halves its increment after
// converged steps until the projection ends it with a partial load.

#include <gtest/gtest.h>

#include <string>

#include "core/tables/tables.h"
#include "planar/cap_solver_work_2d.h"
#include "soil/user_py.h"
#include "spatial/cap_solver_work.h"
#include "spatial/lateral_pile_seam.h"
#include "spatial/load_steps.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/results_parsers.h"

namespace orven::e2e {
namespace {

constexpr const char* LIMIT_WARNING =
    "** WARNING **  THE LOAD STEPS END BEFORE THE FULL LOAD: AT THE CURRENT\n"
    "                    LOAD INCREMENT OF ";
constexpr const char* LIMIT_WARNING_END =
    " THE REST OF THE LOAD WOULD NEED\n"
    "                    MORE THAN 1000000 LOAD STEPS IN ALL\n";
constexpr const char* PARTIAL_WARNING = "ORVEN COULD NOT GET SOLUTION FOR 100% OF THE LOAD";

// The text from the last run-log line that begins a step, for a message.
std::string last_steps(const std::string& log) {
  const auto at = log.rfind("     STEP ");
  return at == std::string::npos ? log.substr(log.size() > 2000 ? log.size() - 2000 : 0)
                                 : log.substr(at > 1500 ? at - 1500 : 0);
}

// Replaces the one occurrence of mark in text.
void edit(std::string& text, const std::string& mark, const std::string& by) {
  ASSERT_EQ(count_of(text, mark), 1) << mark;
  text.replace(text.find(mark), mark.size(), by);
}

struct Stepping {
  bool planar;
  std::string dt, dtmin;
  int pile_iterations;  // of one laterally loaded pile
  int steps;            // steps made (run-log STEP lines)
  std::string outcome;  // the line of the status file
  std::string increment = {};  // the increment the warning names (empty: no warning)
};

std::ostream& operator<<(std::ostream& os, const Stepping& s) {
  return os << (s.planar ? "planar" : "spatial") << " DT " << s.dt << " DTMIN " << s.dtmin
            << " pile iterations " << s.pile_iterations;
}

// The input of a linear model whose one case runs with the given load steps
// and pile iterations.
std::string stepped_input(const Stepping& s) {
  Model m = s.planar ? planar_row(10) : four_pile_group(false);
  m.increments = 10;
  m.cases.resize(1);
  // Marks, replaced in the input text.
  m.cases[0].dt = 0.375;
  m.cases[0].max_iter_cap = 77;
  std::string input = input_text(m);
  edit(input, " 0.375 0.01\n", " " + s.dt + " " + s.dtmin + "\n");
  edit(input, " 77 100\n", " 100 " + std::to_string(s.pile_iterations) + "\n");
  return input;
}

void expect_steps(const RunResult& r, const Stepping& s) {
  ASSERT_EQ(r.status, 0) << last_steps(r.run_log);
  EXPECT_EQ(count_of(r.run_log, "     STEP "), s.steps) << last_steps(r.run_log);
  EXPECT_EQ(count_of(r.status_file, s.outcome), 1) << r.status_file;
  const int warned = s.increment.empty() ? 0 : 1;
  const std::string warning = LIMIT_WARNING + s.increment + LIMIT_WARNING_END;
  EXPECT_EQ(count_of(r.run_log, LIMIT_WARNING), warned);
  EXPECT_EQ(count_of(r.report, LIMIT_WARNING), warned);
  if (warned) {
    EXPECT_EQ(count_of(r.run_log, warning), 1) << last_steps(r.run_log);
    EXPECT_EQ(count_of(r.report, warning), 1);
  }
  EXPECT_EQ(count_of(r.report, "DOES NOT CONVERGE"), 0);
  const bool partial = s.outcome.find("SOLUTION AT") != std::string::npos;
  EXPECT_EQ(count_of(r.report, PARTIAL_WARNING), partial ? 1 : 0);
}

class LoadStepLimit : public testing::TestWithParam<Stepping> {};

TEST_P(LoadStepLimit, EndsWhereTheRestCannotBeCarriedAndNeverBefore) {
  const Stepping& s = GetParam();
  // Every step flushes the run log to disk three times.
  expect_steps(run_input(stepped_input(s), "step-limit", test::TempDir::Where::memory), s);
}

const std::string NONE_CONVERGED = "    3 NO CONVERGENCE ON PILE CAP";
const std::string COMPLETED = "    1 ANALYSIS COMPLETED";

INSTANTIATE_TEST_SUITE_P(
    Increments, LoadStepLimit,
    testing::Values(
        // Ends at the first step, before its STEP record. With 9.0E-7 the
        // solution would take 1111112 steps.
        Stepping{false, "4.9E-324", "1.0E-320", 100, 0, NONE_CONVERGED, " 4.941-324"},
        Stepping{false, "1.0E-300", "0.01", 100, 0, NONE_CONVERGED, " 1.000-300"},
        Stepping{false, "1.0E-9", "0.01", 100, 0, NONE_CONVERGED, " 1.000E-09"},
        Stepping{false, "9.0E-7", "0.01", 100, 0, NONE_CONVERGED, " 9.000E-07"},
        Stepping{true, "4.9E-324", "1.0E-320", 100, 0, NONE_CONVERGED, " 4.941-324"},
        Stepping{true, "9.0E-7", "0.01", 100, 0, NONE_CONVERGED, " 9.000E-07"},
        // 1000 steps; and 4000 projected at the first step, 4001 made, and
        // 5000 projected, 5001 made, since the fractions summed by
        // repeated addition stay just below 1.0 at the 4000th (5000th)
        // step. (The former projection, steps begun + (1 - TCUR) / DTCUR,
        // came to 5000.000000000001 at the 168th step of 0.0002 and gave
        // the solution up at 3.34 % under a limit of 5000.)
        Stepping{false, "0.001", "1.0E-4", 100, 1000, COMPLETED},
        Stepping{true, "0.001", "1.0E-4", 100, 1000, COMPLETED},
        Stepping{true, "2.5E-4", "1.0E-4", 100, 4001, COMPLETED},
        Stepping{false, "2.0E-4", "1.0E-4", 100, 5001, COMPLETED},
        // Piles that never close: the first step is halved from 0.5 on,
        // towards a tiny minimum. At the 20th step, 0.5 / 2^19, the
        // projection is 19 + 2^20 steps; the last iteration failed on the
        // piles, so the outcome is line 6.
        Stepping{false, "0.5", "1.0E-300", 1, 19, "    6 NO CONVERGENCE ON PILES   ", " 9.537E-07"},
        Stepping{true, "0.5", "1.0E-300", 1, 19, "    6 NO CONVERGENCE ON PILES   ", " 9.537E-07"}));

// The first three step attempts of the solution in hand meet piles whose
// springs change from one solve to the next, so that no pile closes; from
// then on the input curves give the springs.
void springs_unsettled_in_three_attempts(int group) {
  input_py_springs(group);
  const LoadSteps& s = analysis_type == 2 ? cap_solver_work_2d.steps : cap_solver_work_3d.steps;
  if (s.begun > 3) return;
  static int calls = 0;
  calls = calls + 1;
  if (calls % 2 == 0) return;
  for (int k = 4; k <= llp_geometry.tip; ++k) node_springs.es(k) = 2.0 * node_springs.es(k);
}

class ThreeFailedAttempts : public testing::TestWithParam<bool> {};

TEST_P(ThreeFailedAttempts, TheHalvedIncrementStillCarriesTheWholeLoad) {
  // DT 0.01 halved three times: 800 steps of 0.00125 after the three that
  // failed; their sum by repeated addition stays just below 1.0, so the
  // full load is the 801st step, 804 begun in all (the former limit of 500
  // cut this solution at 62 %).
  const Stepping s{GetParam(), "0.01", "1.0E-4", 100, 804, COMPLETED};
  const RunResult r = run_input(stepped_input(s), "three-halvings", test::TempDir::Where::memory,
                                springs_unsettled_in_three_attempts);
  expect_steps(r, s);
  const std::string fourth = "     STEP     1, TCUR     0.0013, DTCUR     0.0013";
  for (const std::string& step : {std::string("     STEP     1, TCUR     0.0100, DTCUR     0.0100"),
                                  std::string("     STEP     1, TCUR     0.0050, DTCUR     0.0050"),
                                  std::string("     STEP     1, TCUR     0.0025, DTCUR     0.0025"),
                                  fourth,
                                  std::string("     STEP   800, TCUR     1.0000, DTCUR     0.0013"),
                                  std::string("     STEP   801, TCUR     1.0000, DTCUR     0.0013")})
    EXPECT_EQ(count_of(r.run_log, step), 1) << step;
  // The piles failed in the first three attempts only.
  const auto from = r.run_log.find(fourth);
  EXPECT_NE(r.run_log.find("NO CLOSURE OF A LLP AFTER"), std::string::npos);
  EXPECT_EQ(r.run_log.find("NO CLOSURE OF A LLP AFTER", from), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SpatialAndPlanar, ThreeFailedAttempts, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "planar" : "spatial");
                         });

class LoadStepLimitNonlinear : public testing::TestWithParam<bool> {};

TEST_P(LoadStepLimitNonlinear, ARunOfHalvingsAfterConvergedStepsEndsWithAPartialLoad) {
  // One pile on p-y curves that end at 0.01 in and soften beyond 1E-4 in,
  // under a load that takes the head beyond the curves' end: four cap
  // iterations a step carry the first steps (after three halvings of the
  // first), then fail more and more often. The increment is halved after
  // converged steps (above a minimum of 1E-12) until the rest of the load
  // would need more than the limit.
  const bool planar = GetParam();
  Model m;
  m.planar = planar;
  m.piles = {Pile{}};
  m.py_reach = 0.01;
  m.py_softening = 0.2;
  m.tol_cap = m.tol_pile = 1.0e-9;
  Load y;
  y.hy = 3.0e4;
  Case c{"along Y", {y}};
  c.dt = 0.375;  // a mark
  c.max_iter_cap = 4;
  m.cases = {c};
  std::string input = input_text(m);
  edit(input, " 0.375 0.01\n", " 0.01 1.0E-12\n");
  const RunResult r = run_input(input, "nonlinear-limit", test::TempDir::Where::memory);
  ASSERT_EQ(r.status, 0) << last_steps(r.run_log);
  EXPECT_EQ(count_of(r.run_log, LIMIT_WARNING), 1) << last_steps(r.run_log);
  EXPECT_EQ(count_of(r.report, LIMIT_WARNING), 1);
  EXPECT_EQ(count_of(r.report, "DOES NOT CONVERGE"), 0);
  EXPECT_EQ(count_of(r.report, PARTIAL_WARNING), 1);
  EXPECT_EQ(count_of(r.status_file, "    2 SOLUTION AT "), 1) << r.status_file;
  // The step given up writes no STEP record: the last one is that of the
  // failed step before it, whose iterations the warning follows; nothing
  // of a step follows the warning.
  const auto warned = r.run_log.find(LIMIT_WARNING);
  ASSERT_NE(warned, std::string::npos);
  const auto last_step = r.run_log.rfind("     STEP ");
  ASSERT_LT(last_step, warned);
  EXPECT_EQ(count_of(r.run_log.substr(last_step, warned - last_step), "     ITERATION "), 5)
      << last_steps(r.run_log);
  EXPECT_EQ(r.run_log.find("     ITERATION ", warned), std::string::npos);
  // The outcome's tables carry the iteration count of that failed step (the
  // limit of four, plus one), planar as spatial.
  EXPECT_EQ(count_of(r.run_log, "NUMBER OF GLOBAL ITERATIONS =    5"), 1);
  EXPECT_EQ(count_of(r.report, planar ? "NUMBER OF ITERATIONS =   5" : "NUMBER OF GLOBAL ITERATIONS =    5"), 1);
}

INSTANTIATE_TEST_SUITE_P(SpatialAndPlanar, LoadStepLimitNonlinear, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "planar" : "spatial");
                         });

}  // namespace
}  // namespace orven::e2e
