#include "soil/py_node_cache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_frame.h"

namespace orven {

// The part of a node's key that is the same for every node of one pass of a
// generator call (see the header for what is left out and why). Compared bit
// for bit: no padding.
struct PyPassKey {
  const PyCriterion* criterion;
  int group, prop, layer, pass, first, last;
  int kpyop, curve_mode, cap_element_flag, cap_passive_option;
  int static_switch, depth_rf_switch, rf_set, py_property;
  int unused[2];  // fills the ints to a whole double: no padding bytes
  double vert, ground;  // the group's head coordinate and ground level
  double cap_width;
  double pi;
};
// (Doubles have no unique object representation, so the trait cannot say
// it: the sizes and the first double's offset do.)
static_assert(offsetof(PyPassKey, vert) == sizeof(void*) + 16 * sizeof(int) &&
                  sizeof(PyPassKey) == offsetof(PyPassKey, vert) + 4 * sizeof(double),
              "the pass key is compared as bytes: it must have no padding");

// The node's own part of its key. Compared bit for bit: no padding.
struct PyNodePart {
  double X;         // node coordinate
  double eq_depth;  // EQ_DEPTH_TABLE(group, layer) of a lower layer that uses it, else 0
  double cycles;
  double small_deflection;
};
static_assert(sizeof(PyNodePart) == 4 * sizeof(double) && std::is_trivially_copyable_v<PyNodePart>,
              "the node part is compared as bytes: it must have no padding");

// An entry is valid while its pass number is that of the pass in hand (0:
// never valid, numbers start at 1) and its node part is the node's.
struct PyNodeEntry {
  unsigned long long pass_id;
  PyNodePart node;
  PyKeptValues kept;
};

namespace {

// Pile groups share slots by their number modulo SLOTS (a run with more
// groups still keeps each group's values through its own lateral solves and
// tangents; the key tells the groups apart). Per slot one entry per node of
// the pile pass and one for the cap pass, which evaluates node 1 only.
constexpr int SLOTS = 64;
constexpr int ENTRIES = MAX_REAL_NODES + 1;
constexpr int CAP_PASS_ENTRY = MAX_REAL_NODES;  // 0-based: entries 0 .. MAX_REAL_NODES - 1 are nodes 1 ..

// The pass part last built per slot, layer and pass, with its number; a
// record of an earlier epoch counts as none (emptying the cache starts a new
// epoch, so no number given before it is given again).
struct PassRecord {
  PyPassKey key;
  unsigned long long id;
  unsigned long epoch;
};
constexpr int PASSES = 2;

PyNodeEntry g_entries[SLOTS][ENTRIES];
// The verdicts of the pass in hand, node j at j - 1. One set serves because
// no generator runs inside another's pass (no hook, lookup or equivalent
// depth calls one); a nested call would have to keep its own.
const PyKeptValues* g_verdicts[MAX_REAL_NODES];
PassRecord g_passes[SLOTS][MAX_WORK_LAYERS][PASSES];
unsigned long long g_last_id = 0;
unsigned long g_epoch = 1;
bool g_armed = false;
bool g_allowed = true;
bool g_checks = false;
PyNodeCacheCounts g_counts;

PyPassKey pass_key_of(const PyCriterion& c, const PyNode& n) {
  const PileGroup& pg = pile_table(n.g);
  PyPassKey k;
  std::memset(&k, 0, sizeof k);
  k.criterion = &c;
  k.group = n.g;
  k.prop = n.prop;
  k.layer = n.layer;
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
  k.vert = pg.vert;
  k.ground = pg.ground;
  k.cap_width = cap_width;
  k.pi = shared_consts.pi;
  return k;
}

// The node part of a node at coordinate X as the words stand now.
PyNodePart node_part_of(const PyNodeCachePass& pass, double X) {
  return {X, pass.eq_depth != nullptr ? *pass.eq_depth : 0.0, run_options_state.cycles,
          shared_consts.small_deflection};
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Bit for bit, field by field (the part has no padding).
bool same_bits(const PyNodePart& a, const PyNodePart& b) {
  return bits(a.X) == bits(b.X) && bits(a.eq_depth) == bits(b.eq_depth) && bits(a.cycles) == bits(b.cycles) &&
         bits(a.small_deflection) == bits(b.small_deflection);
}

// The rule: the entry's values hold for the node part in hand.
bool entry_holds(const PyNodeCachePass& pass, const PyNodeEntry& e, const PyNodePart& node) {
  return e.pass_id == pass.id && same_bits(e.node, node);
}

// The entry of node j in pass `pass`.
int entry_index(int pass, int j) { return pass == 1 ? CAP_PASS_ENTRY : j - 1; }

// The equivalent depth of the node's layer is computed at node j (frame
// step 13): its values then depend on the layer sums above.
bool eq_depth_formed_here(const PyNodeCachePass& pass, const PyNode& n, int j) {
  return pass.eq_depth != nullptr && j == n.first && *pass.eq_depth < 1.0E-6;
}

[[gnu::noinline]] void check_pass_key(const PyNodeCachePass& pass, const PyCriterion& c, const PyNode& n) {
  const PyPassKey key = pass_key_of(c, n);
  if (std::memcmp(&g_passes[pass.slot][pass.record][n.pass - 1].key, &key, sizeof key) != 0)
    throw std::logic_error("p-y node cache: the pass part of a node's key changed within its pass");
}

}  // namespace

PyNodeCachePass py_node_cache_pass(const PyCriterion& c, const PyNode& n, int lo, int hi) {
  if (!g_armed || !c.keeps_node_values() || !n.analysis || kpyop != 0) return {};
  if (n.g < 1 || n.layer < 1 || n.layer > MAX_WORK_LAYERS || (n.pass != 1 && n.pass != 2)) return {};
  const int slot = n.g % SLOTS;
  PassRecord& r = g_passes[slot][n.layer - 1][n.pass - 1];
  const PyPassKey key = pass_key_of(c, n);
  if (r.epoch != g_epoch || std::memcmp(&r.key, &key, sizeof key) != 0) {
    r.key = key;
    r.id = ++g_last_id;
    r.epoch = g_epoch;
  }
  const bool eq_depth = n.layer > 1 && c.opt.lower == PyLowerLayers::standard;
  PyNodeCachePass p;
  p.entries = g_entries[slot];
  p.slot = slot;
  p.record = n.layer - 1;
  p.id = r.id;
  p.eq_depth = eq_depth ? &eq_depth_table(n.g, n.layer) : nullptr;
  p.cycles_bits = bits(run_options_state.cycles);
  p.small_bits = bits(shared_consts.small_deflection);
  p.eq_depth_bits = p.eq_depth != nullptr ? bits(*p.eq_depth) : 0;
  p.checks = g_checks;
  p.hits = &g_counts.hits;
  // The rule for every node of the pass, under the words as they stand.
  lo = std::max(lo, 1);
  hi = std::min(hi, MAX_REAL_NODES);
  if (lo <= hi) {
    const auto x = checked_view(std::as_const(node_coords), n.g, lo, hi);
    PyNodePart node = node_part_of(p, 0.0);  // the words as they stand, X node by node
    // The entries of a pass's nodes follow each other (the cap pass has one).
    const PyNodeEntry* e = &p.entries[entry_index(n.pass, lo)];
    for (int j = lo; j <= hi; ++j, ++e) {
      node.X = x(j);
      const bool holds = !eq_depth_formed_here(p, n, j) && entry_holds(p, *e, node);
      g_verdicts[j - 1] = holds ? &e->kept : nullptr;
    }
    p.kept = RangeView<const PyKeptValues* const>(g_verdicts, lo, hi);
  }
  return p;
}

namespace {

// A node whose values are not kept under its key: its entry is invalid until
// the node has ended and its values are in.
[[gnu::noinline]] PyNodeCacheTicket open_unkept(const PyNodeCachePass& pass, int index, const PyNodePart& node) {
  PyNodeEntry& e = pass.entries[index];
  e.pass_id = 0;
  e.node = node;
  return {pass.slot, index, pass.id, soil_lookup_warnings(), nullptr};
}

}  // namespace

PyNodeCacheTicket py_node_cache_open(const PyNodeCachePass& pass, const PyCriterion& c, const PyNode& n, int status) {
  if (pass.entries == nullptr || status != 0) return {};
  if (n.j < 1 || n.j > MAX_REAL_NODES || eq_depth_formed_here(pass, n, n.j)) return {};
  if (g_checks) [[unlikely]] check_pass_key(pass, c, n);
  const int index = entry_index(n.pass, n.j);
  const PyNodeEntry& e = pass.entries[index];
  const PyNodePart node = node_part_of(pass, n.X);
  if (entry_holds(pass, e, node)) [[likely]] {
    g_counts.hits += 1;
    PyNodeCacheTicket kept;
    kept.kept = &e.kept;
    return kept;
  }
  return open_unkept(pass, index, node);
}

void py_node_cache_check_kept(const PyNodeCachePass& pass, const PyCriterion& c, const PyNode& n) {
  check_pass_key(pass, c, n);
}

void py_node_cache_close(const PyNodeCacheTicket& t, PyCriterion& c, const PyNode& n, int status) {
  if (t.slot < 0 || status != 0 || soil_lookup_warnings() != t.warnings) return;
  PyNodeEntry& e = g_entries[t.slot][t.index];
  e.kept.D = n.D;
  e.kept.c = n.c;
  e.kept.gamma = n.gamma;
  e.kept.pf = n.pf;
  e.kept.yf = n.yf;
  e.kept.rf_set = n.rf_set;
  c.put_node_values(e.kept.values);
  e.pass_id = t.id;
  g_counts.stores += 1;
}

void clear_py_node_cache() {
  // No pass record of an earlier epoch counts, so no entry's number can come
  // back: every entry is invalid without touching it.
  g_epoch += 1;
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

void set_py_node_cache_checks_for_tests(bool on) { g_checks = on; }

PyNodeCacheCounts py_node_cache_counts_for_tests() { return g_counts; }

}  // namespace orven
