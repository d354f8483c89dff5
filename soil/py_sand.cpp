// p-y generators of sand (soil code 4) and of sand using API criteria (soil
// code 8), on the shared generator frame.

#include "soil/py_sand.h"

#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/state_reset.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_dispatch.h"
#include "soil/py_frame.h"

namespace orven {

const double SAND_A_STATIC[10] = {sp(2.83f), sp(2.48f), sp(2.11f), sp(1.76f), sp(1.48f),
                                  sp(1.23f), sp(1.06f), sp(0.90f), sp(0.88f), sp(0.88f)};
const double SAND_B_STATIC[10] = {sp(2.14f), sp(1.83f), sp(1.54f), sp(1.27f), sp(1.05f),
                                  sp(0.86f), sp(0.71f), sp(0.53f), sp(0.50f), sp(0.50f)};
const double SAND_A_CYCLIC[10] = {sp(0.75f), sp(0.93f), sp(1.07f), sp(1.11f), sp(1.03f),
                                  sp(0.98f), sp(0.94f), sp(0.90f), sp(0.88f), sp(0.88f)};
const double SAND_B_CYCLIC[10] = {sp(0.53f), sp(0.72f), sp(0.83f), sp(0.86f), sp(0.82f),
                                  sp(0.77f), sp(0.70f), sp(0.55f), sp(0.55f), sp(0.55f)};

void fill_sand_xb_table() {
  sand_xb_table(1) = 0.0;
  for (int i = 2; i <= 7; ++i) sand_xb_table(i) = sand_xb_table(i - 1) + sp(0.5f);
  sand_xb_table(8) = sp(4.0f);
  sand_xb_table(9) = sp(5.0f);
  sand_xb_table(10) = sp(6.0f);
}

void set_sand_angles(double phi, double k0) {
  py_work.phi = phi;
  py_work.alpha = phi / 2.0;
  py_work.beta = sp(0.25f) * shared_consts.pi + phi / 2.0;
  py_work.k0 = k0;
}

void set_sand_pressure_coefficients() {
  const double ta = std::tan(sp(0.25f) * shared_consts.pi - py_work.phi / 2.0);
  const double tb = std::tan(py_work.beta);
  py_work.ka = ta * ta;
  py_work.kp = tb * tb;
}

void sand_pressure_coefficients(const PyNode& n, double& ka, double& kp) {
  if (n.hit) {
    py_work.ka = ka;
    py_work.kp = kp;
    return;
  }
  set_sand_pressure_coefficients();
  ka = py_work.ka;
  kp = py_work.kp;
}

double sand_wedge_resistance(double gamma, double z, double diameter) {
  const double phi = py_work.phi, alpha = py_work.alpha, beta = py_work.beta;
  const double k0 = py_work.k0, ka = py_work.ka, D = diameter;
  const double tp = std::tan(phi), sb = std::sin(beta), tb = std::tan(beta), ta = std::tan(alpha);
  const double tbp = std::tan(beta - phi), ca = std::cos(alpha);
  return gamma * z *
         (k0 * z * tp * sb / (tbp * ca) + tb / tbp * (D + z * tb * ta) + k0 * z * tb * (tp * sb - ta) -
          ka * D);
}

double sand_flow_resistance(double gamma, double d, double diameter) {
  const double tb = std::tan(py_work.beta);
  const double t2 = tb * tb;
  const double t4 = t2 * t2;  // the square of tan^2
  const double t8 = t4 * t4;  // the integer power 8, by repeated squaring
  const double D = diameter;
  return py_work.ka * D * gamma * d * (t8 - 1.0) + py_work.k0 * D * gamma * d * std::tan(py_work.phi) * t4;
}

SandParabola sand_parabola(double z, double pu, double pm, double yu, double ym, double kz, double diameter) {
  if (!(z > 0.0)) return {0.0, 0.0, 0.0, sp(2.0f) * diameter};
  SandParabola s;
  s.m = (pu - pm) / (yu - ym);
  s.n = pm / (s.m * ym);
  s.c = pm / std::pow(ym, 1.0 / s.n);
  s.yk = std::pow(s.c / kz, s.n / (s.n - 1.0));
  return s;
}

bool layer_bottom_above_ground(int layer) {
  return soil_layers.layer_bottom(layer) - ground_surface() < sp(-1.0E-8f);
}

void sand_default_points(double ym, double yu, double diameter, double (&y)[17]) {
  const double step = ym / sp(12.0f);
  y[0] = 0.0;
  for (int i = 1; i <= 12; ++i) y[i] = y[i - 1] + step;
  y[13] = yu;
  y[14] = yu + diameter;
  y[15] = yu + sp(2.0f) * diameter;
  y[16] = yu + sp(3.0f) * diameter;
}

namespace {

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) true depth of a node at the ground

// The part of layer L below its last node, at the ultimate resistance of
// that node: (LAYER_BOTTOM(L) - X(g, last)) pu.
void add_layer_remainder(const PyNode& n, double pu) {
  if (n.j != n.last) return;
  layer_sum_add(n, (soil_layers.layer_bottom(n.layer) - n.coords(n.last)) * pu);
}

// A resistance that cannot be formed (a zero ultimate resistance makes the
// curve constants 0/0) gives no soil support rather than a NaN spring.
double finite_or_zero(double p) { return std::isfinite(p) ? p : 0.0; }

// ---- Sand ---------------------------------------------------------------------

// Depth-only values of a sand node.
struct SandValues {
  double phi, ka, kp;  // the friction angle and the earth-pressure coefficients it gives
  double z, kz, pct, pcd, a, b, pu, pm, yu, ym, m, n, c, yk;
};

class Sand final : public CachedPyCriterion<SandValues> {
 public:
  static constexpr PyFrameOptions OPTIONS{.soil_code = 4,
                                          .diameter_early = true,
                                          .early_after_ground_step = false,
                                          .node_depth_word = true};
  Sand() : CachedPyCriterion(OPTIONS) {}

  void on_entry(int prop, int) override {
    fill_sand_xb_table();
    py_property = prop;
  }

  // Before the ground test: the diameter (formed by the frame), gamma and
  // phi, then the angles and earth-pressure coefficients.
  bool early_values(PyNode& n, int& status) override {
    if (!n.hit) {
      gamma_ = avg_unit_weight(n.X, status);
      if (status != 0) return false;
    } else {
      gamma_ = n.gamma;
    }
    py_work.unit_weight = gamma_;
    n.gamma = gamma_;
    if (!n.hit) {
      v_.phi = soil_phi_at(n.X, status);
      if (status != 0) return false;
    }
    set_sand_angles(v_.phi, sp(0.4f));
    sand_pressure_coefficients(n, v_.ka, v_.kp);
    return true;
  }
  bool soil_values(PyNode&, int&) override { return true; }  // no strength, no e50

  void criterion_values(PyNode& n) override {
    D_ = n.D;
    if (!n.hit) formed_values(n);
    n.pu = v_.pu;
    n.es0 = v_.kz;
  }

  // The node's depth-only values, into v_.
  [[gnu::noinline]] void formed_values(const PyNode& n) {
    SandValues& v = v_;
    // The criterion depth: the true depth in layer 1; in a lower layer the
    // equivalent depth plus the distance below the layer top, not reduced
    // by the ground level.
    v.z = n.xt;
    if (n.layer > 1) {
      v.z = n.xe + (n.X - soil_layers.layer_top(n.layer));
      if (n.xt < SMALL_DEPTH) v.z = 0.0;
    }
    v.kz = soil_k_at(n.X) * v.z;
    v.pct = sand_wedge_resistance(gamma_, v.z, D_);
    v.pcd = sand_flow_resistance(gamma_, n.xt, D_);
    const double ps = v.pct <= v.pcd ? v.pct : v.pcd;
    const bool stat = run_options_state.static_switch == 1;
    const double at = soil_layers.ground_level + v.z;
    v.a = sand_coeff_at(at, stat ? SAND_A_STATIC : SAND_A_CYCLIC);
    v.b = sand_coeff_at(at, stat ? SAND_B_STATIC : SAND_B_CYCLIC);
    v.pu = v.a * ps;
    v.pm = v.b * ps;
    v.yu = sp(3.0f) * D_ / sp(80.0f);
    v.ym = D_ / sp(60.0f);
    const SandParabola s = sand_parabola(v.z, v.pu, v.pm, v.yu, v.ym, v.kz, D_);
    v.m = s.m;
    v.n = s.n;
    v.c = s.c;
    v.yk = s.yk;
  }

  void layer_sum(PyNode& n) override {
    standard_layer_sum(n, v_.pu);
    add_layer_remainder(n, v_.pu);
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD',/,"
             "17X,A2,13X,A2,13X,A3,A1,A2,A2,A1,/,10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2A10,/,/,"
             "38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3,
             n.xt, D_, v_.phi * sp(180.0f) / shared_consts.pi, gamma_, v_.a, v_.b,
             heading_value("(E10.2)", 10, v_.pct), heading_value("(E10.2)", 10, v_.pcd), u.unit_len2,
             u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override { sand_default_points(v_.ym, v_.yu, D_, y); }

  double resistance(const PyNode&, double y) override {
    const SandValues& v = v_;
    double p;
    if (y < v.ym)
      p = y <= v.yk ? v.kz * y : v.c * std::pow(y, 1.0 / v.n);
    else if (y < v.yu)
      p = v.pm + v.m * (y - v.ym);
    else
      p = v.pu;
    const double line = v.kz * y;  // the initial line caps the whole curve
    if (line < p) p = line;
    return finite_or_zero(p);
  }

 private:
  double gamma_ = 0, D_ = 0;  // the node's, kept by the frame
};

// ---- Sand using API criteria ----------------------------------------------------

// Depth-only values of an API sand node.
struct ApiSandValues {
  double phi, ka, kp;  // the friction angle and the earth-pressure coefficients it gives
  double z, kz, pus, pud, pu, a, apu, t, ym, yu;
  bool no_depth;  // z below 1.0E-10: no resistance
};

class ApiSand final : public CachedPyCriterion<ApiSandValues> {
 public:
  static constexpr PyFrameOptions OPTIONS{.soil_code = 8,
                                          .diameter_early = true,
                                          .early_after_ground_step = true,
                                          .node_depth_word = true,
                                          .depth_record_in_stored = true,
                                          .node_outputs_in_curves = false,
                                          .zero_modulus_in_curves = true,
                                          .plot_layout = "(1P,2(2X,G15.8))"};
  ApiSand() : CachedPyCriterion(OPTIONS) {}

  void on_entry(int prop, int) override {
    shared_consts.small_deflection = 1.0E-14;
    shared_consts.pi = 4.0 * std::atan(1.0);
    py_property = prop;
  }

  // After the ground step, before the depth test: gamma, c and phi, the
  // zero-friction test, then the angles and earth-pressure coefficients.
  bool early_values(PyNode& n, int& status) override {
    if (!n.hit) {
      gamma_ = avg_unit_weight(n.X, status);
      if (status != 0) return false;
    } else {
      gamma_ = n.gamma;
    }
    py_work.unit_weight = gamma_;
    n.gamma = gamma_;
    if (!n.hit) {
      n.c = soil_strength_at(n.X, status);
      if (status != 0) return false;
    }
    py_work.strength = n.c;
    if (!n.hit) {
      v_.phi = soil_phi_at(n.X, status);
      if (status != 0) return false;
    }
    if (v_.phi < 1.0E-10 && n.j != n.first) {
      static constexpr const char* WARNING =
          "(/,7X,'--------------------WARNING----------------------',/,7X,'THE FRICTION ANGLE IS 0 FOR SAND "
          "ACCORING TO THE INPUT',/,7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')";
      rec::out(RUN_LOG, WARNING);
      rec::out(REPORT_FILE, WARNING);
      status = STATUS_SAND_ZERO_PHI;
      return false;
    }
    set_sand_angles(v_.phi, 0.4);
    sand_pressure_coefficients(n, v_.ka, v_.kp);
    return true;
  }
  bool soil_values(PyNode&, int&) override { return true; }

  void criterion_values(PyNode& n) override {
    D_ = n.D;
    if (!n.hit) formed_values(n);
    n.pu = v_.apu;
    n.es0 = v_.kz;
  }

  // The node's depth-only values, into v_.
  void formed_values(const PyNode& n) {
    double& z = v_.z;
    z = n.xt;
    if (n.layer > 1) {
      z = n.xe + (n.X - soil_layers.layer_top(n.layer));
      if (n.xt < SMALL_DEPTH) z = 0.0;
      if (layer_bottom_above_ground(1) || layer_bottom_above_ground(2)) z = n.X - soil_layers.layer_top(1);
    }
    const double k = soil_k_at(n.X);
    double &kz = v_.kz, &pus = v_.pus, &pud = v_.pud, &pu = v_.pu, &a = v_.a, &apu = v_.apu;
    kz = k * z;
    const double phi = py_work.phi, alpha = py_work.alpha, beta = py_work.beta;
    const double k0 = py_work.k0, ka = py_work.ka, kp = py_work.kp;
    const double c1 = std::tan(beta) * (kp * std::tan(alpha) +
                                        k0 * ((1.0 + 1.0 / std::cos(alpha)) * std::sin(beta) * std::tan(phi) -
                                              std::tan(alpha)));
    const double c2 = kp - ka;
    const double c3 = kp * kp * (kp + k0 * std::tan(phi)) - ka;
    const double zt = n.D * (c3 - c2) / c1;
    pus = (c1 * z + c2 * n.D) * gamma_ * z;
    // Below the transition depth the deep resistance takes the true depth
    // (also when zt is undefined: phi = 0 at a layer's first node).
    const bool shallow = z <= zt;
    pud = shallow ? c3 * n.D * gamma_ * z : c3 * n.D * gamma_ * n.xt;
    pu = shallow ? pus : pud;
    a = sp(0.9f);
    if (run_options_state.static_switch == 1) {
      a = sp(3.0f) - sp(0.8f) * z / n.D;
      if (a <= sp(0.9f)) a = sp(0.9f);
    }
    apu = a * pu;
    v_.no_depth = z < sp(1.0E-10f);
    v_.t = v_.no_depth ? 0.0 : a * pu / kz;
    v_.ym = n.D / sp(60.0f);
    v_.yu = sp(3.0f) * n.D / sp(80.0f);
  }

  void layer_sum(PyNode& n) override {
    const double apu = v_.apu;
    standard_layer_sum(n, apu);
    add_layer_remainder(n, apu);
    if (soil_layers.ground_level < sp(-1.0E-5f) && n.layer == 1)
      py_work.layer_pu_sum(1) = (soil_layers.layer_bottom(1) - soil_layers.layer_top(1)) * sp(0.5f) * apu;
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD',/,"
             "7X,A2,8X,A2,12X,A3,A1,A2,A2,A1,/,2F10.2,F10.1,E10.3,2F10.2,2A10,/,/,"
             "37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3,
             n.xt, D_, v_.phi * sp(180.0f) / shared_consts.pi, gamma_, v_.a, 0.0,
             heading_value("(E10.3)", 10, v_.pus), heading_value("(E10.3)", 10, v_.pud), u.unit_len2,
             u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override { sand_default_points(v_.ym, v_.yu, D_, y); }

  double resistance(const PyNode&, double y) override {
    if (v_.no_depth) return 0.0;
    // k = 0 together with pu = 0 makes t the undefined 0/0: no resistance.
    return finite_or_zero(v_.apu * std::tanh(y / v_.t));
  }

 private:
  double gamma_ = 0, D_ = 0;  // the node's, kept by the frame
};

Sand sand;
ApiSand api_sand;

}  // namespace

void py_sand(int& prop, int& layer, int& status) { run_py_frame(sand, prop, layer, status); }

void py_api_sand(int& prop, int& layer, int& status) { run_py_frame(api_sand, prop, layer, status); }

void reset_py_sand_state() {
  renew(sand);
  renew(api_sand);
}

}  // namespace orven
