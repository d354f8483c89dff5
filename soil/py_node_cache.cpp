#include "soil/py_node_cache.h"

#include <cstring>

#include "engine/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_frame.h"

namespace orven {

// Everything the kept values of a node are formed from (see the header for
// what is left out and why). Compared bit for bit: no padding.
struct PyNodeKey {
  const PyCriterion* criterion;
  int group, prop, layer, node, pass, first, last;
  int kpyop, curve_mode, cap_element_flag, cap_passive_option;
  int static_switch, depth_rf_switch, rf_set, py_property;
  double X;                 // node coordinate
  double vert, ground;      // the group's head coordinate and ground level
  double cap_width;
  double cycles;
  double eq_depth;          // EQ_DEPTH_TABLE(group, layer) of a lower layer that uses it, else 0
  double pi, small_deflection;
};
static_assert(sizeof(PyNodeKey) == sizeof(void*) + 16 * sizeof(int) + 8 * sizeof(double),
              "the key is compared as bytes: it must have no padding");

// The frame's own kept values of a node.
struct PyFrameValues {
  double D, c, gamma, pf, yf;
  int rf_set;
};

struct PyNodeEntry {
  PyNodeKey key;
  PyFrameValues frame;
  alignas(std::max_align_t) std::byte values[PY_NODE_VALUES_CAPACITY];
};

namespace {

// Pile groups share slots by their number modulo SLOTS (a run with more
// groups still keeps each group's values through its own lateral solves and
// tangents; the key tells the groups apart). Per slot one entry per node of
// the pile pass and one for the cap pass, which evaluates node 1 only.
constexpr int SLOTS = 64;
constexpr int ENTRIES = MAX_REAL_NODES + 1;
constexpr int CAP_PASS_ENTRY = MAX_REAL_NODES;  // 0-based: entries 0 .. MAX_REAL_NODES - 1 are nodes 1 ..

// The entries are filled before they are read (valid), so that emptying the
// cache touches the flags only.
PyNodeEntry g_entries[SLOTS][ENTRIES];
struct Flags {
  bool valid[SLOTS][ENTRIES] = {};
};
Flags g_flags;
bool g_armed = false;
bool g_allowed = true;
PyNodeCacheCounts g_counts;

PyNodeKey key_of(const PyCriterion& c, const PyNode& n) {
  const PileGroup& pg = pile_table(n.g);
  const bool eq_depth = n.layer > 1 && c.opt.lower == PyLowerLayers::standard;
  PyNodeKey k;
  std::memset(&k, 0, sizeof k);
  k.criterion = &c;
  k.group = n.g;
  k.prop = n.prop;
  k.layer = n.layer;
  k.node = n.j;
  k.pass = n.pass;
  k.first = n.first;
  k.last = n.last;
  k.kpyop = kpyop;
  k.curve_mode = curve_mode;
  k.cap_element_flag = cap_element_flag;
  k.cap_passive_option = cap_passive_option;
  k.static_switch = run_options_state.static_switch;
  k.depth_rf_switch = depth_rf_switch;
  k.rf_set = pg.rfl_set;
  k.py_property = py_property;
  k.X = n.X;
  k.vert = pg.vert;
  k.ground = pg.ground;
  k.cap_width = cap_width;
  k.cycles = run_options_state.cycles;
  k.eq_depth = eq_depth ? eq_depth_table(n.g, n.layer) : 0.0;
  k.pi = shared_consts.pi;
  k.small_deflection = shared_consts.small_deflection;
  return k;
}

// The equivalent depth of the node's layer is computed at this node (frame
// step 13): its values then depend on the layer sums above.
bool eq_depth_formed_here(const PyCriterion& c, const PyNode& n) {
  return c.opt.lower == PyLowerLayers::standard && n.layer > 1 && kpyop == 0 && n.j == n.first &&
         eq_depth_table(n.g, n.layer) < 1.0E-6;
}

}  // namespace

PyNodeCacheTicket py_node_cache_open(PyCriterion& c, PyNode& n, int status) {
  n.hit = false;
  const std::span<std::byte> values = c.node_values();
  if (!g_armed || values.empty() || !n.analysis || kpyop != 0 || status != 0) return {};
  if (n.j < 1 || n.j > MAX_REAL_NODES || n.g < 1 || eq_depth_formed_here(c, n)) return {};
  const int slot = n.g % SLOTS;
  const int index = n.pass == 1 ? CAP_PASS_ENTRY : n.j - 1;
  PyNodeEntry& e = g_entries[slot][index];
  const PyNodeKey key = key_of(c, n);
  if (g_flags.valid[slot][index] && std::memcmp(&e.key, &key, sizeof key) == 0) {
    n.D = e.frame.D;
    n.c = e.frame.c;
    n.gamma = e.frame.gamma;
    n.pf = e.frame.pf;
    n.yf = e.frame.yf;
    n.rf_set = e.frame.rf_set;
    std::memcpy(values.data(), e.values, values.size());
    n.hit = true;
    g_counts.hits += 1;
    return {};
  }
  // Invalid until the node has ended and its values are in.
  g_flags.valid[slot][index] = false;
  e.key = key;
  return {slot, index, soil_lookup_warnings()};
}

void py_node_cache_close(const PyNodeCacheTicket& t, PyCriterion& c, const PyNode& n, int status) {
  if (t.slot < 0 || status != 0 || soil_lookup_warnings() != t.warnings) return;
  PyNodeEntry& e = g_entries[t.slot][t.index];
  e.frame = {n.D, n.c, n.gamma, n.pf, n.yf, n.rf_set};
  const std::span<std::byte> values = c.node_values();
  std::memcpy(e.values, values.data(), values.size());
  g_flags.valid[t.slot][t.index] = true;
  g_counts.stores += 1;
}

void clear_py_node_cache() {
  g_flags = Flags{};
  g_counts = PyNodeCacheCounts{};
}

PyNodeCacheScope::PyNodeCacheScope() {
  clear_py_node_cache();
  g_armed = g_allowed;
}

PyNodeCacheScope::~PyNodeCacheScope() {
  g_armed = false;
  clear_py_node_cache();
}

void set_py_node_cache_allowed_for_tests(bool allowed) { g_allowed = allowed; }

PyNodeCacheCounts py_node_cache_counts_for_tests() { return g_counts; }

}  // namespace orven
