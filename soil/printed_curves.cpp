// TABLE N: the p-y curves that input section 10 asks for, each at one depth
// of one pile group, made by the p-y generator of the soil layer there on a
// pseudo-pile of one node.

#include "soil/printed_curves.h"

#include <algorithm>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/py_dispatch.h"

namespace orven {
namespace {

// What becomes of a request, decided before anything is printed.
enum RequestCode : int {
  CURVE_MADE = 0,         // the curve is made (unless the soil checks refuse it)
  CAP_CURVE_MADE = 1,     // the one curve at the level of the embedded cap
  SECOND_CAP_CURVE = 2,   // another request within the cap: refused
  AT_OR_ABOVE_GROUND = 3,
  BELOW_TIP = 4,
  ABOVE_CAP_TOP = 5,
  ABOVE_PILE_HEAD = 6,
  // Not one of the pile groups 1 .. NPILES: the group's table entries
  // describe no pile, so nothing of it is read.
  GROUP_NOT_DEFINED = 7,
};

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) small-depth tolerance

bool group_defined(int g) { return g >= 1 && g <= npiles; }

void classify(int count, Arr1<int, MAX_PY_REQUESTS>& code) {
  for (int k = 1; k <= count; ++k) {
    const PyRequest& q = py_requests(k);
    code(k) = CURVE_MADE;
    if (!group_defined(q.pile_group)) {
      code(k) = GROUP_NOT_DEFINED;
      continue;
    }
    const PileGroup& pg = pile_table(q.pile_group);
    const double x = q.depth, v = pg.vert, g = pg.ground;
    const double length = pile_types(pg.pile_prop).length;
    if ((x - g) - v <= SMALL_DEPTH) code(k) = AT_OR_ABOVE_GROUND;
    if (v + length < x) code(k) = BELOW_TIP;
    if (cap_passive_option > 0) {
      if (x <= v - cap_thickness) code(k) = ABOVE_CAP_TOP;
    } else {
      if (x <= v) code(k) = ABOVE_PILE_HEAD;
    }
  }
  // One curve at the level of an embedded cap per run, whatever the groups.
  if (cap_passive_option > 0) {
    bool first = true;
    for (int k = 1; k <= count; ++k) {
      if (code(k) != CURVE_MADE) continue;
      const PyRequest& q = py_requests(k);
      const PileGroup& pg = pile_table(q.pile_group);
      if (pg.vert - cap_thickness <= q.depth && q.depth <= pg.vert) {
        code(k) = first ? CAP_CURVE_MADE : SECOND_CAP_CURVE;
        first = false;
      }
    }
  }
}

// The first layer holding x (top <= x <= bottom, the upper one at a
// boundary) when it is a layer of user p-y curves; else 0.
int user_curve_layer(double x) {
  for (int L = 1; L <= soil_layers.nlayers; ++L) {
    if (soil_layers.layer_top(L) <= x && x <= soil_layers.layer_bottom(L))
      return layer_soil_code(L) == 5 ? L : 0;
  }
  return 0;
}

void plot_record(int k, int g, int points) { rec::out(PLOT_FILE, "(I5,I5,I5)", k, g, points); }

// One request: its message or its heading, its plot record and its curve.
void print_request(int k, int code, int& status) {
  const PyRequest& q = py_requests(k);
  const int g = q.pile_group;
  const double x = q.depth;
  const Text<2>& len = report_units.unit_len2;

  if (code == GROUP_NOT_DEFINED) {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'CURVE NOT GENERATED SINCE THE PILE GROUP IS NOT DEFINED,',/,9X,"
             "'THE PILE GROUPS ARE NUMBERED 1 TO ',I5)",
             k, g, npiles);
    plot_record(k, g, 0);
    return;
  }

  const PileGroup& pg = pile_table(g);
  int prop = pg.pile_prop;
  nnodes = 1;
  curve_group = g;
  run_options_state.current_pile = g;
  input_control_state.py_group = g;
  place_curve_node(prop, x);
  py_curve_points = q.ndefl;
  py_request_no = k;
  const int nl = soil_layers.nlayers;
  const int node_layer = nl >= 1 ? assign_curve_node_layer(x) : 0;
  int u = user_curve_layer(x);
  // At the top of a layer of user curves (or in a gap above it) the depth
  // test names the layer above, but the node goes to the user-curve layer,
  // whose curves cannot be printed: refuse it with that layer's number.
  if (u == 0 && node_layer > 0 && layer_soil_code(node_layer) == 5) u = node_layer;
  // The generators print their default list for a count of 0 or less.
  const int np = q.ndefl > 0 ? q.ndefl : 17;

  switch (code) {
    case SECOND_CAP_CURVE:
      rec::out(REPORT_FILE,
               "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,"
               "1X,A2,/,/,9X,'CURVE NOT GENERATED SINCE ONLY ONE CURVE ',/,9X,'AT PILE CAP LEVEL "
               "CAN BE PRINTED ')",
               k, x, len);
      plot_record(k, g, 0);
      return;
    case AT_OR_ABOVE_GROUND:
      rec::out(REPORT_FILE,
               "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,"
               "/,9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,'IS ABOVE "
               "OR EQUAL TO THE SOIL GROUND ','FOR REQUIRED PILE, ',F10.2,1X,A2)",
               k, g, x, len, pg.ground + pg.vert, len);
      plot_record(k, g, 0);
      return;
    case BELOW_TIP:
      rec::out(REPORT_FILE,
               "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,"
               "/,9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,'IS BELOW "
               "TIP OF REQUIRED PILE, ',F10.2,1X,A2)",
               k, g, x, len, pg.vert + pile_types(prop).length, len);
      plot_record(k, g, 0);
      return;
    case ABOVE_CAP_TOP:
      rec::out(REPORT_FILE,
               "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,"
               "/,9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,'IS ABOVE "
               "TOP OF PILE CAP, ',F10.2,1X,A2)",
               k, g, x, len, pg.vert - cap_thickness, len);
      plot_record(k, g, 0);
      return;
    case ABOVE_PILE_HEAD:
      rec::out(REPORT_FILE,
               "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,"
               "/,9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,'IS ABOVE "
               "TOP OF REQUIRED PILE, ',F10.2,1X,A2)",
               k, g, x, len, pg.vert, len);
      plot_record(k, g, 0);
      return;
    default:
      break;
  }

  if (nl < 1) {
    // Without soil layers there is no soil top or bottom to name.
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'CURVE NOT GENERATED SINCE NO SOIL LAYER IS DEFINED')",
             k, g);
    plot_record(k, g, 0);
    return;
  }
  if (x <= soil_layers.layer_top(1)) {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,'IS ABOVE OR "
             "EQUAL TO THE DEFINED SOIL TOP, ',F10.2,1X,A2)",
             k, g, x, len, soil_layers.layer_top(1), len);
    plot_record(k, g, 0);
    return;
  }
  if (x >= soil_layers.layer_bottom(nl)) {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,',',/,9X,'IS BELOW OR "
             "EQUAL TO THE DEFINED SOIL BOTTOM, ',F10.2,1X,A2)",
             k, g, x, len, soil_layers.layer_bottom(nl), len);
    plot_record(k, g, 0);
    return;
  }
  if (u > 0) {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,',',/,9X,'IS WITHIN "
             "LAYER ',I3,', WHICH IS SET AS USER DEFINED P-Y CURVES')",
             k, g, x, len, u);
    plot_record(k, g, 0);
    return;
  }

  if (code == CAP_CURVE_MADE) {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,"
             "A2,/,/,9X,'NUMBER OF POINTS ON CURVE =',I5)",
             k, x, len, np);
  } else {
    rec::out(REPORT_FILE,
             "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
             "9X,'DEPTH                     =',F10.2,1X,A2,/,/,9X,'NUMBER OF POINTS ON CURVE =',I5)",
             k, g, x, len, np);
  }
  plot_record(k, g, np);
  py_dispatch(prop, status);
}

}  // namespace

void place_curve_node(int prop, double x) {
  node_coords(prop, 2) = x + node_coords(prop, 2) - node_coords(prop, 1);
  node_coords(prop, 1) = x;
}

int assign_curve_node_layer(double x) {
  const int n = soil_layers.nlayers;
  if (n < 1) return 0;
  soil_layers.layer_last_node(n) = 1;
  int found = 0;
  for (int L = 1; L <= n; ++L) {
    if (found == 0 && x < soil_layers.layer_bottom(L)) {
      found = L;
      soil_layers.layer_first_node(L) = 1;
      soil_layers.layer_last_node(L) = 1;
    } else {
      soil_layers.layer_first_node(L) = 0;
      if (found != 0) soil_layers.layer_last_node(L) = 1;
    }
  }
  return found;
}

void print_requested_py_curves(int& status) {
  soil_layers.nlayers = soil_layer_count;
  curve_mode = 1;
  // Section 10 is read only when kpyop is 1: any other value leaves no
  // request of this run, and what the table holds belongs to an earlier one.
  // The headings show the count as read (0 or less: none follows).
  const int read_count = kpyop == 1 ? py_request_count : 0;
  const int count = std::max(read_count, 0);

  Arr1<int, MAX_PY_REQUESTS> code{};
  classify(count, code);

  rec::out(REPORT_FILE, "(/,/,5X,'* GENERATED P-Y CURVES *',/,/,5X,'NUMBER OF CURVES  :',I5)",
           read_count);
  rec::out(PLOT_FILE, "(5X,'* GENERATED P-Y CURVES *',/,5X,I5)", read_count);

  for (int k = 1; k <= count; ++k) print_request(k, code(k), status);
}

}  // namespace orven
