#include "soil/nonlinear_ei.h"

#include <cmath>
#include <cstring>

#include "core/numbers.h"
#include "core/tables/tables.h"
#include "soil/node_mc_sets.h"

namespace orven {
namespace {

// The axial-load curve each routine chose last, kept from call to call (a
// set without curves leaves it standing).
int kept_curve_y = 0;
int kept_curve_z = 0;

const MomentCurvature& mc() { return moment_curvature; }

// Curve q of set s as the secant reads it: usable when q lies in 1 .. 20 and
// its point count in 2 .. 150, its points then checked once here.
struct McCurve {
  bool usable = false;
  int np = 0;
  RangeView<const double> m{nullptr, 1, 0}, c{nullptr, 1, 0};
  double first_secant = 0.0;  // M(2) / phi(2)
};

McCurve curve_of(int s, int q) {
  McCurve cv;
  if (q < 1 || q > MAX_MC_CURVES) return cv;
  const int np = mc().np(q, s);
  if (np < 2 || np > MAX_MC_POINTS) return cv;
  cv.usable = true;
  cv.np = np;
  cv.m = RangeView<const double>(&mc().moment(1, q, s), 1, np);
  cv.c = RangeView<const double>(&mc().curvature(1, q, s), 1, np);
  cv.first_secant = cv.m(2) / cv.c(2);
  return cv;
}

// Secant rigidity at curvature phi on a usable curve, finite or not. The
// points are searched in their order, whatever it is.
[[gnu::always_inline]] inline double secant_on_curve(const McCurve& cv, double phi) {
  const auto& m = cv.m;
  const auto& c = cv.c;
  const int np = cv.np;
  if (phi <= c(1)) return cv.first_secant;
  int k = 2;
  while (k <= np && phi > c(k)) ++k;
  if (k > np) return m(np) / phi;
  return (m(k - 1) + (m(k) - m(k - 1)) * (phi - c(k - 1)) / (c(k) - c(k - 1))) / phi;
}

// The curves a node of set s uses at axial force p once the curve sel is
// chosen: sel, and sel + 1 when the rigidity is interpolated in axial force,
// with the two differences of the interpolation.
struct CurvePair {
  int sel = 0;
  bool interpolate = false;
  McCurve lo, hi;
  double above = 0.0, span = 0.0;  // P(sel + 1) - P and P(sel + 1) - P(sel)
};

CurvePair pair_of(int s, int nc, int sel, double p) {
  CurvePair pr;
  pr.sel = sel;
  pr.lo = curve_of(s, sel);
  pr.interpolate = sel < nc && p > mc().axial_load(1, s);
  if (pr.lo.usable && pr.interpolate) {
    pr.hi = curve_of(s, sel + 1);
    const double p0 = mc().axial_load(sel, s), p1 = mc().axial_load(sel + 1, s);
    pr.above = p1 - p;
    pr.span = p1 - p0;
  }
  return pr;
}

// Both secants of a pair whose curves have the same points (the same count
// and curvature values), as secant_on_curve gives them: one search serves
// both, and the differences of the curvature are the same numbers.
[[gnu::always_inline]] inline void secants_on_same_points(const CurvePair& pr, double phi, double& lo,
                                                           double& hi) {
  const auto& c = pr.lo.c;
  const auto& ml = pr.lo.m;
  const auto& mh = pr.hi.m;
  const int np = pr.lo.np;
  if (phi <= c(1)) {
    lo = pr.lo.first_secant;
    hi = pr.hi.first_secant;
    return;
  }
  int k = 2;
  while (k <= np && phi > c(k)) ++k;
  if (k > np) {
    lo = ml(np) / phi;
    hi = mh(np) / phi;
    return;
  }
  const double from_point = phi - c(k - 1), width = c(k) - c(k - 1);
  lo = (ml(k - 1) + (ml(k) - ml(k - 1)) * from_point / width) / phi;
  hi = (mh(k - 1) + (mh(k) - mh(k - 1)) * from_point / width) / phi;
}

double interpolated(const CurvePair& pr, double ei, double ei_next) {
  return ei_next - pr.above * (ei_next - ei) / pr.span;
}

// The rigidity at curvature phi from the curves chosen for a node; false
// when the node keeps the rigidity it held. kept becomes sel + 1 when the
// rigidity is interpolated in axial force.
[[gnu::always_inline]] inline bool rigidity_on(const CurvePair& pr, double phi, int& kept, double& ei) {
  if (!pr.lo.usable) return false;
  ei = secant_on_curve(pr.lo, phi);
  if (!std::isfinite(ei)) return false;
  if (!pr.interpolate) return true;
  kept = pr.sel + 1;
  if (!pr.hi.usable) return false;
  const double ei_next = secant_on_curve(pr.hi, phi);
  if (!std::isfinite(ei_next)) return false;
  ei = interpolated(pr, ei, ei_next);
  return std::isfinite(ei);
}

// What the axial force of a call selects in set s, the same at every node of
// the set.
struct SetChoice {
  enum Kind {
    none,         // the set number or its curve count is out of range: nodes keep their rigidity
    kept_index,   // no curves, or none that brackets the force: each node takes the kept index
    walked,       // the walk in axial load chose pair.sel
    interpolated  // walked, and both curves of the interpolation are usable
  } kind = none;
  int nc = 0;
  bool same_points = false;  // interpolated, and the two curves have the same points
  CurvePair pair;
};

SetChoice choice_of(int s, double p) {
  SetChoice ch;
  if (s < 1 || s > MAX_MC_SETS) return ch;
  ch.nc = mc().nc(s);
  const int nc = ch.nc;
  if (nc > MAX_MC_CURVES) return ch;
  ch.kind = SetChoice::kept_index;
  if (nc < 1) return ch;
  const auto load = [&](int q) { return mc().axial_load(q, s); };
  int sel = 0;
  if (p <= load(1)) {
    sel = 1;
  } else if (p >= load(nc)) {
    sel = nc;
  } else {
    for (int q = 1; q < nc; ++q)
      if (load(q) <= p && p < load(q + 1)) { sel = q; break; }
  }
  if (sel == 0) return ch;  // no curve brackets p (loads not ascending, or p not a number)
  ch.pair = pair_of(s, nc, sel, p);
  const CurvePair& pr = ch.pair;
  ch.kind = pr.lo.usable && pr.interpolate && pr.hi.usable ? SetChoice::interpolated : SetChoice::walked;
  if (ch.kind == SetChoice::interpolated && pr.lo.np == pr.hi.np) {
    ch.same_points = true;
    for (int k = 1; ch.same_points && k <= pr.lo.np; ++k) {
      const double a = pr.lo.c(k), b = pr.hi.c(k);
      ch.same_points = std::memcmp(&a, &b, sizeof a) == 0;
    }
  }
  return ch;
}

enum class Direction { y, z };

// One direction, with the set numbers of the pile's nodes in hand.
void nonlinear_ei(Direction dir, const NodeMcSets& sets, double axial_force) {
  run_flags_state.ei_error = 0;
  llp_geometry.hinge = 0;
  const double p = axial_force;
  const bool y_plane = dir == Direction::y;
  const int tip = llp_geometry.n + 4;
  const double h2 = llp_geometry.h2;
  // Every slot below lies in 3 .. tip + 1: checked once here.
  const auto u = checked_view(y_plane ? llp_state.y : llp_state.z, 3, tip + 1);
  const auto curvature = checked_view(node_springs.curvature, 4, tip);
  const auto rigidity = checked_view(y_plane ? llp_state.ei_y : llp_state.ei_z, 4, tip);
  const int* const set_of = sets.of(y_plane);
  // Nothing below can fault: the kept index is written back at the end.
  int& kept_word = y_plane ? kept_curve_y : kept_curve_z;
  int kept = kept_word;
  int choice_set = 0;  // the set whose choice is in hand
  SetChoice choice;     // that of set 0 to begin with: none
  for (int slot = 4; slot <= tip; ++slot) {
    double phi = std::fabs((u(slot + 1) - 2.0 * u(slot) + u(slot - 1)) / h2);
    if (phi < sp(1.0E-15f)) phi = 0.0;
    curvature(slot) = phi;

    const int s = set_of[slot - 4];
    if (s != choice_set) {
      choice = choice_of(s, p);
      choice_set = s;
    }
    const CurvePair& pr = choice.pair;
    double ei = 0.0;
    switch (choice.kind) {
      case SetChoice::none:
        continue;
      case SetChoice::interpolated: {
        // Both secants and the interpolation in one go: the result is
        // finite only when both secants are (an infinite or undefined secant
        // makes every term it enters infinite or undefined), so it is
        // stored exactly when every step of rigidity_on succeeds, and the
        // kept index ends where rigidity_on leaves it.
        double ei_lo, ei_hi;
        if (choice.same_points) {
          secants_on_same_points(pr, phi, ei_lo, ei_hi);
        } else {
          ei_lo = secant_on_curve(pr.lo, phi);
          ei_hi = secant_on_curve(pr.hi, phi);
        }
        ei = interpolated(pr, ei_lo, ei_hi);
        kept = std::isfinite(ei_lo) ? pr.sel + 1 : pr.sel;
        if (!std::isfinite(ei)) continue;
        break;
      }
      case SetChoice::walked:
        kept = pr.sel;
        if (!rigidity_on(pr, phi, kept, ei)) continue;
        break;
      case SetChoice::kept_index:
        if (!rigidity_on(pair_of(s, choice.nc, kept, p), phi, kept, ei)) continue;
        break;
    }
    rigidity(slot) = ei;
  }
  kept_word = kept;
}

// The directions given, y first, for the pile in hand.
void nonlinear_ei_of(int group, double axial_force, bool y, bool z) {
  const int tip = llp_geometry.n + 4;
  if (tip < 4) {  // no node: only the words every call clears
    run_flags_state.ei_error = 0;
    llp_geometry.hinge = 0;
    return;
  }
  // Nothing the set numbers depend on changes between the two directions.
  const NodeMcSets sets(group, llp_geometry.prop, tip - 3);
  if (y) nonlinear_ei(Direction::y, sets, axial_force);
  if (z) nonlinear_ei(Direction::z, sets, axial_force);
}

}  // namespace

void nonlinear_ei_y(int group, double axial_force) { nonlinear_ei_of(group, axial_force, true, false); }
void nonlinear_ei_z(int group, double axial_force) { nonlinear_ei_of(group, axial_force, false, true); }
void nonlinear_ei_y_then_z(int group, double axial_force) { nonlinear_ei_of(group, axial_force, true, true); }

void reset_nonlinear_ei_state() {
  kept_curve_y = 0;
  kept_curve_z = 0;
  clear_node_mc_sets();
}

}  // namespace orven
