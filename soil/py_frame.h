#pragma once
// The p-y generator frame: what every p-y criterion shares.
//
// A p-y generator evaluates one soil law at every node of one soil layer of
// the pile in hand (layer_node_range, real node numbers, element j of the
// node arrays for node j). In analysis (curve_mode 0, KPYOP 0) it evaluates
// each node once at the node's deflection and writes Es, the signed soil
// reaction and Es times the soil movement; for a printed curve (curve_mode
// non-zero, curve_store_mode 0, KPYOP 1) it writes a heading and a list of
// points to REPORT_FILE and PLOT_FILE; for a stored curve (curve_store_mode
// 1) it puts the points into py_curve_buffer and sets the export words.
//
// How a criterion plugs in
// ------------------------
// A criterion is one object derived from PyCriterion, usually a static
// instance in the criterion's own file, and its generator is one line:
//
//     void py_soft_clay(int& prop, int& layer, int& status) {
//       run_py_frame(soft_clay, prop, layer, status);
//     }
//
// run_py_frame walks the passes and the nodes and does every step the
// criteria share; it is a template over the criterion's own type, so that
// for a final criterion class the hooks are plain calls the compiler can
// inline into the node loop. It calls the criterion at fixed points of each
// node, in this order (the numbers are the frame's steps):
//
//   on_entry(prop, layer)          once per call, before anything else
//   on_pass(pass)                  at the start of each pass (1 cap, 2 pile)
//   per node j of the pass (pass 1 evaluates node 1 only):
//     2  layer sum := 0 at the layer's first node (every mode, or analysis
//        only: opt.sum_reset_in_analysis_only)
//     3-5  X, depth factors (pf, yf, rf_set), node spacing dx
//     [early_values(n, status)   here when !opt.early_after_ground_step]
//     6  ground level, PY_GROUP (analysis)
//     [early_values(n, status)   here when opt.early_after_ground_step;
//        with opt.diameter_early the frame forms D just before it]
//     7-9  true depth xt, Es(j) := 0, export words, above-ground nodes left
//     10 cap range (curves, criteria with a cap pass)
//     11 D (unless formed early), stored in py_work.diameter
//     12 soil_values(n, status)    default: c and gamma with their status
//                                  returns (standard_soil_values)
//     13 lower layers: soil-code word, equivalent depth xe, depth x
//     15 criterion_values(n)       pu, es0 and the criterion's own values
//        check_values(n, status)   default true; false ends the generator
//                                  (a criterion whose values are undefined
//                                  for this node has stored a data fault)
//     16 layer_sum(n)              default: standard_layer_sum(n, n.pu)
//     14 heading(n) and the free-format depth record on PLOT_FILE (printed
//        curves; also stored curves with opt.heading_in_stored /
//        opt.depth_record_in_stored; the record first with
//        opt.depth_record_first). The heading comes after the criterion's
//        values so that it can print them; nothing between can fail.
//     17 soil movement s
//     18 points: analysis one point at the node's deflection
//        (analysis_deflection(n, y) may change it); curves the request's y
//        values, the export list, or default_points(n, y[17]). Per point:
//        below SMALL_DEFLECTION (opt.small): Es := small_modulus(n) and
//        p := y es0 (linear) or resistance(n, y) (curve_p); otherwise
//        p := resistance(n, y) and Es := secant_modulus(n, y, p). Then the
//        node outputs, the sign and multiplier rules, and in curves
//        point_row(n, y, p), the plot record in opt.plot_layout, the
//        small-deflection warning (opt.small_deflection_warning) or the
//        buffer.
//
// A false return from early_values, soil_values or check_values ends the generator at
// once (a lookup has stored a status code; nodes not yet evaluated keep
// their values). The frame returns on a non-zero status only there: a code
// already in the word when the generator starts ends it at its first
// lookup, as the later layers of a faulty pile expect.
//
// The departures of each criterion from the frame are the members of
// PyFrameOptions (fixed per criterion) and the hooks it overrides:
//   - its soil lookups and their order: soil_values, or early_values (with
//     diameter_early / early_after_ground_step) for lookups made before the
//     depth test; a criterion without a strength lookup overrides
//     soil_values to do nothing;
//   - its own depth in a lower layer: n.xe (and n.xt, n.X) are there, n.x is
//     the frame's rule; with lower = none the frame fetches nothing;
//   - entry words (SMALL_DEFLECTION, PY_PROPERTY, sand_xb_table, CYCLES):
//     on_entry, on_pass; a threshold set per node: criterion_values;
//   - its own layer sum (other terms, trapezoids, the remainder of the
//     layer below its last node, no surface triangle): layer_sum with the
//     pieces below; dx = n.dx, or X(g, 2) - X(g, 1) = n.head_dx; the node
//     coordinates of the layer's nodes in n.coords;
//   - the small-deflection rule: opt.small and small_modulus; a modulus of
//     its own (a straight initial branch, p PM / (y YM)): secant_modulus;
//   - the analysis deflection (divided by YM, a zero replaced): analysis_deflection;
//   - node arrays left alone in curves: node_outputs_in_curves = false
//     (zero_modulus_in_curves: the step-7 zero of Es(j) is still made);
//   - headings, rows and plot records: heading, point_row, plot_layout and
//     the heading / depth-record options.
// early_values sees X, dx, the depth factors and (with diameter_early) D;
// pm and ym are set just after it, xt at step 7.
//
// Values a criterion keeps between calls (running strength integrals, the
// previous node's resistance) live in the criterion object or beside it, one
// shared copy across layers, piles and runs. Shared words it sets (PI,
// SMALL_DEFLECTION, PY_PROPERTY, sand_xb_table) are the shared tables'.
//
// Kept depth-only values (soil/py_node_cache.h)
// ---------------------------------------------
// A criterion derived from CachedPyCriterion<V> holds in v_ (a plain struct
// V) every value it forms from the node's depth alone: its soil lookups and
// the formulas on them. The frame keeps v_ per node together with its own
// depth-only values (D, c, gamma and the depth factors) and, at a later
// evaluation under the same key, puts them back before the node's hooks run,
// with n.hit set. The hooks then skip the lookups and formulas that fill v_
// (and standard_soil_values skips its lookups) but do everything else as
// always, in the same order: the status tests that do not depend on v_, the
// writes of py_work and of the shared words, the running strength averages
// and the values formed from them, the layer sums and the points. So a
// criterion puts into v_ only what depends on nothing but the key (never a
// running integral or a previous node's value), and forms it only under
// !n.hit.

// What the frame forms once per pass
// --------------------------------
// Everything a pass's nodes share and no hook changes is looked up once, at
// the start of each pass that evaluates a node, after on_pass: the group's
// row of pile_table, the node arrays (node_coords, NODE_SPRINGS, the soil
// reaction, Es times the movement, the node movements) as views over the
// layer's nodes whose index range is checked there, once (the same checks
// every access made before, and under the sanitizers every access is checked
// against that range all the same), the layer's sum, its soil code,
// equivalent-depth entries and top, and the multipliers of PY_GROUP (read
// again when the word names another group). In analysis with KPYOP 0 the
// frame's mode tests are known for the pass, and a criterion that names its
// options as a constant (static constexpr PyFrameOptions OPTIONS) has the
// option tests folded too. What is read once per pass (the layer's top, soil
// code and sum, X(g, 2) - X(g, 1), the multipliers) is written by nothing
// during a pass, so it reads as it did at its own step; every other value is
// still read at its step, and every shared word still written at its step.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/numbers.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_node_cache.h"

namespace orven {

enum class PyDiameter {
  standard,               // cap width in the cap pass with CAP_PASSIVE_OPTION 1, or with CAP_PILE_MODE 1
  cap_width_in_cap_pass,  // cap width in the cap pass whatever the option, or with CAP_PILE_MODE 1
  section_always,         // the section diameter, also for an embedded cap
};

enum class PyLowerLayers {
  standard,        // soil-code word, equivalent depth (computed in analysis at the first node when missing), depth x
  code_word_only,  // only the soil-code word of py_work
  none,            // nothing: the true depth in every layer
};

enum class PySmallRule {
  linear,   // y < SMALL_DEFLECTION: Es := small_modulus, p := y es0
  curve_p,  // y < SMALL_DEFLECTION: Es := small_modulus, p from the curve
  none,     // no small-deflection rule
};

struct PyFrameOptions {
  int soil_code = 1;                         // export soil-model word of a stored curve
  bool cap_pass = true;                      // false: the pile pass only, no cap range test, no cap base resistance
  PyDiameter diameter = PyDiameter::standard;
  bool diameter_early = false;               // D formed just before early_values (and not again at step 11)
  bool early_after_ground_step = true;       // early_values after step 6 (else after step 5)
  bool sum_reset_in_analysis_only = false;   // layer sum reset at the first node only when KPYOP = 0
  PyLowerLayers lower = PyLowerLayers::standard;
  bool node_depth_word = false;              // py_work.py_node_depth := xt before the lower-layer step
  bool heading_in_stored = false;            // heading also for a stored curve
  bool depth_record_in_stored = false;       // free-format depth record also for a stored curve
  bool depth_record_first = false;           // depth record before the heading
  PySmallRule small = PySmallRule::linear;
  bool small_deflection_warning = false;     // warning after a printed point (i >= 2) below SMALL_DEFLECTION
  bool cap_base_resistance = true;           // CAP_BASE_RESISTANCE := p in the cap pass with option 1
  bool node_outputs_in_curves = true;        // false: Es, reaction, Es x s and CAP_BASE_RESISTANCE only when KPYOP = 0
  bool zero_modulus_in_curves = false;       // with node_outputs_in_curves false: Es(j) := 0 at step 7 in curves all the same
  bool multipliers_in_cap_curve = false;     // the cap curve printed with the multipliers too
  const char* plot_layout = "(1P,2(1X,G15.8))";  // plot record of one point
};

// The node being evaluated, as the frame leaves it for the criterion.
struct PyNode {
  int prop;            // pile property argument (selects the sections)
  int layer;           // layer number L
  int g;               // CURRENT_PILE
  int j;               // node number
  int first;           // first node of the layer
  int last;            // last node of the layer
  int pass;            // 1 cap pass, 2 pile pass
  bool cap_level;      // pass 1 with CAP_PASSIVE_OPTION = 1: the cap's own curve
  bool analysis;       // CURVE_MODE = 0
  bool printed;        // CURVE_MODE non-zero, CURVE_STORE_MODE not 1
  bool stored;         // CURVE_MODE non-zero, CURVE_STORE_MODE = 1
  bool movement;       // KPYOP = 0 and soil-movement points present
  double X;            // node coordinate (column prop of node_coords in curve mode)
  double dx;           // X(g, first + 1) - X(g, first)
  double head_dx;      // X(g, 2) - X(g, 1)
  StrideView<const double> coords;  // X(g, i) for the layer's nodes, i = first .. last
  double* sum;         // LAYER_PU_SUM(L)
  double xt;           // true depth below the ground surface, the printed depth
  double x;            // criterion depth: xt in layer 1 and without lower-layer step, else xe + (X - LAYER_TOP(L)) [- GROUND_LEVEL]
  double xe;           // equivalent depth EQ_DEPTH_TABLE(g, L) of a lower layer, 0.0 otherwise
  double D;            // diameter
  double c;            // strength (standard soil values)
  double gamma;        // average effective unit weight (standard soil values)
  double pm, ym;       // p- and y-multipliers of PY_GROUP
  int rf_set;          // reduction-factor set n
  double pf, yf;       // depth-variable p- and y-factors
  bool depth_factors;  // DEPTH_RF_TABLE switch 1 and n > 0
  double s;            // soil movement at the node
  double pu;           // set by criterion_values: the resistance the default layer sum adds
  double es0;          // set by criterion_values: initial modulus of the small-deflection rule
  bool hit;            // the node's kept depth-only values are in place: skip forming them
};

// Step 12 as the frame does it: c := SOIL_STRENGTH_AT(X), gamma :=
// AVG_UNIT_WEIGHT(X), each with its status return (on a kept node the kept
// values); both into py_work.
// (standard_soil_lookups: the two lookups alone, false when one stores a
// status.)
bool standard_soil_lookups(PyNode& n, int& status);
inline bool standard_soil_values(PyNode& n, int& status) {
  if (!n.hit && !standard_soil_lookups(n, status)) return false;
  py_work.strength = n.c;
  py_work.unit_weight = n.gamma;
  return true;
}

// The pieces of step 16 for criteria that sum their own way.
// The first node of a layer L > 1.
inline bool layer_sum_skipped(const PyNode& n) { return n.layer > 1 && n.j == n.first; }
// Layer 1, GROUND_LEVEL <= 0, sum still <= 0: -0.5 pu GROUND_LEVEL.
inline void layer_sum_surface_triangle(const PyNode& n, double pu) {
  if (n.layer != 1) return;
  double& sum = *n.sum;  // layer 1's
  if (soil_layers.ground_level <= 0.0 && sum <= 0.0) sum = sp(-0.5f) * pu * soil_layers.ground_level;
}
// LAYER_PU_SUM(L) += amount.
inline void layer_sum_add(const PyNode& n, double amount) {
  double& sum = *n.sum;
  sum = sum + amount;
}

// Step 16 as the frame does it: nothing at the first node of a layer L > 1;
// in layer 1 the surface triangle; then LAYER_PU_SUM(L) += dx x pu.
inline void standard_layer_sum(const PyNode& n, double pu) {
  if (layer_sum_skipped(n)) return;
  layer_sum_surface_triangle(n, pu);
  layer_sum_add(n, n.dx * pu);
}

class PyCriterion {
 public:
  constexpr explicit PyCriterion(const PyFrameOptions& o) : opt(o) {}
  virtual ~PyCriterion() = default;
  const PyFrameOptions opt;

  virtual void on_entry(int /*prop*/, int /*layer*/) {}
  virtual void on_pass(int /*pass*/) {}
  virtual bool early_values(PyNode&, int& /*status*/) { return true; }
  virtual bool soil_values(PyNode& n, int& status) { return standard_soil_values(n, status); }
  virtual void criterion_values(PyNode& n) = 0;
  // After criterion_values: false ends the generator at once, as a failed
  // lookup does (the criterion has stored its status code and warning).
  virtual bool check_values(PyNode&, int& /*status*/) { return true; }
  virtual void layer_sum(PyNode& n) { standard_layer_sum(n, n.pu); }
  virtual void heading(const PyNode&) {}
  // The 17 default deflections of a printed or stored curve, y[0] first.
  virtual void default_points(const PyNode& n, double (&y)[17]) = 0;
  // Soil resistance p at deflection y (no multipliers).
  virtual double resistance(const PyNode& n, double y) = 0;
  // The analysis deflection after the frame's |Y(j)| or |Y(j) - s|.
  virtual double analysis_deflection(const PyNode&, double y) { return y; }
  // Es below SMALL_DEFLECTION; default es0.
  virtual double small_modulus(const PyNode& n) { return n.es0; }
  // Es at y >= SMALL_DEFLECTION; default p PM / y / YM, then PF Es / YF.
  virtual double secant_modulus(const PyNode& n, double y, double p) {
    double es = p * n.pm / y / n.ym;
    if (n.depth_factors) es = n.pf * es / n.yf;
    return es;
  }
  // One report row of a printed point; default PUT_BLANKS 21, PUT_REAL
  // (20, 5) y and p, END_LINE on REPORT_FILE.
  virtual void point_row(const PyNode& n, double y, double p);
  // The criterion's kept depth-only values: whether it has any (by default
  // not: it forms everything at every evaluation), their copy into the
  // cache's bytes and back.
  virtual bool keeps_node_values() const { return false; }
  virtual void put_node_values(std::byte* /*to*/) const {}
  virtual void take_node_values(const std::byte* /*from*/) {}
};

// A criterion whose depth-only values, v_, the frame keeps per node.
template <class V>
class CachedPyCriterion : public PyCriterion {
  static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= PY_NODE_VALUES_CAPACITY);

 public:
  using PyCriterion::PyCriterion;
  bool keeps_node_values() const final { return true; }
  void put_node_values(std::byte* to) const final { std::memcpy(to, &v_, sizeof(V)); }
  void take_node_values(const std::byte* from) final { std::memcpy(&v_, from, sizeof(V)); }

 protected:
  V v_{};
};

// One value of a criterion's refusal message as (1P,E11.3) writes it, or,
// for a value that is not a finite number, words in its eleven columns.
std::string message_value(double x);
// One value of a printed curve's heading by its layout (one field of the
// given width), or, for a value beyond the range of the numbers (the wedge
// resistance of an overburden of 1.0E300), OVERFLOW in its columns.
std::string heading_value(const char* layout, int width, double x);

// The generators' layered-profile routine (equivalent depth of layer L for
// CURRENT_PILE into EQ_DEPTH_TABLE and LAYER_EQ_DEPTH), which the frame
// calls at step 13; built with the criteria.
void equiv_depth_layered(int& layer);

// The frame's own steps; run_py_frame below is all a criterion uses.
namespace py_frame_detail {

// The options the node loop reads. A criterion class that names its options
// as a constant, static constexpr PyFrameOptions OPTIONS (the ones it gives
// its base, so the same as opt), has their tests folded into the loop.
template <class C>
constexpr const PyFrameOptions& options_of(const C& c) {
  if constexpr (requires { C::OPTIONS; })
    return C::OPTIONS;
  else
    return c.opt;
}

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) a node less deep is above the ground

// Result of one node: go on with the next node, end the pass, or end the
// generator (a lookup has stored a status code).
enum class NodeEnd { next, end_pass, end_generator };

// What the frame forms once per pass (or per call) rather than per node.
struct FramePass {
  PyNodeCachePass cache;   // the pass part of the nodes' cache key
  bool dx_formed = false;  // n.dx holds step 5's spacing (it depends on the layer's first node only)
  bool rf_formed = false;  // n.pm and n.ym hold the multipliers of group rf_group
  int rf_group = 0;
  const PileGroup* pg = nullptr;  // pile_table(CURRENT_PILE)
  // The node arrays over the layer's nodes: X (node_coords column CURRENT_PILE
  // in analysis, prop in curves), Es, the soil reaction, Es x s, the
  // deflection, the node movements.
  StrideView<const double> x;
  RangeView<double> es, reaction, es_move;
  RangeView<const double> defl, move_y, move_z;
  // Step 13 of a lower layer: its soil code and, with the standard rule, its
  // equivalent-depth entries and top.
  int soil_code = 0;
  const double* eq_depth = nullptr;  // EQ_DEPTH_TABLE(g, L)
  double* layer_eq_depth = nullptr;  // py_work.layer_eq_depth(L)
  double layer_top = 0.0;
};

// At the start of a pass that evaluates a node, after on_pass and the cache's
// pass part: the pass's shared lookups into fp and n (the node range and
// layer checked here).
void open_pass(const PyCriterion& c, PyNode& n, FramePass& fp);

// Step 4 where the depth factors are not kept: pf, yf, rf_set.
void depth_factors_of(PyNode& n);

// The frame's diameter of the node.
double frame_diameter(const PyCriterion& c, const PyNode& n);

// Step 14.
void heading_and_depth_record(PyCriterion& c, const PyNode& n);

// Step 18 in curves, the points of one node.
void curve_points(PyCriterion& c, PyNode& n, const FramePass& fp);

inline void form_diameter(const PyCriterion& c, PyNode& n) {
  if (!n.hit) n.D = frame_diameter(c, n);
  py_work.diameter = n.D;
}

// Step 13, lower layers of a layered profile (k0: KPYOP = 0).
inline void lower_layers(const PyFrameOptions& opt, PyNode& n, const FramePass& fp, bool k0) {
  const int L = n.layer;
  if (L <= 1 || opt.lower == PyLowerLayers::none) return;
  py_work.soil_code = fp.soil_code;
  if (opt.lower != PyLowerLayers::standard) return;
  if (k0 && n.j == n.first && *fp.eq_depth < 1.0E-6) {
    int layer = L;
    equiv_depth_layered(layer);
  }
  n.xe = *fp.eq_depth;
  *fp.layer_eq_depth = n.xe;
  n.x = n.xe + (n.X - fp.layer_top);
  // Measured from the ground surface, so that the rule does not depend on
  // where the origin of X lies.
  if (soil_layers.layer_bottom(1) - ground_surface() < sp(1.0E-10f)) n.x = n.x - soil_layers.ground_level;
}

// The node outputs of one point at deflection y with resistance p and
// modulus es.
inline void point_outputs(const PyFrameOptions& opt, const PyNode& n, const FramePass& fp, double p, double es) {
  const int j = n.j;
  fp.es(j) = es;
  if (n.cap_level && opt.cap_base_resistance) cap_base_resistance = p;
  if (n.movement) fp.es_move(j) = n.s * es;
  double reaction = fp.defl(j) > n.s ? -p * n.pm : p * n.pm;
  if (n.depth_factors) reaction = reaction * n.pf;
  fp.reaction(j) = reaction;
}

// Whether a point writes the node outputs.
inline bool point_outputs_made(const PyFrameOptions& opt) { return kpyop == 0 || opt.node_outputs_in_curves; }

// p and Es of one point at deflection y (small: SMALL_DEFLECTION at the
// node's first point).
template <class C>
inline void point_at(C& c, const PyNode& n, double small, double y, double& p, double& es) {
  const PyFrameOptions& o = options_of(c);
  if (o.small != PySmallRule::none && y < small) {
    es = c.small_modulus(n);
    p = o.small == PySmallRule::linear ? y * n.es0 : c.resistance(n, y);
  } else {
    p = c.resistance(n, y);
    es = c.secant_modulus(n, y, p);
  }
}

// Step 18 in analysis: the one point at the node's deflection (A0: KPYOP
// is 0).
template <bool A0, class C>
[[gnu::always_inline]] inline void analysis_point(C& c, PyNode& n, const FramePass& fp) {
  const int j = n.j;
  const double small = shared_consts.small_deflection;
  const PyFrameOptions& o = options_of(c);
  const bool outputs = A0 || point_outputs_made(o);
  double y = std::fabs(fp.defl(j));
  if (n.movement) y = std::fabs(fp.defl(j) - n.s);
  y = c.analysis_deflection(n, y);
  double p, es;
  point_at(c, n, small, y, p, es);
  if (outputs) point_outputs(o, n, fp, p, es);
}

// Steps 4 to 18 of one node, steps 2 and 3 made. A0: the pass is one of an
// analysis (CURVE_MODE 0) with KPYOP 0, which no hook changes: the mode
// tests are then known for the whole pass.
template <bool A0, class C>
NodeEnd node_steps(C& c, PyNode& n, FramePass& fp, int& status) {
  const int j = n.j;
  const PileGroup& pg = *fp.pg;
  const PyFrameOptions& o = options_of(c);
  const bool k0 = A0 || kpyop == 0;
  const bool analysis = A0 || n.analysis;
  const bool stored = !A0 && n.stored;
  const bool printed = !A0 && n.printed;

  // 4. Depth factors.
  if (!n.hit) depth_factors_of(n);
  n.depth_factors = depth_rf_switch == 1 && n.rf_set > 0;
  // 5. Node spacing, from the layer's first node of the group.
  if (!fp.dx_formed) {
    n.dx = n.first + 1 <= MAX_REAL_NODES ? node_coords(n.g, n.first + 1) - node_coords(n.g, n.first) : 0.0;
    fp.dx_formed = true;
  }

  const auto early = [&]() {
    if (o.diameter_early) form_diameter(c, n);
    return c.early_values(n, status);
  };
  if (!o.early_after_ground_step && !early()) return NodeEnd::end_generator;
  // 6. Ground.
  if (k0) {
    input_control_state.py_group = n.g;
    soil_layers.ground_level = pg.ground;
  } else if (kpyop == 1) {
    soil_layers.ground_level = pg.ground;
  }
  if (o.early_after_ground_step && !early()) return NodeEnd::end_generator;
  // The multipliers of PY_GROUP (no hook changes them or the word).
  const int group = input_control_state.py_group;
  if (!fp.rf_formed || group != fp.rf_group) {
    n.pm = group_rf.pm(group);
    n.ym = group_rf.ym(group);
    fp.rf_formed = true;
    fp.rf_group = group;
  }

  // 7. Depth below the ground surface.
  n.xt = n.X - pg.ground - pg.vert;
  n.x = n.xt;
  n.xe = 0.0;
  if (k0 || o.node_outputs_in_curves || o.zero_modulus_in_curves) fp.es(j) = 0.0;
  // 8. Export words.
  if (stored) {
    export_depth = n.xt;
    export_soil_code = o.soil_code;
    export_below_ground = n.xt >= SMALL_DEPTH ? 1 : 0;
  }
  // 9. Above the ground.
  if (n.xt < SMALL_DEPTH) return NodeEnd::next;
  // 10. Cap range, in curves.
  if (!analysis && o.cap_pass) {
    const bool in_cap = pg.vert - cap_thickness <= n.X && n.X <= pg.vert;
    if (n.pass == 1 && !in_cap) return NodeEnd::end_pass;
    if (n.pass == 2 && cap_passive_option == 1 && in_cap) return NodeEnd::next;
  }
  // 11. Diameter.
  if (!o.diameter_early) form_diameter(c, n);
  // 12. Soil values.
  if (!c.soil_values(n, status)) return NodeEnd::end_generator;
  // 13. Lower layers.
  if (o.node_depth_word) py_work.py_node_depth = n.xt;
  lower_layers(o, n, fp, k0);
  // 15, 16. The criterion's values and its layer sum.
  c.criterion_values(n);
  if (!c.check_values(n, status)) return NodeEnd::end_generator;
  c.layer_sum(n);
  // 14. Heading.
  if (printed || stored) heading_and_depth_record(c, n);
  // 17. Soil movement.
  n.s = soil_move_count > 0 ? std::sqrt(fp.move_y(j) * fp.move_y(j) + fp.move_z(j) * fp.move_z(j)) : 0.0;
  // 18. Points.
  if (analysis)
    analysis_point<A0>(c, n, fp);
  else
    curve_points(c, n, fp);
  return NodeEnd::next;
}

// Puts a node's kept values back: the frame's own into n, the criterion's.
template <class C>
inline void take_kept(C& c, const PyKeptValues& k, PyNode& n) {
  n.D = k.D;
  n.c = k.c;
  n.gamma = k.gamma;
  n.pf = k.pf;
  n.yf = k.yf;
  n.rf_set = k.rf_set;
  c.take_node_values(k.values);
}

// The nodes lo .. hi of a pass; false when the generator ends.
template <bool A0, class C>
bool run_pass(C& c, PyNode& n, FramePass& fp, int lo, int hi, int& status) {
  const PyFrameOptions& o = options_of(c);
  for (int j = lo; j <= hi; ++j) {
    n.j = j;
    // 2. Layer sum.
    if (j == n.first && (A0 || !o.sum_reset_in_analysis_only || kpyop == 0)) *n.sum = 0.0;
    // 3. Node coordinate.
    n.X = fp.x(j);
    // The node's depth-only values, when kept under the key of this evaluation.
    PyNodeCacheTicket ticket;
    const PyKeptValues* kept = py_node_cache_kept(fp.cache, c, n, j, status);
    if (kept == nullptr) {
      ticket = py_node_cache_open(fp.cache, c, n, status);
      kept = ticket.kept;
    }
    n.hit = kept != nullptr;
    if (n.hit) take_kept(c, *kept, n);
    const NodeEnd end = node_steps<A0>(c, n, fp, status);
    if (end == NodeEnd::next && ticket.slot >= 0) py_node_cache_close(ticket, c, n, status);
    if (end == NodeEnd::end_generator) return false;
    if (end == NodeEnd::end_pass) break;
  }
  return true;
}

}  // namespace py_frame_detail

// Runs criterion c over layer `layer` of the pile in hand.
template <class C>
void run_py_frame(C& c, int& prop, int& layer, int& status) {
  static_assert(std::is_base_of_v<PyCriterion, C>);
  using namespace py_frame_detail;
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
  const bool cap_pass = options_of(c).cap_pass && cap_passive_option >= 1;
  FramePass fp;
  for (int pass = cap_pass ? 1 : 2; pass <= 2; ++pass) {
    n.pass = pass;
    n.cap_level = pass == 1 && cap_passive_option == 1;
    c.on_pass(pass);
    // The cap pass evaluates node 1 only, when it is a node of the layer.
    const int lo = pass == 1 ? 1 : n.first;
    const int hi = pass == 1 ? (n.first <= 1 && 1 <= n.last ? 1 : 0) : n.last;
    fp.cache = py_node_cache_pass(c, n, lo, hi);
    if (lo > hi) continue;
    open_pass(c, n, fp);
    const bool a0 = n.analysis && kpyop == 0;
    if (!(a0 ? run_pass<true>(c, n, fp, lo, hi, status) : run_pass<false>(c, n, fp, lo, hi, status))) return;
  }
}

}  // namespace orven
