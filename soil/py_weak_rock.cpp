/*
 * Generates the weak-rock p-y curve on the shared generator frame. soil_values reads the node's
 * half compressive strength, RQD and moduli, and keeps a trapezoid running average of that
 * half-strength down the layer. criterion_values turns these into the ultimate resistance pur, the
 * initial slope kir and the crossing deflection ya. resistance and secant_modulus then evaluate
 * the curve from those members. criterion_values reads the ca_ that soil_values left, so
 * soil_values must run first for each node. Kept nodes (n.hit) reuse their cached depth values.
 */
#include "soil/py_weak_rock.h"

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
namespace {

constexpr PyFrameOptions WEAK_ROCK_OPTIONS{
    .soil_code = 9,
    .cap_pass = false,
    .diameter = PyDiameter::section_always,
    .sum_reset_in_analysis_only = true,
    .lower = PyLowerLayers::code_word_only,
    .depth_record_first = true,
    .small = PySmallRule::none,
    .cap_base_resistance = false,
    .node_outputs_in_curves = false,
    .plot_layout = "(1P,2(2X,G15.8))",
};

// A half-strength below this at any node past a layer's first ends the run with
// STATUS_WEAK_ROCK_ZERO_STRENGTH.
constexpr double ZERO_STRENGTH = 1.0E-10;  // (exact) a half-strength below it is zero

// Depth-only values of a weak rock node.
struct WeakRockValues {
  // These are formed only while n.hit is false; kept nodes reuse them, so every field must be set
  // in those branches.
  double rqd, er, krm, cs, alpha, kir, yrm;
  double root4_yrm;  // yrm^0.25 of ya
  bool near_top;     // within 3 D of the layer top: the near-top forms of pur and kir
  double xr;
};

class WeakRock final : public CachedPyCriterion<WeakRockValues> {
 public:
  static constexpr PyFrameOptions OPTIONS = WEAK_ROCK_OPTIONS;
  WeakRock() : CachedPyCriterion(OPTIONS) {}

  void on_entry(int, int) override {
    // A cycle count of zero becomes 1, so later readers never see 0.
    if (run_options_state.cycles == 0.0) run_options_state.cycles = 1.0;
  }

  bool soil_values(PyNode& n, int& status) override {
    if (!(n.D > 0.0)) {
      if (status == 0)
        report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                          rec::format("('SOIL LAYER ',I3,', WEAK ROCK, DEPTH',F10.2,' BELOW THE GROUND: "
                                      "DIAMETER =',A,'; THE P-Y CURVE NEEDS IT ABOVE 0')",
                                      n.layer, n.xt, message_value(n.D)));
      return false;
    }
    // This is set before the zero-strength check and for kept nodes too, so every node with a
    // positive diameter leaves it at 2.0E-5 D.
    shared_consts.small_deflection = 2.0E-5 * n.D;
    WeakRockValues& v = v_;
    if (!n.hit) {
      const double qu = soil_strength_at(n.X, status);
      if (status != 0) return false;
      // The input strength is qu; the curve works with half of it.
      n.c = qu / 2.0;
    }
    py_work.strength = n.c;
    if (!n.hit) v.rqd = soil_rqd_at(n.X);
    if (n.c < ZERO_STRENGTH && n.j != n.first) {
      for (int unit : {REPORT_FILE, RUN_LOG})
        rec::out(unit,
                 "(/,7X,'--------------------WARNING----------------------',/,7X,'THE UNIAXIAL "
                 "COMPRESION STRENGTH IS 0 FOR WEAK ROCK ',/,7X,'ACCORDING TO THE INPUT DATA.',/,7X,"
                 "'PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
      status = STATUS_WEAK_ROCK_ZERO_STRENGTH;
      return false;
    }
    if (!n.hit) {
      v.er = soil_er_at(n.X);
      v.krm = soil_e50_at(n.X);
      v.cs = avg_strength(n.X) / 2.0;
      n.gamma = avg_unit_weight(n.X, status);
      if (status != 0) return false;
    }
    py_work.unit_weight = n.gamma;

    // Average half-strength of the layer from its first node.
    double average;
    // The running average is a trapezoid integral from the layer's first node. With c = 100 at X =
    // 0 and c = 200 at X = 2, the integral is 300 over a length of 2, giving an average of 150.
    if (n.j == n.first) {
      integral_ = 0.0;
      average = n.c;
    } else {
      integral_ = integral_ + (n.X - n.coords(n.j - 1)) * (c_prev_ + n.c) / 2.0;
      average = integral_ / (n.X - n.coords(n.first));
    }
    c_prev_ = n.c;
    // Outside the analysis run, the average is instead the mean of the half-strength at the layer
    // top and this node's.
    if (!n.analysis) {
      const double top = soil_strength_at(soil_layers.layer_top(n.layer), status);
      if (status != 0) return false;
      average = (top / 2.0 + n.c) / 2.0;
    }
    py_work.avg_strength = average;
    // Layer 1 takes the half of avg_strength rather than the running average.
    ca_ = n.layer == 1 ? v.cs : average;
    return true;
  }

  void criterion_values(PyNode& n) override {
    const double D = n.D;
    WeakRockValues& v = v_;
    if (!n.hit) {
      // With rqd = 30, alpha is 1 - 0.2 = 0.8.
      v.alpha = 1.0 - sp(0.006666667f) * v.rqd;
      v.xr = n.X - soil_layers.layer_top(n.layer) + sp(1.0E-8f);
      v.near_top = v.xr <= 3.0 * D;
      // The near-top forms join the deep ones at xr = 3 D: 100 + 400 gives the 500 er, and for pur
      // D + 1.4 xr gives the 5.2 D.
      v.kir = v.near_top ? v.er * (100.0 + 400.0 * v.xr / (3.0 * D)) : 500.0 * v.er;
      v.yrm = v.krm * D;
      v.root4_yrm = std::pow(v.yrm, 0.25);
    }
    // The running average ca of a lower layer carries from node to node.
    if (v.near_top)
      pur_ = 2.0 * ca_ * v.alpha * (D + sp(1.4f) * v.xr);
    else
      pur_ = 2.0 * ca_ * v.alpha * sp(5.2f) * D;
    kir_ = v.kir;
    yrm_ = v.yrm;
    // ya is where the line kir y meets 0.5 pur (y/yrm)^0.25; solving gives y^0.75 = 0.5 pur / (kir
    // yrm^0.25), hence the 4/3 power.
    ya_ = std::pow(sp(0.5f) * pur_ / (kir_ * v.root4_yrm), 4.0 / 3.0);
    n.pu = pur_;
  }

  // Each later node adds its head spacing times pur, and the last node adds the part of the layer
  // below it times pur. With kpyop at 0, both terms are added once more, the first over the pile
  // type's increment length.
  void layer_sum(PyNode& n) override {
    const double dx = n.head_dx;
    const double rest = soil_layers.layer_bottom(n.layer) - n.coords(n.last);
    const bool later = n.j != n.first, last = n.j == n.last;
    if (later) layer_sum_add(n, dx * pur_);
    if (last) layer_sum_add(n, rest * pur_);
    if (kpyop != 0) return;
    const PileType& t = pile_types(n.prop);
    const double h = t.length / t.increments;
    if (later) layer_sum_add(n, sp(0.5f) * (pur_ + pur_) * h);
    if (last) layer_sum_add(n, rest * pur_);
  }

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,/,14X,'DEPTH',5X,'DIAM',7X,'C',8X,' PU ',3X,'GAMMA AVG',6X,'E50',/,16X,A2,7X,A2,4X,"
             "3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,F10.3,3E10.2,E12.3,/,37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,"
             "A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3,
             u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp3, n.xt, n.D, n.c, pur_,
             n.gamma, v_.krm, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    // The deflections run from 0.0005 to 12 times yrm, so the sampled points scale with krm D.
    static const double m[17] = {sp(0.0005f), sp(0.001f), sp(0.003f), sp(0.006f), sp(0.009f),
                                 sp(0.02f),   sp(0.04f),  sp(0.06f),  sp(0.08f),  sp(0.1f),
                                 sp(0.25f),   sp(0.5f),   sp(0.75f),  1.0,        4.0,
                                 8.0,         12.0};
    for (int i = 0; i < 17; ++i) y[i] = m[i] * yrm_;
  }

  double resistance(const PyNode&, double y) override {
    // Every branch passes through the origin; at y = 0 a zero or negative
    // pur, or a zero yrm, would otherwise give 0/0 or a resistance at rest.
    if (y == 0.0) return 0.0;
    // Below ya the line holds while kir y stays at or below pur; past that the curve stays at pur.
    if (y < ya_) return on_line(y) ? kir_ * y : pur_;
    const double p = sp(0.5f) * pur_ * std::pow(y / yrm_, 0.25);
    return p <= pur_ ? p : pur_;  // also 0 x infinity with a zero pur and yrm
  }

  double secant_modulus(const PyNode& n, double y, double p) override {
    // On the line the secant modulus is kir itself; otherwise p/y is scaled by the node's pm over
    // ym, and with depth factors also by pf over yf.
    if (y < ya_ && on_line(y)) return kir_;
    if (y == 0.0) return 0.0;
    double es = p * n.pm / y / n.ym;
    if (n.depth_factors) es = n.pf * es / n.yf;
    return es;
  }

  void point_row(const PyNode&, double y, double p) override {
    rec::out(REPORT_FILE, "(21X,2E20.3)", y, p);
  }

 private:
  // The straight line holds up to ya while it stays at or below pur.
  bool on_line(double y) const { return !(kir_ * y > pur_); }

  // These carry from node to node within a layer and restart at its first node.
  double c_prev_ = 0.0, integral_ = 0.0;
  // Formed at every evaluation (pur and ya from the running average).
  double ca_ = 0.0, pur_ = 0.0, kir_ = 0.0, yrm_ = 0.0, ya_ = 0.0;
};

WeakRock weak_rock;

}  // namespace

void py_weak_rock(int& prop, int& layer, int& status) { run_py_frame(weak_rock, prop, layer, status); }

void reset_py_weak_rock_state() { renew(weak_rock); }

}  // namespace orven
