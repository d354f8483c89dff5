// Pile nodes, axial and torsional head response, and the head-curve check.

#include "spatial/pile_head.h"

#include <limits>
#include <string>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"

namespace orven {

namespace {

// One curve of a head-curve table: number > 0 names user curve number, a
// number of 0 or less the curve generated for pile property -number.
struct CurveRef {
  const double* x;  // displacement (rotation) of point m at x[m - 1]
  const double* y;  // load (torque)
  int n;            // point count
};

CurveRef head_curve(const HeadCurves& c, int number) {
  CurveRef r;
  if (number > 0) {
    r = {c.user_movement.column(number), c.user_load.column(number), c.user_count(number)};
  } else {
    r = {c.gen_movement.column(-number), c.gen_load.column(-number), c.gen_count(-number)};
  }
  // Curves are checked before a solution (check_head_curves); one without
  // points here is an engine fault, never a read before its first point.
  if (r.n < 1 || r.n > MAX_HEAD_CURVE_POINTS) index_fault("head curve point count", r.n, 1, MAX_HEAD_CURVE_POINTS);
  return r;
}

enum class Lookup { inside, above, below };

// Look v up in the curve: the first k in 2..n with v <= x_k brackets it.
Lookup curve_lookup(const CurveRef& c, double v, double& result, double& exceeded_end) {
  result = 0.0;
  int k = 0;
  for (int m = 2; m <= c.n; ++m) {
    if (v <= c.x[m - 1]) {
      k = m;
      break;
    }
  }
  if (k == 0) {
    exceeded_end = c.x[c.n - 1];
    return Lookup::above;
  }
  if (v < c.x[0]) {
    exceeded_end = c.x[0];
    return Lookup::below;
  }
  const double x0 = c.x[k - 2], x1 = c.x[k - 1], y0 = c.y[k - 2], y1 = c.y[k - 1];
  result = y0 + (v - x0) * (y1 - y0) / (x1 - x0);
  return Lookup::inside;
}

void write_failure_warning(std::string_view layout, int pile, double v, double end, double result,
                           int& counter) {
  if (run_flags_state.write_warnings != 1) return;
  rec::out(WARNINGS_SCRATCH, layout, pile, v, end, result);
  counter += 1;
}

// Slope of the first segment that ends at or beyond zero.
double first_segment_slope(const CurveRef& c) {
  if (c.n < 2) index_fault("head curve point count", c.n, 2, MAX_HEAD_CURVE_POINTS);
  int k = c.n;
  for (int m = 2; m <= c.n; ++m) {
    if (c.x[m - 1] >= 0.0) {
      k = m;
      break;
    }
  }
  return (c.y[k - 1] - c.y[k - 2]) / (c.x[k - 1] - c.x[k - 2]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Node layout.

void lay_out_pile_nodes(int g, int n, double h, double head_x, bool user_py,
                        double reported_length, int fatal_code, int& status) {
  const int nl = soil_layers.nlayers;
  for (int l = 1; l <= nl; ++l) {
    soil_layers.layer_first_node(l) = 0;
    soil_layers.layer_last_node(l) = 0;
  }
  nnodes = n + 1;
  node_coords(g, 1) = head_x;
  if (user_py) {
    // Input p-y curves: the nodes only, no layer ranges and no depth check.
    for (int j = 2; j <= n + 1; ++j) node_coords(g, j) = node_coords(g, j - 1) + h;
    return;
  }
  // Without soil layers every node below the head lies below the soil.
  const double deepest = nl >= 1 ? soil_layers.layer_bottom(nl) : -std::numeric_limits<double>::infinity();
  soil_layers.layer_top(nl + 1) = deepest;
  int q = 1;
  for (int j = 1; j <= n + 1; ++j) {
    if (j > 1) {
      node_coords(g, j) = node_coords(g, j - 1) + h;
      if (node_coords(g, j) > deepest) {
        constexpr const char* layout =
            "(/,/,/,5X,'**** FATAL ERROR ****',/,5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',"
            "', EXTENDS BELOW THE',/,5X,'BOTTOM OF THE DEEPEST LAYER.')";
        rec::out(REPORT_FILE, layout, reported_length, report_units.unit_len3);
        rec::out(RUN_LOG, layout, reported_length, report_units.unit_len3);
        status = fatal_code;
        return;
      }
    }
    // The layer pointer waits at the first layer whose top the nodes have
    // not reached; a node at a layer boundary belongs to the deeper layer.
    // A node moves it past every layer whose top it has reached, so a layer
    // that holds no node of the pile (a seam between two nodes, or a layer
    // above the head) ends one node before it starts, and the layers below
    // it keep their own first nodes.
    soil_layers.layer_first_node(q) = j;
    while (q <= nl && node_coords(g, j) >= soil_layers.layer_top(q)) {
      q += 1;
      soil_layers.layer_first_node(q) = j;
    }
  }
  const double tip_x = node_coords(g, n + 1);
  for (int l = 1; l <= nl; ++l) {
    soil_layers.layer_last_node(l) =
        tip_x <= soil_layers.layer_bottom(l) ? nnodes : soil_layers.layer_first_node(l + 1) - 1;
  }
  soil_layers.layer_last_node(nl) = nnodes;
}

void pile_nodes_3d(int pile, int& status) {
  status = 0;
  const PileGroup& g = pile_table(pile);
  PileType& t = pile_types(g.pile_prop);
  const int n = t.increments;
  const double h = t.length / n;
  t.increment_length = h;
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  lay_out_pile_nodes(pile, n, h, g.cor_x, user_py, t.length, STATUS_NODE_BELOW_DEEPEST_LAYER_3D,
                     status);
}

void cap_nodes(int& status) {
  status = 0;
  const int c = npiles + 1;
  const int n = cap_increments;
  const double h = cap_pile_geometry.thickness / n;
  const double head_x = pile_table(c).cor_x;
  cap_pile_geometry.head_x = head_x;
  // The cap's springs come from the p-y dispatch whether input p-y curves
  // are given or not, so it always needs its layer node ranges.
  lay_out_pile_nodes(c, n, h, head_x, false, cap_pile_geometry.thickness,
                     STATUS_NODE_BELOW_DEEPEST_LAYER_3D, status);
}

// ---------------------------------------------------------------------------
// Axial and torsional head response.

void axial_head_force(int pile, double u, std::string_view bearing_layout, double& force) {
  force = 0.0;
  axial_profile_group = 0;
  if (u == 0.0) return;
  const PileGroup& g = pile_table(pile);
  const CurveRef c = head_curve(axial_curves, g.ls_curve);
  double value = 0.0, end = 0.0;
  switch (curve_lookup(c, u, value, end)) {
    case Lookup::above:
      write_failure_warning(bearing_layout, pile, u, end, 0.0, run_flags_state.bearing_count);
      return;
    case Lookup::below:
      write_failure_warning(PULLOUT_WARNING, pile, u, end, 0.0, run_flags_state.pullout_count);
      return;
    case Lookup::inside:
      break;
  }
  force = value;
  axial_profile.movement.fill(0.0);
  axial_profile.load.fill(0.0);
  if (control_params.axial_variation == 1 && g.ls_curve <= 0) {
    // The generated curve: march the load down the pile; the statuses of
    // these routines were checked when the curves were first built.
    int prop = g.pile_prop;
    int work = 0;
    build_tz_curves(prop, u, work);
    build_qw_curve(prop, u, work);
    axial_load_profile(prop, u, work);
    force = axial_profile.load(HEAD_SLOT);
    for (int k = 1; k <= MAX_NODE_SLOTS; ++k)
      axial_profile.load(k) = axial_profile.load(k) * g.fact_axial_load;
    axial_profile_group = pile;
  }
}

void axial_head_force_3d(int pile, double& force) {
  axial_head_force(pile, pile_head_local(1), BEARING_WARNING_3D, force);
}

void torsion_head_moment(int pile, double& torque) {
  torque = 0.0;
  const CurveRef c = head_curve(torsion_curves, pile_table(pile).tr_curve);
  double value = 0.0, end = 0.0;
  const double phi = pile_head_local(4);
  if (curve_lookup(c, phi, value, end) != Lookup::inside) {
    write_failure_warning(TORSION_WARNING, pile, phi, end, 0.0, run_flags_state.torsion_count);
    return;
  }
  torque = value;
}

void axial_curve_slope(int pile, int /*mode*/, double& slope) {
  slope = first_segment_slope(head_curve(axial_curves, pile_table(pile).ls_curve));
}

void torsion_curve_slope(int pile, int /*mode*/, double& slope) {
  slope = first_segment_slope(head_curve(torsion_curves, pile_table(pile).tr_curve));
}

// ---------------------------------------------------------------------------
// Check of the head curves before a solution.

namespace {

std::string curve_name(int number, int group, int section, const char* name) {
  std::string what = number > 0 ? "SECTION " + std::to_string(section) + ": " + name + " CURVE " +
                                      std::to_string(number)
                                : std::string("GENERATED ") + name + " CURVE OF PILE PROPERTY " +
                                      std::to_string(-number);
  return what + " (PILE GROUP " + std::to_string(group) + ")";
}

// user_read: the number of user curves of this kind read in this run. The
// table keeps the curves of an earlier run in the same process, so a number
// above it names no curve of this run.
bool check_one_curve(const HeadCurves& curves, int user_read, int number, int group, int section,
                     const char* name, int& status) {
  const int index = number > 0 ? number : -number;
  if (number == 0 && soil_layers.nlayers < 1) {
    // The echo turns a 0 into the property's generated curve only when it
    // can make that curve, which it cannot without soil.
    report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                      std::string(name) + " CURVE OF PILE PROPERTY " +
                          std::to_string(pile_table(group).pile_prop) + " (PILE GROUP " +
                          std::to_string(group) +
                          "): NO CURVE WAS GENERATED, SINCE NO SOIL LAYER IS DEFINED");
    return false;
  }
  if (index < 1 || index > MAX_HEAD_CURVES) {
    report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                      curve_name(number, group, section, name) +
                          " NAMES NO CURVE; CURVES ARE NUMBERED 1 TO " +
                          std::to_string(MAX_HEAD_CURVES));
    return false;
  }
  if (number > 0 && number > user_read) {
    report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                      curve_name(number, group, section, name) + " NAMES NO CURVE; " +
                          std::to_string(user_read > 0 ? user_read : 0) +
                          " USER CURVES ARE READ");
    return false;
  }
  const int n = number > 0 ? curves.user_count(index) : curves.gen_count(index);
  if (n < 2) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      curve_name(number, group, section, name) + " HAS " + std::to_string(n) +
                          " POINTS; AT LEAST 2 ARE NEEDED");
    return false;
  }
  return true;
}

}  // namespace

void check_head_curves(bool torsion, int& status) {
  const int ls_read = user_ls_switch == 1 ? axial_curves.nuser : 0;
  const int tr_read = user_tr_switch == 1 ? torsion_curves.nuser : 0;
  for (int g = 1; g <= npiles; ++g) {
    if (!check_one_curve(axial_curves, ls_read, pile_table(g).ls_curve, g, 12, "LOAD-SETTLEMENT",
                         status))
      return;
    if (torsion && !check_one_curve(torsion_curves, tr_read, pile_table(g).tr_curve, g, 13,
                                    "TORQUE-ROTATION", status))
      return;
  }
}

}  // namespace orven
