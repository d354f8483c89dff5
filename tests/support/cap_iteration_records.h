#pragma once
// A cap solution followed step by step in a test, by the cap solvers' rules,
// with the records it must write: the run-log records of every load step and
// iteration (the measures of the increment: Euclidean norms and largest
// magnitudes of the translations and of the rotations, relative to the
// step's displacement) and the iteration-trace records, each rendered by
// gfortran from its layout and the values the test computed. The test
// supplies what the solver forms in each iteration (the reaction, the
// tangent, the increment); this class keeps the displacements and the load
// fraction and writes the records.

#include <string>
#include <vector>

#include "tests/support/fortran_records.h"

namespace orven::test {

class FollowedSolve {
 public:
  // n components, the first ntrans of them translations; the trace's
  // fields ("7E13.5" spatial, "7E18.10" planar); the first increment dt,
  // the tolerance and the absolute guard of the convergence test.
  FollowedSolve(int n, int ntrans, std::string fields, double dt, double tolerance, double guard);

  bool more_steps() const { return tcur <= 1.0; }
  // The next load step: its run-log record; the step displacement cleared.
  void begin_step();
  // The next iteration: its first two trace records.
  void begin_iteration();
  // Trace record of row `row` (1 ..) of the tangent.
  void stiffness_row(int row, const std::vector<double>& values);
  // Adds the increment to the cap and step displacements, writes the six
  // trace vectors and the measures; true when the step has converged (then
  // the next load fraction is set).
  bool end_iteration(const double* increment, const double* residual, const double* load,
                     const double* reaction);

  std::vector<double> disp;  // the cap displacement
  double tcur;               // the load fraction of the step in hand
  int iter = 0, iterations = 0;
  FortranRecords log, trace;

 private:
  int n_, ntrans_;
  std::string fields_;
  double dtcur_, tolerance_, guard_;
  int step_ = 0;
  std::vector<double> conv_, step_disp_;
};

// The run log holds the expected records from its first one on, and after
// them no further step or iteration; the trace holds exactly its records.
void expect_solve_records(const std::string& log, const std::string& trace, const FollowedSolve& followed);

}  // namespace orven::test
