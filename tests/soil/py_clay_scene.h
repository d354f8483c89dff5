#pragma once
// A scene for the p-y criteria tests: one pile group on one pile property of
// uniform diameter, a soil profile of layers with constant or linear values,
// and helpers that run the dispatch in analysis, as a printed curve at one
// depth (as the printed-curve routine lays out its pseudo-node) or as a
// stored curve. Built on the soil fixture (tests/soil/soil_fixture.h): the
// report, plot and run-log units are open on temporary files.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/tables/tables.h"
#include "soil/py_clay.h"
#include "soil/py_dispatch.h"
#include "soil/py_liquefied_sand.h"
#include "soil/py_weak_rock.h"
#include "tests/soil/soil_fixture.h"

namespace orven::pytest {

// One soil layer: its extent, its soil-model code and its values at its top
// and at its bottom (the soil tables are linear within a layer).
struct Layer {
  double top, bottom;
  int code;
  double c[2];           // strength (qu for rock)
  double gamma[2];       // effective unit weight
  double e50[2];         // e50 (krm for rock)
  double k[2] = {0, 0};  // subgrade modulus
  double er[2] = {0, 0};
  double rqd[2] = {0, 0};
};

// Relative closeness for values whose constants are single-precision.
inline ::testing::AssertionResult near_rel(double actual, double expected, double rel = 2e-6) {
  const double tol = rel * std::max(std::fabs(expected), 1e-300);
  if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected
                                       << " (relative " << (actual - expected) / expected << ")";
}

// The records of a text, without their LFs.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char ch : text) {
    if (ch == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

class PyScene : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    set_report_units(1);
    units_code = 1;
    shared_consts.small_depth_tol = 1.0E-6;
    shared_consts.coincident_depth_tol = 1.0E-5;
    reset_py_clay_state();
    reset_py_liquefied_sand_state();
    reset_py_weak_rock_state();
    pile_table(1).rfl_set = 0;
    depth_rf_switch = 0;
    py_request_count = 0;
  }

  // Property 1 of one section of diameter d, `increments` increments; group
  // 1 with its head at X = head and its ground `ground` below the head.
  void pile(double length, int increments, double d, double head = 0.0, double ground = 0.0) {
    PileType& t = pile_types(1);
    t.length = length;
    t.increments = increments;
    t.nsect = 1;
    for (int s = 1; s <= 2; ++s) soiltest::clear(section_table(1, s));
    Section& s1 = section_table(1, 1);
    s1.from = 0.0;
    s1.to = length;
    s1.diam_top = s1.diam_bot = d;
    PileGroup& g = pile_table(1);
    g.vert = g.cor_x = head;
    g.ground = ground;
    g.pile_prop = 1;
    group_rf.pm(1) = group_rf.ym(1) = 1.0;
  }

  // The soil profile, then the node layout of group 1.
  void soil(std::initializer_list<Layer> layers) {
    soiltest::clear(soil_curve_table);
    auto& t = soil_curve_table.points;
    int L = 0;
    for (const Layer& s : layers) {
      ++L;
      soil_layers.layer_top(L) = s.top;
      soil_layers.layer_bottom(L) = s.bottom;
      layer_soil_code(L) = s.code;
      for (int r = 0; r < 2; ++r) {
        const int i = 2 * L - 1 + r;
        t(i, SOIL_CURVE_DEPTH) = t(i, SOIL_CURVE_WEIGHT_DEPTH) = r == 0 ? s.top : s.bottom;
        t(i, SOIL_CURVE_STRENGTH) = s.c[r];
        t(i, SOIL_CURVE_UNIT_WEIGHT) = s.gamma[r];
        t(i, SOIL_CURVE_E50) = s.e50[r];
        t(i, SOIL_CURVE_K) = s.k[r];
        t(i, SOIL_CURVE_ER) = s.er[r];
        t(i, SOIL_CURVE_RQD) = s.rqd[r];
      }
    }
    soil_layers.nlayers = L;
    soil_curve_table.soil_curve_count = soil_curve_table.unit_weight_count = 2 * L;
    soiltest::layout_nodes(1);
  }

  // Springs of group 1 in analysis at a deflection y of every node.
  int analyse(double y) {
    kpyop = 0;
    curve_mode = 0;
    curve_store_mode = 0;
    run_options_state.current_pile = 1;
    soiltest::layout_nodes(1);
    deflect(y);
    int status = 0;
    int prop = 1;
    py_dispatch(prop, status);
    return status;
  }

  // A pseudo-node at coordinate x in the column of property 1, with the
  // layer node ranges the printed-curve routine sets.
  void pseudo_node(double x) {
    kpyop = 1;
    curve_mode = 1;
    nnodes = 1;
    run_options_state.current_pile = 1;
    input_control_state.py_group = 1;
    node_coords(1, 2) = x + node_coords(1, 2) - node_coords(1, 1);
    node_coords(1, 1) = x;
    const int n = soil_layers.nlayers;
    soil_layers.layer_last_node(n) = 1;
    int found = 0;
    for (int L = 1; L <= n; ++L) {
      soil_layers.layer_first_node(L) = 0;
      if (found == 0 && x < soil_layers.layer_bottom(L)) {
        found = L;
        soil_layers.layer_first_node(L) = 1;
      }
      if (found != 0) soil_layers.layer_last_node(L) = 1;
    }
  }

  // A printed curve at coordinate x: the default points, or the given ones.
  int print_curve(double x, const std::vector<double>& ys = {}) {
    pseudo_node(x);
    curve_store_mode = 0;
    py_request_no = 1;
    py_curve_points = static_cast<int>(ys.size());
    for (size_t i = 0; i < ys.size(); ++i) py_requests(1).defl(static_cast<int>(i) + 1) = ys[i];
    int status = 0;
    int prop = 1;
    py_dispatch(prop, status);
    return status;
  }

  // A stored curve at coordinate x over the export list ys.
  int store_curve(double x, const std::vector<double>& ys) {
    pseudo_node(x);
    curve_store_mode = 1;
    py_curve_points = static_cast<int>(ys.size());
    for (size_t i = 0; i < ys.size(); ++i) export_y_values(static_cast<int>(i) + 1) = ys[i];
    int status = 0;
    int prop = 1;
    py_dispatch(prop, status);
    return status;
  }

  double es(int j) const { return node_springs.es(j); }
  double reaction(int j) const { return node_soil_reaction(j); }
};

}  // namespace orven::pytest
