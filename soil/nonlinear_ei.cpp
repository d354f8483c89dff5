#include "soil/nonlinear_ei.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/tables/tables.h"
#include "soil/lookups.h"

namespace orven {
namespace {

// The axial-load curve each routine chose last, kept from call to call (a
// set without curves leaves it standing).
int kept_curve_y = 0;
int kept_curve_z = 0;

const MomentCurvature& mc() { return moment_curvature; }

// Secant rigidity at curvature phi on curve q of set s; false when the curve
// cannot give one.
bool secant_on_curve(int s, int q, double phi, double& ei) {
  if (q < 1 || q > MAX_MC_CURVES) return false;
  const int np = mc().np(q, s);
  if (np < 2 || np > MAX_MC_POINTS) return false;
  const auto m = [&](int k) { return mc().moment(k, q, s); };
  const auto c = [&](int k) { return mc().curvature(k, q, s); };
  if (phi <= c(1)) {
    ei = m(2) / c(2);
  } else {
    int k = 2;
    while (k <= np && phi > c(k)) ++k;
    if (k > np)
      ei = m(np) / phi;
    else
      ei = (m(k - 1) + (m(k) - m(k - 1)) * (phi - c(k - 1)) / (c(k) - c(k - 1))) / phi;
  }
  return std::isfinite(ei);
}

enum class Direction { y, z };

void nonlinear_ei(Direction dir, int group, double axial_force) {
  run_flags_state.ei_error = 0;
  llp_geometry.hinge = 0;
  const double p = axial_force;
  const int prop = llp_geometry.prop;
  int& kept = dir == Direction::y ? kept_curve_y : kept_curve_z;
  auto& u = dir == Direction::y ? llp_state.y : llp_state.z;
  auto& rigidity = dir == Direction::y ? llp_state.ei_y : llp_state.ei_z;
  const int tip = llp_geometry.n + 4;
  for (int slot = 4; slot <= tip; ++slot) {
    const int j = slot - 3;
    double phi = std::fabs((u(slot + 1) - 2.0 * u(slot) + u(slot - 1)) / llp_geometry.h2);
    if (phi < sp(1.0E-15f)) phi = 0.0;
    node_springs.curvature(slot) = phi;

    const double x = node_coords(group, j);
    const int s = dir == Direction::y ? section_eiset_y_at(prop, x) : section_eiset_z_at(prop, x);
    if (s < 1 || s > MAX_MC_SETS) continue;
    const int nc = mc().nc(s);
    if (nc > MAX_MC_CURVES) continue;
    int sel = kept;
    if (nc >= 1) {
      const auto load = [&](int q) { return mc().axial_load(q, s); };
      if (p <= load(1)) {
        sel = 1;
      } else if (p >= load(nc)) {
        sel = nc;
      } else {
        for (int q = 1; q < nc; ++q)
          if (load(q) <= p && p < load(q + 1)) { sel = q; break; }
      }
      kept = sel;
    }
    double ei = 0.0;
    if (!secant_on_curve(s, sel, phi, ei)) continue;
    if (sel < nc && p > mc().axial_load(1, s)) {
      kept = sel + 1;
      double ei_next = 0.0;
      if (!secant_on_curve(s, sel + 1, phi, ei_next)) continue;
      const double p0 = mc().axial_load(sel, s), p1 = mc().axial_load(sel + 1, s);
      ei = ei_next - (p1 - p) * (ei_next - ei) / (p1 - p0);
      if (!std::isfinite(ei)) continue;
    }
    rigidity(slot) = ei;
  }
}

}  // namespace

void nonlinear_ei_y(int group, double axial_force) { nonlinear_ei(Direction::y, group, axial_force); }
void nonlinear_ei_z(int group, double axial_force) { nonlinear_ei(Direction::z, group, axial_force); }

void reset_nonlinear_ei_state() {
  kept_curve_y = 0;
  kept_curve_z = 0;
}

}  // namespace orven
