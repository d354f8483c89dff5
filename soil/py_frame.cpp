#include "soil/py_frame.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/records/records.h"
#include "engine/records/unit_numbers.h"
#include "engine/report_fields.h"
#include "engine/tables/tables.h"
#include "soil/lookups.h"
#include "soil/node_values.h"
#include "soil/py_node_cache.h"

namespace orven {

bool standard_soil_values(PyNode& n, int& status) {
  if (!n.hit) {
    n.c = soil_strength_at(n.X, status);
    if (status != 0) return false;
    n.gamma = avg_unit_weight(n.X, status);
    if (status != 0) return false;
  }
  py_work.strength = n.c;
  py_work.unit_weight = n.gamma;
  return true;
}

bool layer_sum_skipped(const PyNode& n) { return n.layer > 1 && n.j == n.first; }

void layer_sum_surface_triangle(const PyNode& n, double pu) {
  if (n.layer != 1) return;
  double& sum = py_work.layer_pu_sum(1);
  if (soil_layers.ground_level <= 0.0 && sum <= 0.0)
    sum = sp(-0.5f) * pu * soil_layers.ground_level;
}

void layer_sum_add(const PyNode& n, double amount) {
  double& sum = py_work.layer_pu_sum(n.layer);
  sum = sum + amount;
}

void standard_layer_sum(const PyNode& n, double pu) {
  if (layer_sum_skipped(n)) return;
  layer_sum_surface_triangle(n, pu);
  layer_sum_add(n, n.dx * pu);
}

bool PyCriterion::soil_values(PyNode& n, int& status) { return standard_soil_values(n, status); }

void PyCriterion::layer_sum(PyNode& n) { standard_layer_sum(n, n.pu); }

double PyCriterion::secant_modulus(const PyNode& n, double y, double p) {
  double es = p * n.pm / y / n.ym;
  if (n.depth_factors) es = n.pf * es / n.yf;
  return es;
}

void PyCriterion::point_row(const PyNode&, double y, double p) {
  put_blanks(REPORT_FILE, 21);
  put_real(REPORT_FILE, 20, 5, y);
  put_real(REPORT_FILE, 20, 5, p);
  end_line(REPORT_FILE);
}

namespace {

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) a node less deep is above the ground

double frame_diameter(const PyCriterion& c, const PyNode& n) {
  bool use_cap = cap_element_flag == 1;
  switch (c.opt.diameter) {
    case PyDiameter::standard: use_cap = use_cap || n.cap_level; break;
    case PyDiameter::cap_width_in_cap_pass: use_cap = use_cap || n.pass == 1; break;
    case PyDiameter::section_always: use_cap = false; break;
  }
  return use_cap ? cap_width : section_diameter_at(n.prop, n.X);
}

void form_diameter(const PyCriterion& c, PyNode& n) {
  if (!n.hit) n.D = frame_diameter(c, n);
  py_work.diameter = n.D;
}

// Step 13, lower layers of a layered profile.
void lower_layers(const PyCriterion& c, PyNode& n) {
  const int L = n.layer;
  if (L <= 1 || c.opt.lower == PyLowerLayers::none) return;
  py_work.soil_code = layer_soil_code(L);
  if (c.opt.lower != PyLowerLayers::standard) return;
  if (kpyop == 0 && n.j == n.first && eq_depth_table(n.g, L) < 1.0E-6) {
    int layer = L;
    equiv_depth_layered(layer);
  }
  n.xe = eq_depth_table(n.g, L);
  py_work.layer_eq_depth(L) = n.xe;
  n.x = n.xe + (n.X - soil_layers.layer_top(L));
  if (soil_layers.layer_bottom(1) < sp(1.0E-10f)) n.x = n.x - soil_layers.ground_level;
}

// Step 14.
void heading_and_depth_record(PyCriterion& c, const PyNode& n) {
  const bool heading = n.printed || (n.stored && c.opt.heading_in_stored);
  const bool record = n.printed || (n.stored && c.opt.depth_record_in_stored);
  if (record && c.opt.depth_record_first) rec::out_list(PLOT_FILE, n.xt);
  if (heading) c.heading(n);
  if (record && !c.opt.depth_record_first) rec::out_list(PLOT_FILE, n.xt);
}

// The node outputs of one point at deflection y with resistance p and
// modulus es.
void point_outputs(const PyCriterion& c, const PyNode& n, double p, double es) {
  const int j = n.j;
  node_springs.es(j) = es;
  if (n.cap_level && c.opt.cap_base_resistance) cap_base_resistance = p;
  if (n.movement) node_es_move(j) = n.s * es;
  double reaction = node_springs.defl(j) > n.s ? -p * n.pm : p * n.pm;
  if (n.depth_factors) reaction = reaction * n.pf;
  node_soil_reaction(j) = reaction;
}

// Whether a point writes the node outputs.
bool point_outputs_made(const PyCriterion& c) { return kpyop == 0 || c.opt.node_outputs_in_curves; }

// p and Es of one point at deflection y (small: SMALL_DEFLECTION at the
// node's first point).
void point_at(PyCriterion& c, const PyNode& n, double small, double y, double& p, double& es) {
  if (c.opt.small != PySmallRule::none && y < small) {
    es = c.small_modulus(n);
    p = c.opt.small == PySmallRule::linear ? y * n.es0 : c.resistance(n, y);
  } else {
    p = c.resistance(n, y);
    es = c.secant_modulus(n, y, p);
  }
}

// Step 18 in analysis: the one point at the node's deflection.
void analysis_point(PyCriterion& c, PyNode& n) {
  const int j = n.j;
  const double small = shared_consts.small_deflection;
  const bool outputs = point_outputs_made(c);
  double y = std::fabs(node_springs.defl(j));
  if (n.movement) y = std::fabs(node_springs.defl(j) - n.s);
  y = c.analysis_deflection(n, y);
  double p, es;
  point_at(c, n, small, y, p, es);
  if (outputs) point_outputs(c, n, p, es);
}

// Step 18 in curves, the points of one node.
void curve_points(PyCriterion& c, PyNode& n) {
  const double small = shared_consts.small_deflection;
  const bool outputs = point_outputs_made(c);
  const int np = py_curve_points > 0 ? py_curve_points : 17;
  double defaults[17] = {};
  if (py_curve_points <= 0) c.default_points(n, defaults);
  for (int i = 1; i <= np; ++i) {
    double y;
    if (py_curve_points > 0) {
      y = n.stored ? export_y_values(i) : py_requests(py_request_no).defl(i);
    } else {
      y = defaults[i - 1];
    }

    double p, es;
    point_at(c, n, small, y, p, es);
    if (outputs) point_outputs(c, n, p, es);

    double yp = y, pp = p;
    if (!n.cap_level || c.opt.multipliers_in_cap_curve) {
      yp = y * n.ym;
      pp = p * n.pm;
      if (n.depth_factors) {
        yp = yp * n.yf;
        pp = pp * n.pf;
      }
    }
    if (n.stored) {
      py_curve_buffer.y(i) = yp;
      py_curve_buffer.p(i) = pp;
      continue;
    }
    c.point_row(n, yp, pp);
    rec::out(PLOT_FILE, c.opt.plot_layout, yp, pp);
    if (c.opt.small_deflection_warning && i >= 2 && yp < small)
      rec::out(REPORT_FILE,
               "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
               "'USED A SOIL MODULUS OF ',E12.4)",
               n.es0);
  }
}

// Result of one node: go on with the next node, end the pass, or end the
// generator (a lookup has stored a status code).
enum class NodeEnd { next, end_pass, end_generator };

// What the frame forms once per pass rather than per node.
struct FramePass {
  PyNodeCachePass cache;  // the pass part of the nodes' cache key
  bool dx_formed = false;  // n.dx holds step 5's spacing (it depends on the layer's first node only)
};

// Steps 4 to 18 of one node, steps 2 and 3 made.
NodeEnd node_steps(PyCriterion& c, PyNode& n, FramePass& fp, int& status) {
  const int g = n.g, j = n.j;
  const PileGroup& pg = pile_table(g);

  // 4. Depth factors.
  if (!n.hit) {
    n.pf = n.yf = 1.0;
    n.rf_set = 0;
    if (depth_rf_switch == 1) depth_reduction_factors(run_options_state.current_pile, n.rf_set, n.X, n.pf, n.yf);
  }
  n.depth_factors = depth_rf_switch == 1 && n.rf_set > 0;
  // 5. Node spacing, from the layer's first node of the group.
  if (!fp.dx_formed) {
    n.dx = n.first + 1 <= MAX_REAL_NODES ? node_coords(g, n.first + 1) - node_coords(g, n.first) : 0.0;
    fp.dx_formed = true;
  }

  const auto early = [&]() {
    if (c.opt.diameter_early) form_diameter(c, n);
    return c.early_values(n, status);
  };
  if (!c.opt.early_after_ground_step && !early()) return NodeEnd::end_generator;
  // 6. Ground.
  if (kpyop == 0) {
    input_control_state.py_group = g;
    soil_layers.ground_level = pg.ground;
  } else if (kpyop == 1) {
    soil_layers.ground_level = pg.ground;
  }
  if (c.opt.early_after_ground_step && !early()) return NodeEnd::end_generator;
  const int group = input_control_state.py_group;
  n.pm = group_rf.pm(group);
  n.ym = group_rf.ym(group);

  // 7. Depth below the ground surface.
  n.xt = n.X - pg.ground - pg.vert;
  n.x = n.xt;
  n.xe = 0.0;
  if (kpyop == 0 || c.opt.node_outputs_in_curves || c.opt.zero_modulus_in_curves) node_springs.es(j) = 0.0;
  // 8. Export words.
  if (n.stored) {
    export_depth = n.xt;
    export_soil_code = c.opt.soil_code;
    export_below_ground = n.xt >= SMALL_DEPTH ? 1 : 0;
  }
  // 9. Above the ground.
  if (n.xt < SMALL_DEPTH) return NodeEnd::next;
  // 10. Cap range, in curves.
  if (!n.analysis && c.opt.cap_pass) {
    const bool in_cap = pg.vert - cap_thickness <= n.X && n.X <= pg.vert;
    if (n.pass == 1 && !in_cap) return NodeEnd::end_pass;
    if (n.pass == 2 && cap_passive_option == 1 && in_cap) return NodeEnd::next;
  }
  // 11. Diameter.
  if (!c.opt.diameter_early) form_diameter(c, n);
  // 12. Soil values.
  if (!c.soil_values(n, status)) return NodeEnd::end_generator;
  // 13. Lower layers.
  if (c.opt.node_depth_word) py_work.py_node_depth = n.xt;
  lower_layers(c, n);
  // 15, 16. The criterion's values and its layer sum.
  c.criterion_values(n);
  if (!c.check_values(n, status)) return NodeEnd::end_generator;
  c.layer_sum(n);
  // 14. Heading.
  heading_and_depth_record(c, n);
  // 17. Soil movement.
  n.s = soil_move_count > 0
            ? std::sqrt(node_move_y(j) * node_move_y(j) + node_move_z(j) * node_move_z(j))
            : 0.0;
  // 18. Points.
  if (n.analysis)
    analysis_point(c, n);
  else
    curve_points(c, n);
  return NodeEnd::next;
}

NodeEnd run_node(PyCriterion& c, PyNode& n, FramePass& fp, int& status) {
  // 2. Layer sum.
  if (n.j == n.first && (!c.opt.sum_reset_in_analysis_only || kpyop == 0))
    py_work.layer_pu_sum(n.layer) = 0.0;
  // 3. Node coordinate.
  n.X = node_coords(n.analysis ? n.g : n.prop, n.j);
  // The node's depth-only values, when kept under the key of this evaluation.
  const PyNodeCacheTicket ticket = py_node_cache_open(fp.cache, c, n, status);
  const NodeEnd end = node_steps(c, n, fp, status);
  if (end == NodeEnd::next) py_node_cache_close(ticket, c, n, status);
  return end;
}

}  // namespace

void run_py_frame(PyCriterion& c, int& prop, int& layer, int& status) {
  PyNode n{};
  n.prop = prop;
  n.layer = layer;
  n.g = run_options_state.current_pile;
  n.first = layer_node_range.first;
  n.last = layer_node_range.last;
  n.analysis = curve_mode == 0;
  n.stored = !n.analysis && curve_store_mode == 1;
  n.printed = !n.analysis && !n.stored;
  n.movement = kpyop == 0 && soil_move_count > 0;
  c.on_entry(prop, layer);
  const bool cap_pass = c.opt.cap_pass && cap_passive_option >= 1;
  FramePass fp;
  for (int pass = cap_pass ? 1 : 2; pass <= 2; ++pass) {
    n.pass = pass;
    n.cap_level = pass == 1 && cap_passive_option == 1;
    c.on_pass(pass);
    fp.cache = py_node_cache_pass(c, n);
    for (int j = n.first; j <= n.last; ++j) {
      if (pass == 1 && j != 1) continue;
      n.j = j;
      const NodeEnd end = run_node(c, n, fp, status);
      if (end == NodeEnd::end_generator) return;
      if (end == NodeEnd::end_pass) break;
    }
  }
}

}  // namespace orven
