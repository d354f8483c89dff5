#include "soil/py_liquefied_sand.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/state_reset.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_dispatch.h"
#include "soil/py_frame.h"

namespace orven {
namespace {

constexpr PyFrameOptions LIQUEFIED_SAND_OPTIONS{
    .soil_code = 11,
    .sum_reset_in_analysis_only = true,
    .lower = PyLowerLayers::none,
    .heading_in_stored = true,
    .depth_record_in_stored = true,
    .small = PySmallRule::none,
    .cap_base_resistance = false,
    .multipliers_in_cap_curve = true,
    .plot_layout = "(7X,1P,2G20.8)",
};

bool english() { return units_code == 1; }

// Point i (1-based) of the default list: 10^(0.12800537 i) millimetres in
// the length unit of the run.
double default_point(int i) {
  const double mm = std::pow(10.0, sp(0.12800537f) * i);
  return english() ? mm / sp(25.4f) : mm / 1000.0;
}

// Depth-only values of a liquefied sand node.
struct LiquefiedSandValues {
  double s, a, b, c, pd, pu;
};

class LiquefiedSand final : public CachedPyCriterion<LiquefiedSandValues> {
 public:
  static constexpr PyFrameOptions OPTIONS = LIQUEFIED_SAND_OPTIONS;
  LiquefiedSand() : CachedPyCriterion(OPTIONS) {}

  void on_pass(int) override {
    if (run_options_state.cycles <= 0.0) run_options_state.cycles = 1.0;
  }

  bool soil_values(PyNode& n, int& status) override {
    if (!(n.D > 0.0)) {
      if (status == 0)
        report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                          rec::format("('SOIL LAYER ',I3,', LIQUEFIED SAND, DEPTH',F10.2,' BELOW THE GROUND: "
                                      "DIAMETER =',A,'; THE P-Y CURVE NEEDS IT ABOVE 0')",
                                      n.layer, n.xt, message_value(n.D)));
      return false;
    }
    if (!standard_soil_values(n, status)) return false;
    if (!n.hit) {
      avg_strength(n.X);
      soil_e50_at(n.X);
    }
    shared_consts.small_deflection = 2.0E-5 * n.D;
    return true;
  }

  void criterion_values(PyNode& n) override {
    if (!n.hit) formed_values(n);
    n.pu = v_.pu;
  }

  // The node's depth-only values, into v_.
  void formed_values(const PyNode& n) {
    double &s_ = v_.s, &c_ = v_.c, &b_ = v_.b, &a_ = v_.a, &pd_ = v_.pd, &pu_ = v_.pu;
    const int L = n.layer;
    // Depths from the ground surface, so that the rule does not depend on
    // where the origin of X lies.
    const double ground = ground_surface();
    double z0 = n.X - soil_layers.layer_top(L);
    if (soil_layers.layer_bottom(1) - ground < sp(-1.0E-10f)) z0 = n.X - ground - soil_layers.ground_level;
    const double z = z0 > 1.0E-7 ? z0 : sp(1.0E-4f);
    const double sv = z * n.gamma;
    s_ = english() ? (sv / sp(0.036f)) * sp(0.0254f) + 1.0 : sv / 10.0 + 1.0;
    c_ = sp(2.85f) * std::pow(s_, sp(-0.41f));
    b_ = sp(2.8f) * std::pow(s_, sp(0.11f));
    a_ = sp(3.0E-7f) * std::pow(s_, sp(6.05f));
    pd_ = english() ? sp(3.81f) * std::log(sp(0.0254f) * n.D) + sp(5.6f)
                    : sp(3.81f) * std::log(n.D) + sp(5.6f);
    pu_ = law(sp(0.5f) * n.D);
  }

  // s^6.05 passes the range of the numbers from an overburden z gamma of
  // about 8.9E+51 (two items within their bound), and with it the ultimate
  // resistance: Infinity in the heading, and an infinite or NaN resistance
  // where no cap applies or the diameter factor is negative or 0.
  bool check_values(PyNode& n, int& status) override {
    const char* need;
    if (!(v_.s > 0.0))
      need = "THE P-Y CURVE NEEDS S ABOVE 0";
    else if (!std::isfinite(v_.a) || !std::isfinite(v_.pu))
      need = "ITS ULTIMATE RESISTANCE IS BEYOND THE RANGE OF THE NUMBERS";
    else
      return true;
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      rec::format("('SOIL LAYER ',I3,', LIQUEFIED SAND, DEPTH',F10.2,' BELOW THE GROUND: "
                                  "UNIT WEIGHT =',A,' GIVES AN OVERBURDEN TERM S =',A,'; ',A)",
                                  n.layer, n.xt, message_value(n.gamma), message_value(v_.s), need));
    return false;
  }

  void layer_sum(PyNode& n) override {
    const double dx = n.head_dx;
    const double pu_ = v_.pu;
    if (n.j != n.first) layer_sum_add(n, sp(0.5f) * (pu_ + pu_prev_) * dx);
    if (n.j == n.last)
      layer_sum_add(n, (soil_layers.layer_bottom(n.layer) - n.coords(n.last)) * pu_);
    pu_prev_ = pu_;
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,/,7X,'p-y Curve Computed Using Liquefied Sand Criteria',/,7X,'Depth below ground "
             "surface       = ',F12.3,1X,A2,/,7X,'Diameter                         = ',F12.3,1X,A2,/,7X,"
             "'Gamma Avg                        = ',F12.5,1X,A3,A1,2A2,A1,/,7X,'Pu                        "
             "       = ',F12.3,1X,A3,A1,A2,/,7X,'p-multiplier                     = ',F12.5,/,7X,"
             "'y-multiplier                     = ',F12.5,/,/,'         y, ',A2,'            p, ',A3,A1,"
             "A2,/,7X,'------------    -------------')",
             n.xt, u.unit_len2, n.D, u.unit_len2, n.gamma, u.unit_force3, u.unit_slash, u.unit_len2,
             u.unit_power, u.unit_exp3, v_.pu, u.unit_force3, u.unit_slash, u.unit_len2, n.pm, n.ym,
             u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    for (int i = 1; i <= 17; ++i) y[i - 1] = default_point(i);
  }

  // The law is evaluated at |Y| / YM (with soil movement at |Y - s|); a zero
  // deflection at the first point of the default list. That list, not a
  // request's, since the point count word may hold the last printed curve's.
  double analysis_deflection(const PyNode& n, double y) override {
    if (!n.movement) y = y / n.ym;
    if (y == 0.0) y = default_point(1);
    return y;
  }

  double resistance(const PyNode&, double y) override {
    double p = law(y);
    if (units_code > 1) {
      p = std::min(p, 15.0);
    } else if (units_code == 1) {
      p = std::min(p, 85.0);
    }
    return std::min(p, v_.pu);
  }

  double secant_modulus(const PyNode& n, double y, double p) override {
    if (y == 0.0) return 0.0;  // a zero deflection of a requested curve
    double es = p * n.pm / (y * n.ym);
    if (n.depth_factors) es = n.pf * es / n.yf;
    return es;
  }

  void point_row(const PyNode&, double y, double p) override {
    put_blanks(REPORT_FILE, 1);
    put_real(REPORT_FILE, 14, 5, y);
    put_real(REPORT_FILE, 17, 5, p);
    end_line(REPORT_FILE);
  }

 private:
  double law(double y) const {
    const LiquefiedSandValues& v = v_;
    if (english()) return v.a * std::pow(v.b * sp(25.4f) * y, v.c) * v.pd * sp(5.7143f);
    return v.a * std::pow(v.b * 1000.0 * y, v.c) * v.pd;
  }

  double pu_prev_ = 0.0;
};

LiquefiedSand liquefied_sand;

}  // namespace

void py_liquefied_sand(int& prop, int& layer, int& status) {
  run_py_frame(liquefied_sand, prop, layer, status);
}

void reset_py_liquefied_sand_state() { renew(liquefied_sand); }

}  // namespace orven
