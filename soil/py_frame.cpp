/*
 * Implements the out-of-line steps of the p-y generator frame that the templates in py_frame.h
 * call: value formatting for messages and headings, the standard strength and unit-weight lookups,
 * the default report row, and the per-pass and per-node helpers. run_py_frame calls open_pass once
 * per pass after on_pass. It binds views over the layer's node arrays and the lower-layer entries
 * that node_steps then reads. curve_points then produces each printed or stored curve point
 * through point_at and the criterion's hooks.
 */
#include "soil/py_frame.h"

#include <cmath>
#include <utility>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/node_values.h"
#include "soil/py_node_cache.h"

namespace orven {

// The word form is exactly eleven characters, so a non-finite value fills the same columns as an
// E11.3 field.
std::string message_value(double x) {
  return std::isfinite(x) ? rec::format("(1P,E11.3)", x) : " NOT FINITE";
}

// OVERFLOW is right-aligned in the field by padding with width minus eight blanks, so width must
// be at least eight.
std::string heading_value(const char* layout, int width, double x) {
  if (std::isfinite(x)) return rec::format(layout, x);
  const std::string words = "OVERFLOW";
  return std::string(static_cast<std::size_t>(width) - words.size(), ' ') + words;
}

// Returns at once when the strength lookup stores a status, so the unit weight is then not looked
// up; n.c is written either way.
bool standard_soil_lookups(PyNode& n, int& status) {
  n.c = soil_strength_at(n.X, status);
  if (status != 0) return false;
  n.gamma = avg_unit_weight(n.X, status);
  return status == 0;
}

void PyCriterion::point_row(const PyNode&, double y, double p) {
  put_blanks(REPORT_FILE, 21);
  put_real(REPORT_FILE, 20, 5, y);
  put_real(REPORT_FILE, 20, 5, p);
  end_line(REPORT_FILE);
}

namespace py_frame_detail {

void open_pass(const PyCriterion& c, PyNode& n, FramePass& fp) {
  const int g = n.g, L = n.layer, first = n.first, last = n.last;
  n.sum = &py_work.layer_pu_sum(L);
  // X comes from column prop in curves but column g in analysis, while n.coords always reads the
  // group's column.
  fp.x = checked_view(std::as_const(node_coords), n.analysis ? g : n.prop, first, last);
  n.coords = checked_view(std::as_const(node_coords), g, first, last);
  // Both nodes exist in every layout table (the value is that of whatever the
  // layout left there, as when the criteria read it node by node).
  n.head_dx = node_coords(g, 2) - node_coords(g, 1);
  fp.pg = &pile_table(g);
  fp.es = checked_view(node_springs.es, first, last);
  fp.defl = checked_view(std::as_const(node_springs.defl), first, last);
  fp.reaction = checked_view(node_soil_reaction, first, last);
  fp.es_move = checked_view(node_es_move, first, last);
  fp.move_y = checked_view(std::as_const(node_move_y), first, last);
  fp.move_z = checked_view(std::as_const(node_move_z), first, last);
  // Layer 1 and criteria with lower = none fetch no lower-layer data; code_word_only fetches the
  // soil code alone.
  if (L > 1 && c.opt.lower != PyLowerLayers::none) {
    fp.soil_code = layer_soil_code(L);
    if (c.opt.lower == PyLowerLayers::standard) {
      fp.eq_depth = &eq_depth_table(g, L);
      fp.layer_eq_depth = &py_work.layer_eq_depth(L);
      fp.layer_top = soil_layers.layer_top(L);
    }
  }
}

void depth_factors_of(PyNode& n) {
  // Without switch 1 the factors stay 1 and rf_set 0, so node_steps sees depth_factors false.
  n.pf = n.yf = 1.0;
  n.rf_set = 0;
  if (depth_rf_switch == 1) depth_reduction_factors(run_options_state.current_pile, n.rf_set, n.X, n.pf, n.yf);
}

double frame_diameter(const PyCriterion& c, const PyNode& n) {
  // A cap element flag of 1 selects the cap width for every rule except section_always.
  bool use_cap = cap_element_flag == 1;
  switch (c.opt.diameter) {
    case PyDiameter::standard: use_cap = use_cap || n.cap_level; break;
    case PyDiameter::cap_width_in_cap_pass: use_cap = use_cap || n.pass == 1; break;
    case PyDiameter::section_always: use_cap = false; break;
  }
  return use_cap ? cap_width : section_diameter_at(n.prop, n.X);
}

void heading_and_depth_record(PyCriterion& c, const PyNode& n) {
  const bool heading = n.printed || (n.stored && c.opt.heading_in_stored);
  const bool record = n.printed || (n.stored && c.opt.depth_record_in_stored);
  // The depth record goes before or after the heading by depth_record_first, but both use the same
  // printed-or-stored test.
  if (record && c.opt.depth_record_first) rec::out_list(PLOT_FILE, n.xt);
  if (heading) c.heading(n);
  if (record && !c.opt.depth_record_first) rec::out_list(PLOT_FILE, n.xt);
}

void curve_points(PyCriterion& c, PyNode& n, const FramePass& fp) {
  const double small = shared_consts.small_deflection;
  const bool outputs = point_outputs_made(c.opt);
  // Seventeen default points unless a positive point count was requested; the count then applies
  // to both the request and the export list.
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
    if (outputs) point_outputs(c.opt, n, fp, p, es);

    double yp = y, pp = p;
    // Multipliers scale the point only outside the cap's own curve unless the criterion opts in: y
    // 0.1 with ym 2 and yf 1.5 gives 0.3.
    if (!n.cap_level || c.opt.multipliers_in_cap_curve) {
      yp = y * n.ym;
      pp = p * n.pm;
      if (n.depth_factors) {
        yp = yp * n.yf;
        pp = pp * n.pf;
      }
    }
    // Stored points go only to the buffer, with no report row, plot record or warning.
    if (n.stored) {
      py_curve_buffer.y(i) = yp;
      py_curve_buffer.p(i) = pp;
      continue;
    }
    c.point_row(n, yp, pp);
    rec::out(PLOT_FILE, c.opt.plot_layout, yp, pp);
    // The warning tests the multiplied deflection and never fires for the first point.
    if (c.opt.small_deflection_warning && i >= 2 && yp < small)
      rec::out(REPORT_FILE,
               "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
               "'USED A SOIL MODULUS OF ',E12.4)",
               n.es0);
  }
}

}  // namespace py_frame_detail

}  // namespace orven
