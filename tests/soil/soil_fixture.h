#pragma once
// A fixture for the soil routines: a pile with two sections (the first
// tapered), three soil layers, one user p-y set of three curves, one
// moment-curvature set of two curves and one reduction-factor set, with the
// report, plot and run-log units opened on temporary files.
//
// Tables the fixture does not fill keep whatever an earlier test left, so
// every test sets the words it depends on through this fixture.
//
//   property 1: LENGTH 20, 10 increments (h = 2)
//     section 1: 0 .. 8, DIAM 1.0 at the top, 0.6 at the bottom, E 3.0E7, sets 1 / 1
//     section 2: 8 .. 20, DIAM 0.6, E 2.0E7, sets 1 / 1
//   group 1: VERT = CorX = 0, GROUND 0, property 1, P-Y CURVE -1, R-F-L SET 1
//   layers: 1: 0 .. 6 code 1; 2: 6 .. 12 code 5; 3: 12 .. 30 code 1
//     nodes X = 0, 2, .. 20: layer 1 nodes 1-3, layer 2 nodes 4-6, layer 3 nodes 7-11
//   soil curve points (top, bottom of each layer) at depths 0, 6, 6, 12, 12, 30:
//     k 100, 160, 300, 360, 500, 680; strength 10, 16, 20, 26, 30, 48;
//     unit weight 0.06 (layer 1), 0.03 (layers 2, 3); E50 0.02 .. 0.01
//   user p-y set 1 (y, p): curve 1 at X = 0: (0, 0) (0.1, 10) (1.0, 40)
//                          curve 2 at X = 10: (0, 0) (0.1, 30) (1.0, 90)
//                          curve 3 at X = 20: (0, 0) (0.1, 50) (2.0, 150)
//   moment-curvature set 1 (curvature, moment): P = 0: (0, 0) (0.001, 1000) (0.01, 5000)
//                                                P = 100: (0, 0) (0.001, 2000) (0.01, 8000)
//   reduction-factor set 1 (depth, P-FACTOR, Y-FACTOR): (0, 0.5, 1.0) (10, 1.0, 1.0) (20, 1.0, 2.0)

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "tests/support/temp_dir.h"

namespace orven::soiltest {

namespace fs = std::filesystem;

template <class T>
void clear(T& t) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

using test::read_file;

// Soil data of one layer: values at its top and at its bottom.
struct LayerSoil {
  double top, bottom;
  double k[2], strength[2], unit_weight[2], e50[2], phi[2];
};

// Fills soil_layers, layer_soil_code and soil_curve_table from the layers.
template <int N>
void set_soil(const LayerSoil (&layers)[N], const int (&codes)[N]) {
  clear(soil_curve_table);
  soil_layers.nlayers = N;
  for (int L = 1; L <= N; ++L) {
    const LayerSoil& s = layers[L - 1];
    soil_layers.layer_top(L) = s.top;
    soil_layers.layer_bottom(L) = s.bottom;
    layer_soil_code(L) = codes[L - 1];
    for (int r = 0; r < 2; ++r) {
      const int i = 2 * L - 1 + r;
      auto& t = soil_curve_table.points;
      t(i, SOIL_CURVE_DEPTH) = r == 0 ? s.top : s.bottom;
      t(i, SOIL_CURVE_WEIGHT_DEPTH) = r == 0 ? s.top : s.bottom;
      t(i, SOIL_CURVE_K) = s.k[r];
      t(i, SOIL_CURVE_STRENGTH) = s.strength[r];
      t(i, SOIL_CURVE_UNIT_WEIGHT) = s.unit_weight[r];
      t(i, SOIL_CURVE_E50) = s.e50[r];
      t(i, SOIL_CURVE_PHI) = s.phi[r];
    }
  }
  soil_curve_table.soil_curve_count = 2 * N;
  soil_curve_table.unit_weight_count = 2 * N;
}

// Node layout of pile group g, as the solvers' node layouts leave it.
inline void layout_nodes(int g) {
  const PileGroup& pg = pile_table(g);
  const PileType& t = pile_types(pg.pile_prop);
  const double h = t.length / t.increments;
  nnodes = t.increments + 1;
  node_coords(g, 1) = pg.cor_x;
  for (int j = 2; j <= nnodes; ++j) node_coords(g, j) = node_coords(g, j - 1) + h;
  const int nl = soil_layers.nlayers;
  for (int L = 1; L <= nl + 1; ++L) soil_layers.layer_first_node(L) = 0;
  for (int L = 1; L <= nl; ++L)
    for (int j = 1; j <= nnodes; ++j)
      if (node_coords(g, j) >= soil_layers.layer_top(L)) {
        soil_layers.layer_first_node(L) = j;
        break;
      }
  for (int L = 1; L <= nl; ++L) {
    const bool tip_above_bottom = node_coords(g, nnodes) <= soil_layers.layer_bottom(L);
    soil_layers.layer_last_node(L) =
        tip_above_bottom || L == nl ? nnodes : soil_layers.layer_first_node(L + 1) - 1;
  }
  llp_geometry.h = h;
  llp_geometry.h2 = h * h;
  llp_geometry.n = t.increments;
  llp_geometry.tip = t.increments + 4;
  llp_geometry.prop = pg.pile_prop;
  run_options_state.current_pile = g;
}

class SoilScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(PLOT_FILE, (dir_ / "plot.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(RUN_LOG, (dir_ / "run.log").string(), rec::Access::write));
    build();
  }
  void TearDown() override { rec::reset_for_tests(); }

  std::string report() { rec::flush(REPORT_FILE); return read_file(dir_ / "report.txt"); }
  std::string plot() { rec::flush(PLOT_FILE); return read_file(dir_ / "plot.txt"); }
  std::string run_log() { rec::flush(RUN_LOG); return read_file(dir_ / "run.log"); }

  void build() {
    // Run words.
    kpyop = 0;
    curve_mode = 0;
    curve_store_mode = 0;
    cap_element_flag = 0;
    cap_element_flag = 0;
    cap_passive_option = 0;
    cap_width = 10.0;
    cap_thickness = 3.0;
    cap_base_resistance = 0.0;
    cap_deflection = 0.0;
    solution_status = 0;
    units_code = 1;
    depth_rf_switch = 0;
    soil_move_count = 0;
    user_py_flag = 1;
    user_py_set_count = 1;
    py_curve_points = 0;
    py_request_no = 0;
    npiles = 1;
    shared_consts.small_deflection = 1.0E-14;
    shared_consts.pi = 3.141592653589793;
    run_options_state.static_switch = 1;
    run_options_state.cycles = 1.0;
    input_control_state.py_group = 0;
    run_flags_state.ei_error = 0;
    llp_geometry.hinge = 0;
    clear(py_work);
    clear(eq_depth_table);
    clear(node_springs);
    clear(node_soil_reaction);
    clear(node_es_move);
    clear(node_move_y);
    clear(node_move_z);
    clear(llp_state);
    clear(py_curve_buffer);
    export_depth = 0.0;
    export_soil_code = 0;
    export_below_ground = 0;

    // Property 1 and its sections.
    clear(pile_types(1));
    pile_types(1).length = 20.0;
    pile_types(1).increments = 10;
    pile_types(1).nsect = 2;
    for (int s = 1; s <= 3; ++s) clear(section_table(1, s));
    Section& s1 = section_table(1, 1);
    s1.from = 0.0; s1.to = 8.0; s1.diam_top = 1.0; s1.diam_bot = 0.6;
    s1.area_top = 0.8; s1.area_bot = 0.3; s1.iz_top = 0.05; s1.iz_bot = 0.01;
    s1.iy_top = 0.04; s1.iy_bot = 0.02; s1.gj_top = 500.0; s1.gj_bot = 100.0;
    s1.mn_top = 900.0; s1.mn_bot = 500.0; s1.vn_top = 300.0; s1.vn_bot = 100.0;
    s1.stress_depth = 1.5; s1.stress_width = 0.5; s1.section_type = 1;
    Section& s2 = section_table(1, 2);
    s2.from = 8.0; s2.to = 20.0; s2.diam_top = 0.6; s2.diam_bot = 0.6;
    s2.area_top = s2.area_bot = 0.3; s2.iz_top = s2.iz_bot = 0.01;
    s2.iy_top = s2.iy_bot = 0.02; s2.gj_top = s2.gj_bot = 100.0;
    s2.mn_top = s2.mn_bot = 500.0; s2.vn_top = s2.vn_bot = 100.0;
    s2.stress_depth = 0.6; s2.stress_width = 0.6; s2.section_type = 2;
    section_eiset(1, 1) = {1, 1, 1, 3.0E7};
    section_eiset(1, 2) = {1, 1, 2, 2.0E7};

    // Group 1.
    clear(pile_table(1));
    PileGroup& g1 = pile_table(1);
    g1.vert = g1.cor_x = 0.0;
    g1.ground = 0.0;
    g1.pile_prop = 1;
    g1.py_curve = -1;
    g1.rfl_set = 1;
    group_rf.pm(1) = group_rf.ym(1) = 1.0;

    // Soil.
    const LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {10, 16}, {0.06, 0.06}, {0.02, 0.02}, {0.5, 0.5}},
        {6.0, 12.0, {300, 360}, {20, 26}, {0.03, 0.03}, {0.015, 0.015}, {0.6, 0.6}},
        {12.0, 30.0, {500, 680}, {30, 48}, {0.03, 0.03}, {0.01, 0.01}, {0.7, 0.7}}};
    const int codes[3] = {1, 5, 1};
    set_soil(layers, codes);
    layout_nodes(1);

    // User p-y set 1.
    clear(input_py_curves);
    auto& u = input_py_curves;
    u.nc(1) = 3;
    const double depth[3] = {0.0, 10.0, 20.0};
    const double ys[3][3] = {{0, 0.1, 1.0}, {0, 0.1, 1.0}, {0, 0.1, 2.0}};
    const double ps[3][3] = {{0, 10, 40}, {0, 30, 90}, {0, 50, 150}};
    for (int c = 1; c <= 3; ++c) {
      u.d(1, c) = depth[c - 1];
      u.n(1, c) = 3;
      for (int k = 1; k <= 3; ++k) {
        u.y(1, c, k) = ys[c - 1][k - 1];
        u.p(1, c, k) = ps[c - 1][k - 1];
      }
    }

    // Moment-curvature set 1.
    clear(moment_curvature);
    auto& m = moment_curvature;
    m.nc(1) = 2;
    const double load[2] = {0.0, 100.0};
    const double moment[2][3] = {{0, 1000, 5000}, {0, 2000, 8000}};
    const double curvature[3] = {0.0, 0.001, 0.01};
    for (int q = 1; q <= 2; ++q) {
      m.axial_load(q, 1) = load[q - 1];
      m.np(q, 1) = 3;
      for (int k = 1; k <= 3; ++k) {
        m.moment(k, q, 1) = moment[q - 1][k - 1];
        m.curvature(k, q, 1) = curvature[k - 1];
      }
    }
    input_control_state.mc_sets = 1;

    // Reduction-factor set 1.
    depth_rf_set_count = 1;
    depth_rf_point_count(1) = 3;
    const double rd[3] = {0, 10, 20}, rp[3] = {0.5, 1.0, 1.0}, ry[3] = {1.0, 1.0, 2.0};
    for (int k = 1; k <= 3; ++k) {
      depth_rf_depth(k, 1) = rd[k - 1];
      depth_rf_p_factor(k, 1) = rp[k - 1];
      depth_rf_y_factor(k, 1) = ry[k - 1];
    }
  }

  // Uniform node deflection y at real nodes 1 .. nnodes and at slots 4 .. N + 4.
  void deflect(double y) {
    for (int i = 1; i <= MAX_NODE_SLOTS; ++i) node_springs.defl(i) = y;
  }

  test::TempDir dir_{"soil"};
};

}  // namespace orven::soiltest
