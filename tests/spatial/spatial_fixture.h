#pragma once
// A small elastic pile world for the spatial solution tests: pile groups on
// one pile property with one section, linear load-settlement and
// torque-rotation user curves, and soil springs given directly through the
// lateral solver's seam (a modulus per node slot), so that closed-form
// solutions hold.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "spatial/lateral_pile_seam.h"
#include "tests/support/temp_dir.h"

namespace orven::test {

// Secant modulus handed to every node by the seam: es_of(depth below head).
inline double (*seam_modulus)(double depth) = nullptr;
inline double seam_constant_modulus = 0.0;
inline int seam_calls = 0;

inline void seam_springs(int group) {
  ++seam_calls;
  const int tip = llp_geometry.tip;
  for (int k = 4; k <= tip; ++k) {
    const double depth = node_coords(group, k - 3) - node_coords(group, 1);
    node_springs.es(k) = seam_modulus ? seam_modulus(depth) : seam_constant_modulus;
  }
}

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A linear user head curve c with the given slope. The interpolation runs
// from the point below, so points close to zero on both sides keep the tiny
// motions of the central differences exact.
inline void linear_head_curve(HeadCurves& curves, int c, double slope, double reach) {
  const double x[5] = {-reach, -1.0e-9, 0.0, 1.0e-9, reach};
  curves.user_count(c) = 5;
  for (int m = 1; m <= 5; ++m) {
    curves.user_movement(m, c) = x[m - 1];
    curves.user_load(m, c) = slope * x[m - 1];
  }
  if (curves.nuser < c) curves.nuser = c;
}

struct ElasticPile {
  double length = 800.0;    // in (lambda L = 10)
  int increments = 50;
  double ei = 1.0e10;       // lb-in^2, both planes
  double modulus = 1000.0;  // lb/in^2, soil modulus Es at every node
  double axial_slope = 1.0e6;    // lb/in
  double torsion_slope = 1.0e9;  // lb-in/rad
};

// Groups 1 .. groups on property 1, vertical, heads at X = 0 unless moved.
inline void set_up_world(const ElasticPile& p, int groups) {
  rec::reset_for_tests();
  units_code = 1;
  analysis_type = 3;
  npiles = groups;
  user_py_flag = 1;
  nonlinear_ei_switch = 0;
  soil_move_count = 0;
  rf_mode = 0;
  cap_model = 0;
  cap_passive_option = 0;
  cap_side_model = 0;
  kflag = 0;
  solution_status = 0;
  shared_consts.pi = 2.0 * std::asin(1.0);
  run_flags_state = {};
  stiff_state = {};
  stiff_state.npoints = 1;
  target_search = {};
  profile_output.bending_rf = profile_output.shear_rf = 1.0;
  // Every solution runs within a load case (its column lists are read by
  // the result tables).
  profile_output.current_comb = 0;
  current_case = 1;

  control_params = {};
  control_params.tolerance = 1.0e-8;
  control_params.max_iter = 20;
  control_params.dt = 1.0;
  control_params.dtmin = 0.01;
  control_params.llp_tolerance = 1.0e-12;
  control_params.llp_max_iter = 50;
  control_params.axial_variation = 0;

  soil_layers = {};
  soil_layers.nlayers = 1;
  soil_layers.layer_top(1) = 0.0;
  soil_layers.layer_bottom(1) = 1.0e6;

  PileType& t = pile_types(1);
  t = {};
  t.length = p.length;
  t.increments = p.increments;
  t.nsect = 1;
  Section& s = section_table(1, 1);
  s = {};
  s.from = 0.0;
  s.to = p.length;
  s.ei_z_top = s.ei_z_bot = p.ei;
  s.ei_y_top = s.ei_y_bot = p.ei;

  axial_curves = {};
  torsion_curves = {};
  user_ls_switch = 1;
  user_tr_switch = 1;
  linear_head_curve(axial_curves, 1, p.axial_slope, 10.0);
  linear_head_curve(torsion_curves, 1, p.torsion_slope, 10.0);

  for (int g = 1; g <= groups + 1; ++g) {
    PileGroup& pg = pile_table(g);
    pg = {};
    pg.beta = shared_consts.pi / 2.0;
    pg.no_of_pile = 1.0;
    pg.fact_axial_load = 1.0;
    pg.pile_prop = 1;
    pg.ls_curve = 1;
    pg.tr_curve = 1;
    pg.py_curve = 1;
    head_fixity(g, 1) = 2;
    head_fixity(g, 2) = 2;
    pile_dist_loads.dist_points(g) = 0;
  }
  cap_disp.fill(0.0);
  cap_load.fill(0.0);
  seam_modulus = nullptr;
  seam_constant_modulus = p.modulus;
  seam_calls = 0;
  user_springs_seam = seam_springs;
}

// Replaces the seam by the engine's own input p-y curves: set 1 holds two
// straight-line curves p = modulus * y (to deflection 10) at the head
// level and far below the tip, for every group.
inline void use_straight_line_py_curves(double modulus) {
  user_springs_seam = nullptr;
  kpyop = 0;
  depth_rf_switch = 0;
  shared_consts.small_deflection = sp(1.0E-14f);
  for (int g = 1; g <= npiles; ++g) group_rf.pm(g) = group_rf.ym(g) = 1.0;
  user_py_set_count = 1;
  InputPyCurves& c = input_py_curves;
  c.nc(1) = 2;
  for (int q = 1; q <= 2; ++q) {
    c.d(1, q) = q == 1 ? -1.0e3 : 1.0e5;
    c.n(1, q) = 2;
    c.y(1, q, 1) = 0.0;
    c.p(1, q, 1) = 0.0;
    c.y(1, q, 2) = 10.0;
    c.p(1, q, 2) = 10.0 * modulus;
  }
}

inline void place_head(int g, double x, double y, double z) {
  PileGroup& pg = pile_table(g);
  pg.cor_x = pg.vert = x;
  pg.cor_y = y;
  pg.cor_z = z;
}

}  // namespace orven::test
