// The first rigidities and soil moduli of a lateral solve, kept per pile
// group, against the same values formed afresh by the lookups at every node
// (the set-up as the solvers made it before the values were kept): random
// sections, soil tables and node layouts, and between the calls a change of
// one thing the kept values depend on. Both must leave the same bits in the
// slots and in the section sentinel.

#include "spatial/lateral_setup_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "soil/lookups.h"
#include "spatial/lateral_pile.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

bool same_bits(const NodeArray& a, const NodeArray& b) { return std::memcmp(a.a, b.a, sizeof a.a) == 0; }

// The slots as the set-up formed them node by node.
void fresh_rigidities(int pile, int prop, int n, NodeArray& ei_y, NodeArray* ei_z) {
  for (int k = 3; k <= n + 6; ++k) {
    const double x = node_coords(pile, std::clamp(k - 3, 1, n + 1));
    if (ei_z != nullptr)
      elastic_ei_both_at(pile, prop, x, ei_y(k), (*ei_z)(k));
    else
      ei_y(k) = elastic_ei_y_at(pile, prop, x);
  }
}

void fresh_moduli(int pile, int n, NodeArray& es) {
  int layer = 1;
  for (int j = 1; j <= n + 1; ++j) {
    const double x = node_coords(pile, j);
    if (layer <= soil_layers.nlayers && x >= soil_layers.layer_top(layer)) layer += 1;
    es(j + 3) = layer > 1 ? (x - pile_table(pile).ground) * soil_k_default_at(x) : 0.0;
  }
}

class LateralSetupValues : public soiltest::SoilScene {
 protected:
  static constexpr int GROUPS = 3;  // groups 1 and 65 share an entry
  const int groups[GROUPS] = {1, 2, 65};
  static constexpr int PROPS = 2;
  std::mt19937 rng;

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int pick(int a, int b) { return std::uniform_int_distribution<int>(a, std::max(a, b))(rng); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

  void SetUp() override {
    SoilScene::SetUp();
    clear_lateral_setup_values();
  }

  void random_section(int prop, int s) {
    Section& c = section_table(prop, s);
    c.from = s == 1 ? uniform(-1.0, 1.0) : section_table(prop, s - 1).to + (chance(0.7) ? 0.0 : uniform(-1.0, 2.0));
    c.to = c.from + (chance(0.95) ? uniform(0.5, 8.0) : 0.0);
    c.ei_z_top = uniform(1.0E4, 1.0E6);
    c.ei_z_bot = chance(0.5) ? c.ei_z_top : uniform(1.0E4, 1.0E6);
    c.ei_y_top = uniform(1.0E4, 1.0E6);
    c.ei_y_bot = chance(0.5) ? c.ei_y_top : uniform(1.0E4, 1.0E6);
  }
  void random_sections(int prop) {
    pile_types(prop).length = 20.0;
    pile_types(prop).nsect = chance(0.05) ? 0 : pick(1, 4);
    for (int s = 1; s <= 4; ++s) random_section(prop, s);
  }

  // Layers of 1 to 4 soils from a random top, two points per layer, k
  // sometimes (near) zero so that the default applies.
  void random_soil() {
    const int nl = pick(1, 4);
    soil_layers.nlayers = nl;
    double top = uniform(-1.0, 3.0);
    for (int L = 1; L <= nl; ++L) {
      const double bottom = top + uniform(1.0, 8.0);
      soil_layers.layer_top(L) = top;
      soil_layers.layer_bottom(L) = bottom;
      for (int r = 0; r < 2; ++r) {
        const int i = 2 * L - 1 + r;
        soil_curve_table.points(i, SOIL_CURVE_DEPTH) = r == 0 ? top : bottom;
        soil_curve_table.points(i, SOIL_CURVE_K) = chance(0.15) ? uniform(-1.0E-4, 1.0E-4) : uniform(10.0, 1000.0);
      }
      top = chance(0.8) ? bottom : bottom + uniform(0.0, 2.0);
    }
    soil_curve_table.soil_curve_count = 2 * nl;
  }

  // Nodes h apart from the head, some of them on a soil point.
  void random_nodes(int g, int n) {
    const double h = 20.0 / n, head = uniform(-1.0, 1.0);
    for (int j = 1; j <= MAX_REAL_NODES; ++j) node_coords(g, j) = head + (j - 1) * h;
    if (chance(0.3)) node_coords(g, pick(1, n + 1)) = soil_curve_table.points(pick(1, soil_curve_table.soil_curve_count), SOIL_CURVE_DEPTH);
  }

  // The sentinel row as a call leaves it.
  struct Sentinel {
    double from, ei_z_top, ei_y_top;
    bool operator==(const Sentinel&) const = default;
  };
  Sentinel sentinel(int prop) {
    const Section& c = section_table(prop, std::max(pile_types(prop).nsect, 0) + 1);
    return {c.from, c.ei_z_top, c.ei_y_top};
  }
  void mark_sentinel(int prop) {
    Section& c = section_table(prop, std::max(pile_types(prop).nsect, 0) + 1);
    c.from = c.ei_z_top = c.ei_y_top = -7.0;
  }
};

TEST_F(LateralSetupValues, KeptValuesAreTheFreshOnesAfterEveryChange) {
  const int counts[] = {1, 3, 10, 37, MAX_INCREMENTS};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    rng.seed(seed);
    clear_lateral_setup_values();
    int n = counts[pick(0, 4)];
    for (int t = 1; t <= PROPS; ++t) random_sections(t);
    random_soil();
    units_code = 1;
    for (int g : groups) {
      pile_table(g).vert = uniform(-1.0, 1.0);
      pile_table(g).ground = uniform(-1.0, 2.0);
      random_nodes(g, n);
    }
    int pile = 1, prop = 1;
    for (int step = 0; step < 12; ++step) {
      const char* what = "no change";
      switch (pick(0, 15)) {
        case 0: {
          what = "one value of a section";
          Section& c = section_table(prop, pick(1, std::max(pile_types(prop).nsect, 1)));
          double* const values[] = {&c.from, &c.to, &c.ei_z_top, &c.ei_z_bot, &c.ei_y_top, &c.ei_y_bot};
          *values[pick(0, 5)] += uniform(0.1, 1.0) * (chance(0.5) ? 1.0 : 1.0E4);
          break;
        }
        case 1: {
          what = "section count";
          const int was = pile_types(prop).nsect;
          pile_types(prop).nsect = pick(0, 4);
          if (chance(0.5))
            for (int s = std::max(was, 0) + 1; s <= pile_types(prop).nsect; ++s) soiltest::clear(section_table(prop, s));
          break;
        }
        case 2: what = "head"; pile_table(pile).vert = uniform(-2.0, 2.0); break;
        case 3: what = "ground"; pile_table(pile).ground = uniform(-2.0, 3.0); break;
        case 4: what = "node coordinate"; node_coords(pile, pick(1, n + 1)) += uniform(-1.0, 1.0); break;
        case 5: what = "pile"; pile = groups[pick(0, GROUPS - 1)]; break;
        case 6: what = "property"; prop = pick(1, PROPS); break;
        case 7: what = "increments"; n = counts[pick(0, 4)]; break;
        case 8: what = "layer top"; soil_layers.layer_top(pick(1, soil_layers.nlayers)) += uniform(-2.0, 2.0); break;
        case 9: what = "layer count"; soil_layers.nlayers = pick(0, 4); break;
        case 10: {
          what = "soil point";
          const int i = pick(1, soil_curve_table.soil_curve_count);
          soil_curve_table.points(i, chance(0.5) ? SOIL_CURVE_K : SOIL_CURVE_DEPTH) += uniform(-1.0, 1.0);
          break;
        }
        case 11: what = "soil point count"; soil_curve_table.soil_curve_count = pick(0, 2 * soil_layers.nlayers + 1); break;
        case 12: what = "units"; units_code = units_code == 1 ? 2 : 1; break;
        case 13: what = "all soil"; random_soil(); break;
        default: break;
      }
      // Spatial and planar calls (both planes, or the x-y plane alone) in
      // any order.
      for (int call = 0; call < 3; ++call) {
        const bool both = chance(0.5);
        NodeArray ey, ez, fy, fz;
        for (int k = 1; k <= MAX_NODE_SLOTS; ++k) ey(k) = ez(k) = fy(k) = fz(k) = -1.0;
        mark_sentinel(prop);
        set_up_rigidities(pile, prop, n, ey, both ? &ez : nullptr);
        const Sentinel kept = sentinel(prop);
        mark_sentinel(prop);
        fresh_rigidities(pile, prop, n, fy, both ? &fz : nullptr);
        ASSERT_TRUE(same_bits(ey, fy) && same_bits(ez, fz)) << what << " seed " << seed << " step " << step;
        ASSERT_TRUE(kept == sentinel(prop)) << what << " seed " << seed << " step " << step;
        NodeArray es, fs;
        for (int k = 1; k <= MAX_NODE_SLOTS; ++k) es(k) = fs(k) = -1.0;
        set_up_first_moduli(pile, n, es);
        fresh_moduli(pile, n, fs);
        ASSERT_TRUE(same_bits(es, fs)) << what << " seed " << seed << " step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace orven
