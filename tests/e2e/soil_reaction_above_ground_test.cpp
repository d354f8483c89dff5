// Under soil movement the soil-reaction columns show the reaction that the
// p-y evaluation stored for each node of the pile; above the ground the
// evaluation stores none, and the pile has no soil there. A group whose
// head stands above the ground, solved after and before other groups, shows
// a zero reaction at its nodes above the ground in every solution, not what
// another group left at those nodes (spatial and planar).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

struct AboveGround {
  const char* input;         // under tests/e2e/sequence
  double ground;             // of group 1, below its head
  std::vector<int> columns;  // the soil-reaction columns of the compact results
};

std::ostream& operator<<(std::ostream& os, const AboveGround& a) { return os << a.input; }

class SoilReactionAboveGround : public testing::TestWithParam<AboveGround> {};

TEST_P(SoilReactionAboveGround, IsZeroAtEveryNodeAboveTheGround) {
  const AboveGround& p = GetParam();
  test::RunFixture run("above-ground");
  run.write_names();
  run.write_input(test::read_file(fs::path(ORVEN_SOURCE_DIR) / "tests/e2e/sequence" / p.input));
  ASSERT_EQ(run.run(), 0) << run.read_line_file(test::LINE_RUN_LOG);
  const auto solutions = test::results::compact_solutions(run.read_line_file(test::LINE_SHORT_RESULTS));
  int solved = 0;
  for (const auto& s : solutions) {
    if (s.piles.empty() || s.name.find("ENV") != std::string::npos) continue;
    ++solved;
    SCOPED_TRACE(s.name);
    const auto& first = s.piles.front();
    int above = 0;
    double below = 0.0;
    for (std::size_t r = 0; r < first.rows.size(); ++r) {
      const double depth = first.rows[r].at(0);
      for (int c : p.columns) {
        if (depth < p.ground) {
          EXPECT_EQ(first.at(static_cast<int>(r), c), 0.0) << "depth " << depth << ", column " << c;
        } else {
          below = std::fmax(below, std::fabs(first.at(static_cast<int>(r), c)));
        }
      }
      if (depth < p.ground) ++above;
    }
    EXPECT_GE(above, 2);
    EXPECT_GT(below, 0.0);  // below the ground the moving soil pushes the pile
  }
  EXPECT_GE(solved, 2);
}

INSTANTIATE_TEST_SUITE_P(
    BothSolutions, SoilReactionAboveGround,
    testing::Values(AboveGround{"spatial_soil_movement.dat", 2.0, {15, 16, 17}},
                    AboveGround{"planar_soil_movement.dat", 48.0, {15}}),
    [](const testing::TestParamInfo<AboveGround>& i) {
      return std::string(i.param.input).substr(0, std::string(i.param.input).find('_'));
    });

}  // namespace
}  // namespace orven
