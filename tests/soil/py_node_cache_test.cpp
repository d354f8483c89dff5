// The kept depth-only values of the p-y criteria: after each thing they
// depend on changes between two solutions, the second solution's springs,
// reactions and layer sums are, bit for bit, those of a solution that forms
// every value afresh; and without a change the second solution takes every
// node below the ground from the kept values.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "soil/py_frame.h"
#include "soil/py_node_cache.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

constexpr int GROUP = 1;
constexpr int SAME_SLOT_GROUP = 65;  // shares group 1's entries

class PyNodeCache : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    reset_py_sand_state();
    reset_py_silt_state();
    cap_element_flag = 0;
    cap_passive_option = 0;
    cap_width = 48.0;
    soil_move_count = 0;
    run_options_state.static_switch = 1;
    run_options_state.cycles = 1.0;
    shared_consts.small_deflection = 1.0E-14;
  }

  void TearDown() override {
    set_py_node_cache_checks_for_tests(false);
    PyScene::TearDown();
  }

  // Group g over property prop, a copy of group 1's geometry with its own
  // head and ground.
  void group(int g, int prop, double head, double ground) {
    PileGroup& pg = pile_table(g);
    pg = pile_table(GROUP);
    pg.pile_prop = prop;
    pg.vert = pg.cor_x = head;
    pg.ground = ground;
    group_rf.pm(g) = group_rf.ym(g) = 1.0;
  }

  // Property 2: as property 1, another diameter.
  void second_property(double d) {
    pile_types(2) = pile_types(1);
    section_table(2, 1) = section_table(1, 1);
    section_table(2, 1).diam_top = section_table(2, 1).diam_bot = d;
    soiltest::clear(section_table(2, 2));
  }

  // Two layers, upper over lower, with friction angles and every soil value.
  void profile(int upper, int lower) {
    const Layer a{0, 150, upper, {20, 30}, {0.03, 0.035}, {0.01, 0.008}, {100, 200}, {1.0E5, 1.2E5}, {50, 60}};
    const Layer b{150, 500, lower, {30, 40}, {0.035, 0.04}, {0.008, 0.006}, {200, 300}, {1.2E5, 1.5E5}, {60, 70}};
    soil({a, b});
    for (int i = 1; i <= 4; ++i) soil_curve_table.points(i, SOIL_CURVE_PHI) = 0.5 + 0.02 * i;
  }

  // One solution of group g over property prop at deflection y, as the
  // lateral solve asks for it; its springs, reactions and layer sums.
  std::vector<double> solve(int g, int prop, double y, int& status) {
    kpyop = 0;
    curve_mode = 0;
    curve_store_mode = 0;
    soiltest::layout_nodes(g);
    for (int j = 1; j <= nnodes; ++j) node_springs.defl(j) = y * (1.0 - 0.05 * j);
    status = 0;
    int p = prop;
    py_dispatch(p, status);
    std::vector<double> out;
    for (int j = 1; j <= nnodes; ++j) {
      out.push_back(node_springs.es(j));
      out.push_back(node_soil_reaction(j));
    }
    for (int L = 1; L <= soil_layers.nlayers; ++L) {
      out.push_back(py_work.layer_pu_sum(L));
      out.push_back(eq_depth_table(g, L));
      out.push_back(py_work.layer_eq_depth(L));
    }
    // The shared words the generators leave, as the next routine finds them.
    const PyWork& w = py_work;
    for (double v : {w.diameter, w.strength, w.avg_strength, w.unit_weight, w.phi, w.alpha, w.beta, w.k0,
                     w.ka, w.kp, w.py_node_depth, soil_layers.ground_level, run_options_state.cycles,
                     shared_consts.small_deflection, shared_consts.pi})
      out.push_back(v);
    out.push_back(w.soil_code);
    out.push_back(input_control_state.py_group);
    out.push_back(py_property);
    return out;
  }

  struct Solved {
    int g = GROUP, prop = 1;
  };
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::string first_difference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
      return ": value " + std::to_string(i) + " kept " + std::to_string(a[i]) + " fresh " + std::to_string(b[i]);
  return "";
}

TEST_F(PyNodeCache, EveryChangeBetweenTwoSolutionsGivesTheFreshValues) {
  struct Change {
    const char* what;
    std::function<void(Solved&)> apply;
    std::function<void()> before = [] {};  // at the start, so that apply changes one thing
  };
  const std::vector<Change> changes = {
      {"nothing", [](Solved&) {}},
      {"the group (same slot)", [](Solved& s) { s.g = SAME_SLOT_GROUP; }},
      {"the group's ground", [](Solved&) { pile_table(GROUP).ground = 12.0; }},
      {"the group's head", [](Solved&) { pile_table(GROUP).vert = pile_table(GROUP).cor_x = -8.0; }},
      {"the static switch", [](Solved&) { run_options_state.static_switch = 0; }},
      {"the cycles", [](Solved&) { run_options_state.cycles = 100.0; },
       [] { run_options_state.static_switch = 0; }},
      {"KPYOP", [](Solved&) { kpyop = 1; }},
      {"the cap-element mode", [](Solved&) { cap_element_flag = 1; }},
      {"the cap width", [](Solved&) { cap_width = 60.0; }, [] { cap_element_flag = 1; }},
      {"the group multipliers", [](Solved&) {
         group_rf.pm(GROUP) = 0.6;
         group_rf.ym(GROUP) = 1.4;
       }},
      {"the equivalent depth", [](Solved&) {
         for (int L = 2; L <= soil_layers.nlayers; ++L) eq_depth_table(GROUP, L) *= 1.5;
       }},
      {"the section", [](Solved& s) {
         s.prop = 2;
         pile_table(GROUP).pile_prop = 2;
       }},
      {"the depth factors", [](Solved&) { depth_rf_switch = 1; },
       [] {
         // A set whose factors vary with depth, so that switching it on
         // changes the springs of every node.
         pile_table(GROUP).rfl_set = 1;
         depth_rf_set_count = 1;
         depth_rf_point_count(1) = 3;
         const double rd[3] = {0.0, 100.0, 300.0}, rp[3] = {0.5, 0.8, 1.0}, ry[3] = {1.0, 1.2, 2.0};
         for (int k = 1; k <= 3; ++k) {
           depth_rf_depth(k, 1) = rd[k - 1];
           depth_rf_p_factor(k, 1) = rp[k - 1];
           depth_rf_y_factor(k, 1) = ry[k - 1];
         }
       }},
      // Soft clay and stiff clay without free water form their initial
      // modulus from it; another layer's criterion can leave another value.
      {"SMALL_DEFLECTION left by another layer",
       [](Solved&) { shared_consts.small_deflection = 2.0E-5 * 24.0; }},
  };
  const int codes[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
  for (int upper : codes)
    for (int lower : {upper, 4})
      for (const Change& change : changes) {
        const std::string what = "codes " + std::to_string(upper) + " over " + std::to_string(lower) +
                                 ", change " + change.what;
        // The same three solutions from the same start, with the cache and
        // without it (what the criteria carry from call to call included).
        long hits = 0;
        const auto sequence = [&](bool cached) {
          reset_py_clay_state();
          reset_py_sand_state();
          reset_py_silt_state();
          reset_py_liquefied_sand_state();
          reset_py_weak_rock_state();
          pile(300, 30, 24.0, 0.0, 6.0);
          second_property(30.0);
          group(SAME_SLOT_GROUP, 1, 4.0, 2.0);
          profile(upper, lower);
          depth_rf_switch = 0;
          run_options_state.static_switch = 1;
          run_options_state.cycles = 1.0;
          shared_consts.small_deflection = 1.0E-14;
          cap_element_flag = 0;
          cap_width = 48.0;
          for (int g : {GROUP, SAME_SLOT_GROUP})
            for (int L = 1; L <= 2; ++L) eq_depth_table(g, L) = 0.0;
          change.before();
          set_py_node_cache_allowed_for_tests(cached);
          const PyNodeCacheScope scope;
          set_py_node_cache_allowed_for_tests(true);
          // Every node checks that the pass part of its key held through its pass.
          set_py_node_cache_checks_for_tests(true);
          std::vector<double> out;
          int status = 0;
          solve(GROUP, 1, 0.5, status);
          if (status != 0) return out;
          solve(GROUP, 1, 0.2, status);  // the equivalent depths in place
          if (status != 0) return out;
          Solved s;
          change.apply(s);
          // KPYOP 1: a printed curve between the two solutions (which set 0).
          if (kpyop == 1) print_curve(60.0);
          const long before = py_node_cache_counts_for_tests().hits;
          out = solve(s.g, s.prop, 0.3, status);
          hits = py_node_cache_counts_for_tests().hits - before;
          out.push_back(status);
          return out;
        };
        const std::vector<double> fresh = sequence(false);
        const std::vector<double> kept = sequence(true);
        ASSERT_FALSE(fresh.empty()) << what;
        ASSERT_EQ(fresh.back(), 0.0) << what;
        EXPECT_TRUE(same_bits(kept, fresh)) << what << first_difference(kept, fresh);
        // Every node below the ground but the tip, whose layer may skip it.
        if (std::string(change.what) == "nothing") {
          EXPECT_GE(hits, nnodes - 4) << what;
        }
        if (HasFailure()) return;
      }
}

// A criterion whose kept value is the word of the node part it is formed
// under (CYCLES, SMALL_DEFLECTION or the layer's equivalent depth), and which
// can change that word at the first node it evaluates below the ground, as
// the stiff clays and the rock criteria write theirs and the first node of a
// lower layer forms its equivalent depth.
struct WordValue {
  double k;
};
class WordCriterion final : public CachedPyCriterion<WordValue> {
 public:
  explicit WordCriterion(double* word) : CachedPyCriterion(PyFrameOptions{.small = PySmallRule::none}), word_(word) {}
  double set_to = 0.0;  // non-zero: the value the first node leaves in the word
  void on_pass(int) override { set_ = false; }
  bool soil_values(PyNode&, int&) override { return true; }
  void criterion_values(PyNode& n) override {
    if (!n.hit) v_.k = *word_;
    n.pu = 0.0;
    n.es0 = v_.k;
    if (set_to != 0.0 && !set_) *word_ = set_to;
    set_ = true;
  }
  void layer_sum(PyNode&) override {}
  void default_points(const PyNode&, double (&y)[17]) override {
    for (double& v : y) v = 0.0;
  }
  double resistance(const PyNode&, double y) override { return v_.k * y; }

 private:
  double* word_;
  bool set_ = false;
};

// The frame takes a node's kept values from the verdict made for its whole
// pass at the pass's start while the words of the node part stand as they
// stood then; a hook that changes one of them within the pass makes the
// later nodes form their values under the new word.
TEST_F(PyNodeCache, AWordChangedWithinThePassFormsTheLaterNodesAfresh) {
  struct Word {
    const char* what;
    double* word;
    double start, changed;
    int layer;
    long hits;  // the nodes up to the first below the ground
  };
  const Word words[] = {
      {"CYCLES", &run_options_state.cycles, 1.0, 7.0, 1, 2},
      {"SMALL_DEFLECTION", &shared_consts.small_deflection, 1.0E-14, 2.0E-5, 1, 2},
      {"the equivalent depth", &eq_depth_table(GROUP, 2), 3.0, 5.0, 2, 1},
  };
  for (const Word& w : words) {
    const auto run = [&](bool cached) {
      pile(300, 30, 24.0, 0.0, 6.0);
      profile(1, 1);
      soiltest::layout_nodes(GROUP);
      WordCriterion c(w.word);
      set_py_node_cache_allowed_for_tests(cached);
      const PyNodeCacheScope scope;
      set_py_node_cache_allowed_for_tests(true);
      set_py_node_cache_checks_for_tests(true);
      std::vector<double> out;
      long hits = 0;
      for (int call = 1; call <= 2; ++call) {
        *w.word = w.start;
        c.set_to = call == 2 ? w.changed : 0.0;
        for (int j = 1; j <= nnodes; ++j) node_springs.defl(j) = 0.5;
        layer_node_range = {soil_layers.layer_first_node(w.layer), soil_layers.layer_last_node(w.layer)};
        const long before = py_node_cache_counts_for_tests().hits;
        int prop = 1, layer = w.layer, status = 0;
        run_py_frame(c, prop, layer, status);
        EXPECT_EQ(status, 0) << w.what;
        hits = py_node_cache_counts_for_tests().hits - before;
      }
      for (int j = layer_node_range.first; j <= layer_node_range.last; ++j) out.push_back(node_springs.es(j));
      return std::pair(out, hits);
    };
    const auto [fresh, no_hits] = run(false);
    const auto [kept, hits] = run(true);
    EXPECT_EQ(no_hits, 0) << w.what;
    // The nodes up to the first below the ground keep their values; the
    // nodes after it see the changed word.
    EXPECT_EQ(hits, w.hits) << w.what;
    EXPECT_TRUE(same_bits(kept, fresh)) << w.what << first_difference(kept, fresh);
    ASSERT_GE(fresh.size(), 4u);
    EXPECT_EQ(fresh[w.hits - 1], w.start) << w.what;
    EXPECT_EQ(fresh[w.hits + 1], w.changed) << w.what;
  }
}

}  // namespace
}  // namespace orven::pytest
