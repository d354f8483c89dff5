#include <gtest/gtest.h>

#include "core/tables/soil.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

// Equivalent depths are worked out from one run's soil; a second run in the
// same library load must not find the first run's depths.
TEST(EntryRunState, EquivalentDepthsOfAnEarlierRunAreCleared) {
  test::RunFixture run("eqdepth");
  run.write_names();
  run.write_input(test::minimal_input());
  eq_depth_table(1, 2) = 12.5;
  eq_depth_table(2001, 40) = 3.0;
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(eq_depth_table(1, 2), 0.0);
  EXPECT_EQ(eq_depth_table(2001, 40), 0.0);
}

}  // namespace
}  // namespace orven
