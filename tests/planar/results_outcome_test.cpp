// What a planar rigid-cap solution writes after its load steps, on three
// elastic piles in a row: the outcome line of every ending (completed,
// partial, cap not converged, piles not converged, singular), TABLE L in
// its five files by hand against the layouts and the equilibrium of the
// printed pile heads, the warnings that override a failed last iteration,
// the records of a pushed-DOF point and of a target-search point, the print
// options, the passive table, and the final pass that meets a pile which
// does not close.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_2d.h"
#include "planar/cap_solver_work_2d.h"
#include "spatial/lateral_pile_seam.h"
#include "tests/planar/results_world_2d.h"

namespace orven {
namespace {

using test::line_starting;
using test::numbers_of;

constexpr double LOAD[3] = {4.0e4, 2.0e3, 5.0e4};

class Outcome2d : public test::PlanarResultsWorld {
 protected:
  void load_default() { load(LOAD[0], LOAD[1], LOAD[2]); }
  // A second branch of the axial curve beyond 0.01 with the given slope
  // factor: the piles carry 1.0E4 each on the first branch.
  void two_branch_axial_curve(double second_slope_factor) {
    const double k = pile.axial_slope;
    const double x[6] = {-10.0, -1.0e-9, 0.0, 1.0e-9, 0.01, 10.0};
    const double y[6] = {-10.0 * k, -1.0e-9 * k, 0.0, 1.0e-9 * k, 0.01 * k,
                         0.01 * k + 9.99 * k * second_slope_factor};
    axial_curves.user_count(1) = 6;
    for (int m = 1; m <= 6; ++m) {
      axial_curves.user_movement(m, 1) = x[m - 1];
      axial_curves.user_load(m, 1) = y[m - 1];
    }
  }
  // With one iteration allowed a step that reaches the soft branch fails.
  void soft_axial_curve() {
    two_branch_axial_curve(0.01);
    control_params.max_iter = 1;
  }
  std::vector<std::string> status_lines() { return lines("status"); }
  // The group numbers of a closing row "  Pile G. ".
  static std::vector<int> groups_of(const std::string& line) {
    std::vector<int> g;
    for (double v : numbers_of(line.substr(17))) g.push_back(static_cast<int>(v));
    return g;
  }
};

TEST_F(Outcome2d, FullLoadReportsTheCapAndEveryPile) {
  control_params.print_option = 2;
  control_params.print_step = 10;
  load_default();
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  // The result pass flag stays for the run driver to reset.
  EXPECT_EQ(kflag, 1);
  EXPECT_EQ(kpyop, 0);
  EXPECT_EQ(env_first_flag, 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(cap_load(i), LOAD[i - 1]);
    EXPECT_EQ(envelope_min.cap_load(i), LOAD[i - 1]);
    EXPECT_EQ(envelope_max.cap_disp(i), cap_disp_2d(i));
    EXPECT_EQ(envelope_max.cap_load(i + 3), 0.0);
  }
  EXPECT_EQ(load_out[0], -1.0);  // a total-load solution hands nothing out

  // TABLE L in the report: 10 blanks, then three values in 18 columns with
  // six significant digits.
  const auto report = lines("report");
  const int l = line_starting(report, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GE(l, 3);
  EXPECT_EQ(report[l - 1], "");
  EXPECT_EQ(report[l - 3], "");
  EXPECT_EQ(report[l + 3], "     * EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(report[l + 4], "");
  EXPECT_EQ(report[l + 5], "             VERT. LOAD, LBS    HORI. LOAD, LBS    MOMENT,IN-LBS");
  EXPECT_EQ(report[l + 6].size(), 10u + 54u + 1u);
  EXPECT_EQ(report[l + 6].substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(numbers_of(report[l + 6]), std::vector<double>(LOAD, LOAD + 3));
  EXPECT_EQ(report[l + 9], "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  EXPECT_EQ(report[l + 11], "                VERTICAL,IN      HORIZONTAL,IN     ROTATION,RAD");
  const auto disp_row = numbers_of(report[l + 12]);
  ASSERT_EQ(disp_row.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(disp_row[i], cap_disp_2d(i + 1), 5e-6 * std::fabs(cap_disp_2d(i + 1)));
  const int iter = cap_solver_work_2d.iter;
  ASSERT_GE(iter, 2);
  ASSERT_LE(iter, 9);
  const std::string digit(1, static_cast<char>('0' + iter));
  EXPECT_EQ(report[l + 14], "");
  EXPECT_EQ(report[l + 15], "          NUMBER OF ITERATIONS =   " + digit);
  EXPECT_NE(file("log").find("\n          NUMBER OF GLOBAL ITERATIONS =    " + digit + "\n\n"),
            std::string::npos);
  EXPECT_EQ(report[l + 19], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  // The summary: the same seven records, no iteration count.
  const auto summary = lines("summary");
  const int s = line_starting(summary, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GE(s, 0);
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(summary[s + i], report[l + i]) << i;
  EXPECT_EQ(summary[s + 16], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(file("summary").find("NUMBER OF ITERATIONS"), std::string::npos);

  // The cap rows of the summary scratch file.
  const auto capsum = lines("capsum");
  ASSERT_EQ(capsum.size(), 8u);
  EXPECT_EQ(capsum[1], "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  EXPECT_EQ(capsum[2], "           LOAD X,LBS     LOAD Y,LBS    MOM Z,IN-LBS");
  EXPECT_EQ(capsum[3].size(), 7u + 45u + 1u);
  EXPECT_EQ(numbers_of(capsum[3]), std::vector<double>(LOAD, LOAD + 3));
  EXPECT_EQ(capsum[5], "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  EXPECT_EQ(capsum[6], "            DISP X,IN      DISP Y,IN      ROT Z,RAD");

  // The compact results: TABLE L with nine digits, TABLE M, a block per pile.
  const auto short_lines = lines("short");
  ASSERT_GE(short_lines.size(), 6u);
  EXPECT_EQ(short_lines[0], "     * TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(short_lines[1], "* EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(short_lines[2].size(), 3u * 23u + 1u);
  EXPECT_EQ(numbers_of(short_lines[2]), std::vector<double>(LOAD, LOAD + 3));
  EXPECT_EQ(short_lines[3], "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  EXPECT_EQ(short_lines[5], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // Equilibrium of the printed pile heads: with every head at X = 0 the
  // moment about the origin is M - Y Fx.
  double sum[3] = {};
  const double ux = cap_disp_2d(1), uy = cap_disp_2d(2), theta = cap_disp_2d(3);
  for (int g = 1; g <= 3; ++g) {
    const double y = 48.0 * (g - 2);
    const int b = line_starting(short_lines, "* PILE GROUP *     " + std::to_string(g));
    ASSERT_GE(b, 0) << g;
    EXPECT_EQ(short_lines[b + 1], "       * PILE TOP DISP. AND REACT. GLOBAL");
    EXPECT_EQ(short_lines[b + 2].size(), 3u + 7u * 17u + 1u);
    const auto v = numbers_of(short_lines[b + 2]);
    ASSERT_EQ(v.size(), 7u);
    sum[0] += v[3];
    sum[1] += v[4];
    sum[2] += v[5] - y * v[3];
    // The head moves with the cap; a fixed head has the cap's slope.
    EXPECT_NEAR(v[0], ux - y * theta, 1e-8 * std::fabs(ux));
    EXPECT_NEAR(v[1], uy, 1e-8 * std::fabs(uy));
    EXPECT_NEAR(v[2], theta, 1e-8 * std::fabs(theta));
    EXPECT_EQ(short_lines[b + 3], "       * PILE TOP DISP. AND REACT. LOCAL");
    // A vertical pile: its axes are the global ones.
    EXPECT_EQ(numbers_of(short_lines[b + 4]), v);
    EXPECT_EQ(short_lines[b + 5], "       * EFFECTS FOR LATERALLY LOADED PILE *   ");
    // Load case, user load-settlement curve: 25, then the planar columns
    // without the axial ones and the ratios.
    EXPECT_EQ(short_lines[b + 6], "        25    0    1    0    0    0    0    0    0    1    0    0    1"
                                  "    0    0    1    0    0    0    1    1    0    1    0    0    0");
    const auto head_row = numbers_of(short_lines[b + 7]);
    ASSERT_EQ(head_row.size(), 1u + 7u);
    EXPECT_EQ(head_row[0], 0.0);
    EXPECT_EQ(head_row[1], v[1]);  // the head deflection
    // The moment column has the opposite sign of the head moment.
    EXPECT_EQ(head_row[2], -v[5]);
    EXPECT_EQ(head_row[5], v[6]);  // the head stress
    // The stress at the head: bending over the section modulus and the
    // axial force over the area.
    const double stress = std::fabs(v[5]) * DIAMETER / (2.0 * INERTIA) + std::fabs(v[3]) / AREA;
    EXPECT_NEAR(v[6], stress, 1e-7 * stress);
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sum[i], LOAD[i], 1e-6 * 5.0e4) << i;

  // The profile scratch file: one planar block of eight records per pile,
  // the values 14 characters apart.
  const auto blocks = profile_lines();
  ASSERT_EQ(blocks.size(), 24u);
  for (int g = 1; g <= 3; ++g) {
    const int b = 8 * (g - 1);
    EXPECT_EQ(std::stoi(blocks[b].substr(5, 6)), g);
    EXPECT_EQ(blocks[b].size(), 17u + 12u + 2u * 14u);
    EXPECT_EQ(blocks[b + 1].size(), 17u + 12u + 3u * 14u);
    EXPECT_EQ(numbers_of(blocks[b + 1]).size(), 5u);
    EXPECT_EQ(std::stoi(blocks[b + 4].substr(1, 8)), g);
    EXPECT_EQ(blocks[b + 5].substr(0, 12), "     x(IN)  ");
  }
  // The report: the heading of every pile (the group in 3 columns), its
  // two pile-top tables, and with print option 2 its along-pile table.
  const std::string report_text = file("report");
  EXPECT_EQ(test::count_of(report_text, "\n\n\n       * PILE GROUP *  1\n\n\n"
                                        "       * PILE TOP DISPLACEMENTS AND REACTIONS *\n\n\n"
                                        "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM\n"
                                        "       ---------------------------------------\n\n"
                                        "        DISP.X,IN   DISP.Y,IN     SLOPE     FOR.X,LBS   "
                                        "FOR.Y,LBS   BM,LBS-IN   STRESS,LBS/IN**2\n\n"),
            1);
  EXPECT_EQ(test::count_of(report_text, "       THE PILE COORDINATE SYSTEM (LOCAL AXES)\n"
                                        "       ---------------------------------------\n\n"
                                        "        DISP.x,IN   DISP.y,IN     SLOPE     AXIAL,LBS    "
                                        "LAT,LBS    BM,LBS-IN   STRESS,LBS/IN**2\n\n"),
            3);
  const int top = line_starting(report, "        DISP.X,IN");
  ASSERT_GE(top, 0);
  EXPECT_EQ(report[top + 2].size(), 6u + 6u * 12u + 4u + 12u + 1u);
  EXPECT_EQ(report[top + 2].substr(0, 6), "      ");
  EXPECT_EQ(report[top + 2].substr(78, 4), "    ");
  EXPECT_EQ(test::count_of(report_text, "\n\n       * EFFECTS FOR LATERALLY LOADED PILE *   \n\n"), 3);
  // Two solves at least: the first on the moduli of the depth below the
  // head, then on the springs of the deflections.
  EXPECT_EQ(test::count_of(report_text, "\n     NUMBER OF ITERATIONS IN LLP =     3\n"), 3);
  EXPECT_NE(file("log").find("     NUMBER OF ITERATIONS IN LLP =    3 (PILE No    3)"), std::string::npos);
  // Rows every 10 nodes of 50: six per pile, with the seven columns.
  const int h = line_starting(report, "   **********  **********");
  ASSERT_GE(h, 0);
  EXPECT_EQ(numbers_of(report[h + 1]).size(), 1u + 7u);
  EXPECT_EQ(numbers_of(report[h + 6])[0], 800.0);
  EXPECT_EQ(report[h + 7], "");
  // Six group extremes tables follow in the summary.
  EXPECT_EQ(test::count_of(file("summary"), "       * PILE TOP DISPLACEMENTS *"), 2);
  EXPECT_EQ(test::count_of(file("summary"), "       * PILE TOP REACTIONS *"), 2);
  EXPECT_EQ(test::count_of(file("summary"), "VALUES AND LOCATIONS *"), 2);
}

TEST_F(Outcome2d, PrintOptionsChooseTheReportTables) {
  for (int option : {0, 1}) {
    build(3);
    control_params.print_option = option;
    load_default();
    ASSERT_EQ(solve(), 0);
    const std::string report = file("report"), summary = file("summary");
    EXPECT_EQ(test::count_of(report, "       * PILE GROUP *"), option == 0 ? 0 : 3) << option;
    EXPECT_EQ(test::count_of(report, "* TABLE M *"), option) << option;
    EXPECT_EQ(test::count_of(summary, "* TABLE M *"), option) << option;
    EXPECT_EQ(test::count_of(report, "* EFFECTS FOR LATERALLY LOADED PILE *"), 0) << option;
    EXPECT_EQ(test::count_of(file("log"), "NUMBER OF ITERATIONS IN LLP"), 0) << option;
    // The compact results and the profile scratch file get every pile, and
    // the final pass runs with kflag 1 whatever the option.
    EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 3) << option;
    EXPECT_EQ(test::count_of(file("short"), "* TABLE M *"), 1) << option;
    EXPECT_EQ(profile_lines().size(), 24u) << option;
    EXPECT_EQ(kflag, 1);
  }
}

TEST_F(Outcome2d, PartialLoadAtSixtyPercent) {
  soft_axial_curve();
  control_params.dt = sp(0.3f);
  control_params.dtmin = sp(0.2f);
  load(4.0e4, 0.0, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 0);
  const double fraction = cap_solver_work_2d.steps.last_conv;
  EXPECT_EQ(fraction, sp(0.3f) + sp(0.3f));
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    2 SOLUTION AT    60.00 % OF THE TOTAL LOAD"});
  const std::string warning =
      "\n     ** WARNING **    ORVEN COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n"
      "                      RESULTS ARE FOR    60.00% OF THE TOTAL LOAD\n\n";
  EXPECT_EQ(test::count_of(file("report"), warning), 1);
  EXPECT_EQ(test::count_of(file("summary"), warning), 1);
  // TABLE L and the envelope carry the load of the last converged step; the
  // applied load itself is left as it was.
  const auto report = lines("report");
  const int l = line_starting(report, "     * TABLE L *");
  ASSERT_GE(l, 0);
  EXPECT_EQ(numbers_of(report[l + 6])[0], 24000.0);
  EXPECT_EQ(envelope_max.cap_load(1), fraction * 4.0e4);
  EXPECT_EQ(cap_load(1), 4.0e4);
  EXPECT_EQ(env_first_flag, 2);
}

TEST_F(Outcome2d, NoConvergedStepWritesLineThreeAndNothingElse) {
  soft_axial_curve();
  control_params.dt = sp(0.9f);
  control_params.dtmin = sp(0.5f);
  load(4.0e4, 0.0, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    3 NO CONVERGENCE ON PILE CAP"});
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file("short"), "");
  EXPECT_EQ(file("capsum"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "profile"));  // no final pass
  EXPECT_EQ(env_first_flag, 1);
  EXPECT_EQ(envelope_max.cap_load(1), 0.0);
  EXPECT_EQ(kflag, 0);
}

TEST_F(Outcome2d, PilesNotClosingWriteLineSix) {
  control_params.llp_max_iter = 1;
  control_params.dtmin = sp(0.3f);
  load_default();
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    6 NO CONVERGENCE ON PILES   "});
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file("short"), "");
  EXPECT_EQ(env_first_flag, 1);
  EXPECT_EQ(kflag, 0);
}

TEST_F(Outcome2d, SingularTangentAfterAConvergedStepWritesLineSeven) {
  // A flat second branch: the step that reaches it meets a zero vertical
  // stiffness, its halving goes below the smallest increment, and the
  // solution ends on the singular tangent although its first step
  // converged: line 7 and no tables.
  two_branch_axial_curve(0.0);
  control_params.dt = sp(0.5f);
  control_params.dtmin = sp(0.4f);
  load(4.0e4, 0.0, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 2);
  EXPECT_EQ(cap_solver_work_2d.steps.last_conv, sp(0.5f));
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    7 SINGULAR STIFFNESS MATRIX "});
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(env_first_flag, 1);
}

TEST_F(Outcome2d, FailureWarningsOfTheLastPassOverrideItsSingularTangent) {
  // The last iteration meets piles beyond their curves (zero force, with
  // warnings): its tangent is singular. The warnings make the status 3, so
  // the solution is reported by the tables of its last converged step with
  // line 2, not by line 7.
  for (int m = 1; m <= 5; ++m) {
    axial_curves.user_movement(m, 1) *= 1.0e-3;
    axial_curves.user_load(m, 1) *= 1.0e-3;
  }
  control_params.dt = sp(0.8f);
  control_params.dtmin = sp(0.3f);
  load(3.0 * pile.axial_slope * 0.011, 0.0, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(solution_status, 3);
  const auto status = status_lines();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].substr(0, 19), "    2 SOLUTION AT  ");
  const std::string report = file("report"), log = file("log");
  EXPECT_GE(test::count_of(report, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1);
  EXPECT_EQ(test::count_of(report, "\n     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
                                   "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
                                   "                    MAXIMUM DISPLACEMENT DEFINED IN "
                                   "LOAD-SETTLEMENT CURVE\n"),
            1);
  EXPECT_EQ(test::count_of(log, "\n     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"), 1);
  EXPECT_EQ(test::count_of(report, "PULL OUT"), 0);
  // The detailed warnings of the last reaction pass, 256 characters a line,
  // in the report and then in the run log.
  const auto warnings = test::text_lines(test::read_file(dir / "warnings"));
  ASSERT_EQ(run_flags_state.bearing_count, 3);
  ASSERT_EQ(warnings.size(), 9u);
  EXPECT_EQ(warnings[1].substr(0, 48), "     ** WARNING **  APPARENT FAILURE IN BEARING ");
  std::string copied;
  for (const std::string& w : warnings) copied += w + std::string(256 - w.size(), ' ') + "\n";
  EXPECT_EQ(test::count_of(report, copied), 1);
  EXPECT_EQ(test::count_of(log, copied), 1);
  EXPECT_NE(report.find("     * TABLE L *"), std::string::npos);
}

TEST_F(Outcome2d, DegreeOfFreedomPointRecords) {
  stiff_state.run_kind = 2;
  stiff_state.point_no = 2;
  stiff_state.level_no = 3;
  load(0.0, 5.0e3, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  const auto curves = lines("curves");
  const auto points = lines("points");
  ASSERT_EQ(curves.size(), 2u);
  ASSERT_EQ(points.size(), 1u);
  const auto a = numbers_of(curves[0]);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0], 3.0);
  // The planar reaction has the sign of the load: the force is +R(2).
  const double f = cap_solver_work_2d.reaction(2);
  EXPECT_GT(f, 0.0);
  EXPECT_NEAR(a[1], 5.0e3, 1e-6 * 5.0e3);
  EXPECT_NEAR(a[1], f, 1e-7 * f);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(a[i + 1], cap_disp_2d(i), 1e-8 * std::fabs(cap_disp_2d(i)) + 1e-300);
  const auto b = numbers_of(curves[1]);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(curves[1], points[0]);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(b[i], cap_disp_2d(i) / f, 1e-8 * std::fabs(cap_disp_2d(i) / f) + 1e-300);
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(env_first_flag, 1);

  // A pushed component without load: the displacements undivided.
  build(3);
  stiff_state.run_kind = 2;
  stiff_state.point_no = 1;
  stiff_state.level_no = 1;
  load(0.0, 5.0e3, 0.0);
  ASSERT_EQ(solve(), 0);
  const auto c2 = lines("curves");
  ASSERT_EQ(c2.size(), 2u);
  const auto raw = numbers_of(c2[1]);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(raw[i], cap_disp_2d(i), 1e-8 * std::fabs(cap_disp_2d(i)) + 1e-300);
}

TEST_F(Outcome2d, FailedDegreeOfFreedomPointsKeepTheBlocksAligned) {
  // No converged step, piles that never close, and a singular tangent after
  // a converged step: each leaves the level's records, the negative level
  // marking the failure, so that the next level is not read as this one.
  struct Case {
    const char* what;
    const char* line;
  } cases[] = {{"cap", "    3 NO CONVERGENCE ON PILE CAP"},
               {"piles", "    6 NO CONVERGENCE ON PILES   "},
               {"singular", "    7 SINGULAR STIFFNESS MATRIX "}};
  for (const Case& c : cases) {
    build(3);
    stiff_state.run_kind = 2;
    stiff_state.point_no = 3;
    stiff_state.level_no = 2;
    const std::string what = c.what;
    if (what == "cap") {
      soft_axial_curve();
      control_params.dt = sp(0.9f);
      control_params.dtmin = sp(0.5f);
    } else if (what == "piles") {
      control_params.llp_max_iter = 1;
      control_params.dtmin = sp(0.3f);
    } else {
      two_branch_axial_curve(0.0);
      control_params.dt = sp(0.5f);
      control_params.dtmin = sp(0.4f);
    }
    load(4.0e4, 0.0, 0.0);
    ASSERT_EQ(solve(), 0) << what;
    EXPECT_EQ(status_lines(), std::vector<std::string>{c.line}) << what;
    const auto curves = lines("curves");
    ASSERT_EQ(curves.size(), 2u) << what;
    EXPECT_EQ(numbers_of(curves[0]), std::vector<double>({-2, 0, 0, 0, 0})) << what;
    EXPECT_EQ(numbers_of(curves[1]), std::vector<double>({-2, 0, 0, 0})) << what;
    EXPECT_EQ(numbers_of(lines("points").at(0)), std::vector<double>({2, 0, 0, 1})) << what;
  }
}

TEST_F(Outcome2d, SearchPointOutsideTheToleranceWritesLineTenOnly) {
  target_search.ts_active = 1;
  target_search.ts_state = 2;
  target_search.ts_dof = 2;
  target_search.ts_target = 1.0;
  target_search.ts_tol = 1.0;
  load_default();
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    10 ANALYSIS COMPLETED"});
  EXPECT_EQ(target_search.ts_state, 2);
  EXPECT_EQ(target_search.ts_computed, cap_disp_2d(2));
  // Three components of the load of the last iteration and of the cap
  // displacement; the other three are not written.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(load_out[i - 1], cap_solver_work_2d.load(i));
    EXPECT_EQ(load_out[i - 1], LOAD[i - 1]);
    EXPECT_EQ(disp_out[i - 1], cap_disp_2d(i));
    EXPECT_EQ(load_out[i + 2], -1.0);
    EXPECT_EQ(disp_out[i + 2], -1.0);
  }
  EXPECT_EQ(file("eqv"), "");
  EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
  const std::string log = file("log");
  const std::string expect = "\n     STIFFNESS ESTIMATION,  COMPUTED DEF.: " +
                             rec::format("(F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
                                         cap_disp_2d(2), 1.0, 100.0 * std::fabs(cap_disp_2d(2) - 1.0)) +
                             "\n";
  EXPECT_EQ(test::count_of(log, expect), 1);
  EXPECT_EQ(kflag, 0);
}

TEST_F(Outcome2d, SearchPointThatEndsWritesTheStiffnessAndTheSprings) {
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
    load_default();
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"}) << c.state;
    EXPECT_EQ(target_search.ts_state, c.state == 1 ? 1 : 0);
    EXPECT_EQ(file("log").find(" MAX. ITER. REACHED, ") != std::string::npos, c.max_iter_line);
    EXPECT_EQ(kflag, 0);
    EXPECT_EQ(file("report").find("TABLE L"), std::string::npos);
    EXPECT_EQ(env_first_flag, 1);
    const auto eqv = lines("eqv");
    ASSERT_GE(eqv.size(), 4u);
    EXPECT_EQ(eqv[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    const Mat3& k = cap_solver_work_2d.saved_stiffness;
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(eqv[i].size(), 5u + 3u * 19u + 1u);
      const auto row = numbers_of(eqv[i]);
      ASSERT_EQ(row.size(), 3u);
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(row[j - 1], k(i, j), 1e-5 * std::fabs(k(i, j)) + 1e-30);
    }
    // One block per pile: the linear curve gives its slope as the axial
    // secant stiffness, and every deflected node the soil modulus.
    const int n = pile.increments + 1;
    ASSERT_EQ(eqv.size(), 4u + 3u * (5u + n)) << c.state;
    for (int g = 1; g <= 3; ++g) {
      const int b = 4 + (g - 1) * (5 + n);
      EXPECT_EQ(eqv[b], "* PILE GROUP *     " + std::to_string(g));
      EXPECT_EQ(eqv[b + 1], "       * PILE TOP EQUIVALENT STIFFNESSES");
      const auto top = numbers_of(eqv[b + 2]);
      ASSERT_EQ(top.size(), 2u);
      EXPECT_NEAR(top[1], pile.axial_slope, 1e-6 * pile.axial_slope);
      EXPECT_EQ(eqv[b + 3], "       * EQUIVALENT STIFFNESSES ALONG PILE");
      EXPECT_EQ(numbers_of(eqv[b + 4])[0], pile.length / pile.increments);
      const auto head = numbers_of(eqv[b + 5]);
      EXPECT_EQ(head[0], 0.0);
      EXPECT_NEAR(head[1], pile.modulus, 1e-6 * pile.modulus);
    }
  }
}

TEST_F(Outcome2d, SearchPointAtExactlyTheToleranceIsAccepted) {
  // The deflection of the point, from a first solve of the same point.
  auto search_point = [&](double tol) {
    build(3);
    target_search.ts_active = 1;
    target_search.ts_state = 2;
    target_search.ts_dof = 2;
    target_search.ts_target = 1.0;
    target_search.ts_tol = tol;
    load_default();
    EXPECT_EQ(solve(), 0);
  };
  search_point(1.0);
  ASSERT_EQ(target_search.ts_state, 2);
  const double e = std::fabs((cap_disp_2d(2) - 1.0) / 1.0);
  // A tolerance whose hundredth is that error to the last bit.
  double tol = 100.0 * e;
  for (double t : {tol, std::nextafter(tol, 0.0), std::nextafter(tol, 1.0e9)})
    if (t / 100.0 == e) tol = t;
  ASSERT_EQ(tol / 100.0, e);
  search_point(tol);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_EQ(target_search.ts_state, 0);
  EXPECT_EQ(lines("eqv").at(0), "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  // Just below the error, the search goes on.
  search_point(std::nextafter(tol, 0.0));
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    10 ANALYSIS COMPLETED"});
  EXPECT_EQ(target_search.ts_state, 2);
}

TEST_F(Outcome2d, SearchPointWithoutAStatePrintsTheTables) {
  target_search.ts_active = 1;
  target_search.ts_state = 0;
  target_search.ts_dof = 3;
  load_default();
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_NE(file("report").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file("eqv"), "");
  EXPECT_EQ(disp_out[2], cap_disp_2d(3));
  EXPECT_EQ(env_first_flag, 2);
}

TEST_F(Outcome2d, PassiveTableOfAnEmbeddedCap) {
  // The cap embedded 30 below the ground, 20 thick, against a base
  // resistance of 50: its passive force acts against the cap's motion, here
  // towards -Y, so the table shows it negative.
  cap_thickness = 20.0;
  cap_base_resistance = 50.0;
  soil_layers.ground_level = -30.0;
  cap_passive_option = 1;
  control_params.print_option = 1;
  control_params.max_iter = 100;
  load(0.0, -4.0e3, 0.0);
  ASSERT_EQ(solve(), 0);
  const CapSolverWork2d& w = cap_solver_work_2d;
  ASSERT_LT(cap_disp_2d(2), 0.0);
  ASSERT_LT(w.passive_force, 0.0);
  for (const char* f : {"report", "summary"}) {
    const auto t = lines(f);
    const int p = line_starting(t, "     * PASIVE RESISTANCE IN PILE CAP *");
    ASSERT_GE(p, 2) << f;
    EXPECT_EQ(t[p - 1], "") << f;
    EXPECT_EQ(t[p + 2], "              HORI. LOAD,LBS      POSITION, IN") << f;
    EXPECT_EQ(t[p + 3].size(), 10u + 36u + 1u) << f;
    const auto row = numbers_of(t[p + 3]);
    ASSERT_EQ(row.size(), 2u) << f;
    EXPECT_NEAR(row[0], w.passive_force, 5e-6 * std::fabs(w.passive_force)) << f;
    EXPECT_NEAR(row[1], w.passive_position, 5e-6 * std::fabs(w.passive_position)) << f;
    EXPECT_EQ(t[p + 7], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE") << f;
  }
  // TABLE L shows the load applied, not the load less the passive force.
  const auto report = lines("report");
  const int l = line_starting(report, "     * TABLE L *");
  EXPECT_EQ(numbers_of(report[l + 6]), std::vector<double>({0.0, -4.0e3, 0.0}));
  // Option 0 of the print: no passive table.
  build(3);
  cap_thickness = 20.0;
  cap_base_resistance = 50.0;
  soil_layers.ground_level = -30.0;
  cap_passive_option = 1;
  load(0.0, -4.0e3, 0.0);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(file("report").find("PASIVE"), std::string::npos);
  cap_passive_option = 0;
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

TEST_F(Outcome2d, PileWithoutResultsInTheFinalPassIsReported) {
  restless_group = 2;
  restless_kflag = 1;
  user_springs_seam = restless_springs;
  control_params.print_option = 1;
  load_default();
  ASSERT_EQ(solve(), 0);
  // Pile 2 does not close at the final displacement: the solution is not
  // reported as completed.
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    6 NO CONVERGENCE ON PILES   "});
  const std::string warning = "     ** WARNING **  NO RESULTS FOR PILE GROUP    2 AT THE FINAL CAP DISPLACEMENT";
  for (const char* f : {"report", "summary", "log"}) EXPECT_EQ(test::count_of(file(f), warning), 1) << f;
  EXPECT_NE(file("report").find("NO CLOSURE OF A LLP AFTER    50  ITERATIONS          PILE GROUP    2"),
            std::string::npos);
  // Still one planar block per group: group 2's carries its number negated
  // and zeros in the planar layouts.
  const auto blocks = profile_lines();
  ASSERT_EQ(blocks.size(), 24u);
  EXPECT_EQ(std::stoi(blocks[8].substr(5, 6)), -2);
  EXPECT_EQ(numbers_of(blocks[8]), std::vector<double>({-2, 0, 0, 0}));
  EXPECT_EQ(numbers_of(blocks[9]), std::vector<double>({-2, 0, 0, 0, 0}));
  EXPECT_EQ(std::stoi(blocks[16].substr(5, 6)), 3);
  // The extremes tables leave group 2 out and read group 3 from its block.
  const auto summary = lines("summary");
  const int t = line_starting(summary, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_GE(t, 0);
  EXPECT_EQ(summary[t + 4].substr(0, 13), "            1");
  EXPECT_EQ(summary[t + 5].substr(0, 13), "            3");
  EXPECT_EQ(summary[t + 6], "");
  const auto groups = groups_of(summary[t + 8]);
  EXPECT_EQ(groups.size(), 3u);
  for (int g : groups) EXPECT_NE(g, 2);
  const int mx = line_starting(summary, "       * MAXIMUM VALUES AND LOCATIONS *");
  ASSERT_GE(mx, 0);
  EXPECT_EQ(summary[mx + 6].substr(0, 9), "        1");
  EXPECT_EQ(summary[mx + 8].substr(0, 9), "        3");
  EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 2);
  // The solution entered the envelopes of the cap and of the groups with
  // results: it counts as the first solution of the loop, and the next one
  // widens what it left.
  EXPECT_EQ(env_first_flag, 2);
  const double top_y = envelope_max.top_global(2, 1);
  restless_group = 0;
  load(0.5 * LOAD[0], 0.5 * LOAD[1], 0.5 * LOAD[2]);
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines().back(), "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(env_first_flag, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(envelope_min.cap_load(i), 0.5 * LOAD[i - 1]) << i;
    EXPECT_EQ(envelope_max.cap_load(i), LOAD[i - 1]) << i;
  }
  EXPECT_EQ(envelope_max.top_global(2, 1), top_y);
  EXPECT_LT(envelope_min.top_global(2, 1), top_y);
}

TEST_F(Outcome2d, PileWithoutSpringsEndsTheSearchPoint) {
  restless_group = 3;
  restless_kflag = 2;
  user_springs_seam = restless_springs;
  target_search.ts_active = 1;
  target_search.ts_state = 3;
  target_search.ts_dof = 1;
  target_search.ts_target = 1.0;
  load_default();
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(status_lines(), std::vector<std::string>{"    6 NO CONVERGENCE ON PILES   "});
  EXPECT_EQ(target_search.ts_state, -1);
  EXPECT_EQ(test::count_of(file("eqv"), "* PILE GROUP *"), 2);
  EXPECT_EQ(test::count_of(file("log"), "NO RESULTS FOR PILE GROUP    3"), 1);
  EXPECT_EQ(kflag, 0);
}

}  // namespace
}  // namespace orven
