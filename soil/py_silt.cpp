// p-y generator of silt (soil code 7): a frictional part, the sand
// resistance scaled by A, plus a cohesive part of the soft-clay form, on the
// four branches of the sand curve; on the shared generator frame.

#include "soil/py_silt.h"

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
#include "soil/py_sand.h"

namespace orven {
namespace {

constexpr double SMALL_DEPTH = 1.0E-6;  // (exact) true depth of a node at the ground
constexpr double SLOPE_ANGLE = 0.0;     // the ground surface is level; no input sets its slope

// Depth-only values of a silt node.
struct SiltValues {
  double phi, ka, kp;  // the friction angle and the earth-pressure coefficients it gives
  double z, kz, pu_phi, puc, a, b, pu, pm, yu, ym, m, n, cc, yk;
};

// The slope of the ground surface steeper than the friction angle phi.
bool slope_above_phi(double phi) {
  const double ct = std::cos(SLOPE_ANGLE), cp = std::cos(phi);
  return ct * ct - cp * cp < sp(1.0E-10f);
}

class Silt final : public CachedPyCriterion<SiltValues> {
 public:
  static constexpr PyFrameOptions OPTIONS{.soil_code = 7,
                                          .diameter_early = true,
                                          .early_after_ground_step = false,
                                          .node_depth_word = true,
                                          .depth_record_in_stored = true,
                                          .node_outputs_in_curves = false,
                                          .zero_modulus_in_curves = true,
                                          .plot_layout = "(1P,2(2X,G15.8))"};
  Silt() : CachedPyCriterion(OPTIONS) {}

  double pu_prev = 0.0;  // pu of the node evaluated last, for whatever pile and layer

  void on_entry(int prop, int) override {
    shared_consts.small_deflection = 1.0E-14;
    shared_consts.pi = 4.0 * std::atan(1.0);
    py_property = prop;
    fill_sand_xb_table();
  }

  // Before the ground test: gamma, c and phi, the zero-friction test, the
  // angles, the slope test, then the earth-pressure coefficients.
  bool early_values(PyNode& n, int& status) override {
    if (!n.hit) {
      gamma_ = avg_unit_weight(n.X, status);
      if (status != 0) return false;
    } else {
      gamma_ = n.gamma;
    }
    py_work.unit_weight = n.gamma = gamma_;
    if (!n.hit) {
      c_ = soil_strength_at(n.X, status);
      if (status != 0) return false;
    } else {
      c_ = n.c;
    }
    py_work.strength = n.c = c_;
    if (!n.hit) {
      v_.phi = soil_phi_at(n.X, status);
      if (status != 0) return false;
    }
    const double phi_ = v_.phi;
    py_work.phi = phi_;
    if (phi_ < 1.0E-10 && n.j != n.first) {
      static constexpr const char* WARNING =
          "(/,7X,'--------------------WARNING----------------------',/,7X,'THE FRICTION ANGLE IS 0 FOR SILT "
          "ACCORING TO THE INPUT',/,7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')";
      rec::out(REPORT_FILE, WARNING);
      rec::out(RUN_LOG, WARNING);
      status = STATUS_SILT_ZERO_PHI;
      return false;
    }
    set_sand_angles(phi_, sp(0.4f));
    // A kept node passed the slope test when its values were formed.
    if (!n.hit && slope_above_phi(phi_)) {
      static constexpr const char* WARNING =
          "(/,/,7X,'WARNING-------The Angle of the slope can not',/,7X,'              be greater than the "
          "internal  ',/,7X,'              friction angle of the silt.   ',/)";
      rec::out(RUN_LOG, WARNING);
      rec::out(REPORT_FILE, WARNING);
      status = STATUS_SILT_SLOPE_ABOVE_PHI;
      return false;
    }
    sand_pressure_coefficients(n, v_.ka, v_.kp);
    return true;
  }
  bool soil_values(PyNode&, int&) override { return true; }

  void criterion_values(PyNode& n) override {
    D_ = n.D;
    if (!n.hit) formed_values(n);
    n.pu = v_.pu;
    n.es0 = v_.kz;
  }

  // The node's depth-only values, into v_.
  void formed_values(const PyNode& n) {
    SiltValues& v = v_;
    const double D = n.D;
    double& z = v.z;
    z = n.xt;
    if (n.layer > 1) {
      z = n.xe + (n.X - soil_layers.layer_top(n.layer));
      if (n.xt < SMALL_DEPTH) z = 0.0;
      if (layer_bottom_above_ground(1) || layer_bottom_above_ground(2)) z = n.X - soil_layers.layer_top(1);
    }
    v.kz = soil_k_at(n.X) * z;
    // Both sand resistances at the criterion depth.
    const double pct = sand_wedge_resistance(gamma_, z, D);
    const double pcd = sand_flow_resistance(gamma_, z, D);
    v.pu_phi = pct <= pcd ? pct : pcd;
    // c = 0 makes Np infinite (or 0/0 with gamma = 0): Puc is then 9 c D = 0.
    const double np = sp(3.0f) + gamma_ * z / c_ + sp(0.5f) * z / D;
    v.puc = np < sp(9.0f) ? c_ * D * np : sp(9.0f) * c_ * D;
    const bool stat = run_options_state.static_switch == 1;
    const double at = soil_layers.ground_level + z;
    v.a = sand_coeff_at(at, stat ? SAND_A_STATIC : SAND_A_CYCLIC);
    v.b = sand_coeff_at(at, stat ? SAND_B_STATIC : SAND_B_CYCLIC);
    v.pu = v.a * v.pu_phi + v.puc;
    v.yu = sp(3.0f) * D / sp(80.0f);
    v.ym = D / sp(60.0f);
    v.pm = sp(1.5f) * v.pu_phi + sp(1.5f) * v.puc;
    const SandParabola s = sand_parabola(z, v.pu, v.pm, v.yu, v.ym, v.kz, D);
    v.m = s.m;
    v.n = s.n;
    v.cc = s.c;
    v.yk = s.yk;
  }

  // Trapezoids between consecutive nodes, the part of the layer below its
  // last node, and in layer 1 below a ground surface above the origin a sum
  // of its own.
  void layer_sum(PyNode& n) override {
    const double pu_ = v_.pu;
    if (!layer_sum_skipped(n)) {
      layer_sum_surface_triangle(n, pu_);
      layer_sum_add(n, sp(0.5f) * (pu_ + pu_prev) * n.dx);
      if (n.j == n.last) layer_sum_add(n, (soil_layers.layer_bottom(n.layer) - n.coords(n.last)) * pu_);
    }
    pu_prev = pu_;
    if (soil_layers.ground_level < sp(-1.0E-5f) && n.layer == 1)
      py_work.layer_pu_sum(1) =
          (soil_layers.layer_bottom(1) - soil_layers.layer_top(1)) * sp(0.5f) * (sp(3.0f) * c_ * D_ + pu_);
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Pu\xED',/,"
             "7X,A2,8X,A2,12X,A3,A1,A2,A2,A1,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3,/,/,"
             "37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3,
             n.xt, D_, v_.phi * sp(180.0f) / shared_consts.pi, gamma_, v_.a, v_.b, v_.puc, v_.pu_phi, u.unit_len2,
             u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override { sand_default_points(v_.ym, v_.yu, D_, y); }

  double resistance(const PyNode&, double y) override {
    const double kz_ = v_.kz, yk_ = v_.yk, ym_ = v_.ym, yu_ = v_.yu, cc_ = v_.cc, n_ = v_.n, pm_ = v_.pm,
                 m_ = v_.m, pu_ = v_.pu;
    double p;
    if (y <= yk_)
      p = kz_ * y;
    else if (y <= ym_)
      p = cc_ * std::pow(y, 1.0 / n_);
    else if (y <= yu_)
      p = pm_ + m_ * (y - ym_);
    else
      p = pu_;
    const double line = kz_ * y;
    if (line < p) p = line;
    // pm = 0 (no friction and no cohesion) makes the parabola 0/0: no
    // resistance rather than a NaN spring.
    return std::isfinite(p) ? p : 0.0;
  }

 private:
  double gamma_ = 0, c_ = 0, D_ = 0;  // the node's, kept by the frame
};

Silt silt;

}  // namespace

void py_silt(int& prop, int& layer, int& status) { run_py_frame(silt, prop, layer, status); }

void reset_py_silt_state() { renew(silt); }

}  // namespace orven
