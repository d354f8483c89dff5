// The bundled examples run end to end through RARAZU: each ends with
// status 0, every solution reaches the whole load without a warning, and
// the pile-head forces of every solution balance the load on the cap
// (statics: the sum of the head forces, and of their moments about the
// origin, against the load and the passive resistance of an embedded cap).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using test::RunFixture;
using test::results::compact_solutions;
using test::results::lines_of;
using test::results::numbers_in;
using test::results::Solution;

struct Head {
  double x, y, z;
};

struct Example {
  const char* file;
  bool spatial;
  bool flexible;                         // a plate cap: no outcome lines, no load in the results
  int solutions;                         // load cases and combinations run
  std::vector<Head> heads;               // pile-head coordinates, group order
  std::vector<std::array<double, 6>> loads;  // flexible cap only: each case's load at the origin
};

std::ostream& operator<<(std::ostream& os, const Example& e) { return os << e.file; }

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The rows of the passive-resistance tables of the report, in solution order:
// |force along Y|, |force along Z| and the position of their resultant.
std::vector<std::vector<double>> passive_rows(const std::string& report) {
  std::vector<std::vector<double>> rows;
  const auto lines = lines_of(report);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!has(lines[i], "* PASIVE RESISTANCE IN PILE CAP *")) continue;
    // The row follows the column heading, which ends with POSITION.
    std::size_t j = i + 1;
    while (j < lines.size() && !has(lines[j], "POSITION,")) ++j;
    if (j + 1 < lines.size()) rows.push_back(numbers_in(lines[j + 1]));
  }
  return rows;
}

class BundledExample : public testing::TestWithParam<Example> {};

TEST_P(BundledExample, RunsToTheWholeLoadInEquilibrium) {
  const Example& ex = GetParam();
  const std::string input = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples" / ex.file);
  ASSERT_FALSE(input.empty()) << ex.file;
  RunFixture run("example");
  run.write_names();
  run.write_input(input);
  ASSERT_EQ(run.run(), 0) << run.read_line_file(test::LINE_RUN_LOG);

  const std::string log = run.read_line_file(test::LINE_RUN_LOG);
  const std::string report = run.read_line_file(test::LINE_REPORT);
  EXPECT_TRUE(has(log, "    ANALYSIS COMPLETED")) << log;
  for (const char* bad : {"WARNING", "FATAL ERROR", "COULD NOT", "ERROR IN ANALYSIS"}) {
    EXPECT_FALSE(has(report, bad)) << bad;
    EXPECT_FALSE(has(log, bad)) << bad;
  }

  // The status file: one outcome line per rigid-cap solution, each
  // "completed" (code 1); a flexible cap writes none.
  int outcomes = 0;
  for (const std::string& l : lines_of(run.read_line_file(test::LINE_STATUS))) {
    if (l.size() < 6 || l.compare(0, 4, "    ") != 0 || l[4] < '0' || l[4] > '9') continue;
    const bool envelope = has(l, "CALCULATED AND PRINTED");
    EXPECT_TRUE(l == "    1 ANALYSIS COMPLETED" || envelope) << l;
    if (!envelope) ++outcomes;
  }
  if (ex.flexible) {
    EXPECT_EQ(outcomes, 0);
    // Every load step of the plate reached its end: no halving below the
    // minimum step, and the last step line stands at the whole load.
    const std::string plate_log = run.read_file("run.plt.plate-log");
    EXPECT_FALSE(has(plate_log, "REQUIRED INCREMENT LESS THAN MINIMUM")) << plate_log;
    std::string last_step;
    for (const std::string& l : lines_of(plate_log))
      if (l.rfind("STEP ", 0) == 0) last_step = l;
    EXPECT_TRUE(has(last_step, "TCUR   =    1.0000")) << last_step;
  } else {
    EXPECT_GE(outcomes, ex.solutions);
  }

  // Statics of every solution.
  std::vector<Solution> sols;
  for (Solution& s : compact_solutions(run.read_line_file(test::LINE_SHORT_RESULTS)))
    if (!has(s.name, "ENV")) sols.push_back(s);
  ASSERT_EQ(static_cast<int>(sols.size()), ex.solutions);
  const auto passive = passive_rows(report);
  const int n = ex.spatial ? 6 : 3;
  for (std::size_t k = 0; k < sols.size(); ++k) {
    const Solution& s = sols[k];
    SCOPED_TRACE(s.name);
    std::array<double, 6> want{};
    if (ex.flexible) {
      want = ex.loads.at(k);
    } else {
      ASSERT_EQ(static_cast<int>(s.load.size()), n);
      for (int i = 0; i < n; ++i) want[i] = s.load[i];
    }
    if (!passive.empty()) {
      // The passive force opposes the cap's movement and acts on the
      // cap's axis at the printed position.
      ASSERT_LT(k, passive.size());
      ASSERT_EQ(passive[k].size(), 3u);
      ASSERT_EQ(s.disp.size(), 6u);
      const double fy = (s.disp[1] >= 0.0 ? -1.0 : 1.0) * passive[k][0];
      const double fz = (s.disp[2] >= 0.0 ? -1.0 : 1.0) * passive[k][1];
      const double at = passive[k][2];
      want[1] += fy;
      want[2] += fz;
      want[4] -= at * fz;
      want[5] += at * fy;
    }
    ASSERT_EQ(s.piles.size(), ex.heads.size());
    std::array<double, 6> got{};
    double scale = 1.0;
    for (std::size_t g = 0; g < ex.heads.size(); ++g) {
      const Head& h = ex.heads[g];
      const std::vector<double>& v = s.piles[g].global;
      ASSERT_GE(static_cast<int>(v.size()), 2 * n);
      const double* f = &v[n];  // forces follow the displacements
      if (ex.spatial) {
        for (int i = 0; i < 6; ++i) got[i] += f[i];
        got[3] += h.y * f[2] - h.z * f[1];
        got[4] += h.z * f[0] - h.x * f[2];
        got[5] += h.x * f[1] - h.y * f[0];
      } else {
        got[0] += f[0];
        got[1] += f[1];
        got[2] += f[2] + h.x * f[1] - h.y * f[0];
      }
      for (int i = 0; i < 3; ++i) scale = std::max(scale, std::fabs(f[i]));
    }
    double lever = 1.0;
    for (const Head& h : ex.heads) lever = std::max({lever, std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)});
    for (int i = 0; i < n; ++i) {
      const bool moment = ex.spatial ? i >= 3 : i == 2;
      EXPECT_NEAR(got[i], want[i], 1.0E-5 * scale * (moment ? lever : 1.0)) << "component " << i + 1;
    }
  }
}

// Spatial heads: X down from the cap top, the 2 x 2 pattern at 1.8 m. The
// plate couples the pile heads in its own plane, so there the lever arms
// are the plan positions alone. Planar heads: (VERT, HOR).
const std::vector<Head> SQUARE = {{1.0, -0.9, -0.9}, {1.0, 0.9, -0.9}, {1.0, -0.9, 0.9}, {1.0, 0.9, 0.9}};
const std::vector<Head> SQUARE_IN_PLANE = {
    {0.0, -0.9, -0.9}, {0.0, 0.9, -0.9}, {0.0, -0.9, 0.9}, {0.0, 0.9, 0.9}};
const std::vector<Head> ROW = {{0.0, -72.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 72.0, 0.0}};

INSTANTIATE_TEST_SUITE_P(
    Examples, BundledExample,
    testing::Values(Example{"spatial-group.dat", true, false, 3, SQUARE, {}},
                    Example{"planar-row.dat", false, false, 2, ROW, {}},
                    // The cases' loads at the origin by hand: 2400 kN down and
                    // 100 kN along Y; 1200 kN down, 60 kN along Z and a
                    // torsional moment of 80 kN m.
                    Example{"plate-cap.dat", true, true, 2, SQUARE_IN_PLANE,
                            {{2400.0, 100.0, 0.0, 0.0, 0.0, 0.0}, {1200.0, 0.0, 60.0, 80.0, 0.0, 0.0}}},
                    // 2000 kN down and 100 kN along Y at (y, z) = (0.3, 0.2):
                    // moments -100 x 0.2 about X, 2000 x 0.2 about Y and
                    // -2000 x 0.3 about Z.
                    Example{"plate-cap-ordinary.dat", true, true, 2, SQUARE_IN_PLANE,
                            {{2000.0, 100.0, 0.0, -20.0, 400.0, -600.0}, {1200.0, 0.0, 60.0, 80.0, 0.0, 0.0}}}),
    [](const testing::TestParamInfo<Example>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace orven
