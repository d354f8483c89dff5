// Equivalent depth of the lower layers of a layered soil profile.
//
// equiv_depth_layered (declared in soil/py_frame.h, called by the generators
// at the first node of a lower layer in analysis) finds for layer L and
// CURRENT_PILE the depth xe at which the ultimate resistance of the layer's
// own soil, integrated down from a fictitious ground surface, equals the sum
// of the layer sums of the layers above it; it stores xe in
// eq_depth_table(g, L) and py_work.layer_eq_depth(L). It reads the values
// that the generator of layer L has just left in py_work for that node. A
// depth that cannot be formed (a layer soil without resistance, so that no
// depth balances the sum: zero friction, a zero unit weight, a zero
// strength or diameter; a negative sum of the layers above) is stored as 0,
// which counts as not yet computed.
//
// The table is emptied (every entry not yet computed) by the run reset at
// the start of every call: depths left by another run's soil are wrong for
// this one.

#include <cmath>

#include "core/numbers.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_frame.h"

namespace orven {
namespace {

// The sand A coefficients over the depth ratios of sand_xb_table, held here
// as exact 64-bit values.
constexpr double A_STATIC_EXACT[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
constexpr double A_CYCLIC_EXACT[10] = {0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.90, 0.88, 0.88};

// Integrates r(z) dz in `steps` steps of dz = zl / steps down from z = 0 and
// returns the depth where the running sum passes the target T, by linear
// interpolation inside the step; when the sum stays at or below T, the end
// depth zl plus the rest of T at the constant resistance rf() beyond it.
template <class Resistance, class Beyond>
double stepwise_depth(double zl, int steps, double T, Resistance r, Beyond rf) {
  const double dz = zl / steps;
  if (!std::isfinite(dz)) return dz;  // no integration range (0/0 or a zero divisor): nothing to look up
  double F = 0.0;
  for (int i = 1; i <= steps; ++i) {
    const double z = i * dz;
    const double f_prev = F;
    F = F + r(z) * dz;
    if (F > T) return z - dz * (F - T) / (F - f_prev);
  }
  return zl + (T - F) / rf();
}

// Sand (4), API sand (8) and silt (7): the wedge resistance scaled by A,
// for silt plus the cohesive part, up to the depth where the wedge meets the
// flow resistance; beyond it the flow resistance at the node's true depth.
double sand_type_depth(int code, double T) {
  const PyWork& w = py_work;
  const double D = w.diameter, gamma = w.unit_weight, c = w.strength;
  const double cw = std::tan(w.beta) * (w.kp * std::tan(w.alpha) +
                                        w.k0 * ((1.0 + 1.0 / std::cos(w.alpha)) * std::sin(w.beta) *
                                                    std::tan(w.phi) -
                                                std::tan(w.alpha)));
  const double c2 = w.kp - w.ka;
  const double cf = w.kp * w.kp * (w.kp + w.k0 * std::tan(w.phi)) - w.ka;
  const double zt = D * (cf - c2) / cw;
  const bool stat = run_options_state.static_switch == 1;

  const auto a_of = [&](double z) {
    if (code == 8) {
      if (!stat) return sp(0.9f);
      const double a = sp(3.0f) - sp(0.8f) * z / D;
      return a > sp(0.9f) ? a : sp(0.9f);
    }
    return sand_coeff_at(soil_layers.ground_level + z, stat ? A_STATIC_EXACT : A_CYCLIC_EXACT);
  };
  const auto r = [&](double z) {
    const double zd = z / D;
    const double wedge = gamma * (D * D) * (cw * (zd * zd) + c2 * z / D);
    double res = a_of(z) * wedge;
    if (code == 7) res = res + sp(3.0f) * c * D + gamma * D * z + sp(0.5f) * c * z;
    return res;
  };
  const auto rf = [&]() {
    double res = sp(0.88f) * gamma * D * cf * w.py_node_depth;
    if (code == 7) res = res + sp(9.0f) * c * D;
    return res;
  };
  return stepwise_depth(zt, 50, T, r, rf);
}

// Stiff clay with free water (2), in 40 steps to the depth of the flow
// resistance 11 c D.
double free_water_clay_depth(double T) {
  const PyWork& w = py_work;
  const double D = w.diameter, gamma = w.unit_weight, c = w.strength, ca = w.avg_strength;
  const double xt = (sp(11.0f) * c * D - sp(2.0f) * ca * D) / (gamma * D + sp(2.83f) * ca);
  const bool stat = run_options_state.static_switch == 1;
  double R = 0.0;
  const auto r = [&](double z) {
    const double as = clay_as_at(soil_layers.ground_level + z);
    const double ac = clay_ac_at(soil_layers.ground_level + z);
    R = stat ? sp(1.225f) * std::sqrt(as) - sp(0.75f) * as - sp(0.411f) : sp(0.936f) * ac - sp(0.418f) * as;
    return (sp(2.0f) * ca * D + gamma * D * z + sp(2.83f) * ca * z) * R;
  };
  const auto rf = [&]() { return sp(11.0f) * c * D * R; };
  return stepwise_depth(xt, 40, T, r, rf);
}

// The depth where 3 c D z + (0.5 gamma D + 0.25 c) z^2 equals T.
double clay_quadratic_depth(double T) {
  const PyWork& w = py_work;
  const double D = w.diameter, gamma = w.unit_weight, c = w.strength;
  const double a = sp(0.5f) * gamma * D + sp(0.25f) * c;
  const double b = sp(3.0f) * c * D;
  return (-b + std::sqrt(b * b + sp(4.0f) * a * T)) / (sp(2.0f) * a);
}

// Stiff clay without free water (3 and 10), in closed form.
double no_water_clay_depth(double T) {
  const PyWork& w = py_work;
  const double D = w.diameter, gamma = w.unit_weight, c = w.strength, ca = w.avg_strength;
  const double xt = (sp(9.0f) * c * D - sp(3.0f) * ca * D) / (gamma * D + sp(0.5f) * c);
  const double I = sp(3.0f) * c * D * xt + sp(0.5f) * gamma * D * (xt * xt) + sp(0.25f) * c * (xt * xt);
  if (T <= I) return clay_quadratic_depth(T);
  return xt + (T - I) / (sp(9.0f) * c * D);
}

// Soft clay (1 and every code not named elsewhere), in closed form.
double soft_clay_depth(double T) {
  const PyWork& w = py_work;
  const double D = w.diameter, gamma = w.unit_weight, c = w.strength;
  const bool cyclic = run_options_state.static_switch == 0;
  const double xt = sp(6.0f) * c * D / (gamma * D + sp(0.5f) * c);
  double rf = sp(9.0f) * c * D;
  if (cyclic) rf = rf * sp(0.72f);
  double I;
  if (!cyclic)
    I = sp(3.0f) * c * D * xt + sp(0.5f) * gamma * D * (xt * xt) + sp(0.25f) * c * (xt * xt);
  else
    I = sp(0.72f) * (sp(1.5f) * c * D * xt + gamma * D * (xt * xt) / sp(3.0f) + c * (xt * xt) / sp(6.0f));
  if (T <= I) return clay_quadratic_depth(T);
  return xt + (T - I) / rf;
}

}  // namespace

void equiv_depth_layered(int& layer) {
  const int L = layer;
  const int g = run_options_state.current_pile;
  double T = 0.0;
  for (int i = 1; i <= L - 1; ++i) T = T + py_work.layer_pu_sum(i);

  double xe;
  switch (const int code = layer_soil_code(L)) {
    case 4:
    case 7:
    case 8: xe = sand_type_depth(code, T); break;
    case 2: xe = free_water_clay_depth(T); break;
    case 3:
    case 10: xe = no_water_clay_depth(T); break;
    default: xe = soft_clay_depth(T); break;
  }
  // No depth of this soil balances the sum (0/0 or a division by a zero
  // resistance; or a negative sum, as liquefied sand leaves above it for
  // piles narrower than about 0.23 m or 9 in, which the branches would meet
  // above the fictitious ground surface): none is kept, and the layer is
  // evaluated from its own top.
  if (!std::isfinite(xe) || xe < 0.0) xe = 0.0;
  eq_depth_table(g, L) = xe;
  py_work.layer_eq_depth(L) = xe;
}

}  // namespace orven
