// When a load step of the plate is accepted: its increments must pass and
// its out-of-balance must have fallen below what drives the step. On a cap
// near a mechanism (the ordinary cap example made 1E-4 or 1E-6 m thick) the
// first iteration's displacement is so large that later increments are
// small beside it while the piles do not balance the load; such a step is
// not accepted, and the run takes the plate's failure path. Ordinary caps
// keep every step where the increments alone put it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/status_codes.h"
#include "plate/plate_model.h"
#include "plate/run.h"
#include "plate_fixture.h"
#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

using test::results::lines_of;

// The norms of an iteration without prescribed degrees of freedom: the
// out-of-balance is the whole right-hand side.
PlateIterationNorms norms(double rhs, double rrhs, double u = 0.0, double ru = 0.0) {
  PlateIterationNorms n;
  n.rhs = n.free_rhs = rhs;
  n.rrhs = n.free_rrhs = rrhs;
  n.u = u;
  n.ru = ru;
  return n;
}

PlateIterationNorms supported(double rhs, double rrhs, double support, double support_r, double u,
                              double ru) {
  PlateIterationNorms n = norms(rhs, rrhs, u, ru);
  n.support_rhs = support;
  n.support_rrhs = support_r;
  n.rhs = std::hypot(rhs, support);
  n.rrhs = std::hypot(rrhs, support_r);
  return n;
}

// The same iteration in other units: forces times f, lengths times l.
PlateIterationNorms in_units(PlateIterationNorms n, double f, double l) {
  n.rhs *= f;
  n.free_rhs *= f;
  n.support_rhs *= f;
  n.rrhs *= f * l;
  n.free_rrhs *= f * l;
  n.support_rrhs *= f * l;
  n.u *= l;
  n.d *= l;
  return n;
}

// Iterations as the plate log printed them; the step is accepted by the
// increments in every row.
TEST(PlateStepAcceptance, OutOfBalanceMustHaveFallenBelowWhatDrivesTheStep) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    PlateIterationNorms first, now;
    bool fallen;
  } rows[] = {
      {"ordinary cap, step 1 at its sixth iteration", norms(3.006e2, 0.0),
       norms(7.452e-3, 3.177e-3, 2.863e-3, 1.417e-3), true},
      {"ordinary cap, step 2: the moments out of balance grew from 2.9E-5, the whole fell",
       norms(3.006e2, 2.947e-5), norms(6.013e-3, 4.840e-3, 3.257e-3, 1.511e-3), true},
      {"1E-4 m cap, step 1 at its second iteration: the forces fell, the moments rose",
       norms(3.199e2, 0.0), norms(1.468e1, 2.060e2, 9.523e6, 2.119e7), false},
      {"1E-6 m cap, level 0.0625 at its third iteration: 1259 against 80",
       norms(7.997e1, 0.0), norms(1.259e3, 2.389e2, 2.380e12, 5.296e12), false},
      {"1E-4 m cap, step 2: both grew", norms(2.146e3, 8.631e2),
       norms(4.473e3, 1.675e3, 9.523e6, 2.119e7), false},
      {"out of balance fallen below a hundredth of the first iteration's", norms(5.0, 2.0),
       norms(4.0e-2, 1.0e-2, 1.0, 1.0), true},
      {"out of balance no larger than at the first iteration, but not a hundredth of it",
       norms(5.0, 2.0), norms(5.0, 2.0, 1.0, 1.0), false},
      // The other example, plate-cap.dat, with its cap 1E-4 m thick: the
      // out-of-balance of each step fell, by half or more, while the pile
      // heads then printed carried -992 kN of the 1200 kN down at level 0.5
      // and -4064 kN along Z where none was applied.
      {"1E-4 m cap of plate-cap.dat, step 1: 34.9 against 600, displacements of 1E7 m",
       norms(6.005e2, 0.0), norms(3.489e1, 2.109e2, 1.085e7, 2.484e7), false},
      {"1E-4 m cap of plate-cap.dat, step 2: 11420 against 20700", norms(2.070e4, 1.309e4),
       norms(1.142e4, 5.224e3, 1.085e7, 2.484e7), false},
      {"nothing to balance, nothing moved", norms(0.0, 0.0), norms(0.0, 0.0), true},
      {"a first out-of-balance of 0, then round-off below 1.0E-10", norms(0.0, 0.0),
       norms(9.0e-11, 9.0e-11, 1.0e-3, 1.0e-3), true},
      {"a first out-of-balance of 0, then a force above 1.0E-10", norms(0.0, 0.0),
       norms(2.0e-10, 0.0, 1.0e-3, 0.0), false},
      // Prescribed degrees of freedom: their reactions drive the step.
      {"a prescribed deflection: no load, the supports' reactions", norms(0.0, 0.0),
       supported(3.0e-9, 1.0e-9, 5.931e2, 0.0, 4.997e-3, 0.0), true},
      {"a cantilever's tip load, carried by its clamp", norms(8.839e-2, 0.0),
       supported(1.0e-6, 1.0e-6, 8.839e-2, 8.839e-1, 1.328e-3, 2.867e-4), true},
      {"a supported plate whose out-of-balance outgrows load and reactions", norms(1.0, 0.0),
       supported(5.0e1, 0.0, 2.0, 0.0, 1.0, 0.0), false},
      {"not a number", norms(1.0, 1.0), norms(std::nan(""), 0.0, 1.0, 1.0), false},
      {"infinite", norms(1.0, 1.0), norms(inf, 0.0, 1.0, 1.0), false},
      {"infinite from the first iteration on", norms(inf, 0.0), norms(inf, 0.0, 1.0, 1.0), false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(plate_residual_has_fallen(r.first, r.now), r.fallen);
    // The verdict holds in any units: inches and pounds, millimetres and
    // newtons. Thresholds of 1.0E-10 aside, which no unit change moves here.
    if (r.now.free_rhs > 1.0e-9 || r.now.free_rrhs > 1.0e-9) {
      for (auto [f, l] : {std::pair{224.8, 39.37}, std::pair{1000.0, 1000.0}})
        EXPECT_EQ(plate_residual_has_fallen(in_units(r.first, f, l), in_units(r.now, f, l)),
                  r.fallen)
            << f << " " << l;
    }
  }
}

// One attempt of a load step in the plate log: its step number and the
// increments of each iteration.
struct Attempt {
  int step = 0;
  std::vector<double> err1, err2;
};

std::vector<Attempt> attempts_of(const std::string& plate_log) {
  std::vector<Attempt> out;
  for (const std::string& l : lines_of(plate_log)) {
    if (l.rfind("STEP ", 0) == 0) {
      out.push_back({std::stoi(l.substr(5, 5)), {}, {}});
    } else if (l.rfind("ITER =", 0) == 0 && !out.empty()) {
      out.back().err1.push_back(std::stod(l.substr(l.find("ERR1 =") + 6, 11)));
    } else if (l.find(" ERR2 =") != std::string::npos && !out.empty()) {
      out.back().err2.push_back(std::stod(l.substr(l.find("ERR2 =") + 6, 11)));
    }
  }
  return out;
}

// A plate cap example (the ordinary cap unless named) with its cap
// thickness and cap iteration limit changed.
std::string ordinary_cap(const std::string& thickness, int iterations,
                         const std::string& example = "plate-cap-ordinary.dat",
                         const std::string& cap = "\n3.0 3.0 0.4 ") {
  std::string text =
      test::read_file(std::filesystem::path(ORVEN_SOURCE_DIR) / "examples" / example);
  auto at = text.find(cap);
  EXPECT_NE(at, std::string::npos);
  text.replace(at, cap.size(), "\n3.0 3.0 " + thickness + " ");
  const std::string limits = "0 0 0 1 0 50 100";
  for (at = text.find(limits); at != std::string::npos; at = text.find(limits, at + 1))
    text.replace(at, limits.size(), "0 0 0 1 0 " + std::to_string(iterations) + " 100");
  return text;
}

struct CapRun {
  int status = -1;
  std::string report, plate_log;
};

CapRun run_input(const std::string& text) {
  test::RunFixture run("steps");
  run.write_input(text);
  run.write_names();
  CapRun r;
  r.status = run.run();
  r.report = run.read_line_file(test::LINE_REPORT);
  r.plate_log = run.read_file(run.name(test::LINE_PLOT) + std::string(PLATE_LOG_ENDING));
  return r;
}

int count(const std::string& text, const std::string& what) { return test::occurrences(text, what); }

// The near-mechanism caps: every step that the increments accepted while the
// piles did not balance it (1E-4 m: step 1 of case 1, steps 1 and 2 of case
// 2; 1E-6 m: level 0.25 of case 1, level 0.0625 of case 2 at 1259 against
// 80) is refused, and
// the run ends by the plate's failure path: status 0, and for each case the
// warning that the plate does not reach the full load and that no step
// converged, with no pile results printed that the piles do not balance.
TEST(PlateStepAcceptance, NearMechanismStepsAreNotAccepted) {
  for (const char* thickness : {"1.0E-4", "1.0E-6"}) {
    SCOPED_TRACE(std::string("cap ") + thickness + " m thick");
    const CapRun r = run_input(ordinary_cap(thickness, 10));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.report, "THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH THE FULL LOAD"),
              2);
    EXPECT_EQ(count(r.report, "NO LOAD STEP CONVERGED: NO PILE RESULTS ARE PRINTED"), 2);
    EXPECT_EQ(count(r.report, "THE PILE RESULTS ARE THOSE OF LOAD LEVEL"), 0);
    // No attempt was followed by the next step: each was halved.
    const auto attempts = attempts_of(r.plate_log);
    ASSERT_FALSE(attempts.empty());
    for (const Attempt& a : attempts) {
      EXPECT_EQ(a.step, 1);
      EXPECT_EQ(a.err1.size(), 11u);  // the limit of 10, and one more
    }
    EXPECT_NE(r.plate_log.find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"),
              std::string::npos);
  }
  // The 1 m cap of the other example made 1E-4 m thick: its steps 1 and 2
  // of case 1 (and step 1 of case 2) were accepted with out-of-balances
  // that had fallen by no more than half, and their pile heads, printed
  // with status 0, did not balance the load. No step of it converges.
  const CapRun r = run_input(ordinary_cap("1.0E-4", 10, "plate-cap.dat", "\n3.0 3.0 1.0 "));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count(r.report, "NO LOAD STEP CONVERGED: NO PILE RESULTS ARE PRINTED"), 2);
  EXPECT_EQ(count(r.report, "THE PILE RESULTS ARE THOSE OF LOAD LEVEL"), 0);
  for (const Attempt& a : attempts_of(r.plate_log)) EXPECT_EQ(a.step, 1);
}

// The ordinary 0.4 m cap: every load step converges at its first attempt,
// at the first iteration (from the second) whose increments pass, as the
// increments alone would have it, and both cases reach the whole load.
TEST(PlateStepAcceptance, OrdinaryCapStepsEndWhereTheIncrementsPass) {
  const CapRun r = run_input(ordinary_cap("0.4", 50));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.report.find("WARNING"), std::string::npos);
  EXPECT_EQ(r.plate_log.find("error"), std::string::npos);
  const auto attempts = attempts_of(r.plate_log);
  ASSERT_FALSE(attempts.empty());
  int step = 0;
  for (const Attempt& a : attempts) {
    SCOPED_TRACE("step " + std::to_string(a.step));
    // Each step once: 1, 2, 3, 4, and again from 1 for a case after it.
    EXPECT_TRUE(a.step == step + 1 || a.step == 1);
    step = a.step;
    ASSERT_EQ(a.err1.size(), a.err2.size());
    ASSERT_GE(a.err1.size(), 2u);
    std::size_t passes = 1;
    while (passes < a.err1.size() && !(a.err1[passes] <= 1.0e-4 && a.err2[passes] <= 1.0e-4))
      ++passes;
    EXPECT_EQ(passes + 1, a.err1.size());
  }
  EXPECT_EQ(attempts.back().step, 4);
}

}  // namespace
}  // namespace orven
