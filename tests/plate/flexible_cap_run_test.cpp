// Whole runs through RARAZU with a flexible cap: cap model 1 solves the
// plate on four piles in generated soil for two load cases, cap model 2
// writes the plate-model files only; the main run's files keep what they
// hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status_codes.h"
#include "plate/plate_model.h"
#include "plate_fixture.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::records;
using test::RunFixture;

// Four steel pipe piles, 15 m, under a 3 x 3 x 1 m cap meshed 2 x 2, soft
// clay over sand (generated p-y, load-settlement and, for two groups,
// user torque-rotation curves); case 1 vertical and lateral, case 2 with a
// moment about the vertical axis.
std::string flexible_input(int cap_model) {
  std::string s = R"(Four-pile group under a flexible cap, SI units
Steel pipe piles 600 x 20 mm, 15 m long, soft clay over sand
* SECTION 1 * CONTROL ITEMS
2 3 0 )" + std::to_string(cap_model) + R"( 0 0 1 0 0 0 0 0 0 0 0 0
* SECTION 2 * PILE CAP
3.0 3.0 1.0
0.0 0.0 2 2 2.5E7 0.2
* SECTION 3 * LOAD CASES
2 0 2 1 0
0 0 0 1 0 50 100
1.0E-4 1.0E-5 0.5 0.01
Vertical and lateral load
1 0 0 0 0 0 0
2 1 1.0 0 0.0 0.0 0 0
0
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
1
2000.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0
0
0
0 0 0 1 0 50 100
1.0E-4 1.0E-5 0.5 0.01
Torsion and lateral load
1 0 0 0 0 0 0
2 1 1.0 0 0.0 0.0 0 0
0
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
1
500.0 0.0 0.0 60.0 0.0 50.0 0.0 0.0 0.0
0
0
* SECTION 4 * LOAD COMBINATIONS
0 0 0 1 0
* SECTION 5 * DISTRIBUTED-LOAD SETS
0
* SECTION 6 * PILE GROUPS
4
2 2 1 0 0 1 0 0
0.0 0.0 1.0 1.0 1.0 1.0 1.0
1.0 -0.9 -0.9 0.0 90.0 -0.5
2 2 1 0 0 1 0 0
0.0 0.0 1.0 1.0 1.0 1.0 1.0
1.0 0.9 -0.9 0.0 90.0 -0.5
2 2 1 0 0 0 0 0
0.0 0.0 1.0 1.0 1.0 1.0 1.0
1.0 -0.9 0.9 0.0 90.0 -0.5
2 2 1 0 0 0 0 0
0.0 0.0 1.0 1.0 1.0 1.0 1.0
1.0 0.9 0.9 0.0 90.0 -0.5
* SECTION 7 * PILE PROPERTIES
1
0 1
20 15.0 1
0.0 15.0 1 2.0E8 0 0
* SECTION 8 * CROSS SECTIONS
1
0 0 1
'PIPE 600 x 20'
0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0
8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0
* SECTION 9 * SOIL LAYERS
2
0 1
0.5 6.0
2 9
8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0
8.0 30.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0
0 4
6.0 30.0
2 9
10.0 0.0 33.0 16000.0 0.0 0.0 0.0 0.0 0.0
10.0 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0
* SECTION 13 * USER TORQUE-ROTATION CURVES
1
1 5
-300.0 -0.02
-150.0 -0.005
0.0 0.0
150.0 0.005
300.0 0.02
)";
  return s;
}

int count(const std::string& text, const std::string& what) { return test::occurrences(text, what); }

TEST(FlexibleCapRun, CapModelOneSolvesThePlateOnThePiles) {
  RunFixture run("flexcap1");
  run.write_names();
  const std::string input = flexible_input(1);
  run.write_input(input);
  ASSERT_EQ(run.run(), 0);
  EXPECT_NE(run.read_line_file(test::LINE_RUN_LOG).find("    ANALYSIS COMPLETED"), std::string::npos);
  // The main run's input is left as it was; the plate files sit beside
  // the report, the summary and the plot file.
  EXPECT_EQ(run.read_line_file(test::LINE_INPUT), input);
  for (const char* f : {"run.out.plate-data", "run.out.plate-list", "run.sum.plate-steps",
                        "run.plt.plate-log", "oslab.dat", "fort2", "fort3", "fort4", "fort9"})
    EXPECT_TRUE(run.exists(f)) << f;
  EXPECT_FALSE(run.exists("run.dat" + std::string(PLATE_DATA_ENDING)));

  // Each solution: two plot records, then the two headings in the report
  // and in the summary.
  const std::string plot = run.read_line_file(test::LINE_PLOT);
  EXPECT_EQ(count(plot, "\n           0\n           4          21           2\n"), 2) << plot;
  for (int line : {test::LINE_REPORT, test::LINE_SUMMARY}) {
    const std::string text = run.read_line_file(line);
    EXPECT_EQ(count(text, "\n\n\n                 *****     COMPUTATION RESULTS     *****\n\n\n\n\n"
                          "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE\n"),
              2)
        << line;
  }
  // No outcome line for a flexible-cap solution.
  EXPECT_EQ(run.read_line_file(test::LINE_STATUS).find("completed"), std::string::npos);

  // The name file holds the main run's names, 75 characters each.
  const auto names = records(run.read_file("oslab.dat"));
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "run.log" + std::string(68, ' '));
  EXPECT_EQ(names[1], "run.dat" + std::string(68, ' '));
  EXPECT_EQ(names[2], "run.out" + std::string(68, ' '));

  // The plate data of the last solution: 21 nodes, 4 elements, the load
  // row and the eight rows of the moment about X, 4 pile heads, coupled.
  const auto data = records(run.read_file("run.out.plate-data"));
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[1],
            "      21       4       1       8       2       0       0       0       0       0"
            "       9       0       0       0       4       1");
  // Node 1 at the cap corner (Y, Z) = (-1.5, 1.5): plate x = Z, y = Y.
  EXPECT_EQ(data[7], "       1       1   1.5000000000000000E+00  -1.5000000000000000E+00");

  // The plate listing and the step-result file of the last solution.
  const std::string listing = run.read_file("run.out.plate-list");
  EXPECT_EQ(listing.substr(0, 18), " TEST OF ORVEN5_FC");
  EXPECT_NE(listing.find("   STEP =    2   TIME =    1.0000\n"), std::string::npos);
  const auto steps = records(run.read_file("run.sum.plate-steps"));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0], "STEP_DATA");
  EXPECT_EQ(steps.back(), "END_STEP_DATA");
  EXPECT_EQ(count(run.read_file("run.sum.plate-steps"), "\nSTEP       "), 2);
  // The cap goes down under the compressive load, everywhere.
  for (int n = 1; n <= 21; ++n) {
    auto v = test::listed_node(listing, "DISPLACEMENTS", n);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_LT(v[2], 0.0) << n;
  }
}

// The plate log keeps every solution's records, each under a record that
// names its load case or combination: case 1 stops short of its load (one
// iteration allowed, a smallest increment that the first halving passes),
// case 2 and a combination reach it. The report's pointer to the plate
// log is true. Before, the log held the last solution's records only, and
// case 1's halving below the minimum survived on the console alone.
TEST(FlexibleCapRun, ThePlateLogKeepsEveryCase) {
  std::string input = flexible_input(1);
  const auto replace = [&input](const std::string& from, const std::string& to) {
    const auto at = input.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    input.replace(at, from.size(), to);
  };
  replace("0 0 0 1 0 50 100\n1.0E-4 1.0E-5 0.5 0.01\nVertical",
          "0 0 0 1 0 1 100\n1.0E-4 1.0E-5 0.5 0.4\nVertical");
  replace("* SECTION 4 * LOAD COMBINATIONS\n0 0 0 1 0\n",
          "* SECTION 4 * LOAD COMBINATIONS\n1 0 0 0 0\n0 0 0 1 0 50 100\n"
          "1.0E-4 1.0E-5 0.5 0.01\nHalf of the torsion case\n1.0 1.0 0\n2 1 0 0.0 0.0 0 0\n0\n"
          "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n2 0.5\n");
  RunFixture run("platelog");
  run.write_names();
  run.write_input(input);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);  // a second run in the folder starts the log again
    ASSERT_EQ(run.run(), 0) << run.read_line_file(test::LINE_RUN_LOG);
    const std::string report = run.read_line_file(test::LINE_REPORT);
    EXPECT_EQ(count(report, "ITS LOAD INCREMENT FELL BELOW THE MINIMUM (SEE THE PLATE LOG)"), 1);

    const auto log = records(run.read_file("run.plt" + std::string(PLATE_LOG_ENDING)));
    const std::string headings[] = {"LOAD CASE :     1   CASE NAME : Vertical and lateral load",
                                    "LOAD CASE :     2   CASE NAME : Torsion and lateral load",
                                    "LOAD COMB. :     1   COMB. NAME : Half of the torsion case"};
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind("LOAD C", 0) == 0) at.push_back(i);
    ASSERT_EQ(at.size(), 3u);
    at.push_back(log.size());
    for (int s = 0; s < 3; ++s) {
      SCOPED_TRACE(headings[s]);
      EXPECT_EQ(log[at[s]], headings[s]);
      // Every solution's records follow its heading, after a blank record
      // from the second on: its steps from the first increment, and its end.
      if (s > 0) {
        EXPECT_EQ(log[at[s] - 1], "");
      }
      EXPECT_EQ(log[at[s] + 2], "STEP     1   TCUR   =    0.5000  DT =     0.5000");
      const std::string& last = log[at[s + 1] - (s < 2 ? 2 : 1)];
      int steps = 0;
      std::string last_step;
      for (std::size_t i = at[s]; i < at[s + 1]; ++i) {
        if (log[i].rfind("STEP ", 0) != 0) continue;
        last_step = log[i];
        ++steps;
      }
      if (s == 0) {
        EXPECT_EQ(last, "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
        EXPECT_EQ(steps, 1);
      } else {
        EXPECT_EQ(last_step, "STEP     2   TCUR   =    1.0000  DT =     0.5000");
        EXPECT_EQ(last.rfind("            ERR2 =", 0), 0u) << last;
      }
    }
  }
}

TEST(FlexibleCapRun, CapModelTwoWritesThePlateModelOnly) {
  RunFixture run("flexcap2");
  run.write_names();
  const std::string input = flexible_input(2);
  run.write_input(input);
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.read_line_file(test::LINE_INPUT), input);
  const std::string log = run.read_line_file(test::LINE_RUN_LOG);
  EXPECT_NE(log.find("    ANALYSIS COMPLETED"), std::string::npos);
  // The run log is not written over by the keyword copy.
  EXPECT_EQ(log.find("ORVEN5_FC"), std::string::npos);
  EXPECT_TRUE(run.exists("run.out" + std::string(PLATE_MODEL_ENDING)));
  EXPECT_TRUE(run.exists("run.log" + std::string(PLATE_KEYWORD_ENDING)));
  for (const char* f : {"run.out.plate-list", "fort2", "fort9"}) EXPECT_FALSE(run.exists(f)) << f;
  // Neither plot records nor the flexible-cap headings.
  EXPECT_EQ(run.read_line_file(test::LINE_PLOT).find("          21           2"), std::string::npos);
  EXPECT_EQ(run.read_line_file(test::LINE_REPORT).find("COMPUTATION ON INDIVIDUAL PILE"),
            std::string::npos);
  // The model of the last solution: its moment about X as eight rows.
  const auto numeric = records(run.read_file("run.out" + std::string(PLATE_MODEL_ENDING)));
  ASSERT_GE(numeric.size(), 2u);
  EXPECT_EQ(numeric[0], " TEST OF ORVEN5_FC");
  EXPECT_EQ(numeric[1].substr(80, 8), "       9");
  const auto keys = records(run.read_file("run.log" + std::string(PLATE_KEYWORD_ENDING)));
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0], " ORVEN5_FC");
  EXPECT_EQ(keys.back(), " END_DATA");
}

// A stiffness estimation asks for the cap displacement at the origin that
// a plate cap does not give: a case with a stiffness option above 0 is
// refused as a data fault of the input before anything is solved (it
// would end later as an engine fault, with no level record to read back).
TEST(FlexibleCapRun, AStiffnessEstimationIsRefusedBeforeTheAnalysis) {
  for (int cap_model : {1, 2}) {
    SCOPED_TRACE("cap model " + std::to_string(cap_model));
    RunFixture run("flexstiff");
    run.write_names();
    std::string input = flexible_input(cap_model);
    // Case 1's record d: load type 1, stiffness option 3, its print flag 1.
    const auto d = input.find("\n1 0 0 0 0 0 0\n");
    ASSERT_NE(d, std::string::npos);
    input.replace(d, 15, "\n1 3 1 0 0 0 0\n");
    run.write_input(input);
    EXPECT_EQ(run.run(), STATUS_INPUT_BAD_VALUE);
    const std::string message = "SECTION 3 (LOAD CASES), LOAD CASE 1: STIFFNESS OPTION 3 CANNOT BE "
                                "USED WITH A FLEXIBLE CAP (CAP MODEL " +
                                std::to_string(cap_model) + ")";
    EXPECT_NE(run.read_line_file(test::LINE_RUN_LOG).find(message), std::string::npos);
    const std::string report = run.read_line_file(test::LINE_REPORT);
    EXPECT_NE(report.find(message), std::string::npos);
    EXPECT_EQ(report.find("COMPUTATION RESULTS"), std::string::npos);
    EXPECT_EQ(report.find("FLEXIBILITY ESTIMATION"), std::string::npos);
    EXPECT_FALSE(run.exists(std::string(PLATE_NAME_FILE_NAME)));
  }
}

}  // namespace
}  // namespace orven
