// Load-settlement march of a pile property (generated load-settlement
// curve), the march it shares with the torque-rotation curves, and the
// axial load profile of a pile head.

#include "soil/load_settlement.h"

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "soil/axial_curves.h"

namespace orven {
namespace {

// Closure tolerance of the movement at the middle of an increment, in the
// length unit of the run (not converted).
const double MARCH_TOL = sp(1.0e-4f);

constexpr int UNITS_ENGLISH = 1;


// The march state is large and the solutions call the profile at every
// axial evaluation: one static state, no allocation.
MarchState march_work;

}  // namespace

MarchOutcome march_to_head(int n, double length, double tip_load, double tip_move,
                           double radius, MarchState& s) {
  const bool torsional = radius > 0.0;
  const double h = length / n;
  s.first_unclosed = 0;
  s.fault_x = 0.0;
  s.p(1) = tip_load;
  s.w(1) = tip_move;
  double x = length - 0.5 * h;
  double guess = tip_move;
  for (int m = 2; m <= n + 1; ++m) {
    const double rig = rigidity_at(x);
    // A zero rigidity makes every trial infinite and the closure never ends;
    // a torsional rigidity below zero would twist the shaft backwards.
    if (!(torsional ? rig > 0.0 : std::fabs(rig) > 0.0)) {
      s.fault_x = x;
      return MarchOutcome::zero_rigidity;
    }
    bool closed = false;
    for (int trial = 1; trial <= MAX_CLOSURE_TRIALS && !closed; ++trial) {
      const double t = side_resistance_at(x, torsional ? radius * guess : guess);
      double tr = t * axial_shaft.d_shaft * sp(3.1416f) * h;
      if (torsional) tr = tr * radius;
      s.p(m) = s.p(m - 1) + tr;
      s.w(m) = s.w(m - 1) + (s.p(m - 1) + 0.5 * tr) * h / rig;
      const double wmid =
          s.w(m - 1) + ((s.p(m - 1) + (s.p(m - 1) + s.p(m)) * 0.5) * 0.5) * 0.5 * h / rig;
      if (std::fabs(wmid - guess) <= MARCH_TOL)
        closed = true;
      else
        guess = wmid;
    }
    if (!closed && s.first_unclosed == 0) s.first_unclosed = m;
    x = x - h;
    guess = s.w(m);
  }
  return s.first_unclosed == 0 ? MarchOutcome::closed : MarchOutcome::unclosed;
}

namespace {

void write_tz_tables(int prop) {
  const auto& s = tz_curve_set;
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_CURVE_LOG, "(/,/,5X,'T-Z CURVES, PILE PROPERTY:',I3,/)", prop);
  rec::out(AXIAL_CURVE_LOG,
           "(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'Z Value')");
  rec::out(AXIAL_CURVE_LOG,
           "(10X,5X,3X,9X,5X,'(',A3,')',12X,'(',A3,')',11X,'(',A3,')')", u(1), u(4), u(1));
  for (int c = 1; c <= s.ncurves; ++c) {
    rec::out(AXIAL_CURVE_LOG, "(8X,I5,I11,E16.4)", s.curve_no(c), s.npoints(c), s.tz_depth(c));
    for (int i = 1; i <= TZ_POINTS_USED; ++i)
      rec::out(AXIAL_CURVE_LOG, "(40X,E17.4,E16.4)", s.tz_t(i, c), s.tz_z(i, c));
  }
}

void write_qw_table(int prop) {
  const auto& q = qw_curve;
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_CURVE_LOG, "(/,5X,'Q-W CURVE, PILE PROPERTY:',I3,/)", prop);
  rec::out(AXIAL_CURVE_LOG, "(9X,'Q Value',12X,'W Value')");
  rec::out(AXIAL_CURVE_LOG, "(10X,'(',A3,')',14X,'(',A3,')')", u(3), u(1));
  for (int i = 1; i <= TZ_POINTS_USED; ++i)
    rec::out(AXIAL_CURVE_LOG, "(E18.4,E19.4)", q.qw_q(i), q.qw_w(i));
}

void write_march_rows(int n, double length, double h, double sign, const MarchState& s) {
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_MARCH_LOG, "(/,5X,'  N  ','  DEPTH ',5X,'AXIAL LOAD',11X,'MOVEMENT')");
  rec::out(AXIAL_MARCH_LOG, "(13X,A3,12X,A3,16X,A3)", u(1), u(3), u(2));
  if (n < 1) return;  // no increments, no rows
  for (int m = 1; m <= n + 1; ++m)
    rec::out(AXIAL_MARCH_LOG, "(3X,I5,F10.3,2X,E15.7,5X,E15.7)", m, length - (m - 1) * h,
             sign * s.p(m), sign * s.w(m));
}

// A march whose increment did not settle within the bound on its trials
// keeps its last trial; the report says so once per curve.
void unclosed_warning(int prop, int increment) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit,
             "(/,29X,'**** WARNING ****',/,5X,'PILE PROPERTY',I3,': THE MOVEMENT OF INCREMENT',"
             "I4,' DID NOT CLOSE',/,5X,'WITHIN',I4,' TRIALS; THE LAST TRIAL IS KEPT')",
             prop, increment - 1, MAX_CLOSURE_TRIALS);
}

}  // namespace

void load_settlement_curve(int prop, int mode, int& status) {
  const bool pull = mode == 1;
  const double sign = pull ? -1.0 : 1.0;
  const PileType& pt = pile_types(prop);
  const int nsect = pt.nsect;
  constexpr std::string_view curve = "LOAD-SETTLEMENT CURVE";
  if (!start_shaft_march(prop, units_code, curve, status)) return;

  // 1-2. The t-z curves on the soil axis, printed with the pull run. A
  // curve that leaves the range of the numbers (a subnormal diameter, a huge
  // soil value) is refused before any of it is written.
  form_axial_tz_curves(prop, status);
  if (status != 0) return;
  if (!tz_curves_finite(0.0)) return refuse_non_finite_curve(prop, curve, status);
  if (pull) write_tz_tables(prop);

  // 3-5. Curves below the head, the axial rigidity and the tip curve.
  const double head = head_coordinate(prop);
  place_below_head(head);
  form_rigidity_table(prop, false);
  axial_shaft.d_tip = section_table(prop, nsect).diam_top;
  axial_shaft.a_tip = pull ? sp(1.0e-4f) : section_table(prop, nsect).area_bot;
  form_tip_curve(axial_tip_input(prop, pt.length + head, sp(0.88f)), status);
  if (status != 0) return;
  if (!tip_curve_finite()) return refuse_non_finite_curve(prop, curve, status);
  if (!pull) write_qw_table(prop);

  // 6-7. The march header and the tip movements.
  const double length = pt.length;
  const int n = pt.increments;
  const double h = length / n;
  if (pull) {
    rec::out(AXIAL_MARCH_LOG, "(/,5X,'T-Z CURVES, PILE PROPERTY:',I5,/)", prop);
    rec::out_list(AXIAL_MARCH_LOG, 9, 1, 9, n, h);
  }
  double tip_move[MARCH_ROWS];
  for (int j = 0; j < MARCH_ROWS; ++j)
    tip_move[j] = units_code == UNITS_ENGLISH ? sp(TIP_MOVEMENTS_IN[j])
                                  : sp(TIP_MOVEMENTS_IN[j]) * sp(0.0254f);
  if (sp(0.05f) * axial_shaft.d_shaft > tip_move[MARCH_ROWS - 1])
    tip_move[MARCH_ROWS - 1] = sp(0.05f) * axial_shaft.d_shaft;
  ls_scratch.ls_count = MARCH_ROWS;

  // 8. One march per tip movement; the rows are kept apart until the curve
  // is complete, so a fault leaves the tables as they were.
  Arr1<double, MAX_LS_SCRATCH_ROWS> top_load, top_move;
  double tip_load[MARCH_ROWS];
  int first_unclosed = 0;
  for (int j = 1; j <= MARCH_ROWS; ++j) {
    const double w = tip_move[j - 1];
    const double q = tip_load_at(w);
    tip_load[j - 1] = q;
    MarchOutcome outcome = MarchOutcome::closed;
    if (n >= 1) outcome = march_to_head(n, length, q, w, 0.0, march_work);
    else { march_work.p(1) = q; march_work.w(1) = w; }
    if (outcome == MarchOutcome::zero_rigidity) {
      report_data_fault(status, STATUS_ZERO_AXIAL_RIGIDITY,
                        property_text(prop) + ": THE AXIAL RIGIDITY E x AREA IS ZERO AT " +
                            rec::format("(1P,E12.4)", march_work.fault_x) +
                            " BELOW THE HEAD: NO LOAD-SETTLEMENT CURVE");
      return;
    }
    if (outcome == MarchOutcome::unclosed && first_unclosed == 0)
      first_unclosed = march_work.first_unclosed;
    // So is a march, before its rows are written.
    const int head_node = (n >= 1 ? n : 0) + 1;
    if (!all_finite(&march_work.p(1), head_node) || !all_finite(&march_work.w(1), head_node))
      return refuse_non_finite_curve(prop, curve, status);
    write_march_rows(n, length, h, sign, march_work);
    top_load(j) = march_work.p(head_node);
    top_move(j) = march_work.w(head_node);
  }
  if (first_unclosed != 0) unclosed_warning(prop, first_unclosed);

  // 9. The summary, the rows and the table.
  const auto& u = curve_unit_labels;
  rec::out(AXIAL_CURVE_LOG,
           "(/,/,/,8X,'TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  LOAD')");
  rec::out(AXIAL_CURVE_LOG, "(11X,A3,13X,A3,14X,A3,12X,A3)", u(3), u(2), u(2), u(3));
  for (int j = 1; j <= MARCH_ROWS; ++j)
    rec::out(AXIAL_CURVE_LOG, "(5X,E15.7,3E15.7)", sign * top_load(j), sign * top_move(j),
             sign * tip_move[j - 1], sign * tip_load[j - 1]);
  ls_scratch.ls_count = MARCH_ROWS;
  for (int j = 1; j <= MARCH_ROWS; ++j) {
    ls_scratch.ls_top_load(j) = top_load(j);
    ls_scratch.ls_top_movement(j) = top_move(j);
  }
  if (prop <= MAX_LS_TABLE_PROPERTIES) {
    for (int j = 1; j <= MARCH_ROWS; ++j) {
      const int p = pull ? 10 - j : 10 + j;
      ls_table.top_movement(p, prop) = sign * top_move(j);
      ls_table.top_load(p, prop) = sign * top_load(j);
      ls_table.tip_movement(p, prop) = sign * tip_move[j - 1];
      ls_table.tip_load(p, prop) = sign * tip_load[j - 1];
    }
  }
}

void axial_load_profile(int prop, double head_movement, int& range_flag) {
  const double w = head_movement;
  const PileType& pt = pile_types(prop);
  const double length = pt.length;
  const int n = pt.increments;
  const int np = ls_table_count;
  auto tm = [&](int p) { return ls_table.top_movement(p, prop); };
  auto wt_at = [&](int p) { return ls_table.tip_movement(p, prop); };

  range_flag = 0;
  if (np < 1 || n < 1) {
    range_flag = 1;
    return;
  }
  double wt;
  // The bracket of the corrections: (top movement, tip movement) at each end.
  double lo_top = 0.0, lo_tip = 0.0, hi_top = 0.0, hi_tip = 0.0;
  if (w < tm(1)) {
    range_flag = 1;
    wt = wt_at(1);
  } else if (w > tm(np)) {
    range_flag = 2;
    wt = wt_at(np);
  } else {
    int p = 0;
    for (int k = 2; k <= np; ++k)
      if (w < tm(k)) { p = k; break; }
    if (p == 0) {
      // w is the last top movement: its tip movement, bracketed by the last
      // segment.
      wt = wt_at(np);
      p = np >= 2 ? np : 0;
    } else {
      wt = wt_at(p - 1) + (w - tm(p - 1)) * (wt_at(p) - wt_at(p - 1)) / (tm(p) - tm(p - 1));
    }
    if (p >= 2) {
      lo_top = tm(p - 1);
      lo_tip = wt_at(p - 1);
      hi_top = tm(p);
      hi_tip = wt_at(p);
    }
  }

  MarchState& s = march_work;
  for (int correction = 0;; ++correction) {
    const double aw = std::fabs(wt);
    const double q = aw <= qw_curve.qw_w(1) ? 0.0 : tip_load_at(aw);
    // A zero rigidity cannot reach here: the load-settlement curve of the
    // same property ended the run. Leave the profile as it stands.
    if (march_to_head(n, length, q, aw, 0.0, s) == MarchOutcome::zero_rigidity) return;
    const double sign = wt > 0.0 ? 1.0 : -1.0;
    for (int m = 1; m <= n + 1; ++m) {
      const int k = n + 5 - m;
      axial_profile.movement(k) = sign * s.w(m);
      axial_profile.load(k) = sign * s.p(m);
    }
    const double wtop = sign * s.w(n + 1);
    if (range_flag != 0) return;
    const bool done = std::fabs(w) >= sp(1.0e-14f)
                          ? std::fabs((w - wtop) / w) <= sp(1.0e-4f)
                          : std::fabs(w - wtop) <= sp(1.0e-4f);
    if (done || correction == 10) return;
    if (w < wtop) {
      hi_top = wtop;
      hi_tip = wt;
    } else {
      lo_top = wtop;
      lo_tip = wt;
    }
    // A bracket of no width cannot place a correction: the last march stands.
    if (hi_top == lo_top) return;
    wt = lo_tip + (w - lo_top) * (hi_tip - lo_tip) / (hi_top - lo_top);
  }
}

}  // namespace orven
