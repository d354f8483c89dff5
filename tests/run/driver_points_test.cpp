// The solutions of a load case with a stiffness estimation: which solutions
// run, with which load and search state, and what the driver records
// between them. The solver is the linear stand-in of driver_support.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <cmath>
#include <string>
#include <vector>

#include "core/tables/input_control.h"
#include "core/tables/run_state.h"
#include "core/tables/sizes.h"
#include "tests/run/driver_support.h"

namespace orven {
namespace {

using driver_test::add_case;
using driver_test::CaseSetup;
using driver_test::diagonal_foundation;
using driver_test::DriverFiles;
using driver_test::foundation;
using driver_test::SolveCall;

int count_lines_starting(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(0, prefix.size(), prefix) == 0;
  }));
}

int count_containing(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<double> ten_levels() {
  std::vector<double> l;
  for (int k = 1; k <= 10; ++k) l.push_back(0.25 * k);
  return l;
}

// The twelve search rows after the point factors.
std::vector<double> search_rows(std::vector<double> factors, double basis, double dof,
                                const double (&targets)[6], double tol, double iterations,
                                double axial, double dof_only) {
  std::vector<double> l = std::move(factors);
  l.push_back(basis);
  l.push_back(dof);
  for (double t : targets) l.push_back(t);
  l.push_back(tol);
  l.push_back(iterations);
  l.push_back(axial);
  l.push_back(dof_only);
  return l;
}

class DriverPoints : public ::testing::Test {
 protected:
  void SetUp() override { driver_test::reset_tables(); }
  const std::vector<SolveCall>& calls() const { return foundation().calls; }
  DriverFiles files_;
};

// Options 1 to 10: every degree of freedom with a load is pushed alone at
// every level, then the total load is solved; a zero component removes its
// levels. In a planar run the moment about Z is the third component.
TEST_F(DriverPoints, FlexibilityPointsPushEveryLoadedDofAtEveryLevel) {
  struct Row {
    int analysis;
    double load[6];
    int solutions;
  };
  const Row rows[] = {
      {3, {100, 20, 30, 4, 5, 6}, 61},
      {3, {100, 0, 30, 0, 5, 0}, 31},
      {3, {0, 0, 0, 0, 0, 0}, 1},
      {2, {100, 20, 0, 0, 0, 6}, 31},
      {2, {100, 20, 7, 8, 9, 0}, 21},  // the planar resultant ignores Z, MX and MY
      {2, {0, 20, 0, 0, 0, 0}, 11},
  };
  const std::vector<double> levels = ten_levels();
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "analysis " << row.analysis << " load " << row.load[0]
                                    << "," << row.load[1] << "," << row.load[5]);
    driver_test::reset_tables();
    analysis_type = row.analysis;
    const int ndof = row.analysis == 2 ? 3 : 6;
    CaseSetup setup;
    std::copy(std::begin(row.load), std::end(row.load), setup.load);
    setup.option = 3;
    setup.levels = levels;
    add_case(setup);
    DriverFiles files;
    ASSERT_EQ(files.run(0), 0);
    ASSERT_EQ(static_cast<int>(calls().size()), row.solutions);

    // The base load as the solver takes it: planar X, Y and the moment about Z.
    double base[6];
    std::copy(std::begin(row.load), std::end(row.load), base);
    if (row.analysis == 2) base[2] = row.load[5];

    std::size_t n = 0;
    for (int p = 1; p <= ndof; ++p) {
      if (base[p - 1] == 0.0) continue;
      for (int lv = 1; lv <= 10; ++lv, ++n) {
        const SolveCall& c = calls()[n];
        EXPECT_EQ(c.solver, row.analysis);
        EXPECT_EQ(c.run_kind, 2);
        EXPECT_EQ(c.point_no, p);
        EXPECT_EQ(c.level_no, lv);
        EXPECT_EQ(c.npoints, ndof + 1);
        EXPECT_EQ(c.ts_active, 0);
        EXPECT_TRUE(c.eqv_open && c.point_scratch_open && c.curve_scratch_open);
        for (int i = 1; i <= ndof; ++i)
          EXPECT_EQ(c.load[i - 1], i == p ? base[p - 1] * levels[lv - 1] : 0.0) << p << " " << lv;
      }
    }
    const SolveCall& total = calls().back();
    EXPECT_EQ(total.run_kind, 0);
    EXPECT_EQ(total.point_no, ndof + 1);
    EXPECT_FALSE(total.curve_scratch_open);
    for (int i = 1; i <= ndof; ++i) EXPECT_EQ(total.load[i - 1], base[i - 1]);

    // The driver's own line of every solved level; the total load once.
    const auto log = files.lines("run.log");
    EXPECT_EQ(count_lines_starting(log, "     DOF : "), row.solutions - 1);
    EXPECT_EQ(count_lines_starting(log, "     ANALYSIS DUE TO TOTAL LOAD"), 1);
    EXPECT_EQ(count_lines_starting(files.lines("run.sts"), "      ANALYSIS DUE TO TOTAL LOAD"), 1);
    EXPECT_FALSE(files.curve_scratch_left_open);
  }
}

// The stiffness matrices of a flexibility estimation come from the records
// the solutions left: on a linear foundation they are the foundation's own.
TEST_F(DriverPoints, FlexibilityGivesTheFoundationStiffness) {
  const double kd[6] = {1.0E4, 2.0E3, 3.0E3, 1.0E5, 2.0E5, 3.0E5};
  diagonal_foundation(kd);
  CaseSetup setup;
  const double load[6] = {100, 20, 30, 4, 5, 6};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 1;
  setup.levels = {0.5, 1.0};
  setup.stiff_print = 1;
  add_case(setup);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 13u);
  // Each level: the diagonal line under the level line holds K(i, i).
  const auto sht = files_.lines("run.sht");
  int levels_seen = 0;
  for (std::size_t n = 0; n + 1 < sht.size(); ++n) {
    if (sht[n].compare(0, 9, "       N:") != 0) continue;
    ++levels_seen;
    std::istringstream diag(sht[n + 1]);
    for (double k : kd) {
      double v = 0.0;
      ASSERT_TRUE(diag >> v) << sht[n + 1];
      EXPECT_NEAR(v / k, 1.0, 1.0E-6) << sht[n + 1];
    }
  }
  EXPECT_EQ(levels_seen, 2);
}

// The point-results scratch file of a case holds that case's records from
// its first record, also when the case before left it open.
TEST_F(DriverPoints, EveryEstimationStartsThePointResultsAfresh) {
  CaseSetup first;
  const double load[6] = {1, 2, 3, 4, 5, 6};
  std::copy(std::begin(load), std::end(load), first.load);
  first.option = 2;
  first.levels = ten_levels();
  add_case(first);
  CaseSetup second = first;
  second.levels = {0.5, 1.0};
  add_case(second);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 61u + 13u);
  const auto records = files_.lines("run.pts");
  ASSERT_EQ(records.size(), 12u);
  EXPECT_EQ(records[0].substr(0, 10), "         1");
  EXPECT_EQ(records[1].substr(0, 10), "         2");
}

// Basis 0: one solution per search point at the point's factor times the
// total load, a stiffness at the origin after each, then the total load.
TEST_F(DriverPoints, SearchOnTotalLoadSolvesEachPointOnce) {
  CaseSetup setup;
  const double load[6] = {100, 50, 20, 5, 6, 7};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 12;
  setup.levels = search_rows({0.5, 1.0, 1.5}, 0, 2, {0, 0.01, 0, 0, 0, 0}, 1, 5, 1, 0);
  ASSERT_EQ(setup.levels.size(), 15u);
  add_case(setup);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 4u);
  for (int p = 1; p <= 3; ++p) {
    const SolveCall& c = calls()[p - 1];
    EXPECT_EQ(c.ts_active, 1);
    EXPECT_EQ(c.ts_state_in, 3);
    EXPECT_EQ(c.ts_state_out, 0);
    EXPECT_EQ(c.run_kind, 0);
    EXPECT_EQ(c.point_no, p);
    EXPECT_EQ(c.npoints, 4);
    EXPECT_EQ(c.ts_dof, 2);
    EXPECT_EQ(c.ts_dof_only, 0);
    EXPECT_DOUBLE_EQ(c.ts_target, setup.levels[p - 1] * 0.01);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.load[i], setup.levels[p - 1] * load[i]);
  }
  EXPECT_EQ(calls()[3].ts_active, 0);
  EXPECT_EQ(calls()[3].point_no, 4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(calls()[3].load[i], load[i]);

  // A point after the first starts from the case's first pair whatever the
  // basis, so its iteration line counts that pair; a basis-0 point records
  // none of its own.
  EXPECT_EQ(calls()[0].ts_count, 0);
  EXPECT_EQ(calls()[1].ts_count, 1);
  EXPECT_EQ(calls()[2].ts_count, 1);
  std::vector<std::string> iter_lines;
  for (const std::string& l : files_.lines("run.sts"))
    if (l.compare(0, 32, "      STIFFNESS ESTIMATION, ITER") == 0) iter_lines.push_back(l);
  EXPECT_EQ(iter_lines, (std::vector<std::string>{
                            "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.50000",
                            "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
                            "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.50000"}));

  const auto trace = files_.lines("run.stt");
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], "     LOAD CASE=    1     NPOINTS=    3");
  EXPECT_EQ(count_lines_starting(trace, "     POINT="), 3);
  EXPECT_EQ(count_containing(files_.read("run.out"), "   N:"), 3);
  EXPECT_EQ(count_lines_starting(files_.lines("run.sht"), "       -1"), 0);
}

// Basis 1 on a linear foundation: the first point solves at factor 0, at
// its own load, then at the interpolated factor, which hits the target; a
// later point starts from the first pair and needs two solutions.
TEST_F(DriverPoints, TargetSearchReachesTheTargetOnALinearFoundation) {
  const double kd[6] = {1.0E4, 2.0E3, 3.0E3, 1.0E5, 2.0E5, 3.0E5};
  struct Row {
    double dof_only;
    double load[6];
  };
  const Row rows[] = {{0, {100, 50, 20, 5, 6, 7}}, {1, {100, 50, 20, 5, 6, 7}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dof_only);
    driver_test::reset_tables();
    diagonal_foundation(kd);
    CaseSetup setup;
    std::copy(std::begin(row.load), std::end(row.load), setup.load);
    setup.option = 12;
    const double target = 0.02;
    setup.levels = search_rows({1.0, 2.0, 0.5}, 1, 2, {0, target, 0, 0, 0, 0}, 1.0, 10, 0,
                              row.dof_only);
    add_case(setup);
    DriverFiles files;
    ASSERT_EQ(files.run(0), 0);
    ASSERT_EQ(calls().size(), 8u);  // 3 + 2 + 2 search solutions, then the total load

    const int point_of_call[] = {1, 1, 1, 2, 2, 3, 3, 4};
    for (std::size_t n = 0; n < calls().size(); ++n) EXPECT_EQ(calls()[n].point_no, point_of_call[n]);

    // Point 1: factor 0 (only the components not searched on keep their load).
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(calls()[0].load[i], row.dof_only != 0 && i != 1 ? row.load[i] : 0.0) << i;
    EXPECT_EQ(calls()[0].ts_count, 0);
    EXPECT_EQ(calls()[0].ts_current, 0.0);
    EXPECT_EQ(calls()[1].ts_count, 1);
    EXPECT_EQ(calls()[1].ts_current, 1.0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(calls()[1].load[i], row.load[i]);
    for (int n : {0, 1, 2}) EXPECT_EQ(calls()[n].ts_state_in, 2);
    EXPECT_EQ(calls()[1].ts_state_out, 2);
    EXPECT_EQ(calls()[2].ts_state_out, 0);

    // Later points start from the case's first pair and their own load.
    EXPECT_EQ(calls()[3].ts_count, 1);
    EXPECT_EQ(calls()[3].ts_current, 1.0);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(calls()[3].load[i], i == 1 || row.dof_only == 0 ? 2.0 * row.load[i] : row.load[i]);

    // The last solution of every point reaches its target within the tolerance.
    for (int n : {2, 4, 6}) {
      const SolveCall& c = calls()[n];
      EXPECT_EQ(c.ts_state_out, 0);
      EXPECT_NEAR(c.disp[1] / c.ts_target, 1.0, 0.01) << n;
      EXPECT_DOUBLE_EQ(c.ts_target, target * (n == 2 ? 1.0 : n == 4 ? 2.0 : 0.5));
    }
    EXPECT_EQ(calls()[7].ts_active, 0);
    EXPECT_EQ(count_lines_starting(files.lines("run.stt"), "     POINT="), 3);
    EXPECT_EQ(count_lines_starting(files.lines("run.itr"), "     STIFFNESS ESTIMATION, ITER"), 7);
  }
}

// A planar search on a rotation (code 6 is the third planar component)
// takes its target from the rotation row and scales the moment.
TEST_F(DriverPoints, PlanarRotationTargetSearchesOnTheMoment) {
  analysis_type = 2;
  const double kd[6] = {1.0E4, 2.0E3, 5.0E4, 1, 1, 1};
  diagonal_foundation(kd);
  CaseSetup setup;
  const double load[6] = {100, 50, 0, 0, 0, 40};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 11;
  setup.levels = search_rows({1.0}, 1, 6, {0.5, 0.25, 0, 0, 0, 0.002}, 1.0, 5, 0, 1);
  add_case(setup);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 4u);
  for (int n : {0, 1, 2}) {
    EXPECT_EQ(calls()[n].ts_dof, 3);
    EXPECT_EQ(calls()[n].ts_target, 0.002);
    EXPECT_EQ(calls()[n].load[0], 100.0);
    EXPECT_EQ(calls()[n].load[1], 50.0);
  }
  EXPECT_EQ(calls()[0].load[2], 0.0);
  EXPECT_EQ(calls()[1].load[2], 40.0);
  EXPECT_NEAR(calls()[2].disp[2], 0.002, 0.002 * 0.01);
  EXPECT_EQ(calls()[3].load[2], 40.0);
}

// Search points that cannot be solved in order end with a warning and the
// failure path (the short-results line -1, no stiffness at the origin);
// the other points and the total load still run.
TEST_F(DriverPoints, SearchGuardsEndThePointInOrder) {
  const double y_only[6] = {0, 50, 0, 0, 0, 0};
  struct Row {
    const char* what;
    int analysis;
    std::vector<double> levels;
    int solutions;
    const char* warning;
    int failed_points;
    int searched_points = 0;
  };
  const double t_y[6] = {0, 0.01, 0, 0, 0, 0};
  const double t_bound[6] = {0, 1.0E-30, 0, 0, 0, 0};
  const double t_z[6] = {0, 0, 0.01, 0, 0, 0};
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  const double tiny[6] = {0, 5.0E-324, 0, 0, 0, 0};
  const double t_small[6] = {0, 1.0E-20, 0, 0, 0, 0};
  const Row rows[] = {
      {"zero target", 3, search_rows({1, 2}, 1, 2, zero, 1, 5, 0, 0), 1,
       "THE TARGET DEFLECTION IS ZERO", 2},
      // The relative error divides by the target: below the reciprocal of
      // the bound of real items it could overflow (5E-324 gave an error of
      // Infinity).
      {"target 5E-324", 3, search_rows({1, 2}, 1, 2, tiny, 1, 5, 0, 0), 1,
       "THE TARGET DEFLECTION IS BELOW 1.0E-30 IN MAGNITUDE", 2},
      {"target 1E-20 at levels 1E-11 and -1E-12", 2, search_rows({1.0E-11, -1.0E-12}, 1, 2, t_small, 1, 5, 0, 0), 1,
       "THE TARGET DEFLECTION IS BELOW 1.0E-30 IN MAGNITUDE", 2},
      // The smallest target that divides, exactly 1.0E-30, is searched.
      {"target 1E-30 at level 1", 3, search_rows({1}, 1, 2, t_bound, 1, 5, 0, 0), 4,
       "THE TARGET DEFLECTION IS BELOW 1.0E-30 IN MAGNITUDE", 0, 1},
      {"no target code", 3, search_rows({1, 2}, 1, 0, t_y, 1, 5, 0, 0), 1,
       "NOT ONE OF THE PILE CAP", 2},
      {"code 7", 3, search_rows({1, 2}, 0, 7, t_y, 1, 5, 0, 0), 1, "NOT ONE OF THE PILE CAP", 2},
      {"planar code 4", 2, search_rows({1}, 0, 4, t_y, 1, 5, 0, 0), 1,
       "NOT ONE OF THE PILE CAP", 1},
      {"iteration limit 1", 3, search_rows({1, 2}, 1, 2, t_y, 1, 1, 0, 0), 1,
       "THE ITERATION LIMIT IS BELOW 2", 2},
      // The Z deflection does not follow a load along Y: both pairs of a
      // point give the same deflection.
      {"equal deflections", 3, search_rows({1, 2}, 1, 3, t_z, 1, 5, 0, 0), 4,
       "NO LOAD FACTOR FOR THE TARGET FROM THE DEFLECTIONS REACHED", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    driver_test::reset_tables();
    analysis_type = row.analysis;
    CaseSetup setup;
    std::copy(std::begin(y_only), std::end(y_only), setup.load);
    setup.option = 13;
    setup.levels = row.levels;
    add_case(setup);
    DriverFiles files;
    ASSERT_EQ(files.run(0), 0);
    EXPECT_EQ(static_cast<int>(calls().size()), row.solutions);
    EXPECT_EQ(calls().back().ts_active, 0);
    EXPECT_EQ(count_containing(files.read("run.out"), row.warning), row.failed_points);
    EXPECT_EQ(count_containing(files.read("run.log"), row.warning), row.failed_points);
    EXPECT_EQ(count_lines_starting(files.lines("run.sht"), "       -1   N:"), row.failed_points);
    EXPECT_EQ(count_lines_starting(files.lines("run.stt"), "     POINT="), row.searched_points);
    for (const SolveCall& c : calls()) EXPECT_TRUE(std::isfinite(c.ts_current));
  }
}

// A search that never gets within its tolerance stops when the pair table
// is full; its last solution is the last iteration.
TEST_F(DriverPoints, SearchStopsWhenThePairTableIsFull) {
  CaseSetup setup;
  const double load[6] = {0, 50, 0, 0, 0, 0};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 12;
  setup.levels = search_rows({1, 2}, 1, 2, {0, 0.01, 0, 0, 0, 0}, -1.0, 30, 0, 0);
  add_case(setup);
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), static_cast<std::size_t>(MAX_TARGET_PAIRS + MAX_TARGET_PAIRS - 1 + 1));
  EXPECT_EQ(calls()[MAX_TARGET_PAIRS - 1].ts_state_in, 1);
  EXPECT_EQ(calls()[MAX_TARGET_PAIRS - 2].ts_state_in, 2);
  EXPECT_EQ(calls()[2 * MAX_TARGET_PAIRS - 2].ts_state_in, 1);
  for (const SolveCall& c : calls()) {
    if (c.ts_active == 1) {
      EXPECT_LT(c.ts_count, MAX_TARGET_PAIRS);
    }
  }
  EXPECT_EQ(count_lines_starting(files_.lines("run.stt"), "     POINT="), 2);
}

// A failed solution during a search ends that point without its matrix;
// the next point goes on from the case's first pair.
TEST_F(DriverPoints, FailedSearchSolutionEndsOnlyItsPoint) {
  CaseSetup setup;
  const double load[6] = {0, 50, 0, 0, 0, 0};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 12;
  setup.levels = search_rows({1, 2}, 1, 2, {0, 0.01, 0, 0, 0, 0}, 1.0, 5, 0, 0);
  add_case(setup);
  foundation().fail_call = 2;
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 2u + 2u + 1u);
  EXPECT_EQ(calls()[1].ts_state_out, -1);
  EXPECT_EQ(calls()[2].point_no, 2);
  EXPECT_EQ(calls()[2].ts_count, 1);
  const auto sht = files_.lines("run.sht");
  ASSERT_EQ(count_lines_starting(sht, "       -1   N:"), 1);
  EXPECT_NE(std::find(sht.begin(), sht.end(), "       -1   N:    1  FACTOR :    1.0000"), sht.end());
  EXPECT_EQ(count_lines_starting(files_.lines("run.stt"), "     POINT="), 1);
}

// A point whose last solution left no springs in the equivalent-stiffness
// file forms no stiffness at the origin (the reader says why).
TEST_F(DriverPoints, NoStiffnessWithoutTheSpringsOfThePoint) {
  CaseSetup setup;
  const double load[6] = {0, 50, 0, 0, 0, 0};
  std::copy(std::begin(load), std::end(load), setup.load);
  setup.option = 12;
  setup.levels = search_rows({1, 2}, 0, 2, {0, 0.01, 0, 0, 0, 0}, 1.0, 5, 0, 0);
  add_case(setup);
  foundation().no_eqv_records = true;
  ASSERT_EQ(files_.run(0), 0);
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(count_lines_starting(files_.lines("run.sht"), "       -1   N:"), 2);
  EXPECT_EQ(count_lines_starting(files_.lines("run.stt"), "     POINT="), 0);
}

}  // namespace
}  // namespace orven
