// The plate run's load steps end after MAX_LOAD_STEPS converged steps: a
// plate on springs converges in every step whatever its load, so a positive
// but tiny increment would step for ever towards TEND. The run ends through
// its message of a level that cannot be reached.

#include <gtest/gtest.h>

#include <string>

#include "plate/run.h"
#include "plate_fixture.h"
#include "spatial/load_steps.h"

namespace orven {
namespace {

TEST(PlateStepLimit, ATinyIncrementEndsAfterTheLimit) {
  test::PlateDir dir("step-limit");
  test::GridMesh mesh(4, 1, 1, 1.0, 1.0);
  test::PlateData data(mesh);
  data.dt = 1.0e-9;
  data.dist_springs.push_back("1 100 100 100 100 100 100");
  data.dist_loads.push_back("1 0 0 1.0 0 0 0");
  dir.write_data(data.text());
  int status = 0;
  plate_run(status);
  ASSERT_EQ(status, 0);
  const std::string log = dir.log();
  EXPECT_EQ(test::occurrences(log, "\nSTEP "), MAX_LOAD_STEPS);
  EXPECT_EQ(test::occurrences(log, "ITER =    2 ERR1 ="), MAX_LOAD_STEPS);
  EXPECT_EQ(test::occurrences(log, "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 1);
  EXPECT_NE(dir.steps().find("END_STEP_DATA"), std::string::npos);
}

}  // namespace
}  // namespace orven
