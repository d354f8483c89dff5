#include "soil/py_clay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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
namespace {

const ReportUnits& units() { return report_units; }

bool is_static_one() { return run_options_state.static_switch == 1; }

// The clay curves scale every deflection by y50. Without a positive y50 the
// power laws, the initial moduli and the cyclic branches divide zero by
// zero; a curve with a non-zero ultimate resistance is then undefined and
// the layer is refused, a curve with a zero ultimate resistance is zero.
[[gnu::noinline, gnu::cold]] void report_y50_unusable(const PyNode& n, std::string_view model, double e50,
                                                      int& status) {
  if (status == 0)
    report_data_fault(
        status, STATUS_INPUT_BAD_VALUE,
        rec::format("('SOIL LAYER ',I3,', ',A,', DEPTH',F10.2,' BELOW THE GROUND: E50 =',A,"
                    "', DIAMETER =',A,'; THE P-Y CURVE NEEDS BOTH ABOVE 0')",
                    n.layer, model, n.xt, message_value(e50), message_value(n.D)));
}

bool y50_usable(const PyNode& n, std::string_view model, double e50, double y50, double pu,
                int& status) {
  if (y50 > 0.0 || pu == 0.0) return true;
  report_y50_unusable(n, model, e50, status);
  return false;
}

// Running strength average over a lower layer, shared by the stiff clays:
// the trapezoid integral of c from the layer's first node divided by the
// distance from it; a printed or stored curve takes the mean of the layer
// top's strength and the node's.
struct LayerAverage {
  double c_prev = 0.0;
  double integral = 0.0;

  // Returns false when the lookup of the layer top's strength stores a status.
  bool update(const PyNode& n, double c, double& average, int& status) {
    if (n.j == n.first) {
      integral = 0.0;
      average = c;
    } else {
      integral = integral + (n.X - n.coords(n.j - 1)) * (c_prev + c) / 2.0;
      average = integral / (n.X - n.coords(n.first));
    }
    c_prev = c;
    if (!n.analysis) return curve_average(n, c, average, status);
    return true;
  }

  [[gnu::noinline]] static bool curve_average(const PyNode& n, double c, double& average, int& status) {
    const double top = soil_strength_at(soil_layers.layer_top(n.layer), status);
    if (status != 0) return false;
    average = (top + c) / 2.0;
    return true;
  }
};

// ---- Soft clay ---------------------------------------------------------------

constexpr PyFrameOptions SOFT_CLAY_OPTIONS{
    .soil_code = 1,
    .small_deflection_warning = true,
};

// Depth-only values of a soft clay node.
struct SoftClayValues {
  double e50, pu, y50, step, xr, pc, pcx, es0;
  bool zero;  // no resistance and no y50: the curve is zero
};

class SoftClay final : public CachedPyCriterion<SoftClayValues> {
 public:
  static constexpr PyFrameOptions OPTIONS = SOFT_CLAY_OPTIONS;
  SoftClay() : CachedPyCriterion(OPTIONS) {}

  bool soil_values(PyNode& n, int& status) override {
    if (!standard_soil_values(n, status)) return false;
    if (!n.hit) v_.e50 = soil_e50_at(n.X);
    return true;
  }

  void criterion_values(PyNode& n) override {
    if (!n.hit) formed_values(n);
    n.pu = v_.pu;
    n.es0 = v_.es0;
  }

  // The node's depth-only values, into v_.
  [[gnu::noinline]] void formed_values(const PyNode& n) {
    SoftClayValues& v = v_;
    const double c = n.c, g = n.gamma, x = n.x, D = n.D;
    const double np = c > 0.0 ? 3.0 + g * x / c + sp(0.5f) * x / D : 0.0;
    v.pu = np <= 9.0 ? c * D * np : 9.0 * c * D;
    v.y50 = sp(2.5f) * v.e50 * D;
    v.step = sp(0.25f) * v.y50;
    v.xr = 6.0 * c * D / (sp(0.5f) * c + g * D);
    // Also when c and gamma D are both zero (0/0).
    if (!(v.xr >= shared_consts.small_depth_tol)) v.xr = D;
    v.pc = sp(0.72f) * v.pu;
    v.pcx = sp(0.72f) * v.pu * x / v.xr;
    v.zero = v.pu == 0.0 && !(v.y50 > 0.0);
    const double y0 = shared_consts.small_deflection;
    v.es0 = v.zero ? 0.0 : sp(0.5f) * v.pu * std::pow(v.y50 / y0, sp(0.6666667f)) / v.y50;
  }

  bool check_values(PyNode& n, int& status) override {
    return y50_usable(n, "SOFT CLAY", v_.e50, v_.y50, v_.pu, status);
  }

  void layer_sum(PyNode& n) override {
    if (layer_sum_skipped(n)) return;
    layer_sum_surface_triangle(n, v_.pu);
    if (is_static_one()) {
      layer_sum_add(n, n.dx * v_.pu);
    } else {
      layer_sum_add(n, n.dx * v_.pc);
      if (!(v_.xr - n.x <= 0.0)) layer_sum_add(n, n.dx * v_.pcx);
    }
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = units();
    rec::out(REPORT_FILE,
             "(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',/,15X,A2,13X,A2,6X,A3,A1,A2,"
             "A2,A1,3X,A3,A1,A2,A2,A1)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3);
    rec::out(REPORT_FILE, "(8X,F10.2,6X,F10.3,3X,E10.4,2X,E10.4,1X,E12.4)", n.xt, n.D, n.c, n.gamma,
             v_.e50);
    rec::out(REPORT_FILE, "(/,37X,'Y,',A2,13X,'P,',A3,A1,A2)", u.unit_len2, u.unit_force3,
             u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    const double y50 = v_.y50, step = v_.step;
    y[0] = 0.0;
    y[1] = sp(0.008f) * y50;
    if (y[1] > step) y[1] = sp(0.5f) * step;
    y[2] = step;
    for (int i = 3; i <= 13; ++i) y[i] = y[i - 1] + step;
    y[14] = 8.0 * y50;
    y[15] = 15.0 * y50;
    y[16] = 20.0 * y50;
  }

  double resistance(const PyNode& n, double y) override {
    const SoftClayValues& v = v_;
    if (v.zero) return 0.0;
    if (y <= 3.0 * v.y50) return power_law(y);
    if (is_static_one()) return y <= 8.0 * v.y50 ? power_law(y) : v.pu;
    if (v.xr - n.x <= 0.0) return v.pc;
    if (y <= 15.0 * v.y50) return v.pc + (y - 3.0 * v.y50) * (v.pcx - v.pc) / (15.0 * v.y50 - 3.0 * v.y50);
    return v.pcx;
  }

 private:
  double power_law(double y) const { return sp(0.5f) * v_.pu * std::pow(y / v_.y50, sp(0.3333333f)); }
};

// ---- Stiff clay with free water -------------------------------------------------

constexpr PyFrameOptions STIFF_CLAY_FREE_WATER_OPTIONS{
    .soil_code = 2,
    .diameter = PyDiameter::cap_width_in_cap_pass,
};

// Depth-only values of a stiff clay node with free water.
struct FreeWaterValues {
  double e50, k, cs, as, ac, pcd, y50, kx, yp;
  double root_6as;  // (6 As)^0.5 of the static curve's last branches
  double f;         // factor of the layer sum, static or cyclic
};

class StiffClayFreeWater final : public CachedPyCriterion<FreeWaterValues> {
 public:
  static constexpr PyFrameOptions OPTIONS = STIFF_CLAY_FREE_WATER_OPTIONS;
  StiffClayFreeWater() : CachedPyCriterion(OPTIONS) {}
  void on_entry(int prop, int) override { py_property = prop; }

  // Every node of the layer, above the ground too: the soil values and the
  // running strength average.
  bool early_values(PyNode& n, int& status) override {
    if (!n.hit) {
      n.c = soil_strength_at(n.X, status);
      if (status != 0) return false;
      n.gamma = avg_unit_weight(n.X, status);
      if (status != 0) return false;
      v_.e50 = soil_e50_at(n.X);
      v_.k = soil_k_at(n.X);
    }
    if (!average_.update(n, n.c, ca_, status)) return false;
    if (n.layer == 1) {
      if (!n.hit) v_.cs = avg_strength(n.X);
      ca_ = v_.cs;
    }
    py_work.strength = n.c;
    py_work.unit_weight = n.gamma;
    py_work.avg_strength = ca_;
    return true;
  }

  bool soil_values(PyNode&, int&) override { return true; }

  void criterion_values(PyNode& n) override {
    const double x = n.xt, D = n.D, c = n.c;
    FreeWaterValues& v = v_;
    if (!n.hit) {
      // The equivalent depth of a lower layer only shifts the coefficients. A
      // negative depth (the ground-level reduction under a layer 1 of no
      // thickness can give one) takes the surface values: above the
      // surface the table extrapolates As below zero, whose square root the
      // static curve takes.
      const double coefficient_depth = std::max(n.x, 0.0) + soil_layers.ground_level;
      v.as = clay_as_at(coefficient_depth);
      v.ac = clay_ac_at(coefficient_depth);
      v.pcd = 11.0 * c * D;
      v.y50 = v.e50 * D;
      v.kx = v.k * x;
      v.yp = sp(4.1f) * v.ac * v.y50;
      v.root_6as = std::pow(6.0 * v.as, sp(0.5f));
      v.f = is_static_one() ? sp(1.225f) * std::sqrt(v.as) - sp(0.75f) * v.as - sp(0.411f)
                            : sp(0.936f) * v.ac - sp(0.418f) * v.as;
    }
    // The running average ca of a lower layer carries from node to node.
    const double pct = 2.0 * ca_ * D + n.gamma * D * x + sp(2.83f) * ca_ * x;
    pc_ = std::min(pct, v.pcd);
    zero_ = pc_ == 0.0 && !(v.y50 > 0.0);
    n.pu = pc_;
    n.es0 = v.kx;
  }

  bool check_values(PyNode& n, int& status) override {
    return y50_usable(n, "STIFF CLAY WITH FREE WATER", v_.e50, v_.y50, pc_, status);
  }

  void layer_sum(PyNode& n) override {
    if (!layer_sum_skipped(n)) {
      const double c = n.c, x = n.xt, D = n.D;
      const double np = c > 0.0 ? 3.0 + n.gamma * x / c + sp(0.5f) * x / D : 0.0;
      const double pus = c * D * std::min(np, 9.0);
      layer_sum_surface_triangle(n, pus);
      layer_sum_add(n, sp(0.5f) * (pc_ + pc_prev_) * v_.f * n.dx);
      layer_sum_add(n, v_.f * pc_ * n.dx);
    }
    pc_prev_ = pc_;
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = units();
    rec::out(REPORT_FILE,
             "(/,9X,'DEPTH BELOW GS',6X,'DIAM',8X,'C',9X,'CAVG',6X,'GAMMA',8X,'E50',/,15X,A2,13X,A2,5X,"
             "2(A3,A1,2A2,A1,2X),A3,A1,2A2,A1,/,9X,F10.2,5X,F10.3,3(1X,E10.2),E12.4)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2,
             u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3, n.xt, n.D, n.c, ca_,
             n.gamma, v_.e50);
    rec::out(REPORT_FILE, "(/,13X,'AS =',F3.2,5X,'AC =',F3.2,5X,'Y,',A2,13X,'P,',A3,A1,A2)", v_.as,
             v_.ac, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    const FreeWaterValues& v = v_;
    double step, wide, last;
    if (is_static_one()) {
      step = sp(0.5f) * v.as * v.y50;
      wide = 4.0 * v.as * v.y50;
      last = 200.0 * v.as * v.y50;
    } else {
      step = sp(0.05f) * v.yp;
      wide = sp(0.4f) * v.yp;
      last = 20.0 * v.yp;
    }
    y[0] = 0.0;
    for (int i = 1; i <= 12; ++i) y[i] = y[i - 1] + step;
    for (int i = 13; i <= 15; ++i) y[i] = y[i - 1] + wide;
    y[16] = last;
  }

  double resistance(const PyNode&, double y) override {
    if (zero_) return 0.0;
    const double pc = pc_, as = v_.as, ac = v_.ac, y50 = v_.y50, yp = v_.yp;
    double p;
    if (is_static_one()) {
      if (y <= as * y50) {
        p = sp(0.5f) * pc * std::pow(y / y50, sp(0.5f));
      } else if (y <= 6.0 * as * y50) {
        p = sp(0.5f) * pc * std::pow(y / y50, sp(0.5f)) -
            sp(0.055f) * pc * std::pow(y / (as * y50) - 1.0, sp(1.25f));
      } else if (y <= 18.0 * as * y50) {
        p = sp(0.5f) * pc * v_.root_6as - sp(0.411f) * pc - sp(0.0625f) * pc * (y - 6.0 * as * y50) / y50;
      } else {
        p = sp(0.5f) * pc * v_.root_6as - sp(0.411f) * pc - sp(0.75f) * pc * as;
      }
    } else {
      if (y <= sp(0.6f) * yp) {
        p = ac * pc * (1.0 - std::pow(std::fabs((y - sp(0.45f) * yp) / (sp(0.45f) * yp)), sp(2.5f)));
      } else if (y <= sp(1.8f) * yp) {
        p = sp(0.936f) * ac * pc - sp(0.085f) * pc * (y - sp(0.6f) * yp) / y50;
      } else {
        p = sp(0.936f) * ac * pc - sp(0.102f) * pc * yp / y50;
      }
    }
    return std::min(p, v_.kx * y);
  }

 private:
  LayerAverage average_;
  double pc_prev_ = 0.0;
  double ca_ = 0.0, pc_ = 0.0;  // formed at every evaluation from the running average
  bool zero_ = false;
};

// ---- Stiff clay without free water (codes 3 and 10) -------------------------------

constexpr PyFrameOptions stiff_clay_no_water_options(int code) {
  return PyFrameOptions{
      .soil_code = code,
      .depth_record_first = true,
      .small = PySmallRule::curve_p,
  };
}

// Depth-only values of a stiff clay node without free water.
struct NoWaterValues {
  double cs, e50, k, pcd, y50, a, cyclic_scale, kx;
  double power;  // (y50 / SMALL_DEFLECTION)^(3/4) of the initial modulus (code 3)
};

// InitialK: code 10, the curve limited by the initial straight line k x y.
template <bool InitialK>
class StiffClayNoWater final : public CachedPyCriterion<NoWaterValues> {
 public:
  static constexpr PyFrameOptions OPTIONS = stiff_clay_no_water_options(InitialK ? 10 : 3);
  StiffClayNoWater() : CachedPyCriterion(OPTIONS) {}

  bool soil_values(PyNode& n, int& status) override {
    if (!standard_soil_values(n, status)) return false;
    if (!n.hit) looked_up_values(n);
    double average = 0.0;
    if (!average_.update(n, n.c, average, status)) return false;
    py_work.avg_strength = average;
    ca_ = n.layer == 1 ? v_.cs : average;
    return true;
  }

  // The soil lookups of the node's depth-only values, into v_.
  [[gnu::noinline]] void looked_up_values(const PyNode& n) {
    v_.cs = avg_strength(n.X);
    v_.e50 = soil_e50_at(n.X);
    if (initial_k_) v_.k = soil_k_at(n.X);
  }

  // The rest of the node's depth-only values, into v_.
  [[gnu::noinline]] void formed_values(const PyNode& n) {
    const double x = n.x, D = n.D;
    NoWaterValues& v = v_;
    // A cyclic case of no cycles counts as one (log10 of 0 is undefined).
    const double cycles = run_options_state.cycles > 0.0 ? run_options_state.cycles : 1.0;
    const double log_n = std::log10(cycles);
    v.pcd = 9.0 * n.c * D;
    v.y50 = sp(2.5f) * v.e50 * D;
    v.a = sp(9.6f) * log_n + 16.0;
    v.cyclic_scale = (1.0 + sp(0.6f) * log_n) * v.y50;
    v.kx = v.k * x;
    v.power = initial_k_ ? 0.0 : std::pow(v.y50 / shared_consts.small_deflection, sp(0.75f));
  }

  void criterion_values(PyNode& n) override {
    if (run_options_state.static_switch == 1) run_options_state.cycles = 1.0;
    const double x = n.x, D = n.D;
    const NoWaterValues& v = v_;
    if (!n.hit) formed_values(n);
    // The running average ca of a lower layer carries from node to node.
    const double pct = 3.0 * ca_ * D + n.gamma * D * x + sp(0.5f) * ca_ * x;
    pu_ = std::min(pct, v.pcd);
    zero_ = pu_ == 0.0 && !(v.y50 > 0.0);
    if (initial_k_)
      es0_ = v.kx;
    else
      es0_ = zero_ ? 0.0 : sp(0.5f) * pu_ * v.power / v.y50;
    n.pu = pu_;
    n.es0 = es0_;
  }

  bool check_values(PyNode& n, int& status) override {
    const char* model = initial_k_ ? "STIFF CLAY WITHOUT FREE WATER, INITIAL K" : "STIFF CLAY WITHOUT FREE WATER";
    return y50_usable(n, model, v_.e50, v_.y50, pu_, status);
  }

  void layer_sum(PyNode& n) override {
    if (layer_sum_skipped(n)) return;
    layer_sum_surface_triangle(n, pu_);
    layer_sum_add(n, n.head_dx * pu_);
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = units();
    rec::out(REPORT_FILE,
             "(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,'CAVG',6X,'GAMMA',7X,'E50',/,16X,A2,12X,A2,5X,"
             "3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,5X,F10.3,3E10.2,E12.4,/,38X,'Y',19X,'P',/,38X,A2,15X,A3,"
             "A1,A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2,
             u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3, n.xt, n.D, n.c, ca_,
             n.gamma, v_.e50, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    const double step = v_.a * v_.y50 / 15.0;
    y[0] = 0.0;
    for (int i = 1; i <= 15; ++i) y[i] = y[i - 1] + step;
    y[16] = sp(1.25f) * v_.a * v_.y50;
  }

  double resistance(const PyNode&, double y) override {
    if (zero_) return 0.0;
    const NoWaterValues& v = v_;
    double p;
    if (run_options_state.static_switch != 0) {
      p = y <= 16.0 * v.y50 ? sp(0.5f) * pu_ * std::pow(y / v.y50, 0.25) : pu_;
    } else {
      p = sp(0.5f) * pu_ * std::pow(y / v.cyclic_scale, 0.25);
      p = std::min(p, pu_);
    }
    if (initial_k_) p = std::min(p, v.kx * y);
    return p;
  }

 private:
  static constexpr bool initial_k_ = InitialK;
  LayerAverage average_;
  double ca_ = 0.0, pu_ = 0.0, es0_ = 0.0;  // formed at every evaluation from the running average
  bool zero_ = false;
};

SoftClay soft_clay;
StiffClayFreeWater stiff_clay_free_water;
StiffClayNoWater<false> stiff_clay_no_water;
StiffClayNoWater<true> stiff_clay_no_water_k;

}  // namespace

void py_soft_clay(int& prop, int& layer, int& status) { run_py_frame(soft_clay, prop, layer, status); }

void py_stiff_clay_free_water(int& prop, int& layer, int& status) {
  run_py_frame(stiff_clay_free_water, prop, layer, status);
}

void py_stiff_clay_no_water(int& prop, int& layer, int& status) {
  run_py_frame(stiff_clay_no_water, prop, layer, status);
}

void py_stiff_clay_no_water_k(int& prop, int& layer, int& status) {
  run_py_frame(stiff_clay_no_water_k, prop, layer, status);
}

void reset_py_clay_state() {
  renew(soft_clay);
  renew(stiff_clay_free_water);
  renew(stiff_clay_no_water);
  renew(stiff_clay_no_water_k);
}

}  // namespace orven
