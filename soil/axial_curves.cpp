// t-z and q-w load-transfer curves: the input-curve lookups, the five t-z
// shapes, the estimate rules of the ultimate unit side friction, the tip
// curve, and the two rebuilds that the pile solutions call.

#include "soil/axial_curves.h"

#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"
#include "core/tables/soil.h"
#include "soil/lookups.h"

namespace orven {
namespace {

// Values of the shared units_code: 1 takes every English branch below, and inch_movement, the
// driven-sand shape and beta_of_depth send any other value to their metric branch; the explicit SI
// tests in the estimate rules and the drilled tip fallback accept 2 only, so other codes get
// neither branch there.
constexpr int UNITS_ENGLISH = 1;
constexpr int UNITS_SI = 2;

// The small-depth tolerance of the shared constants (exact): two soil points
// closer than this are a layer interface.
constexpr double SMALL_DEPTH_TOL = 1.0E-6;

// Literal movements of the shapes are inches; other units store them in
// metres.
double inch_movement(float inches) {
  // English keeps the literal inches; any other code scales by 0.0254, e.g. a 0.05 in movement
  // becomes 0.00127.
  return units_code == UNITS_ENGLISH ? sp(inches) : sp(inches) * sp(0.0254f);
}

// Soil codes by group: clay below 4 and 10, 11; rock 6, 9; sand 4, 8. Codes 5 and 7 belong to
// none, so the estimate rules treat 7 on its own and leave 5 at its input value.
bool is_clay_code(int code) { return code < 4 || code == 10 || code == 11; }
bool is_rock_code(int code) { return code == 6 || code == 9; }
bool is_sand_code(int code) { return code == 4 || code == 8; }

// ---- Lookups of the input curves -------------------------------------------

enum class InputCurve { side_friction, tip_resistance, phi };

// Writes the warning block to both the report file and the run log and sets a status of its own
// for each input curve, so callers can tell which lookup ran past the data.
void beyond_warning(InputCurve which, double x, int n, int& status) {
  switch (which) {
    case InputCurve::side_friction: {
      // The last soil depth goes into the listing when the table has a point; with none it lists
      // 0.
      const double last = n >= 1 ? soil_curve_table.points(n, SOIL_CURVE_DEPTH) : 0.0;
      rec::out_list(REPORT_FILE, x, n, last);
      for (int unit : {REPORT_FILE, RUN_LOG})
        rec::out(unit,
                 "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,' IS BEYOND THE EXTENT "
                 "OF',/,5X,'THE INPUT MAX. LOAD TRANSFER')",
                 x);
      status = STATUS_BEYOND_SIDE_FRICTION_CURVE;
      break;
    }
    case InputCurve::tip_resistance:
      for (int unit : {REPORT_FILE, RUN_LOG})
        rec::out(unit,
                 "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT "
                 "OF',/,5X,'THE INPUT MAX. LOAD TRANSFER')",
                 x);
      status = STATUS_BEYOND_TIP_RESISTANCE_CURVE;
      break;
    case InputCurve::phi:
      for (int unit : {REPORT_FILE, RUN_LOG})
        rec::out(unit,
                 "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT "
                 "OF',/,5X,'THE INPUT STRENGTH CURVE, BPHI')",
                 x);
      status = STATUS_BEYOND_AXIAL_PHI_CURVE;
      break;
  }
}

// Linear on the soil points, extrapolating the first segment above the
// first depth, the mean of the two values at a segment shorter than the
// small-depth tolerance (a layer interface).
double input_curve_at(InputCurve which, int column, double x, int& status) {
  // The points are indexed from 1 and the loop takes the first depth from the second on that lies
  // below x, so x above d(2), even above d(1), uses the first segment; e.g. depths 0, 10, 20 and
  // values 1, 3, 5 give 4 at x = 15 and 0 at x = -5.
  const auto& t = soil_curve_table;
  const int n = t.soil_curve_count;
  auto d = [&](int i) { return t.points(i, SOIL_CURVE_DEPTH); };
  auto v = [&](int i) { return t.points(i, column); };
  int i = 0;
  for (int k = 2; k <= n; ++k)
    if (x < d(k)) { i = k; break; }
  // No bracketing point: x at or past the last depth, or fewer than two points. Exactly the last
  // depth returns its value; anything else warns and returns 0 with status set.
  if (i == 0) {
    if (n >= 1 && x == d(n)) return v(n);
    beyond_warning(which, x, n, status);
    return 0.0;
  }
  // Two depths within the tolerance mark an interface; averaging their values avoids dividing by a
  // near-zero span.
  if (d(i) - d(i - 1) < SMALL_DEPTH_TOL) return (v(i - 1) + v(i)) * 0.5;
  return v(i - 1) + (x - d(i - 1)) * (v(i) - v(i - 1)) / (d(i) - d(i - 1));
}

// ---- t-z shapes ---------------------------------------------------------------

constexpr float CLAY_DRIVEN_Z_IN[10] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f,
                                        0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
// The same movements in metres, as the table stores them.
constexpr float CLAY_DRIVEN_Z_M[10] = {0.0f,      0.000254f, 0.000508f, 0.001016f, 0.001524f,
                                       0.002032f, 0.003048f, 0.004064f, 0.0127f,   0.254f};
// Ratios of tmax paired point by point with CLAY_DRIVEN_Z_IN or _M: the peak of 1.0 at the sixth
// point then falls back to 0.93.
constexpr float CLAY_DRIVEN_T[10] = {0.0f, 0.18f, 0.38f, 0.79f, 0.97f,
                                     1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
// Only the entries from the second on are read; tz_sand_driven sets the first point to zero
// itself.
constexpr float SAND_DRIVEN_Z_IN[10] = {0.0f,  0.01f, 0.02f, 0.04f, 0.06f,
                                        0.08f, 0.12f, 0.16f, 0.5f,  2.5f};
// Ratios of the shaft diameter shared by the drilled clay and drilled sand shapes.
constexpr float DRILLED_Z_D[10] = {0.0f,   0.001f, 0.002f, 0.003f, 0.005f,
                                   0.006f, 0.008f, 0.012f, 0.016f, 0.1f};
constexpr float CLAY_DRILLED_T[10] = {0.0f,   0.51f,  0.72f,  0.9f, 0.925f,
                                      0.945f, 0.955f, 0.925f, 0.9f, 0.835f};
constexpr float SAND_DRILLED_T[10] = {0.0f, 0.335f, 0.58f,  0.72f, 0.86f,
                                      0.91f, 0.95f, 0.965f, 0.96f, 0.95f};
constexpr float USER_DRIVEN_Z_D[10] = {0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f,
                                       0.01f, 0.02f,  0.03f,   0.05f,   0.1f};
constexpr float USER_DRIVEN_T[10] = {0.0f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f};

// movement = ratio x D_SHAFT, t = ratio x TMAX.
void diameter_shape(int c, const float (&z_d)[10], const float (&t_t)[10]) {
  // Reads one entry per used point, so TZ_POINTS_USED must not exceed the ten entries; tmax(c)
  // must already hold the curve's value. E.g. D = 0.6 and ratio 0.005 give z = 0.003; tmax 50 with
  // ratio 0.925 gives t = 46.25.
  auto& s = tz_curve_set;
  for (int i = 1; i <= TZ_POINTS_USED; ++i) {
    s.tz_z(i, c) = sp(z_d[i - 1]) * axial_shaft.d_shaft;
    s.tz_t(i, c) = sp(t_t[i - 1]) * s.tmax(c);
  }
}

// ---- Estimate rules --------------------------------------------------------

// beta of the drilled sand rule at a depth z below the ground surface.
double beta_of_depth(double z) {
  // Generic units have no foot conversion of their own: they take the SI one,
  // as the shapes take the SI branch.
  double zf = units_code == UNITS_ENGLISH ? z / 12.0 : z / sp(0.3048f);
  // The floor keeps sqrt from a negative value when the point lies above the ground surface.
  if (zf < sp(1.0e-7f)) zf = sp(1.0e-7f);
  // Clamped to 0.25..1.2: zf = 4 gives 1.23, capped at 1.2; zf = 25 gives 0.825; zf = 100 gives
  // 0.15, raised to 0.25.
  double beta = 1.5 - sp(0.135f) * std::sqrt(zf);
  if (beta > sp(1.2f)) beta = sp(1.2f);
  if (beta < 0.25) beta = 0.25;
  return beta;
}

// ---- Tip curve -----------------------------------------------------------------

constexpr float QW_DEFAULT_W_IN[10] = {0.0f, 0.0001f, 0.005f, 0.01f, 0.05f,
                                       0.1f, 0.2f,    0.4f,   0.8f,  5.0f};
constexpr float QW_DRIVEN_USER_W_D[10] = {0.0f, 0.002f, 0.013f, 0.042f, 0.073f,
                                          0.1f, 0.12f,  0.15f,  0.18f,  0.2f};
constexpr float QW_DRIVEN_USER_Q[10] = {0.0f, 0.25f, 0.5f, 0.75f, 0.9f,
                                        1.0f, 1.0f,  1.0f, 1.0f,  1.0f};
// Movement ratios shared by the drilled sand and drilled clay tip shapes.
constexpr float QW_DRILLED_W_D[10] = {0.0f,  0.005f, 0.01f, 0.015f, 0.025f,
                                      0.03f, 0.04f,  0.05f, 0.07f,  0.1f};
constexpr float QW_DRILLED_CLAY_Q[10] = {0.0f, 0.395f, 0.56f, 0.7f,  0.865f,
                                         0.9f, 0.95f,  0.97f, 0.98f, 0.99f};
// The seventh ratio (0.88 here) is the caller's: some builds use 0.83.
constexpr float QW_DRILLED_SAND_Q[10] = {0.0f,  0.2f,   0.345f, 0.485f, 0.64f,
                                         0.73f, 0.88f,  1.015f, 1.195f, 1.46f};

// W = ratio x D_SHAFT, Q = ratio x QMAX, with the given seventh Q ratio.
void table_tip_shape(const float (&w_d)[10], const float (&q_q)[10], double seventh) {
  // Overwrites every used point, the first included, so any default movements set before are lost;
  // q.qmax must be set first. E.g. qmax 200 and ratio 0.56 give Q = 112.
  auto& q = qw_curve;
  for (int i = 1; i <= TZ_POINTS_USED; ++i) {
    q.qw_w(i) = sp(w_d[i - 1]) * axial_shaft.d_shaft;
    q.qw_q(i) = (i == 7 ? seventh : sp(q_q[i - 1])) * q.qmax;
  }
}

// Sand-type tips: 4 and every code above 6 except 10, so 7, 8, 9, 11 and higher. Code 5 is not one
// and gets its own driven branch in form_tip_curve.
bool is_sand_type_tip(int code) { return code == 4 || (code > 6 && code != 10); }

void tip_warning(std::string_view layout) {
  for (int unit : {REPORT_FILE, RUN_LOG}) rec::out(unit, layout);
}

}  // namespace

// ---- Lookups ---------------------------------------------------------------------

double side_friction_at(double x, int& status) {
  // Each lookup reads its own column of soil_curve_table against depth; past the last depth it
  // returns 0 and sets that curve's status, which callers test before going on.
  return input_curve_at(InputCurve::side_friction, SOIL_CURVE_SIDE_FRICTION, x, status);
}

double tip_resistance_at(double x, int& status) {
  return input_curve_at(InputCurve::tip_resistance, SOIL_CURVE_TIP_RESISTANCE, x, status);
}

double bphi_at(double x, int& status) {
  return input_curve_at(InputCurve::phi, SOIL_CURVE_PHI, x, status);
}

// Labels are kept three characters wide, hence the leading space in " M."; every non-English code
// gets the metric labels.
void set_curve_units(int units) {
  if (units == UNITS_ENGLISH) {
    curve_unit_labels(1).set("IN.");
    curve_unit_labels(2).set("IN.");
    curve_unit_labels(3).set("LBS");
    curve_unit_labels(4).set("PSI");
  } else {
    curve_unit_labels(1).set(" M.");
    curve_unit_labels(2).set(" M.");
    curve_unit_labels(3).set("KN.");
    curve_unit_labels(4).set("KPA");
  }
}

// ---- Shapes ----------------------------------------------------------------------

void tz_clay_driven(int c) {
  // Movements are fixed values, not scaled by the diameter; only t follows tmax.
  auto& s = tz_curve_set;
  const bool english = units_code == UNITS_ENGLISH;
  for (int i = 1; i <= TZ_POINTS_USED; ++i) {
    s.tz_z(i, c) = english ? sp(CLAY_DRIVEN_Z_IN[i - 1]) : sp(CLAY_DRIVEN_Z_M[i - 1]);
    s.tz_t(i, c) = sp(CLAY_DRIVEN_T[i - 1]) * s.tmax(c);
  }
}

void tz_sand_driven(int c) {
  auto& s = tz_curve_set;
  // A non-positive tmax would put z/tmax at a division by zero in the hyperbola, so it is raised
  // to 0.001.
  if (s.tmax(c) <= sp(1.0e-15f)) s.tmax(c) = sp(0.001f);
  // tz_phi is in degrees here: form_tz_curve_values converts it before calling fill_tz_shape. k
  // rises between plateaus, e.g. phi 30 gives 6000 + 2 x 1333.3 = 8666.6 and phi 33 gives 12000.
  const double phi = s.tz_phi(c);
  double k;
  if (phi <= 28.0)
    k = 6000.0;
  else if (phi <= 31.0)
    k = 6000.0 + (phi - 28.0) * sp(1333.3f);
  else if (phi <= 32.0)
    k = 10000.0;
  else if (phi <= 34.0)
    k = 10000.0 + (phi - 32.0) * 2000.0;
  else if (phi <= 35.0)
    k = 14000.0;
  else if (phi <= 38.0)
    k = 14000.0 + (phi - 35.0) * sp(1333.3f);
  else
    k = 18000.0;
  const bool english = units_code == UNITS_ENGLISH;
  if (english) k = k / 144.0;
  s.tz_z(1, c) = 0.0;
  s.tz_t(1, c) = 0.0;
  // Hyperbola with initial slope k tending to tmax: English k 12000/144 = 83.33, tmax 1, z 0.01
  // give t = 0.01/(0.012 + 0.01) = 0.4545.
  for (int i = 2; i <= TZ_POINTS_USED; ++i) {
    const double z = sp(SAND_DRIVEN_Z_IN[i - 1]);
    if (english) {
      s.tz_t(i, c) = z / (1.0 / k + z / s.tmax(c));
      s.tz_z(i, c) = z;
    } else {
      // The formula keeps z in inches and tmax is rescaled by 20.88 on entry and exit; the stored
      // movement is converted to metres.
      s.tz_t(i, c) = (z / (1.0 / k + z / (sp(20.88f) * s.tmax(c)))) / sp(20.88f);
      s.tz_z(i, c) = z * sp(0.0254f);
    }
  }
}

void tz_clay_drilled(int c) { diameter_shape(c, DRILLED_Z_D, CLAY_DRILLED_T); }
void tz_sand_drilled(int c) { diameter_shape(c, DRILLED_Z_D, SAND_DRILLED_T); }
void tz_user_layer_driven(int c) { diameter_shape(c, USER_DRIVEN_Z_D, USER_DRIVEN_T); }

// phi_deg is the curve's tz_phi in degrees. Code 5 on a drilled pile splits on 1 degree; exactly
// 1.0 gives none, which fill_tz_shape builds as drilled clay.
TzShape tz_shape_of(int code, int pile_type, double phi_deg) {
  const bool drilled = pile_type == 2;
  if (code == 5) {
    if (!drilled) return TzShape::user_layer_driven;
    if (phi_deg > 1.0) return TzShape::sand_drilled;
    if (phi_deg < 1.0) return TzShape::clay_drilled;
    return TzShape::none;
  }
  // Codes 7 and 8 join sand 4 here, though the estimate rules treat 7 as sand plus cohesion.
  if (code == 4 || code == 7 || code == 8)
    return drilled ? TzShape::sand_drilled : TzShape::sand_driven;
  // 1, 2, 3 (any code below 4), 6, 9, 10, 11, and codes no row names, which
  // the engine evaluates as soft clay everywhere.
  return drilled ? TzShape::clay_drilled : TzShape::clay_driven;
}

// Reads tz_code and tz_phi of curve c, so both and tmax must be set before.
void fill_tz_shape(int c, int pile_type) {
  switch (tz_shape_of(tz_curve_set.tz_code(c), pile_type, tz_curve_set.tz_phi(c))) {
    case TzShape::clay_driven: tz_clay_driven(c); break;
    case TzShape::sand_driven: tz_sand_driven(c); break;
    case TzShape::sand_drilled: tz_sand_drilled(c); break;
    case TzShape::user_layer_driven: tz_user_layer_driven(c); break;
    case TzShape::clay_drilled:
    case TzShape::none: tz_clay_drilled(c); break;
  }
}

// ---- Estimate rules --------------------------------------------------------------

double driven_side_estimate(int code, double& x, double input_value, int& status) {
  // Each failed lookup returns the unchanged input value with status left set;
  // form_tz_curve_values then stops.
  const double g = avg_unit_weight(x, status);
  if (status != 0) return input_value;
  const double phi = soil_phi_at(x, status);
  if (status != 0) return input_value;
  // The overburden depth z is measured from the ground surface; a point at
  // the surface is taken 1.0 below it.
  const double ground = ground_surface();
  // x is a reference: a point at or above the surface moves to 1.0 below it, so the strength is
  // read there, e.g. surface 0 and x = 0 give x = 1, z = 1. The caller passes a local copy, so the
  // curve's depth stays.
  double z = x - ground;
  if (z < sp(1.0e-10f)) {
    x = ground + 1.0;
    z = 1.0;
  }
  const double c = soil_strength_at(x, status);
  if (status != 0) return input_value;
  double psi = c / z / g;
  // A zero strength over a zero unit weight gives 0/0: that is a psi of
  // zero, raised like any small value (alpha x c is then 0).
  if (!(psi >= sp(1.0e-10f))) psi = sp(1.0e-10f);
  // psi = c/(z g); psi 0.25 gives alpha 1.0 and psi 16 gives 0.5/2 = 0.25. Under each unit's
  // strength threshold a low alpha is reset to 1; codes other than 1 and 2 keep it.
  double alpha = psi <= 1.0 ? 0.5 / std::sqrt(psi) : 0.5 / std::pow(psi, 0.25);
  if (units_code == UNITS_ENGLISH) {
    if (alpha < 0.5 && c < sp(3.47f)) alpha = 1.0;
  } else if (units_code == UNITS_SI) {
    if (alpha < 0.5 && c < 24.0) alpha = 1.0;
  }
  // Groups are tested in order, so code 7 reaches its sum only after clay, rock and sand fail;
  // code 5 and codes no group names return the input value.
  if (is_clay_code(code)) return alpha * c;
  if (is_rock_code(code)) return sp(0.1f) * c;
  const double sand = sp(0.8f) * g * z * std::tan(phi - sp(0.087f));
  if (is_sand_code(code)) return sand;
  if (code == 7) return sand + alpha * c;
  return input_value;
}

double drilled_side_estimate(int code, double x, double input_value, int& status) {
  // Strength is read first for every code, so its failure ends the sand rule too.
  const double c = soil_strength_at(x, status);
  if (status != 0) return input_value;
  if (is_clay_code(code)) return sp(0.55f) * c;
  if (is_rock_code(code)) return sp(0.1f) * c;
  if (is_sand_code(code) || code == 7) {
    const double g = avg_unit_weight(x, status);
    if (status != 0) return input_value;
    soil_phi_at(x, status);  // for its status only
    if (status != 0) return input_value;
    // z is not moved to 1.0 as in the driven rule; only beta_of_depth floors its own copy.
    const double z = x - ground_surface();
    const double sand = beta_of_depth(z) * g * z;
    return code == 7 ? sand + sp(0.55f) * c : sand;
  }
  return input_value;
}

// ---- Tip curve --------------------------------------------------------------------

int tip_layer_code(double x) {
  // Takes the first layer whose bottom lies below x; a depth past every bottom takes the last
  // layer's code.
  const int n = soil_layers.nlayers;
  for (int l = 1; l <= n; ++l)
    if (x < soil_layers.layer_bottom(l)) return layer_soil_code(l);
  return layer_soil_code(n);
}

// phi arrives in radians and 57.296 turns it into degrees; the factor is 8 up to 20 and then rises
// linearly to 12, 20, 40 and 50 at 25, 30, 35 and 40, e.g. 32 gives 20 + 2 x 4 = 28.
double tip_bearing_factor(double phi) {
  const double f = phi * sp(57.296f);
  if (f <= 20.0) return 8.0;
  if (f <= 25.0) return 8.0 + (f - 20.0) * 4.0 / 5.0;
  if (f <= 30.0) return 12.0 + (f - 25.0) * 8.0 / 5.0;
  if (f <= 35.0) return 20.0 + (f - 30.0) * 20.0 / 5.0;
  if (f <= 40.0) return 40.0 + (f - 35.0) * 10.0 / 5.0;
  return 50.0;
}

void form_tip_curve(const TipCurveInput& tip, int& status) {
  auto& q = qw_curve;
  const double x = tip.x;
  const double a_tip = axial_shaft.a_tip;
  const bool drilled = tip.pile_type == 2;
  int code = tip.code;

  // Lookups run in this order and each failure returns at once, leaving qw_curve with only what
  // was set so far.
  const double e50 = soil_e50_at(x);
  const double c = soil_strength_at(x, status);
  if (status != 0) return;
  q.qmax = tip_resistance_at(x, status) * a_tip;
  if (status != 0) return;
  const double phi = soil_phi_at(x, status);
  if (status != 0) return;
  // A cohesive point with near-zero phi is made code 3, a clay code, whatever the layer says.
  if (c > sp(0.1f) && phi < sp(1.0e-4f)) code = 3;

  // Clay tips without an input resistance fall back to 9 c A.
  if (code < 4 || code == 10) {
    if (q.qmax < sp(1.0e-10f)) q.qmax = 9.0 * c * a_tip;
  } else {
    const double nq = tip_bearing_factor(phi);
    const double g = avg_unit_weight(x, status);
    if (status != 0) return;
    // Fallback only when the input curve gave no resistance: driven uses depth below the surface x
    // g x Nq x A; drilled picks by phi, and a code other than 1 or 2 leaves qmax as it was.
    if (q.qmax < sp(1.0e-10f)) {
      if (!drilled) {
        q.qmax = (x - ground_surface()) * g * nq * a_tip;
      } else if (phi < sp(0.5236f)) {
        q.qmax = sp(0.1f);  // a force, not multiplied by the area
      } else if (phi < sp(0.628f)) {
        if (units_code == UNITS_ENGLISH) q.qmax = sp(222.2f) * a_tip;
        else if (units_code == UNITS_SI) q.qmax = 1530.0 * a_tip;
      } else {
        if (units_code == UNITS_ENGLISH) q.qmax = sp(555.56f) * a_tip;
        else if (units_code == UNITS_SI) q.qmax = 3830.0 * a_tip;
      }
    }
    // These codes then discard any sand result and reread the input resistance, again falling back
    // to 9 c A.
    if (code == 5 || code == 6 || code == 9 || code == 11) {
      q.qmax = tip_resistance_at(x, status) * a_tip;
      if (status != 0) return;
      if (q.qmax < sp(1.0e-10f)) q.qmax = 9.0 * c * a_tip;
    }
  }

  // Default movements serve the driven sand power law; the drilled tables, the code 5 table and
  // the clay parabola overwrite them.
  q.count = TZ_POINTS_USED;
  for (int i = 1; i <= TZ_POINTS_USED; ++i) q.qw_w(i) = inch_movement(QW_DEFAULT_W_IN[i - 1]);
  q.qw_w(1) = 0.0;
  q.qw_q(1) = 0.0;

  // The sand table takes the caller's seventh ratio; the clay table passes its own entry, so it
  // stays unchanged.
  if (drilled) {
    if (is_sand_type_tip(code))
      table_tip_shape(QW_DRILLED_W_D, QW_DRILLED_SAND_Q, tip.seventh_sand_ratio);
    else
      table_tip_shape(QW_DRILLED_W_D, QW_DRILLED_CLAY_Q, sp(QW_DRILLED_CLAY_Q[6]));
    return;
  }
  // q = qmax (w/(0.05 D))^n, with n from the deepest t-z curve's phi in degrees: n 0.5 and w =
  // d5/4 give 0.5 qmax, and movements beyond d5 give more than qmax.
  if (is_sand_type_tip(code)) {
    const double d5 = sp(0.05f) * axial_shaft.d_shaft;
    const double f = tip.sand_exponent_phi;
    const double n = f <= 31.0 ? 0.5 : (f <= 38.0 ? sp(0.333f) : 0.25);
    for (int i = 2; i <= TZ_POINTS_USED; ++i) q.qw_q(i) = q.qmax * std::pow(q.qw_w(i) / d5, n);
    return;
  }
  if (code == 5) {
    table_tip_shape(QW_DRIVEN_USER_W_D, QW_DRIVEN_USER_Q, sp(QW_DRIVEN_USER_Q[6]));
    return;
  }
  // Driven pile, clay-type tip: a parabola through w50.
  const double w50 = 2.0 * axial_shaft.d_tip * e50;
  // Both zero checks return with status set after the first point and the default movements were
  // written.
  if (std::fabs(e50) < sp(1.0e-14f)) {
    tip_warning(
        "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS "
        "CURVE')");
    status = STATUS_LS_CURVE_ZERO_E50;
    return;
  }
  if (std::fabs(q.qmax) < sp(1.0e-14f)) {
    tip_warning(
        "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, "
        "LS CURVE')");
    status = STATUS_LS_CURVE_ZERO_COHESION;
    return;
  }
  // k makes k sqrt(w50) = qmax/2, so the full load falls at (qmax/k)^2 = 4 w50: d_tip 1, e50 0.01,
  // qmax 100 give w50 0.02, k 353.6, w9 0.08, and the second point at 0.01 with load 35.36.
  const double k = 0.5 * q.qmax / std::sqrt(w50);
  q.qw_w(9) = std::exp(2.0 * std::log(q.qmax / k));
  q.qw_q(9) = q.qmax;
  // The tenth point holds qmax flat out to ten times the ninth movement.
  q.qw_w(10) = 10.0 * q.qw_w(9);
  q.qw_q(10) = q.qmax;
  for (int j = 1; j <= 7; ++j) {
    q.qw_w(j + 1) = q.qw_w(9) * 0.125 * j;
    q.qw_q(j + 1) = k * std::sqrt(q.qw_w(j + 1));
  }
}

// ---- Pieces shared by the marches ----------------------------------------------------

double head_coordinate(int prop) {
  // Takes the first pile whose property matches; 0 when none uses it.
  for (int g = 1; g <= npiles; ++g)
    if (pile_table(g).pile_prop == prop) return pile_table(g).vert;
  return 0.0;
}

void set_shaft_diameter(int prop) { axial_shaft.d_shaft = section_table(prop, 1).diam_top; }

std::string property_text(int prop) { return "PILE PROPERTY " + std::to_string(prop); }

// Labels are set even when the march is refused. The negated comparison also refuses a NaN
// diameter, since any comparison with NaN is false.
bool start_shaft_march(int prop, int units_code, std::string_view curve_name, int& status) {
  set_curve_units(units_code);
  if (pile_types(prop).nsect < 1) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      property_text(prop) + " HAS NO SECTIONS: NO " + std::string(curve_name));
    return false;
  }
  set_shaft_diameter(prop);
  if (!(axial_shaft.d_shaft > 0.0)) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      property_text(prop) + ": THE DIAMETER AT THE TOP OF SECTION 1 IS NOT ABOVE 0");
    return false;
  }
  return true;
}

void refuse_non_finite_curve(int prop, std::string_view curve_name, int& status) {
  report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                    property_text(prop) + ": THE " + std::string(curve_name) +
                        " IS NOT FINITE; CHECK ITS SECTION AND SOIL DATA");
}

// Two points per section: its top at the previous section's end (0 for the first) and its bottom
// at its own end, e.g. ends 10 and 25 give coordinates 0, 10, 10, 25; GJ when torsional, else E
// times the area.
void form_rigidity_table(int prop, bool torsional) {
  auto& a = ae_table;
  const int nsect = pile_types(prop).nsect;
  a.npoints = 2 * nsect;
  for (int s = 1; s <= nsect; ++s) {
    const Section& sec = section_table(prop, s);
    a.coord(2 * s - 1) = s == 1 ? 0.0 : section_table(prop, s - 1).to;
    a.coord(2 * s) = sec.to;
    if (torsional) {
      a.rigidity(2 * s - 1) = sec.gj_top;
      a.rigidity(2 * s) = sec.gj_bot;
    } else {
      const double e = section_eiset(prop, s).e;
      a.rigidity(2 * s - 1) = e * sec.area_top;
      a.rigidity(2 * s) = e * sec.area_bot;
    }
  }
}

double rigidity_at(double x) {
  const auto& a = ae_table;
  const int n = a.npoints;
  if (n < 1) return 0.0;
  // Takes the first coordinate at or beyond x, so x before the first extends the first segment,
  // and x past the last takes the last value; e.g. 0 to 10 with 100 to 200 gives 140 at x = 4.
  for (int i = 2; i <= n; ++i) {
    if (a.coord(i) >= x) {
      const double span = a.coord(i) - a.coord(i - 1);
      // Sections out of order can give a segment of no length: its end value.
      if (span == 0.0) return a.rigidity(i);
      return a.rigidity(i - 1) +
             (x - a.coord(i - 1)) * (a.rigidity(i) - a.rigidity(i - 1)) / span;
    }
  }
  return a.rigidity(n);
}

namespace {

// One t-z curve at movement w: linear between the points that bracket w,
// the point's value at a point's movement, the last value beyond the last
// point.
double curve_value_at(int c, double w) {
  // Movements below the first point take its value without extrapolating, unlike tip_load_at.
  const auto& s = tz_curve_set;
  for (int i = 1; i <= TZ_POINTS_USED; ++i) {
    const double z = s.tz_z(i, c);
    if (w == z) return s.tz_t(i, c);
    if (w < z) {
      if (i == 1) return s.tz_t(1, c);
      return s.tz_t(i - 1, c) +
             (w - s.tz_z(i - 1, c)) * (s.tz_t(i, c) - s.tz_t(i - 1, c)) / (z - s.tz_z(i - 1, c));
    }
  }
  return s.tz_t(TZ_POINTS_USED, c);
}

}  // namespace

// Reads every curve at the same movement w and interpolates those values between the bracketing
// depths; above the first depth curve 1 holds, past the last the last curve, and with no curves 0.
double side_resistance_at(double x, double w) {
  const auto& s = tz_curve_set;
  const int n = s.ncurves;
  for (int k = 1; k <= n; ++k) {
    const double d = s.tz_depth(k);
    if (x == d) return curve_value_at(k, w);
    if (x < d) {
      if (k == 1) return curve_value_at(1, w);
      const double t0 = curve_value_at(k - 1, w);
      const double t1 = curve_value_at(k, w);
      return t0 + (x - s.tz_depth(k - 1)) * (t1 - t0) / (d - s.tz_depth(k - 1));
    }
  }
  return n >= 1 ? curve_value_at(n, w) : 0.0;
}

double tip_load_at(double w) {
  const auto& q = qw_curve;
  // With no movement at or beyond w, i stays at the last point, so the last segment is extended
  // rather than held flat.
  int i = TZ_POINTS_USED;
  for (int k = 2; k <= TZ_POINTS_USED; ++k)
    if (q.qw_w(k) >= w) { i = k; break; }
  const double span = q.qw_w(i) - q.qw_w(i - 1);
  // A degenerate curve whose last two movements coincide: its last load.
  if (span == 0.0) return q.qw_q(i);
  return q.qw_q(i - 1) + (w - q.qw_w(i - 1)) * (q.qw_q(i) - q.qw_q(i - 1)) / span;
}

void form_tz_curve_values(int prop, int surface_curves, int& status) {
  auto& s = tz_curve_set;
  const int pile_type = pile_types(prop).pile_type;
  const bool drilled = pile_type == 2;
  // A failure returns before the remaining curves get tmax, phi or a shape.
  for (int c = 1; c <= s.ncurves; ++c) {
    double x = s.tz_depth(c);
    s.tmax(c) = side_friction_at(x, status);
    if (status != 0) return;
    // Below 1e-10 the input curve counts as giving nothing and the curve's code picks an estimate.
    if (s.tmax(c) < sp(1.0e-10f)) {
      s.tmax(c) = drilled ? drilled_side_estimate(s.tz_code(c), x, s.tmax(c), status)
                          : driven_side_estimate(s.tz_code(c), x, s.tmax(c), status);
      if (status != 0) return;
    }
    // The first surface_curves curves get 1e-6 whatever the input or estimate gave.
    if (c <= surface_curves) s.tmax(c) = sp(1.0e-6f);
    // The strength curve's radians are stored in degrees for the shapes and the sand tip exponent.
    s.tz_phi(c) = bphi_at(x, status) * 180.0 / sp(3.1416f);
    if (status != 0) return;
    fill_tz_shape(c, pile_type);
  }
}

// With radius above 0 the scaled values t x radius and z / radius are tested as well as any
// overflow they cause; stops at the first failure.
bool tz_curves_finite(double radius) {
  const auto& s = tz_curve_set;
  for (int c = 1; c <= s.ncurves; ++c)
    for (int i = 1; i <= TZ_POINTS_USED; ++i) {
      const double t = s.tz_t(i, c), z = s.tz_z(i, c);
      if (!(radius > 0.0 ? all_finite({t * radius, z / radius}) : all_finite({t, z}))) return false;
    }
  return true;
}

bool tip_curve_finite() {
  for (int i = 1; i <= TZ_POINTS_USED; ++i)
    if (!all_finite({qw_curve.qw_q(i), qw_curve.qw_w(i)})) return false;
  return true;
}

// Curves 1 and 2 sit at the ground surface and the top of layer 1 with layer 1's code; each layer
// adds three, 0.1 below its top, midway between that and its bottom, and 1.0 above its bottom,
// e.g. 0.1, 5.05 and 9.0 for a layer from 0 to 10.
void form_axial_tz_curves(int prop, int& status) {
  auto& s = tz_curve_set;
  const int nl = soil_layers.nlayers;
  s.tz_depth(1) = ground_surface();
  s.tz_depth(2) = soil_layers.layer_top(1);
  s.tz_code(1) = layer_soil_code(1);
  s.tz_code(2) = layer_soil_code(1);
  int c = 2;
  for (int l = 1; l <= nl; ++l) {
    const double top = soil_layers.layer_top(l);
    const double bottom = soil_layers.layer_bottom(l);
    const double depths[3] = {top + sp(0.1f), (top + sp(0.1f) + bottom) * 0.5, bottom - 1.0};
    for (double d : depths) {
      ++c;
      s.tz_depth(c) = d;
      s.tz_code(c) = layer_soil_code(l);
    }
  }
  s.ncurves = 3 * nl + 2;
  for (int k = 1; k <= s.ncurves; ++k) {
    s.curve_no(k) = k;
    s.npoints(k) = TZ_POINTS_USED;
  }
  // Passing 2 gives the two surface curves the near-zero tmax.
  form_tz_curve_values(prop, 2, status);
}

void place_below_head(double h) {
  auto& s = tz_curve_set;
  // Subtracts h from every depth, so repeated calls keep shifting the same set.
  for (int c = 1; c <= s.ncurves; ++c) s.tz_depth(c) = s.tz_depth(c) - h;
}

TipCurveInput axial_tip_input(int prop, double tip_x, double seventh_sand_ratio) {
  TipCurveInput tip;
  tip.pile_type = pile_types(prop).pile_type;
  tip.x = tip_x;
  tip.code = tip_layer_code(tip_x);
  // Reads the last curve's phi, so the t-z curves must be formed before.
  tip.sand_exponent_phi = tz_curve_set.tz_phi(tz_curve_set.ncurves);
  tip.seventh_sand_ratio = seventh_sand_ratio;
  return tip;
}

// ---- The builds of the pile solutions -----------------------------------------------

void build_tz_curves(int prop, double /*value*/, int& status) {
  // The second argument is not used; the diameter is set before the curves' shapes read it.
  set_shaft_diameter(prop);
  form_axial_tz_curves(prop, status);
}

void build_qw_curve(int prop, double head_movement, int& status) {
  const int last = pile_types(prop).nsect;
  set_shaft_diameter(prop);
  axial_shaft.d_tip = section_table(prop, last).diam_top;
  // A head movement below zero takes a tip area of 1e-4 instead of the last section's bottom area.
  axial_shaft.a_tip = head_movement >= 0.0 ? section_table(prop, last).area_bot : sp(1.0e-4f);
  // The two surface depths are reset before place_below_head subtracts h from every curve, those
  // two included.
  tz_curve_set.tz_depth(1) = ground_surface();
  tz_curve_set.tz_depth(2) = soil_layers.layer_top(1);
  const double h = head_coordinate(prop);
  place_below_head(h);
  form_rigidity_table(prop, false);
  // The tip lies at the pile's length plus the head coordinate, and the drilled sand table gets
  // 0.83 as its seventh ratio.
  form_tip_curve(axial_tip_input(prop, pile_types(prop).length + h, sp(0.83f)), status);
}

}  // namespace orven
