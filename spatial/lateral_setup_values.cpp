/*
 * Keeps, per pile group, the elastic rigidities of the node slots and the first generated soil
 * moduli, so that repeated solves of a group copy them instead of forming them again. Each store's
 * entry is fetched with a key built from every input the values depend on, and its formed flag
 * tells whether the values still have to be computed. When KeptNodeValues does not keep a group's
 * nodes, the values go straight into the slots uncached. clear_lateral_setup_values empties both
 * stores.
 */
#include "spatial/lateral_setup_values.h"

#include <algorithm>

#include "core/tables/tables.h"
#include "soil/kept_node_values.h"
#include "soil/lookups.h"
#include "spatial/lateral_pile.h"

namespace orven {
namespace {

// The keys (see the header). Compared bit for bit: no padding, and the rows
// past the counts are zero.
struct RigidityKey {
  int group, prop, planes, nodes, nsect, unused;  // the unused int fills the ints to whole doubles
  double vert;
  double from[MAX_PROPERTY_SECTIONS], to[MAX_PROPERTY_SECTIONS];
  double ei_z_top[MAX_PROPERTY_SECTIONS], ei_z_bot[MAX_PROPERTY_SECTIONS];
  double ei_y_top[MAX_PROPERTY_SECTIONS], ei_y_bot[MAX_PROPERTY_SECTIONS];
};
static_assert(sizeof(RigidityKey) == 6 * sizeof(int) + (1 + 6 * MAX_PROPERTY_SECTIONS) * sizeof(double),
              "the rigidity key is compared as bytes: it must have no padding");

// One more layer top than work layers fits in the key; moduli_key copies at most TOPS of them.
constexpr int TOPS = MAX_WORK_LAYERS + 1;
struct ModuliKey {
  int group, nodes, nlayers, units, npoints, unused;
  double ground;
  double layer_top[TOPS];
  double depth[MAX_SOIL_CURVE_POINTS], k[MAX_SOIL_CURVE_POINTS];
};
static_assert(sizeof(ModuliKey) ==
                  6 * sizeof(int) + (1 + TOPS + 2 * MAX_SOIL_CURVE_POINTS) * sizeof(double),
              "the moduli key is compared as bytes: it must have no padding");

using KeptRigidities = KeptNodeValues<RigidityKey, double, 2>;
using KeptModuli = KeptNodeValues<ModuliKey, double, 1>;
KeptRigidities g_rigidities;
KeptModuli g_moduli;

RigidityKey rigidity_key(int pile, int prop, int planes, int nodes) {
  // Starting from a zeroed key leaves the unused int and the rows past the counts at zero, so the
  // byte comparison sees only the copied input.
  auto k = zeroed_key<RigidityKey>();
  k.group = pile;
  k.prop = prop;
  k.planes = planes;
  k.nodes = nodes;
  k.nsect = pile_types(prop).nsect;
  k.vert = pile_table(pile).vert;
  // The min bounds the copy to the key's arrays when the section count exceeds them.
  for (int s = 1; s <= std::min(k.nsect, MAX_PROPERTY_SECTIONS); ++s) {
    const Section& c = section_table(prop, s);
    const int i = s - 1;
    k.from[i] = c.from;
    k.to[i] = c.to;
    k.ei_z_top[i] = c.ei_z_top;
    k.ei_z_bot[i] = c.ei_z_bot;
    k.ei_y_top[i] = c.ei_y_top;
    k.ei_y_bot[i] = c.ei_y_bot;
  }
  return k;
}

ModuliKey moduli_key(int pile, int nodes) {
  auto k = zeroed_key<ModuliKey>();
  k.group = pile;
  k.nodes = nodes;
  k.nlayers = soil_layers.nlayers;
  k.units = units_code;
  k.npoints = soil_curve_table.soil_curve_count;
  k.ground = pile_table(pile).ground;
  for (int L = 1; L <= std::min(k.nlayers, TOPS); ++L) k.layer_top[L - 1] = soil_layers.layer_top(L);
  for (int i = 1; i <= std::min(k.npoints, MAX_SOIL_CURVE_POINTS); ++i) {
    k.depth[i - 1] = soil_curve_table.points(i, SOIL_CURVE_DEPTH);
    k.k[i - 1] = soil_curve_table.points(i, SOIL_CURVE_K);
  }
  return k;
}

// Slots 3 .. n + 6 from the values of real nodes 1 .. n + 1 (node j at
// [j - 1]), each slot that of the nearest real node.
void copy_to_slots(const double* node, int n, NodeArray& to) {
  // Example n = 10: slot 3 takes node 1, slots 4 .. 14 nodes 1 .. 11, slots 15 and 16 node 11.
  const auto slot = checked_view(to, 3, n + 6);
  slot(3) = node[0];
  std::copy_n(node, n + 1, &slot(4));
  slot(n + 5) = slot(n + 6) = node[n];
}

}  // namespace

void set_up_rigidities(int pile, int prop, int n, NodeArray& ei_y, NodeArray* ei_z) {
  const bool both = ei_z != nullptr;
  const int nodes = n + 1;
  // Slot k maps to real node k - 3, clamped to 1 .. n + 1: slot 3 gives node 1 and slot n + 6
  // gives node n + 1.
  const auto nearest = [nodes](int k) { return std::clamp(k - 3, 1, nodes); };
  // Node j's rigidities at coordinate x into the given places.
  const auto form = [&](double x, double& y, double& z) {
    if (both)
      elastic_ei_both_at(pile, prop, x, y, z);
    else
      y = elastic_ei_y_at(pile, prop, x);
  };
  if (!KeptRigidities::keeps(pile, nodes)) {
    // Receives the x-z reference when only one plane is wanted; form never writes it then, because
    // both is false.
    double unused = 0.0;
    for (int k = 3; k <= n + 6; ++k) form(node_coords(pile, nearest(k)), ei_y(k), both ? (*ei_z)(k) : unused);
    return;
  }
  // Written on the kept path too, so the section table ends as the uncached lookups would leave
  // it.
  write_rigidity_sentinel(prop, true, both);
  // The planes field (2 or 1) keeps spatial and planar entries of one group apart.
  auto& e = g_rigidities.entry(pile, rigidity_key(pile, prop, both ? 2 : 1, nodes), nodes);
  if (!e.formed) {
    for (int j = 1; j <= nodes; ++j) form(e.x[j - 1], e.v[0][j - 1], e.v[1][j - 1]);
    e.formed = true;
  }
  copy_to_slots(e.v[0], n, ei_y);
  if (both) copy_to_slots(e.v[1], n, *ei_z);
}

void set_up_first_moduli(int pile, int n, NodeArray& es) {
  const int nodes = n + 1;
  // The moduli of nodes at coordinates x_of(j) into put(j, value).
  const auto form = [pile, nodes](const auto& x_of, const auto& put) {
    const double ground = pile_table(pile).ground;
    int layer = 1;
    for (int j = 1; j <= nodes; ++j) {
      const double x = x_of(j);
      // The layer counter moves at most one layer per node; while it is still 1 the node lies
      // above the first layer's top and gets a zero modulus.
      if (layer <= soil_layers.nlayers && x >= soil_layers.layer_top(layer)) layer += 1;
      put(j, layer > 1 ? (x - ground) * soil_k_default_at(x) : 0.0);
    }
  };
  if (!KeptModuli::keeps(pile, nodes)) {
    form([pile](int j) { return node_coords(pile, j); }, [&es](int j, double v) { es(j + 3) = v; });
    return;
  }
  auto& e = g_moduli.entry(pile, moduli_key(pile, nodes), nodes);
  if (!e.formed) {
    form([&e](int j) { return e.x[j - 1]; }, [&e](int j, double v) { e.v[0][j - 1] = v; });
    e.formed = true;
  }
  // The view checks slots 4 .. n + 4 before the kept moduli are copied in.
  std::copy_n(e.v[0], nodes, &checked_view(es, 4, nodes + 3)(4));
}

void clear_lateral_setup_values() {
  g_rigidities.clear();
  g_moduli.clear();
}

}  // namespace orven
