// The kept depth-only values of the p-y criteria over whole runs: every
// input of a table, run with the node cache and without it (every node
// evaluated afresh), writes every output file byte for byte the same, the
// stamp's date and time line aside. Between them the inputs make the frame
// restore every value it keeps for a node (the diameter, the soil values,
// the depth reduction factors and their set, each criterion's own values)
// under everything that bears on them: the depth reduction factors, soil
// movement, distributed loads, every soil code with kept values, cyclic
// cases, the equivalent depths of lower layers, the cap pass of an embedded
// cap with either passive option and the cap solved as a short pile, and
// lateral loads that take kept nodes past the first branches of their
// curves. The test notes, from the generators' side, under what each kept
// node was used, and asks that the table reach all of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "soil/py_node_cache.h"
#include "tests/support/run_outputs.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = ORVEN_SOURCE_DIR;

// What the kept nodes of the runs so far were used under.
std::set<std::string> g_reach;
PyGenerator g_engine_generators[12] = {};

void note_kept_nodes(int layer) {
  const int g = run_options_state.current_pile;
  const PileGroup& pg = pile_table(g);
  g_reach.insert("soil code " + std::to_string(layer_soil_code(layer)));
  if (depth_rf_switch == 1 && pg.rfl_set > 0) g_reach.insert("depth reduction factors");
  if (soil_move_count > 0) g_reach.insert("soil movement");
  if (pile_dist_loads.dist_points(g) > 0) g_reach.insert("distributed loads");
  if (run_options_state.static_switch == 0) g_reach.insert("a cyclic case");
  if (layer > 1 && eq_depth_table(g, layer) >= 1.0E-6) g_reach.insert("an equivalent depth");
  // The cap pass evaluates node 1 when it is below the ground and in the layer.
  const bool cap_pass = layer_node_range.first == 1 && node_coords(g, 1) - pg.ground - pg.vert >= 1.0E-6;
  if (cap_pass && cap_passive_option == 1) g_reach.insert("the cap pass, passive option 1");
  if (cap_pass && cap_passive_option >= 2) g_reach.insert("the cap pass, passive option 2");
  if (cap_element_flag == 1) g_reach.insert("the cap as a short pile");
}

// The engine's generator of CODE, noting where it used kept nodes.
template <int CODE>
void noting_generator(int& prop, int& layer, int& status) {
  const long before = py_node_cache_counts_for_tests().hits;
  g_engine_generators[CODE](prop, layer, status);
  if (py_node_cache_counts_for_tests().hits > before) note_kept_nodes(layer);
}

// Every code but the user curves (5), which keep nothing.
constexpr int KEEPING_CODES[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11};

class NotingGenerators {
 public:
  NotingGenerators() { install<1, 2, 3, 4, 6, 7, 8, 9, 10, 11>(); }
  ~NotingGenerators() {
    for (int code : KEEPING_CODES) replace_py_generator_for_tests(code, g_engine_generators[code]);
  }
  NotingGenerators(const NotingGenerators&) = delete;
  NotingGenerators& operator=(const NotingGenerators&) = delete;

 private:
  template <int... CODES>
  static void install() {
    ((g_engine_generators[CODES] = replace_py_generator_for_tests(CODES, noting_generator<CODES>)), ...);
  }
};

// Puts the cache's test-only switches back as the engine has them.
struct CacheScope {
  CacheScope() = default;
  ~CacheScope() {
    set_py_node_cache_allowed_for_tests(true);
    set_py_node_cache_checks_for_tests(false);
  }
  CacheScope(const CacheScope&) = delete;
  CacheScope& operator=(const CacheScope&) = delete;
};

TEST(PyNodeCacheRuns, EveryOutputIsTheSameWithKeptNodesAsWithFreshOnes) {
  struct Input {
    const char* path;
    const char* what;
    // Texts of the input replaced before it runs (larger lateral loads, so
    // that kept nodes reach the far branches of their curves).
    std::vector<std::pair<std::string, std::string>> edits = {};
  };
  const Input inputs[] = {
      {"examples/planar-row.dat",
       "planar: stiff clay over sand, depth reduction factors, soil movement, a distributed load, cyclic"},
      {"tests/e2e/sequence/every_soil_model.dat",
       "planar: every soil code, depth reduction factors, soil movement, a distributed load, cyclic"},
      {"tests/e2e/sequence/planar_layers.dat", "planar: an embedded cap, passive option 1, four codes, cyclic"},
      {"examples/spatial-group.dat",
       "spatial: an embedded cap, passive option 1, soft clay over sand, cyclic, nonlinear rigidity"},
      {"tests/e2e/sequence/embedded_cap_pile.dat",
       "spatial: passive option 2, the cap as a short pile; silt, API sand, weak rock"},
      {"tests/e2e/sequence/embedded_cap_soil_movement.dat",
       "spatial: the cap as a short pile in moving soil, a battered group"},
      {"tests/e2e/sequence/cycles_no_water.dat", "spatial: stiff clay without free water, static and cyclic"},
      {"tests/e2e/sequence/cycles_no_water.dat",
       "spatial: stiff clay using initial k as the top layer, static and cyclic",
       {{"0 3\n0.0 12.0\n2 9\n9.0 40.0 0.0 0.0 ", "0 10\n0.0 12.0\n2 9\n9.0 40.0 0.0 400000.0 "},
        {"\n9.0 60.0 0.0 0.0 0.0 0.005 ", "\n9.0 60.0 0.0 540000.0 0.0 0.005 "}}},
      {"tests/e2e/sequence/every_soil_model.dat",
       "planar: every soil code under six times the lateral loads, past the initial branches of sand and silt",
       {{"\n600000.0 60000.0 ", "\n600000.0 360000.0 "}, {"\n400000.0 40000.0 ", "\n400000.0 240000.0 "}}},
  };
  std::set<std::string> reached;
  for (const Input& in : inputs) {
    SCOPED_TRACE(std::string(in.path) + " (" + in.what + ")");
    std::string text = test::read_file(SOURCE_DIR / in.path);
    ASSERT_FALSE(text.empty());
    for (const auto& [from, to] : in.edits) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    const CacheScope cache;
    set_py_node_cache_allowed_for_tests(false);
    const test::RunOutputs fresh = test::run_outputs(text);
    EXPECT_EQ(fresh.status, 0);
    set_py_node_cache_allowed_for_tests(true);
    // Every kept node also checks that the part of its key formed once per
    // pass held through the pass (a fault would end the run with 70).
    set_py_node_cache_checks_for_tests(true);
    const test::RunOutputs kept = test::run_outputs(text);
    EXPECT_EQ(test::output_differences(fresh, kept), "");
    // Once more with the generators noting where they used kept nodes (the
    // tangent then makes every first evaluation: it cannot know what these
    // generators carry).
    g_reach.clear();
    {
      const NotingGenerators noting;
      EXPECT_EQ(test::output_differences(fresh, test::run_outputs(text)), "");
    }
    EXPECT_FALSE(g_reach.empty()) << "no node kept";
    reached.insert(g_reach.begin(), g_reach.end());
  }
  std::set<std::string> wanted = {"depth reduction factors",
                                  "soil movement",
                                  "distributed loads",
                                  "a cyclic case",
                                  "an equivalent depth",
                                  "the cap pass, passive option 1",
                                  "the cap pass, passive option 2",
                                  "the cap as a short pile"};
  for (int code : KEEPING_CODES) wanted.insert("soil code " + std::to_string(code));
  for (const std::string& w : wanted) EXPECT_TRUE(reached.count(w)) << "no kept node under " << w;
}

}  // namespace
}  // namespace orven
