// The pile-head tangent's first evaluation, at u, whose forces are not used:
// the rigid-cap tangent leaves it out only where that changes nothing. Every
// run is made in this process as the tangent defines it (the evaluation
// made) and as the engine runs it (left out where its condition holds);
// where the condition must refuse, also with the evaluation left out
// whatever it changes. Every output file is compared byte for byte, the
// stamp's date and time line aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "spatial/coupling.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = ORVEN_SOURCE_DIR;

std::string tree_input(const char* path) { return test::read_file(SOURCE_DIR / path); }

// The text without the stamp's date and time line.
std::string unstamped(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!test::is_date_stamp_line(line)) out += line + "\n";
  return out;
}

struct Outputs {
  int status = -1;
  long long left_out = 0;
  std::map<std::string, std::string> files;  // every file of the run but its input and Names.dat
};

// Sets the tangent's mode for one run and puts the engine's own back.
class ModeScope {
 public:
  explicit ModeScope(TangentSkip mode) { set_tangent_skip_for_tests(mode); }
  ~ModeScope() { set_tangent_skip_for_tests(TangentSkip::when_exact); }
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;
};

Outputs run_in(TangentSkip mode, const std::string& input) {
  const ModeScope scope(mode);
  test::RunFixture run("tangent");
  run.write_input(input);
  run.write_names();
  Outputs o;
  o.status = run.run();
  o.left_out = tangent_first_evaluations_left_out();
  for (const auto& e : fs::directory_iterator(run.dir())) {
    const std::string name = e.path().filename().string();
    if (name == "Names.dat" || name == run.name(test::LINE_INPUT)) continue;
    o.files[name] = unstamped(test::read_file(e.path()));
  }
  return o;
}

// The names of the files that differ or exist in one run only, and a
// status that differs.
std::string differences(const Outputs& a, const Outputs& b) {
  std::string out;
  for (const auto& [name, text] : a.files) {
    const auto other = b.files.find(name);
    if (other == b.files.end() || other->second != text) out += " " + name;
  }
  for (const auto& [name, text] : b.files)
    if (!a.files.count(name)) out += " " + name;
  if (a.status != b.status) out += " status";
  return out;
}

// A small run of the benchmark's family: four vertical pipe piles under a
// rigid cap, a static and a cyclic case, 30 increments, in soft clay over
// sand over stiff clay without free water.
struct Family {
  int pile_iterations = 100;
  // The groups' GROUND (from the head down to the ground surface), odd and
  // even groups.
  double ground_odd = 0.0, ground_even = 0.0;
  std::string layers =
      "3\n"
      "0 1\n0.0 4.0\n2 9\n7.0 15.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0\n7.0 25.0 0.0 0.0 0.0 0.015 0.0 0.0 0.0\n"
      "0 4\n4.0 12.0\n2 9\n10.0 0.0 32.0 16000.0 0.0 0.0 0.0 0.0 0.0\n10.0 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0\n"
      "0 3\n12.0 30.0\n2 9\n9.0 80.0 0.0 0.0 0.0 0.007 0.0 0.0 0.0\n9.0 120.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n";
};

std::string family_input(const Family& f) {
  const std::string ones = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  const std::string iterations = std::to_string(f.pile_iterations);
  std::string t =
      "Four piles of the benchmark family\n"
      "Rigid cap, soft clay over sand over stiff clay, generated curves\n"
      "* SECTION 1 * CONTROL ITEMS\n"
      "2 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0\n"
      "* SECTION 2 * PILE CAP\n"
      "3.00 3.00 1.0\n"
      "* SECTION 3 * LOAD CASES\n"
      "2 1 1 1 0\n" +
      ones + "0 0 0 1 0 100 " + iterations +
      "\n1.0E-5 1.0E-6 0.25 0.01\n"
      "Static\n1 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0\n0\n" +
      ones +
      "1\n2800.0 336.00 0.0 0.00 0.0 0.00 0.0 0.0 0.0\n0\n0\n"
      "0 0 0 0 20 100 " +
      iterations +
      "\n1.0E-5 1.0E-6 0.25 0.01\n"
      "Cyclic\n1 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0\n0\n" +
      ones +
      "1\n3360.0 -403.20 0.0 100.00 0.0 50.00 0.0 0.0 0.0\n0\n0\n"
      "* SECTION 4 * LOAD COMBINATIONS\n0 0 0 0 0\n"
      "* SECTION 5 * DISTRIBUTED-LOAD SETS\n0\n"
      "* SECTION 6 * PILE GROUPS\n4\n";
  const char* const heads[4] = {"-0.900 -0.900", "-0.900 0.900", "0.900 -0.900", "0.900 0.900"};
  for (int g = 0; g < 4; ++g)
    t += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::string(heads[g]) + " 0.0 90.0 " +
         std::to_string(g % 2 == 0 ? f.ground_odd : f.ground_even) + "\n";
  t += "* SECTION 7 * PILE PROPERTIES\n1\n0 1\n30 20.0 1\n0.0 20.0 1 2.0E8 0 0\n"
       "* SECTION 8 * CROSS SECTIONS\n1\n0 0 1\n'PIPE 600 x 20'\n"
       "0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0\n"
       "* SECTION 9 * SOIL LAYERS\n" +
       f.layers;
  return t;
}

TEST(TangentFirstEvaluation, LeftOutWhereItChangesNothing) {
  Family no_closure;
  no_closure.pile_iterations = 4;  // some lateral solves end without closure
  struct Input {
    const char* what;
    std::string text;
    const char* report_shows = "";  // a text the report must hold
  };
  const std::vector<Input> inputs = {
      {"the family", family_input({})},
      {"the family, lateral solves that do not close", family_input(no_closure), "NO CLOSURE OF A LLP"},
      {"an embedded cap's side model, nonlinear rigidity, torque-rotation curves",
       tree_input("examples/spatial-group.dat")},
      {"the cap as a short pile; silt, API sand and weak rock",
       tree_input("tests/e2e/sequence/embedded_cap_pile.dat")},
      {"stiff clay without free water, static and cyclic cases",
       tree_input("tests/e2e/sequence/cycles_no_water.dat")},
  };
  for (const Input& in : inputs) {
    const Outputs made = run_in(TangentSkip::never, in.text);
    const Outputs engine = run_in(TangentSkip::when_exact, in.text);
    EXPECT_EQ(made.status, 0) << in.what;
    EXPECT_EQ(made.left_out, 0) << in.what;
    EXPECT_GT(engine.left_out, 0) << in.what;
    EXPECT_EQ(differences(made, engine), "") << in.what;
    EXPECT_NE(engine.files.at("run.out").find(in.report_shows), std::string::npos) << in.what;
  }
}

TEST(TangentFirstEvaluation, KeptWhereACarriedValueCouldReachTheResults) {
  // Stiff clay without free water, or weak rock, in a lower layer that starts
  // above the ground: the running strength integral continues from the
  // evaluation before.
  Family clay_above_ground;
  clay_above_ground.ground_odd = clay_above_ground.ground_even = 13.0;
  Family rock_above_ground = clay_above_ground;
  const std::string clay = "0 3\n12.0 30.0\n2 9\n9.0 80.0 0.0 0.0 0.0 0.007 0.0 0.0 0.0\n9.0 120.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n";
  const std::string rock = "0 9\n12.0 30.0\n2 9\n12.0 5000.0 0.0 0.0 500000.0 0.0005 50.0 0.0 0.0\n12.0 6000.0 0.0 0.0 600000.0 0.0005 60.0 0.0 0.0\n";
  rock_above_ground.layers.replace(rock_above_ground.layers.find(clay), clay.size(), rock);
  // The ground between the last node of the top layer and the first of the
  // sand: the layer above holds no resistance, no depth of the sand balances
  // it, and the sand's equivalent depth is formed again at every evaluation
  // (from layer sums that the evaluation before could leave).
  Family depth_not_formed;
  depth_not_formed.ground_odd = depth_not_formed.ground_even = 4.2;
  // The nonlinear rigidity at a node whose moment-curvature set has no
  // curves uses the curve its last call chose: the embedded-cap group with
  // its z plane on an empty set 1 and its y plane on the curves, now set 2.
  std::string empty_set = tree_input("examples/spatial-group.dat");
  const std::size_t sets = empty_set.find("* SECTION 14 *");
  const std::size_t first_set = empty_set.find("\n1 2 ", sets);
  ASSERT_NE(first_set, std::string::npos);
  empty_set.replace(sets, first_set - sets, "* SECTION 14 * MOMENT-CURVATURE SETS\n2\n1 0");
  empty_set.replace(empty_set.find("\n1 2 ", sets), 5, "\n2 2 ");
  const std::size_t section = empty_set.find("0.0 22.0 1 2.0E8 1 1 ");
  ASSERT_NE(section, std::string::npos);
  empty_set.replace(section, 21, "0.0 22.0 1 2.0E8 2 1 ");
  struct Refused {
    const char* what;
    std::string text;
    bool differs_when_forced;  // leaving the evaluation out changes the outputs
    bool some_groups_exact = false;  // the other groups' evaluations may still be left out
  };
  const std::vector<Refused> inputs = {
      // Weak rock of another diameter leaves SMALL_DEFLECTION for the clay
      // of the next group.
      {"SMALL_DEFLECTION left by another group", tree_input("tests/e2e/sequence/small_deflection_carry.dat"), true},
      {"stiff clay without free water starting above the ground", family_input(clay_above_ground), false},
      // Groups of different grounds carry different strength integrals into
      // the clay that starts above some of them.
      {"stiff clay without free water above grounds that differ",
       tree_input("tests/spatial/fixtures/tangent_clay_above_ground.dat"), true, true},
      {"weak rock starting above the ground", family_input(rock_above_ground), false},
      {"an equivalent depth that cannot be formed", family_input(depth_not_formed), false},
      {"a moment-curvature set without curves", empty_set, false},
  };
  for (const Refused& in : inputs) {
    const Outputs made = run_in(TangentSkip::never, in.text);
    const Outputs engine = run_in(TangentSkip::when_exact, in.text);
    EXPECT_EQ(made.status, 0) << in.what;
    EXPECT_EQ(differences(made, engine), "") << in.what;
    const Outputs forced = run_in(TangentSkip::always, in.text);
    EXPECT_GT(forced.left_out, 0) << in.what;
    if (in.some_groups_exact) {
      EXPECT_LT(engine.left_out, forced.left_out) << in.what;
    } else {
      EXPECT_EQ(engine.left_out, 0) << in.what;
    }
    if (in.differs_when_forced) {
      EXPECT_NE(differences(made, forced), "") << in.what;
    }
  }
}

// A sand generator of the tests' own whose springs depend on how often it
// ran before: what it carries the engine cannot know.
PyGenerator g_engine_sand = nullptr;
long g_sand_calls = 0;
void remembering_sand(int& prop, int& layer, int& status) {
  g_engine_sand(prop, layer, status);
  g_sand_calls += 1;
  const double f = 1.0 + 1.0E-6 * static_cast<double>(g_sand_calls % 5);
  for (int j = layer_node_range.first; j <= layer_node_range.last; ++j) node_springs.es(j) *= f;
}

TEST(TangentFirstEvaluation, KeptForAGeneratorThatIsNotTheEngines) {
  struct Replaced {
    Replaced() { g_engine_sand = replace_py_generator_for_tests(4, remembering_sand); }
    ~Replaced() { replace_py_generator_for_tests(4, g_engine_sand); }
  } replaced;
  const std::string input = family_input({});
  const auto run = [&](TangentSkip mode) {
    g_sand_calls = 0;
    return run_in(mode, input);
  };
  const Outputs made = run(TangentSkip::never);
  const Outputs engine = run(TangentSkip::when_exact);
  EXPECT_EQ(engine.left_out, 0);
  EXPECT_EQ(differences(made, engine), "");
  const Outputs forced = run(TangentSkip::always);
  EXPECT_NE(differences(made, forced), "");
}

TEST(TangentFirstEvaluation, PlateTangentKeepsItsFirstEvaluation) {
  // The plate's pile-head tangent comes before its own evaluation at the same
  // displacement, not after one: its first evaluation is always made.
  const std::string input = tree_input("examples/plate-cap.dat");
  const Outputs made = run_in(TangentSkip::never, input);
  const Outputs forced = run_in(TangentSkip::always, input);
  EXPECT_EQ(forced.left_out, 0);
  EXPECT_EQ(differences(made, forced), "");
}

}  // namespace
}  // namespace orven
