// What a spatial rigid-cap solution writes after its load steps, on three
// elastic piles: one outcome line per solution, TABLE L in its five files
// against the cap vectors and the equilibrium of the printed pile-head
// reactions, the partial-load path, the failures, the records of a
// stiffness-estimation point and of a target-search point, the print
// options, and the final pass that meets a pile which does not close.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "results_support.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/lateral_pile_seam.h"

namespace orven {
namespace {

using test::line_starting;
using test::numbers_of;

constexpr double LOAD[6] = {4.0e4, 2.0e3, -1.0e3, 5.0e4, -2.0e5, 1.0e5};

class Outcome : public test::ResultsWorld {
 protected:
  void load(const double* v) {
    for (int i = 1; i <= 6; ++i) cap_load(i) = v[i - 1];
  }
  // A soft second branch of the axial curve beyond 0.01: the piles carry
  // 1.0E4 on the first branch, and with one iteration allowed a step that
  // reaches the second branch fails.
  void soft_axial_curve() {
    const double k = pile.axial_slope;
    const double x[6] = {-10.0, -1.0e-9, 0.0, 1.0e-9, 0.01, 10.0};
    const double y[6] = {-10.0 * k, -1.0e-9 * k, 0.0, 1.0e-9 * k, 0.01 * k, 0.01 * k + 9.99 * k / 100.0};
    axial_curves.user_count(1) = 6;
    for (int m = 1; m <= 6; ++m) {
      axial_curves.user_movement(m, 1) = x[m - 1];
      axial_curves.user_load(m, 1) = y[m - 1];
    }
    control_params.max_iter = 1;
  }
  std::vector<std::string> status_lines() { return lines("status"); }
  std::vector<std::string> text_lines_of_profile() {
    return test::text_lines(test::read_file(dir / "profile"));
  }
  // The group numbers of a closing row "  Pile N. ".
  static std::vector<int> numbers_of_groups(const std::string& line) {
    std::vector<int> g;
    for (double v : numbers_of(line.substr(15))) g.push_back(static_cast<int>(v));
    return g;
  }
};

TEST_F(Outcome, FullLoadReportsTheCapAndEveryPile) {
  control_params.print_option = 2;
  control_params.print_step = 10;
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_EQ(kflag, 0);
  EXPECT_EQ(env_first_flag, 2);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(cap_load(i), LOAD[i - 1]);  // the full load was carried
    EXPECT_EQ(envelope_min.cap_load(i), LOAD[i - 1]);
    EXPECT_EQ(envelope_max.cap_disp(i), cap_disp(i));
  }

  // TABLE L in the report: the records of the layouts and the rows of the
  // cap vectors (six significant digits, width 19 after 5 blanks).
  const auto report = lines("report");
  const int l = line_starting(report, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GE(l, 3);
  EXPECT_EQ(report[l - 1], "");
  EXPECT_EQ(report[l + 3], "     * EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(report[l + 6], "           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS");
  EXPECT_EQ(report[l + 7].size(), 5u + 57u + 1u);
  const auto load_row = numbers_of(report[l + 7]);
  EXPECT_EQ(report[l + 9], "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS");
  const auto moment_row = numbers_of(report[l + 10]);
  EXPECT_EQ(report[l + 13], "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  EXPECT_EQ(report[l + 16], "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN");
  const auto disp_row = numbers_of(report[l + 17]);
  EXPECT_EQ(report[l + 19], "          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD");
  const auto rot_row = numbers_of(report[l + 20]);
  const int iter = cap_solver_work_3d.iter;
  EXPECT_GE(iter, 2);
  EXPECT_EQ(report[l + 23], rec::format("(10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)", iter));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(load_row[i], LOAD[i]);
    EXPECT_EQ(moment_row[i], LOAD[i + 3]);
    EXPECT_NEAR(disp_row[i], cap_disp(i + 1), 5e-6 * std::fabs(cap_disp(i + 1)));
    EXPECT_NEAR(rot_row[i], cap_disp(i + 4), 5e-6 * std::fabs(cap_disp(i + 4)));
  }
  EXPECT_NE(file("log").find(rec::format("(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)", iter) + "\n"),
            std::string::npos);
  // The summary has the same eleven records, without the iteration count.
  const auto summary = lines("summary");
  const int s = line_starting(summary, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GE(s, 0);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(summary[s + i], report[l + i]) << i;
  EXPECT_EQ(line_starting(summary, "          NUMBER OF GLOBAL"), -1);
  // TABLE M headings: report and summary (print option above 0), compact results.
  EXPECT_EQ(report[l + 27], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(summary[s + 24], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // The cap rows of the summary scratch file.
  const auto capsum = lines("capsum");
  ASSERT_EQ(capsum.size(), 8u);
  EXPECT_EQ(capsum[1], "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  EXPECT_EQ(capsum[2], "           LOAD X,LBS     LOAD Y,LBS     LOAD Z,LBS    MOM X,IN-LBS   "
                       "MOM Y,IN-LBS   MOM Z,IN-LBS");
  EXPECT_EQ(capsum[3].size(), 7u + 90u + 1u);
  EXPECT_EQ(numbers_of(capsum[3]), std::vector<double>(LOAD, LOAD + 6));
  EXPECT_EQ(capsum[5], "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  EXPECT_EQ(capsum[6], "            DISP X,IN      DISP Y,IN      DISP Z,IN      ROT X,RAD      "
                       "ROT Y,RAD      ROT Z,RAD");

  // The compact results: TABLE L with nine digits, TABLE M, a block per pile.
  const auto short_lines = lines("short");
  ASSERT_GE(short_lines.size(), 6u);
  EXPECT_EQ(short_lines[0], "     * TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(short_lines[1], "* EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(short_lines[2].size(), 6u * 23u + 1u);
  EXPECT_EQ(numbers_of(short_lines[2]), std::vector<double>(LOAD, LOAD + 6));
  EXPECT_EQ(short_lines[3], "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  const auto disp9 = numbers_of(short_lines[4]);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(disp9[i], cap_disp(i + 1), 5e-9 * std::fabs(cap_disp(i + 1)));
  EXPECT_EQ(short_lines[5], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // Equilibrium of the printed pile heads: the global reactions moved to
  // the origin carry the cap load.
  double sum[6] = {};
  for (int g = 1; g <= 3; ++g) {
    const int b = line_starting(short_lines, "* PILE GROUP *     " + std::to_string(g));
    ASSERT_GE(b, 0) << g;
    EXPECT_EQ(short_lines[b + 1], "       * PILE TOP DISP. AND REACT. GLOBAL");
    const auto v = numbers_of(short_lines[b + 2]);
    ASSERT_EQ(v.size(), 13u);
    pile_transform_3d(g);
    double at_origin[6];
    mat6_mul(at_origin, mat_data(pile_transform_mats_3d.a_t), v.data() + 6, 1);
    for (int i = 0; i < 6; ++i) sum[i] += at_origin[i];
    EXPECT_EQ(short_lines[b + 3], "       * PILE TOP DISP. AND REACT. LOCAL");
    EXPECT_EQ(short_lines[b + 5], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
    // Load case, user load-settlement curve: 25, then 0 for the axial
    // columns and the ratios.
    EXPECT_EQ(short_lines[b + 6], "        25    0    1    1    1    0    0    0    0    1    1    1    1"
                                  "    1    1    1    1    1    0    1    1    1    1    1    0    0");
    EXPECT_EQ(numbers_of(short_lines[b + 7]).size(), 1u + 17u);
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(sum[i], LOAD[i], 1e-6 * 2.0e5) << i;

  // The profile scratch file: one block of eight records per pile.
  const auto blocks = text_lines_of_profile();
  ASSERT_EQ(blocks.size(), 24u);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(std::stoi(blocks[8 * (g - 1)].substr(5, 6)), g);
  // Print option 2: every pile's along-pile table, rows every 10 nodes.
  EXPECT_EQ(test::count_of(file("report"), "        * EFFECTS FOR LATERALLY LOADED PILE *   "), 3);
  EXPECT_EQ(test::count_of(file("report"), "     NUMBER OF ITERATIONS IN LLP =     2"), 3);
  EXPECT_NE(file("log").find("     NUMBER OF ITERATIONS IN LLP =    2 (PILE No    3)"), std::string::npos);
  // The group extremes tables follow in the summary.
  EXPECT_NE(file("summary").find("       * MAXIMUM VALUES AND LOCATIONS *"), std::string::npos);
}

TEST_F(Outcome, PrintOptionsChooseTheReportTables) {
  load(LOAD);
  for (int option : {0, 1}) {
    build(3);
    control_params.print_option = option;
    load(LOAD);
    ASSERT_EQ(solve(), 0);
    const std::string report = file("report"), summary = file("summary");
    EXPECT_EQ(test::count_of(report, "       * PILE GROUP *"), option == 0 ? 0 : 3) << option;
    EXPECT_EQ(test::count_of(report, "* TABLE M *"), option) << option;
    EXPECT_EQ(test::count_of(summary, "* TABLE M *"), option) << option;
    EXPECT_EQ(test::count_of(report, "* EFFECTS FOR LATERALLY LOADED PILE *"), 0) << option;
    // The compact results and the profile scratch file get every pile.
    EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 3) << option;
    EXPECT_EQ(test::count_of(file("short"), "* TABLE M *"), 1) << option;
    EXPECT_EQ(text_lines_of_profile().size(), 24u) << option;
  }
}

TEST_F(Outcome, PartialLoadAtSixtyPercent) {
  soft_axial_curve();
  control_params.dt = sp(0.3f);
  control_params.dtmin = sp(0.2f);
  const double v[6] = {4.0e4, 0.0, 0.0, 0.0, 0.0, 0.0};
  load(v);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 0);
  const double fraction = cap_solver_work_3d.steps.last_conv;
  EXPECT_EQ(fraction, sp(0.3f) + sp(0.3f));
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    2 SOLUTION AT    60.00 % OF THE TOTAL LOAD"});
  const std::string warning =
      "\n     ** WARNING **    ORVEN COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n"
      "                      RESULTS ARE FOR    60.00% OF THE TOTAL LOAD\n\n";
  EXPECT_EQ(test::count_of(file("report"), warning), 1);
  EXPECT_EQ(test::count_of(file("summary"), warning), 1);
  // TABLE L and the envelope carry the load of the last converged step.
  EXPECT_EQ(cap_load(1), fraction * 4.0e4);
  EXPECT_EQ(envelope_max.cap_load(1), fraction * 4.0e4);
  const auto report = lines("report");
  const int l = line_starting(report, "     * TABLE L *");
  EXPECT_EQ(numbers_of(report[l + 7])[0], 24000.0);
  EXPECT_EQ(env_first_flag, 2);
}

TEST_F(Outcome, NoConvergedStepWritesLineThreeAndNothingElse) {
  soft_axial_curve();
  control_params.dt = sp(0.9f);
  control_params.dtmin = sp(0.5f);
  const double v[6] = {4.0e4, 0.0, 0.0, 0.0, 0.0, 0.0};
  load(v);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    3 NO CONVERGENCE ON PILE CAP"});
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file("short"), "");
  EXPECT_EQ(file("capsum"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "profile"));  // no final pass
  EXPECT_EQ(env_first_flag, 1);
  EXPECT_EQ(envelope_max.cap_load(1), 0.0);
}

TEST_F(Outcome, FailureWarningsOfTheLastPassOverrideItsSingularTangent) {
  // The last iteration meets piles beyond their curves: its tangent is
  // singular and its reaction pass warns. The warnings make the status 3,
  // so the solution is reported by the tables of its last converged step
  // (outcome 2), not by outcome 7, as in the planar solver.
  for (int m = 1; m <= 5; ++m) {
    axial_curves.user_movement(m, 1) *= 1.0e-3;
    axial_curves.user_load(m, 1) *= 1.0e-3;
  }
  control_params.dt = sp(0.8f);
  control_params.dtmin = sp(0.3f);
  const double v[6] = {3.0 * pile.axial_slope * 0.011, 0.0, 0.0, 0.0, 0.0, 0.0};
  load(v);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 3);
  const auto status = status_lines();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].substr(0, 19), "    2 SOLUTION AT  ");
  const std::string report = file("report"), log = file("log");
  EXPECT_EQ(test::count_of(report, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 2);
  EXPECT_EQ(test::count_of(report, "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
                                   "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
                                   "                    MAXIMUM DISPLACEMENT DEFINED IN AXIAL "
                                   "LOAD-DISPLACEMENT CURVE\n"),
            1);
  EXPECT_EQ(test::count_of(log, "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"), 1);
  // The detailed warnings of the last reaction pass, 256 characters a line,
  // in the report and then in the run log.
  const auto warnings = test::text_lines(test::read_file(dir / "warnings"));
  const int count = run_flags_state.bearing_count + run_flags_state.pullout_count;
  ASSERT_EQ(count, 3);
  ASSERT_EQ(warnings.size(), 9u);
  std::string copied;
  for (const std::string& w : warnings) copied += w + std::string(256 - w.size(), ' ') + "\n";
  EXPECT_EQ(test::count_of(report, copied), 1);
  EXPECT_EQ(test::count_of(log, copied), 1);
  EXPECT_NE(file("report").find("     * TABLE L *"), std::string::npos);
}

TEST_F(Outcome, DegreeOfFreedomPointRecords) {
  stiff_state.run_kind = 2;
  stiff_state.point_no = 2;
  stiff_state.level_no = 3;
  const double v[6] = {0.0, 5.0e3, 0.0, 0.0, 0.0, 0.0};
  load(v);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  const auto curves = lines("curves");
  const auto points = lines("points");
  ASSERT_EQ(curves.size(), 2u);
  ASSERT_EQ(points.size(), 1u);
  const auto a = numbers_of(curves[0]);
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[0], 3.0);
  const double f = -cap_solver_work_3d.reaction(2);
  EXPECT_NEAR(a[1], 5.0e3, 1e-6 * 5.0e3);  // the force carried, with the sign of the load
  EXPECT_NEAR(a[1], f, 1e-7 * std::fabs(f));
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(a[i + 1], cap_disp(i), 1e-8 * std::fabs(cap_disp(i)) + 1e-300);
  const auto b = numbers_of(curves[1]);
  EXPECT_EQ(curves[1], points[0]);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(b[i], cap_disp(i) / f, 1e-8 * std::fabs(cap_disp(i) / f) + 1e-300);
  // No tables and no envelope at a stiffness point.
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(env_first_flag, 1);

  // A pushed component without load: the displacements undivided.
  build(3);
  stiff_state.run_kind = 2;
  stiff_state.point_no = 1;
  stiff_state.level_no = 1;
  load(v);
  ASSERT_EQ(solve(), 0);
  const auto c2 = lines("curves");
  ASSERT_EQ(c2.size(), 2u);
  const auto raw = numbers_of(c2[1]);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(raw[i], cap_disp(i), 1e-8 * std::fabs(cap_disp(i)) + 1e-300);
}

TEST_F(Outcome, FailedDegreeOfFreedomPointsKeepTheBlocksAligned) {
  // No converged step (the cap), and piles that never close: both leave the
  // level's records, the negative level marking the failure. Without them
  // after a pile failure every later level of the scratch files would be
  // read as the one before it.
  struct Case {
    const char* what;
    const char* line;
  } cases[] = {{"cap", "    3 NO CONVERGENCE ON PILE CAP"}, {"piles", "    6 NO CONVERGENCE ON PILES   "}};
  for (const Case& c : cases) {
    build(3);
    stiff_state.run_kind = 2;
    stiff_state.point_no = 4;
    stiff_state.level_no = 2;
    if (std::string(c.what) == "cap") {
      soft_axial_curve();
      control_params.dt = sp(0.9f);
      control_params.dtmin = sp(0.5f);
      const double v[6] = {0.0, 0.0, 0.0, 4.0e6, 0.0, 0.0};
      load(v);
      // The cap fails on its vertical curve only when the load reaches it.
      cap_load(1) = 4.0e4;
    } else {
      control_params.llp_max_iter = 1;
      control_params.dtmin = sp(0.3f);
      const double v[6] = {0.0, 0.0, 0.0, 4.0e6, 0.0, 0.0};
      load(v);
    }
    ASSERT_EQ(solve(), 0) << c.what;
    EXPECT_EQ(status_lines(), std::vector<std::string>{c.line}) << c.what;
    const auto curves = lines("curves");
    ASSERT_EQ(curves.size(), 2u) << c.what;
    EXPECT_EQ(numbers_of(curves[0]), std::vector<double>({-2, 0, 0, 0, 0, 0, 0, 0})) << c.what;
    EXPECT_EQ(numbers_of(curves[1]), std::vector<double>({-2, 0, 0, 0, 0, 0, 0})) << c.what;
    EXPECT_EQ(numbers_of(lines("points").at(0)), std::vector<double>({2, 0, 0, 0, 1, 0, 0})) << c.what;
  }
}

TEST_F(Outcome, SearchPointOutsideTheToleranceWritesLineTenOnly) {
  target_search.ts_active = 1;
  target_search.ts_state = 2;
  target_search.ts_dof = 2;
  target_search.ts_target = 1.0;
  target_search.ts_tol = 1.0;
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    10 ANALYSIS COMPLETED"});
  EXPECT_EQ(target_search.ts_state, 2);
  EXPECT_EQ(target_search.ts_computed, cap_disp(2));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(load_out[i - 1], cap_load(i));
    EXPECT_EQ(disp_out[i - 1], cap_disp(i));
  }
  EXPECT_EQ(file("eqv"), "");
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  const std::string log = file("log");
  const int at = static_cast<int>(log.find("     STIFFNESS ESTIMATION,  COMPUTED DEF.: "));
  ASSERT_GE(at, 0);
  const std::string expect = "     STIFFNESS ESTIMATION,  COMPUTED DEF.: " +
                             rec::format("(F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
                                         cap_disp(2), 1.0, 100.0 * std::fabs(cap_disp(2) - 1.0));
  EXPECT_EQ(log.substr(at, expect.size()), expect);
}

TEST_F(Outcome, SearchPointThatEndsWritesTheStiffnessAndTheSprings) {
  struct Case {
    int state;
    double tol;
    bool max_iter_line;
  } cases[] = {{3, 1.0, false}, {2, 1.0e9, false}, {1, 1.0, true}};
  for (const Case& c : cases) {
    build(3);
    target_search.ts_active = 1;
    target_search.ts_state = c.state;
    target_search.ts_dof = 1;
    target_search.ts_target = 1.0;
    target_search.ts_tol = c.tol;
    load(LOAD);
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"}) << c.state;
    EXPECT_EQ(target_search.ts_state, c.state == 1 ? 1 : 0);
    EXPECT_EQ(file("log").find(" MAX. ITER. REACHED, ") != std::string::npos, c.max_iter_line);
    EXPECT_EQ(kflag, 0);
    // No ordinary tables.
    EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
    EXPECT_EQ(env_first_flag, 1);
    const auto eqv = lines("eqv");
    ASSERT_GE(eqv.size(), 7u);
    EXPECT_EQ(eqv[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    const Mat6& k = cap_solver_work_3d.saved_stiffness;
    for (int i = 1; i <= 6; ++i) {
      const auto row = numbers_of(eqv[i]);
      ASSERT_EQ(row.size(), 6u);
      for (int j = 1; j <= 6; ++j) EXPECT_NEAR(row[j - 1], k(i, j), 1e-5 * std::fabs(k(i, j)) + 1e-30);
    }
    // One block per pile: the linear curves give their slopes as secant
    // stiffnesses, and every deflected node the soil modulus.
    const int n = pile.increments + 1;
    ASSERT_EQ(eqv.size(), 7u + 3u * (5u + n)) << c.state;
    for (int g = 1; g <= 3; ++g) {
      const int b = 7 + (g - 1) * (5 + n);
      EXPECT_EQ(eqv[b], "* PILE GROUP *     " + std::to_string(g));
      EXPECT_EQ(eqv[b + 1], "       * PILE TOP EQUIVALENT STIFFNESSES");
      const auto top = numbers_of(eqv[b + 2]);
      EXPECT_NEAR(top[1], pile.axial_slope, 1e-6 * pile.axial_slope);
      EXPECT_NEAR(top[2], pile.torsion_slope, 1e-6 * pile.torsion_slope);
      EXPECT_EQ(eqv[b + 3], "       * EQUIVALENT STIFFNESSES ALONG PILE");
      EXPECT_EQ(numbers_of(eqv[b + 4])[0], pile.length / pile.increments);
      const auto head = numbers_of(eqv[b + 5]);
      EXPECT_EQ(head[0], 0.0);
      EXPECT_NEAR(head[1], pile.modulus, 1e-6 * pile.modulus);
      EXPECT_NEAR(head[2], pile.modulus, 1e-6 * pile.modulus);
    }
  }
}

TEST_F(Outcome, SearchPointWithoutAStateOrWithWarningsPrintsTheTables) {
  target_search.ts_active = 1;
  target_search.ts_state = 0;
  target_search.ts_dof = 3;
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_NE(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file("eqv"), "");
  EXPECT_EQ(target_search.ts_computed, cap_disp(3));
  EXPECT_EQ(env_first_flag, 2);
}

// Springs that change at every call for one group in a final pass: its
// solve never closes there, while every evaluation of the iteration does.
int restless_group = 0;
int restless_kflag = 0;
void restless_springs(int group) {
  static int calls = 0;
  test::seam_springs(group);
  if (group == restless_group && kflag == restless_kflag) {
    ++calls;
    const double f = calls % 2 ? 1.0 : 3.0;
    for (int k = 4; k <= llp_geometry.tip; ++k) node_springs.es(k) = f * node_springs.es(k);
  }
}

TEST_F(Outcome, PileWithoutResultsInTheFinalPassIsReported) {
  restless_group = 2;
  restless_kflag = 1;
  user_springs_seam = restless_springs;
  control_params.print_option = 1;
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  // The final pass is the first evaluation at the converged displacement:
  // pile 2 does not close there. The solution is not reported as completed.
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    6 NO CONVERGENCE ON PILES   "});
  const std::string warning = "     ** WARNING **  NO RESULTS FOR PILE GROUP    2 AT THE FINAL CAP DISPLACEMENT";
  for (const char* f : {"report", "summary", "log"}) EXPECT_EQ(test::count_of(file(f), warning), 1) << f;
  EXPECT_NE(file("report").find("NO CLOSURE OF A LLP AFTER    50  ITERATIONS          PILE GROUP    2"),
            std::string::npos);
  // Still one block per group; the extremes tables leave group 2 out and
  // read group 3 from its own block.
  const auto blocks = text_lines_of_profile();
  ASSERT_EQ(blocks.size(), 24u);
  EXPECT_EQ(std::stoi(blocks[8].substr(5, 6)), -2);
  EXPECT_EQ(std::stoi(blocks[16].substr(5, 6)), 3);
  const auto summary = lines("summary");
  const int t = line_starting(summary, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_GE(t, 0);
  EXPECT_EQ(summary[t + 4].substr(0, 11), "          1");
  EXPECT_EQ(summary[t + 5].substr(0, 11), "          3");
  EXPECT_EQ(summary[t + 6], "");
  // The closing rows name groups 1 and 3 only.
  const auto groups = numbers_of_groups(summary[t + 8]);
  EXPECT_EQ(groups.size(), 6u);
  for (int g : groups) EXPECT_NE(g, 2);
  EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 2);
  // The solution printed its cap table and entered the envelopes of the cap
  // and of the groups with results: it counts as the first solution of the
  // loop, and the next one widens what it left.
  EXPECT_EQ(env_first_flag, 2);
  const double top_y = envelope_max.top_global(2, 1);
  restless_group = 0;
  double half[6];
  for (int i = 0; i < 6; ++i) half[i] = 0.5 * LOAD[i];
  load(half);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines().back(), "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(env_first_flag, 3);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(envelope_min.cap_load(i), std::min(LOAD[i - 1], half[i - 1])) << i;
    EXPECT_EQ(envelope_max.cap_load(i), std::max(LOAD[i - 1], half[i - 1])) << i;
  }
  EXPECT_EQ(envelope_max.top_global(2, 1), top_y);
  EXPECT_LT(envelope_min.top_global(2, 1), top_y);
}

TEST_F(Outcome, PileWithoutSpringsEndsTheSearchPoint) {
  restless_group = 3;
  restless_kflag = 2;
  user_springs_seam = restless_springs;
  target_search.ts_active = 1;
  target_search.ts_state = 3;
  target_search.ts_dof = 1;
  target_search.ts_target = 1.0;
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    6 NO CONVERGENCE ON PILES   "});
  EXPECT_EQ(target_search.ts_state, -1);
  EXPECT_EQ(test::count_of(file("eqv"), "* PILE GROUP *"), 2);
  EXPECT_EQ(test::count_of(file("log"), "NO RESULTS FOR PILE GROUP    3"), 1);
}

TEST_F(Outcome, ReductionFactorTable) {
  rf_mode = 2;
  for (int g = 1; g <= 3; ++g) {
    group_rf.pmy(g) = group_rf.pmz(g) = sp(0.8f);
    group_rf.ymy(g) = group_rf.ymz(g) = 1.0;
  }
  load(LOAD);
  ASSERT_EQ(solve(), 0);
  const auto report = lines("report");
  const int r = line_starting(report, "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS, COMBINED Y AND Z DIRECTIONS");
  ASSERT_GE(r, 1);
  EXPECT_EQ(report[r + 1], "       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS");
  EXPECT_EQ(report[r + 2], std::string(40, ' '));
  EXPECT_EQ(report[r + 3], "            GROUP NO     P-FACTOR     Y-FACTOR        ");
  // The factors combined over the two directions: 0.8 and 1.0 in both.
  EXPECT_EQ(report[r + 5], "                1           0.8000       1.0000 ");
  EXPECT_EQ(report[r + 7], "                3           0.8000       1.0000 ");
  const auto summary = lines("summary");
  const int s = line_starting(summary, "       REDUCTION FACTORS");
  ASSERT_GE(s, 0);
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(summary[s + i], report[r + i]);
  rf_mode = 0;
}

}  // namespace
}  // namespace orven
