#pragma once
// Depth-only values of the real nodes of a pile group, kept between the
// calls that would form them again (the moment-curvature sets of the
// nonlinear rigidity, soil/node_mc_sets.h; the first rigidities and moduli
// of a lateral solve, spatial/lateral_setup_values.h).
//
// The one rule: kept values are used only while the key of everything they
// are formed from, built as it stands now, equals bit for bit the key they
// were formed under, and every node coordinate node_coords(group, j) is the
// one they were formed at. Any difference forms the values of every node
// afresh with the lookups themselves. Each user builds its key in one
// function and says in its header what the key holds; nothing that the
// values are formed from may be left out of it, so the rule holds whenever
// the values are asked for, inside an analysis or not. The run reset
// empties every kept value all the same. (The p-y criteria's kept values,
// soil/py_node_cache.h, are under the same rule; their key leaves the input
// tables out only because that cache is armed while an analysis runs,
// when nothing writes them.)

#include <cstring>
#include <type_traits>

#include "core/tables/pile_state.h"
#include "core/tables/sizes.h"

namespace orven {

// Key: a trivially copyable struct without padding, compared as bytes (its
// builder zeroes it first). T: the kept value; PLANES values per node.
template <class Key, class T, int PLANES>
class KeptNodeValues {
  static_assert(std::is_trivially_copyable_v<Key>);

 public:
  struct Entry {
    Key key;
    bool formed;                 // false until the values of every node are in
    double x[MAX_REAL_NODES];    // node j's coordinate at [j - 1]
    T v[PLANES][MAX_REAL_NODES];  // node j's values at [plane][j - 1]
  };

  // The entry of pile group group (1 .. MAX_WORK_GROUPS) for key and its
  // nodes 1 .. nodes (at most MAX_REAL_NODES): formed when its values hold,
  // otherwise holding the key and the node coordinates as they stand now,
  // for the caller to form the values at x and set formed.
  Entry& entry(int group, const Key& key, int nodes) {
    check_index(group, 1, MAX_WORK_GROUPS);
    check_index(nodes, 1, MAX_REAL_NODES);
    Entry& e = entries_[group % SLOTS];
    bool valid = e.formed && std::memcmp(&e.key, &key, sizeof key) == 0;
    for (int j = 1; j <= nodes; ++j) {
      const double x = node_coords.a[j - 1][group - 1];  // node_coords(group, j), the range checked above
      if (std::memcmp(&e.x[j - 1], &x, sizeof x) != 0) {
        valid = false;
        e.x[j - 1] = x;
      }
    }
    if (!valid) {
      e.key = key;
      e.formed = false;
    }
    return e;
  }

  // Whether the values of a group and node count can be kept.
  static bool keeps(int group, int nodes) {
    return group >= 1 && group <= MAX_WORK_GROUPS && nodes >= 1 && nodes <= MAX_REAL_NODES;
  }

  void clear() { std::memset(static_cast<void*>(entries_), 0, sizeof entries_); }

 private:
  // Pile groups share entries by their number modulo SLOTS; the key tells
  // them apart.
  static constexpr int SLOTS = 64;
  Entry entries_[SLOTS];
};

// A key with every byte zero, padding included, before its fields are set.
template <class Key>
Key zeroed_key() {
  static_assert(std::is_trivially_copyable_v<Key>);
  Key k;
  std::memset(static_cast<void*>(&k), 0, sizeof k);
  return k;
}

}  // namespace orven
