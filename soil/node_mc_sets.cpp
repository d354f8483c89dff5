#include "soil/node_mc_sets.h"

#include "core/numbers.h"
#include "core/tables/tables.h"
#include "soil/kept_node_values.h"
#include "soil/lookups.h"

namespace orven {
namespace {

// See the header. Compared bit for bit: no padding, and the rows past the
// section count are zero.
struct McSetsKey {
  int group, prop, nodes, nsect;
  double vert;
  double next_from[MAX_PROPERTY_SECTIONS];  // FROM(s + 1) for s = 1 .. NSECT - 1
  int set_y[MAX_PROPERTY_SECTIONS];
  int set_z[MAX_PROPERTY_SECTIONS];
};
static_assert(sizeof(McSetsKey) ==
                  4 * sizeof(int) + (1 + MAX_PROPERTY_SECTIONS) * sizeof(double) +
                      2 * MAX_PROPERTY_SECTIONS * sizeof(int),
              "the key is compared as bytes: it must have no padding");

McSetsKey key_of(int group, int prop, int nodes) {
  auto k = zeroed_key<McSetsKey>();
  const PileType& t = pile_types(prop);
  k.group = group;
  k.prop = prop;
  k.nodes = nodes;
  k.nsect = t.nsect;
  k.vert = pile_table(run_options_state.current_pile).vert;
  for (int s = 1; s <= t.nsect && s <= MAX_PROPERTY_SECTIONS; ++s) {
    if (s < t.nsect) k.next_from[s - 1] = section_table(prop, s + 1).from;
    k.set_y[s - 1] = section_eiset(prop, s).set_nlei_y;
    k.set_z[s - 1] = section_eiset(prop, s).set_nlei_z;
  }
  return k;
}

using KeptSets = KeptNodeValues<McSetsKey, int, 2>;
KeptSets g_kept;

// Where a pile cannot be kept (a group that names no pile, too many nodes):
// looked up afresh at every call, faulting where the lookups fault.
int g_fresh[2][MAX_REAL_NODES];

}  // namespace

NodeMcSets::NodeMcSets(int group, int prop, int nodes) {
  // The sentinel every lookup writes, written also when no lookup is made.
  PileType& t = pile_types(prop);
  section_table(prop, t.nsect + 1).from = sp(1.2f) * t.length;
  if (!KeptSets::keeps(group, nodes)) {
    for (int j = 1; j <= nodes; ++j) {
      const double x = node_coords(group, j);
      g_fresh[0][j - 1] = section_eiset_y_at(prop, x);
      g_fresh[1][j - 1] = section_eiset_z_at(prop, x);
    }
    y_ = g_fresh[0];
    z_ = g_fresh[1];
    return;
  }
  KeptSets::Entry& e = g_kept.entry(group, key_of(group, prop, nodes), nodes);
  if (!e.formed) {
    for (int j = 1; j <= nodes; ++j) {
      e.v[0][j - 1] = section_eiset_y_at(prop, e.x[j - 1]);
      e.v[1][j - 1] = section_eiset_z_at(prop, e.x[j - 1]);
    }
    e.formed = true;
  }
  y_ = e.v[0];
  z_ = e.v[1];
}

void clear_node_mc_sets() { g_kept.clear(); }

}  // namespace orven
