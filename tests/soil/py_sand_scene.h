#pragma once
// Helpers for the tests of the sand-type, silt and vuggy-limestone p-y
// generators, on the soil fixture of soil_fixture.h: a constant diameter,
// layers of one soil each, one generator call over a layer, a one-node
// pseudo-pile for printed and stored curves, and golden files.
//
// Golden files live beside the tests (tests/soil/*.golden). Setting
// ORVEN_UPDATE_GOLDEN=1 (exactly 1, and never under CI: tests/support/
// golden.h) rewrites them from the current output instead of comparing;
// read a rewritten file against the layouts before committing it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "tests/soil/soil_fixture.h"
#include "tests/support/golden.h"

namespace orven::soiltest {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return out;
}

// A report row of a printed point: 21 blanks, two 20-column fields (six
// significant digits, or nd + 2 decimals below 0.1) and the closing blank of
// END_LINE.
inline void expect_row(const std::string& row, double y, double p) {
  ASSERT_EQ(row.size(), 21u + 40u + 1u) << "[" << row << "]";
  EXPECT_EQ(row.substr(0, 21), std::string(21, ' '));
  EXPECT_EQ(row.back(), ' ');
  EXPECT_NEAR(std::strtod(row.substr(21, 20).c_str(), nullptr), y, 1e-12 + 5e-5 * std::fabs(y)) << row;
  EXPECT_NEAR(std::strtod(row.substr(41, 20).c_str(), nullptr), p, 1e-12 + 5e-5 * std::fabs(p)) << row;
}

inline void expect_golden(const std::string& name, const std::string& content) {
  test::expect_golden(content, fs::path(ORVEN_SOURCE_DIR) / "tests" / "soil" / name);
}

// Relative closeness for hand-calculated values.
inline ::testing::AssertionResult close_to(double got, double want, double rel = 1e-12) {
  if (std::fabs(got - want) <= rel * std::fabs(want) + 1e-300) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want << " (rel " << rel << ")";
}

class CriterionScene : public SoilScene {
 protected:
  // Every section of property 1 with diameter d.
  void set_diameter(double d) {
    for (int s = 1; s <= 2; ++s) section_table(1, s).diam_top = section_table(1, s).diam_bot = d;
  }
  // Layers 0 .. 6, 6 .. 12, 12 .. 30 with the given codes and soil.
  void set_layers(const LayerSoil (&layers)[3], const int (&codes)[3]) {
    set_soil(layers, codes);
    layout_nodes(1);
  }
  // One generator call over layer L of the pile laid out.
  void run_layer(PyGenerator gen, int L, int& status) {
    layer_node_range = {soil_layers.layer_first_node(L), soil_layers.layer_last_node(L)};
    int prop = 1;
    gen(prop, L, status);
  }
  void run_layer(PyGenerator gen, int L) {
    int status = 0;
    run_layer(gen, L, status);
    EXPECT_EQ(status, 0);
  }
  // A pseudo-node for a curve at coordinate x of pile group 1 (column 1 of
  // node_coords, the property), in layer `layer`; `points` user values.
  void curve_at(double x, int layer, int points = 0) {
    curve_mode = 1;
    kpyop = 1;
    nnodes = 1;
    input_control_state.py_group = 1;
    node_coords(1, 2) = x + node_coords(1, 2) - node_coords(1, 1);
    node_coords(1, 1) = x;
    for (int L = 1; L <= soil_layers.nlayers; ++L)
      soil_layers.layer_first_node(L) = soil_layers.layer_last_node(L) = L == layer ? 1 : 0;
    py_curve_points = points;
  }
  // Stored-curve mode at the given deflections (export list).
  void store_at(double x, int layer, std::initializer_list<double> ys) {
    curve_store_mode = 1;
    int i = 0;
    for (double y : ys) export_y_values(++i) = y;
    curve_at(x, layer, i);
  }
  // Printed-curve mode with user deflections (request 1).
  void print_at(double x, int layer, std::initializer_list<double> ys) {
    curve_store_mode = 0;
    int i = 0;
    for (double y : ys) py_requests(1).defl(++i) = y;
    py_requests(1).ndefl = i;
    py_request_no = 1;
    curve_at(x, layer, i);
  }
  // Back to analysis of the pile laid out.
  void analysis() {
    curve_mode = 0;
    kpyop = 0;
    curve_store_mode = 0;
    py_curve_points = 0;
    layout_nodes(1);
  }
  // Empties the report, plot and run-log files.
  void reopen() {
    rec::reset_for_tests();
    ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(PLOT_FILE, (dir_ / "plot.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(RUN_LOG, (dir_ / "run.log").string(), rec::Access::write));
  }
  // Soil resistance at node j from the reaction left by an analysis at
  // deflection y (no multipliers): -p(j).
  double p_at(int j) { return -node_soil_reaction(j); }
};

}  // namespace orven::soiltest
