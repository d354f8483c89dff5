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

// The same iteration at a level whose external loads have the norms load
// and load_r.
PlateIterationNorms carrying(PlateIterationNorms n, double load, double load_r) {
  n.load_rhs = load;
  n.load_rrhs = load_r;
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
  n.load_rhs *= f;
  n.rrhs *= f * l;
  n.free_rrhs *= f * l;
  n.support_rrhs *= f * l;
  n.load_rrhs *= f * l;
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
    bool rounding = false;  // the step adds only the rounding of the summed fractions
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
      {"out of balance fallen to 6 % of the first iteration's, not a hundredth", norms(5.0, 2.0),
       norms(0.3, 0.12, 1.0, 1.0), false},
      // The other example, plate-cap.dat, with its cap 1E-4 m thick: the
      // out-of-balance of each step fell, by half or more, while the pile
      // heads then printed carried -992 kN of the 1200 kN down at level 0.5
      // and -4064 kN along Z where none was applied.
      {"1E-4 m cap of plate-cap.dat, step 1: 34.9 against 600, displacements of 1E7 m",
       norms(6.005e2, 0.0), norms(3.489e1, 2.109e2, 1.085e7, 2.484e7), false},
      {"1E-4 m cap of plate-cap.dat, step 2: 11420 against 20700", norms(2.070e4, 1.309e4),
       norms(1.142e4, 5.224e3, 1.085e7, 2.484e7), false},
      {"nothing to balance, nothing moved", norms(0.0, 0.0), norms(0.0, 0.0), true},
      // An out-of-balance of 1.0E-10 of what the step carries is the
      // rounding of the sums that balance it, in any units.
      {"a first out-of-balance of 0, then round-off below 1.0E-10 of the load carried",
       norms(0.0, 0.0), carrying(norms(9.0e-11, 9.0e-11, 1.0e-3, 1.0e-3), 1.0, 1.0), true},
      {"a first out-of-balance of 0, then a force above 1.0E-10 of the load carried",
       norms(0.0, 0.0), carrying(norms(2.0e-10, 0.0, 1.0e-3, 0.0), 1.0, 0.0), false},
      {"a first out-of-balance of 0, then 9E-11 where no load is carried", norms(0.0, 0.0),
       norms(9.0e-11, 9.0e-11, 1.0e-3, 1.0e-3), false},
      // DT 0.1: ten steps sum to 0.9999999999999999, and an eleventh of
      // 1E-16 of the load follows, whose first out-of-balance is what the
      // tenth left. The English four shafts (in, lbs) under a flexible cap,
      // both cases at the eleventh step's second iteration, where the
      // out-of-balance of 1E-7 lbs of 2.4E6 cannot fall further: it is the
      // rounding of the sums, beside the load carried.
      {"four shafts, case 1, DT 0.1, the eleventh step", norms(1.884e-7, 3.183e-7),
       carrying(norms(8.320e-8, 2.915e-7, 1.867e-12, 9.453e-17), 2.402082e6, 0.0), true, true},
      {"four shafts, case 2, DT 0.1, the eleventh step", norms(2.553e-7, 4.265e-7),
       carrying(norms(1.368e-7, 4.734e-7, 2.647e-12, 9.309e-16), 1.606487e6, 1.730665e7), true,
       true},
      {"four shafts, case 1, DT 0.1, the eleventh step judged as any step",
       norms(1.884e-7, 3.183e-7),
       carrying(norms(8.320e-8, 2.915e-7, 1.867e-12, 9.453e-17), 2.402082e6, 0.0), true},
      {"four shafts, case 1, DT 0.1, the eleventh step with nothing carried",
       norms(1.884e-7, 3.183e-7), norms(8.320e-8, 2.915e-7, 1.867e-12, 9.453e-17), false, true},
      // The same in SI (m, kN): the ordinary cap's eleventh step, whose
      // out-of-balance fell a hundredfold from the tenth's.
      {"ordinary cap, case 1, DT 0.1, the eleventh step", norms(1.493e-8, 9.319e-9),
       carrying(norms(1.540e-10, 1.035e-10, 6.890e-13, 1.429e-13), 2.002540e3, 7.211103e2), true,
       true},
      // What the step before left drives a step of rounding alone, and so
      // does the load it carries: one that halves passes, while an ordinary
      // step that only halves does not.
      {"a step of rounding alone whose out-of-balance halves", norms(1.0e-3, 0.0),
       carrying(norms(5.0e-4, 0.0, 1.0e-3, 0.0), 1.0e3, 0.0), true, true},
      {"an ordinary step whose out-of-balance halves beside the same load", norms(1.0e-3, 0.0),
       carrying(norms(5.0e-4, 0.0, 1.0e-3, 0.0), 1.0e3, 0.0), false},
      {"a step of rounding alone whose out-of-balance stays at a tenth of the load",
       norms(1.0e2, 0.0), carrying(norms(1.0e2, 0.0, 1.0e-3, 0.0), 1.0e3, 0.0), false, true},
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
    EXPECT_EQ(plate_residual_has_fallen(r.first, r.now, r.rounding), r.fallen);
    // The verdict holds in any units: inches and pounds, millimetres and
    // newtons, and back from inches and pounds to metres and kilonewtons.
    for (auto [f, l] : {std::pair{224.8, 39.37}, std::pair{1000.0, 1000.0},
                        std::pair{1.0 / 224.8, 1.0 / 39.37}})
      EXPECT_EQ(plate_residual_has_fallen(in_units(r.first, f, l), in_units(r.now, f, l),
                                          r.rounding),
                r.fallen)
          << f << " " << l;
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
  std::string report, compact, plate_log;
};

CapRun run_input(const std::string& text) {
  test::RunFixture run("steps");
  run.write_input(text);
  run.write_names();
  CapRun r;
  r.status = run.run();
  r.report = run.read_line_file(test::LINE_REPORT);
  r.compact = run.read_line_file(test::LINE_SHORT_RESULTS);
  r.plate_log = run.read_file(run.name(test::LINE_PLOT) + std::string(PLATE_LOG_ENDING));
  return r;
}

int count(const std::string& text, const std::string& what) { return test::occurrences(text, what); }

// An example's input with every case's load step and smallest step changed.
std::string with_steps(std::string text, const std::string& dt, const std::string& dtmin) {
  const std::string steps = "1.0E-5 1.0E-6 0.25 0.01";
  EXPECT_NE(text.find(steps), std::string::npos);
  for (auto at = text.find(steps); at != std::string::npos; at = text.find(steps, at + 1))
    text.replace(at, steps.size(), "1.0E-5 1.0E-6 " + dt + " " + dtmin);
  return text;
}

// The four drilled shafts of drilled-shafts-limestone.dat (in, lbs, two
// cases) under a flexible cap of the given cap model: the 288 x 288 x 60 in
// cap a concrete plate of 4 x 4 elements, E = 3.6E6 psi, Poisson's ratio
// 0.2.
std::string four_shafts(int cap_model) {
  std::string text = test::read_file(std::filesystem::path(ORVEN_SOURCE_DIR) / "examples" /
                                     "drilled-shafts-limestone.dat");
  const std::string control = "\n1 3 0 0 ", cap = "\n288.0 288.0 60.0 ";
  EXPECT_EQ(count(text, control), 1);
  EXPECT_EQ(count(text, cap), 1);
  text.replace(text.find(control), control.size(), "\n1 3 0 " + std::to_string(cap_model) + " ");
  const auto end = text.find('\n', text.find(cap) + 1);
  text.insert(end + 1, "0.0 0.0 4 4 3.6E6 0.2\n");
  return text;
}

// The step numbers of a plate log's attempts.
std::vector<int> steps_of(const std::string& plate_log) {
  std::vector<int> out;
  for (const Attempt& a : attempts_of(plate_log)) out.push_back(a.step);
  return out;
}

// The head displacements and reactions of every pile of every solution, in
// the order of the compact results.
std::vector<std::vector<double>> pile_tops(const std::string& compact) {
  std::vector<std::vector<double>> out;
  for (const auto& s : test::results::compact_solutions(compact))
    for (const auto& p : s.piles) out.push_back(p.global);
  return out;
}

// The near-mechanism caps: every step that the increments accepted while the
// piles did not balance it (1E-4 m: step 1 of case 1, steps 1 and 2 of case
// 2; 1E-6 m: level 0.25 of case 1, level 0.0625 of case 2 at 1259 against
// 80) is refused, and
// the run ends by the plate's failure path: status 0, and for each case the
// warning that the plate does not reach the full load and that no step
// converged, with no pile results printed that the piles do not balance.
TEST(PlateStepAcceptance, NearMechanismStepsAreNotAccepted) {
  const struct {
    const char *thickness, *dt;
  } caps[] = {{"1.0E-4", "0.25"}, {"1.0E-6", "0.25"}, {"1.0E-4", "0.1"}};
  for (const auto& cap : caps) {
    SCOPED_TRACE(std::string("cap ") + cap.thickness + " m thick, DT " + cap.dt);
    const CapRun r = run_input(with_steps(ordinary_cap(cap.thickness, 10), cap.dt, "0.01"));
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

// Load steps of a tenth: ten of them sum to 0.9999999999999999, and an
// eleventh of 1E-16 of the load closes the gap to the whole load. Its first
// out-of-balance is what the tenth left, the rounding of the sums in
// English units (1E-7 lbs of 2.4E6), which cannot fall a hundredfold: such a
// step was refused at every iteration, halved below DTMIN = DT, and the
// four shafts of both cases stopped at level 1.0 of 1.0 with the warning
// that the plate does not reach the full load (status 0). Now each case,
// in English and SI units, takes its eleven steps once each, and its pile
// heads are those of steps of a quarter, to the plate's tolerance.
TEST(PlateStepAcceptance, StepsOfATenthReachTheFullLoad) {
  const std::string examples = std::string(ORVEN_SOURCE_DIR) + "/examples/";
  const struct {
    const char* what;
    std::string input;
  } runs[] = {
      {"four shafts, in and lbs", four_shafts(1)},
      {"ordinary cap, m and kN", test::read_file(examples + "plate-cap-ordinary.dat")},
      {"1 m cap, m and kN", test::read_file(examples + "plate-cap.dat")},
  };
  std::vector<int> eleven;
  for (int step = 1; step <= 11; ++step) eleven.push_back(step);
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const CapRun tenth = run_input(with_steps(run.input, "0.1", "0.1"));
    ASSERT_EQ(tenth.status, 0);
    EXPECT_EQ(tenth.report.find("WARNING"), std::string::npos) << tenth.report;
    EXPECT_EQ(tenth.plate_log.find("error"), std::string::npos);
    std::vector<int> both = eleven;
    both.insert(both.end(), eleven.begin(), eleven.end());
    EXPECT_EQ(steps_of(tenth.plate_log), both);
    EXPECT_EQ(count(tenth.plate_log, "STEP    11   TCUR   =    1.0000  DT =     0.1000\n"), 2);

    // Steps of a quarter (the example's own) sum exactly; the pile heads
    // at the whole load agree to 1E-5 of the largest of their kind
    // (displacements, rotations, forces and moments).
    const CapRun quarter = run_input(run.input);
    ASSERT_EQ(quarter.status, 0);
    const auto a = pile_tops(tenth.compact), b = pile_tops(quarter.compact);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), a.size());
    const int kinds[][2] = {{0, 3}, {3, 6}, {6, 12}};
    for (const auto& kind : kinds) {
      double largest = 0.0;
      for (const auto& p : b)
        for (int i = kind[0]; i < kind[1]; ++i) largest = std::fmax(largest, std::fabs(p.at(i)));
      for (std::size_t p = 0; p < a.size(); ++p)
        for (int i = kind[0]; i < kind[1]; ++i)
          EXPECT_NEAR(a[p].at(i), b[p].at(i), 1.0e-5 * largest) << "pile " << p << ", value " << i;
    }
  }
}

// A step adds only the rounding of the summed fractions when its increment
// is no more than the rounding that the additions and subtractions of the
// levels before it may leave: the last step of DT 0.1 does, at any scale of
// the levels; a step that the increments themselves leave short does not.
TEST(PlateStepAcceptance, AStepOfRoundingAloneIsToldFromAShortStep) {
  double tenth = 0.0;
  for (int k = 0; k < 10; ++k) tenth = tenth + 0.1;
  ASSERT_LT(tenth, 1.0);
  const struct {
    const char* what;
    double from, to;
    int sums;
    double tini, tend;
    bool rounding;
  } rows[] = {
      {"DT 0.1: the eleventh step", tenth, 1.0, 11, 0.0, 1.0, true},
      {"a step that adds nothing", 0.5, 0.5, 3, 0.0, 1.0, true},
      {"DT 0.3: the last step of a tenth", 0.8999999999999999, 1.0, 4, 0.0, 1.0, false},
      {"a DT that leaves 1E-13 of the load", 1.0 - 1.0e-13, 1.0, 11, 0.0, 1.0, false},
      {"1E-13 of a TEND of 1000", 1000.0 - 1.0e-13, 1000.0, 11, 0.0, 1000.0, true},
      {"1E-13 below a TEND of 0 from a TINI of -1000", -1.0e-13, 0.0, 11, -1000.0, 0.0, true},
      {"1E-10 after a million steps", 1.0 - 1.0e-10, 1.0, 1000000, 0.0, 1.0, true},
      {"1E-10 after a hundred steps", 1.0 - 1.0e-10, 1.0, 100, 0.0, 1.0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(plate_step_is_rounding(r.from, r.to, r.sums, r.tini, r.tend), r.rounding);
  }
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
