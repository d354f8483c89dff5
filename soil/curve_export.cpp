// The curve data file: pile profiles, and the p-y, t-z and torque-twist
// springs at the stations of every pile group.

#include "soil/curve_export.h"

#include <cmath>
#include <span>
#include <string>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/axial_curves.h"
#include "soil/lookups.h"
#include "soil/printed_curves.h"
#include "soil/py_dispatch.h"

namespace orven {
namespace {

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) small-depth tolerance

// The t-z export writes its records with this value of pi, and stores it.
constexpr double EXPORT_PI = sp(3.1415927f);

// Records of one t-z or torque-twist station curve: 2 x 10 - 1 (the value
// that input section 1 puts into tz_export_points).
constexpr int AXIAL_RECORDS = 2 * TZ_POINTS_USED - 1;

// Block kinds: the third item of a block header.
constexpr int BLOCK_PROFILE = 0;
constexpr int BLOCK_PY = 1;
constexpr int BLOCK_TZ = 2;
constexpr int BLOCK_TQ = 3;

bool planar() { return analysis_type == 2; }

// ---- Records, formatted or unformatted ----------------------------------------

void put_ints(int form, int a, int b, int c) {
  if (form == 0)
    rec::out(CURVE_EXPORT_FILE, "(3I10)", a, b, c);
  else
    rec::out_unformatted(CURVE_EXPORT_FILE, a, b, c);
}

void put_ints(int form, int a, int b) {
  if (form == 0)
    rec::out(CURVE_EXPORT_FILE, "(3I10)", a, b);
  else
    rec::out_unformatted(CURVE_EXPORT_FILE, a, b);
}

// A station or interval record: its number and its coordinate.
void put_station(int form, int i, double x) {
  if (form == 0)
    rec::out(CURVE_EXPORT_FILE, "(I10,F10.4)", i, x);
  else
    rec::out_unformatted(CURVE_EXPORT_FILE, i, x);
}

void put_reals(int form, std::span<const double> v) {
  if (form == 0)
    rec::out(CURVE_EXPORT_FILE, "(1P,10X,6(1X,G15.8))", v);
  else
    rec::out_unformatted(CURVE_EXPORT_FILE, v);
}

void put_point(int form, int k, double y, double p) {
  if (form == 0)
    rec::out(CURVE_EXPORT_FILE, "(1P,I10,2(1X,G15.8))", k, y, p);
  else
    rec::out_unformatted(CURVE_EXPORT_FILE, k, y, p);
}

// The symmetric records of a curve whose pull side (negative movements)
// carries p_pull and whose push side carries p_push.
void put_symmetric(int form, const double* y, const double* p_pull, const double* p_push, int n) {
  int k = 0;
  for (int j = n; j >= 2; --j) put_point(form, ++k, -y[j - 1], -p_pull[j - 1]);
  for (int j = 1; j <= n; ++j) put_point(form, ++k, y[j - 1], p_push[j - 1]);
}

// ---- Half-curves ----------------------------------------------------------------

struct Curve {
  double y[MAX_PY_CURVE_POINTS];
  double p[MAX_PY_CURVE_POINTS];
};

void clear_curve(Curve& c) { c = Curve{}; }

// p of curve c (n points) at y: the line through points m - 1 and m, m the
// first point from 2 on with y(m) >= y (the first segment below point 1,
// the last one beyond point n). A curve of one point is constant, and a
// segment of no length gives its end value.
double curve_p_at(const Curve& c, int n, double y) {
  if (n <= 1) return c.p[0];
  int m = n;
  for (int k = 2; k <= n; ++k) {
    if (c.y[k - 1] >= y) {
      m = k;
      break;
    }
  }
  const double y0 = c.y[m - 2], y1 = c.y[m - 1];
  const double p0 = c.p[m - 2], p1 = c.p[m - 1];
  if (y1 - y0 == 0.0) return p1;
  return p0 + (y - y0) * (p1 - p0) / (y1 - y0);
}

// The two half-curves next to a station on one grid: that of the curve
// whose last y is the smaller (the current one on a tie), with the other
// curve's p interpolated and added at every grid point.
Curve merged(const Curve& above, const Curve& current, int n) {
  const bool grid_above = current.y[n - 1] > above.y[n - 1];
  const Curve& grid = grid_above ? above : current;
  const Curve& other = grid_above ? current : above;
  Curve out{};
  for (int j = 0; j < n; ++j) {
    out.y[j] = grid.y[j];
    out.p[j] = grid.p[j] + curve_p_at(other, n, grid.y[j]);
  }
  return out;
}

// ---- The one-node pseudo-pile of the p-y curves -----------------------------------

// Points of every exported p-y curve: the count of EXPORT_Y_VALUES when
// their list was read in this run (switch 1), else 0 (the generators'
// default points). A switch above 1 reads no values, and the table then
// holds those of an earlier run.
int export_point_count() {
  if (export_list1_switch != 1) return 0;
  return export_y_count > 0 ? export_y_count : 0;
}

// ---- t-z curve of one interval ----------------------------------------------------

// Soil-model code of the layer holding the midpoint xm: the first layer
// with xm above its bottom, layer 1 when there is none.
int midpoint_code(double xm) {
  for (int L = 1; L <= soil_layers.nlayers; ++L)
    if (xm < soil_layers.layer_bottom(L)) return layer_soil_code(L);
  return layer_soil_code(1);
}

struct IntervalCurve {
  int code;      // soil-model code of the midpoint's layer
  double phi;    // friction angle of the curve, degrees
  double d;      // section diameter at the midpoint
  bool shaped;   // false: no shape matched, the curve is zero
  Curve c;       // movement z in y, unit side resistance t in p (10 points)
};

// The t-z curve at midpoint xm of an interval of group g (slot 1 of the
// working t-z set), by the rules of the axial curves: input or estimated
// ultimate unit side friction, friction angle and shape. False when a
// status code stands in the word (stored before or by a lookup here).
bool interval_tz_curve(int prop, double xm, int& status, IntervalCurve& out) {
  if (status != 0) return false;
  auto& s = tz_curve_set;
  const int pile_type = pile_types(prop).pile_type;
  out.code = midpoint_code(xm);
  out.d = section_diameter_at(prop, xm);
  double x = xm;
  s.tz_code(1) = out.code;
  s.tmax(1) = side_friction_at(x, status);
  if (status != 0) return false;
  if (s.tmax(1) < sp(1.0e-10f)) {
    s.tmax(1) = pile_type == 2 ? drilled_side_estimate(out.code, x, s.tmax(1), status)
                               : driven_side_estimate(out.code, x, s.tmax(1), status);
    if (status != 0) return false;
  }
  s.tz_phi(1) = bphi_at(x, status) * 180.0 / sp(3.1416f);
  if (status != 0) return false;
  out.phi = s.tz_phi(1);
  clear_curve(out.c);
  // A curve that matches no shape (a user-curve layer of a drilled shaft at
  // a friction angle of exactly 1 degree) has no side resistance here: the
  // station carries the other half alone.
  out.shaped = tz_shape_of(out.code, pile_type, out.phi) != TzShape::none;
  if (!out.shaped) return true;
  fill_tz_shape(1, pile_type);
  for (int k = 1; k <= TZ_POINTS_USED; ++k) {
    out.c.y[k - 1] = s.tz_z(k, 1);
    out.c.p[k - 1] = s.tz_t(k, 1);
  }
  return true;
}

// The station curve from the half-curve of the interval above it (kept)
// and the current one.
void station_from_halves(Curve& station, const Curve& half, int previous_below_ground, int n) {
  if (previous_below_ground == 0)
    station = half;
  else
    station = merged(station, half, n);
}

// The t-z (torsional false) or torque-twist (torsional true) block.
void export_axial_block(int g, int& status, bool torsional) {
  const int form = unformatted_export_switch;
  const PileGroup& pg = pile_table(g);
  const int prop = pg.pile_prop;
  const double dz = pile_types(prop).length / nsta;
  const int n = TZ_POINTS_USED;
  run_options_state.current_pile = g;  // the section lookups measure from g's head

  set_shaft_diameter(prop);
  Curve station{}, kept{};
  int below_ground = 0;
  bool kept_shaped = false;  // the kept half-curve has a shape
  put_ints(form, g, nsta + 1, torsional ? BLOCK_TQ : BLOCK_TZ);

  // Tip inputs from the last interval's curve, when it was made.
  bool have_tip_inputs = false;
  int tip_code = 0;
  double tip_phi = 0.0;
  bool ended = false;  // a status code has ended the block's work

  double X = pg.cor_x;
  for (int i = 1; i <= nsta + 1; ++i, X = X + dz) {
    const int previous = below_ground;
    below_ground = 0;
    station = kept;
    const bool above_shaped = kept_shaped;
    clear_curve(kept);
    kept_shaped = false;
    put_station(form, i, X);
    const double xm = X + dz / 2.0;
    if (xm - pg.ground - pg.vert < SMALL_DEPTH || ended) {
      put_ints(form, 0, 0);
      continue;
    }

    if (i <= nsta) {
      IntervalCurve ic;
      if (!interval_tz_curve(prop, xm, status, ic)) {
        ended = true;
        put_ints(form, 0, 0);
        continue;
      }
      if (i == nsta) {
        have_tip_inputs = true;
        tip_code = ic.code;
        tip_phi = ic.phi;
      }
      Curve half{};
      if (!torsional) {
        const double scale = ic.d * EXPORT_PI * dz;
        for (int k = 0; k < n; ++k) {
          half.y[k] = ic.c.y[k];
          half.p[k] = ic.c.p[k] * 0.5 * scale;
        }
      } else {
        shared_consts.pi = EXPORT_PI;
        const double scale = ic.d * shared_consts.pi * dz * (ic.d * 0.5);
        const double radius = ic.d * 0.5;
        for (int k = 0; k < n; ++k) {
          // A section of no diameter has no torsional spring.
          half.y[k] = radius != 0.0 ? ic.c.y[k] / radius : 0.0;
          half.p[k] = ic.c.p[k] * 0.5 * scale;
        }
      }
      // A half without a shape adds nothing; a station next to it carries
      // its other half alone.
      if (ic.shaped) station_from_halves(station, half, previous != 0 && above_shaped ? 1 : 0, n);
      kept = half;
      kept_shaped = ic.shaped;
      below_ground = 1;
      put_ints(form, 1, AXIAL_RECORDS);
      if (!torsional) shared_consts.pi = EXPORT_PI;
      put_symmetric(form, station.y, station.p, station.p, n);
      continue;
    }

    // The tip station: the half-curve of the last interval, and in the t-z
    // block the tip's q-w curve on the push side. The tip curve is built
    // here, for this group, also when the last interval's midpoint lies
    // above the ground (its inputs then come from that midpoint).
    if (torsional) {
      if (status != 0) {
        put_ints(form, 0, 0);
        continue;
      }
      put_ints(form, 1, AXIAL_RECORDS);
      put_symmetric(form, station.y, station.p, station.p, n);
      continue;
    }
    if (status != 0) {
      put_ints(form, 0, 0);
      continue;
    }
    if (!have_tip_inputs) {
      const double xm_last = X - dz + dz / 2.0;
      tip_code = midpoint_code(xm_last);
      tip_phi = bphi_at(xm_last, status) * 180.0 / sp(3.1416f);
      if (status != 0) {
        put_ints(form, 0, 0);
        continue;
      }
    }
    const int last = pile_types(prop).nsect;
    axial_shaft.d_tip = section_table(prop, last).diam_bot;
    axial_shaft.a_tip = section_table(prop, last).area_bot;
    TipCurveInput tip;
    tip.pile_type = pile_types(prop).pile_type;
    tip.x = X;
    tip.code = tip_code;
    tip.sand_exponent_phi = tip_phi;
    tip.seventh_sand_ratio = sp(0.83f);
    form_tip_curve(tip, status);
    if (status != 0) {
      put_ints(form, 0, 0);
      continue;
    }
    put_ints(form, 1, AXIAL_RECORDS);
    shared_consts.pi = EXPORT_PI;
    double push[TZ_POINTS_USED];
    if (previous != 0 && above_shaped) {
      for (int k = 0; k < n; ++k) push[k] = station.p[k] + tip_load_at(station.y[k]);
      put_symmetric(form, station.y, station.p, push, n);
    } else {
      // No side half-curve (the last interval lies above the ground, or its
      // curve has no shape): the tip curve on its own movements, with no
      // pull resistance.
      double w[TZ_POINTS_USED], pull[TZ_POINTS_USED] = {};
      for (int k = 0; k < n; ++k) {
        w[k] = qw_curve.qw_w(k + 1);
        push[k] = qw_curve.qw_q(k + 1);
      }
      put_symmetric(form, w, pull, push, n);
    }
  }
}

}  // namespace

void write_curve_file_header() {
  put_ints(unformatted_export_switch, npiles, analysis_type, units_code);
}

void write_curve_header(double x, int& flag, int code, int n, int form) {
  flag = x >= SMALL_DEPTH ? 1 : 0;
  put_ints(form, flag, flag == 1 ? n : 0, code);
}

void write_curve_records(const double* y, const double* p, int n, int form) {
  put_symmetric(form, y, p, p, n);
}

void export_pile_profile(int& g, int& status) {
  (void)status;  // the profile's lookups store no code
  const int form = unformatted_export_switch;
  const PileGroup& pg = pile_table(g);
  const int prop = pg.pile_prop;
  const double length = pile_types(prop).length;
  const double dz = length / nsta;
  const double x0 = pg.cor_x;
  const double pi = shared_consts.pi;

  put_ints(form, g, nsta, BLOCK_PROFILE);
  put_reals(form, std::span<const double>(&length, 1));
  if (planar()) {
    const double head[2] = {pg.cor_x, pg.cor_y};
    put_reals(form, head);
    const double t = pi * 0.5 - pg.slope;
    const double row1[2] = {std::cos(t), std::sin(t)};
    const double row2[2] = {-std::sin(t), std::cos(t)};
    put_reals(form, row1);
    put_reals(form, row2);
  } else {
    const double head[3] = {pg.cor_x, pg.cor_y, pg.cor_z};
    put_reals(form, head);
    const double a = pg.alpha, b = pg.beta;
    const double row1[3] = {std::sin(b), std::cos(a) * std::cos(b), std::sin(a) * std::cos(b)};
    const double row2[3] = {-std::cos(b), std::cos(a) * std::sin(b), std::sin(a) * std::sin(b)};
    const double row3[3] = {0.0, -std::sin(a), std::cos(a)};
    put_reals(form, row1);
    put_reals(form, row2);
    put_reals(form, row3);
  }

  // The section lookups measure the midpoint from group g's own head.
  run_options_state.current_pile = g;
  for (int i = 1; i <= nsta; ++i) {
    const double xm = x0 + (i - 0.5) * dz;
    put_station(form, i, xm);
    if (planar()) {
      const double v[4] = {section_diameter_at(prop, xm), section_area_at(prop, xm),
                           section_iz_at(prop, xm), section_e_at(prop, xm)};
      put_reals(form, v);
    } else {
      const double v[6] = {section_diameter_at(prop, xm), section_area_at(prop, xm),
                           section_iz_at(prop, xm),       section_iy_at(prop, xm),
                           section_e_at(prop, xm),        section_gj_at(prop, xm)};
      put_reals(form, v);
    }
  }
}

void export_py_curves(int& g, int& status) {
  const int form = unformatted_export_switch;
  const PileGroup& pg = pile_table(g);
  int prop = pg.pile_prop;
  const double dz = pile_types(prop).length / nsta;

  curve_mode = 1;
  soil_layers.nlayers = soil_layer_count;
  nnodes = 1;
  run_options_state.current_pile = g;
  input_control_state.py_group = g;
  py_curve_points = export_point_count();
  const int n = py_curve_points > 0 ? py_curve_points : 17;

  put_ints(form, g, nsta + 1, BLOCK_PY);
  Curve kept{}, station{};
  int previous_below_ground = 0;
  export_below_ground = 0;

  // A curve that is not finite at an export deflection (a huge one on the
  // linear branch of a criterion) is a value the curve data file cannot
  // hold: from its station on, the block's stations get no points, and the
  // run ends with the fault, as the t-z blocks do on a fault of theirs.
  bool failed = false;
  double X = pg.cor_x;
  for (int i = 1; i <= nsta + 1; ++i, X = X + dz) {
    if (failed) {
      put_station(form, i, X);
      put_ints(form, 0, 0, export_soil_code);
      continue;
    }
    previous_below_ground = export_below_ground;
    export_below_ground = 0;
    for (int j = 1; j <= n; ++j) py_curve_buffer.y(j) = py_curve_buffer.p(j) = 0.0;
    station = kept;
    clear_curve(kept);
    put_station(form, i, X);
    export_depth = X;

    if (i <= nsta) {
      const double xm = X + dz / 2.0;
      place_curve_node(prop, xm);
      assign_curve_node_layer(xm);
      py_dispatch(prop, status);
      Curve half{};
      for (int j = 1; j <= n; ++j) {
        half.y[j - 1] = py_curve_buffer.y(j);
        half.p[j - 1] = py_curve_buffer.p(j) * dz * 0.5;
        if (!failed && !all_finite({half.y[j - 1], half.p[j - 1]})) {
          failed = true;
          std::string x = rec::format("(1P,E12.4)", X);
          x.erase(0, x.find_first_not_of(' '));
          const std::string at = "PILE GROUP " + std::to_string(g) + " AT X " + x +
                                 ", EXPORT Y VALUE " + std::to_string(j) + " OF THE FIRST LIST";
          if (status == 0)
            report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                              "SECTION 17 (CURVE DATA FILE OPTIONS): THE P-Y CURVE OF " + at +
                                  " IS NOT A FINITE NUMBER: NO POINTS ARE EXPORTED FROM THERE");
        }
      }
      if (failed) {
        put_ints(form, 0, 0, export_soil_code);
        continue;
      }
      kept = half;
      station_from_halves(station, half, previous_below_ground, n);
    } else {
      // The tip station carries the lower half of the last interval; it has
      // a spring when the tip lies below the ground surface.
      export_depth = X - pg.ground - pg.vert;
    }

    int flag = 0;
    write_curve_header(export_depth, flag, export_soil_code, 2 * n - 1, form);
    if (flag == 1) write_curve_records(station.y, station.p, n, form);
  }
}

void export_tz_curves(int& g, int& status) { export_axial_block(g, status, false); }

void export_tq_curves(int& g, int& status) { export_axial_block(g, status, true); }

}  // namespace orven
