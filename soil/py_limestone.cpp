// p-y generator of vuggy limestone (soil code 6): a trilinear curve from the
// rock strength, the average unit weight and the diameter at the node; one
// pass, no embedded cap, no equivalent depth.

#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/state_reset.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_dispatch.h"
#include "soil/py_frame.h"

namespace orven {
namespace {

// Depth-only values of a vuggy limestone node.
struct LimestoneValues {
  double ki, ya, pa, yb, pr;
};

class VuggyLimestone final : public CachedPyCriterion<LimestoneValues> {
 public:
  static constexpr PyFrameOptions OPTIONS{.soil_code = 6,
                                          .cap_pass = false,
                                          .diameter = PyDiameter::section_always,
                                          .lower = PyLowerLayers::none,
                                          .heading_in_stored = true,
                                          .depth_record_in_stored = true,
                                          .node_outputs_in_curves = false,
                                          .zero_modulus_in_curves = true,
                                          .plot_layout = "(1P,1X,2(G15.8,2X))"};
  VuggyLimestone() : CachedPyCriterion(OPTIONS) {}

  void on_entry(int prop, int) override {
    shared_consts.small_deflection = sp(1.0E-14f);
    py_property = prop;
  }

  // c (half the strength value), the average strength, whose value is not
  // used (beyond its curve it writes its warning), then gamma.
  bool soil_values(PyNode& n, int& status) override {
    if (n.hit) {
      c_ = n.c;
    } else {
      c_ = sp(0.5f) * soil_strength_at(n.X, status);
      if (status != 0) return false;
    }
    py_work.strength = n.c = c_;
    if (n.hit) {
      gamma_ = n.gamma;
    } else {
      (void)avg_strength(n.X);
      gamma_ = avg_unit_weight(n.X, status);
      if (status != 0) return false;
    }
    py_work.unit_weight = n.gamma = gamma_;
    return true;
  }

  void criterion_values(PyNode& n) override {
    D_ = n.D;
    LimestoneValues& v = v_;
    if (!n.hit) {
      v.ki = sp(2000.0f) * c_;
      v.ya = sp(0.0004f) * D_;
      v.pa = v.ki * v.ya;
      v.yb = (c_ * D_ - v.pa) / (sp(100.0f) * c_) + v.ya;
      // c = 0 makes yB the undefined 0/0; the strength cancels out of it
      // (yB = 0.0024 D whatever c), so take that limit.
      if (!std::isfinite(v.yb)) v.yb = (D_ - sp(2000.0f) * v.ya) / sp(100.0f) + v.ya;
      v.pr = 2.0 * sp(1.69f) * D_ * gamma_;
    }
    n.pu = 0.0;
    n.es0 = v.ki;
  }

  void layer_sum(PyNode&) override {}  // the layer sum stays 0

  void heading(const PyNode& n) override {
    const ReportUnits& u = report_units;
    rec::out(REPORT_FILE,
             "(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,/,16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X,/,"
             "10X,F10.2,5X,F10.3,E10.1,/,38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,A2)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2,
             n.xt, D_, c_, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2);
  }

  void default_points(const PyNode&, double (&y)[17]) override {
    const double step = v_.yb / sp(15.0f);
    y[0] = 0.0;
    for (int i = 1; i < 17; ++i) y[i] = y[i - 1] + step;
  }

  double resistance(const PyNode&, double y) override {
    const LimestoneValues& v = v_;
    if (y < v.ya) return v.ki * y;
    if (y < v.yb) return v.pa + sp(100.0f) * c_ * (y - v.ya);
    return v.pr;
  }

  // Below SMALL_DEFLECTION: the initial modulus over the y-multiplier.
  double small_modulus(const PyNode& n) override {
    double es = v_.ki / n.ym;
    if (n.depth_factors) es = n.pf * es / n.yf;
    return es;
  }

 private:
  double c_ = 0, gamma_ = 0, D_ = 0;  // the node's, kept by the frame
};

VuggyLimestone vuggy_limestone;

}  // namespace

void py_vuggy_limestone(int& prop, int& layer, int& status) { run_py_frame(vuggy_limestone, prop, layer, status); }

void reset_py_limestone_state() { renew(vuggy_limestone); }

}  // namespace orven
