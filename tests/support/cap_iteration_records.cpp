/*
 * Follows a cap solution through its load steps in a test and builds, in two FortranRecords, the
 * run-log and iteration-trace records the engine must write. A test calls begin_step, then for
 * each iteration begin_iteration, stiffness_row for the tangent's rows and end_iteration with the
 * vectors it computed. end_iteration updates the displacements and decides convergence, and on
 * convergence advances tcur. more_steps ends the loop once tcur passes 1.0, and
 * expect_solve_records then renders both record sets with gfortran and compares them with the
 * engine's output.
 */
#include "tests/support/cap_iteration_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orven::test {

namespace {

// Euclidean norm over [from, to); an empty range gives 0, as the rotations do when ntrans equals
// n.
double norm(const std::vector<double>& v, int from, int to) {
  double s = 0.0;
  for (int i = from; i < to; ++i) s = s + v[i] * v[i];
  return std::sqrt(s);
}

double largest(const std::vector<double>& v, int from, int to) {
  double m = 0.0;
  for (int i = from; i < to; ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

}  // namespace

// tcur starts at dt, so the first step already carries the load fraction dt.
FollowedSolve::FollowedSolve(int n, int ntrans, std::string fields, double dt, double tolerance, double guard)
    : disp(n, 0.0), tcur(dt), n_(n), ntrans_(ntrans), fields_(std::move(fields)), dtcur_(dt),
      tolerance_(tolerance), guard_(guard), conv_(n, 0.0), step_disp_(n, 0.0) {
  log.out("(/,'     GLOBAL ITERATIONS')");
}

void FollowedSolve::begin_step() {
  ++step_;
  iter = 0;
  log.out("(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", {step_, tcur, dtcur_});
  // The step displacement restarts at zero, so the relative measures compare an increment with
  // this step's total only.
  std::fill(step_disp_.begin(), step_disp_.end(), 0.0);
}

void FollowedSolve::begin_iteration() {
  ++iter;
  ++iterations;
  trace.list();
  trace.list({iter});
}

void FollowedSolve::stiffness_row(int row, const std::vector<double>& values) {
  std::vector<FortranRecords::Item> items{row};
  items.insert(items.end(), values.begin(), values.end());
  // The row fills an I1 field ahead of the values, which use the caller's layout, e.g. "7E13.5".
  trace.out("('SS  ',I1," + fields_ + ")", items);
}

bool FollowedSolve::end_iteration(const double* increment, const double* residual, const double* load,
                                  const double* reaction) {
  // Each pointer must hold at least n_ doubles.
  const std::vector<double> inc(increment, increment + n_);
  for (int i = 0; i < n_; ++i) {
    disp[i] += inc[i];
    step_disp_[i] += inc[i];
  }
  // The order here fixes the order of the trace records; UDV and DV already include this
  // increment.
  const std::pair<const char*, std::vector<double>> vectors[6] = {
      {"DDV  ", inc},
      {"DFV  ", std::vector<double>(residual, residual + n_)},
      {"UDV  ", step_disp_},
      {"DV   ", disp},
      {"FV   ", std::vector<double>(load, load + n_)},
      {"RV   ", std::vector<double>(reaction, reaction + n_)}};
  for (const auto& [tag, v] : vectors)
    trace.out("('" + std::string(tag) + "'," + fields_ + ")",
              std::vector<FortranRecords::Item>(v.begin(), v.end()));

  const double inc_dsp = norm(inc, 0, ntrans_), inc_rot = norm(inc, ntrans_, n_);
  const double tot_dsp = norm(step_disp_, 0, ntrans_), tot_rot = norm(step_disp_, ntrans_, n_);
  // With a zero step total the absolute increment stands as the error: inc_dsp 1e-3 over tot_dsp
  // 0.5 gives 2e-3, over 0 gives 1e-3.
  const double err_dsp = tot_dsp == 0.0 ? inc_dsp : inc_dsp / tot_dsp;
  const double err_rot = tot_rot == 0.0 ? inc_rot : inc_rot / tot_rot;
  log.out("(5X,'ITERATION ',I4)", {iter});
  log.out("(5X,'          ',4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)",
          {err_dsp, inc_dsp, tot_dsp});
  log.out("(5X,'          ',4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)",
          {err_rot, inc_rot, tot_rot});
  log.out("(5X,'          ',4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)",
          {largest(inc, 0, ntrans_), largest(inc, ntrans_, n_)});

  auto passes = [&](double err, double i, double t) {
    // Either the relative error is within tolerance_, or the increment or the total is at most
    // guard_.
    return err <= tolerance_ || i <= guard_ || t <= guard_;
  };
  // At least two iterations per step, and both translations and rotations must pass.
  if (iter < 2 || !passes(err_dsp, inc_dsp, tot_dsp) || !passes(err_rot, inc_rot, tot_rot)) return false;
  for (int i = 0; i < n_; ++i) disp[i] = conv_[i] = conv_[i] + step_disp_[i];
  const double last = tcur;
  tcur = tcur + dtcur_;
  // An overshoot is clipped to 1.0 once: 0.9 plus 0.2 gives 1.0; from 1.0 it goes to 1.2 and
  // more_steps ends the loop.
  if (tcur > 1.0 && last < 1.0) tcur = 1.0;
  return true;
}

void expect_solve_records(const std::string& log, const std::string& trace, const FollowedSolve& followed) {
  const std::string expected_log = followed.log.render(), expected_trace = followed.trace.render();
  expect_records(log, expected_log, "run log");
  expect_records(trace, expected_trace, "iteration trace");
  // expect_records lets actual go on past the expected records; equal sizes make the trace exact.
  EXPECT_EQ(trace.size(), expected_trace.size()) << "the trace goes on after the expected records";
  // After the load steps the log goes on with the outcome, not with more steps.
  const std::string rest = log.substr(std::min(log.size(), expected_log.size()));
  EXPECT_EQ(rest.find("     STEP "), std::string::npos) << rest;
  EXPECT_EQ(rest.find("     ITERATION "), std::string::npos) << rest;
}

}  // namespace orven::test
