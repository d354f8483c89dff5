// The pile-head tangent's first evaluation, at u, whose forces are not used:
// the rigid-cap tangent leaves it out only where that changes nothing. Every
// run is made in this process as the tangent defines it (the evaluation
// made) and as the engine runs it (left out where its condition holds);
// where the condition must refuse, also with the evaluation left out
// whatever it changes; the condition over the soil layers row by row, for
// every soil code it names. Every output file is compared byte for byte,
// the stamp's date and time line aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "soil/user_py.h"
#include "spatial/coupling.h"
#include "spatial/lateral_pile_seam.h"
#include "tests/support/run_outputs.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = ORVEN_SOURCE_DIR;

std::string tree_input(const char* path) { return test::read_file(SOURCE_DIR / path); }

struct Outputs : test::RunOutputs {
  long long left_out = 0;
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
  Outputs o;
  static_cast<test::RunOutputs&>(o) = test::run_outputs(input);
  o.left_out = tangent_first_evaluations_left_out();
  return o;
}

std::string differences(const Outputs& a, const Outputs& b) { return test::output_differences(a, b); }

// A small run of the benchmark's family: four vertical pipe piles under a
// rigid cap, a static and a cyclic case, 30 increments, in soft clay over
// sand over stiff clay without free water.
struct Family {
  int pile_iterations = 100;
  // The groups' GROUND (from the head down to the ground surface), odd and
  // even groups.
  double ground_odd = 0.0, ground_even = 0.0;
  // When given, the GROUND of each group in turn, in place of the two above.
  std::vector<double> grounds;
  int increments = 30;
  // User p-y curves (section 11) for the pile: the groups' P-Y CURVE (0:
  // none; -1: for the layers of code 5 only; 1: for the whole pile).
  int py_curve = 0;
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
      "2 3 0 0 " + std::string(f.py_curve != 0 ? "1" : "0") + " 0 0 1 0 0 0 0 0 0 0 0\n"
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
  for (int g = 0; g < 4; ++g) {
    const double ground = !f.grounds.empty() ? f.grounds.at(g) : g % 2 == 0 ? f.ground_odd : f.ground_even;
    t += "2 2 1 " + std::to_string(f.py_curve) + " 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " +
         std::string(heads[g]) + " 0.0 90.0 " + std::to_string(ground) + "\n";
  }
  t += "* SECTION 7 * PILE PROPERTIES\n1\n0 1\n" + std::to_string(f.increments) +
       " 20.0 1\n0.0 20.0 1 2.0E8 0 0\n"
       "* SECTION 8 * CROSS SECTIONS\n1\n0 0 1\n'PIPE 600 x 20'\n"
       "0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0\n"
       "* SECTION 9 * SOIL LAYERS\n" +
       f.layers;
  // Three curves along the pile, of a soft soil.
  if (f.py_curve != 0)
    t += "* SECTION 11 * USER P-Y CURVES\n1\n1 3\n"
         "0.0\n5\n0.0 0.0\n40.0 0.002\n90.0 0.01\n120.0 0.02\n150.0 0.1\n"
         "10.0\n5\n0.0 0.0\n200.0 0.002\n450.0 0.01\n600.0 0.02\n750.0 0.1\n"
         "20.0\n5\n0.0 0.0\n400.0 0.002\n900.0 0.01\n1200.0 0.02\n1500.0 0.1\n";
  return t;
}

// A layer of soil code `code` from top to bottom (m), with values of its
// criterion (SI units).
std::string layer(int code, double top, double bottom) {
  const char* rows = "";
  switch (code) {
    case 1: rows = "8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0\n8.0 30.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0\n"; break;
    case 2: rows = "9.0 80.0 0.0 135000.0 0.0 0.007 0.0 0.0 0.0\n9.0 120.0 0.0 270000.0 0.0 0.005 0.0 0.0 0.0\n"; break;
    case 3: rows = "9.0 80.0 0.0 0.0 0.0 0.007 0.0 0.0 0.0\n9.0 120.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0\n"; break;
    case 6: rows = "12.0 5000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n12.0 6000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"; break;
    case 7: rows = "9.0 10.0 28.0 12000.0 0.0 0.0 0.0 0.0 0.0\n9.0 15.0 30.0 14000.0 0.0 0.0 0.0 0.0 0.0\n"; break;
    case 9: rows = "12.0 5000.0 0.0 0.0 500000.0 0.0005 50.0 0.0 0.0\n12.0 6000.0 0.0 0.0 600000.0 0.0005 60.0 0.0 0.0\n"; break;
    case 10: rows = "9.0 80.0 0.0 400000.0 0.0 0.007 0.0 0.0 0.0\n9.0 120.0 0.0 540000.0 0.0 0.005 0.0 0.0 0.0\n"; break;
    case 11: rows = "9.0 0.0 30.0 20000.0 0.0 0.0 0.0 0.0 0.0\n9.0 0.0 30.0 20000.0 0.0 0.0 0.0 0.0 0.0\n"; break;
    default:  // sand and API sand (4, 8); the user curves (5) read none of them
      rows = "10.0 0.0 32.0 16000.0 0.0 0.0 0.0 0.0 0.0\n10.0 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0\n";
  }
  return "0 " + std::to_string(code) + "\n" + std::to_string(top) + " " + std::to_string(bottom) + "\n2 9\n" + rows;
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
  // The same with stiff clay without free water using initial k.
  std::string clay_k_grounds = tree_input("tests/spatial/fixtures/tangent_clay_above_ground.dat");
  const std::string clay_layer = "0 3\n3.0 6.0\n2 9\n9.0 80.0 0.0 0.0 ";
  const std::size_t clay_at = clay_k_grounds.find(clay_layer);
  ASSERT_NE(clay_at, std::string::npos);
  clay_k_grounds.replace(clay_at, clay_layer.size(), "0 10\n3.0 6.0\n2 9\n9.0 80.0 0.0 400000.0 ");
  const std::size_t bottom_row = clay_k_grounds.find("9.0 120.0 0.0 0.0 ", clay_at);
  ASSERT_NE(bottom_row, std::string::npos);
  clay_k_grounds.replace(bottom_row, 18, "9.0 120.0 0.0 540000.0 ");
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
      {"stiff clay using initial k above grounds that differ", clay_k_grounds, true, true},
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

// The rule over the soil layers, condition by condition: every code that it
// names, on both sides of each condition, in layers of 1 m nodes (the
// groups' grounds between them). Per row the evaluations left out against
// those that could be (left out whatever it changes): all of them, some (the
// groups that the condition refuses are kept, the others left out) or none;
// and the outputs as with every evaluation made. "All" allows one kept: the
// run's first evaluation, in which criteria set shared words on entry (the
// limestone SMALL_DEFLECTION, the stiff clays CYCLES of the static case),
// is not repeatable.
TEST(TangentFirstEvaluation, TheLayerConditionsCodeByCode) {
  enum class LeftOut { all, some, none };
  struct Row {
    std::string what;
    Family f;
    LeftOut left_out;
  };
  std::vector<Row> rows;
  const auto family = [](std::vector<double> grounds, std::string layers, int py_curve = 0) {
    Family f;
    f.increments = 20;
    f.grounds = std::move(grounds);
    f.layers = std::move(layers);
    f.py_curve = py_curve;
    return f;
  };
  // Stiff clay without free water (3, 10) and weak rock (9) carry a running
  // strength integral into a layer whose first node is above the ground and
  // whose last is below it. The layer of the code from 2.5 to 6.5 m (its
  // nodes at 3 to 6 m) under soft clay, over limestone (which reads no
  // equivalent depth); the ground at 1.5 m (the layer below it), at 3.5 and
  // 4.5 m (the layer starts above it) and at 7 m (the layer above it).
  const auto running = [](int code) { return code == 3 || code == 9 || code == 10; };
  const auto straddling = [&](int code, std::vector<double> grounds) {
    return family(grounds, "3\n" + layer(1, 0.0, 2.5) + layer(code, 2.5, 6.5) + layer(6, 6.5, 30.0),
                  code == 5 ? -1 : 0);
  };
  for (int code = 1; code <= 11; ++code)
    rows.push_back({"code " + std::to_string(code) + " in a layer that starts above some grounds",
                    straddling(code, {1.5, 3.5, 4.5, 7.0}), running(code) ? LeftOut::some : LeftOut::all});
  for (int code : {3, 9, 10}) {
    rows.push_back({"code " + std::to_string(code) + " in a layer below every ground",
                    straddling(code, {1.5, 1.5, 1.5, 1.5}), LeftOut::all});
    rows.push_back({"code " + std::to_string(code) + " in a layer above every ground",
                    straddling(code, {7.0, 7.0, 7.0, 7.0}), LeftOut::all});
  }
  // The criteria that form the equivalent depth of a lower layer at its
  // first node below the ground (all but 5, 6, 9 and 11) read the layer sums
  // there, which an earlier evaluation can leave while the depth is not
  // formed. The layer of the code from 2.5 to 12.5 m under soft clay that
  // lies above the ground (at 2.7 m: no resistance to balance, no depth),
  // over limestone; then with the ground in the soft clay (at 1.5 m: the
  // depth formed).
  const auto forms_depth = [](int code) { return code != 5 && code != 6 && code != 9 && code != 11; };
  const auto lower = [&](int code, double ground) {
    return family({ground, ground, ground, ground},
                  "3\n" + layer(1, 0.0, 2.5) + layer(code, 2.5, 12.5) + layer(6, 12.5, 30.0), code == 5 ? -1 : 0);
  };
  for (int code = 1; code <= 11; ++code)
    rows.push_back({"code " + std::to_string(code) + " in a lower layer whose equivalent depth is not formed",
                    lower(code, 2.7), forms_depth(code) ? LeftOut::none : LeftOut::all});
  for (int code : {1, 4})
    rows.push_back({"code " + std::to_string(code) + " in a lower layer whose equivalent depth is formed",
                    lower(code, 1.5), LeftOut::all});
  // The top layer has no equivalent depth to wait for: every code there with
  // its first node below the ground (0.5 m above the heads), over limestone.
  for (int code = 1; code <= 11; ++code)
    rows.push_back({"code " + std::to_string(code) + " in the top layer, its first node below the ground",
                    family({-0.5, -0.5, -0.5, -0.5}, "2\n" + layer(code, 0.0, 2.5) + layer(6, 2.5, 30.0),
                           code == 5 ? -1 : 0),
                    LeftOut::all});
  // Layers that the pile does not evaluate, of a code that forms its depth
  // (a depth that is then never formed) and carries an integral: a seam
  // between two nodes, and a layer that the tip only touches.
  rows.push_back({"a seam between two nodes",
                  family({0.0, 0.0, 0.0, 0.0}, "3\n" + layer(1, 0.0, 2.5) + layer(3, 2.5, 2.8) + layer(4, 2.8, 30.0)),
                  LeftOut::all});
  rows.push_back({"a layer that the tip only touches",
                  family({0.0, 0.0, 0.0, 0.0}, "3\n" + layer(1, 0.0, 2.5) + layer(4, 2.5, 20.0) + layer(3, 20.0, 30.0)),
                  LeftOut::all});
  // User curves for the whole pile: the layers' criteria do not run (the
  // node layout gives the layers no nodes), here over stiff clay that starts
  // above two of the grounds.
  rows.push_back({"user curves for the whole pile", straddling(3, {1.5, 3.5, 4.5, 7.0}), LeftOut::all});
  rows.back().f.py_curve = 1;

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string input = family_input(row.f);
    const Outputs made = run_in(TangentSkip::never, input);
    const Outputs engine = run_in(TangentSkip::when_exact, input);
    const Outputs forced = run_in(TangentSkip::always, input);
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(differences(made, engine), "");
    ASSERT_GT(forced.left_out, 0);
    // Kept where the engine made the evaluation.
    const long long kept = forced.left_out - engine.left_out;
    switch (row.left_out) {
      case LeftOut::all: EXPECT_LE(kept, 1); break;
      case LeftOut::some:
        EXPECT_GT(engine.left_out, 0);
        EXPECT_GT(kept, 1);
        break;
      case LeftOut::none: EXPECT_EQ(engine.left_out, 0); break;
    }
  }
}

// A sand generator, and user-curve springs, of the tests' own whose springs
// depend on how often they ran before: what they carry the engine cannot
// know.
PyGenerator g_engine_sand = nullptr;
long g_calls = 0;
double remembered_factor() {
  g_calls += 1;
  return 1.0 + 1.0E-6 * static_cast<double>(g_calls % 5);
}
void remembering_sand(int& prop, int& layer, int& status) {
  g_engine_sand(prop, layer, status);
  const double f = remembered_factor();
  for (int j = layer_node_range.first; j <= layer_node_range.last; ++j) node_springs.es(j) *= f;
}
void remembering_user_springs(int group) {
  input_py_springs(group);
  const double f = remembered_factor();
  for (int k = 4; k <= nnodes + 3; ++k) node_springs.es(k) *= f;
}

TEST(TangentFirstEvaluation, KeptForSpringsThatAreNotTheEngines) {
  Family user_curves;
  user_curves.py_curve = 1;
  struct Seam {
    const char* what;
    std::string input;
    void (*set)(bool on);
  };
  const Seam seams[] = {
      {"a sand generator", family_input({}),
       [](bool on) {
         if (on)
           g_engine_sand = replace_py_generator_for_tests(4, remembering_sand);
         else
           replace_py_generator_for_tests(4, g_engine_sand);
       }},
      {"user-curve springs", family_input(user_curves),
       [](bool on) { user_springs_seam = on ? remembering_user_springs : nullptr; }},
  };
  for (const Seam& seam : seams) {
    SCOPED_TRACE(seam.what);
    struct Set {
      const Seam& s;
      explicit Set(const Seam& seam) : s(seam) { s.set(true); }
      ~Set() { s.set(false); }
    } set(seam);
    const auto run = [&](TangentSkip mode) {
      g_calls = 0;
      return run_in(mode, seam.input);
    };
    const Outputs made = run(TangentSkip::never);
    const Outputs engine = run(TangentSkip::when_exact);
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(engine.left_out, 0);
    EXPECT_EQ(differences(made, engine), "");
    const Outputs forced = run(TangentSkip::always);
    EXPECT_NE(differences(made, forced), "");
  }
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
