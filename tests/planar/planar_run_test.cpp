// A planar run through RARAZU: the run driver hands the case's load to the
// planar solver (its moment about Z moved into the third component), which
// solves a cap on two pinned piles with straight-line user curves; the
// converged displacements against hand statics from the iteration trace.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "spatial/lateral_pile_seam.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

// Two vertical pinned piles at HOR = +-36 under a rigid cap; axial springs
// 1.0E6 from a linear load-settlement curve, p-y curves of modulus 1000. One
// concentrated load: P = 4.0E4 at Y = 10 with a moment of 1.5E5 about Z.
const char* kInput = R"(Two pinned piles in a row under a rigid cap
Straight-line user curves
* SECTION 1 * CONTROL ITEMS
1 2 0 0 1 1 0 0 0 0 0 0 0 0 0 0
* SECTION 2 * PILE CAP
100.0 30.0 20.0
* SECTION 3 * LOAD CASES
1 0 0 0 0
0 0 0 1 0 100 100
1.0E-6 1.0E-6 1.0 0.01
Vertical load off centre with a moment
1 0 0 0 0 0 0
0 1 1.0 0 0.0 0.0 0 0
0
1 1 0 0 1 1 0 0 1 0 0 1 0 0 1 0 0 1 1 1 0 1 0 1 1
1
40000.0 0.0 150000.0 0.0 0.0 0.0 0.0 10.0 0.0
0
0
* SECTION 4 * LOAD COMBINATIONS
0 0 0 0 0
* SECTION 5 * DISTRIBUTED-LOAD SETS
0
* SECTION 6 * PILE GROUPS
2
1 1 1 1 1 0
0.0 72.0 1.0 1.0 1.0
0.0 36.0 0.0 0.0
1 1 1 1 1 0
0.0 72.0 1.0 1.0 1.0
0.0 -36.0 0.0 0.0
* SECTION 7 * PILE PROPERTIES
1
0 1
40 600.0 1
0.0 600.0 1 2.9E7 0 0
* SECTION 8 * CROSS SECTIONS
1
0 0 1
'PIPE 24 IN x 0.5 IN'
24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0
1.12E7 36.91 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0
* SECTION 9 * SOIL LAYERS
1
0 1
0.0 1200.0
2 9
0.0361 10.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0
0.0361 14.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0
* SECTION 11 * USER P-Y CURVES
1
1 2
0.0
2
0.0 0.0
10000.0 10.0
1000.0
2
0.0 0.0
10000.0 10.0
* SECTION 12 * USER LOAD-SETTLEMENT CURVES
1
1 3
-1000000.0 -1.0
0.0 0.0
1000000.0 1.0
)";

TEST(PlanarRun, CapDisplacementsOfARunAgainstHandStatics) {
  user_springs_seam = nullptr;  // the engine's own user p-y curves
  test::RunFixture run("planar-run");
  run.write_names();
  run.write_input(kInput);
  const int status = run.run();
  ASSERT_EQ(status, 0) << run.read_line_file(test::LINE_RUN_LOG);

  std::vector<double> last_dv;
  for (const std::string& r : test::records(run.read_line_file(test::LINE_ITERATION_TRACE))) {
    if (r.rfind("DV   ", 0) != 0) continue;
    std::istringstream in(r.substr(5));
    last_dv.clear();
    for (double x; in >> x;) last_dv.push_back(x);
  }
  ASSERT_EQ(last_dv.size(), 3u);
  const double ka = 1.0e6, a = 36.0;
  const double moment = 150000.0 - 40000.0 * 10.0;
  EXPECT_NEAR(last_dv[0] / (40000.0 / (2.0 * ka)), 1.0, 1e-9);
  EXPECT_EQ(last_dv[1], 0.0);  // pinned heads, no horizontal load
  EXPECT_NEAR(last_dv[2] / (moment / (2.0 * ka * a * a)), 1.0, 1e-9);
  const std::string log = run.read_line_file(test::LINE_RUN_LOG);
  EXPECT_NE(log.find("     ITERATION    2\n"), std::string::npos);
  EXPECT_EQ(log.find("     ITERATION    3\n"), std::string::npos);
}

}  // namespace
}  // namespace orven
