#pragma once
// A small world for the embedded-cap tests: the elastic pile world of the
// spatial tests, the cap element laid out as the input echo leaves it, and a
// linear soil in place of the soft-clay generator (Es = k at every node the
// dispatch hands it), which records what the generator saw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "spatial_fixture.h"

namespace orven::test {

// What the linear generator did and saw.
struct LinearSoil {
  double k = 0.0;            // modulus given to every node of the layer
  int calls = 0;             // calls of any group
  int cap_calls = 0;         // calls while the cap element was evaluated
  int flag_seen = -1;        // cap_element_flag at the last cap call
  int prop_seen = -1;        // property handed over at the last cap call
  int py_group_seen = -1;    // py_group at the last cap call
  double cap_max_defl = 0.0; // largest deflection handed over for the cap
  int fault_group = 0;       // group whose evaluation stores fault_code
  int fault_code = 0;
};
inline LinearSoil linear_soil;

inline void linear_generator(int& prop, int& layer, int& status) {
  (void)layer;
  LinearSoil& s = linear_soil;
  ++s.calls;
  const int g = run_options_state.current_pile;
  const bool cap = g == npiles + 1;
  if (cap) {
    ++s.cap_calls;
    s.flag_seen = cap_element_flag;
    s.prop_seen = prop;
    s.py_group_seen = input_control_state.py_group;
  }
  for (int j = layer_node_range.first; j <= layer_node_range.last; ++j) {
    node_springs.es(j) = s.k;
    node_soil_reaction(j) = s.k * node_springs.defl(j);
    if (cap) s.cap_max_defl = std::max(s.cap_max_defl, node_springs.defl(j));
  }
  if (s.fault_group == g) status = s.fault_code;
}

// Installs the linear soil as soil code 1 for the life of the object.
class LinearSoilInstalled {
 public:
  explicit LinearSoilInstalled(double k) {
    linear_soil = {};
    linear_soil.k = k;
    saved_ = replace_py_generator_for_tests(1, linear_generator);
  }
  ~LinearSoilInstalled() { replace_py_generator_for_tests(1, saved_); }
  LinearSoilInstalled(const LinearSoilInstalled&) = delete;
  LinearSoilInstalled& operator=(const LinearSoilInstalled&) = delete;

 private:
  PyGenerator saved_ = nullptr;
};

// The cap element as the input echo lays it out: its top a thickness above
// the pile heads at head_x_piles, vertical, one element, its ground measured
// from the top of soil layer 1 (soil_top).
inline void place_cap_element(double head_x_piles, double thickness, int increments,
                              double soil_top) {
  const int c = npiles + 1;
  const double top = head_x_piles - thickness;
  cap_thickness = thickness;
  cap_increments = increments;
  cap_pile_geometry.head_x = top;
  cap_pile_geometry.thickness = thickness;
  PileGroup& cap = pile_table(c);
  cap = {};
  cap.vert = cap.cor_x = top;
  cap.no_of_pile = 1.0;
  cap.beta = shared_consts.pi * 90.0 / 180.0;
  cap.ground = soil_top - top;
  soil_layers.layer_top(1) = soil_top;
}

// One soil layer of soil code 1 from soil_top down to far below the piles;
// every group's ground at that level.
inline void one_linear_layer(double soil_top) {
  soil_layers.nlayers = 1;
  soil_layers.layer_top(1) = soil_top;
  soil_layers.layer_bottom(1) = 1.0e6;
  layer_soil_code(1) = 1;
  for (int g = 1; g <= npiles; ++g) pile_table(g).ground = soil_top - pile_table(g).cor_x;
}

// Opens the run's output units on files in dir.
inline void open_run_files(const std::filesystem::path& dir) {
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(ITERATION_TRACE, (dir / "trace").string(), rec::Access::write);
  run_file_names(SLOT_WARNINGS_SCRATCH).set((dir / "warnings").string());
  run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
  run_file_names(SLOT_PROGRESS_FILE).set((dir / "progress").string());
  run_file_names(SLOT_STOP_REQUEST_FILE).set((dir / "stop").string());
}

inline std::string current_test_name() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}  // namespace orven::test
