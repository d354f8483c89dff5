// A solution begins at most MAX_LOAD_STEPS load steps. On linear piles
// every step converges in two iterations whatever its load, so a positive
// but tiny first increment would step for ever towards the full load: the
// solution ends at the limit with its own warning and the outcome of a
// solution that stops short of the full load (the partial-load warning and
// line 2), spatial and planar. A step whose piles never close, halved
// towards a tiny positive minimum, ends at the limit too, with line 3.

#include <gtest/gtest.h>

#include <string>

#include "spatial/load_steps.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/results_parsers.h"

namespace orven::e2e {
namespace {

struct Stepping {
  bool planar;
  std::string dt, dtmin;
  int pile_iterations;  // of one laterally loaded pile
  std::string outcome;  // the line of the status file
};

std::ostream& operator<<(std::ostream& os, const Stepping& s) {
  return os << (s.planar ? "planar" : "spatial") << " DT " << s.dt << " DTMIN " << s.dtmin;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The input of a model whose one case runs with the given load steps and
// pile iterations.
std::string stepped_input(const Stepping& s) {
  Model m = s.planar ? planar_row(10) : four_pile_group(false);
  m.increments = 10;
  m.cases.resize(1);
  // Marks, replaced in the input text.
  m.cases[0].dt = 0.375;
  m.cases[0].max_iter_cap = 77;
  std::string input = input_text(m);
  const std::pair<std::string, std::string> edits[] = {
      {" 0.375 0.01\n", " " + s.dt + " " + s.dtmin + "\n"},
      {" 77 100\n", " 100 " + std::to_string(s.pile_iterations) + "\n"}};
  for (const auto& [mark, text] : edits) {
    EXPECT_EQ(count_of(input, mark), 1) << mark;
    input.replace(input.find(mark), mark.size(), text);
  }
  return input;
}

class LoadStepLimit : public testing::TestWithParam<Stepping> {};

TEST_P(LoadStepLimit, EndsAtTheLimitWithTheOutcomeOfAPartialLoad) {
  const Stepping& s = GetParam();
  // Every step flushes the run log to disk three times.
  const RunResult r = run_input(stepped_input(s), "step-limit", test::TempDir::Where::memory);
  ASSERT_EQ(r.status, 0) << r.run_log.substr(r.run_log.size() > 3000 ? r.run_log.size() - 3000 : 0);
  EXPECT_EQ(count_of(r.run_log, "     STEP "), MAX_LOAD_STEPS);
  const std::string limit = "THE LOAD STEPS END AT THEIR LIMIT OF   500 STEPS";
  EXPECT_EQ(count_of(r.run_log, limit), 1);
  EXPECT_EQ(count_of(r.report, limit), 1);
  EXPECT_EQ(count_of(r.report, "DOES NOT CONVERGE"), 0);
  EXPECT_EQ(count_of(r.status_file, s.outcome), 1) << r.status_file;
  const bool partial = s.outcome.find("SOLUTION AT") != std::string::npos;
  EXPECT_EQ(count_of(r.report, "ORVEN COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), partial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    TinyIncrements, LoadStepLimit,
    testing::Values(
        Stepping{false, "4.9E-324", "1.0E-320", 100, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"},
        Stepping{false, "1.0E-300", "0.01", 100, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"},
        Stepping{false, "1.0E-9", "0.01", 100, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"},
        Stepping{false, "1.0E-4", "0.01", 100, "    2 SOLUTION AT     5.00 % OF THE TOTAL LOAD"},
        Stepping{true, "4.9E-324", "1.0E-320", 100, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"},
        Stepping{true, "1.0E-4", "0.01", 100, "    2 SOLUTION AT     5.00 % OF THE TOTAL LOAD"},
        // Piles that never close: no step converges, and the halving goes
        // on far below DT.
        Stepping{false, "0.5", "1.0E-300", 1, "    6 NO CONVERGENCE ON PILES   "},
        Stepping{true, "0.5", "1.0E-300", 1, "    6 NO CONVERGENCE ON PILES   "}));

}  // namespace
}  // namespace orven::e2e
