// Torque-rotation curves: the load-transfer march of the load-settlement
// curve turned into torque and twist.

#include "soil/torsion_curves.h"

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"
#include "core/tables/soil.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "soil/lookups.h"

namespace orven {
namespace {

constexpr int UNITS_ENGLISH = 1;
// The marches' tip movements (TIP_MOVEMENTS_IN) are movements of the shaft
// surface here; each divided by the radius gives a tip rotation.
constexpr int TWIST_ROWS = MARCH_ROWS;

// A section's top GJ not above this is zero (exact).
constexpr double GJ_ZERO = 1.0E-6;


MarchState twist_work;

void write_tq_tables(int prop, double radius) {
  const auto& s = tz_curve_set;
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_CURVE_LOG, "(/,/,5X,'T-q CURVES, PILE PROPERTY:',I3,/)", prop);
  rec::out(AXIAL_CURVE_LOG,
           "(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'q Value')");
  rec::out(AXIAL_CURVE_LOG,
           "(10X,5X,3X,9X,5X,'(',A3,')',10X,'(',A3,'/',A3,')',9X,'(','RAD',')')", u(1), u(3),
           u(1));
  for (int c = 1; c <= s.ncurves; ++c) {
    rec::out(AXIAL_CURVE_LOG, "(8X,I5,I11,E16.4)", s.curve_no(c), s.npoints(c), s.tz_depth(c));
    for (int i = 1; i <= TZ_POINTS_USED; ++i)
      rec::out(AXIAL_CURVE_LOG, "(40X,E17.4,E16.4)", s.tz_t(i, c) * radius,
               s.tz_z(i, c) / radius);
  }
}

// The tip carries no torque; its ultimate value serves only the checks of a
// driven pile's cohesive tip.
void tip_check(int prop, int mode, double tip_x, int& status) {
  const PileType& pt = pile_types(prop);
  const int code = tip_layer_code(tip_x);
  const double e50 = soil_e50_at(tip_x);
  const double c = soil_strength_at(tip_x, status);
  if (status != 0) return;
  const double area = mode == 1 ? sp(1.0e-4f) : section_table(prop, pt.nsect).area_bot;
  double ultimate;
  if (code < 4 || code == 10) {
    ultimate = 9.0 * c * area;
  } else if (code == 6 || code == 9) {
    ultimate = tip_resistance_at(tip_x, status) * area;
    if (status != 0) return;
    if (ultimate < sp(1.0e-10f)) ultimate = 9.0 * c * area;
  } else {
    const double g = avg_unit_weight(tip_x, status);
    if (status != 0) return;
    const double phi = soil_phi_at(tip_x, status);
    if (status != 0) return;
    ultimate = (tip_x - ground_surface()) * g * torsion_bearing_factor(phi) * area;
  }
  const bool driven = pt.pile_type != 2;
  const bool cohesive_tip = code == 1 || code == 2 || code == 3 || code == 5 || code == 6;
  if (!driven || !cohesive_tip) return;
  if (std::fabs(e50) < sp(1.0e-14f)) {
    for (int unit : {REPORT_FILE, RUN_LOG})
      rec::out(unit,
               "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO "
               "ZERO, TR CURVE')");
    status = STATUS_TORQUE_CURVE_ZERO_E50;
    return;
  }
  if (std::fabs(ultimate) < sp(1.0e-14f)) {
    for (int unit : {REPORT_FILE, RUN_LOG})
      rec::out(unit,
               "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF COHESION AT TIP OF PILE IS EQUAL "
               "TO ZERO, TR CURVE')");
    status = STATUS_TORQUE_CURVE_ZERO_COHESION;
  }
}

}  // namespace

double torsion_bearing_factor(double phi) {
  const double t = std::tan(sp(0.7854f) + 0.5 * phi);
  return std::exp(sp(3.1416f) * std::tan(phi)) * (t * t);
}

void torque_rotation_curve(int prop, int mode, int& status) {
  const PileType& pt = pile_types(prop);
  const int nsect = pt.nsect;
  const double sign = mode == 1 ? -1.0 : 1.0;
  // 1. Labels and the shaft.
  constexpr std::string_view curve = "TORQUE-ROTATION CURVE";
  if (!start_shaft_march(prop, units_code, curve, status)) return;
  const double radius = axial_shaft.d_shaft / 2.0;
  // The rotations divide by the radius: a subnormal diameter whose half
  // rounds to 0 leaves no curve (and 0 would not scale the finite check).
  // A diameter of 0 or below was refused by start_shaft_march, so only that
  // radius of 0 is left here.
  if (!(radius > 0.0)) return refuse_non_finite_curve(prop, curve, status);

  // 2. Three curves per layer, no surface curves.
  auto& s = tz_curve_set;
  const int nl = soil_layers.nlayers;
  int c = 0;
  for (int l = 1; l <= nl; ++l) {
    const double top = soil_layers.layer_top(l);
    const double bottom = soil_layers.layer_bottom(l);
    const double depths[3] = {top, (top + bottom) * 0.5, bottom - 1.0};
    for (double d : depths) {
      ++c;
      s.tz_depth(c) = d;
      s.tz_code(c) = layer_soil_code(l);
      s.curve_no(c) = c;
      s.npoints(c) = TZ_POINTS_USED;
    }
  }
  s.ncurves = 3 * nl;

  // 3-5. Friction, shapes, and the tables of the negative run.
  form_tz_curve_values(prop, 1, status);
  if (status != 0) return;
  // A curve that leaves the range of the numbers is refused before any of
  // it is written.
  if (!tz_curves_finite(radius)) return refuse_non_finite_curve(prop, curve, status);
  if (mode == 1) write_tq_tables(prop, radius);

  // 6. Curves below the head.
  const double head = head_coordinate(prop);
  place_below_head(head);

  // 7. The torsional rigidity. Every section whose GJ at its top is zero
  // gets its text, and the curve is formed all the same: a tapered section
  // can be zero at its top and above zero wherever the march reads it. The
  // march itself ends the run where a rigidity it divides by is not above 0.
  form_rigidity_table(prop, true);
  for (int sec = 1; sec <= nsect; ++sec) {
    if (!(section_table(prop, sec).gj_top > GJ_ZERO)) {
      for (int unit : {REPORT_FILE, RUN_LOG})
        rec::out(unit, "(/,/,'       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO',/,/)");
    }
  }

  // 8. The tip check.
  tip_check(prop, mode, pt.length + head, status);
  if (status != 0) return;

  // 9. One march per tip rotation.
  const int n = pt.increments;
  const double length = pt.length;
  Arr1<double, MAX_LS_SCRATCH_ROWS> torque, rotation;
  double tip_rotation[TWIST_ROWS];
  int first_unclosed = 0;
  for (int j = 1; j <= TWIST_ROWS; ++j) {
    const double move = units_code == UNITS_ENGLISH
                            ? sp(TIP_MOVEMENTS_IN[j - 1])
                            : sp(TIP_MOVEMENTS_IN[j - 1]) * sp(0.0254f);
    const double q0 = move / radius;
    tip_rotation[j - 1] = q0;
    MarchOutcome outcome = MarchOutcome::closed;
    if (n >= 1) {
      outcome = march_to_head(n, length, 0.0, q0, radius, twist_work);
    } else {
      twist_work.p(1) = 0.0;
      twist_work.w(1) = q0;
    }
    if (outcome == MarchOutcome::zero_rigidity) {
      report_data_fault(status, STATUS_ZERO_TORSIONAL_RIGIDITY,
                        property_text(prop) + ": GJ IS NOT ABOVE 0 AT " +
                            rec::format("(1P,E12.4)", twist_work.fault_x) +
                            " BELOW THE HEAD: NO TORQUE-ROTATION CURVE");
      return;
    }
    if (outcome == MarchOutcome::unclosed && first_unclosed == 0)
      first_unclosed = twist_work.first_unclosed;
    const int head_node = (n >= 1 ? n : 0) + 1;
    torque(j) = twist_work.p(head_node);
    rotation(j) = twist_work.w(head_node);
  }
  if (!all_finite(&torque(1), TWIST_ROWS) || !all_finite(&rotation(1), TWIST_ROWS))
    return refuse_non_finite_curve(prop, curve, status);
  if (first_unclosed != 0) {
    for (int unit : {REPORT_FILE, RUN_LOG})
      rec::out(unit,
               "(/,29X,'**** WARNING ****',/,5X,'PILE PROPERTY',I3,': THE ROTATION OF INCREMENT',"
               "I4,' DID NOT CLOSE',/,5X,'WITHIN',I4,' TRIALS; THE LAST TRIAL IS KEPT')",
               prop, first_unclosed - 1, MAX_CLOSURE_TRIALS);
  }

  // 10. The summary and the rows.
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_CURVE_LOG,
           "(/,/,/,8X,'TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  MOM.')");
  rec::out(AXIAL_CURVE_LOG, "(9X,A3,'-',A3,11X,'RAD',14X,'RAD',9X,A3,'-',A3)", u(3), u(2), u(3),
           u(2));
  for (int j = 1; j <= TWIST_ROWS; ++j)
    rec::out(AXIAL_CURVE_LOG, "(E17.4,3E16.4)", sign * torque(j), sign * rotation(j),
             sign * tip_rotation[j - 1], sign * 0.0);
  ls_scratch.ls_count = TWIST_ROWS;
  for (int j = 1; j <= TWIST_ROWS; ++j) {
    ls_scratch.ls_top_load(j) = torque(j);
    ls_scratch.ls_top_movement(j) = rotation(j);
  }
}

}  // namespace orven
