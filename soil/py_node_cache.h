#pragma once
// The depth-only values of the p-y criteria, kept per node between
// evaluations.
//
// A pile solution evaluates the springs of the same nodes again and again
// (every closure iteration of every lateral solve, thirteen solves per
// tangent), and most of a criterion's work does not depend on the deflection:
// the soil lookups at the node, the averages, the coefficient lookups, the
// ultimate resistance and the transcendental functions of the curve. The
// frame keeps those values per pile group, node and pass, together with a
// key of everything they are formed from, and a later evaluation of the node
// takes them from here instead of forming them again.
//
// The one rule: before the kept values of a node are used, the frame builds
// the node's key as it stands now and compares it, bit for bit, with the key
// they were formed under; any difference in any component forms them afresh
// (and keeps the new ones). The key is built in py_node_cache.cpp and nowhere
// else, in two parts:
// - the pass part (PyPassKey), what no hook of a generator call writes: the
//   criterion, the pile group, the pile property, the layer and its node
//   range, the pass, the mode words (KPYOP, CURVE_MODE, the cap-element mode,
//   CAP_PASSIVE_OPTION, the cap width), the case's static switch, the group's
//   head coordinate, ground level and reduction-factor set, the depth-factor
//   switch, and the shared words that criteria set on entry (PI,
//   PY_PROPERTY). It is built once per pass, after on_entry and on_pass, and
//   compared with the one last built for the same slot, layer and pass: equal,
//   it keeps that one's number; else it gets a new number, never given before.
//   An entry holds the number of the pass part it was formed under.
// - the node part (PyNodePart), built for every node: the node coordinate,
//   the equivalent depth of the layer, and the shared words that criteria
//   write from node to node (CYCLES, SMALL_DEFLECTION). The node number is
//   the entry's place.
// The rule is applied to every node of a pass at its start, under the words
// as they stand then; per node the frame then only compares, bit for bit,
// the words of the node part that a hook of the pass can change (the
// equivalent depth, CYCLES, SMALL_DEFLECTION) with the ones the verdict was
// reached under (py_node_cache_kept): while they hold, so does the verdict
// (nothing else in the key or in the entries changes within a pass); once
// one differs, the node is opened afresh under the full rule
// (py_node_cache_open).
// Test-only checks (set_py_node_cache_checks_for_tests) build the pass part
// again at every node and fault when it differs from the one of its pass.
//
// What the key leaves out, and why that is safe:
// - The input and working tables built by the echo (soil curves, sections,
//   layer tops and bottoms, reduction-factor sets, the units): the cache is
//   armed only while an analysis runs (PyNodeCacheScope, around the run
//   driver), during which nothing writes them, and it is emptied at the
//   start and at the end of every run.
// - SAND_XB_TABLE: the criteria that read it fill it with the same constants
//   on entry.
// - The p- and y-multipliers, the soil movement and the deflection: the frame
//   and the criteria read them afresh at every evaluation (they enter the
//   points of frame step 18 only).
// - What a criterion carries from node to node or from call to call (running
//   strength integrals, the previous node's resistance of the layer sums):
//   those parts are never kept; they are formed at every evaluation from the
//   kept values, in the order they always were.
//
// A node is kept only after an analysis evaluation (KPYOP 0, CURVE_MODE 0)
// that started with a zero status word, ended without a fault and wrote no
// lookup warning (a warning that an evaluation writes must appear at every
// evaluation); never when its equivalent depth is computed at that node
// (the computation reads the layer sums of the layers above, which the key
// does not hold). Printed and exported curves neither read nor keep values.
//
// On a kept node (PyNode::hit) the frame and the criteria skip the lookups
// and formulas whose results were kept and do everything else as before:
// every shared word and node array is written at the same step with the same
// value, and every value is produced by the same operations in the same
// order as without the cache.


#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/tables/index.h"
#include "core/tables/tables.h"

namespace orven {

class PyCriterion;
struct PyNode;
struct PyNodeEntry;

// The most bytes of kept values a criterion may have.
constexpr std::size_t PY_NODE_VALUES_CAPACITY = 24 * sizeof(double);

// What is kept of a node: the frame's own depth-only values and the
// criterion's bytes.
struct PyKeptValues {
  double D, c, gamma, pf, yf;
  int rf_set;
  alignas(std::max_align_t) std::byte values[PY_NODE_VALUES_CAPACITY];
};

// What py_node_cache_pass found for one pass of a generator call (no
// entries: no node of the pass may be kept).
struct PyNodeCachePass {
  PyNodeEntry* entries = nullptr;  // the slot's entries
  int slot = -1, record = 0;
  unsigned long long id = 0;         // number of the pass part
  const double* eq_depth = nullptr;  // EQ_DEPTH_TABLE(group, layer) when the node part holds it
  // The verdict at the start of the pass for its nodes lo .. hi (the kept
  // values, or null), and the words of the node part it was reached under.
  RangeView<const PyKeptValues* const> kept;
  std::uint64_t eq_depth_bits = 0, cycles_bits = 0, small_bits = 0;
  bool checks = false;   // the test-only checks are on
  long* hits = nullptr;  // the test-only count of kept nodes
};

// What py_node_cache_open found: the entry to fill after a node that may be
// kept (slot -1 when the node was kept already or may not be kept), and on a
// kept node the values kept.
struct PyNodeCacheTicket {
  int slot = -1, index = 0;
  unsigned long long id = 0;
  long warnings = 0;                 // soil lookup warnings written before the node
  const PyKeptValues* kept = nullptr;
};

// At the start of each pass, after on_entry and on_pass: the pass part of
// the key of the pass's nodes lo .. hi, and their verdicts.
PyNodeCachePass py_node_cache_pass(const PyCriterion& c, const PyNode& n, int lo, int hi);

// Frame step 3 has just set n.X: when the node's kept values are valid for
// its key, returns them in the ticket (the frame puts them back, sets n.hit,
// before any hook runs). status is the word at the start of the node.
PyNodeCacheTicket py_node_cache_open(const PyNodeCachePass& pass, const PyCriterion& c, const PyNode& n, int status);

// The test-only checks of a node taken from its verdict.
void py_node_cache_check_kept(const PyNodeCachePass& pass, const PyCriterion& c, const PyNode& n);

// Before py_node_cache_open: the kept values of node j of the pass when its
// verdict from the start of the pass still holds (status 0 and none of the
// words the verdict was reached under changed since), else null (the node is
// then opened).
inline const PyKeptValues* py_node_cache_kept(const PyNodeCachePass& pass, const PyCriterion& c,
                                              const PyNode& n, int j, int status) {
  if (pass.entries == nullptr || status != 0) return nullptr;
  if (std::bit_cast<std::uint64_t>(run_options_state.cycles) != pass.cycles_bits ||
      std::bit_cast<std::uint64_t>(shared_consts.small_deflection) != pass.small_bits)
    return nullptr;
  if (pass.eq_depth != nullptr && std::bit_cast<std::uint64_t>(*pass.eq_depth) != pass.eq_depth_bits)
    return nullptr;
  const PyKeptValues* kept = pass.kept(j);
  if (kept != nullptr) {
    if (pass.checks) [[unlikely]] py_node_cache_check_kept(pass, c, n);
    *pass.hits += 1;
  }
  return kept;
}

// After a node that ended normally: keeps its values when the ticket says it
// may and the node wrote no lookup warning and left status at 0.
void py_node_cache_close(const PyNodeCacheTicket& t, PyCriterion& c, const PyNode& n, int status);

// Forgets every kept value (the run reset, and both ends of an analysis).
void clear_py_node_cache();

// Arms the cache for its lifetime: the run driver holds one while the
// analysis of a run goes on, during which the input tables do not change.
class PyNodeCacheScope {
 public:
  PyNodeCacheScope();
  ~PyNodeCacheScope();
  PyNodeCacheScope(const PyNodeCacheScope&) = delete;
  PyNodeCacheScope& operator=(const PyNodeCacheScope&) = delete;
};

// Test-only: false makes every scope arm nothing, so that a run evaluates
// every node afresh (the reference the cached runs are compared with).
void set_py_node_cache_allowed_for_tests(bool allowed);

// Test-only: true makes every node check that the pass part of its key is
// still the one built at the start of its pass (a std::logic_error if not).
void set_py_node_cache_checks_for_tests(bool on);

// Test-only: the number of node evaluations that used kept values, and that
// kept new ones, since the last clear.
struct PyNodeCacheCounts {
  long hits = 0;
  long stores = 0;
};
PyNodeCacheCounts py_node_cache_counts_for_tests();

}  // namespace orven
