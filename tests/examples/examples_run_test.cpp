// The bundled examples run end to end through RARAZU: each ends with
// status 0, every solution reaches the whole load without a warning and
// prints no NaN or infinity, the pile-head forces of every solution balance
// the load on the cap (statics: the sum of the head forces, and of their
// moments about the origin, against the load and the resistance of an
// embedded cap), pinned heads carry no bending moment, and every point of a
// target-deflection search reaches its target. Each example still shows
// what its README text says it shows (the outputs it names are written).
// Every example of the folder is run here and described in its README.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
  std::vector<std::array<double, 6>> loads = {};  // flexible cap only: each case's load at the origin
  bool cap_springs = false;  // an embedded cap on lateral springs, its top at the origin
  bool passive = false;      // an embedded cap with passive pressure: a table per solution
  bool pinned = false;       // every pile head pinned to the cap
  int targets = 0;           // points of a target-deflection search
  double target_tolerance = 0.0;  // their tolerance, per cent
  // Texts that the run's files must hold (control-file line, text): what
  // the example is there to show.
  std::vector<std::pair<int, std::string>> shows = {};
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

// The soil force on an embedded cap that lateral springs model, in
// solution order: the sums of its last trace before each solution's cap
// table, the forces along Y and Z and their moments about Z and Y at the
// cap's top. The last trace of a solution is that of its last tangent, a
// displacement within the convergence tolerance of the solution's own.
std::vector<std::array<double, 4>> cap_spring_rows(const std::string& report) {
  std::vector<std::array<double, 4>> rows;
  std::array<double, 4> last{};
  bool seen = false;
  for (const std::string& l : lines_of(report)) {
    if (l.rfind(" FORCE ", 0) == 0 || l.rfind(" MOMENT", 0) == 0) {
      const std::vector<double> v = numbers_in(l.substr(7));
      if (v.size() != 2) continue;
      const int at = l[1] == 'F' ? 0 : 2;
      last[at] = v[0];
      last[at + 1] = v[1];
      seen = true;
    } else if (has(l, "* TABLE L *   COMPUTATION ON PILE CAP")) {
      if (seen) rows.push_back(last);
      seen = false;
    }
  }
  return rows;
}

// The target and the computed deflection of every point of a
// target-deflection search, from the report.
std::vector<std::array<double, 2>> target_rows(const std::string& report) {
  std::vector<std::array<double, 2>> rows;
  for (const std::string& l : lines_of(report)) {
    const auto t = l.find("TARGET =");
    const auto c = l.find("COMPUTED =");
    if (t == std::string::npos || c == std::string::npos) continue;
    rows.push_back({std::strtod(l.c_str() + t + 8, nullptr), std::strtod(l.c_str() + c + 10, nullptr)});
  }
  return rows;
}

// A word of an output file that holds a non-finite number as the engine
// prints it: "NaN" anywhere in the word, or "Inf" not inside a longer word
// (alone, signed, after punctuation or run into the field before it,
// "Infinity" included), so that "Information" or "INFLUENCE" pass.
std::string non_finite_word(const std::string& text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string word;
  std::istringstream in(text);
  while (in >> word) {
    if (has(word, "NaN")) return word;
    for (auto p = word.find("Inf"); p != std::string::npos; p = word.find("Inf", p + 1)) {
      if (p > 0 && letter(word[p - 1])) continue;
      const std::string rest = word.substr(p + 3);
      if (rest.empty() || !letter(rest[0]) || rest.rfind("inity", 0) == 0) return word;
    }
  }
  return {};
}

TEST(BundledExamples, NonFiniteWordsAreFound) {
  for (const char* text : {"1.0  NaN", "x  -NaN  2", "1.2345NaN", " -Infinity", "Infinity", " Inf ",
                           "+Inf", "=Inf", "(NaN)", "2.5000E+01-Infinity", "1.0Inf", "Inf,"})
    EXPECT_NE(non_finite_word(text), "") << text;
  for (const char* text : {"", "* INPUT INFORMATION *", "Information", "Influence 1.0E+10", "NAN INF",
                           "Infinite"})
    EXPECT_EQ(non_finite_word(text), "") << text;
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
  for (const auto& [line, text] : ex.shows) EXPECT_TRUE(has(run.read_line_file(line), text)) << text;
  // No output file holds a non-finite number (the input and the control
  // file are the user's own text).
  for (const auto& entry : fs::directory_iterator(run.dir())) {
    const std::string name = entry.path().filename().string();
    if (name == "Names.dat" || name == run.name(test::LINE_INPUT)) continue;
    EXPECT_EQ(non_finite_word(test::read_file(entry.path())), "") << name;
  }

  // The status file: one outcome line per rigid-cap solution, each
  // "completed" (code 1, or 10 for a solution of a target search that
  // did not reach its target yet); a flexible cap writes none.
  int outcomes = 0, search_steps = 0;
  for (const std::string& l : lines_of(run.read_line_file(test::LINE_STATUS))) {
    if (l.size() < 6 || l.compare(0, 4, "    ") != 0 || l[4] < '0' || l[4] > '9') continue;
    const bool envelope = has(l, "CALCULATED AND PRINTED");
    const bool search_step = l == "    10 ANALYSIS COMPLETED";
    EXPECT_TRUE(l == "    1 ANALYSIS COMPLETED" || envelope || (search_step && ex.targets > 0)) << l;
    if (search_step)
      ++search_steps;
    else if (!envelope)
      ++outcomes;
  }
  // Every rigid-cap solution, the search steps included, ends its load
  // steps at the whole load: the last step of each solution in the run log
  // stands at TCUR 1.0.
  std::vector<std::string> last_steps;  // one per solution
  for (const std::string& l : lines_of(log)) {
    if (l == "     GLOBAL ITERATIONS") {
      last_steps.emplace_back();
    } else if (!last_steps.empty() && l.rfind("     STEP ", 0) == 0 && has(l, "TCUR")) {
      last_steps.back() = l;
    }
  }
  for (const std::string& l : last_steps) EXPECT_TRUE(has(l, "TCUR     1.0000")) << l;
  if (!ex.flexible) {
    EXPECT_EQ(static_cast<int>(last_steps.size()), outcomes + search_steps);
  }

  // Each point of a target search ends within its tolerance of its target.
  const auto targets = target_rows(report);
  EXPECT_EQ(static_cast<int>(targets.size()), ex.targets);
  for (const auto& [target, computed] : targets) {
    EXPECT_LE(std::fabs(computed - target), ex.target_tolerance / 100.0 * std::fabs(target))
        << "target " << target << ", computed " << computed;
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
  const auto springs = cap_spring_rows(report);
  if (ex.cap_springs) {
    ASSERT_EQ(springs.size(), sols.size());
  }
  if (ex.passive) {
    ASSERT_EQ(passive.size(), sols.size());
  } else {
    EXPECT_TRUE(passive.empty());
  }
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
      // The embedded cap takes a visible part of the lateral load (a cap
      // option that reads it yet adds no resistance prints zeros here).
      EXPECT_GT(std::hypot(fy, fz), 0.01 * std::hypot(want[1], want[2]));
      want[1] += fy;
      want[2] += fz;
      want[4] -= at * fz;
      want[5] += at * fy;
    }
    std::array<double, 6> got{};
    if (ex.cap_springs) {
      // The springs' sums act with the piles' sign: on the cap, at its top.
      got[1] = springs[k][0];
      got[2] = springs[k][1];
      got[5] = springs[k][2];
      got[4] = springs[k][3];
      EXPECT_GT(std::hypot(got[1], got[2]), 0.01 * std::hypot(want[1], want[2]));
    }
    ASSERT_EQ(s.piles.size(), ex.heads.size());
    double scale = 1.0;
    for (std::size_t g = 0; g < ex.heads.size(); ++g) {
      const Head& h = ex.heads[g];
      const std::vector<double>& v = s.piles[g].global;
      ASSERT_GE(static_cast<int>(v.size()), 2 * n);
      const double* f = &v[n];  // forces follow the displacements
      if (ex.pinned) {
        // A pinned head turns with no bending moment; torsion stays.
        for (int i : ex.spatial ? std::vector<int>{4, 5} : std::vector<int>{2})
          EXPECT_NEAR(f[i], 0.0, 1.0E-9 * std::fabs(f[0])) << "pile " << g + 1 << ", moment " << i + 1;
      }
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

// The new examples' heads: a bent of drilled shafts at 3.6 m (planar), four
// shafts at 144 in in a square, the 2 x 2 group at 1.5 m below a cap 1.2 m
// thick, a 2 x 3 group at 1.35 m by 1.35 m, and a single pile.
const std::vector<Head> BENT = {{0.0, -3.6, 0.0}, {0.0, 0.0, 0.0}, {0.0, 3.6, 0.0}};
const std::vector<Head> SHAFTS = {{0.0, -72.0, -72.0}, {0.0, 72.0, -72.0}, {0.0, -72.0, 72.0}, {0.0, 72.0, 72.0}};
const std::vector<Head> BURIED = {{1.2, -0.75, -0.75}, {1.2, 0.75, -0.75}, {1.2, -0.75, 0.75}, {1.2, 0.75, 0.75}};
const std::vector<Head> SIX = {{0.0, -1.35, -0.675}, {0.0, 0.0, -0.675}, {0.0, 1.35, -0.675},
                               {0.0, -1.35, 0.675},  {0.0, 0.0, 0.675},  {0.0, 1.35, 0.675}};
const std::vector<Head> ONE = {{0.0, 0.0, 0.0}};

const std::vector<Example> EXAMPLES = {
    Example{.file = "spatial-group.dat", .spatial = true, .flexible = false, .solutions = 3,
            .heads = SQUARE, .passive = true},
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
            {{2000.0, 100.0, 0.0, -20.0, 400.0, -600.0}, {1200.0, 0.0, 60.0, 80.0, 0.0, 0.0}}},
    Example{.file = "drilled-shafts-rock.dat", .spatial = false, .flexible = false, .solutions = 2,
            .heads = BENT, .pinned = true,
            .shows = {{test::LINE_REPORT, "THE SOIL IS A LIQUEFIED SAND"},
                      {test::LINE_REPORT, "THE SOIL IS A STIFF CLAY WITH FREE WATER"},
                      {test::LINE_REPORT, "THE LAYER IS A WEAK ROCK"}}},
    Example{.file = "drilled-shafts-limestone.dat", .spatial = true, .flexible = false, .solutions = 2,
            .heads = SHAFTS, .pinned = true,
            .shows = {{test::LINE_REPORT, "THE SOIL IS A SAND USING API CRITERIA"},
                      {test::LINE_REPORT, "THE SOIL IS A SILT"},
                      {test::LINE_REPORT, "THE LAYER IS A VUGGY LIMESTONE"}}},
    Example{.file = "embedded-cap-springs.dat", .spatial = true, .flexible = false, .solutions = 2,
            .heads = BURIED, .cap_springs = true,
            .shows = {{test::LINE_REPORT, "- USING EQUIVALENT LATERAL SPRINGS"}}},
    Example{.file = "embedded-cap-passive.dat", .spatial = true, .flexible = false, .solutions = 2,
            .heads = BURIED, .passive = true,
            .shows = {{test::LINE_REPORT, "AT PILE CAP LEVEL, DEPTH  =      1.20"}}},
    // Three search points, each within 1 % of its target.
    Example{.file = "stiffness-target.dat", .spatial = true, .flexible = false, .solutions = 1,
            .heads = SIX, .targets = 3, .target_tolerance = 1.0,
            .shows = {{test::LINE_REPORT, "- BASED ON TARGET DEFLECTION"},
                      {test::LINE_STIFFNESS_MATRIX, "* EQV. STIFFNESS MATRIX AT ORIGIN *"}}},
    // Three printed curves and one refused; the curve data file's header
    // (one pile, planar, SI units) and its p-y block.
    Example{.file = "py-curves.dat", .spatial = false, .flexible = false, .solutions = 1, .heads = ONE,
            .shows = {{test::LINE_REPORT, "NUMBER OF CURVES  :    4"},
                      {test::LINE_REPORT, "IS BELOW TIP OF REQUIRED PILE"},
                      {test::LINE_CURVE_EXPORT, "         1         2         2\n"},
                      {test::LINE_CURVE_EXPORT, "\n         1        11         1\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Examples, BundledExample, testing::ValuesIn(EXAMPLES),
                         [](const testing::TestParamInfo<Example>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Every input data file of the examples folder is in the table above, so
// that it runs here, and the folder's README describes it by name.
TEST(BundledExamples, EveryFileIsRunAndDescribed) {
  const fs::path folder = fs::path(ORVEN_SOURCE_DIR) / "examples";
  const std::string readme = test::read_file(folder / "README.md");
  ASSERT_FALSE(readme.empty());
  std::set<std::string> listed;
  for (const Example& ex : EXAMPLES) listed.insert(ex.file);
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".dat") continue;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(listed.count(name)) << name << " is not run by the examples test";
    EXPECT_TRUE(has(readme, "- `" + name + "`:")) << name << " is not described in examples/README.md";
  }
  for (const std::string& name : listed) EXPECT_TRUE(fs::exists(folder / name)) << name << " is missing";
}

}  // namespace
}  // namespace orven
